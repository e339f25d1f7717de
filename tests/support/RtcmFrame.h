#ifndef RTCMFRAME_H
#define RTCMFRAME_H

// RTCM 3 frames for tests: 0xD3, length, the message, CRC-24Q; and the real captures.

#include "Crc24q.h"

#include <QByteArray>
#include <QFile>

inline QByteArray rtcmFrame(const QByteArray &payload)
{
    QByteArray f("\xD3", 1);
    f += char(payload.size() >> 8);
    f += char(payload.size() & 0xFF);
    f += payload;
    const quint32 crc = crc24q(reinterpret_cast<const unsigned char *>(f.constData()), f.size());
    f += char(crc >> 16);
    f += char((crc >> 8) & 0xFF);
    f += char(crc & 0xFF);
    return f;
}

// A frame of message `number` with `size` payload bytes (the number in its first 12 bits).
inline QByteArray rtcmMessage(int number, int size, char fill = '\x11')
{
    QByteArray payload(size, fill);
    payload[0] = char(number >> 4);
    payload[1] = char(((number & 0xF) << 4) | (payload[1] & 0x0F));
    return rtcmFrame(payload);
}

// A capture of the data folder as it came off the wire: without the '#' comment lines in front.
inline QByteArray rtcmCapture(const QString &name)
{
    QFile f(QStringLiteral(NIVARO_SHARED_DATA "/rtcm/") + name);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QByteArray all = f.readAll();
    while (all.startsWith('#'))
        all.remove(0, all.indexOf('\n') + 1);
    return all;
}

#endif // RTCMFRAME_H
