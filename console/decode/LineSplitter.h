#ifndef LINESPLITTER_H
#define LINESPLITTER_H

#include <QStringView>
#include <QtGlobal>

#include <cstring>

// Cuts received text into lines ended by "\r\n". Text is appended to text(); takeLines() hands over
// every complete line (with its "\r\n") and keeps the rest for the next chunk. The pending text is
// bounded: once it grows past Limit characters without a line end, only its newest Keep characters
// stay. No parser here takes a line of 1024 characters or more, and the newest characters may
// still begin the next good line. Text is QString (the decoders) or QByteArray of Latin-1 bytes
// (the message tables).
template <typename Text> class LineSplitter
{
public:
    static constexpr int Limit = 1048576;
    static constexpr int Keep = 1023;

    Text &text() { return pending; }
    const Text &text() const { return pending; }

    // onLine(const Char *line, int length) for each complete line, oldest first.
    template <typename OnLine> void takeLines(OnLine &&onLine)
    {
        const auto *chars = pending.constData();
        const int size = pending.size();
        int start = 0;
        // A "\r" left at the end of the previous chunk may pair with a "\n" at the start of this one.
        for (int i = qMax(scanned - 1, 0); i + 1 < size;) {
            i = findCr(chars, i, size - 1);
            if (i < 0)
                break;
            if (chars[i + 1] != '\n') {
                ++i;
                continue;
            }
            const int end = i + 2;
            onLine(chars + start, end - start);
            start = end;
            i = end;
        }
        // Lines are taken with a cursor and the consumed text removed once, so a chunk of many lines
        // costs one pass.
        if (start > 0)
            pending.remove(0, start);
        if (pending.size() > Limit)
            pending.remove(0, pending.size() - Keep);
        scanned = pending.size();
    }

    void clear()
    {
        pending.clear();
        scanned = 0;
    }

private:
    // Index of the first "\r" in [from, to), or -1; the library's vector search either way.
    static int findCr(const QChar *chars, int from, int to)
    {
        const qsizetype at = QStringView(chars + from, to - from).indexOf(QLatin1Char('\r'));
        return at < 0 ? -1 : from + int(at);
    }
    static int findCr(const char *chars, int from, int to)
    {
        const void *at = std::memchr(chars + from, '\r', size_t(to - from));
        return at ? int(static_cast<const char *>(at) - chars) : -1;
    }

    Text pending;
    int scanned = 0;
};

#endif // LINESPLITTER_H
