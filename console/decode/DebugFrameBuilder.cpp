/*
 * Builds complete diagnostic frames for tests and simulation. The bit-packed types (0, 2, 4, 5)
 * are filled through DebugBitWriter, type 1 writes little-endian fields at fixed frame offsets,
 * and type 3 takes its 14 bytes as given. frame() then wraps every payload in the 0xE5 header, the
 * length and the CRC.
 */
#include "DebugFrameBuilder.h"

#include "Crc24q.h"

void DebugBitWriter::put(quint64 value, int bits)
{
    // Bit i of value goes to bit m_bits % 8 of byte m_bits / 8, counted from the most significant
    // bit; a new zero byte is added when the first bit of a byte is written. Example: after 3
    // bits, the next bit uses mask 0x10.
    for (int i = bits - 1; i >= 0; --i) {
        const int byte = m_bits / 8;
        if (byte == m_bytes.size())
            m_bytes.append('\0');
        if ((value >> i) & 1U)
            m_bytes[byte] = char(quint8(m_bytes[byte]) | (0x80U >> (m_bits % 8)));
        ++m_bits;
    }
}

void DebugBitWriter::skip(int bits)
{
    while (bits > 0) {
        // Zeros go in chunks of at most 64 bits, the most one put() call takes.
        const int chunk = qMin(bits, 64);
        put(0, chunk);
        bits -= chunk;
    }
}

namespace
{

// The low byte goes to offset, the next byte to offset + 1, and so on.
void putLe(QByteArray &buffer, int offset, quint64 value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        buffer[offset + i] = char((value >> (8 * i)) & 0xFF);
}

} // namespace

QByteArray DebugFrameBuilder::frame(quint8 id, const QByteArray &payload)
{
    QByteArray out;
    // 4 header bytes plus 3 CRC bytes.
    out.reserve(payload.size() + 7);
    out.append(char(0xE5));
    out.append(char(id));
    out.append(char((payload.size() >> 8) & 0xFF));
    out.append(char(payload.size() & 0xFF));
    out.append(payload);
    // The CRC covers the header and the payload, and its 24 bits are appended most significant
    // byte first.
    const quint32 crc = crc24q(reinterpret_cast<const unsigned char *>(out.constData()), out.size());
    out.append(char((crc >> 16) & 0xFF));
    out.append(char((crc >> 8) & 0xFF));
    out.append(char(crc & 0xFF));
    return out;
}

QByteArray DebugFrameBuilder::pmbegin(uint a, uint b, uint c)
{
    DebugBitWriter w;
    w.put(a, 3);
    w.put(b, 3);
    w.put(c, 10);
    return frame(PmBeginId, w.bytes());
}

QByteArray DebugFrameBuilder::channelStatus(const ChannelStatusFields &f, const QVector<quint32> &pdataWords)
{
    // Offsets are from the frame start; the payload starts at frame byte 4.
    QByteArray frameBytes(50 + 4 * pdataWords.size(), '\0');
    putLe(frameBytes, 5, f.channel, 1);
    putLe(frameBytes, 6, f.signalType, 1);
    putLe(frameBytes, 7, f.slotNumber, 1);
    putLe(frameBytes, 8, quint16(f.value13Centi), 2);
    putLe(frameBytes, 10, f.value10, 2);
    putLe(frameBytes, 12, f.pdataCount, 2);
    // This field alone is written big-endian.
    frameBytes[14] = char(f.value14 >> 8);
    frameBytes[15] = char(f.value14 & 0xFF);
    putLe(frameBytes, 16, f.value12, 1);
    putLe(frameBytes, 18, f.hexFlags, 4);
    putLe(frameBytes, 22, f.value7, 4);
    putLe(frameBytes, 26, f.codeRaw, 4);
    putLe(frameBytes, 30, f.raw9, 4);
    putLe(frameBytes, 34, quint32(f.carrierRaw), 4);
    putLe(frameBytes, 38, f.raw5, 4);
    putLe(frameBytes, 42, f.value6, 4);
    putLe(frameBytes, 46, f.field20, 4);
    for (int i = 0; i < pdataWords.size(); ++i)
        putLe(frameBytes, 50 + 4 * i, pdataWords[i], 4);
    return frame(ChannelStatusId, frameBytes.mid(4));
}

QByteArray DebugFrameBuilder::epochEnd(const EpochEndFields &f)
{
    DebugBitWriter w;
    // 3 + 3 + 10 bits fill the first payload word, so a starts at frame bit 48 and e ends at bit
    // 192, that is 3 * 64.
    w.put(f.count < 0 ? uint(f.values.size()) : uint(f.count), 3);
    w.put(f.m, 3);
    w.skip(10);
    w.put(f.a, 32);
    w.put(f.b, 16);
    w.put(f.c, 32);
    w.put(f.d, 32);
    w.put(f.e, 32);
    // m & 7 matches the 3 bits written for m, so the values start at bit (m + 3) * 64. Example: m
    // = 2 gives bit 320.
    w.skip(64 * (f.m & 7));
    for (qint32 v : f.values)
        w.put(quint32(v), 32);
    w.put(f.x, 16);
    return frame(EpochEndId, w.bytes());
}

QByteArray DebugFrameBuilder::utc(const std::array<quint8, 14> &bytes)
{
    // The payload is the 14 bytes unchanged.
    return frame(UtcId, QByteArray(reinterpret_cast<const char *>(bytes.data()), int(bytes.size())));
}

QByteArray DebugFrameBuilder::satInView(const QVector<SatInViewItem> &items, int count)
{
    DebugBitWriter w;
    // Each item takes 4 zero bits, a 6-bit width and five fields of W bits: 10 + 5W bits.
    w.put(count < 0 ? uint(items.size()) : uint(count), 4);
    for (const SatInViewItem &item : items) {
        // Masking keeps W within the 6-bit slot and within put()'s 0..64 range.
        const int width = item.width & 63;
        w.skip(4);
        w.put(uint(width), 6);
        for (qint64 field : item.fields)
            w.put(quint64(field), width);
    }
    return frame(SatInViewId, w.bytes());
}

QByteArray DebugFrameBuilder::receiverMode(const ReceiverModeFields &f)
{
    DebugBitWriter w;
    // Each item takes 4 + 6 + 4 + 16 + 2W bits.
    w.put(f.count < 0 ? uint(f.items.size()) : uint(f.count), 4);
    for (const ReceiverModeItem &item : f.items) {
        const int width = item.width & 63;
        w.skip(4);
        w.put(uint(width), 6);
        w.put(item.p, 4);
        w.put(item.q, 16);
        w.put(item.r1, width);
        w.put(item.r2, width);
    }
    // The trailer takes 4 + 8 + 8 + 16 + 3 * 32 = 132 bits.
    w.put(f.mode, 4);
    w.put(f.tamb, 8);
    w.put(f.raim, 8);
    w.put(f.rf, 16);
    w.put(f.s, 32);
    w.put(f.pvf, 32);
    w.put(f.ft, 32);
    return frame(ReceiverModeId, w.bytes());
}
