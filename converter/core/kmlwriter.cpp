/*
 * Turns decoded log epochs into KML text: a header that opens a Folder with the track's line
 * styles, one Document per plotted epoch, and a footer that closes the Folder. CKmlWriter keeps
 * the options and a running tag number. writeEpoch must get first=true on the first epoch so the
 * tags restart at 1 and the start marker is written; after that it is called once for each later
 * epoch. Numbers are formatted with to_chars and an exact fixed-point routine, so they don't
 * depend on the locale. The few printf-style calls go through appendf, which switches only the
 * calling thread to the C locale.
 */
#include "kmlwriter.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdarg>
#include <cstring>
#include <locale.h>

namespace vantrel
{

namespace
{

// printf in the C locale whatever the process runs in: the dialog takes the user's locale, and a
// decimal comma would break the coordinates. Per thread, so a conversion never disturbs the GUI.
class CNumericLocale
{
public:
    // Switches only this thread to the C locale and saves the previous one, which the destructor
    // restores. Copying is deleted so that restore happens exactly once.
    CNumericLocale() : m_old(uselocale(cLocale())) {}
    ~CNumericLocale() { uselocale(m_old); }
    CNumericLocale(const CNumericLocale &) = delete;
    CNumericLocale &operator=(const CNumericLocale &) = delete;

private:
    static locale_t cLocale()
    {
        // Created once on first use and shared by every thread. If newlocale fails, the thread is
        // switched to the global locale instead.
        static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
        return c ? c : LC_GLOBAL_LOCALE;
    }
    locale_t m_old;
};

#if defined(__GNUC__)
__attribute__((format(printf, 2, 3)))
#endif
void appendf(std::string &s, const char *fmt, ...)
{
    const CNumericLocale cNumbers;
    char buf[512];
    va_list ap;
    va_start(ap, fmt);
    // n is the full length the output needs, not counting the terminator. A result that fits the
    // stack buffer is appended as is; otherwise the string is grown and the text is formatted
    // again.
    const int n = vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    // A negative result is a formatting error, and nothing is appended.
    if (n < 0)
        return;
    if (static_cast<size_t>(n) < sizeof buf) {
        s.append(buf, static_cast<size_t>(n));
        return;
    }
    // The first va_list was used up, so va_start runs again. The extra byte holds vsnprintf's
    // terminator, which the last resize cuts off. For example, a 600-character result is written
    // as 601 bytes and then trimmed to 600.
    const size_t old = s.size();
    s.resize(old + static_cast<size_t>(n) + 1);
    va_start(ap, fmt);
    vsnprintf(&s[old], static_cast<size_t>(n) + 1, fmt, ap);
    va_end(ap);
    s.resize(old + static_cast<size_t>(n));
}

// printf-equivalent pieces without a format string: the epoch text is the hot path of a conversion.
void putInt(std::string &s, long long v)
{
    char b[24];
    // A long long needs at most 20 characters including its sign, so 24 is enough.
    const auto r = std::to_chars(b, b + sizeof b, v);
    s.append(b, r.ptr);
}

// "%0<width>d"
void putPadded(std::string &s, int v, int width)
{
    char b[24];
    const auto r = std::to_chars(b, b + sizeof b, v);
    // len includes any '-' from to_chars, so the sign is written first and counts toward the
    // width. 7 at width 2 gives "07", -5 gives "-5", and 2024 gives "2024" with nothing cut off.
    const size_t len = static_cast<size_t>(r.ptr - b);
    const size_t sign = v < 0 ? 1 : 0;
    if (sign)
        s += '-';
    if (len < static_cast<size_t>(width))
        s.append(static_cast<size_t>(width) - len, '0');
    s.append(b + sign, len - sign);
}

// "%.<precision>f", exact like printf: the binary value m * 2^e scaled by 10^precision in 128-bit
// integers and rounded half to even.
void putFixed(std::string &s, double v, int precision)
{
    static const uint64_t pow10[] = {1,      10,      100,      1000,      10000,
                                     100000, 1000000, 10000000, 100000000, 1000000000};
    // Infinities, NaN, magnitudes of 1e15 or more and precisions outside 0..9 go to printf
    // instead. Below those limits, m times 10^9 fits easily in 128 bits and the integer part fits
    // in a long long.
    if (!std::isfinite(v) || std::fabs(v) >= 1e15 || precision < 0 || precision > 9) {
        appendf(s, "%.*f", precision, v);
        return;
    }
    int e = 0;
    // frexp gives fr in [0.5, 1), and scaling it by 2^53 gives an exact 53-bit integer m, so |v| =
    // m * 2^(e-53). Zero gives m = 0 and prints as zeros.
    const double fr = std::frexp(std::fabs(v), &e);
    const uint64_t m = static_cast<uint64_t>(std::ldexp(fr, 53));
    e -= 53;
    const uint64_t p10 = pow10[precision];
    const unsigned __int128 num = static_cast<unsigned __int128>(m) * p10;
    unsigned __int128 q;
    if (e >= 0) {
        q = num << e;
    } else if (-e >= 127) {
        q = 0; // below half a unit of the last digit
    } else {
        // q is the scaled value truncated, and rem is the part that was shifted out. A tie with
        // half goes to the even q. For 0.375 at 2 digits, 37.5 becomes 38; for 0.125, 12.5 stays
        // 12.
        const int sh = -e;
        q = num >> sh;
        const unsigned __int128 rem = num - (q << sh);
        const unsigned __int128 half = static_cast<unsigned __int128>(1) << (sh - 1);
        if (rem > half || (rem == half && (q & 1)))
            ++q;
    }
    // signbit is also set for -0.0 and for negatives that round to zero, so -0.0000000001 at 6
    // digits prints "-0.000000", as printf does.
    if (std::signbit(v))
        s += '-';
    putInt(s, static_cast<long long>(q / p10));
    if (precision > 0) {
        s += '.';
        char b[16];
        // The fraction is filled from the right, so leading zeros stay: q = 1205 at precision 3
        // gives "1.205", and q = 1005 gives "1.005".
        uint64_t frac = static_cast<uint64_t>(q % p10);
        for (int i = precision - 1; i >= 0; --i) {
            b[i] = static_cast<char>('0' + frac % 10);
            frac /= 10;
        }
        s.append(b, static_cast<size_t>(precision));
    }
}

// "%x"
void putHex(std::string &s, uint32_t v)
{
    char b[16];
    // Lowercase hex with no padding, the same as "%x". 0x0000ff00 prints as "ff00".
    const auto r = std::to_chars(b, b + sizeof b, v, 16);
    s.append(b, r.ptr);
}

void tabs(std::string &s, int n)
{
    s.append(static_cast<size_t>(n), '\t');
}

void line(std::string &s, int t, const char *text)
{
    tabs(s, t);
    s.append(text);
    s.append("\r\n");
}

// The colour, scale and icon lines of a point's IconStyle, up to the start of its address.
void openIconHref(std::string &s, uint32_t color, const char *scale)
{
    tabs(s, 3);
    s += "<color>";
    putHex(s, color);
    s += "</color>\r\n\t\t\t<scale>";
    s += scale;
    s += "</scale>\r\n";
    line(s, 3, "<Icon>");
    tabs(s, 3);
    s += "<href>";
}

void closeIconHref(std::string &s)
{
    s += "</href>\r\n";
    line(s, 3, "</Icon>");
}

constexpr const char *kEol = "\r\n";

// "hh:mm:ss"
void putClock(std::string &s, int hour, int minute, int second)
{
    putPadded(s, hour, 2);
    s += ':';
    putPadded(s, minute, 2);
    s += ':';
    putPadded(s, second, 2);
}

// One KML position, "lon,lat,alt".
void putCoordinates(std::string &s, double lon, double lat, double alt)
{
    putFixed(s, lon, 8);
    s += ',';
    putFixed(s, lat, 8);
    s += ',';
    putFixed(s, alt, 2);
}

// A StyleMap of a normal and a highlight style; each id gets `tag` appended unless it is negative.
void styleMap(std::string &s, const char *id, const char *normal, const char *highlight, int tag = -1)
{
    // The tag goes on the map's own id and on both styleUrl references, so each epoch's map points
    // at that epoch's styles. Tag 7 gives GI_H7 pairing #I_N7 and #I_H7; the header's untagged
    // call gives GL_H pairing L_N and L_H.
    auto putId = [&](const char *base) {
        s += base;
        if (tag >= 0)
            putInt(s, tag);
    };
    tabs(s, 1);
    s += "<StyleMap id=\"";
    putId(id);
    s += "\">\r\n";
    const char *const pairs[][2] = {{"normal", normal}, {"highlight", highlight}};
    for (const auto &pair : pairs) {
        line(s, 2, "<Pair>");
        tabs(s, 3);
        s += "<key>";
        s += pair[0];
        s += "</key>\r\n";
        tabs(s, 3);
        s += "<styleUrl>#";
        putId(pair[1]);
        s += "</styleUrl>\r\n";
        line(s, 2, "</Pair>");
    }
    line(s, 1, "</StyleMap>");
}

// The values an epoch shows, taken from its sentences with the fallbacks of a missing one.
struct EpochValues {
    double lat, lon, alt;
    int year, month, day;
    int hour, minute, second, ms;
    int sats;
    int quality;
    int mode;
    double speed, course, hdop;
    int ins, odo, install, map;
};

// A GGA position is used when there is one; otherwise RMC's position with altitude 0.
void position(const NemaEpoch &e, double &lat, double &lon, double &alt)
{
    if (e.seen[KindGGA]) {
        lat = e.gga.latitude;
        lon = e.gga.longitude;
        alt = e.gga.altitude;
    } else {
        lat = e.rmc.latitude;
        lon = e.rmc.longitude;
        alt = 0.0;
    }
}

// Date, speed, course and mode come only from RMC. Without RMC the time is read from the GGA
// block, and the date is -1 when GGA was seen, else 0.
EpochValues valuesOf(const NemaEpoch &e)
{
    EpochValues v{};
    position(e, v.lat, v.lon, v.alt);
    const bool rmc = e.seen[KindRMC];
    const bool gga = e.seen[KindGGA];
    if (rmc) {
        v.year = e.rmc.year;
        v.month = e.rmc.month;
        v.day = e.rmc.day;
        v.hour = e.rmc.hour;
        v.minute = e.rmc.minute;
        v.second = e.rmc.second;
        v.ms = e.rmc.millisecond;
        v.mode = e.rmc.mode;
        v.speed = e.rmc.speed;
        v.course = e.rmc.course;
    } else {
        v.year = v.month = v.day = gga ? -1 : 0;
        v.hour = e.gga.hour;
        v.minute = e.gga.minute;
        v.second = e.gga.second;
        v.ms = e.gga.millisecond;
        v.mode = 65;
        v.speed = 0.0;
        v.course = 0.0;
    }
    // The satellite count is 0 unless GGA reports a positive one, so later code never sees a
    // negative count.
    v.sats = gga && e.gga.satsUsed > 0 ? e.gga.satsUsed : 0;
    v.quality = gga ? e.gga.quality : 49;
    // HDOP is taken from GSA first, then GGA, else 0.
    v.hdop = e.seen[KindGSA] ? e.gsa.hdop : (gga ? e.gga.hdop : 0.0);
    if (e.seen[KindSNRSTAT]) {
        v.ins = e.snrstat.ins;
        v.odo = e.snrstat.odo;
        v.install = e.snrstat.install;
        v.map = e.snrstat.map;
    }
    return v;
}

// Adds 0.5 and truncates toward zero, so 2.5 gives 3 but -2.7 gives -2. NaN gives 0, and values
// past the int range are clamped to its ends.
int roundHalfUp(double x)
{
    const double r = x + 0.5;
    if (!(r == r))
        return 0;
    if (r >= 2147483647.0)
        return 2147483647;
    if (r <= -2147483648.0)
        return -2147483647 - 1;
    return static_cast<int>(r);
}

void timeStamp(std::string &s, const EpochValues &v)
{
    line(s, 2, "<TimeStamp>");
    tabs(s, 3);
    s += "<when>";
    // The year is stored as an offset from 2000: 24 prints "2024", and the no-RMC value -1 prints
    // "1999".
    putPadded(s, v.year + 2000, 4);
    s += '-';
    putPadded(s, v.month, 2);
    s += '-';
    putPadded(s, v.day, 2);
    s += 'T';
    putClock(s, v.hour, v.minute, v.second);
    s += "Z</when>\r\n";
    line(s, 3, "</TimeStamp>");
}

// The start or end marker: a Document of one placemark, with a point at `at` when given.
void markerDocument(std::string &s, const char *document, const char *placemark, const NemaEpoch *at)
{
    s += "<Document><name>";
    s += document;
    s += "</name><Placemark><name>";
    s += placemark;
    s += "</name><Style><IconStyle><scale>1.0</scale><Icon><href>";
    s += kMarkerIconHref;
    s += "</href></Icon></IconStyle></Style>";
    if (at) {
        double lat, lon, alt;
        position(*at, lat, lon, alt);
        s += "<Point><coordinates>";
        putFixed(s, lon, 6);
        s += ',';
        putFixed(s, lat, 6);
        s += ',';
        putFixed(s, alt, 1);
        s += "</coordinates></Point>";
    }
    s += "</Placemark></Document>";
}

struct SystemRange {
    int first, last;
    const char *label;
};

} // namespace

std::string formatFixed(double value, int precision)
{
    std::string s;
    putFixed(s, value, precision);
    return s;
}

// Only &, < and > are replaced; quotes pass through, so the result fits element text such as the
// title, not attribute values.
std::string xmlEscaped(const std::string &text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Scales the three colour bytes below alpha by factor, truncating, and forces alpha to ff.
// 0xffffff00 at 0.6 gives 0xff999900.
uint32_t CKmlWriter::dim(uint32_t color, double factor)
{
    uint32_t out = 0xff000000u;
    for (int shift = 0; shift < 24; shift += 8) {
        const uint32_t b = (color >> shift) & 0xffu;
        out |= (static_cast<uint32_t>(static_cast<double>(b) * factor) & 0xffu) << shift;
    }
    return out;
}

// The Folder opened here stays open until footerText closes it. L_N and L_H have the same colour
// and width, and GL_H is the map every track segment refers to.
std::string CKmlWriter::headerText() const
{
    std::string s;
    line(s, 0, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    line(s, 0,
         "<kml xmlns=\"http://www.opengis.net/kml/2.2\" xmlns:gx=\"http://www.google.com/kml/ext/2.2\" "
         "xmlns:kml=\"http://www.opengis.net/kml/2.2\" xmlns:atom=\"http://www.w3.org/2005/Atom\">");
    line(s, 0, "<Folder>");
    tabs(s, 1);
    s += "<name>" + xmlEscaped(m_opt.title) + "</name>" + kEol;
    line(s, 1, "<open>0</open>");
    for (const char *id : {"L_N", "L_H"}) {
        tabs(s, 1);
        appendf(s, "<Style id=\"%s\">\r\n", id);
        line(s, 2, "<LineStyle>");
        tabs(s, 3);
        appendf(s, "<color>%x</color>\r\n", m_opt.lineColor);
        tabs(s, 3);
        appendf(s, "<width>%d</width>\r\n", static_cast<int>(m_opt.lineSize));
        line(s, 2, "</LineStyle>");
        line(s, 1, "</Style>");
    }
    styleMap(s, "GL_H", "L_N", "L_H");
    return s;
}

// The end marker comes before the closing tags, so it lies inside the Folder the header opened.
std::string CKmlWriter::footerText(const NemaEpoch *last) const
{
    std::string s;
    markerDocument(s, "End", "E", last);
    line(s, 1, "</Folder>");
    line(s, 0, "</kml>");
    return s;
}

void CKmlWriter::iconLines(std::string &s, const char *scale, int quality, int sats, double course,
                           uint32_t iconColor) const
{
    // With course display on and a course below 719, the directional arrow is used and quality is
    // ignored.
    if (m_opt.course && course < 719.0) {
        tabs(s, 2);
        s += "<heading>";
        putFixed(s, course, 6);
        s += "</heading>\r\n";
        openIconHref(s, iconColor, scale);
        s += kTrackArrowHref;
        closeIconHref(s);
        return;
    }
    uint32_t color;
    const char *prefix;
    switch (quality) {
    case 1:
    case 6:
        color = iconColor;
        prefix = "";
        break;
    case 2:
        color = dim(iconColor, 0.6);
        prefix = "2_";
        break;
    case 4:
        color = dim(iconColor, 0.8);
        prefix = "4_";
        break;
    case 5:
        color = dim(iconColor, 0.4);
        prefix = "5_";
        break;
    // Any other quality writes no colour or icon, which leaves that IconStyle empty.
    default:
        return;
    }
    // Images exist for 0 to 99 satellites.
    const int icon = sats > kMaxIconCount ? kMaxIconCount : sats;
    openIconHref(s, color, scale);
    s += kIconsFolder;
    s += '/';
    s += prefix;
    putInt(s, icon);
    s += ".png";
    closeIconHref(s);
}

size_t CKmlWriter::writeEpoch(std::string &s, const NemaEpoch &cur, const NemaEpoch &prev, bool first)
{
    const size_t before = s.size();
    // The first epoch restarts the tags at 1, and each later call adds one. Style and map ids stay
    // unique only if first is true just once per file.
    m_tag = first ? 1 : m_tag + 1;
    const int n = m_tag;
    const EpochValues v = valuesOf(cur);

    if (first)
        markerDocument(s, "Start", "S", &cur);
    line(s, 1, "<Document>");
    tabs(s, 2);
    s += "<name>Tag";
    putInt(s, n);
    s += "</name>\r\n";

    uint32_t iconColor = m_opt.iconColor;
    // Clearing bits of the alpha byte turns ff into 6f, so the icon is drawn more transparent when
    // INS is above 3.
    if (cur.seen[KindSNRSTAT] && cur.snrstat.ins > 3)
        iconColor &= 0x6fffffffu;
    static const struct {
        const char *prefix;
        const char *scale;
    } styles[] = {{"I_N", "0.6"}, {"I_H", "1.0"}};
    for (const auto &st : styles) {
        tabs(s, 1);
        s += "<Style id=\"";
        s += st.prefix;
        putInt(s, n);
        s += "\">\r\n";
        line(s, 2, "<IconStyle>");
        iconLines(s, st.scale, v.quality, v.sats, v.course, iconColor);
        line(s, 2, "</IconStyle>");
        line(s, 1, "</Style>");
    }
    styleMap(s, "GI_H", "I_N", "I_H", n);

    // Point placemark with its description.
    line(s, 2, "<Placemark>");
    tabs(s, 3);
    s += "<description><![CDATA[<TABLE><TR><TD width=1000>";
    // With a good INSPVA solution and span on, velocities and attitude replace the INS, ODO,
    // Install and MAP fields.
    const bool span = cur.seen[KindINSPVA] && cur.inspva.solutionGood && m_opt.span;
    s += "Tag";
    putInt(s, n);
    s += ',';
    // The date is written as two-digit fields, and milliseconds are not padded, so 5 ms prints
    // ".5".
    putPadded(s, v.year, 2);
    putPadded(s, v.month, 2);
    putPadded(s, v.day, 2);
    s += ',';
    putClock(s, v.hour, v.minute, v.second);
    s += '.';
    putInt(s, v.ms);
    s += ",Sat:";
    putInt(s, v.sats);
    s += ",Qua:";
    // Both are written as one character at a fixed offset: quality 4 shows as '4'.
    s += static_cast<char>(v.quality + 48);
    s += ",Mode:";
    s += static_cast<char>(v.mode + 55);
    if (!span) {
        s += ",INS:";
        putInt(s, v.ins);
        s += ",ODO:";
        putInt(s, v.odo);
        s += ",Install:";
        putInt(s, v.install);
        s += ",MAP:";
        putInt(s, v.map);
    }
    s += "<BR>Lat:";
    putFixed(s, v.lat, 6);
    s += ",Lon:";
    putFixed(s, v.lon, 6);
    s += ",H:";
    putFixed(s, v.alt, 1);
    s += "m, V:";
    putFixed(s, v.speed, 1);
    s += "m/s,C:";
    putFixed(s, v.course, 1);
    s += ",HDOP:";
    putFixed(s, v.hdop, 1);
    if (span) {
        const InspvaBlock &a = cur.inspva;
        const struct {
            const char *label;
            double value;
        } att[] = {{"<BR>ve:", a.velEast}, {",vn:", a.velNorth}, {",vu:", a.velUp},
                   {",Roll:", a.roll},     {",Pitch:", a.pitch}, {",Yaw:", a.azimuth}};
        for (const auto &x : att) {
            s += x.label;
            putFixed(s, x.value, 1);
        }
    }
    s += "</TD>";

    if (m_opt.cn0Table || m_opt.satInView) {
        static const SystemRange systems[] = {
            {1, 54, "GPS"}, {65, 92, "GLO"}, {161, 197, "BD2"}, {101, 136, "Galileo"}};
        const bool enabled[] = {m_opt.gps, m_opt.glonass, m_opt.bd2, m_opt.galileo};
        // Rows and lists grow as needed: a long satellite list is never cut.
        std::string prn = "<tr><td>PRN</td>", cn0 = "<tr><td>CN0</td>", el = "<tr><td>EL</td>",
                    az = "<tr><td>AZ</td>";
        std::string cells;
        std::string list;
        for (int k = 0; k < 4; ++k) {
            if (!enabled[k])
                continue;
            list.clear();
            for (int num = systems[k].first; num <= systems[k].last; ++num) {
                const SatSlot &sat = cur.gsv.sats[num];
                // A slot is kept only when its stored number matches its index and its elevation
                // is not negative; NaN fails the test too.
                if (sat.number != num || !(sat.elevation > -0.00001))
                    continue;
                const int e = roundHalfUp(sat.elevation);
                const int a = roundHalfUp(sat.azimuth);
                const int c = roundHalfUp(sat.cn0);
                if (m_opt.cn0Table) {
                    const std::pair<std::string *, int> cellsOf[] = {
                        {&prn, num}, {&cn0, c}, {&el, e}, {&az, a}};
                    for (const auto &x : cellsOf) {
                        *x.first += "<td>";
                        putInt(*x.first, x.second);
                        *x.first += "</td>";
                    }
                }
                if (m_opt.satInView) {
                    // Each satellite adds five comma-ended numbers: used flag, number, elevation,
                    // azimuth and CN0, narrowed to 8 and 16 bits. An example is "1,5,45,120,38,".
                    const int values[] = {cur.gsa.used[num] ? 1 : 0, num, static_cast<int8_t>(e),
                                          static_cast<int16_t>(a), static_cast<int16_t>(c)};
                    for (int x : values) {
                        putInt(list, x);
                        list += ',';
                    }
                }
            }
            // One sky-plot cell is written for each enabled system, even when its list is empty.
            if (m_opt.satInView) {
                cells += "<TD><A HREF='";
                cells += kSkyPlotPageUrl;
                cells += "?AppVer=1.5.0.3&Ver=2&Sat=";
                cells += list;
                cells += "&X=";
                putFixed(cells, v.lon, 5);
                cells += "&Y=";
                putFixed(cells, v.lat, 5);
                cells += "&time=";
                putClock(cells, v.hour, v.minute, v.second);
                cells += "&velocity=";
                putFixed(cells, v.speed, 1);
                cells += "&HDOP=";
                putFixed(cells, v.hdop, 3);
                cells += "&Height=";
                putFixed(cells, v.alt, 3);
                cells += "&GeoideHeight=0'><IMG SRC='";
                cells += kSkyPlotImageUrl;
                cells += "?Sat=";
                cells += list;
                cells += "' width=100 height=100>";
                cells += systems[k].label;
                cells += "</A></TD>";
            }
        }
        // The four rows collect the satellites of every enabled system into a single table.
        if (m_opt.cn0Table) {
            s += "<table border=\"1\" padding=\"1\">";
            s += prn;
            s += "</tr>";
            s += cn0;
            s += "</tr>";
            s += el;
            s += "</tr>";
            s += az;
            s += "</tr>";
            s += "</table>";
        }
        s += cells;
    }
    s += "</TR></TABLE>]]></description>\r\n";
    tabs(s, 3);
    s += "<styleUrl>#GI_H";
    putInt(s, n);
    s += "</styleUrl>\r\n";
    // In replay mode both the point and its segment carry the same timestamp.
    if (m_opt.replay)
        timeStamp(s, v);
    line(s, 3, "<Point>");
    tabs(s, 4);
    s += "<coordinates>";
    putCoordinates(s, v.lon, v.lat, v.alt);
    s += "</coordinates>\r\n";
    line(s, 3, "</Point>");
    line(s, 2, "</Placemark>");

    // Line segment back to the previous plotted epoch.
    double plat, plon, palt;
    // The segment runs from the current position to the previous epoch's position, which is found
    // with the same GGA-first rule.
    position(prev, plat, plon, palt);
    line(s, 2, "<Placemark>");
    line(s, 3, "<styleUrl>#GL_H</styleUrl>");
    if (m_opt.replay)
        timeStamp(s, v);
    line(s, 3, "<LineString>");
    line(s, 3, "<tessellate>1</tessellate>");
    tabs(s, 4);
    s += "<coordinates>";
    putCoordinates(s, v.lon, v.lat, v.alt);
    s += ' ';
    putCoordinates(s, plon, plat, palt);
    s += " </coordinates>\r\n";
    line(s, 3, "</LineString>");
    line(s, 2, "</Placemark>");
    line(s, 1, "</Document>");
    return s.size() - before;
}

bool writeKmlHeader(FILE *file, const PlotOptions &options)
{
    // A fresh writer is used here because header and footer text doesn't depend on the tag count.
    const std::string s = CKmlWriter(options).headerText();
    return fwrite(s.data(), 1, s.size(), file) == s.size();
}

bool writeKmlFooter(FILE *file, const PlotOptions &options, const NemaEpoch *lastPlotted)
{
    const std::string s = CKmlWriter(options).footerText(lastPlotted);
    return fwrite(s.data(), 1, s.size(), file) == s.size();
}

} // namespace vantrel
