/*
 * Checks and produces two-hex-digit NMEA checksums, the XOR of the bytes between '$' and '*'.
 */
#include "NmeaSum.h"

#include <cstring>

bool NmeaSum::holds(const char *dollar, const char *end)
{
    if (dollar >= end || *dollar != '$')
        return false;
    const char *star = static_cast<const char *>(std::memchr(dollar, '*', size_t(end - dollar)));
    // Two bytes must follow the '*'. Lower-case and upper-case hex digits are both accepted.
    if (!star || end - star < 3)
        return false;
    const int hi = hexDigit(star[1]);
    const int lo = hexDigit(star[2]);
    return hi >= 0 && lo >= 0 && unsigned(hi * 16 + lo) == xorOf(dollar + 1, star);
}

QByteArray NmeaSum::suffixFor(const char *bodyBegin, const char *bodyEnd)
{
    static const char digits[] = "0123456789ABCDEF";
    const unsigned sum = xorOf(bodyBegin, bodyEnd);
    QByteArray s("*00\r\n");
    // Upper-case digits are written. For example, a sum of 0x6A gives "*6A\r\n".
    s[1] = digits[(sum >> 4) & 15];
    s[2] = digits[sum & 15];
    return s;
}
