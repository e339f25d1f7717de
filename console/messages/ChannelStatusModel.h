#ifndef CHANNELSTATUSMODEL_H
#define CHANNELSTATUSMODEL_H

#include "MsgTableModel.h"

#include <QByteArrayList>

// The raw channel status of the receiver's 128 channels, one row each, from its "$PSTAT" lines.
// Carrier and code words are converted with the sampling rate S; the rows change only at "$PMEND",
// which shows the lines gathered since the previous one.
class ChannelStatusModel : public MsgTableModel
{
public:
    static constexpr int Channels = 128;
    static constexpr int Columns = 20;
    static constexpr double DefaultSampleRate = 4125000.0; // Hz, built into the RV330

    struct SignalSlot {
        int type;                     // 255: empty slot
        double codeRate;              // chips per second
        double intermediateFrequency; // Hz
    };
    static const SignalSlot SignalSlots[32];
    // Band name of a signal type ("GPSL1"), empty for types without one.
    static const char *bandName(int signalType);

    ChannelStatusModel();
    bool parseLine(const char *line, int length) override;

    double sampleRate() const { return rate; }
    void setSampleRate(double hz) { rate = hz; }

    // The texts gathered for a channel (1..128) since the last "$PMEND".
    const QByteArrayList &pendingTexts(int channel) const { return texts[channel - 1]; }

private:
    bool parseStatus(const char *line, int length);
    void endEpoch();

    double rate = DefaultSampleRate;
    QByteArrayList texts[Channels];
};

#endif // CHANNELSTATUSMODEL_H
