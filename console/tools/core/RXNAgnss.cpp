/*
 * Runs one assistance-data exchange at a time as an HTTP POST. requestData resets the per-request
 * fields and starts the reply, whose upload, header, data and finished signals drive the progress
 * states. A single-shot deadline covers the whole exchange. Every end goes through drop, which
 * stops the deadline and releases the reply; fail, refuse or the delivery then reports the final
 * state. The body is checked as RTCM 3 frames only after the transfer has completed.
 */
#include "RXNAgnss.h"

#include "RtcmBody.h"

#include <QDebug>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

RXNAgnss::RXNAgnss(QObject *parent)
    : QObject(parent), manager(new QNetworkAccessManager(this)), deadline(new QTimer(this))
{
    // One deadline per request: requestData restarts it and drop stops it.
    deadline->setSingleShot(true);
    deadline->setInterval(DefaultDeadlineMs);
    connect(deadline, &QTimer::timeout, this, [this] { fail("deadline passed"); });
}

RXNAgnss::~RXNAgnss()
{
    // Aborts a reply still under way without letting its signals reach this object.
    drop();
}

void RXNAgnss::setHost(const QString &text)
{
    host = text;
}

void RXNAgnss::setModelId(const QString &id)
{
    modelId = id;
}

void RXNAgnss::setDeviceId(const QString &id)
{
    deviceId = id;
}

void RXNAgnss::setPassword(const QString &text)
{
    password = text;
}

void RXNAgnss::setUserId(const QString &id)
{
    userId = id;
}

void RXNAgnss::setDeadlineMs(int ms)
{
    deadline->setInterval(ms);
}

QUrl RXNAgnss::serviceUrl(const QString &text)
{
    const QString t = text.trimmed();
    const bool hasScheme = t.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
                           t.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
    QUrl url(hasScheme ? t : QStringLiteral("http://") + t, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return QUrl();
    url.setPath(QLatin1String(RequestPath));
    url.setQuery(QString());
    url.setFragment(QString());
    url.setUserInfo(QString());
    return url;
}

QString RXNAgnss::systemNames(int mask)
{
    static const char *names[] = {"GPS", "BDS", "GLO", "GAL", "QZS"};
    QStringList out;
    // Only the five low bits count; mask 5 gives "GPS,GLO".
    for (int bit = 0; bit < 5; ++bit) {
        if (mask & (1 << bit))
            out << QLatin1String(names[bit]);
    }
    return out.join(QLatin1Char(','));
}

QByteArray RXNAgnss::requestBody(int mask)
{
    QByteArray entries;
    for (const QString &name : systemNames(mask).split(QLatin1Char(','), Qt::SkipEmptyParts))
        entries += '"' + name.toLatin1() + ":2NAF\",";
    // Drops the trailing comma; mask 5 gives msgs ["GPS:2NAF","GLO:2NAF"]. With no known bit set,
    // entries stays empty and msgs is [].
    entries.chop(1);
    return "[{\"rtAssistance\":{\"format\":\"rtcm\",\"msgs\":[" + entries + "]}}]\r\n";
}

void RXNAgnss::requestData(int mask)
{
    if (mask == 0)
        return;
    // The earlier reply is dropped before the fields are reset, so none of its signals can touch
    // the new request's state.
    drop();
    receivedData.clear();
    responseStatus = 0;
    declaredLength = -1;
    sentReported = false;
    emit stateUpdate(1);

    const QUrl url = serviceUrl(host);
    // An unreadable host ends the request with 3 at once, and the deadline is not started.
    if (!url.isValid()) {
        qWarning() << "RXN: no host in" << host;
        emit stateUpdate(3);
        return;
    }
    QNetworkRequest request(url);
    // A redirect is not followed: its 3xx status ends the request in onMetaData, like any status
    // other than 200.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setRawHeader(
        "Authorization",
        ("RXN-BASIC cId=" + userId + ",mId=" + modelId + ",dId=" + deviceId + ",pw=" + password).toUtf8());
    request.setRawHeader("Content-type", "application/json");
    request.setRawHeader("Accept", "application/octet-stream");
    // The account line stays out of the log.
    qDebug().noquote() << "RXN request: POST" << RequestPath << "HTTP/1.1 host" << url.authority()
                       << "systems" << systemNames(mask);

    reply = manager->post(request, requestBody(mask));
    connect(reply, &QNetworkReply::uploadProgress, this, &RXNAgnss::onUploadProgress);
    connect(reply, &QNetworkReply::metaDataChanged, this, &RXNAgnss::onMetaData);
    connect(reply, &QIODevice::readyRead, this, &RXNAgnss::onReadyRead);
    connect(reply, &QNetworkReply::finished, this, &RXNAgnss::onFinished);
    // Started after the post, so the bound counts the whole exchange.
    deadline->start();
}

void RXNAgnss::onUploadProgress(qint64 sent, qint64 total)
{
    // total is checked because it can be 0 or unknown; sentReported keeps state 2 to one report
    // even when the progress signal repeats.
    if (!sentReported && total > 0 && sent == total) {
        sentReported = true;
        emit stateUpdate(2);
    }
}

void RXNAgnss::onMetaData()
{
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // Only the first status is taken, because the header signal can come again.
    if (!status.isValid() || responseStatus != 0)
        return;
    responseStatus = status.toInt();
    qDebug() << "RXN respCode:" << responseStatus;
    // State 2 is reported here when upload progress did not report it, so 2 comes before the
    // status.
    if (!sentReported) {
        sentReported = true;
        emit stateUpdate(2);
    }
    if (responseStatus != 200) {
        // Nothing in the body of another answer is used.
        drop();
        emit stateUpdate(responseStatus);
        return;
    }
    emit stateUpdate(200);
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    // An announced length over the bound is refused before any body byte is read; an accepted one
    // is kept for the completeness check in onFinished.
    if (length.isValid()) {
        declaredLength = length.toLongLong();
        if (declaredLength > MaxBodyBytes)
            refuse(QStringLiteral("answer of %1 bytes announced, over the bound of %2 bytes")
                       .arg(declaredLength)
                       .arg(MaxBodyBytes));
    }
}

void RXNAgnss::onReadyRead()
{
    // reply is null after drop, and the bytes of a non-200 answer are left unread.
    if (!reply || responseStatus != 200)
        return;
    // Checked before reading: with 1,048,000 bytes held and 1,000 more available, the sum passes
    // 1,048,576 and the answer is refused.
    if (receivedData.size() + reply->bytesAvailable() > MaxBodyBytes) {
        refuse(QStringLiteral("answer over the bound of %1 bytes").arg(MaxBodyBytes));
        return;
    }
    receivedData += reply->readAll();
}

void RXNAgnss::onFinished()
{
    if (!reply)
        return;
    // Reads bytes that arrived together with the finished signal. That read may refuse and drop
    // the reply, hence the second check.
    onReadyRead();
    if (!reply)
        return;
    const QNetworkReply::NetworkError error = reply->error();
    if (error != QNetworkReply::NoError || responseStatus != 200) {
        qDebug() << "RXN:" << reply->errorString();
        fail("no complete answer");
        return;
    }
    // With a Content-Length, a body of another size counts as cut short, e.g. 40,000 announced and
    // 39,000 received.
    if (declaredLength >= 0 && receivedData.size() != declaredLength) {
        fail("body cut short");
        return;
    }
    // The transfer is over: the deadline stops and the reply is released, while receivedData is
    // kept for the check and the delivery.
    drop();
    if (!isRtcm3Body(receivedData)) {
        refuse(QStringLiteral("not RTCM 3 frames with a valid CRC"));
        return;
    }
    // The data goes out before state 5, so a listener of 5 already has it.
    emit ephDataReady(receivedData);
    emit stateUpdate(5);
}

// Ends a request that gave no usable answer with state 3 and discards any partial body.
void RXNAgnss::fail(const char *why)
{
    qDebug() << "RXN:" << why;
    drop();
    receivedData.clear();
    emit stateUpdate(3);
}

void RXNAgnss::refuse(const QString &why)
{
    qWarning().noquote() << "RXN: answer dropped:" << why;
    drop();
    receivedData.clear();
    // dataRefused comes before InvalidData, so the reason is known by the time the state arrives.
    emit dataRefused(why);
    emit stateUpdate(InvalidData);
}

void RXNAgnss::drop()
{
    deadline->stop();
    if (!reply)
        return;
    QNetworkReply *r = reply;
    // The member is cleared and the reply disconnected before abort, because abort can emit
    // finished, which would otherwise re-enter onFinished. deleteLater is used because this may
    // run inside one of the reply's own signals.
    reply = nullptr;
    r->disconnect(this);
    r->abort();
    r->deleteLater();
}
