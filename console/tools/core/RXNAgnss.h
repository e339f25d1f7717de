#ifndef RXNAGNSS_H
#define RXNAGNSS_H

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;
class QTimer;

// Fetches assistance data with one HTTP POST and hands it over once it checks out as RTCM 3 frames.
// States: 1 request started, 2 request sent, the HTTP status code when the answer's header arrives,
// 5 data delivered; 3 no connection, deadline passed or body cut short; InvalidData for a body
// that is refused (over the bound, or not RTCM 3 frames with valid CRCs), told by dataRefused
// first. Every request ends in exactly one of 3, 5, InvalidData or a status code other than 200
// (whose body is not read).
class RXNAgnss : public QObject
{
    Q_OBJECT
public:
    static constexpr int InvalidData = 6;
    // Bound of an answer's body. Assistance data for all five systems is some tens of kilobytes.
    static constexpr int MaxBodyBytes = 1024 * 1024;
    static constexpr int DefaultDeadlineMs = 30000;
    static constexpr const char *RequestPath = "/rxn-api/locationApi/rtcm";

    explicit RXNAgnss(QObject *parent = nullptr);
    ~RXNAgnss() override;

    void setHost(const QString &host);
    void setModelId(const QString &id);
    void setDeviceId(const QString &id);
    void setPassword(const QString &password);
    void setUserId(const QString &id);
    // For the whole exchange, from the request to the last byte.
    void setDeadlineMs(int ms);

    // Starts a request for the systems of `mask` (GPS 1, BDS 2, GLO 4, GAL 8, QZSS 16); a request
    // still under way is dropped. A mask of 0 does nothing.
    void requestData(int mask);

    // "URL:" takes a host (port 80), host:port or an http(s):// URL; the path is always the
    // service's. Invalid when no host can be read.
    static QUrl serviceUrl(const QString &text);
    static QByteArray requestBody(int mask);
    static QString systemNames(int mask);

signals:
    void stateUpdate(int state);
    void ephDataReady(QByteArray data);
    // Why an answer's body was dropped, for the script log.
    void dataRefused(QString reason);

private:
    void onMetaData();
    void onReadyRead();
    void onUploadProgress(qint64 sent, qint64 total);
    void onFinished();
    void fail(const char *why);
    void refuse(const QString &why);
    void drop();

    QNetworkAccessManager *manager;
    QTimer *deadline;
    QPointer<QNetworkReply> reply;
    QByteArray receivedData;
    int responseStatus = 0;
    qint64 declaredLength = -1;
    bool sentReported = false;
    QString host, userId, modelId, deviceId, password;
};

#endif // RXNAGNSS_H
