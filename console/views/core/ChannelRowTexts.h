#ifndef CHANNELROWTEXTS_H
#define CHANNELROWTEXTS_H

#include "DebugEpoch.h"

#include <QStringList>

// The 20 cell texts of one channel-information row; unset values give empty cells.
QStringList channelRowTexts(const ChannelStatus &channel);

// Band name of a signal type as the channel table shows it; empty for other types.
QString channelBandName(int signalType);

#endif // CHANNELROWTEXTS_H
