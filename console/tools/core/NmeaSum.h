#ifndef NMEASUM_H
#define NMEASUM_H

#include <QByteArray>

// Checksums of the sentences the corrections client and the CEP reader handle.
namespace NmeaSum
{

// XOR of the bytes in [begin, end).
inline unsigned xorOf(const char *begin, const char *end)
{
    unsigned sum = 0;
    for (const char *p = begin; p < end; ++p)
        sum ^= static_cast<unsigned char>(*p);
    return sum;
}

inline int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// A sentence "$...*HH" in [dollar, end) whose two hex digits after the first '*' equal the XOR of
// the bytes between '$' and '*'. Nothing else is looked at after the digits.
bool holds(const char *dollar, const char *end);

// "*HH\r\n" for the body between '$' and '*'.
QByteArray suffixFor(const char *bodyBegin, const char *bodyEnd);

} // namespace NmeaSum

#endif // NMEASUM_H
