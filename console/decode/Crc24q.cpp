/*
 * Computes CRC-24Q one byte at a time through a 256-entry table built at compile time.
 */
#include "Crc24q.h"

#include <array>

namespace
{

constexpr std::array<quint32, 256> makeTable()
{
    std::array<quint32, 256> table{};
    for (quint32 i = 0; i < 256; ++i) {
        // Each entry is the CRC of one byte placed in the top 8 of the 24 bits and shifted through
        // the polynomial eight times.
        quint32 crc = i << 16;
        for (int bit = 0; bit < 8; ++bit) {
            crc <<= 1;
            if (crc & 0x1000000)
                crc ^= 0x1864CFB;
        }
        table[i] = crc & 0xFFFFFF;
    }
    return table;
}

constexpr std::array<quint32, 256> crcTable = makeTable();

} // namespace

quint32 crc24q(const unsigned char *data, int length)
{
    quint32 crc = 0;
    for (int i = 0; i < length; ++i)
        crc = ((crc << 8) & 0xFFFFFF) ^ crcTable[(crc >> 16) ^ data[i]];
    return crc;
}
