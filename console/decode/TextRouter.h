#ifndef TEXTROUTER_H
#define TEXTROUTER_H

#include "CDebugDecoder.h"
#include "CNemaDecoder.h"
#include "LineSplitter.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <memory>

class CQRVBinTrstor;

// The one path from received bytes to the epoch histories: the frame translator turns binary
// diagnostic frames into text, each block of text goes out raw to whoever shows it, is split into
// lines at "\r\n", every line is offered to both decoders, and each completed epoch is pushed into
// its history and announced. Used by the main window, the replay tools, nivaro-cli, tests and
// fuzzers; GUI thread (or the one thread of a tool) only, not re-entrant.
class TextRouter : public QObject
{
    Q_OBJECT
public:
    // Bound of the text not yet ended by "\r\n" (see LineSplitter).
    static constexpr int LineBufferLimit = LineSplitter<QString>::Limit;
    static constexpr int LineBufferKeep = LineSplitter<QString>::Keep;
    static_assert(LineBufferKeep == CAsciiDecoder::MaxSentenceLength - 1, "decoders skip longer lines");

    explicit TextRouter(QObject *parent = nullptr);
    ~TextRouter() override;

    // Translates a block of received bytes in slices whose output always fits textBuffer, and
    // dispatches the text of each slice. NUL bytes in the text are dropped; the text on both sides
    // of them is dispatched.
    void readBlock(const QByteArray &receivedBytes);
    void readBlock(const char *data, int size);

    // Passes on what the translator still holds back (end of input).
    void flushTranslator();

    // Routes one NUL-terminated block of text: raw to the views, line by line to the decoders, then
    // to the recorder.
    void dispatchText(const char *text);

    // Text received but not yet ended by "\r\n".
    const QString &pendingText() const { return lineBuffer.text(); }

    // Off (the receiver link): only "\r\n" ends a line. On (logs read by the command-line tools): a
    // bare "\n" ends one too and goes on as "\r\n" to everyone downstream, as the replay reads logs.
    void setBareLineFeeds(bool on) { bareLineFeeds = on; }

    CNemaDecoder nmeaDecoder;
    CDebugDecoder debugDecoder;

signals:
    // The whole block before its lines are decoded, for the text views and tools.
    void rawTextReceived(const QByteArray &block);
    // The whole block after its lines were decoded, for the recorder.
    void textDispatched(const QByteArray &block);
    // A completed diagnostic epoch entered DebugEpochHistory.
    void debugEpochReceived();

private:
    void dispatchTranslated(int length);
    void offerLine(const QString &line);

    std::unique_ptr<CQRVBinTrstor> frameTranslator;
    std::unique_ptr<char[]> textBuffer; // CQRVBinTrstor::OutputCapacity bytes
    LineSplitter<QString> lineBuffer;
    bool bareLineFeeds = false;
    bool afterCr = false; // the text dispatched last ended in "\r"
    QByteArray crlfText;
};

#endif // TEXTROUTER_H
