#ifndef FIELDSCAN_H
#define FIELDSCAN_H

// Number conversions of the sentence parsers. They behave like the C library's strtod / strtoul /
// strtol in the "C" locale (leading white space skipped, optional sign, conversion stops at the
// first character that does not fit, nothing converted leaves the position where it was), but never
// depend on the process locale: a desktop session with a comma decimal separator must not change
// how "4807.038" reads. They never read at or beyond `end`.

#include <QtGlobal>

namespace FieldScan
{

inline bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Value of c as a digit of base 36, or 99.
inline int digitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'Z')
        return c - 'A' + 10;
    return 99;
}

// strtod: decimal floating point; *stop is where the conversion ended (p when nothing was read).
double toDouble(const char *p, const char *end, const char **stop);

// strtoul: saturates at the largest value, a minus sign negates in unsigned arithmetic. Base 16
// accepts a "0x" prefix.
quint64 toUnsigned(const char *p, const char *end, int base, const char **stop);

// strtol: saturates at the limits of a 64-bit signed value.
qint64 toSigned(const char *p, const char *end, int base, const char **stop);

// Whole-field conversions of the split parsers: the part, trimmed of white space, must be a number
// as a whole, otherwise the result is 0 and *ok (when given) false.
int partToInt(const char *p, const char *end, int base = 10, bool *ok = nullptr);
double partToDouble(const char *p, const char *end, bool *ok = nullptr);

// Walks the comma-separated fields of a sentence from a start position, one conversion per field.
// A field is empty when the walker stands on its separator or at the end of the text.
class FieldWalker
{
public:
    FieldWalker(const char *text, int length, int start) : pos(text + qMin(start, length)), end(text + length)
    {
    }

    // The last field of a line ends at "*" or the line end rather than at ",".
    bool atEmpty() const { return pos >= end || *pos == ',' || *pos == '*' || *pos == '\r' || *pos == '\n'; }

    // The field as a double: 0 when empty.
    double readDouble()
    {
        double v = 0.0;
        if (!atEmpty())
            v = toDouble(pos, end, &pos);
        skip();
        return v;
    }

    // As an unsigned number of the given base: 0 when empty.
    quint64 readUnsigned(int base = 10)
    {
        quint64 v = 0;
        if (!atEmpty())
            v = toUnsigned(pos, end, base, &pos);
        skip();
        return v;
    }

    // As a signed number; `whenEmpty` when the field is empty.
    qint64 readSigned(int base, qint64 whenEmpty)
    {
        qint64 v = whenEmpty;
        if (!atEmpty())
            v = toSigned(pos, end, base, &pos);
        skip();
        return v;
    }

    // As a double; `whenEmpty` when the field is empty, and *present tells which.
    double readDoubleOr(double whenEmpty, bool *present = nullptr)
    {
        const bool has = !atEmpty();
        if (present)
            *present = has;
        double v = whenEmpty;
        if (has)
            v = toDouble(pos, end, &pos);
        skip();
        return v;
    }

    // Indicator letter read as base 36, one byte.
    quint8 readIndicator() { return static_cast<quint8>(readUnsigned(36)); }

    // Time hhmmss.sss; leaves the four values alone when the field is empty.
    void readTime(int &hour, int &minute, int &second, int &millisecond);
    // Date ddmmyy; unchanged when empty.
    void readDate(int &day, int &month, int &year);

private:
    void skip()
    {
        if (pos < end)
            ++pos;
    }

    const char *pos;
    const char *end;
};

// Splits text at "," and "*" (and nothing else), keeping empty parts; stops at the end of the text.
// Holds the first MaxParts parts; `count` is the number of all parts.
struct SentenceParts {
    static constexpr int MaxParts = 32;

    SentenceParts(const char *text, int length);

    int count = 0;
    const char *begin[MaxParts];
    const char *end[MaxParts];

    int toInt(int i, int base = 10, bool *ok = nullptr) const
    {
        return i < qMin(count, MaxParts) ? partToInt(begin[i], end[i], base, ok) : 0;
    }
    double toDouble(int i) const { return i < qMin(count, MaxParts) ? partToDouble(begin[i], end[i]) : 0.0; }
    bool isEmpty(int i) const { return i >= qMin(count, MaxParts) || begin[i] == end[i]; }
    bool equals(int i, char c) const
    {
        return i < qMin(count, MaxParts) && end[i] - begin[i] == 1 && *begin[i] == c;
    }
};

// Number of parts when text is split at "," and "*"; that is, one more than the separators.
int countParts(const char *text, int length);

} // namespace FieldScan

#endif // FIELDSCAN_H
