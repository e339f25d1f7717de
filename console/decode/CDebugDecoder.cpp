/*
 * Decodes four debug sentence types, recognised by their first six characters. It accepts lines of
 * those types, ends an epoch on a $PMEND line or once all four types have been seen, and stores
 * every accepted line with no integrity test. decodeEpoch parses the stored lines into debugEpoch.
 * $PSTAT fills one channel slot, converting raw fields with the clock and the per-signal
 * constants; the other three types fill epoch-wide values. No line ever marks an epoch start.
 */
#include "CDebugDecoder.h"

#include "FieldScan.h"

#include <cmath>

using namespace FieldScan;

namespace
{

// The index in this table is the type number that sentenceType returns and that typeSeen uses.
const char *const TypeNames[CDebugDecoder::TypeCount] = {"$PSTAT", "$PDATA", "$PMEND", "$FSTAT"};

// Code and carrier conversion constants by signal type.
struct SignalConstants {
    double a; // Hz
    double w; // Hz
    double n; // chips
};

// Any signal type not listed gets zero for both frequencies and 1023 chips.
SignalConstants constantsFor(int signalType)
{
    switch (signalType) {
    case 0:
        return {1023000, 0, 1023};
    case 5:
        return {1023000, 1023000, 1023};
    case 34:
        return {2046000, 0, 2046};
    case 42:
        return {0, 0, 10230};
    case 52:
        return {511000, 0, 511};
    default:
        return {0, 0, 1023};
    }
}

constexpr double ClockHz = 4125000.0;
// std::ldexp gives these powers of two exactly.
const double TwoPowMinus16 = std::ldexp(1.0, -16);
const double TwoPowMinus32 = std::ldexp(1.0, -32);

// Number of parts when text is split at "," alone.
int commaParts(const char *text, int length)
{
    // The count is commas plus one. Empty text gives 1, and "$PDATA,5,7" gives 3.
    int n = 1;
    for (int i = 0; i < length; ++i)
        n += text[i] == ',';
    return n;
}

int readInt(FieldWalker &w, int whenEmpty)
{
    // When the field is empty, whenEmpty is returned and the result is narrowed to int.
    return int(w.readSigned(10, whenEmpty));
}

} // namespace

CDebugDecoder::CDebugDecoder(QObject *parent) : CAsciiDecoder(parent)
{
    resetEpoch();
}

int CDebugDecoder::sentenceType(const QString &line)
{
    if (line.size() < 6)
        return -1;
    const QChar *d = line.constData();
    for (int t = 0; t < TypeCount; ++t) {
        const char *name = TypeNames[t];
        int i = 0;
        // The characters are compared one by one up to six, so a longer word that starts with a
        // type name also matches.
        while (i < 6 && d[i].unicode() == ushort(name[i]))
            ++i;
        if (i == 6)
            return t;
    }
    return -1;
}

bool CDebugDecoder::acceptSentence(const QString &line)
{
    if (line.size() < 6)
        return false;
    return noteSentence(line, sentenceType(line), typeSeen);
}

bool CDebugDecoder::isEpochStart(const QString &)
{
    return false;
}

bool CDebugDecoder::isEpochEnd(const QString &line)
{
    // A line of exactly six characters is accepted as $PMEND but does not end the epoch.
    return line.size() >= 7 && sentenceType(line) == PMEND;
}

bool CDebugDecoder::checkSentence(const QString &)
{
    // Every accepted line is stored.
    return true;
}

bool CDebugDecoder::isEpochComplete()
{
    return endOrAllTypesSeen(typeSeen);
}

bool CDebugDecoder::decodeEpoch()
{
    // Nothing is parsed until the epoch is complete.
    if (!isEpochComplete())
        return false;
    static const SentenceParser<DebugEpoch> parsers[] = {
        {"$PSTAT", &CDebugDecoder::parsePstat},
        {"$PDATA", &CDebugDecoder::parsePdata},
        {"$PMEND", &CDebugDecoder::parsePmend},
        {"$FSTAT", &CDebugDecoder::parseFstat},
    };
    // The type sits at offset 0 with length 6, and there is no second check.
    parseSentences(parsers, 0, 6, nullptr, debugEpoch);
    return true;
}

bool CDebugDecoder::inputSentence(const QString &line)
{
    return collectSentence(line);
}

void CDebugDecoder::resetEpoch()
{
    debugEpoch = DebugEpoch();
    clearEpochState(typeSeen);
}

void CDebugDecoder::parsePstat(const char *text, int length, DebugEpoch &e)
{
    // At least 19 parts, or 18 commas, are required.
    if (commaParts(text, length) <= 18)
        return;
    // Reading starts at offset 7, past the six-character type and the character after it.
    FieldWalker w(text, length, 7);
    ChannelStatus c;
    c.channel = readInt(w, -1);
    c.slotNumber = readInt(w, -1);
    c.signalType = readInt(w, -1);
    bool has4 = false, has5 = false, has8 = false, has9 = false;
    const double p4 = w.readDoubleOr(UnsetDouble, &has4);
    const double p5 = w.readDoubleOr(UnsetDouble, &has5);
    c.value6 = w.readDoubleOr(UnsetDouble);
    c.value7 = w.readDoubleOr(UnsetDouble);
    const double p8 = w.readDoubleOr(UnsetDouble, &has8);
    const double p9 = w.readDoubleOr(UnsetDouble, &has9);
    c.value10 = w.readDoubleOr(UnsetDouble);
    // The flags field is read in base 16 and is 127 when empty.
    c.hexFlags = int(w.readSigned(16, 127));
    c.value12 = w.readDoubleOr(UnsetDouble);
    c.value13 = w.readDoubleOr(UnsetDouble);
    c.value14 = w.readDoubleOr(UnsetDouble);
    c.value15 = w.readDoubleOr(UnsetDouble);
    c.value16 = w.readDoubleOr(UnsetDouble);
    c.count17 = int(w.readSigned(10, 2147483647));
    c.value18 = w.readDoubleOr(UnsetDouble);
    // An out-of-range channel discards the whole line after it has been read.
    if (c.channel < 1 || c.channel > DebugEpoch::ChannelCount)
        return;
    const SignalConstants k = constantsFor(c.signalType);
    // 4125000 divided by 65536 gives about 62.94.
    const double clock = ClockHz * TwoPowMinus16;
    if (has8 && c.value10 != 0)
        c.codeOffset = p8 * TwoPowMinus16 * clock * (k.n / c.value10) - k.a;
    if (has4) {
        double carrier = p4 * TwoPowMinus16 * clock;
        if (c.signalType == 52)
            carrier -= (c.slotNumber - 8) * 562500.0;
        // A flags value of exactly 1 forces the offset to 0.
        c.carrierOffset = c.hexFlags == 1 ? 0.0 : carrier - k.w;
    }
    // A scaled field is set only when its raw field was present. Otherwise it keeps the value a
    // default ChannelStatus has.
    if (has5)
        c.scaled5 = p5 * TwoPowMinus32;
    if (has9)
        c.scaled9 = p9 * TwoPowMinus32;
    // Channel 1 goes to slot 0, and a later line for the same channel overwrites it.
    e.channels[c.channel - 1] = c;
}

void CDebugDecoder::parsePdata(const char *text, int length, DebugEpoch &e)
{
    if (commaParts(text, length) <= 2)
        return;
    FieldWalker w(text, length, 7);
    // Empty fields give -1.
    e.pdataCount = readInt(w, -1);
    e.pdataValue = readInt(w, -1);
}

void CDebugDecoder::parsePmend(const char *text, int length, DebugEpoch &e)
{
    if (commaParts(text, length) <= 2)
        return;
    FieldWalker w(text, length, 7);
    e.pmendValue = readInt(w, -1);
    e.pmendEpoch = readInt(w, -1);
}

void CDebugDecoder::parseFstat(const char *text, int length, DebugEpoch &e)
{
    // At least four parts are required, one for the type and three for the values.
    if (commaParts(text, length) <= 3)
        return;
    FieldWalker w(text, length, 7);
    e.fifoOverflow = readInt(w, -1);
    e.gpsFifo = readInt(w, -1);
    e.bdsFifo = readInt(w, -1);
}
