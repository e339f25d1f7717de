/*
 * Formats the text fields of receiver output and builds and checks NMEA-style checksummed
 * sentences. The checksum is a plain XOR of the body bytes. sentence() and hasValidChecksum() both
 * use it, so generated lines always pass the check. The coordinate helpers print absolute values;
 * the hemisphere letter carries the sign.
 */
#include "SimText.h"

#include <cmath>

namespace SimText
{

quint8 checksum(const QByteArray &body)
{
    quint8 sum = 0;
    for (char c : body)
        sum ^= quint8(c);
    return sum;
}

QByteArray sentence(const QByteArray &body)
{
    // rightJustified keeps two digits, so a checksum of 0x0A prints as "0A".
    return "$" + body + "*" + QByteArray::number(checksum(body), 16).toUpper().rightJustified(2, '0') +
           "\r\n";
}

bool hasValidChecksum(const QByteArray &line)
{
    const int dollar = line.indexOf('$');
    const int star = line.indexOf('*', dollar + 1);
    // At least two characters must follow '*'; a trailing "\r\n" after them is ignored.
    if (dollar < 0 || star < 0 || star + 3 > line.size())
        return false;
    bool ok = false;
    const uint given = line.mid(star + 1, 2).toUInt(&ok, 16);
    return ok && given == checksum(line.mid(dollar + 1, star - dollar - 1));
}

namespace
{

QByteArray degMin(double degrees, int degreeDigits)
{
    const double a = std::fabs(degrees);
    int deg = int(a);
    double minutes = (a - deg) * 60.0;
    // Rounding to five decimals may carry into the next degree.
    if (std::round(minutes * 1e5) >= 60.0 * 1e5) {
        minutes = 0.0;
        ++deg;
    }
    return QByteArray::number(deg).rightJustified(degreeDigits, '0') +
           QByteArray::number(minutes, 'f', 5).rightJustified(8, '0');
}

} // namespace

QByteArray latitude(double degrees)
{
    return degMin(degrees, 2);
}
QByteArray latHemisphere(double degrees)
{
    return degrees < 0 ? "S" : "N";
}
QByteArray longitude(double degrees)
{
    return degMin(degrees, 3);
}
QByteArray lonHemisphere(double degrees)
{
    return degrees < 0 ? "W" : "E";
}

QByteArray utcTime(const QDateTime &utc)
{
    return utc.toUTC().toString(QStringLiteral("hhmmss.zzz")).toLatin1();
}

QByteArray utcDate(const QDateTime &utc)
{
    return utc.toUTC().toString(QStringLiteral("ddMMyy")).toLatin1();
}

QByteArray fixed(double value, int decimals)
{
    return QByteArray::number(value, 'f', decimals);
}

} // namespace SimText
