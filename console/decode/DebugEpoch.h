#ifndef DEBUGEPOCH_H
#define DEBUGEPOCH_H

#include "NmeaEpoch.h"

// Tracking state of one receiver channel, from its "$PSTAT" sentence.
struct ChannelStatus {
    int channel = -1; // -1 until the channel is reported in the epoch
    int slotNumber = -1;
    int signalType = -1;
    double carrierOffset = UnsetDouble; // Hz
    double scaled5 = UnsetDouble;
    double value6 = UnsetDouble;
    double value7 = UnsetDouble;
    double codeOffset = UnsetDouble; // Hz
    double scaled9 = UnsetDouble;
    double value10 = UnsetDouble;
    int hexFlags = -1;
    double value12 = UnsetDouble;
    double value13 = UnsetDouble;
    double value14 = UnsetDouble;
    double value15 = UnsetDouble;
    double value16 = UnsetDouble;
    int count17 = -1;
    double value18 = UnsetDouble;
};

// Receiver diagnostic state of one epoch.
struct DebugEpoch {
    static constexpr int ChannelCount = 128;

    ChannelStatus channels[ChannelCount]; // entry i is channel number i + 1
    int pdataCount = -1;
    int pdataValue = -1;
    int pmendValue = -1;
    int pmendEpoch = -1;
    int fifoOverflow = 0;
    int gpsFifo = -1;
    int bdsFifo = -1;
};

#endif // DEBUGEPOCH_H
