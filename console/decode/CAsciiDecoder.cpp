#include "CAsciiDecoder.h"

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
    if (checkSentence(line)) {
        if (sentences.size() >= MaxEpochSentences)
            sentences.removeFirst();
        sentences.append(line);
    }
    return true;
}

int CAsciiDecoder::toWorkBuffer(const QString &sentence, char *work)
{
    const int size = sentence.size();
    if (size >= MaxSentenceLength)
        return -1;
    const QChar *chars = sentence.constData();
    int length = size;
    for (int i = 0; i < size; ++i) {
        const ushort u = chars[i].unicode();
        if (u == 0 && length == size)
            length = i;
        work[i] = u > 0xff ? '?' : char(u);
    }
    std::memset(work + size, 0, size_t(MaxSentenceLength - size));
    return length;
}
