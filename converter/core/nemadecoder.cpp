/*
 * Turns log lines into the fields of one epoch record. feedLine finds the sentence start, checks
 * the XOR checksum and decides whether the line opens an epoch, belongs to one or closes one.
 * parse then splits the data between the kind's header and the '*' into comma fields and converts
 * each with the small locale-free readers in the anonymous namespace. An epoch is anchored on one
 * start kind: RMC or GGA for plain NMEA logs, INSPVA or SNRSTAT when setHasSnrStat was set. A
 * second sentence of that kind returns 2 unparsed, and the caller must judge and clear the epoch
 * and feed that line again. epochIsValid cross-checks RMC against GGA and may swap the start kind,
 * which changes how the following lines are grouped.
 */
#include "nemadecoder.h"

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <limits>

namespace vantrel
{

namespace
{

// Text between two commas; a field the sentence does not have is empty.
struct Field {
    // p stays null only in the shared default field that Fields returns for a missing index; the
    // readers treat it like any empty field.
    const char *p = nullptr;
    size_t n = 0;
    bool empty() const { return n == 0; }
};

// Enough for every kind; a longer sentence keeps its first fields.
constexpr int kMaxFields = 48;

struct Fields {
    Field f[kMaxFields];
    int count = 0;
    // Any index outside 0..count-1 yields one shared empty Field, so parse can ask for f[11] of a
    // short sentence and get 0 or an empty letter instead of reading past the array.
    const Field &operator[](int i) const
    {
        static const Field none;
        return (i >= 0 && i < count) ? f[i] : none;
    }
};

// Every comma ends a field, so n commas give n+1 fields and a trailing comma gives a last empty
// one: "a,,b" gives "a", "" and "b". An empty range still gives one empty field. b past e, which
// parse produces when the '*' comes before the usual field start, gives none.
void split(const char *b, const char *e, Fields &out)
{
    out.count = 0;
    if (b > e)
        return;
    const char *p = b;
    for (;;) {
        const char *c = static_cast<const char *>(memchr(p, ',', static_cast<size_t>(e - p)));
        const char *end = c ? c : e;
        // Fields past the 48th are dropped, but the scan still runs to the end of the range.
        if (out.count < kMaxFields) {
            out.f[out.count].p = p;
            out.f[out.count].n = static_cast<size_t>(end - p);
            ++out.count;
        }
        if (!c)
            break;
        p = c + 1;
    }
}

// Reads a decimal number as far as it parses; locale-independent.
double toDouble(const Field &fd)
{
    const char *p = fd.p;
    const char *e = fd.p + fd.n;
    if (!p)
        return 0.0;
    while (p < e && (*p == ' ' || *p == '\t'))
        ++p;
    bool neg = false;
    if (p < e && (*p == '-' || *p == '+')) {
        neg = (*p == '-');
        ++p;
    }
    // Up to 19 significant digits go into mant, and leading zeros do not count. Integer digits
    // past the 19th only raise exp10, while further fraction digits are dropped. Example:
    // "4807.038" gives mant 4807038 and exp10 -3, so 4807.038; "0.005" gives mant 5 and exp10 -3.
    uint64_t mant = 0;
    int digits = 0;
    int exp10 = 0;
    while (p < e && *p >= '0' && *p <= '9') {
        if (digits < 19) {
            mant = mant * 10 + static_cast<uint64_t>(*p - '0');
            if (mant)
                ++digits;
        } else {
            ++exp10;
        }
        ++p;
    }
    if (p < e && *p == '.') {
        ++p;
        while (p < e && *p >= '0' && *p <= '9') {
            if (digits < 19) {
                mant = mant * 10 + static_cast<uint64_t>(*p - '0');
                if (mant)
                    ++digits;
                --exp10;
            }
            ++p;
        }
    }
    // An exponent counts only with a digit after the 'e' and its optional sign; otherwise the 'e'
    // just ends the number. Its value stops growing once past 100000, so ev cannot overflow.
    if (p < e && (*p == 'e' || *p == 'E')) {
        const char *q = p + 1;
        bool eneg = false;
        if (q < e && (*q == '-' || *q == '+')) {
            eneg = (*q == '-');
            ++q;
        }
        if (q < e && *q >= '0' && *q <= '9') {
            int ev = 0;
            while (q < e && *q >= '0' && *q <= '9') {
                if (ev < 100000)
                    ev = ev * 10 + (*q - '0');
                ++q;
            }
            exp10 += eneg ? -ev : ev;
        }
    }
    double v = static_cast<double>(mant);
    if (mant != 0 && exp10 != 0) {
        // One exact power and one division or product keeps the usual decimal fractions exact to rounding.
        static const double pow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                       1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
        if (exp10 < 0 && exp10 >= -22)
            v /= pow10[-exp10];
        else if (exp10 > 0 && exp10 <= 22)
            v *= pow10[exp10];
        else
            v *= std::pow(10.0, exp10);
    }
    return neg ? -v : v;
}

// Saturating conversion: a malformed or huge value never leaves the int range.
int clampToInt(double v)
{
    // NaN fails v == v and maps to 0. Other values saturate at the int limits and otherwise
    // truncate toward zero, so 7.9 gives 7 and -7.9 gives -7.
    if (!(v == v))
        return 0;
    if (v >= 2147483647.0)
        return std::numeric_limits<int>::max();
    if (v <= -2147483648.0)
        return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

int toInt(const Field &fd)
{
    return clampToInt(toDouble(fd));
}

// Base-36 value of the field's first character: digits as themselves, letters from 10.
int toLetter(const Field &fd)
{
    // An empty field and a "0" both give 0, so callers see no difference between them. 'V' gives
    // 31, which is LetterV.
    if (fd.empty())
        return 0;
    const char c = fd.p[0];
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'Z')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 10;
    return 0;
}

char toChar(const Field &fd)
{
    return fd.empty() ? 0 : fd.p[0];
}

void toTime(const Field &fd, int &hour, int &minute, int &second, int &ms)
{
    // An empty field leaves the four outputs as they were. Example: "123519.20" gives whole
    // 123519, so 12 h 35 min 19 s, and 123519200 % 1000 gives 200 ms. Negative values, NaN and
    // values above 1e9 read as midnight.
    if (fd.empty())
        return;
    double t = toDouble(fd);
    if (!(t >= 0.0) || t > 1e9)
        t = 0.0;
    const long long whole = static_cast<long long>(std::floor(t));
    hour = static_cast<int>(whole / 10000);
    minute = static_cast<int>(whole / 100 % 100);
    second = static_cast<int>(whole % 100);
    // The small bias keeps 0.2 s at 200 ms despite binary fractions.
    ms = static_cast<int>(static_cast<long long>(std::floor(t * 1000.0 + 1e-6)) % 1000);
}

// ddmm.mmmm to signed degrees when the value and its letter allow it; else as read.
double toDegrees(double v, char letter)
{
    // Zero stays zero whatever the letter, and without N, E, S or W the raw ddmm.mmmm value is
    // returned. Example: 4807.038 with 'S' gives -(48 + 7.038/60) = -48.1173. The sign comes from
    // the letter alone, since the magnitude is taken with fabs.
    if (v == 0.0)
        return v;
    double sign;
    if (letter == 'N' || letter == 'E')
        sign = 1.0;
    else if (letter == 'S' || letter == 'W')
        sign = -1.0;
    else
        return v;
    const double a = std::fabs(v);
    const double deg = std::floor(a / 100.0);
    return sign * (deg + (a - deg * 100.0) / 60.0);
}

bool sameText(const Field &fd, const char *text)
{
    // Equal only for exactly the same length and bytes, so a field with a trailing space does not
    // match.
    const size_t n = strlen(text);
    return fd.n == n && memcmp(fd.p, text, n) == 0;
}

void markUsed(GsaBlock &gsa, int n)
{
    // Numbers outside the table ranges are dropped, which also keeps the index inside
    // used[0..197].
    if (n > 0 && isTableSatNumber(n))
        gsa.used[n] = true;
}

} // namespace

void NemaEpoch::clear()
{
    // Zeroing the whole record also clears every seen flag, so after clear no kind counts as read.
    memset(this, 0, sizeof(*this));
}

CNemaDecoder::CNemaDecoder()
{
    resetReader();
}

void CNemaDecoder::resetReader()
{
    // This also drops the SNRSTAT flag, so setHasSnrStat only takes effect when called after
    // resetReader.
    m_startKind = KindNone;
    m_anchor = KindNone;
    m_hasSnrStat = false;
    m_epoch.clear();
}

int CNemaDecoder::identify(const char *line, size_t len)
{
    // Kinds are matched at fixed offsets from the start character. INSPVA and SNRSTAT sit right
    // after it and are tested first. The NMEA names sit after a two-letter talker that is not
    // checked, so "$GPGGA" and "$BDGGA" both give KindGGA.
    if (len < 6)
        return KindNone;
    if (len >= 7 && memcmp(line + 1, "INSPVA", 6) == 0)
        return KindINSPVA;
    if (len >= 8 && memcmp(line + 1, "SNRSTAT", 7) == 0)
        return KindSNRSTAT;
    static const char *const names[] = {"RMC", "VTG", "GGA", "GSA", "GSV", "GLL"};
    for (int i = 0; i < 6; ++i) {
        // KindRMC + i relies on the enum listing RMC, VTG, GGA, GSA, GSV and GLL in the same order
        // as names.
        if (memcmp(line + 3, names[i], 3) == 0)
            return KindRMC + i;
    }
    return KindNone;
}

int CNemaDecoder::feedLine(const char *line, size_t len)
{
    // Stripping the line end first keeps it out of the hex checksum digits and out of the last
    // field.
    while (len > 0 && (line[len - 1] == '\n' || line[len - 1] == '\r'))
        --len;

    // The sentence starts at a '$' (else '#', else '%'), the first one that begins a known kind.
    // Bytes before it on the same line (binary data interleaved with the text, a doubled '$')
    // are skipped, so the sentence is still read.
    const char *start = nullptr;
    int kind = KindNone;
    // Each mark is searched over the whole line before the next one is tried, so a '$' sentence
    // wins over an earlier '#'. A mark that starts no known kind is passed over, and the search
    // resumes one byte later.
    for (const char mark : {'$', '#', '%'}) {
        const char *from = line;
        const char *const stop = line + len;
        while (from < stop) {
            const char *p = static_cast<const char *>(memchr(from, mark, static_cast<size_t>(stop - from)));
            if (!p)
                break;
            kind = identify(p, static_cast<size_t>(stop - p));
            if (kind != KindNone) {
                start = p;
                break;
            }
            from = p + 1;
        }
        if (start)
            break;
    }
    if (!start)
        return 0;
    len -= static_cast<size_t>(start - line);
    line = start;

    // The start kind is fixed by the first matching sentence and kept until resetReader or
    // epochIsValid changes it. This happens before the checksum test, so a line rejected below can
    // still fix it.
    if (m_startKind == KindNone) {
        if (m_hasSnrStat ? (kind == KindINSPVA || kind == KindSNRSTAT) : (kind == KindRMC || kind == KindGGA))
            m_startKind = kind;
    }

    // Checksum: the XOR of everything between the start character and the '*' that must follow.
    const char *end = line + len;
    const char *star = static_cast<const char *>(memchr(start, '*', static_cast<size_t>(end - start)));
    // A line without '*' is never used, INSPVA included; INSPVA then skips the XOR check.
    if (!star)
        return 0;
    if (kind != KindINSPVA) {
        unsigned sum = 0;
        for (const char *p = start + 1; p < star; ++p)
            sum ^= static_cast<unsigned char>(*p);
        // The given sum is read as up to eight hex digits after the '*', stopping at the first
        // other character; no digits, or nine, reject the line. Example: "$GPGGA,...*47" is kept
        // only when the XOR of the bytes between '$' and '*' is 0x47.
        unsigned given = 0;
        int hexDigits = 0;
        for (const char *p = star + 1; p < end && hexDigits < 9; ++p, ++hexDigits) {
            const char c = *p;
            int v;
            if (c >= '0' && c <= '9')
                v = c - '0';
            else if (c >= 'a' && c <= 'f')
                v = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F')
                v = c - 'A' + 10;
            else
                break;
            given = (given << 4) | static_cast<unsigned>(v);
        }
        if (hexDigits == 0 || hexDigits > 8 || given != sum)
            return 0;
    }

    // With no epoch open, the start kind opens one and is parsed into it. When it comes again
    // while one is open, the anchor is cleared and 2 is returned without parsing, so the epoch
    // holds only the first one. Fed again after the caller clears the epoch, the line opens the
    // next epoch. Lines before any anchor, and every other kind, are parsed into the current
    // epoch.
    if (m_anchor == KindNone && kind == m_startKind) {
        m_anchor = kind;
    } else if (kind == m_anchor) {
        m_anchor = KindNone;
        return 2;
    }

    parse(kind, line, len, static_cast<size_t>(star - line));
    // seen is set after parse and is what epochIsValid checks to know which blocks hold data.
    m_epoch.seen[kind] = true;
    return 1;
}

void CNemaDecoder::parse(int kind, const char *line, size_t len, size_t dataEnd)
{
    (void)len;
    const char *end = line + dataEnd;
    const char *begin;
    // The fields begin after the kind's header. For INSPVA that is after the ';' (or the line
    // start when there is none). For SNRSTAT it is 9 bytes in: start character, seven letters,
    // comma. For the NMEA kinds it is 7 bytes in: start character, talker, three letters, comma.
    // The range ends at the '*', so the checksum never enters a field.
    if (kind == KindINSPVA) {
        const char *semi = static_cast<const char *>(memchr(line, ';', dataEnd));
        begin = semi ? semi + 1 : line;
    } else if (kind == KindSNRSTAT) {
        begin = line + 9;
    } else {
        begin = line + 7;
    }
    Fields f;
    split(begin, end, f);
    NemaEpoch &e = m_epoch;

    switch (kind) {
    case KindRMC: {
        RmcBlock &r = e.rmc;
        toTime(f[0], r.hour, r.minute, r.second, r.millisecond);
        r.status = toLetter(f[1]);
        // ns and ew are read before the coordinates because toDegrees needs the letter.
        r.ns = toChar(f[3]);
        r.latitude = toDegrees(toDouble(f[2]), r.ns);
        r.ew = toChar(f[5]);
        r.longitude = toDegrees(toDouble(f[4]), r.ew);
        // Speed arrives in knots and is stored in m/s, at 0.514444 m/s per knot.
        r.speed = toDouble(f[6]) * 0.5144444444444445;
        r.course = f[7].empty() ? 720.0 : toDouble(f[7]);
        // The date is ddmmyy: "230394" gives day 23, month 3 and year 94. An empty field sets all
        // three to 0.
        if (!f[8].empty()) {
            const int d = toInt(f[8]);
            r.day = d / 10000;
            r.month = d / 100 % 100;
            r.year = d % 100;
        } else {
            r.day = r.month = r.year = 0;
        }
        r.magVariation = toDouble(f[9]);
        r.magDirection = toLetter(f[10]);
        r.mode = toLetter(f[11]);
        break;
    }
    case KindVTG: {
        VtgBlock &v = e.vtg;
        v.trueCourse = toDouble(f[0]);
        v.trueLetter = toLetter(f[1]);
        v.magCourse = toDouble(f[2]);
        v.magLetter = toLetter(f[3]);
        v.speedKnots = toDouble(f[4]);
        v.knotsLetter = toLetter(f[5]);
        v.speedKmh = toDouble(f[6]);
        v.kmhLetter = toLetter(f[7]);
        v.mode = toLetter(f[8]);
        break;
    }
    case KindGGA: {
        GgaBlock &g = e.gga;
        toTime(f[0], g.hour, g.minute, g.second, g.millisecond);
        g.ns = toChar(f[2]);
        g.latitude = toDegrees(toDouble(f[1]), g.ns);
        g.ew = toChar(f[4]);
        g.longitude = toDegrees(toDouble(f[3]), g.ew);
        g.quality = toLetter(f[5]);
        g.satsUsed = toInt(f[6]);
        g.hdop = toDouble(f[7]);
        g.altitude = toDouble(f[8]);
        g.altitudeUnit = toLetter(f[9]);
        g.geoidSeparation = toDouble(f[10]);
        g.separationUnit = toLetter(f[11]);
        g.correctionAge = toDouble(f[12]);
        g.stationId = toInt(f[13]);
        break;
    }
    case KindGSA: {
        GsaBlock &g = e.gsa;
        g.mode = toLetter(f[0]);
        g.fixType = toInt(f[1]);
        // NMEA 4.10 adds the system id as an 18th field; only a single digit counts as one.
        int system = 0;
        // Only a sentence of exactly 18 fields has a system id; with any other count, system stays
        // 0 and the numbers are used as sent.
        if (f.count == 18 && f[17].n == 1 && f[17].p[0] >= '0' && f[17].p[0] <= '9')
            system = f[17].p[0] - '0';
        for (int i = 0; i < 12; ++i) {
            int n = toInt(f[2 + i]);
            // Only numbers that can map into a table range; others are no satellite of ours.
            if (n <= 0 || n > 255)
                continue;
            // Each system is moved into its own table range. System 4 adds 160, so 5 becomes 165
            // in the BDS range 161..197. System 3 adds 100, so 12 becomes 112. System 1 renumbers
            // a few high numbers down into 33..54.
            if (system == 1) {
                if (n == 193)
                    n = 33;
                else if (n == 194)
                    n = 34;
                else if (n == 195)
                    n = 36;
                else if (n == 196)
                    n = 35;
                else if (n >= 120 && n <= 138)
                    n -= 84;
            } else if (system == 4) {
                n += 160;
            } else if (system == 3) {
                n += 100;
            }
            // used is not cleared per sentence, so several GSA sentences of one epoch add up until
            // the epoch is cleared.
            markUsed(g, n);
        }
        g.pdop = toDouble(f[14]);
        g.hdop = toDouble(f[15]);
        g.vdop = toDouble(f[16]);
        break;
    }
    case KindGSV: {
        GsvBlock &g = e.gsv;
        g.messageCount = toInt(f[0]);
        g.messageNumber = toInt(f[1]);
        g.satsInView = toInt(f[2]);
        // Each satellite takes four fields: number, elevation, azimuth and C/N0. Example: four
        // satellites plus a signal id give 20 fields, so 17 after the header and 16 once the id is
        // dropped, with groups at 0, 4, 8 and 12. A last partial group reads its missing fields as
        // 0.
        int satFields = f.count - 3;
        // NMEA 4.10 ends the sentence with a signal id; it is no satellite number.
        if (satFields > 0 && satFields % 4 == 1)
            --satFields;
        // line[2] is the second talker letter, for example 'B' in "$GBGSV".
        const char talker = line[2];
        for (int i = 0; i < satFields; i += 4) {
            int n = toInt(f[3 + i]);
            if (talker == 'P') {
                if (n == 193)
                    n = 33;
                else if (n == 194)
                    n = 34;
                else if (n == 199)
                    n = 35;
                else if (n == 195)
                    n = 36;
                else if (n >= 120 && n <= 138)
                    n -= 84;
            } else if (talker == 'B' || talker == 'D') {
                // Numbers already above 160, or above 100 for 'A', are taken as table numbers and
                // kept.
                if (n <= 160)
                    n += 160;
            } else if (talker == 'A') {
                if (n <= 100)
                    n += 100;
            }
            // An empty number field reads as 0 and is dropped here, also after an offset, since 0
            // + 160 lies outside every range.
            if (!isTableSatNumber(n))
                continue;
            // Slots are keyed by number, so a satellite listed again overwrites its slot, and all
            // sentences of one GSV sequence fill one table.
            SatSlot &s = g.sats[n];
            s.number = n;
            s.elevation = toDouble(f[4 + i]);
            s.azimuth = toDouble(f[5 + i]);
            s.cn0 = toDouble(f[6 + i]);
        }
        break;
    }
    case KindGLL: {
        GllBlock &g = e.gll;
        // GLL coordinates stay in raw ddmm.mmmm form, with their letters kept as base-36 values.
        g.latitude = toDouble(f[0]);
        g.latLetter = toLetter(f[1]);
        g.longitude = toDouble(f[2]);
        g.lonLetter = toLetter(f[3]);
        toTime(f[4], g.hour, g.minute, g.second, g.millisecond);
        g.status = toLetter(f[5]);
        g.mode = toLetter(f[6]);
        break;
    }
    case KindINSPVA: {
        InspvaBlock &s = e.inspva;
        s.week = toInt(f[0]);
        s.seconds = toDouble(f[1]);
        s.latitude = toDouble(f[2]);
        s.longitude = toDouble(f[3]);
        s.height = toDouble(f[4]);
        s.velNorth = toDouble(f[5]);
        s.velEast = toDouble(f[6]);
        s.velUp = toDouble(f[7]);
        s.roll = toDouble(f[8]);
        s.pitch = toDouble(f[9]);
        s.azimuth = toDouble(f[10]);
        // True only for exactly that text; a longer or different status gives false.
        s.solutionGood = f[11].n <= 32 && sameText(f[11], "INS_SOLUTION_GOOD");
        break;
    }
    case KindSNRSTAT: {
        SnrStatBlock &s = e.snrstat;
        s.ins = toInt(f[0]);
        s.odo = toInt(f[1]);
        s.install = toInt(f[2]);
        s.map = toInt(f[3]);
        break;
    }
    default:
        break;
    }
}

bool CNemaDecoder::epochIsValid(const NemaEpoch &e)
{
    const bool rmc = e.seen[KindRMC];
    const bool gga = e.seen[KindGGA];
    if (rmc && gga) {
        // With both sentences present, a void RMC or a GGA quality of 0 rejects the epoch. So do a
        // differing hour, minute or second; milliseconds are not compared.
        if (e.rmc.status == LetterV || e.gga.quality == 0)
            return false;
        if (e.rmc.hour != e.gga.hour || e.rmc.minute != e.gga.minute || e.rmc.second != e.gga.second) {
            // The epoch was anchored on the wrong sentence of the pair.
            if (m_startKind == KindRMC)
                m_startKind = KindGGA;
            else if (m_startKind == KindGGA)
                m_startKind = KindRMC;
            // After the swap, the line fed again after this return no longer opens an epoch; the
            // next sentence of the other kind does.
            return false;
        }
        // Matching times are not enough: the two positions must also agree within 0.001 degree on
        // each axis.
        return std::fabs(e.rmc.latitude - e.gga.latitude) <= 0.001 &&
               std::fabs(e.rmc.longitude - e.gga.longitude) <= 0.001;
    }
    // With only one of the pair, its own flag decides, and an RMC status other than 'V' (empty
    // included) passes. Neither sentence means no position, so the epoch is rejected.
    if (rmc)
        return e.rmc.status != LetterV;
    if (gga)
        return e.gga.quality != 0;
    return false;
}

} // namespace vantrel
