/*
 * Turns "$PSTAT" lines into per-channel lists of cell texts, converting the carrier and code words
 * into frequencies with the current sampling rate, and writes the gathered lists into the table
 * only when a "$PMEND" line ends the epoch. "$PDATA" lines are accepted without effect; other
 * lines are refused.
 */
#include "ChannelStatusModel.h"

#include "FieldScan.h"
#include "FieldTables.h"

#include <QDebug>

#include <cmath>
#include <limits>

namespace
{

// Scales a 32-bit word to a fraction of the sampling rate.
constexpr double TwoToMinus32 = 1.0 / 4294967296.0;

// The line cut at "," only (a "*" stays inside its part), keeping empty parts.
struct CommaParts {
    static constexpr int MaxParts = 32;
    int count = 0;
    const char *begin[MaxParts];
    const char *end[MaxParts];

    CommaParts(const char *text, int length)
    {
        const char *stop = text + length;
        begin[0] = text;
        count = 1;
        // Example: "a,,b" gives three parts, the middle one empty. count keeps rising past
        // MaxParts, but only the first 32 parts are stored, so callers may index only below both.
        for (const char *p = text; p < stop; ++p) {
            if (*p != ',')
                continue;
            if (count <= MaxParts)
                end[count - 1] = p;
            if (count < MaxParts)
                begin[count] = p + 1;
            ++count;
        }
        if (count <= MaxParts)
            end[count - 1] = stop;
    }
    QByteArray text(int i) const { return QByteArray(begin[i], int(end[i] - begin[i])); }
    int toInt(int i, bool *ok) const { return FieldScan::partToInt(begin[i], end[i], 10, ok); }
    quint32 toUInt32(int i, bool *ok) const
    {
        const char *p = begin[i];
        const char *e = end[i];
        while (p < e && FieldScan::isSpace(*p))
            ++p;
        while (e > p && FieldScan::isSpace(e[-1]))
            --e;
        const char *stop = p;
        // A leading '-' or a value above 4294967295 fails; " 12 " gives 12.
        const qint64 v = p < e && *p != '-' ? FieldScan::toSigned(p, e, 10, &stop) : -1;
        *ok = p < e && stop == e && v >= 0 && v <= qint64(std::numeric_limits<quint32>::max());
        return *ok ? quint32(v) : 0;
    }
};

// "%8.3f" without the process locale.
QByteArray fixed8(double v)
{
    // QByteArray::number always writes '.', and rightJustified pads to 8 without cutting: 1.5
    // gives "   1.500", 1542750 keeps all 11 characters.
    return QByteArray::number(v, 'f', 3).rightJustified(8, ' ');
}

} // namespace

const ChannelStatusModel::SignalSlot ChannelStatusModel::SignalSlots[32] = {
    {0, 1023000, -511500}, {8, 1023000, 0},   {16, 10230000, 0},    {255, 0, 0},       {34, 2046000, 0},
    {26, 2046000, 0},      {42, 10230000, 0}, {255, 0, 0},          {52, 511500, 0},   {60, 511500, 0},
    {255, 0, 0},           {255, 0, 0},       {5, 1023000, 511500}, {21, 10230000, 0}, {29, 10230000, 0},
    {255, 0, 0},           {65, 4080000, 0},  {255, 0, 0},          {255, 0, 0},       {255, 0, 0},
    {255, 0, 0},           {255, 0, 0},       {255, 0, 0},          {255, 0, 0},       {255, 0, 0},
    {255, 0, 0},           {255, 0, 0},       {255, 0, 0},          {255, 0, 0},       {255, 0, 0},
    {255, 0, 0},           {255, 0, 0},
};

const char *ChannelStatusModel::bandName(int signalType)
{
    switch (signalType) {
    case 0:
        return "GPSL1";
    case 8:
        return "GPSL2";
    case 34:
        return "BD2B1";
    case 26:
        return "BD2B2";
    case 42:
        return "BD2B3";
    case 52:
        return "GLOL1";
    case 60:
        return "GLOL2";
    case 5:
        return "GALE1";
    case 65:
        return "BD1RX";
    default:
        return "";
    }
}

ChannelStatusModel::ChannelStatusModel() : MsgTableModel("DebugMsgView", Channels, Columns) {}

bool ChannelStatusModel::parseLine(const char *line, int length)
{
    if (length < 7 || line[0] != '$')
        return false;
    // No cell may hold the line end, whatever the number of parts.
    const int size = withoutLineEnd(line, length);
    if (hasPrefix(line, size, "$PSTAT,", 7))
        return parseStatus(line, size);
    if (hasPrefix(line, size, "$PDATA,", 7))
        return true;
    if (hasPrefix(line, size, "$PMEND,", 7)) {
        // At least two commas are needed before the epoch ends.
        if (CommaParts(line, size).count <= 2)
            return false;
        endEpoch();
        return true;
    }
    return false;
}

bool ChannelStatusModel::parseStatus(const char *line, int length)
{
    const CommaParts p(line, length);
    // At least 17 parts, so indices up to 16 exist.
    if (p.count <= 16)
        return false;
    bool ok = false;
    const int channel = p.toInt(1, &ok);
    if (!ok)
        return false;
    if (channel < 1 || channel > Channels) {
        qDebug("channel id error: %d", channel);
        return false;
    }
    bool ok3, ok4, ok5, ok8, ok9, ok10;
    const int signalType = p.toInt(3, &ok3);
    const int carrierWord = p.toInt(4, &ok4);
    const quint32 carrierPhase = p.toUInt32(5, &ok5); // 0 when it does not convert
    const quint32 codeWord = p.toUInt32(8, &ok8);
    const quint32 codePhase = p.toUInt32(9, &ok9);
    const int codePeriod = p.toInt(10, &ok10);
    if (!ok3 || !ok4 || !ok8 || !ok9 || !ok10)
        return false;
    // Takes the first slot whose type matches; a type not in the table refuses the line.
    const SignalSlot *slot = nullptr;
    for (const SignalSlot &s : SignalSlots) {
        if (s.type == signalType) {
            slot = &s;
            break;
        }
    }
    if (!slot)
        return false;

    // Example with rate 4125000: carrierWord 2^30 gives 1031250, from which the slot's
    // intermediate frequency is subtracted.
    double carrier = carrierWord * TwoToMinus32 * rate - slot->intermediateFrequency;
    if (signalType == 52 && std::fabs(carrier) > 1e-10) {
        // GLONASS L1 FDMA: each frequency slot away from 8 moves the carrier by 562.5 kHz.
        const int frequencySlot = p.toInt(2, &ok);
        if (!ok)
            return false;
        // Frequency slot 10 subtracts 1125000; a carrier of exactly zero is left as it is.
        carrier -= (frequencySlot - 8) * 562500.0;
    }
    const double carrierNco = carrierPhase * TwoToMinus32;
    // A zero period gives 0 instead of dividing by zero; otherwise with period 1, code rate
    // 1023000 and a word that scales to 1000 Hz the result is 1023000 - 1023000 = 0.
    const double code =
        codePeriod == 0
            ? 0.0
            : slot->codeRate * 0.001 / codePeriod * (codeWord * TwoToMinus32 * rate) - slot->codeRate;
    const double codeNco = codePhase * TwoToMinus32;

    // Replaced, not appended: a second "$PSTAT" for the same channel within one epoch wins.
    QByteArrayList &out = texts[channel - 1];
    out.clear();
    // Part 16 comes before parts 14 and 15; the list holds 16 texts, or 18 when parts 17 and 18
    // exist.
    out << p.text(1) << p.text(2) << QByteArray(bandName(signalType)) << fixed8(carrier) << fixed8(carrierNco)
        << p.text(6) << p.text(7) << fixed8(code) << fixed8(codeNco) << p.text(10) << p.text(11) << p.text(12)
        << p.text(13) << p.text(16) << p.text(14) << p.text(15);
    if (p.count > 18)
        out << p.text(17) << p.text(18);
    return true;
}

void ChannelStatusModel::endEpoch()
{
    for (int row = 0; row < Channels; ++row) {
        QByteArrayList &l = texts[row];
        // A channel without a "$PSTAT" since the last "$PMEND" has its whole row cleared.
        if (l.isEmpty()) {
            for (int c = 0; c < Columns; ++c)
                clearCell(row, c);
            continue;
        }
        // Only the first n columns are written; the texts are then cleared for the next epoch.
        const int n = qMin(l.size(), 18);
        for (int c = 0; c < n; ++c)
            setCell(row, c, l.at(c));
        l.clear();
    }
}
