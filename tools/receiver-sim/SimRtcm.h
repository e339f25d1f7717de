#ifndef SIMRTCM_H
#define SIMRTCM_H

#include <QByteArray>
#include <QList>

// Takes RTCM 3 frames out of the bytes a receiver is sent, before any text handling: a frame
// candidate (0xD3, six zero bits, 10-bit length) is held until complete, then counted good (CRC-24Q
// right, its message number kept) or bad (dropped whole). Everything else passes on as text.
class SimRtcmSplitter
{
public:
    struct Result {
        QByteArray text;
        QList<int> messages; // message numbers of the good frames
        int bad = 0;
        int station = -1; // reference station id of the last good frame that carries one
    };

    Result feed(const QByteArray &bytes);

    // Ephemeris messages: GPS 1019, GLONASS 1020, BDS 1042 (and the draft 63), QZSS 1044,
    // Galileo 1045 and 1046.
    static bool isEphemeris(int message);

private:
    QByteArray m_pending; // a frame begun but not complete; at most 1029 bytes
};

#endif // SIMRTCM_H
