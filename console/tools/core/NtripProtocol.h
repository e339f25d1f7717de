#ifndef NTRIPPROTOCOL_H
#define NTRIPPROTOCOL_H

#include <QByteArray>
#include <QString>

// NTRIP version 1 over an HTTP/1.1 request line: the request a client sends and the recognition
// of the caster's answer. No sockets here.
namespace NtripRequest
{

constexpr int MaxBeforeCredentials = 959;
constexpr int MaxTotal = 995;

struct Built {
    QByteArray bytes; // empty when refused
    QString error;    // why it was refused
};

// user and password in the local 8-bit encoding, Base64 without line breaks.
Built build(const QString &mountPoint, const QString &host, const QString &user, const QString &password);

} // namespace NtripRequest

// Reads the caster's answer, which may arrive in pieces, until it is judged: relaying (the
// bytes after the answer are corrections) or refused (with the reason for the user). Bounded: a
// status line or header block that does not end within the limits is refused.
class NtripAnswer
{
public:
    enum State { Waiting, Relaying, Refused };
    static constexpr int MaxStatusLine = 1024;
    static constexpr int MaxHeader = 8192;

    // Feeds the next bytes while Waiting; ignored otherwise. After the change to Relaying,
    // takePayload() holds the bytes that followed the answer in the same read.
    State feed(const char *data, int size);
    // The connection closed before the answer was judged.
    void closed();

    State state() const { return m_state; }
    QString reason() const { return m_reason; }
    QByteArray takePayload();

private:
    void refuse(const QString &reason);
    void judgeHeaders();

    State m_state = Waiting;
    QByteArray m_buffer;
    QByteArray m_payload;
    QString m_reason;
    bool m_http = false; // an HTTP 200 status line was read; waiting for the blank line
};

#endif // NTRIPPROTOCOL_H
