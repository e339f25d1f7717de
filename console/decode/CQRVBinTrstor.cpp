/*
 * Translates a byte stream in which binary frames sit among other bytes. Each frame whose CRC-24Q
 * matches and whose fields fit its payload is replaced by ASCII lines; every other byte is copied
 * through unchanged. A frame is 0xE5, one of six message ids, a big-endian 16-bit payload length
 * L, L payload bytes, then a 3-byte big-endian CRC over the first L + 4 bytes. Between calls,
 * translate keeps a partial frame, or the last three bytes seen, in frameBuffer, and flush hands
 * those bytes out at the end. frameTypeAtHead sets the index appendFrameText uses to pick a
 * formatter, and each formatter reads its fields through FrameReader.
 */
#include "CQRVBinTrstor.h"

#include "Crc24q.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace
{

constexpr unsigned char FrameStart = 0xE5;
// Order matters: a message id's index here is the frameType that appendFrameText switches on.
constexpr unsigned char MessageIds[6] = {0x00, 0x01, 0x10, 0x21, 0x22, 0x31};

// Appends one formatted piece; every piece is far shorter than the limit. The callers' output bound
// leaves room for the terminating NUL that vsnprintf writes.
void put(char *&out, const char *format, ...)
{
    va_list args;
    va_start(args, format);
    // out needs 256 bytes of room. vsnprintf returns the untruncated length, so a cut piece
    // advances out by 255 only, which leaves it on the NUL.
    const int written = std::vsnprintf(out, 256, format, args);
    va_end(args);
    if (written > 0)
        out += written < 256 ? written : 255;
}

// Fields of a frame, read only inside its payload: frame bits [32, 8 * (L + 4)).
class FrameReader
{
public:
    // Offsets count from the frame start, so the payload begins at byte 4, bit 32. The end marks
    // are 4 header bytes plus L.
    FrameReader(const unsigned char *frame, int payloadLength)
        : m_frame(frame), m_endBit(8 * (payloadLength + 4)), m_endByte(payloadLength + 4)
    {
    }

    // Only the end is checked here; the reading methods do no checks of their own and rely on
    // these calls.
    bool hasBits(int pos, int width) const { return pos >= 0 && width >= 0 && pos + width <= m_endBit; }
    bool hasBytes(int offset, int count) const { return offset + count <= m_endByte; }

    // Big-endian bit field; bit 0 is the most significant bit of the frame's first byte.
    quint64 bits(int pos, int width) const
    {
        quint64 value = 0;
        for (int i = 0; i < width; ++i) {
            const int p = pos + i;
            // Example: pos 32 with width 3 reads the top three bits of byte 4, the first payload
            // byte.
            value = (value << 1) | ((m_frame[p >> 3] >> (7 - (p & 7))) & 1U);
        }
        return value;
    }

    quint64 signedBits(int pos, int width) const
    {
        quint64 value = bits(pos, width);
        // Sign extension: width 5 with bits 10000 reads 16, and setting all higher bits makes it
        // -16 in two's complement.
        if (width > 0 && width < 64 && ((value >> (width - 1)) & 1U))
            value |= ~quint64(0) << width;
        return value;
    }

    quint32 le(int offset, int count) const
    {
        quint32 value = 0;
        // Little-endian: bytes 0x34, 0x12 at offset give 0x1234.
        for (int i = count - 1; i >= 0; --i)
            value = (value << 8) | m_frame[offset + i];
        return value;
    }

    unsigned byte(int offset) const { return m_frame[offset]; }

private:
    const unsigned char *m_frame;
    int m_endBit;
    int m_endByte;
};

// Prints a value in hundredths as %.2f would, without depending on the C locale's decimal point.
void putCentis(char *&out, int centis)
{
    // -1234 prints "-12.34" and -5 prints "-0.05". The sign is written separately so values
    // between -1 and 0 keep it.
    const unsigned magnitude = centis < 0 ? unsigned(-centis) : unsigned(centis);
    put(out, "%s%u.%02u", centis < 0 ? "-" : "", magnitude / 100, magnitude % 100);
}

bool pmBegin(const FrameReader &f, char *&out)
{
    // Three fields of 3, 3 and 10 bits at the start of the payload.
    if (!f.hasBits(32, 16))
        return false;
    put(out, "$PMBEGIN,%u,%u,%u\r\n", unsigned(f.bits(32, 3)), unsigned(f.bits(35, 3)),
        unsigned(f.bits(38, 10)));
    return true;
}

bool channelStatus(const FrameReader &f, char *&out)
{
    const int count = int(f.le(12, 2));
    // One 32-bit word per started group of 32 entries, e.g. count 40 needs 2 words. This single
    // bound check covers the fixed fields too, since they all end by byte 50.
    const int words = (count + 31) / 32;
    if (!f.hasBytes(50, 4 * words))
        return false;
    put(out, "$PSTAT,%d,%d,%d,%d,%u,%u,%u,%u,%u,%u,%08X,%d,", int(f.byte(5)), int(f.byte(7)), int(f.byte(6)),
        qint32(f.le(34, 4)), f.le(38, 4), f.le(42, 4), f.le(22, 4), f.le(26, 4), f.le(30, 4), f.le(10, 2),
        f.le(18, 4), int(f.byte(16)));
    putCentis(out, qint16(quint16(f.le(8, 2))));
    put(out, ",%d,%d%d,%d,%d,%d,%x\r\n", int(f.byte(14) * 256 + f.byte(15)), 0, 0, 0, 0, 0, f.le(46, 4));
    // $PDATA follows only when there are entries, with each word printed as one hex group.
    if (count != 0) {
        put(out, "$PDATA,%d", count);
        for (int i = 0; i < words; ++i)
            put(out, ",%08X", f.le(50 + 4 * i, 4));
        put(out, "\r\n");
    }
    return true;
}

bool epochEnd(const FrameReader &f, char *&out)
{
    // 160 bits from bit 32 cover the fixed $PMEND fields, which end at bit 192.
    if (!f.hasBits(32, 160))
        return false;
    const int count = int(f.bits(32, 3));
    // A 3-bit field places the variable block on a 64-bit boundary: 0 puts it at bit 192, right
    // after the fixed fields. The block holds count signed 32-bit values and a 16-bit trailer,
    // e.g. count 2 from bit 192 needs bits up to 272.
    const int start = (int(f.bits(35, 3)) + 3) * 64;
    if (!f.hasBits(start, 32 * count + 16))
        return false;
    put(out, "$DGNSS,");
    for (int i = 0; i < count; ++i)
        put(out, "%d,", qint32(quint32(f.bits(start + 32 * i, 32))));
    put(out, "%u\r\n", unsigned(f.bits(start + 32 * count, 16)));
    // The fields print in a different order from the frame, starting with the 16-bit one at bit
    // 80.
    put(out, "$PMEND,%u,%u,%u,%u,%u\r\n", unsigned(f.bits(80, 16)), unsigned(f.bits(48, 32)),
        unsigned(f.bits(96, 32)), unsigned(f.bits(128, 32)), unsigned(f.bits(160, 32)));
    return true;
}

bool utc(const FrameReader &f, char *&out)
{
    // 14 payload bytes fill four clock groups. Each group prints in decimal except its last byte,
    // which prints in hex.
    if (!f.hasBytes(4, 14))
        return false;
    unsigned b[14];
    for (int i = 0; i < 14; ++i)
        b[i] = f.byte(4 + i);
    put(out, "$UTC:GPS[%d,%d,%d,%X],BDS[%d,%d,%d,%X],GAL[%d,%d,%d,%X],GLO[%d,%X]\r\n", int(b[0]), int(b[1]),
        int(b[2]), b[3], int(b[4]), int(b[5]), int(b[6]), b[7], int(b[8]), int(b[9]), int(b[10]), b[11],
        int(b[12]), b[13]);
    return true;
}

bool satInView(const FrameReader &f, char *&out)
{
    if (!f.hasBits(32, 4))
        return false;
    // A 4-bit count allows at most 15 items, matching the array. Each item is a 10-bit head whose
    // low 6 bits give a width, followed by five signed fields of that width. All items are
    // bounds-checked before anything is written.
    const int count = int(f.bits(32, 4));
    unsigned long long fields[15][5];
    int pos = 36;
    for (int i = 0; i < count; ++i) {
        if (!f.hasBits(pos, 10))
            return false;
        const int width = int(f.bits(pos + 4, 6));
        if (!f.hasBits(pos + 10, 5 * width))
            return false;
        for (int k = 0; k < 5; ++k)
            fields[i][k] = f.signedBits(pos + 10 + k * width, width);
        pos += 10 + 5 * width;
    }
    put(out, "$SATINVIEW :");
    for (int i = 0; i < count; ++i)
        put(out, " %010llX", fields[i][0]);
    put(out, "\r\n$SATINRAM  :");
    for (int i = 0; i < count; ++i)
        put(out, " %010llX %010llX", fields[i][1], fields[i][2]);
    put(out, "\r\n$SATINFLASH:");
    for (int i = 0; i < count; ++i)
        put(out, " %010llX %010llX", fields[i][3], fields[i][4]);
    put(out, "\r\n");
    return true;
}

bool receiverMode(const FrameReader &f, char *&out)
{
    if (!f.hasBits(32, 4))
        return false;
    const int count = int(f.bits(32, 4));
    struct Item {
        unsigned p, q;
        unsigned long long r1, r2;
    } items[15];
    int pos = 36;
    for (int i = 0; i < count; ++i) {
        if (!f.hasBits(pos, 10))
            return false;
        // Each item is a 10-bit head with a 6-bit width, then a 4-bit P, a 16-bit Q and two R
        // values of that width: 30 + 2 * width bits in all. A 132-bit trailer follows the items
        // and must fit as well.
        const int width = int(f.bits(pos + 4, 6));
        if (!f.hasBits(pos + 10, 20 + 2 * width))
            return false;
        items[i] = {unsigned(f.bits(pos + 10, 4)), unsigned(f.bits(pos + 14, 16)), f.bits(pos + 30, width),
                    f.bits(pos + 30 + width, width)};
        pos += 30 + 2 * width;
    }
    if (!f.hasBits(pos, 132))
        return false;
    const unsigned mode = unsigned(f.bits(pos, 4));
    const unsigned tamb = unsigned(f.bits(pos + 4, 8));
    const unsigned raim = unsigned(f.bits(pos + 12, 8));
    const unsigned rf = unsigned(f.bits(pos + 20, 16));
    const unsigned s = unsigned(f.bits(pos + 36, 32));
    const unsigned pvf = unsigned(f.bits(pos + 68, 32));
    const unsigned ft = unsigned(f.bits(pos + 100, 32));

    // With items, the blank after the last P and the comma after the last R pair give way to the
    // text that follows; without items the colons stay and the lists are simply empty.
    put(out, "$RCVMODE:");
    for (int i = 0; i < count; ++i)
        put(out, "%02X ", items[i].p);
    if (count > 0)
        --out;
    put(out, ",Mode:%u,FT%06X,RF%04X,TF", mode, ft, rf);
    for (int i = 0; i < count; ++i)
        put(out, "%04X ", items[i].q);
    put(out, "%08X,TAMB%u,PVF%08X,RAIM:%02X,USESAT:", s, tamb, pvf, raim);
    for (int i = 0; i < count; ++i)
        put(out, "%010llX/%010llX,", items[i].r1, items[i].r2);
    if (count > 0)
        --out;
    put(out, "\r\n");
    return true;
}

} // namespace

CQRVBinTrstor::CQRVBinTrstor()
{
    std::memset(frameBuffer, 0, sizeof frameBuffer);
}

CQRVBinTrstor::~CQRVBinTrstor() = default;

int CQRVBinTrstor::frameTypeAtHead() const
{
    // Needs only the start byte and the id. -1 means the head byte goes out as data.
    if (bufferedCount < 2 || frameBuffer[0] != FrameStart)
        return -1;
    for (int i = 0; i < 6; ++i) {
        if (frameBuffer[1] == MessageIds[i])
            return i;
    }
    return -1;
}

bool CQRVBinTrstor::appendFrameText(char *&out) const
{
    // The payload length is big-endian in bytes 2 and 3. frameType must already have been set by
    // frameTypeAtHead.
    const FrameReader reader(frameBuffer, (frameBuffer[2] << 8) | frameBuffer[3]);
    // A frame that fails leaves out untouched: every type checks all its fields before writing.
    switch (frameType) {
    case 0:
        return pmBegin(reader, out);
    case 1:
        return channelStatus(reader, out);
    case 2:
        return epochEnd(reader, out);
    case 3:
        return utc(reader, out);
    case 4:
        return satInView(reader, out);
    case 5:
        return receiverMode(reader, out);
    default:
        return false;
    }
}

void CQRVBinTrstor::passBytes(int count, char *&out)
{
    // count must not exceed bufferedCount. The remaining bytes move to the front, and the type is
    // cleared because the head has changed.
    std::memcpy(out, frameBuffer, size_t(count));
    out += count;
    bufferedCount -= count;
    std::memmove(frameBuffer, frameBuffer + count, size_t(bufferedCount));
    frameType = -1;
}

int CQRVBinTrstor::translate(int inputLength, const char *input, int *outputLength, char *output)
{
    // Always returns 0. *outputLength gives the bytes written, which mix passed bytes with frame
    // text, so the output can be longer than the input.
    const auto *in = reinterpret_cast<const unsigned char *>(input);
    char *out = output;
    int taken = 0;

    // Moves up to `count` input bytes into the buffer; returns how many it moved.
    auto take = [&](int count) {
        const int n = qMin(count, inputLength - taken);
        if (n > 0) {
            std::memcpy(frameBuffer + bufferedCount, in + taken, size_t(n));
            bufferedCount += n;
            taken += n;
        }
        return n;
    };

    for (;;) {
        // Four header bytes are needed first. When the input runs out before that, the bytes
        // gathered so far stay buffered for the next call.
        if (bufferedCount < 4 && (take(4 - bufferedCount) <= 0 || bufferedCount < 4))
            break;

        frameType = frameTypeAtHead();
        bool translated = false;
        if (frameType >= 0) {
            const int length = (frameBuffer[2] << 8) | frameBuffer[3];
            // A length over MaxPayloadLength is not taken as a frame, so the head byte is treated
            // as data.
            if (length <= MaxPayloadLength) {
                // 4 header bytes, then the payload, then 3 CRC bytes, e.g. L = 20 gives 27 bytes.
                const int total = length + 7;
                if (bufferedCount < total && (take(total - bufferedCount) <= 0 || bufferedCount < total))
                    break; // the partial frame waits for the next call
                const quint32 sent = (quint32(frameBuffer[length + 4]) << 16) |
                                     (quint32(frameBuffer[length + 5]) << 8) | frameBuffer[length + 6];
                // The CRC covers header and payload. A bad CRC, or a formatter that rejects its
                // fields, sends the frame to the pass-through path below, which passes only the
                // 0xE5.
                if (crc24q(frameBuffer, length + 4) == sent && appendFrameText(out)) {
                    // Only this frame leaves the buffer: bytes after it, read in for a longer
                    // candidate that failed, are scanned next.
                    bufferedCount -= total;
                    std::memmove(frameBuffer, frameBuffer + total, size_t(bufferedCount));
                    frameType = -1;
                    translated = true;
                }
            }
        }
        if (translated)
            continue;

        // Pass the head byte, then every following byte that cannot start a frame, in one go but
        // exactly as passing them one at a time would: stop before the next 0xE5, and hold back the
        // last three bytes of the stream seen so far.
        const int rest = inputLength - taken;
        int next = 1;
        while (next < bufferedCount && frameBuffer[next] != FrameStart)
            ++next;
        if (next == bufferedCount) {
            const void *found = std::memchr(in + taken, FrameStart, size_t(rest));
            next += found ? int(static_cast<const unsigned char *>(found) - (in + taken)) : rest;
        }
        // Holding back three bytes leaves the same state single steps would, because each step
        // stops once fewer than four bytes remain. E.g. four buffered bytes with no 0xE5 and no
        // input left give count = min(4, 1) = 1. bufferedCount is at least 4 here, so count is at
        // least 1 and every pass makes progress.
        const int count = qMin(next, bufferedCount + rest - 3);
        const int fromBuffer = qMin(count, bufferedCount);
        passBytes(fromBuffer, out);
        if (count > fromBuffer) {
            // Bytes beyond the buffer are copied straight from the input without entering
            // frameBuffer.
            std::memcpy(out, in + taken, size_t(count - fromBuffer));
            out += count - fromBuffer;
            taken += count - fromBuffer;
        }
    }

    *outputLength = int(out - output);
    return 0;
}

void CQRVBinTrstor::flush(int *outputLength, char *output)
{
    // Emits the held bytes unchanged, whether a partial frame or the last three bytes of the
    // stream, and empties the buffer. Call it once the input ends.
    std::memcpy(output, frameBuffer, size_t(bufferedCount));
    *outputLength = bufferedCount;
    bufferedCount = 0;
    frameType = -1;
}
