#include "FieldScan.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace FieldScan
{

double toDouble(const char *p, const char *end, const char **stop)
{
    const char *q = p;
    while (q < end && isSpace(*q))
        ++q;
    bool negative = false;
    if (q < end && (*q == '+' || *q == '-')) {
        negative = *q == '-';
        ++q;
    }
    // from_chars takes no sign of its own here, so "+-1" does not read.
    if (q < end && *q == '-') {
        *stop = p;
        return 0.0;
    }
    double v = 0.0;
    const auto r = std::from_chars(q, end, v, std::chars_format::general);
    // When nothing is read, *stop goes back to p, before any white space or sign, as strtod does.
    if (r.ec == std::errc::invalid_argument) {
        *stop = p;
        return 0.0;
    }
    if (r.ec == std::errc::result_out_of_range) {
        // strtod gives HUGE_VAL for overflow and 0 for underflow; tell them apart by the exponent.
        const char *e = q;
        while (e < r.ptr && *e != 'e' && *e != 'E')
            ++e;
        // Example: "1e-400" has "-" after its "e" and gives 0; "1e400" gives infinity, and
        // "-1e400" gives minus infinity through the sign below.
        const bool tiny = e < r.ptr && e + 1 < r.ptr && e[1] == '-';
        v = tiny ? 0.0 : std::numeric_limits<double>::infinity();
    }
    *stop = r.ptr;
    return negative ? -v : v;
}

namespace
{

// The integer text strtoul and strtol share: white space, an optional sign, for base 16 an optional
// "0x", then digits of `base`.
struct ScannedInteger {
    quint64 magnitude = 0; // saturated at UINT64_MAX
    bool negative = false;
    bool overflow = false;
};

// *stop after the last digit; false, and *stop at p, when no digit was read.
bool scanInteger(const char *p, const char *end, int base, const char **stop, ScannedInteger &n)
{
    // A sign is consumed even when no digit follows; *stop is then reset to p.
    const char *q = p;
    while (q < end && isSpace(*q))
        ++q;
    if (q < end && (*q == '+' || *q == '-')) {
        n.negative = *q == '-';
        ++q;
    }
    // "0x" is skipped only when a hex digit follows. So "0xg" reads "0" and stops at "x".
    if (base == 16 && end - q >= 3 && q[0] == '0' && (q[1] == 'x' || q[1] == 'X') && digitValue(q[2]) < 16)
        q += 2;
    bool any = false;
    for (; q < end; ++q) {
        // A non-alphanumeric character gives 99, which ends the digits for any base up to 36.
        const int d = digitValue(*q);
        if (d >= base)
            break;
        any = true;
        quint64 scaled = 0;
        // After an overflow, digits are still consumed so that *stop lands after them, but the
        // value is no longer accumulated.
        if (!n.overflow && (__builtin_mul_overflow(n.magnitude, quint64(base), &scaled) ||
                            __builtin_add_overflow(scaled, quint64(d), &n.magnitude)))
            n.overflow = true;
    }
    *stop = any ? q : p;
    return any;
}

} // namespace

quint64 toUnsigned(const char *p, const char *end, int base, const char **stop)
{
    ScannedInteger n;
    if (!scanInteger(p, end, base, stop, n))
        return 0;
    if (n.overflow)
        return std::numeric_limits<quint64>::max();
    // Negative values wrap, as in strtoul: "-1" gives the largest quint64.
    return n.negative ? quint64(0) - n.magnitude : n.magnitude;
}

qint64 toSigned(const char *p, const char *end, int base, const char **stop)
{
    ScannedInteger n;
    if (!scanInteger(p, end, base, stop, n))
        return 0;
    const quint64 maxPos = quint64(std::numeric_limits<qint64>::max());
    if (n.negative) {
        if (n.overflow || n.magnitude > maxPos + 1)
            return std::numeric_limits<qint64>::min();
        // "-9223372036854775808" has a magnitude of maxPos + 1, which cannot be negated as a
        // qint64, so it maps directly to the minimum.
        return n.magnitude == maxPos + 1 ? std::numeric_limits<qint64>::min() : -qint64(n.magnitude);
    }
    if (n.overflow || n.magnitude > maxPos)
        return std::numeric_limits<qint64>::max();
    return qint64(n.magnitude);
}

namespace
{
void trim(const char *&p, const char *&end)
{
    while (p < end && isSpace(*p))
        ++p;
    while (end > p && isSpace(end[-1]))
        --end;
}
} // namespace

int partToInt(const char *p, const char *end, int base, bool *ok)
{
    trim(p, end);
    const char *stop = p;
    const qint64 v = p < end ? toSigned(p, end, base, &stop) : 0;
    // Example: " 12 " passes; "12a" stops before "a" and fails; "3000000000" reads but is outside
    // int and fails.
    const bool whole = p < end && stop == end && !isSpace(*p) && v >= std::numeric_limits<int>::min() &&
                       v <= std::numeric_limits<int>::max();
    if (ok)
        *ok = whole;
    return whole ? int(v) : 0;
}

double partToDouble(const char *p, const char *end, bool *ok)
{
    trim(p, end);
    const char *stop = p;
    const double v = p < end ? toDouble(p, end, &stop) : 0.0;
    // An infinite result, such as "1e400", is rejected: the result is 0 and *ok is false.
    const bool whole = p < end && stop == end && std::isfinite(v);
    if (ok)
        *ok = whole;
    return whole ? v : 0.0;
}

namespace
{
// trunc(t) as an unsigned integer, 0 for values that do not fit (negative, NaN, huge).
quint64 truncUnsigned(double t)
{
    // 1.8e19 lies just below 2^64, so the cast stays defined; NaN fails t >= 0.0.
    if (!(t >= 0.0) || t >= 1.8e19)
        return 0;
    return quint64(t);
}
} // namespace

void FieldWalker::readTime(int &hour, int &minute, int &second, int &millisecond)
{
    if (atEmpty()) {
        skip();
        return;
    }
    const double t = toDouble(pos, end, &pos);
    skip();
    const quint64 whole = truncUnsigned(t);
    // Example: 123456.789 gives whole 123456, which splits into hour 12, minute 34 and second 56,
    // and a fraction that gives millisecond 789. The % keeps the hour within int range.
    hour = int(whole / 10000 % 1000000);
    minute = int(whole / 100 % 100);
    second = int(whole % 100);
    // The fraction's first three digits. The small allowance keeps binary rounding of values like
    // 032800.001 (stored just below .001) from losing a millisecond.
    const double fraction = t >= 0.0 && t < 1.8e19 ? t - std::trunc(t) : 0.0;
    const quint64 ms = truncUnsigned(fraction * 1000.0 + 1e-6);
    millisecond = int(ms > 999 ? 999 : ms);
}

void FieldWalker::readDate(int &day, int &month, int &year)
{
    if (atEmpty()) {
        skip();
        return;
    }
    // The digits split by division: the day is v / 10000, the month is the middle two digits, and
    // the year is the last two.
    const quint64 v = toUnsigned(pos, end, 10, &pos);
    skip();
    day = int(v / 10000 % 1000000);
    month = int(v / 100 % 100);
    year = int(v % 100);
}

SentenceParts::SentenceParts(const char *text, int length)
{
    const char *p = text;
    const char *stop = text + length;
    begin[0] = p;
    count = 1;
    // Each separator closes the current part and opens the next one right after it. Parts past
    // MaxParts are counted but not stored. Example: "a,b*7" gives the parts "a", "b" and "7".
    for (; p < stop; ++p) {
        if (*p == ',' || *p == '*') {
            if (count <= MaxParts)
                end[count - 1] = p;
            if (count < MaxParts)
                begin[count] = p + 1;
            ++count;
        }
    }
    // The last part ends at the end of the text, so empty text gives one empty part.
    if (count <= MaxParts)
        end[count - 1] = stop;
}

int countParts(const char *text, int length)
{
    int n = 1;
    // Gives the same number as SentenceParts::count, with no limit.
    for (int i = 0; i < length; ++i)
        n += text[i] == ',' || text[i] == '*';
    return n;
}

} // namespace FieldScan
