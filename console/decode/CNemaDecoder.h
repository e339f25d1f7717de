#ifndef CNEMADECODER_H
#define CNEMADECODER_H

#include "CAsciiDecoder.h"
#include "NmeaEpoch.h"

// Decodes the RMC, VTG, GGA, GSA, GSV and GLL sentences of one receiver epoch (any talker) into an
// NmeaEpoch, and runs the time-to-first-fix clock.
//
// Talkers of GSV: GP GPS, GL GLONASS, GA Galileo, GB and BD BDS, GQ and QZ QZSS (system 5, the
// NMEA 4.11 GSA system id of QZSS, so both sentences meet on one key). A GN GSV names no
// constellation and, like any other talker, is ignored.
class CNemaDecoder : public CAsciiDecoder
{
    Q_OBJECT
public:
    enum SentenceType { RMC, VTG, GGA, GSA, GSV, GLL, TypeCount };

    explicit CNemaDecoder(QObject *parent = nullptr);

    bool acceptSentence(const QString &line) override;
    bool isEpochStart(const QString &line) override;
    bool isEpochEnd(const QString &line) override;
    bool checkSentence(const QString &line) override;
    bool isEpochComplete() override;
    bool decodeEpoch() override;
    bool inputSentence(const QString &line) override;
    void resetEpoch() override;

    NmeaEpoch epoch() const { return nmeaEpoch; }
    // The record in place, for readers that copy it themselves.
    const NmeaEpoch &currentEpoch() const { return nmeaEpoch; }

    // NMEA checksum of Latin-1 text: XOR of the bytes between the first "$" and the first "*"
    // against the hexadecimal number after the "*".
    static bool checksumOk(const char *text, int length);

    // Sentence type of a line (characters 3 to 5), or -1 for one this decoder does not decode.
    static int sentenceType(const QString &line);

    static void parseRmc(const char *text, int length, NmeaEpoch &e);
    static void parseVtg(const char *text, int length, NmeaEpoch &e);
    static void parseGga(const char *text, int length, NmeaEpoch &e);
    static void parseGsa(const char *text, int length, NmeaEpoch &e);
    static void parseGsv(const char *text, int length, NmeaEpoch &e);
    static void parseGll(const char *text, int length, NmeaEpoch &e);

signals:
    // A completed epoch entered NmeaEpochHistory; read entry 300.
    void NMEAMessageReceived();

private:
    bool typeSeen[TypeCount];
    NmeaEpoch nmeaEpoch;
};

#endif // CNEMADECODER_H
