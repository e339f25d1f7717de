/*
 * Builds the NTRIP GET request with Basic authorization and reads the caster's answer. NtripAnswer
 * is fed bytes in any pieces while Waiting. The first line decides between "ICY 200 OK", where the
 * stream follows at once, an HTTP 200 whose headers must end before the stream, and a refusal with
 * a reason. Once the state is Relaying or Refused, feed() takes no more bytes. The bytes already
 * read past the answer are handed out once by takePayload().
 */
#include "NtripProtocol.h"

#include <QRegularExpression>

NtripRequest::Built NtripRequest::build(const QString &mountPoint, const QString &host, const QString &user,
                                        const QString &password)
{
    Built out;
    const QByteArray head =
        QString("GET /%1 HTTP/1.1\r\n").arg(mountPoint).toLocal8Bit() +
        QString("Host: %1\r\n%2").arg(host, QString()).toLocal8Bit() +
        QString("User-Agent: %1/%2\r\n").arg("NTRIP NtripClientPOSIX", "1.50").toLocal8Bit() +
        "Connection: close\r\nAuthorization: Basic ";
    // "user:password" is encoded in the local 8-bit encoding, then Base64, as Basic authorization
    // requires.
    const QByteArray credentials = (user.toLocal8Bit() + ':' + password.toLocal8Bit()).toBase64();
    // The two checks are separate, so the message can tell whether the fixed part alone or the
    // credentials made the request too long.
    if (head.size() > MaxBeforeCredentials) {
        out.error =
            QString("the request is %1 characters long before the credentials; at most %2 are allowed")
                .arg(head.size())
                .arg(MaxBeforeCredentials);
        return out;
    }
    const QByteArray whole = head + credentials + "\r\n\r\n";
    // The closing CR LF CR LF is not counted against MaxTotal.
    if (head.size() + credentials.size() > MaxTotal) {
        out.error =
            QString("the request with the encoded user name and password is %1 characters long; at most %2 "
                    "are allowed")
                .arg(head.size() + credentials.size())
                .arg(MaxTotal);
        return out;
    }
    out.bytes = whole;
    return out;
}

namespace
{

// The status line as the user may see it: printable ASCII only, short.
QString printable(const QByteArray &line)
{
    QString s;
    // A tab or any byte outside printable ASCII becomes '?', and bytes past the 80th are dropped.
    for (char c : line.left(80))
        s += (c >= 0x20 && c < 0x7f) ? QChar(c) : QChar('?');
    return s;
}

} // namespace

NtripAnswer::State NtripAnswer::feed(const char *data, int size)
{
    if (m_state != Waiting || size <= 0)
        return m_state;
    m_buffer.append(data, size);
    // m_http is set once an HTTP 200 status line has been read, so only the headers remain to be
    // judged.
    if (!m_http) {
        const int nl = m_buffer.indexOf('\n');
        if (nl < 0) {
            // With no newline yet, the client keeps waiting until more than MaxStatusLine bytes
            // have come.
            if (m_buffer.size() > MaxStatusLine)
                refuse("the caster's answer has no status line");
            return m_state;
        }
        if (nl > MaxStatusLine) {
            refuse("the caster's answer has no status line");
            return m_state;
        }
        QByteArray line = m_buffer.left(nl);
        if (line.endsWith('\r'))
            line.chop(1);
        const QByteArray rest = m_buffer.mid(nl + 1);
        // "HTTP/1.1 200 OK" and "HTTP/1.0 401" match with codes 200 and 401. "HTTP/1.1 2000" does
        // not, because a space or the line end must follow the three digits.
        static const QRegularExpression httpStatus("^HTTP/1\\.[01] (\\d{3})( |$)");
        const QRegularExpressionMatch http = httpStatus.match(QString::fromLatin1(line));
        // An ICY answer has no headers: everything after its status line is stream.
        if (line == "ICY 200 OK") {
            m_state = Relaying;
            m_payload = rest;
            m_buffer.clear();
        } else if (line.startsWith("SOURCETABLE 200")) {
            refuse("unknown mount point: the caster sent its source table");
        } else if (http.hasMatch() && http.captured(1) == "401") {
            refuse("user name or password refused (401 Unauthorized)");
        } else if (http.hasMatch() && http.captured(1) == "200") {
            m_http = true;
            // Headers that came in the same piece are judged at once.
            m_buffer = m_buffer.mid(nl + 1);
            judgeHeaders();
        } else {
            refuse("unexpected answer: " + printable(line));
        }
        return m_state;
    }
    judgeHeaders();
    return m_state;
}

void NtripAnswer::judgeHeaders()
{
    // The headers end at an empty line; the bytes after it are the stream.
    int end = -1, skip = 0;
    // The empty line may come first, meaning no headers, or after a header line, with CR LF or
    // bare LF. Example: "A: b\r\n\r\nDATA" gives end 5 and skip 3, so the payload starts at
    // "DATA".
    if (m_buffer.startsWith("\r\n")) {
        end = 0;
        skip = 2;
    } else if (m_buffer.startsWith('\n')) {
        end = 0;
        skip = 1;
    } else if ((end = m_buffer.indexOf("\n\r\n")) >= 0) {
        skip = 3;
    } else if ((end = m_buffer.indexOf("\n\n")) >= 0) {
        skip = 2;
    }
    if (end < 0) {
        if (m_buffer.size() > MaxHeader)
            refuse("the caster's answer headers do not end");
        return;
    }
    static const QRegularExpression chunked("^transfer-encoding:.*chunked",
                                            QRegularExpression::CaseInsensitiveOption |
                                                QRegularExpression::MultilineOption);
    // Only the header text up to the empty line is searched, so stream bytes cannot match. A
    // Transfer-Encoding line naming chunked, in any letter case, causes a refusal.
    if (chunked.match(QString::fromLatin1(m_buffer.left(end + 1))).hasMatch()) {
        refuse("the caster sends a chunked stream, which this client does not read");
        return;
    }
    m_state = Relaying;
    m_payload = m_buffer.mid(end + skip);
    m_buffer.clear();
}

void NtripAnswer::closed()
{
    // A close after Relaying or Refused changes nothing.
    if (m_state == Waiting)
        refuse("the caster closed the connection before answering");
}

QByteArray NtripAnswer::takePayload()
{
    QByteArray p;
    // The swap leaves m_payload empty, so each byte is handed out once.
    p.swap(m_payload);
    return p;
}

void NtripAnswer::refuse(const QString &reason)
{
    m_state = Refused;
    m_reason = reason;
    // Both buffers are cleared so nothing of a refused answer is relayed.
    m_buffer.clear();
    m_payload.clear();
}
