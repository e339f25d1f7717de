#ifndef CASCIIDECODER_H
#define CASCIIDECODER_H

#include <QObject>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstring>
#include <iterator>

// A decoder of one family of text sentences. The routing offers it every received line; it collects
// the sentences of one epoch and, once the epoch is complete, parses them into its epoch record.
class CAsciiDecoder : public QObject
{
    Q_OBJECT
public:
    // Sentences this long or longer are never parsed.
    static constexpr int MaxSentenceLength = 1024;
    // Most sentences kept for one epoch; beyond it the oldest are dropped, so a stream that never
    // closes an epoch cannot grow without bound.
    static constexpr int MaxEpochSentences = 4096;

    explicit CAsciiDecoder(QObject *parent = nullptr);
    ~CAsciiDecoder() override;

    // True if line is a type this decoder decodes; sets the epoch flags and the type's seen flag.
    virtual bool acceptSentence(const QString &line) = 0;
    virtual bool isEpochStart(const QString &line) = 0;
    virtual bool isEpochEnd(const QString &line) = 0;
    // Integrity test of one line.
    virtual bool checkSentence(const QString &line) = 0;
    virtual bool isEpochComplete() = 0;
    // Parses the collected sentences into the record once the epoch is complete.
    virtual bool decodeEpoch() = 0;
    // Entry point: false if the line is not accepted; otherwise stores it when it passes
    // checkSentence and returns true.
    virtual bool inputSentence(const QString &line) = 0;
    // Back to the unset record, no flags, no sentences.
    virtual void resetEpoch() = 0;

    void clearSentences();

    // The sentences of the epoch being collected, in arrival order, with their line ends; only
    // collectSentence adds to it, so each one passed checkSentence.
    QStringList sentences;
    bool epochStartSeen = false;
    bool epochEndSeen = false;

protected:
    template <typename Record> struct SentenceParser {
        const char *type;
        void (*parse)(const char *text, int length, Record &record);
    };

    // The shared half of inputSentence.
    bool collectSentence(const QString &line);

    // The shared half of acceptSentence, for a line of `type` (-1: none of this decoder's): notes
    // the epoch's start and end, and the type as seen; false for no type.
    template <size_t N> bool noteSentence(const QString &line, int type, bool (&typeSeen)[N])
    {
        if (isEpochStart(line))
            epochStartSeen = true;
        if (isEpochEnd(line))
            epochEndSeen = true;
        if (type < 0)
            return false;
        typeSeen[type] = true;
        return true;
    }

    // isEpochComplete of every decoder: the end marker was seen, or every type was.
    template <size_t N> bool endOrAllTypesSeen(const bool (&typeSeen)[N]) const
    {
        return epochEndSeen ||
               std::all_of(std::begin(typeSeen), std::end(typeSeen), [](bool seen) { return seen; });
    }

    // The shared half of resetEpoch: no epoch flags, no type seen, no sentences.
    template <size_t N> void clearEpochState(bool (&typeSeen)[N])
    {
        epochStartSeen = false;
        epochEndSeen = false;
        std::fill(std::begin(typeSeen), std::end(typeSeen), false);
        clearSentences();
    }

    // The shared half of decodeEpoch: each stored sentence shorter than MaxSentenceLength goes as
    // Latin-1 into a work buffer, is checked again with `check` (when given; `whole` tells that no
    // NUL cut the text short, so it holds exactly what checkSentence passed), and is handed to the
    // first parser whose type equals the typeLength characters at typeOffset.
    template <typename Record, size_t N>
    void parseSentences(const SentenceParser<Record> (&table)[N], int typeOffset, int typeLength,
                        bool (*check)(const char *text, int length, bool whole), Record &record)
    {
        char work[MaxSentenceLength];
        for (const QString &sentence : qAsConst(sentences)) {
            const int length = toWorkBuffer(sentence, work);
            if (length < 0 || (check && !check(work, length, length == sentence.size())))
                continue;
            if (length < typeOffset + typeLength)
                continue;
            for (const SentenceParser<Record> &parser : table) {
                if (std::memcmp(work + typeOffset, parser.type, size_t(typeLength)) == 0) {
                    parser.parse(work, length, record);
                    break;
                }
            }
        }
    }

private:
    // Latin-1 text of sentence in work, NUL-terminated; its length up to the first NUL, or -1 when
    // the sentence is too long. The parsers read no further than the length they are given.
    static int toWorkBuffer(const QString &sentence, char *work);
};

#endif // CASCIIDECODER_H
