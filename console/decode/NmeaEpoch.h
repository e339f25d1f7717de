#ifndef NMEAEPOCH_H
#define NMEAEPOCH_H

#include <QMap>
#include <QString>

#include <limits>

// Values a field holds until a sentence fills it.
constexpr double UnsetDouble = std::numeric_limits<double>::max();
constexpr quint8 UnsetByte = 127;
constexpr double UnsetHemisphere = 127.0;

// One satellite of an epoch.
struct SatInfo {
    int systemCode = -1; // 1 GPS, 2 GLONASS, 3 Galileo, 4 BDS, 5 QZSS, or a GSA system id
    int prn = -1;
    double elevationDeg = UnsetDouble;
    double azimuthDeg = UnsetDouble;
    double cn0 = UnsetDouble;          // primary signal, dB-Hz
    double cn0Secondary = UnsetDouble; // any other signal
    bool usedInFix = false;
};

// Indicator letters and the GGA quality digit hold their base-36 value (A 10, N 23, ...).
struct NmeaRmc {
    int hour = -1, minute = -1, second = -1, millisecond = -1;
    quint8 status = UnsetByte;
    double latitude = UnsetDouble; // ddmm.mmmm as sent
    double latHemisphere = UnsetHemisphere;
    double longitude = UnsetDouble; // dddmm.mmmm as sent
    double lonHemisphere = UnsetHemisphere;
    double speedKnots = UnsetDouble;
    double courseDeg = UnsetDouble;
    int day = -1, month = -1, year = -1;
    double magneticVariation = UnsetDouble;
    quint8 magneticVariationDir = UnsetByte;
    quint8 modeIndicator = UnsetByte;
};

struct NmeaVtg {
    double courseTrue = UnsetDouble;
    quint8 courseTrueRef = UnsetByte;
    double courseMagnetic = UnsetDouble;
    quint8 courseMagneticRef = UnsetByte;
    double speedKnots = UnsetDouble;
    quint8 speedKnotsUnit = UnsetByte;
    double speedKmh = UnsetDouble;
    quint8 speedKmhUnit = UnsetByte;
    quint8 modeIndicator = UnsetByte;
};

struct NmeaGga {
    int hour = -1, minute = -1, second = -1, millisecond = -1;
    double latitude = UnsetDouble; // decimal degrees, no sign
    quint8 latHemisphere = UnsetByte;
    double longitude = UnsetDouble; // decimal degrees, no sign
    quint8 lonHemisphere = UnsetByte;
    quint8 quality = UnsetByte;
    int satellitesUsed = -1;
    double hdop = UnsetDouble;
    double altitude = UnsetDouble;
    quint8 altitudeUnit = UnsetByte;
    double geoidSeparation = UnsetDouble;
    quint8 geoidSeparationUnit = UnsetByte;
    double diffAge = UnsetDouble;
    int diffStationId = -1;
};

struct NmeaGsa {
    quint8 selectionMode = UnsetByte; // 'A', 'M' or 0
    quint8 fixType = UnsetByte;
    double pdop = UnsetDouble, hdop = UnsetDouble, vdop = UnsetDouble;
};

// Header of the last GSV sentence decoded.
struct NmeaGsv {
    int totalMessages = -1, messageNumber = -1, satellitesInView = -1;
};

struct NmeaGll {
    double latitude = UnsetDouble; // as sent
    double latHemisphere = UnsetHemisphere;
    double longitude = UnsetDouble; // as sent
    double lonHemisphere = UnsetHemisphere;
    int hour = -1, minute = -1, second = -1, millisecond = -1;
    quint8 status = UnsetByte;
    quint8 modeIndicator = UnsetByte;
};

// One decoded NMEA epoch. Copies share the satellite entries until one of them changes them.
struct NmeaEpoch {
    NmeaRmc rmc;
    NmeaVtg vtg;
    NmeaGga gga;
    NmeaGsa gsa;
    NmeaGsv gsv;
    // Keyed by "%d:%d" of (system code, PRN), iterated in key text order (1:10 before 1:2).
    QMap<QString, SatInfo> satellites;
    NmeaGll gll;
    double ttffMs = 0.0;
    // No GSV of its own: `satellites` holds those of the last epoch that had one.
    bool satellitesKept = false;
};

#endif // NMEAEPOCH_H
