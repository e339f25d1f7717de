/*
 * Checks CQRVBinTrstor, which passes text through and turns binary diagnostic frames into text
 * lines. As the tests lay it out, a frame is 0xE5, an id byte, a big-endian 16-bit payload length,
 * the payload and a 3-byte CRC-24Q over header and payload. A frame that fails any check passes
 * raw, and good frames inside it are still found. The helpers wrap translate() and flush() in
 * buffers of OutputCapacity and FrameCapacity, and translatePieces feeds one translator a list of
 * pieces and then flushes, so different cuts of one stream can be compared. withPayload and
 * setFrameBits edit a built frame while keeping its length and CRC valid, so tests reach the
 * field-count checks rather than the CRC check.
 */
#include "CQRVBinTrstor.h"
#include "Crc24q.h"
#include "DebugFrameBuilder.h"

#include <QDir>
#include <QFile>
#include <QtTest>

#include <climits>
#include <functional>
#include <vector>

namespace
{

// Runs one translate() call into a full-size output buffer.
QByteArray translate(CQRVBinTrstor &t, const QByteArray &input)
{
    std::vector<char> out(CQRVBinTrstor::OutputCapacity);
    int length = -1;
    const int rc = t.translate(input.size(), input.constData(), &length, out.data());
    // A nonzero result, or a length outside [0, OutputCapacity), aborts the whole run with qFatal
    // rather than failing one check.
    if (rc != 0 || length < 0 || length >= CQRVBinTrstor::OutputCapacity)
        qFatal("translate returned %d with output length %d", rc, length);
    return QByteArray(out.data(), length);
}

QByteArray flush(CQRVBinTrstor &t)
{
    // Flush gives out the bytes still held, which the tests bound by FrameCapacity - 1.
    std::vector<char> out(CQRVBinTrstor::FrameCapacity);
    int length = -1;
    t.flush(&length, out.data());
    return QByteArray(out.data(), length);
}

QByteArray translateAndFlush(CQRVBinTrstor &t, const QByteArray &input)
{
    const QByteArray out = translate(t, input);
    return out + flush(t);
}

// Everything the translator writes for a stream fed in the given pieces, flushed at the end.
QByteArray translatePieces(const QList<QByteArray> &pieces)
{
    // A fresh translator on each call, so nothing carries over between uses of this helper. The
    // final flush makes the result the complete output for the pieces.
    CQRVBinTrstor t;
    QByteArray all;
    for (const QByteArray &piece : pieces)
        all += translate(t, piece);
    return all + flush(t);
}

QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

// Rebuilds a frame after changing its payload, with length and CRC made valid again.
QByteArray withPayload(const QByteArray &frame, const std::function<void(QByteArray &)> &change)
{
    // Drops the 4 header bytes and the 3 CRC bytes. The id at frame[1] is reused, and the builder
    // writes a new length and CRC.
    QByteArray payload = frame.mid(4, frame.size() - 7);
    change(payload);
    return DebugFrameBuilder::frame(quint8(frame[1]), payload);
}

// Sets bits [pos, pos + width) of a payload, counted from the frame's first bit as the frames do.
void setFrameBits(QByteArray &payload, int pos, int width, quint64 value)
{
    // Positions count from the frame's first bit, and the payload starts at frame bit 32. Bits go
    // most significant first, both within a byte and within value. For pos 35, width 3 and value
    // 7, payload byte 0 gets masks 0x10, 0x08 and 0x04 set.
    for (int i = 0; i < width; ++i) {
        const int p = pos - 32 + i;
        const quint8 mask = quint8(0x80U >> (p % 8));
        if ((value >> (width - 1 - i)) & 1U)
            payload[p / 8] = char(quint8(payload[p / 8]) | mask);
        else
            payload[p / 8] = char(quint8(payload[p / 8]) & ~mask);
    }
}

// These fields translate to SampleStatusLine. codeRaw 4000000000 prints unsigned, carrierRaw -5
// signed, value13Centi -1234 as -12.34, value14 0x0102 as 258, and field20 0xABC as lowercase
// "abc".
ChannelStatusFields sampleChannel()
{
    ChannelStatusFields f;
    f.channel = 12;
    f.signalType = 52;
    f.slotNumber = 10;
    f.value13Centi = -1234;
    f.value10 = 513;
    f.value14 = 0x0102;
    f.value12 = 200;
    f.hexFlags = 0xDEADBEEF;
    f.value7 = 7;
    f.codeRaw = 4000000000u;
    f.raw9 = 9;
    f.carrierRaw = -5;
    f.raw5 = 5;
    f.value6 = 6;
    f.field20 = 0xABC;
    return f;
}

const QByteArray SampleStatusLine =
    "$PSTAT,12,10,52,-5,5,6,7,4000000000,9,513,DEADBEEF,200,-12.34,258,00,0,0,0,abc\r\n";

// The "type 2" rows show the text: a $DGNSS line with the values and then x, followed by $PMEND
// with b before a, and e at its full unsigned 4294967295.
EpochEndFields sampleEpochEnd(QVector<qint32> values, quint8 m)
{
    EpochEndFields f;
    f.a = 100000;
    f.b = 7;
    f.c = 1;
    f.d = 2;
    f.e = 4294967295u;
    f.x = 65535;
    f.m = m;
    f.values = values;
    return f;
}

// Each item's p and q grow by one per item, so two items give "0A 0B" and "TF1234 1235". r1 and r2
// at width 40 print as ten hex digits.
ReceiverModeFields sampleMode(int items)
{
    ReceiverModeFields f;
    f.mode = 3;
    f.tamb = 25;
    f.raim = 7;
    f.rf = 0xBEEF;
    f.s = 0x12345678;
    f.pvf = 0x9ABC;
    f.ft = 0x56789A;
    for (int i = 0; i < items; ++i) {
        ReceiverModeItem item;
        item.width = 40;
        item.p = quint8(0xA + i);
        item.q = quint16(0x1234 + i);
        item.r1 = 1 + quint64(i);
        item.r2 = 0xFFFFFFFFFFull;
        f.items << item;
    }
    return f;
}

SatInViewItem satItem(int width, std::array<qint64, 5> fields)
{
    SatInViewItem item;
    item.width = quint8(width);
    item.fields = fields;
    return item;
}

// The frame that grows most when translated: 14 items of width 1 and one of width 0, every field -1.
QByteArray worstFrame()
{
    // expansionBound checks that no other shape it tries grows more than this frame does.
    QVector<SatInViewItem> items(15, satItem(1, {-1, -1, -1, -1, -1}));
    items[14].width = 0;
    return DebugFrameBuilder::satInView(items);
}

bool sharedDataAvailable(const QString &sub)
{
    return QDir(QStringLiteral(NIVARO_SHARED_DATA "/") + sub).exists();
}

} // namespace

class TestTranslator : public QObject
{
    Q_OBJECT

private slots:
    void frameText_data();
    void frameText();
    void handBuiltFrames_data();
    void handBuiltFrames();
    void textPassesThroughHoldingAtMostThree();
    void realLogsPassThrough_data();
    void realLogsPassThrough();
    void splitAtEveryPoint();
    void frameTranslatedWhenLastByteArrives();
    void brokenFramesPassRaw_data();
    void brokenFramesPassRaw();
    void frameInsideFailedCandidateKeepsFollowingBytes();
    void countsPastTheFrame_data();
    void countsPastTheFrame();
    void flushPassesHeldBytes();
    void expansionBound();
    void sliceOfWorstFramesFitsOutput();
};

void TestTranslator::frameText_data()
{
    QTest::addColumn<QByteArray>("frame");
    QTest::addColumn<QByteArray>("text");

    QTest::newRow("type 0") << DebugFrameBuilder::pmbegin(1, 2, 3) << QByteArray("$PMBEGIN,1,2,3\r\n");
    // The type 0 fields are 3, 3 and 10 bits wide, as the hand-built frame shows, so 7, 7 and 1023
    // are their largest values.
    QTest::newRow("type 0 largest") << DebugFrameBuilder::pmbegin(7, 7, 1023)
                                    << QByteArray("$PMBEGIN,7,7,1023\r\n");

    QTest::newRow("type 1 N=0") << DebugFrameBuilder::channelStatus(sampleChannel()) << SampleStatusLine;
    ChannelStatusFields withData = sampleChannel();
    // N is followed by whole 32-bit words, each printed as eight hex digits: N = 33 takes two
    // words and N = 32 takes one. countsPastTheFrame shows that 33 with a single word fails.
    withData.pdataCount = 33;
    QTest::newRow("type 1 N=33") << DebugFrameBuilder::channelStatus(withData, {0x01020304, 0xA0B0C0D0})
                                 << SampleStatusLine + "$PDATA,33,01020304,A0B0C0D0\r\n";
    withData.pdataCount = 32;
    QTest::newRow("type 1 N=32") << DebugFrameBuilder::channelStatus(withData, {0xF})
                                 << SampleStatusLine + "$PDATA,32,0000000F\r\n";
    ChannelStatusFields small = sampleChannel();
    // -1 hundredths prints as "-0.01"; the sign is kept when the whole part is zero.
    small.value13Centi = -1;
    QTest::newRow("type 1 small negative")
        << DebugFrameBuilder::channelStatus(small)
        << QByteArray("$PSTAT,12,10,52,-5,5,6,7,4000000000,9,513,DEADBEEF,200,-0.01,258,00,0,0,0,abc\r\n");

    QTest::newRow("type 2") << DebugFrameBuilder::epochEnd(sampleEpochEnd({-1, 5}, 0))
                            << QByteArray("$DGNSS,-1,5,65535\r\n$PMEND,7,100000,1,2,4294967295\r\n");
    // The gap set by m does not show in the text; only the values and x do.
    QTest::newRow("type 2 gap m=3") << DebugFrameBuilder::epochEnd(sampleEpochEnd({42}, 3))
                                    << QByteArray("$DGNSS,42,65535\r\n$PMEND,7,100000,1,2,4294967295\r\n");
    QTest::newRow("type 2 no value") << DebugFrameBuilder::epochEnd(sampleEpochEnd({}, 0))
                                     << QByteArray("$DGNSS,65535\r\n$PMEND,7,100000,1,2,4294967295\r\n");

    // Most values print in decimal, but the last of the GPS and GAL groups and the second of GLO
    // print in hex, so 0x0C shows as "C" and 0xFF as "FF".
    QTest::newRow("type 3") << DebugFrameBuilder::utc({1, 2, 3, 0xAB, 5, 6, 7, 8, 9, 10, 11, 0x0C, 255, 0xFF})
                            << QByteArray("$UTC:GPS[1,2,3,AB],BDS[5,6,7,8],GAL[9,10,11,C],GLO[255,FF]\r\n");

    // Field 0 of each item goes to $SATINVIEW, fields 1 and 2 to $SATINRAM, and fields 3 and 4 to
    // $SATINFLASH, item after item. Negative values are sign-extended to 16 hex digits and others
    // padded to 10, so -16 is FFFFFFFFFFFFFFF0 and 0x123456789 is 0123456789.
    QTest::newRow("type 4")
        << DebugFrameBuilder::satInView(
               {satItem(40, {1, -1, 0x123456789, -16, 0}), satItem(2, {1, -2, 0, -1, 1})})
        << QByteArray("$SATINVIEW : 0000000001 0000000001\r\n"
                      "$SATINRAM  : FFFFFFFFFFFFFFFF 0123456789 FFFFFFFFFFFFFFFE 0000000000\r\n"
                      "$SATINFLASH: FFFFFFFFFFFFFFF0 0000000000 FFFFFFFFFFFFFFFF 0000000001\r\n");
    QTest::newRow("type 4 no item") << DebugFrameBuilder::satInView({})
                                    << QByteArray("$SATINVIEW :\r\n$SATINRAM  :\r\n$SATINFLASH:\r\n");

    // Item p values follow "$RCVMODE:", item q values precede S in the TF group, and each item
    // adds r1/r2 to USESAT. TAMB prints in decimal, PVF as eight hex digits and RAIM as two.
    QTest::newRow("type 5 one item")
        << DebugFrameBuilder::receiverMode(sampleMode(1))
        << QByteArray("$RCVMODE:0A,Mode:3,FT56789A,RFBEEF,TF1234 12345678,TAMB25,PVF00009ABC,RAIM:07,"
                      "USESAT:0000000001/FFFFFFFFFF\r\n");
    QTest::newRow("type 5 two items")
        << DebugFrameBuilder::receiverMode(sampleMode(2))
        << QByteArray("$RCVMODE:0A 0B,Mode:3,FT56789A,RFBEEF,TF1234 1235 12345678,TAMB25,PVF00009ABC,RAIM:07,"
                      "USESAT:0000000001/FFFFFFFFFF,0000000002/FFFFFFFFFF\r\n");
    // Without items the line keeps both colons and its lists are empty.
    QTest::newRow("type 5 no item")
        << DebugFrameBuilder::receiverMode(sampleMode(0))
        << QByteArray("$RCVMODE:,Mode:3,FT56789A,RFBEEF,TF12345678,TAMB25,PVF00009ABC,RAIM:07,USESAT:\r\n");
}

// A frame alone gives exactly its text and leaves nothing behind, fed whole or one byte at a time.
void TestTranslator::frameText()
{
    QFETCH(QByteArray, frame);
    QFETCH(QByteArray, text);

    CQRVBinTrstor t;
    QCOMPARE(translate(t, frame), text);
    QCOMPARE(t.pendingBytes(), 0);

    QList<QByteArray> bytes;
    for (char c : frame)
        bytes << QByteArray(1, c);
    QCOMPARE(translatePieces(bytes), text);
}

void TestTranslator::handBuiltFrames_data()
{
    QTest::addColumn<QByteArray>("frame");
    QTest::addColumn<QByteArray>("builder");
    QTest::addColumn<QByteArray>("text");

    // Bit order worked out by hand: 001 010 0000000011.
    QTest::newRow("type 0") << DebugFrameBuilder::frame(0x00, hex("2803"))
                            << DebugFrameBuilder::pmbegin(1, 2, 3) << QByteArray("$PMBEGIN,1,2,3\r\n");

    // Little-endian fields at their frame offsets (payload byte i is frame byte i + 4).
    ChannelStatusFields f;
    f.channel = 3;
    f.slotNumber = 9;
    f.value13Centi = 12345;
    f.value10 = 1;
    f.value14 = 258;
    f.value12 = 4;
    f.hexFlags = 0x12345678;
    f.value7 = 1;
    f.codeRaw = 0xFFFFFFFF;
    f.raw9 = 2;
    f.carrierRaw = -1;
    f.raw5 = 3;
    f.value6 = 4;
    f.field20 = 0xF;
    QTest::newRow("type 1")
        << DebugFrameBuilder::frame(0x01, hex("00030009393001000000010204007856341201000000"
                                              "ffffffff02000000ffffffff03000000040000000f000000"))
        << DebugFrameBuilder::channelStatus(f)
        << QByteArray("$PSTAT,3,9,0,-1,3,4,1,4294967295,2,1,12345678,4,123.45,258,00,0,0,0,f\r\n");

    // n = 1, m = 1: the value starts at frame bit 256 (payload byte 28) after 8 bytes of gap.
    EpochEndFields e;
    e.a = 1;
    e.b = 2;
    e.c = 3;
    e.d = 4;
    e.e = 5;
    e.m = 1;
    e.values = {-2};
    e.x = 258;
    QTest::newRow("type 2") << DebugFrameBuilder::frame(0x10, hex("2400000000010002000000030000000400000005"
                                                                  "0000000000000000fffffffe0102"))
                            << DebugFrameBuilder::epochEnd(e)
                            << QByteArray("$DGNSS,-2,258\r\n$PMEND,2,1,3,4,5\r\n");

    // n = 1; item: 4 unused bits, W = 4, fields 1, -1, 2, -2, 7.
    QTest::newRow("type 4") << DebugFrameBuilder::frame(0x22, hex("10107cb9c0"))
                            << DebugFrameBuilder::satInView({satItem(4, {1, -1, 2, -2, 7})})
                            << QByteArray("$SATINVIEW : 0000000001\r\n"
                                          "$SATINRAM  : FFFFFFFFFFFFFFFF 0000000002\r\n"
                                          "$SATINFLASH: FFFFFFFFFFFFFFFE 0000000007\r\n");

    // No item: mode 3, TAMB 25, RAIM 7, RF BEEF, S, PVF, FT, all nibble-aligned.
    QTest::newRow("type 5") << DebugFrameBuilder::frame(0x31, hex("031907beef1234567800009abc0056789a"))
                            << DebugFrameBuilder::receiverMode(sampleMode(0))
                            << QByteArray("$RCVMODE:,Mode:3,FT56789A,RFBEEF,TF12345678,TAMB25,PVF00009ABC,"
                                          "RAIM:07,USESAT:\r\n");
}

// Frames laid out by hand, independent of the builder: the translator reads them right and the builder
// writes the same bytes.
void TestTranslator::handBuiltFrames()
{
    QFETCH(QByteArray, frame);
    QFETCH(QByteArray, builder);
    QFETCH(QByteArray, text);

    // Compared as hex, so a mismatch shows the differing bytes. The builder must match the hand
    // layout exactly before the translator is checked on it.
    QCOMPARE(builder.toHex(), frame.toHex());
    CQRVBinTrstor t;
    QCOMPARE(translate(t, frame), text);
}

void TestTranslator::textPassesThroughHoldingAtMostThree()
{
    const QByteArray first = "$GPGGA,092750.000,5321.6802,N,00630.3372,W,1,8,1.03,61.7,M,55.2,M,,*76\r\n";
    const QByteArray second = "$GPGSA,A,3,10,07,05,02,29,04,08,13,,,,,1.72,1.03,1.38*0A\r\n";

    // Plain text comes out at once except for at most its last three bytes, which the next call or
    // flush releases. This holds for every split of the line.
    for (int split = 0; split <= first.size(); ++split) {
        CQRVBinTrstor t;
        QByteArray out = translate(t, first.left(split));
        QVERIFY(out.size() >= split - 3);
        QCOMPARE(out, first.left(out.size()));
        QVERIFY(t.pendingBytes() <= 3);
        out += translate(t, first.mid(split));
        // After the whole first line, exactly three of its bytes are still held. They come out
        // ahead of the second line, whose own last three stay held until the flush.
        QCOMPARE(out.size(), first.size() - 3);
        out += translate(t, second);
        QCOMPARE(out, first + second.left(second.size() - 3));
        QCOMPARE(out + flush(t), first + second);
        QCOMPARE(t.pendingBytes(), 0);
    }
}

void TestTranslator::realLogsPassThrough_data()
{
    QTest::addColumn<QString>("path");
    const QDir dir(QStringLiteral(NIVARO_SHARED_DATA "/nmea"));
    for (const QString &name : dir.entryList({"*.log"}, QDir::Files, QDir::Name))
        QTest::newRow(qPrintable(name)) << dir.filePath(name);
}

// Real receiver logs hold no diagnostic frames: they come out unchanged whatever the read sizes. Two of
// them carry other binary messages with 0xE5 bytes, which may hold a partial candidate back.
void TestTranslator::realLogsPassThrough()
{
    if (!sharedDataAvailable("nmea")) {
        if (qgetenv("CI") == "true")
            QFAIL("real NMEA logs missing under " NIVARO_SHARED_DATA);
        QSKIP("real NMEA logs not found under " NIVARO_SHARED_DATA);
    }
    QFETCH(QString, path);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray log = file.readAll();
    // Logs holding 0xE5 may start candidates that hold up to FrameCapacity - 1 bytes; otherwise
    // only the three trailing bytes may be held.
    const int mostHeld = log.contains('\xE5') ? CQRVBinTrstor::FrameCapacity - 1 : 3;

    CQRVBinTrstor t;
    QByteArray out;
    // Read sizes cycle through 1, 7, 1000, 3, 4096 and 64 bytes. The last read may reach past the
    // end, and mid() then returns only what is left.
    static const int sizes[] = {1, 7, 1000, 3, 4096, 64};
    for (int pos = 0, i = 0; pos < log.size(); ++i) {
        const int n = sizes[i % 6];
        out += translate(t, log.mid(pos, n));
        pos += n;
        QVERIFY(t.pendingBytes() <= mostHeld);
    }
    out += flush(t);
    QCOMPARE(out.size(), log.size());
    QVERIFY(out == log);
}

// Text and frames of every type interleaved: any split into two calls, and byte-by-byte feeding, give
// the same output as one call.
void TestTranslator::splitAtEveryPoint()
{
    // The stray "x" between frames and the two 0xE5 bytes of the last line must pass unchanged,
    // since those bytes start no valid frame.
    QByteArray stream;
    QByteArray expected;
    auto add = [&](const QByteArray &input, const QByteArray &text) {
        stream += input;
        expected += text;
    };
    add("$GNRMC,1*00\r\n", "$GNRMC,1*00\r\n");
    add(DebugFrameBuilder::pmbegin(1, 2, 3), "$PMBEGIN,1,2,3\r\n");
    add(DebugFrameBuilder::channelStatus(sampleChannel()), SampleStatusLine);
    add("x", "x");
    add(DebugFrameBuilder::epochEnd(sampleEpochEnd({9}, 1)),
        "$DGNSS,9,65535\r\n$PMEND,7,100000,1,2,4294967295\r\n");
    add(DebugFrameBuilder::utc({}), "$UTC:GPS[0,0,0,0],BDS[0,0,0,0],GAL[0,0,0,0],GLO[0,0]\r\n");
    add(DebugFrameBuilder::satInView({}), "$SATINVIEW :\r\n$SATINRAM  :\r\n$SATINFLASH:\r\n");
    add(DebugFrameBuilder::receiverMode(sampleMode(0)),
        "$RCVMODE:,Mode:3,FT56789A,RFBEEF,TF12345678,TAMB25,PVF00009ABC,RAIM:07,USESAT:\r\n");
    add("\xE5\xE5 end\r\n", "\xE5\xE5 end\r\n");

    QCOMPARE(translatePieces({stream}), expected);
    for (int split = 0; split <= stream.size(); ++split)
        QCOMPARE(translatePieces({stream.left(split), stream.mid(split)}), expected);

    QList<QByteArray> bytes;
    for (char c : stream)
        bytes << QByteArray(1, c);
    QCOMPARE(translatePieces(bytes), expected);
}

void TestTranslator::frameTranslatedWhenLastByteArrives()
{
    const QByteArray frame = DebugFrameBuilder::epochEnd(sampleEpochEnd({1, 2, 3}, 0));
    CQRVBinTrstor t;
    // "ab" comes out at once, while the partial frame after it is held rather than passed.
    QCOMPARE(translate(t, "ab" + frame.left(10)), QByteArray("ab"));
    QCOMPARE(translate(t, frame.mid(10, frame.size() - 11)), QByteArray());
    // Everything but the frame's last byte is now held.
    QCOMPARE(t.pendingBytes(), frame.size() - 1);
    // The last byte completes the frame, which is translated. Of "cd\r\n" only "c" comes out,
    // because the three trailing bytes are held as for plain text.
    QCOMPARE(translate(t, frame.right(1) + "cd\r\n"),
             QByteArray("$DGNSS,1,2,3,65535\r\n$PMEND,7,100000,1,2,4294967295\r\nc"));
    QCOMPARE(flush(t), QByteArray("d\r\n"));
}

void TestTranslator::brokenFramesPassRaw_data()
{
    QTest::addColumn<QByteArray>("broken");

    QByteArray badCrc = DebugFrameBuilder::pmbegin(1, 2, 3);
    // Flips the low bit of the last CRC byte.
    badCrc[badCrc.size() - 1] = char(badCrc[badCrc.size() - 1] ^ 0x01);
    QTest::newRow("bad CRC") << badCrc;
    QByteArray badPayload = DebugFrameBuilder::receiverMode(sampleMode(2));
    // Flips a bit in payload byte 8 and keeps the old CRC.
    badPayload[8] = char(badPayload[8] ^ 0x40);
    QTest::newRow("flipped payload bit") << badPayload;
    QByteArray unknownId = DebugFrameBuilder::pmbegin(1, 2, 3);
    unknownId[1] = 0x02;
    QTest::newRow("unknown id") << unknownId;
    // The declared length is 0xFFFA = 65530, above the 5113-byte payload limit.
    QTest::newRow("length over 5113") << hex("e500fffa0102");
    QTest::newRow("lone start bytes") << hex("e5e5e5");
}

// A frame that fails comes out byte for byte, 0xE5 first, and the good frame after it is translated.
void TestTranslator::brokenFramesPassRaw()
{
    QFETCH(QByteArray, broken);
    const QByteArray good = DebugFrameBuilder::utc({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14});
    const QByteArray goodText = "$UTC:GPS[1,2,3,4],BDS[5,6,7,8],GAL[9,10,11,C],GLO[13,E]\r\n";

    // The broken bytes come out unchanged and the good frame after them is translated, both in one
    // call and with the broken frame in a call of its own.
    QCOMPARE(translatePieces({broken + good + "$GPTXT\r\n"}), broken + goodText + "$GPTXT\r\n");
    QCOMPARE(translatePieces({broken, good}), broken + goodText);
}

// A failed candidate may have read in a whole good frame and the text after it: the good frame is
// translated and the following bytes are kept, not dropped with the frame.
void TestTranslator::frameInsideFailedCandidateKeepsFollowingBytes()
{
    const QByteArray good = DebugFrameBuilder::pmbegin(1, 2, 3);
    const QByteArray text = "$GPTXT,01,01,02,after the frame*00\r\n";
    QByteArray candidate = hex("e521") + QByteArray(2, '\0');
    // The declared length covers the good frame, the text and "tail", for example 9 + 36 + 4 = 49.
    // The candidate's CRC would therefore sit in the three bytes "XYZ" that follow.
    const int length = good.size() + text.size() + 4;
    candidate[2] = char(length >> 8);
    candidate[3] = char(length & 0xFF);
    candidate += good + text + "tail";
    QCOMPARE(candidate.size(), length + 4);
    const QByteArray stream = candidate + "XYZ";
    // The bytes where the candidate's CRC would sit do not hold it.
    const auto *raw = reinterpret_cast<const unsigned char *>(stream.constData());
    QVERIFY(crc24q(raw, length + 4) !=
            ((quint32(raw[length + 4]) << 16) | (quint32(raw[length + 5]) << 8) | raw[length + 6]));

    // Only the candidate's 4 header bytes pass raw. Scanning then finds the good frame and keeps
    // every following byte.
    const QByteArray expected = candidate.left(4) + "$PMBEGIN,1,2,3\r\n" + text + "tailXYZ";
    QCOMPARE(translatePieces({stream}), expected);
    // The cut at 20 falls inside the text while the candidate is still incomplete, so the rescan
    // spans bytes from both calls.
    QCOMPARE(translatePieces({stream.left(20), stream.mid(20)}), expected);
}

void TestTranslator::countsPastTheFrame_data()
{
    QTest::addColumn<QByteArray>("frame");

    ChannelStatusFields f = sampleChannel();
    f.pdataCount = 33;
    // N = 33 needs two words, but the frame carries one.
    QTest::newRow("type 1 N=33 with one word") << DebugFrameBuilder::channelStatus(f, {0x1234});
    f.pdataCount = 65535;
    QTest::newRow("type 1 N=65535 without words") << DebugFrameBuilder::channelStatus(f);
    QTest::newRow("type 1 payload shorter than its fields")
        << withPayload(DebugFrameBuilder::channelStatus(sampleChannel()), [](QByteArray &p) { p.chop(1); });
    // Type 0 needs 16 bits of fields, so one byte is too few.
    QTest::newRow("type 0 one payload byte") << DebugFrameBuilder::frame(0x00, hex("28"));
    QTest::newRow("type 3 thirteen bytes") << DebugFrameBuilder::frame(0x21, QByteArray(13, '\1'));

    EpochEndFields e = sampleEpochEnd({1, 2}, 0);
    // count declares seven values, while only two are written.
    e.count = 7;
    QTest::newRow("type 2 n=7 with two values") << DebugFrameBuilder::epochEnd(e);
    QTest::newRow("type 2 m=7 without the gap")
        << withPayload(DebugFrameBuilder::epochEnd(sampleEpochEnd({1}, 0)),
                       [](QByteArray &p) { setFrameBits(p, 35, 3, 7); });
    QTest::newRow("type 2 cut before E") << withPayload(DebugFrameBuilder::epochEnd(sampleEpochEnd({}, 0)),
                                                        [](QByteArray &p) { p.truncate(19); });

    QTest::newRow("type 4 n=3 with one item")
        << DebugFrameBuilder::satInView({satItem(8, {1, 2, 3, 4, 5})}, 3);
    QTest::newRow("type 4 width 63 in a short payload")
        << withPayload(DebugFrameBuilder::satInView({satItem(8, {1, 2, 3, 4, 5})}),
                       [](QByteArray &p) { setFrameBits(p, 36 + 4, 6, 63); });
    QTest::newRow("type 4 empty payload") << DebugFrameBuilder::frame(0x22, QByteArray());

    ReceiverModeFields m = sampleMode(1);
    m.count = 2;
    // count declares two items, but only one is written.
    QTest::newRow("type 5 n=2 with one item") << DebugFrameBuilder::receiverMode(m);
    QTest::newRow("type 5 trailer cut")
        << withPayload(DebugFrameBuilder::receiverMode(sampleMode(1)), [](QByteArray &p) { p.chop(2); });
    QTest::newRow("type 5 width 63 in a short payload")
        << withPayload(DebugFrameBuilder::receiverMode(sampleMode(1)),
                       [](QByteArray &p) { setFrameBits(p, 36 + 4, 6, 63); });
}

// A frame whose counts describe fields beyond its payload is not translated: nothing past its own
// bytes is read (stale buffer contents included), it passes byte for byte like a frame with a bad CRC,
// and what follows is handled normally.
void TestTranslator::countsPastTheFrame()
{
    QFETCH(QByteArray, frame);

    CQRVBinTrstor t;
    // A long failed candidate leaves bytes in the buffer beyond where the frame will end.
    const QByteArray stale = hex("e52213f9") + QByteArray(5116, '\x11');
    QCOMPARE(translateAndFlush(t, stale), stale);

    const QByteArray after = DebugFrameBuilder::pmbegin(4, 5, 6);
    // The overrunning frame must come out byte for byte, and the good frame after it must be
    // translated.
    QCOMPARE(translateAndFlush(t, frame + after), frame + "$PMBEGIN,4,5,6\r\n");
}

void TestTranslator::flushPassesHeldBytes()
{
    const QByteArray frame = DebugFrameBuilder::receiverMode(sampleMode(3));
    CQRVBinTrstor t;
    // All but the last two frame bytes are held, so only "ok" comes out.
    QCOMPARE(translate(t, "ok" + frame.left(frame.size() - 2)), QByteArray("ok"));
    // Flush releases the held bytes untranslated and leaves nothing behind, so a second flush is
    // empty.
    QCOMPARE(flush(t), frame.left(frame.size() - 2));
    QCOMPARE(t.pendingBytes(), 0);
    QCOMPARE(flush(t), QByteArray());
    // Nothing of the flushed frame lingers.
    QCOMPARE(translate(t, frame.right(2) + frame), frame.right(2) + translatePieces({frame}));
}

// No frame grows by more than MaxExpansion: every type at its largest text per byte, and type 4 and
// type 5 over their item counts and widths.
void TestTranslator::expansionBound()
{
    QByteArrayList failures;
    // A frame fails when its text is no longer than the frame or longer than MaxExpansion times
    // the frame. The returned ratio is tracked only for type 4.
    auto check = [&failures](const QByteArray &frame) {
        CQRVBinTrstor t;
        const QByteArray text = translate(t, frame);
        if (text.size() <= frame.size() || text.size() > CQRVBinTrstor::MaxExpansion * frame.size())
            failures << frame.toHex();
        return double(text.size()) / frame.size();
    };

    double worst = 0;
    // Type 4 gets 0 to 15 items, any number of them of width 0 and the rest of width 1 to 3, with
    // all fields -1. Type 5 gets the same counts at widths 0, 1, 40, 41 and 63, with r1 and r2 all
    // ones.
    for (int count = 0; count <= 15; ++count) {
        for (int narrow = 0; narrow <= count; ++narrow) {
            for (int width = 1; width <= 3; ++width) {
                QVector<SatInViewItem> items(count, satItem(width, {-1, -1, -1, -1, -1}));
                for (int i = 0; i < narrow; ++i)
                    items[i].width = 0;
                worst = qMax(worst, check(DebugFrameBuilder::satInView(items)));
            }
        }
        for (int width : {0, 1, 40, 41, 63}) {
            ReceiverModeFields m = sampleMode(0);
            for (int i = 0; i < count; ++i) {
                ReceiverModeItem item;
                item.width = quint8(width);
                item.r1 = item.r2 = ~quint64(0);
                m.items << item;
            }
            check(DebugFrameBuilder::receiverMode(m));
        }
    }
    ChannelStatusFields f = sampleChannel();
    // INT_MIN and -32768 give the longest signed decimals, and the rows below push types 2, 3 and
    // 0 to their widest values.
    f.carrierRaw = INT_MIN;
    f.value13Centi = -32768;
    f.pdataCount = 32;
    check(DebugFrameBuilder::channelStatus(f, {0xFFFFFFFF}));
    check(DebugFrameBuilder::epochEnd(sampleEpochEnd(QVector<qint32>(7, INT_MIN), 0)));
    check(DebugFrameBuilder::utc({255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255}));
    check(DebugFrameBuilder::pmbegin(7, 7, 1023));

    QVERIFY2(failures.isEmpty(), failures.join(' ').constData());
    const QByteArray worstText = translatePieces({worstFrame()});
    // The worst type 4 ratio found must be worstFrame's own, and must lie within 1 of
    // MaxExpansion.
    QCOMPARE(double(worstText.size()) / worstFrame().size(), worst);
    QVERIFY(worst > CQRVBinTrstor::MaxExpansion - 1);
}

// The adversarial case for the output bound: a failed candidate of the largest length holds 5119 bytes
// of the worst-growing frames over from the previous call, and a full slice of the same frames follows.
void TestTranslator::sliceOfWorstFramesFitsOutput()
{
    const QByteArray worst = worstFrame();
    const int held = CQRVBinTrstor::FrameCapacity - 1;
    // A type 0x22 header declaring 5113 payload bytes, followed by worst frames back to back. The
    // candidate spans 5120 bytes, of which the first 5119 go into the first call.
    QByteArray stream = hex("e52213f9");
    while (stream.size() < held + CQRVBinTrstor::SliceInputBytes)
        stream += worst;
    const auto *raw = reinterpret_cast<const unsigned char *>(stream.constData());
    // The three bytes where the candidate's CRC would sit must not match, so the candidate fails
    // once its last byte arrives.
    QVERIFY(crc24q(raw, 5117) != ((quint32(raw[5117]) << 16) | (quint32(raw[5118]) << 8) | raw[5119]));

    CQRVBinTrstor t;
    QCOMPARE(translate(t, stream.left(held)), QByteArray());
    QCOMPARE(t.pendingBytes(), held);

    // Exactly the documented capacity, with a guard zone behind it.
    const int guard = 4096;
    // Filled with 0x7E past OutputCapacity, so any write beyond the capacity shows up in the loop
    // below.
    std::vector<char> out(CQRVBinTrstor::OutputCapacity + guard, '\x7E');
    int length = -1;
    // The slice's first byte completes the candidate, which fails. Its 4 header bytes pass raw,
    // and the 5115 held bytes are scanned again together with the slice.
    t.translate(CQRVBinTrstor::SliceInputBytes, stream.constData() + held, &length, out.data());
    QVERIFY(length <= CQRVBinTrstor::OutputCapacity - 1);
    for (int i = CQRVBinTrstor::OutputCapacity; i < CQRVBinTrstor::OutputCapacity + guard; ++i)
        QCOMPARE(out[size_t(i)], '\x7E');
    // The slice really came close to the bound, and every whole frame in it was translated.
    QVERIFY2(length > CQRVBinTrstor::OutputCapacity * 0.98, QByteArray::number(length).constData());
    // Counts the whole worst frames after the 4 header bytes, across the held bytes and the slice.
    // A partial frame at the end is held, not written.
    const int frames = (held + CQRVBinTrstor::SliceInputBytes - 4) / worst.size();
    const QByteArray worstText = translatePieces({worst});
    QCOMPARE(length, 4 + frames * worstText.size());
    QCOMPARE(QByteArray(out.data() + 4, worstText.size()), worstText);
}

QTEST_GUILESS_MAIN(TestTranslator)
#include "tst_translator.moc"
