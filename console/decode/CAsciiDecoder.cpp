/*
 * Holds the shared parts of the text-sentence decoders. One stores a checked line in the epoch's
 * bounded sentence list; the other copies a sentence into a NUL-terminated Latin-1 buffer.
 */
#include "CAsciiDecoder.h"

#include <cstring>

CAsciiDecoder::CAsciiDecoder(QObject *parent) : QObject(parent) {}

CAsciiDecoder::~CAsciiDecoder() = default;

void CAsciiDecoder::clearSentences()
{
    sentences.clear();
}

bool CAsciiDecoder::collectSentence(const QString &line)
{
    if (!acceptSentence(line))
        return false;
    // A line that is accepted but fails the check is not stored, yet the method still returns
    // true.
    if (checkSentence(line)) {
        // At 4096 stored sentences, each new one drops the oldest.
        if (sentences.size() >= MaxEpochSentences)
            sentences.removeFirst();
        sentences.append(line);
    }
    return true;
}

int CAsciiDecoder::toWorkBuffer(const QString &sentence, char *work)
{
    const int size = sentence.size();
    // A size of 1023 plus the NUL fits the 1024-byte buffer, while 1024 is rejected.
    if (size >= MaxSentenceLength)
        return -1;
    const ushort *chars = reinterpret_cast<const ushort *>(sentence.constData());
    // One plain pass the compiler can widen, then the first NUL: only a NUL character gives 0.
    for (int i = 0; i < size; ++i)
        work[i] = chars[i] > 0xff ? '?' : char(chars[i]);
    work[size] = '\0';
    // A sentence "A", NUL, "B" gives 1 while size() is 3, and parseSentences reads that as not
    // whole.
    return int(std::strlen(work));
}
