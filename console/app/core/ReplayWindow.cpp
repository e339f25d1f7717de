/*
 * Moves the NMEA and debug epoch histories along a replay window, decoding only the epochs that
 * enter it. load compares the asked-for window with the one shown and picks a rebuild, a forward
 * step or a backward step. decodeRange reads and decodes the whole range through decode and
 * decodeText before any callback or history push, so a failed read leaves the histories and the
 * window as they were.
 */
#include "ReplayWindow.h"

#include "CDebugDecoder.h"
#include "CNemaDecoder.h"
#include "LineEnds.h"
#include "ReceiverState.h"
#include "ReplayReader.h"

#include <vector>

ReplayWindow::ReplayWindow(ReplayReader &reader, CNemaDecoder &nmea, CDebugDecoder &debug)
    : reader(reader), nmeaDecoder(nmea), debugDecoder(debug)
{
}

void ReplayWindow::decodeText(const QByteArray &text, CNemaDecoder &nmea, CDebugDecoder &debug)
{
    nmea.resetEpoch();
    debug.resetEpoch();
    int start = 0;
    while (start < text.size()) {
        int end = text.indexOf('\n', start);
        // Each line keeps its '\n'; a last line without one runs to the end of the text.
        end = end < 0 ? text.size() : end + 1;
        const QString line = QString::fromUtf8(text.constData() + start, end - start);
        nmea.inputSentence(line);
        debug.inputSentence(line);
        start = end;
    }
    // The parsers only overwrite fields, so one pass after the last line gives the same record as
    // a pass after every line.
    nmea.decodeEpoch();
    debug.decodeEpoch();
}

QByteArray ReplayWindow::crlfLines(const QByteArray &text)
{
    // Text with no bare '\n' is handed back as it is.
    if (!LineEnds::hasBareLf(text.constData(), text.size(), false))
        return text;
    QByteArray out;
    // Leaves room for one inserted '\r' per 16 bytes, e.g. 1600 bytes reserve 1700.
    out.reserve(text.size() + text.size() / 16);
    LineEnds::appendCrlf(text.constData(), text.size(), false, out);
    return out;
}

bool ReplayWindow::decode(qint64 k, NmeaEpoch &nmea, DebugEpoch &debug, QByteArray *text)
{
    QByteArray bytes;
    if (!reader.readEpoch(k, bytes))
        return false;
    decodeText(bytes, nmeaDecoder, debugDecoder);
    nmea = nmeaDecoder.currentEpoch();
    debug = debugDecoder.currentEpoch();
    if (text)
        *text = bytes;
    return true;
}

bool ReplayWindow::decodeRange(qint64 from, qint64 to, int blanks, bool forward, bool keepFromShown)
{
    const qint64 count = to - from + 1;
    // The first blanks entries stay unset, so the newest decoded epoch lands at the last index.
    std::vector<NmeaEpoch> nmea(size_t(blanks + count), unsetNmeaEpoch());
    std::vector<DebugEpoch> debug(size_t(blanks + count), unsetDebugEpoch());
    std::vector<QByteArray> texts(static_cast<size_t>(count));
    const NmeaEpoch *before = keepFromShown ? &NmeaEpochHistory.newest() : nullptr;
    for (qint64 k = from; k <= to; ++k) {
        const size_t i = size_t(k - from);
        NmeaEpoch &epoch = nmea[blanks + i];
        // A failed read returns before any callback or push, so nothing shown changes.
        if (!decode(k, epoch, debug[blanks + i], &texts[i]))
            return false;
        if (before)
            keepSatellitesInView(epoch, *before);
        before = &epoch;
    }
    // Views hear of the epochs only once all of them were read.
    for (const QByteArray &text : texts) {
        if (epochText)
            epochText(crlfLines(text));
        if (forward && forwardText)
            forwardText(text);
    }
    pushEpochs(nmea.data(), int(nmea.size()));
    pushDebugEpochs(debug.data(), int(debug.size()));
    return true;
}

bool ReplayWindow::load(qint64 s, qint64 e)
{
    const int size = NmeaHistory::Count;
    int step = 0;
    if (e < windowStart || s > currentEpoch) {
        const qint64 from = qMax(s, e - (size - 1));
        // With s = 0, e = 10 and size above 11, from is 0 and blanks is size - 11, so blanks and
        // the 11 decoded epochs fill exactly size entries.
        const int blanks = e < size - 1 ? int(size - 1 - e) : 0;
        if (!decodeRange(from, e, blanks, true, false))
            return false;
    } else if (e > currentEpoch) {
        const qint64 from = qMax(currentEpoch + 1, e - (size - 1));
        // Satellites carry over only when the range starts right after the shown epoch, that is
        // when the step is at most size epochs.
        if (!decodeRange(from, e, 0, true, from == currentEpoch + 1 && keepsFromShown(1)))
            return false;
        step = 1;
    } else if (e < currentEpoch && s <= windowStart) {
        if (!decodeRange(qMax(e, currentEpoch - size), currentEpoch - 1, 0, false, keepsFromShown(-1)))
            return false;
        step = -1;
    } else {
        // Any other window needs no decoding and leaves the bookkeeping as it is.
        return true;
    }
    windowStart = s;
    currentEpoch = e;
    lastStep = step;
    stepsGoOn = true;
    return true;
}
