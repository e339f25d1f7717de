#ifndef SIMTEXT_H
#define SIMTEXT_H

#include <QByteArray>
#include <QDateTime>

// Text building blocks of the receiver's output: NMEA-style checksums and the field formats the
// receiver prints.
namespace SimText
{

// XOR of all bytes of body (the text between "$" and "*").
quint8 checksum(const QByteArray &body);

// "$" + body + "*" + two upper-case hex digits + "\r\n".
QByteArray sentence(const QByteArray &body);

// Checks "$...*HH" (line end allowed after it); false when there is no checksum or it differs.
bool hasValidChecksum(const QByteArray &line);

// ddmm.mmmmm / dddmm.mmmmm of the absolute value, and the hemisphere letter.
QByteArray latitude(double degrees);
QByteArray latHemisphere(double degrees);
QByteArray longitude(double degrees);
QByteArray lonHemisphere(double degrees);

// hhmmss.sss and ddmmyy of a UTC time.
QByteArray utcTime(const QDateTime &utc);
QByteArray utcDate(const QDateTime &utc);

QByteArray fixed(double value, int decimals);

} // namespace SimText

#endif // SIMTEXT_H
