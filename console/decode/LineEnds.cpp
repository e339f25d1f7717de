/*
 * Finds bare line feeds with memchr, one "\n" at a time. A "\n" at the very start of the text
 * counts as bare unless afterCr says the text before it ended in "\r".
 */
#include "LineEnds.h"

#include <cstring>

namespace LineEnds
{

namespace
{
bool bareAt(const char *text, const char *lf, bool afterCr)
{
    return lf == text ? !afterCr : lf[-1] != '\r';
}
} // namespace

bool hasBareLf(const char *text, int length, bool afterCr)
{
    const char *end = text + length;
    for (const char *p = text; p < end; ++p) {
        p = static_cast<const char *>(std::memchr(p, '\n', size_t(end - p)));
        if (!p)
            return false;
        if (bareAt(text, p, afterCr))
            return true;
    }
    return false;
}

void appendCrlf(const char *text, int length, bool afterCr, QByteArray &out)
{
    const char *end = text + length;
    const char *from = text;
    for (const char *p = text; p < end; ++p) {
        p = static_cast<const char *>(std::memchr(p, '\n', size_t(end - p)));
        if (!p)
            break;
        if (bareAt(text, p, afterCr)) {
            out.append(from, int(p - from));
            out.append('\r');
            // from stays on the "\n", so the "\n" is copied with the next run, after the inserted
            // "\r". Example: "a\nb" becomes "a\r\nb".
            from = p;
        }
    }
    out.append(from, int(end - from));
}

} // namespace LineEnds
