#ifndef CDEBUGDECODER_H
#define CDEBUGDECODER_H

#include "CAsciiDecoder.h"
#include "DebugEpoch.h"

// Decodes the receiver's diagnostic sentences "$PSTAT", "$PDATA", "$PMEND" and "$FSTAT" into one
// DebugEpoch per epoch; "$PMEND" closes the epoch.
class CDebugDecoder : public CAsciiDecoder
{
    Q_OBJECT
public:
    enum SentenceType { PSTAT, PDATA, PMEND, FSTAT, TypeCount };

    explicit CDebugDecoder(QObject *parent = nullptr);

    bool acceptSentence(const QString &line) override;
    bool isEpochStart(const QString &line) override;
    bool isEpochEnd(const QString &line) override;
    bool checkSentence(const QString &line) override;
    bool isEpochComplete() override;
    bool decodeEpoch() override;
    bool inputSentence(const QString &line) override;
    void resetEpoch() override;

    DebugEpoch epoch() const { return debugEpoch; }
    const DebugEpoch &currentEpoch() const { return debugEpoch; }

    // Type of a line (its first six characters), or -1.
    static int sentenceType(const QString &line);

    static void parsePstat(const char *text, int length, DebugEpoch &e);
    static void parsePdata(const char *text, int length, DebugEpoch &e);
    static void parsePmend(const char *text, int length, DebugEpoch &e);
    static void parseFstat(const char *text, int length, DebugEpoch &e);

private:
    bool typeSeen[TypeCount];
    DebugEpoch debugEpoch;
};

#endif // CDEBUGDECODER_H
