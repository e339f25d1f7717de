// Log reader of the converter: groups NMEA sentences (and the receiver's INSPVA and SNRSTAT logs)
// into epochs and judges whether a closed epoch can be plotted. Plain C++, no Qt.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vantrel
{

// Sentence kinds, in the order a line is tested.
enum SentenceKind {
    KindNone = -1,
    KindINSPVA = 0,
    KindSNRSTAT = 1,
    KindRMC = 2,
    KindVTG = 3,
    KindGGA = 4,
    KindGSA = 5,
    KindGSV = 6,
    KindGLL = 7,
    KindCount = 8
};

// Base-36 values of the indicator letters that decisions depend on.
enum : int { LetterA = 10, LetterN = 23, LetterV = 31 };

struct SatSlot {
    int number;
    double elevation;
    double azimuth;
    double cn0;
};

// Highest satellite number a slot exists for (BDS 161..197).
constexpr int kMaxSatNumber = 197;

inline bool isTableSatNumber(int n)
{
    return (n >= 1 && n <= 54) || (n >= 65 && n <= 92) || (n >= 101 && n <= 136) || (n >= 161 && n <= 197);
}

struct RmcBlock {
    int hour, minute, second, millisecond;
    int status;
    double latitude;
    char ns;
    double longitude;
    char ew;
    double speed;  // m/s
    double course; // degrees, 720 when the field is empty
    int day, month, year;
    double magVariation;
    int magDirection;
    int mode;
};

struct VtgBlock {
    double trueCourse;
    int trueLetter;
    double magCourse;
    int magLetter;
    double speedKnots;
    int knotsLetter;
    double speedKmh;
    int kmhLetter;
    int mode;
};

struct GgaBlock {
    int hour, minute, second, millisecond;
    double latitude;
    char ns;
    double longitude;
    char ew;
    int quality;
    int satsUsed;
    double hdop;
    double altitude;
    int altitudeUnit;
    double geoidSeparation;
    int separationUnit;
    double correctionAge;
    int stationId;
};

struct GsaBlock {
    int mode;
    int fixType;
    // Used satellites by table number; the numbering ranges keep the systems apart.
    bool used[kMaxSatNumber + 1];
    double pdop, hdop, vdop;
};

struct GsvBlock {
    int messageCount;
    int messageNumber;
    int satsInView;
    SatSlot sats[kMaxSatNumber + 1]; // indexed by satellite number
};

struct GllBlock {
    double latitude;
    int latLetter;
    double longitude;
    int lonLetter;
    int hour, minute, second, millisecond;
    int status;
    int mode;
};

struct InspvaBlock {
    int week;
    double seconds;
    double latitude, longitude, height;
    double velNorth, velEast, velUp;
    double roll, pitch, azimuth;
    bool solutionGood;
};

struct SnrStatBlock {
    int ins, odo, install, map;
};

// One epoch of the log. All zeros after reset; a plain record copied by value.
struct NemaEpoch {
    bool seen[KindCount];
    RmcBlock rmc;
    VtgBlock vtg;
    GgaBlock gga;
    GsaBlock gsa;
    GsvBlock gsv;
    GllBlock gll;
    InspvaBlock inspva;
    SnrStatBlock snrstat;

    void clear();
};

class CNemaDecoder
{
public:
    CNemaDecoder();

    // Before every conversion.
    void resetReader();

    // Set by the worker from its scan of the log's start.
    void setHasSnrStat(bool on) { m_hasSnrStat = on; }
    bool hasSnrStat() const { return m_hasSnrStat; }

    // One line (line end allowed). 0: not used, 1: parsed into the epoch, 2: closes the epoch;
    // after 2 the caller judges, writes and clears the epoch and feeds the same line again.
    int feedLine(const char *line, size_t len);

    // Judges a closed epoch; may switch the epoch-start kind between RMC and GGA.
    bool epochIsValid(const NemaEpoch &epoch);

    // An epoch is open when its start sentence has been read and it has not been closed yet.
    bool epochOpen() const { return m_anchor != KindNone; }

    NemaEpoch &epoch() { return m_epoch; }
    const NemaEpoch &epoch() const { return m_epoch; }
    int startKind() const { return m_startKind; }

    static int identify(const char *line, size_t len);

private:
    void parse(int kind, const char *line, size_t len, size_t dataEnd);

    int m_startKind = KindNone;
    int m_anchor = KindNone;
    bool m_hasSnrStat = false;
    NemaEpoch m_epoch;
};

} // namespace vantrel
