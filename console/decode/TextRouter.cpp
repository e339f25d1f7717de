/*
 * Feeds received bytes through the frame translator in bounded slices, splits the translated text
 * at NUL bytes and routes each piece to the raw signal, the line splitter with both decoders, then
 * the recorder signal. Between calls it carries the translator's held-back bytes, the unfinished
 * line and whether the last piece ended in a carriage return.
 */
#include "TextRouter.h"

#include "CQRVBinTrstor.h"
#include "LineEnds.h"
#include "ReceiverState.h"

#include <QMetaMethod>

#include <cstring>

TextRouter::TextRouter(QObject *parent)
    : QObject(parent), frameTranslator(new CQRVBinTrstor), textBuffer(new char[CQRVBinTrstor::OutputCapacity])
{
}

TextRouter::~TextRouter() = default;

void TextRouter::readBlock(const QByteArray &receivedBytes)
{
    readBlock(receivedBytes.constData(), receivedBytes.size());
}

void TextRouter::readBlock(const char *data, int size)
{
    int offset = 0;
    while (offset < size) {
        const int slice = qMin(CQRVBinTrstor::SliceInputBytes, size - offset);
        int produced = 0;
        frameTranslator->translate(slice, data + offset, &produced, textBuffer.get());
        // textBuffer is reused, so each slice's text is dispatched before the next slice
        // overwrites it.
        dispatchTranslated(produced);
        offset += slice;
    }
}

void TextRouter::flushTranslator()
{
    int produced = 0;
    frameTranslator->flush(&produced, textBuffer.get());
    dispatchTranslated(produced);
}

void TextRouter::dispatchTranslated(int length)
{
    char *text = textBuffer.get();
    // This terminator lets dispatchText find the end of the last piece with strlen. Example:
    // "ab\0cd" with length 5 dispatches "ab", then "cd" ended by this NUL; two NULs in a row give
    // an empty piece, which is skipped.
    text[length] = '\0';
    // A NUL would end the block for everyone downstream; dispatch the text between NULs instead, so
    // a stray NUL from the receiver does not cost the rest of the block.
    int start = 0;
    while (start < length) {
        const char *nul = static_cast<const char *>(std::memchr(text + start, '\0', size_t(length - start)));
        const int stop = nul ? int(nul - text) : length;
        if (stop > start)
            dispatchText(text + start);
        start = stop + 1;
    }
}

void TextRouter::dispatchText(const char *text)
{
    int length = int(std::strlen(text));
    if (length == 0)
        return;
    if (bareLineFeeds) {
        // afterCr carries over between blocks, so an LF that opens a block right after one ending
        // in CR is not taken as bare.
        const bool crBefore = afterCr;
        afterCr = text[length - 1] == '\r';
        if (LineEnds::hasBareLf(text, length, crBefore)) {
            crlfText.clear();
            LineEnds::appendCrlf(text, length, crBefore, crlfText);
            text = crlfText.constData();
            length = crlfText.size();
        }
    }
    lineBuffer.text().append(QString::fromUtf8(text, length));

    static const QMetaMethod rawSignal = QMetaMethod::fromSignal(&TextRouter::rawTextReceived);
    // Checked first so that no copy of the block is built when nothing listens.
    if (isSignalConnected(rawSignal))
        emit rawTextReceived(QByteArray(text, length));

    lineBuffer.takeLines([this](const QChar *line, int size) { offerLine(QString(line, size)); });

    static const QMetaMethod recordSignal = QMetaMethod::fromSignal(&TextRouter::textDispatched);
    if (isSignalConnected(recordSignal))
        emit textDispatched(QByteArray(text, length));
}

void TextRouter::offerLine(const QString &line)
{
    if (nmeaDecoder.inputSentence(line) && nmeaDecoder.decodeEpoch()) {
        NmeaEpoch epoch = nmeaDecoder.currentEpoch();
        // Must run before the push, while newest() is still the previous epoch.
        keepSatellitesInView(epoch, NmeaEpochHistory.newest());
        NmeaEpochHistory.push(epoch);
        nmeaDecoder.resetEpoch();
        emit nmeaDecoder.NMEAMessageReceived();
    }
    if (debugDecoder.inputSentence(line) && debugDecoder.decodeEpoch()) {
        DebugEpochHistory.push(debugDecoder.currentEpoch());
        debugDecoder.resetEpoch();
        emit debugEpochReceived();
    }
}
