#ifndef CRC24Q_H
#define CRC24Q_H

#include <QtGlobal>

// CRC-24Q as used by RTCM 3 and the receiver's 0xE5 frames: polynomial 0x1864CFB, initial value 0,
// no reflection, no final XOR. The result is in the low 24 bits.
quint32 crc24q(const unsigned char *data, int length);

#endif // CRC24Q_H
