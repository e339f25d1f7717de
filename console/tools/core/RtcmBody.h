#ifndef RTCMBODY_H
#define RTCMBODY_H

#include <QByteArray>

// Whether downloaded assistance data is what the receiver expects: one or more RTCM 3 frames
// (0xD3, six zero bits, a 10-bit length, the message, CRC-24Q) back to back, nothing else but
// CR or LF bytes after the last frame.
bool isRtcm3Body(const QByteArray &body);

#endif // RTCMBODY_H
