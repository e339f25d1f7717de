/*
 * Classifies incoming lines by the three letters after the talker, restarts a time-to-first-fix
 * clock when a receiver banner appears, and ends an epoch on GGA, or in run mode 2 on DHV or the
 * replay marker. checkSentence and checksumOk verify the XOR checksum on QString text and on byte
 * text. Once the epoch is complete, decodeEpoch hands the stored sentences to a table of per-type
 * parsers that fill one NmeaEpoch. GSA and GSV both write satellites under a "system:prn" key, so
 * one map gathers fix use, position and signal strength. The clock values ttffStart and ttffMs sit
 * at namespace scope rather than in the decoder, so acceptSentence, parseGga and every instance
 * share them.
 */
#include "CNemaDecoder.h"

#include "FieldScan.h"
#include "ReceiverState.h"

#include <QDebug>

#include <cmath>
#include <cstring>

using namespace FieldScan;

namespace
{

// Maps the three type letters to the SentenceType enum and ignores the talker letters before them,
// so GPGGA and GNGGA both give GGA. Any other trio gives -1.
int threeLetterType(ushort a, ushort b, ushort c)
{
    if (a == 'R' && b == 'M' && c == 'C')
        return CNemaDecoder::RMC;
    if (a == 'V' && b == 'T' && c == 'G')
        return CNemaDecoder::VTG;
    if (a == 'G' && b == 'G' && c == 'A')
        return CNemaDecoder::GGA;
    if (a == 'G' && b == 'S' && c == 'A')
        return CNemaDecoder::GSA;
    if (a == 'G' && b == 'S' && c == 'V')
        return CNemaDecoder::GSV;
    if (a == 'G' && b == 'L' && c == 'L')
        return CNemaDecoder::GLL;
    return -1;
}

// True only when type has exactly three characters and they equal characters 3 to 5 of line, so a
// marker of any other length never matches.
bool typeIs(const QString &line, const QString &type)
{
    return type.size() == 3 && line.size() >= 6 && QStringView(line).mid(3, 3) == type;
}

// The same test with three literal letters, compared code unit by code unit without building a
// string.
bool typeIs(const QString &line, char a, char b, char c)
{
    const QChar *d = line.constData();
    return line.size() >= 6 && d[3].unicode() == ushort(a) && d[4].unicode() == ushort(b) &&
           d[5].unicode() == ushort(c);
}

// A receiver restart shows as its banner: a line starting "RV330", or "COM" somewhere after the start.
bool isRestartBanner(const QString &line)
{
    const QChar *d = line.constData();
    const int n = line.size();
    if (n >= 5 && d[0] == QLatin1Char('R') && d[1] == QLatin1Char('V') && d[2] == QLatin1Char('3') &&
        d[3] == QLatin1Char('3') && d[4] == QLatin1Char('0'))
        return true;
    // The first "COM" decides; stepping from one 'C' to the next lets the library search.
    const QStringView text(d, n);
    // The loop also stops once a 'C' lies within two characters of the end, where no "COM" fits.
    // Example: "xxCOM3" finds 'C' at 2 and returns true, while "COM3 ready" finds it at 0 and
    // returns false without looking further.
    for (qsizetype i = text.indexOf(QLatin1Char('C')); i >= 0 && i + 2 < n;
         i = text.indexOf(QLatin1Char('C'), i + 1)) {
        if (d[i + 1].unicode() == 'O' && d[i + 2].unicode() == 'M')
            return i > 0;
    }
    return false;
}

// Builds the satellite map key "system:prn", e.g. system 3 and PRN 12 give "3:12". Digits are
// written backwards from the end of the buffer, and 32 bytes hold two signed ten-digit numbers
// plus the colon. 0u - unsigned(v) gives the magnitude even for the most negative int.
QString satelliteKey(int system, int prn)
{
    char buf[32];
    char *p = buf + sizeof buf;
    auto putNumber = [&p](int v) {
        const bool negative = v < 0;
        unsigned u = negative ? 0u - unsigned(v) : unsigned(v);
        do {
            *--p = char('0' + u % 10);
            u /= 10;
        } while (u);
        if (negative)
            *--p = '-';
    };
    putNumber(prn);
    *--p = ':';
    putNumber(system);
    return QString::fromLatin1(p, int(buf + sizeof buf - p));
}

// Time to first fix: the first GGA with a fix after a restart banner stops the clock.
void runTtffClock(quint8 quality)
{
    // The clock runs only between a banner, which sets ttffStart, and the first fixed quality
    // after it. Resetting ttffStart to -1 keeps later fixes from moving ttffMs until the next
    // banner.
    if (ttffStart >= 0 && ttffMs < 0 && isFixQuality(quality)) {
        ttffMs = double(ttffClock() - ttffStart);
        ttffStart = -1;
    }
}

// GSV talker to constellation, 0 when the talker names none.
int gsvSystem(const char *text, int length)
{
    // Characters 1 and 2 are read as the talker. GQ and QZ are tested as whole pairs first and the
    // rest by their second letter, so GN and any unlisted talker give 0.
    if (length < 3)
        return 0;
    if ((text[1] == 'G' && text[2] == 'Q') || (text[1] == 'Q' && text[2] == 'Z'))
        return 5;
    switch (text[2]) {
    case 'P':
        return 1;
    case 'L':
        return 2;
    case 'A':
        return 3;
    case 'B':
    case 'D':
        return 4;
    default:
        return 0;
    }
}

// The parse-time check of a stored sentence. One stored whole already passed checkSentence on the
// same characters, and the two judge alike unless the checksum is written with a "0x" prefix, which
// only checksumOk reads as such; so the sum is worked out again only then or for text cut at a NUL.
bool checksumAgain(const char *text, int length, bool whole)
{
    // Example: with "*0x4A" after the body, hexPrefix is true; checkSentence read only the "0"
    // there, so the stored line is judged again by checksumOk. Whole text without any '*' fails at
    // once.
    if (whole) {
        const char *end = text + length;
        const char *p = static_cast<const char *>(std::memchr(text, '*', size_t(length)));
        if (!p)
            return false;
        ++p;
        while (p < end && isSpace(*p))
            ++p;
        const bool hexPrefix =
            end - p >= 3 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X') && digitValue(p[2]) < 16;
        if (!hexPrefix)
            return true;
    }
    return CNemaDecoder::checksumOk(text, length);
}

} // namespace

CNemaDecoder::CNemaDecoder(QObject *parent) : CAsciiDecoder(parent)
{
    // Starts with no type seen and an empty epoch, the same state resetEpoch restores.
    resetEpoch();
}

int CNemaDecoder::sentenceType(const QString &line)
{
    if (line.size() < 6)
        return -1;
    const QChar *d = line.constData();
    return threeLetterType(d[3].unicode(), d[4].unicode(), d[5].unicode());
}

bool CNemaDecoder::acceptSentence(const QString &line)
{
    // Lines under six characters are refused before the banner test, so a bare five-character
    // "RV330" line neither restarts the clock nor counts.
    if (line.size() < 6)
        return false;
    // A banner restarts timing. ttffMs goes back to -1 so the next fixed GGA records a fresh time,
    // and ttffBanners counts the restarts.
    if (isRestartBanner(line)) {
        ttffStart = ttffClock();
        ttffMs = -1.0;
        ++ttffBanners;
    }
    return noteSentence(line, sentenceType(line), typeSeen);
}

// Epochs are delimited only by their closing line, so no line opens one.
bool CNemaDecoder::isEpochStart(const QString &)
{
    return false;
}

bool CNemaDecoder::isEpochEnd(const QString &line)
{
    // Lines of six characters or fewer never close an epoch.
    if (line.size() <= 6)
        return false;
    const bool isMarker = typeIs(line, replayEpochMarker);
    // markerSeen records the replay marker in every run mode, even when GGA is what closes the
    // epoch.
    if (isMarker)
        markerSeen = 1;
    // In run mode 2 the epoch closes on the marker or on a DHV sentence; in any other mode it
    // closes only on GGA, of any talker.
    if (runMode == 2)
        return isMarker || typeIs(line, 'D', 'H', 'V');
    return typeIs(line, 'G', 'G', 'A');
}

bool CNemaDecoder::checkSentence(const QString &line)
{
    const QChar *d = line.constData();
    const int n = line.size();
    // The sum runs from the first "$" to the first "*", which must come after it.
    const int i = int(line.indexOf(QLatin1Char('*')));
    if (i < 0)
        return false;
    // The '$' is searched for only before the '*'. A '$' after the '*' does not count, and a line
    // with none before it fails.
    const int dollar = int(QStringView(d, i).indexOf(QLatin1Char('$')));
    if (dollar < 0)
        return false;
    unsigned sum = 0;
    for (int k = dollar + 1; k < i; ++k) {
        const ushort u = d[k].unicode();
        // Characters beyond Latin-1 enter the sum as '?', the byte a Qt Latin-1 conversion puts in
        // their place, so this sum matches checksumOk on the converted bytes.
        sum ^= u > 0xff ? unsigned('?') : unsigned(u);
    }
    // The number after "*": leading white space skipped, read as far as it is hexadecimal.
    int k = i + 1;
    while (k < n && d[k].unicode() < 0x80 && isSpace(char(d[k].unicode())))
        ++k;
    // A sign before the digits fails the check outright.
    if (k < n && (d[k] == QLatin1Char('+') || d[k] == QLatin1Char('-')))
        return false;
    quint64 value = 0;
    bool any = false;
    for (; k < n; ++k) {
        const ushort u = d[k].unicode();
        // Non-ASCII characters get 99, so they end the number like any other non-hexadecimal
        // character.
        const int v = u < 0x80 ? digitValue(char(u)) : 99;
        if (v >= 16)
            break;
        any = true;
        // Past 64 bits the value saturates to all ones, whose low byte is 0xFF. Only the low byte
        // is compared: e.g. "$AB*03" passes because 'A' ^ 'B' is 0x41 ^ 0x42 = 0x03.
        value = value > (~quint64(0) >> 4) ? ~quint64(0) : (value << 4) | quint64(v);
    }
    return any && (value & 0xff) == sum;
}

bool CNemaDecoder::checksumOk(const char *text, int length)
{
    const char *end = text + length;
    const char *dollar = nullptr;
    const char *p = text;
    // The first '*' ends the scan. A '*' met before any '$' leaves dollar null, and the text
    // fails.
    for (; p < end; ++p) {
        if (*p == '$' && !dollar)
            dollar = p;
        else if (*p == '*')
            break;
    }
    if (!dollar || p >= end)
        return false;
    unsigned sum = 0;
    for (const char *q = dollar + 1; q < p; ++q)
        sum ^= static_cast<unsigned char>(*q);
    const char *q = p + 1;
    while (q < end && isSpace(*q))
        ++q;
    if (q < end && (*q == '+' || *q == '-'))
        return false;
    const char *stop = q;
    // stop stays at q when no hexadecimal digit follows, which fails the check.
    const quint64 value = toUnsigned(q, end, 16, &stop);
    if (stop == q)
        return false;
    return (value & 0xff) == sum;
}

bool CNemaDecoder::isEpochComplete()
{
    return endOrAllTypesSeen(typeSeen);
}

bool CNemaDecoder::decodeEpoch()
{
    // An incomplete epoch is left untouched and reported as not decoded.
    if (!isEpochComplete())
        return false;
    // Function-local static, built once and shared by every decoder; it maps each three-letter
    // type to its parser.
    static const SentenceParser<NmeaEpoch> parsers[] = {
        {"RMC", &CNemaDecoder::parseRmc}, {"VTG", &CNemaDecoder::parseVtg}, {"GGA", &CNemaDecoder::parseGga},
        {"GSA", &CNemaDecoder::parseGsa}, {"GSV", &CNemaDecoder::parseGsv}, {"GLL", &CNemaDecoder::parseGll},
    };
    // checksumAgain serves as the parse-time check of each stored sentence before its parser fills
    // nmeaEpoch.
    parseSentences(parsers, 3, 3, &checksumAgain, nmeaEpoch);
    return true;
}

bool CNemaDecoder::inputSentence(const QString &line)
{
    return collectSentence(line);
}

void CNemaDecoder::resetEpoch()
{
    // Clears the record and the seen flags together, so the next epoch carries neither old data
    // nor old types.
    nmeaEpoch = NmeaEpoch();
    clearEpochState(typeSeen);
}

void CNemaDecoder::parseRmc(const char *text, int length, NmeaEpoch &e)
{
    const int parts = countParts(text, length);
    // Any other part count skips the sentence and leaves e.rmc as it was.
    if (parts != 14 && parts != 15)
        return;
    NmeaRmc &r = e.rmc;
    FieldWalker w(text, length, 7);
    w.readTime(r.hour, r.minute, r.second, r.millisecond);
    r.status = w.readIndicator();
    r.latitude = w.readDouble();
    // Hemisphere letters go through readUnsigned with radix 36 and are stored as a double, e.g.
    // 'N' gives 23 and 'S' gives 28. GGA keeps them as indicators instead.
    r.latHemisphere = double(w.readUnsigned(36));
    r.longitude = w.readDouble();
    r.lonHemisphere = double(w.readUnsigned(36));
    r.speedKnots = w.readDouble();
    r.courseDeg = w.readDouble();
    w.readDate(r.day, r.month, r.year);
    r.magneticVariation = w.readDouble();
    r.magneticVariationDir = w.readIndicator();
    r.modeIndicator = w.readIndicator();
}

void CNemaDecoder::parseVtg(const char *text, int length, NmeaEpoch &e)
{
    // Only the eleven-part form is decoded; each value is followed by its reference or unit
    // letter.
    if (countParts(text, length) != 11)
        return;
    NmeaVtg &v = e.vtg;
    FieldWalker w(text, length, 7);
    v.courseTrue = w.readDouble();
    v.courseTrueRef = w.readIndicator();
    v.courseMagnetic = w.readDouble();
    v.courseMagneticRef = w.readIndicator();
    v.speedKnots = w.readDouble();
    v.speedKnotsUnit = w.readIndicator();
    v.speedKmh = w.readDouble();
    v.speedKmhUnit = w.readIndicator();
    v.modeIndicator = w.readIndicator();
}

void CNemaDecoder::parseGga(const char *text, int length, NmeaEpoch &e)
{
    const int parts = countParts(text, length);
    // 16 or 17 parts are accepted. Anything else leaves e.gga untouched and the TTFF clock
    // running.
    if (parts != 16 && parts != 17)
        return;
    NmeaGga &g = e.gga;
    FieldWalker w(text, length, 7);
    w.readTime(g.hour, g.minute, g.second, g.millisecond);
    g.latitude = w.readDouble();
    g.latHemisphere = w.readIndicator();
    g.longitude = w.readDouble();
    g.lonHemisphere = w.readIndicator();
    g.quality = w.readIndicator();
    // Must come after the quality is read: the first fixed GGA after a banner stops the clock. The
    // epoch copies ttffMs, which stays -1 until then.
    runTtffClock(g.quality);
    e.ttffMs = ttffMs;
    g.satellitesUsed = int(w.readUnsigned(10));
    g.hdop = w.readDouble();
    g.altitude = w.readDouble();
    g.altitudeUnit = w.readIndicator();
    g.geoidSeparation = w.readDouble();
    g.geoidSeparationUnit = w.readIndicator();
    g.diffAge = w.readDouble();
    g.diffStationId = int(w.readUnsigned(10));
    // ddmm.mmmm to degrees + minutes / 60
    if (g.longitude != 0)
        g.longitude = g.longitude / 60 - 2 * std::trunc(g.longitude / 100) / 3;
    // x / 60 - 2 * trunc(x / 100) / 3 equals D + (x - 100 D) / 60 with D = trunc(x / 100). E.g.
    // 4807.038 gives 80.1173 - 32 = 48.1173 degrees. A value of 0 is left as it is, and only GGA
    // is converted here; RMC and GLL keep ddmm.mmmm.
    if (g.latitude != 0)
        g.latitude = g.latitude / 60 - 2 * std::trunc(g.latitude / 100) / 3;
}

void CNemaDecoder::parseGsa(const char *text, int length, NmeaEpoch &e)
{
    const SentenceParts p(text, length);
    // The 20-part form carries a system id in part 18. Ids outside 0 to 65535, or ones that fail
    // to parse, become 0, which falls back to inferring the system from the PRNs.
    if (p.count != 19 && p.count != 20)
        return;
    int system = 0;
    if (p.count == 20) {
        bool ok = false;
        const int id = p.toInt(18, 10, &ok);
        system = ok && id >= 0 && id <= 0xffff ? id : 0;
    }
    if (p.equals(1, 'A')) {
        e.gsa.selectionMode = 'A';
    } else if (p.equals(1, 'M')) {
        e.gsa.selectionMode = 'M';
    } else {
        // Any other mode letter stores 0 and logs, but decoding carries on.
        e.gsa.selectionMode = 0;
        qDebug("in decode GSA, sMode error");
    }
    e.gsa.fixType = quint8(p.toInt(2));
    int prns[12];
    int prnCount = 0;
    int smallest = 1000;
    // PRN parts 3 to 14 are read until the first empty one. A PRN of 0 is logged and skipped, so
    // prns holds at most twelve entries.
    for (int i = 3; i <= 14; ++i) {
        if (p.isEmpty(i))
            break;
        const int prn = p.toInt(i);
        if (prn == 0) {
            qWarning("in decode GSA, sat id error!");
            continue;
        }
        prns[prnCount++] = prn;
        smallest = qMin(smallest, prn);
    }
    // Without a system id, the smallest PRN picks the constellation, e.g. PRNs 70 and 75 give 2.
    // With no PRN at all, smallest stays 1000, nothing matches, and the sentence is dropped before
    // its DOP values are stored.
    if (system == 0) {
        if (smallest >= 1 && smallest <= 64)
            system = 1;
        else if (smallest >= 65 && smallest <= 92)
            system = 2;
        else if (smallest >= 101 && smallest <= 136)
            system = 3;
        else if (smallest >= 161 && smallest <= 197)
            system = 4;
        else {
            qWarning("in decode GSA, can't get systemid");
            return;
        }
    }
    for (int i = 0; i < prnCount; ++i) {
        SatInfo used;
        used.usedInFix = true;
        // Each used satellite goes in under the same "system:prn" key that GSV uses.
        e.satellites.insert(satelliteKey(system, prns[i]), used);
    }
    e.gsa.pdop = p.toDouble(15);
    e.gsa.hdop = p.toDouble(16);
    e.gsa.vdop = p.toDouble(17);
}

void CNemaDecoder::parseGsv(const char *text, int length, NmeaEpoch &e)
{
    const SentenceParts p(text, length);
    const int count = p.count;
    // Four header parts, one to four blocks of four, then one or two trailing parts. count % 4 ==
    // 2 means the extra part is a signal id at count - 2. E.g. 9 parts hold one block at parts 4
    // to 7; 22 parts hold four blocks plus a signal id at part 20.
    if (count < 9 || count > 22 || (count % 4 != 1 && count % 4 != 2))
        return;
    int signal = 0;
    if (count % 4 == 2) {
        if (p.isEmpty(count - 2)) {
            qDebug() << "can't get sigID:" << QLatin1String(text, length);
            return;
        }
        // NMEA 4.11 gives the signal id as one hexadecimal digit.
        signal = p.toInt(count - 2, 16);
    }
    // An unknown talker, GN included, drops the sentence before any header field is written.
    const int system = gsvSystem(text, length);
    if (system == 0)
        return;
    // Signal ids 0, 1 and 7 fill position and cn0; any other signal only sets cn0Secondary on the
    // same satellite.
    const bool primary = signal == 0 || signal == 1 || signal == 7;
    e.gsv.totalMessages = p.toInt(1);
    e.gsv.messageNumber = p.toInt(2);
    e.gsv.satellitesInView = p.toInt(3);
    // i + 4 < count keeps every block clear of the trailing parts.
    for (int i = 4; i + 4 < count; i += 4) {
        if (p.isEmpty(i)) {
            if (system != 2)
                qDebug("prn is empty!");
            continue;
        }
        const int prn = p.toInt(i);
        // operator[] creates the entry on first sight, so a secondary-signal sentence can create
        // one with only cn0Secondary set.
        SatInfo &sat = e.satellites[satelliteKey(system, prn)];
        if (primary) {
            sat.systemCode = system;
            sat.prn = prn;
            sat.elevationDeg = p.toInt(i + 1);
            sat.azimuthDeg = p.toInt(i + 2);
            sat.cn0 = p.toInt(i + 3);
        } else {
            sat.cn0Secondary = p.toInt(i + 3);
        }
    }
}

void CNemaDecoder::parseGll(const char *text, int length, NmeaEpoch &e)
{
    // Only the nine-part form is decoded. Position comes before time here, and hemispheres are
    // stored as in RMC.
    if (countParts(text, length) != 9)
        return;
    NmeaGll &g = e.gll;
    FieldWalker w(text, length, 7);
    g.latitude = w.readDouble();
    g.latHemisphere = double(w.readUnsigned(36));
    g.longitude = w.readDouble();
    g.lonHemisphere = double(w.readUnsigned(36));
    w.readTime(g.hour, g.minute, g.second, g.millisecond);
    g.status = w.readIndicator();
    g.modeIndicator = w.readIndicator();
}
