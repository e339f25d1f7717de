#ifndef NMEATEXT_H
#define NMEATEXT_H

// Whole NMEA sentences for tests, with their checksum and line end.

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

// The same line as text, the way the console's decoders take it.
inline QString nmeaText(const QByteArray &body)
{
    return QString::fromLatin1(nmeaLine(body));
}

#endif // NMEATEXT_H
