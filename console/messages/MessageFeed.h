#ifndef MESSAGEFEED_H
#define MESSAGEFEED_H

#include "ChannelStatusModel.h"
#include "FieldTables.h"
#include "LineSplitter.h"
#include "SatelliteModels.h"
#include "SensorModels.h"

#include <functional>
#include <memory>

// Received text for the message tables: chunks read as Latin-1, cut at "\r\n", and each complete
// line offered to every table in list order (all tables see every line). Lines of 1024 characters
// or more go to no table. QtCore only: the messages view, nivaro-cli and the fuzzer share it.
class MessageFeed
{
public:
    // List order, which is also the order of the message tree.
    enum Table {
        GGA,
        GLL,
        GSA,
        GSV,
        RMC,
        VTG,
        DHV,
        NAVPOS,
        NAVVEL,
        NAVTIME,
        NAVACC,
        Debug,
        SNRSTAT,
        GYOACC,
        MAPFB,
        TableCount
    };
    static constexpr int MaxLineLength = 1023;

    MessageFeed();
    ~MessageFeed();

    void feed(const char *data, int size);
    void feed(const char *nulTerminated);

    // Called for every table that took a line, with the line as received (including "\r\n").
    std::function<void(int table, const char *line, int length)> onAccepted;

    MsgTableModel &table(int i) { return *tables[i]; }
    const MsgTableModel &table(int i) const { return *tables[i]; }
    GSAModel &gsa() { return static_cast<GSAModel &>(*tables[GSA]); }
    GSVModel &gsv() { return static_cast<GSVModel &>(*tables[GSV]); }
    SNRSTATModel &snrstat() { return static_cast<SNRSTATModel &>(*tables[SNRSTAT]); }
    GYOACCModel &gyoacc() { return static_cast<GYOACCModel &>(*tables[GYOACC]); }
    ChannelStatusModel &channelStatus() { return static_cast<ChannelStatusModel &>(*tables[Debug]); }

    // Text received but not yet ended by "\r\n".
    const QByteArray &pendingText() const { return splitter.text(); }

private:
    void offerLine(const char *line, int length);

    std::unique_ptr<MsgTableModel> tables[TableCount];
    LineSplitter<QByteArray> splitter;
};

#endif // MESSAGEFEED_H
