#ifndef NMEATESTTEXT_H
#define NMEATESTTEXT_H

// Small helpers of the decoding tests: whole sentences with their checksum and line end.

#include <QByteArray>
#include <QString>

// "$" + body + "*hh\r\n" with the right checksum.
inline QByteArray nmeaLine(const QByteArray &body)
{
    unsigned sum = 0;
    for (char c : body)
        sum ^= static_cast<unsigned char>(c);
    return "$" + body + "*" + QByteArray::number(sum, 16).rightJustified(2, '0').toUpper() + "\r\n";
}

inline QString nmea(const char *body)
{
    return QString::fromLatin1(nmeaLine(body));
}

#endif // NMEATESTTEXT_H
