#ifndef DEBUGFRAMEBUILDER_H
#define DEBUGFRAMEBUILDER_H

// Builds the receiver's binary diagnostic frames (0xE5, id, big-endian length L, payload, CRC-24Q),
// the input that CQRVBinTrstor turns into text. Used by the tests and by the simulated receiver.
//
// Every builder returns a complete frame with its length and CRC filled in. Bit positions below are
// counted from the first bit of the frame (bit 0 = most significant bit of the 0xE5 byte), so bit 32
// is the first payload bit. Fields wider than their slot are cut to their low bits.
//
// The "count" arguments (default -1 = the number of items given) let a caller write a count that
// disagrees with the items actually present, to build frames whose counts point past their end.

#include <QByteArray>
#include <QVector>
#include <QtGlobal>

#include <array>

// Big-endian bit writer: the first bit written is the most significant bit of the first byte.
class DebugBitWriter
{
public:
    // Appends the low `bits` bits of value (0..64), most significant first.
    void put(quint64 value, int bits);
    // Appends `bits` zero bits (any number).
    void skip(int bits);
    int bitCount() const { return m_bits; }
    // The bytes written so far; a last partial byte is padded with zero bits.
    QByteArray bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
    int m_bits = 0;
};

// Type 1 (id 0x01): little-endian fields at fixed byte offsets of the frame. The names follow the
// field numbers of the "$PSTAT" line the frame becomes.
struct ChannelStatusFields {
    quint8 channel = 1;      // byte 5, field 1
    quint8 signalType = 0;   // byte 6, field 3
    quint8 slotNumber = 0;   // byte 7, field 2
    qint16 value13Centi = 0; // bytes 8-9, field 13 (printed divided by 100)
    quint16 value10 = 0;     // bytes 10-11, field 10
    quint16 pdataCount = 0;  // bytes 12-13, N: "$PDATA" count, ceil(N / 32) words follow at byte 50
    quint16 value14 = 0;     // byte 14 (high) and byte 15 (low), field 14
    quint8 value12 = 0;      // byte 16, field 12
    quint32 hexFlags = 0;    // bytes 18-21, field 11
    quint32 value7 = 0;      // bytes 22-25, field 7
    quint32 codeRaw = 0;     // bytes 26-29, field 8
    quint32 raw9 = 0;        // bytes 30-33, field 9
    qint32 carrierRaw = 0;   // bytes 34-37, field 4
    quint32 raw5 = 0;        // bytes 38-41, field 5
    quint32 value6 = 0;      // bytes 42-45, field 6
    quint32 field20 = 0;     // bytes 46-49, field 20
};

// Type 2 (id 0x10): becomes "$DGNSS" and "$PMEND".
struct EpochEndFields {
    quint32 a = 0;               // bits 48-79, second value of "$PMEND"
    quint16 b = 0;               // bits 80-95, first value of "$PMEND"
    quint32 c = 0, d = 0, e = 0; // bits 96-191
    quint8 m = 0;                // bits 35-37: the values start at bit (m + 3) * 64
    QVector<qint32> values;      // at most 7 (3-bit count), 32 bits each
    quint16 x = 0;               // 16 bits after the values, last value of "$DGNSS"
    int count = -1;              // written into bits 32-34; -1: values.size()
};

// Type 4 (id 0x22): one item of "$SATINVIEW" / "$SATINRAM" / "$SATINFLASH".
struct SatInViewItem {
    quint8 width = 40;              // W, 0..63
    std::array<qint64, 5> fields{}; // F1..F5, written as W-bit two's complement
};

// Type 5 (id 0x31): one item of "$RCVMODE".
struct ReceiverModeItem {
    quint8 width = 40; // W, 0..63
    quint8 p = 0;      // 4 bits
    quint16 q = 0;     // 16 bits
    quint64 r1 = 0;    // W bits
    quint64 r2 = 0;    // W bits
};

struct ReceiverModeFields {
    QVector<ReceiverModeItem> items; // at most 15 (4-bit count)
    quint8 mode = 0;                 // 4 bits
    quint8 tamb = 0;
    quint8 raim = 0;
    quint16 rf = 0;
    quint32 s = 0;
    quint32 pvf = 0;
    quint32 ft = 0;
    int count = -1; // written into bits 32-35; -1: items.size()
};

class DebugFrameBuilder
{
public:
    enum MessageId : quint8 {
        PmBeginId = 0x00,
        ChannelStatusId = 0x01,
        EpochEndId = 0x10,
        UtcId = 0x21,
        SatInViewId = 0x22,
        ReceiverModeId = 0x31,
    };

    // Any frame: 0xE5, id, big-endian payload length, payload, CRC-24Q over all bytes before it.
    static QByteArray frame(quint8 id, const QByteArray &payload);

    // Type 0: "$PMBEGIN,a,b,c" from bits 32-34, 35-37, 38-47.
    static QByteArray pmbegin(uint a, uint b, uint c);

    // Type 1: "$PSTAT" and, when f.pdataCount is not 0, "$PDATA". The frame carries exactly the
    // words given (normally ceil(pdataCount / 32) of them), little-endian from byte 50.
    static QByteArray channelStatus(const ChannelStatusFields &f, const QVector<quint32> &pdataWords = {});

    // Type 2: "$DGNSS" and "$PMEND".
    static QByteArray epochEnd(const EpochEndFields &f);

    // Type 3: "$UTC:..." from the 14 payload bytes as they stand.
    static QByteArray utc(const std::array<quint8, 14> &bytes);

    // Type 4: "$SATINVIEW", "$SATINRAM", "$SATINFLASH". count: -1 writes items.size() (at most 15).
    static QByteArray satInView(const QVector<SatInViewItem> &items, int count = -1);

    // Type 5: "$RCVMODE".
    static QByteArray receiverMode(const ReceiverModeFields &f);
};

#endif // DEBUGFRAMEBUILDER_H
