#include "kmlwriter.h"

#include <cstdarg>
#include <cstring>

namespace vantrel
{

namespace
{

#if defined(__GNUC__)
__attribute__((format(printf, 2, 3)))
#endif
void appendf(std::string &s, const char *fmt, ...)
{
    char buf[512];
    va_list ap;
    va_start(ap, fmt);
    const int n = vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    if (n < 0)
        return;
    if (static_cast<size_t>(n) < sizeof buf) {
        s.append(buf, static_cast<size_t>(n));
        return;
    }
    const size_t old = s.size();
    s.resize(old + static_cast<size_t>(n) + 1);
    va_start(ap, fmt);
    vsnprintf(&s[old], static_cast<size_t>(n) + 1, fmt, ap);
    va_end(ap);
    s.resize(old + static_cast<size_t>(n));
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

constexpr const char *kEol = "\r\n";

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
    v.sats = gga && e.gga.satsUsed > 0 ? e.gga.satsUsed : 0;
    v.quality = gga ? e.gga.quality : 49;
    v.hdop = e.seen[KindGSA] ? e.gsa.hdop : (gga ? e.gga.hdop : 0.0);
    if (e.seen[KindSNRSTAT]) {
        v.ins = e.snrstat.ins;
        v.odo = e.snrstat.odo;
        v.install = e.snrstat.install;
        v.map = e.snrstat.map;
    }
    return v;
}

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
    appendf(s, "<when>%04d-%02d-%02dT%02d:%02d:%02dZ</when>\r\n", v.year + 2000, v.month, v.day, v.hour,
            v.minute, v.second);
    line(s, 3, "</TimeStamp>");
}

struct SystemRange {
    int first, last;
    const char *label;
};

} // namespace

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

uint32_t CKmlWriter::dim(uint32_t color, double factor)
{
    uint32_t out = 0xff000000u;
    for (int shift = 0; shift < 24; shift += 8) {
        const uint32_t b = (color >> shift) & 0xffu;
        out |= (static_cast<uint32_t>(static_cast<double>(b) * factor) & 0xffu) << shift;
    }
    return out;
}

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
    line(s, 1, "<StyleMap id=\"GL_H\">");
    line(s, 2, "<Pair>");
    line(s, 3, "<key>normal</key>");
    line(s, 3, "<styleUrl>#L_N</styleUrl>");
    line(s, 2, "</Pair>");
    line(s, 2, "<Pair>");
    line(s, 3, "<key>highlight</key>");
    line(s, 3, "<styleUrl>#L_H</styleUrl>");
    line(s, 2, "</Pair>");
    line(s, 1, "</StyleMap>");
    return s;
}

std::string CKmlWriter::footerText(const NemaEpoch *last) const
{
    std::string s = "<Document><name>End</name><Placemark><name>E</name><Style><IconStyle><scale>1.0</scale>"
                    "<Icon><href>";
    s += kMarkerIconHref;
    s += "</href></Icon></IconStyle></Style>";
    if (last) {
        double lat, lon, alt;
        position(*last, lat, lon, alt);
        appendf(s, "<Point><coordinates>%.6f,%.6f,%.1f</coordinates></Point>", lon, lat, alt);
    }
    s += "</Placemark></Document>";
    line(s, 1, "</Folder>");
    line(s, 0, "</kml>");
    return s;
}

void CKmlWriter::iconLines(std::string &s, const char *scale, int quality, int sats, double course,
                           uint32_t iconColor) const
{
    if (m_opt.course && course < 719.0) {
        tabs(s, 2);
        appendf(s, "<heading>%lf</heading>\r\n", course);
        tabs(s, 3);
        appendf(s, "<color>%x</color>\r\n", iconColor);
        tabs(s, 3);
        appendf(s, "<scale>%s</scale>\r\n", scale);
        line(s, 3, "<Icon>");
        tabs(s, 3);
        s += "<href>";
        s += kTrackArrowHref;
        s += "</href>\r\n";
        line(s, 3, "</Icon>");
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
    default:
        return;
    }
    // Images exist for 0 to 99 satellites.
    const int icon = sats > kMaxIconCount ? kMaxIconCount : sats;
    tabs(s, 3);
    appendf(s, "<color>%x</color>\r\n", color);
    tabs(s, 3);
    appendf(s, "<scale>%s</scale>\r\n", scale);
    line(s, 3, "<Icon>");
    tabs(s, 3);
    appendf(s, "<href>%s/%s%d.png</href>\r\n", kIconsFolder, prefix, icon);
    line(s, 3, "</Icon>");
}

size_t CKmlWriter::writeEpoch(std::string &s, const NemaEpoch &cur, const NemaEpoch &prev, bool first)
{
    const size_t before = s.size();
    m_tag = first ? 1 : m_tag + 1;
    const int n = m_tag;
    const EpochValues v = valuesOf(cur);

    if (first) {
        s += "<Document><name>Start</name><Placemark><name>S</name><Style><IconStyle><scale>1.0</scale>"
             "<Icon><href>";
        s += kMarkerIconHref;
        s += "</href></Icon></IconStyle></Style>";
        appendf(s, "<Point><coordinates>%.6f,%.6f,%.1f</coordinates></Point></Placemark></Document>", v.lon,
                v.lat, v.alt);
    }
    line(s, 1, "<Document>");
    tabs(s, 2);
    appendf(s, "<name>Tag%d</name>\r\n", n);

    uint32_t iconColor = m_opt.iconColor;
    if (cur.seen[KindSNRSTAT] && cur.snrstat.ins > 3)
        iconColor &= 0x6fffffffu;
    static const struct {
        const char *prefix;
        const char *scale;
    } styles[] = {{"I_N", "0.6"}, {"I_H", "1.0"}};
    for (const auto &st : styles) {
        tabs(s, 1);
        appendf(s, "<Style id=\"%s%d\">\r\n", st.prefix, n);
        line(s, 2, "<IconStyle>");
        iconLines(s, st.scale, v.quality, v.sats, v.course, iconColor);
        line(s, 2, "</IconStyle>");
        line(s, 1, "</Style>");
    }
    tabs(s, 1);
    appendf(s, "<StyleMap id=\"GI_H%d\">\r\n", n);
    line(s, 2, "<Pair>");
    line(s, 3, "<key>normal</key>");
    tabs(s, 3);
    appendf(s, "<styleUrl>#I_N%d</styleUrl>\r\n", n);
    line(s, 2, "</Pair>");
    line(s, 2, "<Pair>");
    line(s, 3, "<key>highlight</key>");
    tabs(s, 3);
    appendf(s, "<styleUrl>#I_H%d</styleUrl>\r\n", n);
    line(s, 2, "</Pair>");
    line(s, 1, "</StyleMap>");

    // Point placemark with its description.
    line(s, 2, "<Placemark>");
    tabs(s, 3);
    s += "<description><![CDATA[<TABLE><TR><TD width=1000>";
    if (cur.seen[KindINSPVA] && cur.inspva.solutionGood && m_opt.span) {
        const InspvaBlock &a = cur.inspva;
        appendf(s,
                "Tag%d,%02d%02d%02d,%02d:%02d:%02d.%d,Sat:%d,Qua:%c,Mode:%c<BR>Lat:%.6f,Lon:%.6f,H:%.1fm, "
                "V:%.1fm/s,C:%0.1f,HDOP:%0.1f<BR>ve:%.1f,vn:%.1f,vu:%.1f,Roll:%.1f,Pitch:%.1f,Yaw:%.1f",
                n, v.year, v.month, v.day, v.hour, v.minute, v.second, v.ms, v.sats, v.quality + 48,
                v.mode + 55, v.lat, v.lon, v.alt, v.speed, v.course, v.hdop, a.velEast, a.velNorth, a.velUp,
                a.roll, a.pitch, a.azimuth);
    } else {
        appendf(
            s,
            "Tag%d,%02d%02d%02d,%02d:%02d:%02d.%d,Sat:%d,Qua:%c,Mode:%c,INS:%d,ODO:%d,Install:%d,MAP:%d<BR>"
            "Lat:%.6f,Lon:%.6f,H:%.1fm, V:%.1fm/s,C:%0.1f,HDOP:%0.1f",
            n, v.year, v.month, v.day, v.hour, v.minute, v.second, v.ms, v.sats, v.quality + 48, v.mode + 55,
            v.ins, v.odo, v.install, v.map, v.lat, v.lon, v.alt, v.speed, v.course, v.hdop);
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
                if (sat.number != num || !(sat.elevation > -0.00001))
                    continue;
                const int e = roundHalfUp(sat.elevation);
                const int a = roundHalfUp(sat.azimuth);
                const int c = roundHalfUp(sat.cn0);
                if (m_opt.cn0Table) {
                    appendf(prn, "<td>%d</td>", num);
                    appendf(cn0, "<td>%d</td>", c);
                    appendf(el, "<td>%d</td>", e);
                    appendf(az, "<td>%d</td>", a);
                }
                if (m_opt.satInView) {
                    appendf(list, "%d,%d,%d,%d,%d,", cur.gsa.used[num] ? 1 : 0, num,
                            static_cast<int>(static_cast<int8_t>(e)),
                            static_cast<int>(static_cast<int16_t>(a)),
                            static_cast<int>(static_cast<int16_t>(c)));
                }
            }
            if (m_opt.satInView) {
                cells += "<TD><A HREF='";
                cells += kSkyPlotPageUrl;
                cells += "?AppVer=1.5.0.3&Ver=2&Sat=";
                cells += list;
                appendf(
                    cells,
                    "&X=%.5f&Y=%.5f&time=%02d:%02d:%02d&velocity=%.1f&HDOP=%.3f&Height=%.3f&GeoideHeight=0'>"
                    "<IMG SRC='",
                    v.lon, v.lat, v.hour, v.minute, v.second, v.speed, v.hdop, v.alt);
                cells += kSkyPlotImageUrl;
                cells += "?Sat=";
                cells += list;
                cells += "' width=100 height=100>";
                cells += systems[k].label;
                cells += "</A></TD>";
            }
        }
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
    appendf(s, "<styleUrl>#GI_H%d</styleUrl>\r\n", n);
    if (m_opt.replay)
        timeStamp(s, v);
    line(s, 3, "<Point>");
    tabs(s, 4);
    appendf(s, "<coordinates>%.8f,%.8f,%.2f</coordinates>\r\n", v.lon, v.lat, v.alt);
    line(s, 3, "</Point>");
    line(s, 2, "</Placemark>");

    // Line segment back to the previous plotted epoch.
    double plat, plon, palt;
    position(prev, plat, plon, palt);
    line(s, 2, "<Placemark>");
    line(s, 3, "<styleUrl>#GL_H</styleUrl>");
    if (m_opt.replay)
        timeStamp(s, v);
    line(s, 3, "<LineString>");
    line(s, 3, "<tessellate>1</tessellate>");
    tabs(s, 4);
    appendf(s, "<coordinates>%.8f,%.8f,%.2f %.8f,%.8f,%.2f </coordinates>\r\n", v.lon, v.lat, v.alt, plon,
            plat, palt);
    line(s, 3, "</LineString>");
    line(s, 2, "</Placemark>");
    line(s, 1, "</Document>");
    return s.size() - before;
}

bool writeKmlHeader(FILE *file, const PlotOptions &options)
{
    const std::string s = CKmlWriter(options).headerText();
    return fwrite(s.data(), 1, s.size(), file) == s.size();
}

bool writeKmlFooter(FILE *file, const PlotOptions &options, const NemaEpoch *lastPlotted)
{
    const std::string s = CKmlWriter(options).footerText(lastPlotted);
    return fwrite(s.data(), 1, s.size(), file) == s.size();
}

} // namespace vantrel
