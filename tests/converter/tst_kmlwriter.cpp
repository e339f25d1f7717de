/*
 * Checks CKmlWriter's output text piece by piece: fixture sentences go through CNemaDecoder to
 * build epochs, and the header, the per-epoch blocks and the footer are compared with exact
 * expected text or searched for exact fragments. block() checks that writeEpoch appends to text
 * already in a string and returns the appended length. iconStyle() cuts out one Style element so
 * that colour and icon checks stay focused. The last tests compare formatFixed with snprintf over
 * many values, and check that a C numeric locale with a decimal comma changes none of the numbers
 * written.
 */
#include "NmeaText.h"
#include "colors.h"
#include "kmlwriter.h"

#include <QtTest>
#include <clocale>

using namespace vantrel;

namespace
{

// An epoch read from sentences, the way the converter fills it.
NemaEpoch epochOf(const QList<QByteArray> &bodies, bool hasSnrStat = false)
{
    CNemaDecoder d;
    d.setHasSnrStat(hasSnrStat);
    for (const QByteArray &b : bodies) {
        // Bodies starting with '#' are already whole lines and only get CRLF; the others go
        // through nmeaLine.
        const QByteArray line = b.startsWith('#') ? b + "\r\n" : nmeaLine(b);
        const int r = d.feedLine(line.constData(), static_cast<size_t>(line.size()));
        // Every fixture line must return 1 from feedLine. Otherwise the run aborts, so a typo
        // cannot silently drop a sentence from an epoch.
        if (r != 1)
            qFatal("fixture sentence not taken: %s", line.constData());
    }
    return d.epoch();
}

// 3110.0000 is ddmm.mmmm, giving 31 + 10/60 = 31.166667, and 12130.0000 gives 121.5. The speed of
// 10.0 knots appears as V:5.1m/s, and the date 150324 as 240315.
const QByteArray kRmc = "GPRMC,083015.20,A,3110.0000,N,12130.0000,E,10.0,45.5,150324,,,A";
const QByteArray kGga = "GPGGA,083015.20,3110.0000,N,12130.0000,E,1,07,0.9,12.3,M,8.0,M,,";
// When this GSA is in the epoch, its 1.1 becomes the HDOP shown in place of GGA's 0.9. Epochs
// without GSA show 0.9.
const QByteArray kGsa = "GNGSA,A,3,05,,,,,,,,,,,,1.8,1.1,1.5";
const QByteArray kGsv = "GPGSV,1,1,02,05,45,120,40,12,10.6,300.4,33.5";

// Table and sky plot are off so blocks stay short. Colours are KML aabbggrr values.
PlotOptions plainOptions()
{
    PlotOptions o;
    o.title = "run1";
    o.iconColor = 0xff0000ff; // Red
    o.lineColor = 0xffffff00; // Aqua
    o.cn0Table = false;
    o.satInView = false;
    return o;
}

QString text(const std::string &s)
{
    return QString::fromStdString(s);
}

std::string block(CKmlWriter &w, const NemaEpoch &cur, const NemaEpoch &prev, bool first)
{
    // The "before" prefix checks that writeEpoch appends without clearing or rewriting earlier
    // text. Its return value must equal the appended length, and only the new text is returned.
    std::string s = "before";
    const size_t n = w.writeEpoch(s, cur, prev, first);
    if (n != s.size() - 6 || s.compare(0, 6, "before") != 0)
        qFatal("epoch text not appended as counted");
    return s.substr(6);
}

std::string iconStyle(const std::string &kml, const char *id)
{
    // Returns the text from `<Style id="<id>` up to, but not including, the next </Style>.
    const size_t a = kml.find(std::string("<Style id=\"") + id);
    const size_t b = kml.find("</Style>", a);
    return kml.substr(a, b - a);
}

} // namespace

// Each slot builds its own writer. Tag numbers grow per writeEpoch call on one writer, so a second
// block on the same writer becomes Tag2.
class TestKmlWriter : public QObject
{
    Q_OBJECT

private slots:
    void header();
    void firstEpochBlock();
    void courseReplayAndSpan();
    void colours_data();
    void colours();
    void courseArrowOrQuality();
    void epochWithoutRmc();
    void satelliteTableAndSkyPlot();
    void longSatelliteListsStayWhole();
    void footer();
    void titleIsEscaped();
    void fixedNumbersMatchPrintf();
    void numbersIgnoreDecimalCommaLocale();
};

void TestKmlWriter::header()
{
    PlotOptions o = plainOptions();
    // The named colour passes through kmlColor and comes out as ff800000. It is used with width 7
    // in both line styles that the GL_H map, used by every segment, points to.
    o.lineColor = kmlColor(kNamedColors[namedColorIndex("Navy")].value);
    o.lineSize = 7;
    const QString expected =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
        "<kml xmlns=\"http://www.opengis.net/kml/2.2\" xmlns:gx=\"http://www.google.com/kml/ext/2.2\" "
        "xmlns:kml=\"http://www.opengis.net/kml/2.2\" xmlns:atom=\"http://www.w3.org/2005/Atom\">\r\n"
        "<Folder>\r\n"
        "\t<name>run1</name>\r\n"
        "\t<open>0</open>\r\n"
        "\t<Style id=\"L_N\">\r\n"
        "\t\t<LineStyle>\r\n"
        "\t\t\t<color>ff800000</color>\r\n"
        "\t\t\t<width>7</width>\r\n"
        "\t\t</LineStyle>\r\n"
        "\t</Style>\r\n"
        "\t<Style id=\"L_H\">\r\n"
        "\t\t<LineStyle>\r\n"
        "\t\t\t<color>ff800000</color>\r\n"
        "\t\t\t<width>7</width>\r\n"
        "\t\t</LineStyle>\r\n"
        "\t</Style>\r\n"
        "\t<StyleMap id=\"GL_H\">\r\n"
        "\t\t<Pair>\r\n"
        "\t\t\t<key>normal</key>\r\n"
        "\t\t\t<styleUrl>#L_N</styleUrl>\r\n"
        "\t\t</Pair>\r\n"
        "\t\t<Pair>\r\n"
        "\t\t\t<key>highlight</key>\r\n"
        "\t\t\t<styleUrl>#L_H</styleUrl>\r\n"
        "\t\t</Pair>\r\n"
        "\t</StyleMap>\r\n";
    QCOMPARE(text(CKmlWriter(o).headerText()), expected);
}

void TestKmlWriter::firstEpochBlock()
{
    // With first set, a Start marker using 6-decimal coordinates and a 1-decimal altitude comes
    // before Tag1. Its icon is ICONS/7.png, scaled 0.6 normally and 1.0 when highlighted. Because
    // prev is the same epoch, the segment joins the point to itself.
    CKmlWriter w(plainOptions());
    const NemaEpoch e = epochOf({kRmc, kGga, kGsa, kGsv});
    const QString expected =
        QString(
            "<Document><name>Start</name><Placemark><name>S</name><Style><IconStyle><scale>1.0</scale>"
            "<Icon><href>%1</href></Icon></IconStyle></Style><Point><coordinates>121.500000,31.166667,12.3"
            "</coordinates></Point></Placemark></Document>")
            .arg(kMarkerIconHref) +
        "\t<Document>\r\n"
        "\t\t<name>Tag1</name>\r\n"
        "\t<Style id=\"I_N1\">\r\n"
        "\t\t<IconStyle>\r\n"
        "\t\t\t<color>ff0000ff</color>\r\n"
        "\t\t\t<scale>0.6</scale>\r\n"
        "\t\t\t<Icon>\r\n"
        "\t\t\t<href>ICONS/7.png</href>\r\n"
        "\t\t\t</Icon>\r\n"
        "\t\t</IconStyle>\r\n"
        "\t</Style>\r\n"
        "\t<Style id=\"I_H1\">\r\n"
        "\t\t<IconStyle>\r\n"
        "\t\t\t<color>ff0000ff</color>\r\n"
        "\t\t\t<scale>1.0</scale>\r\n"
        "\t\t\t<Icon>\r\n"
        "\t\t\t<href>ICONS/7.png</href>\r\n"
        "\t\t\t</Icon>\r\n"
        "\t\t</IconStyle>\r\n"
        "\t</Style>\r\n"
        "\t<StyleMap id=\"GI_H1\">\r\n"
        "\t\t<Pair>\r\n"
        "\t\t\t<key>normal</key>\r\n"
        "\t\t\t<styleUrl>#I_N1</styleUrl>\r\n"
        "\t\t</Pair>\r\n"
        "\t\t<Pair>\r\n"
        "\t\t\t<key>highlight</key>\r\n"
        "\t\t\t<styleUrl>#I_H1</styleUrl>\r\n"
        "\t\t</Pair>\r\n"
        "\t</StyleMap>\r\n"
        "\t\t<Placemark>\r\n"
        "\t\t\t<description><![CDATA[<TABLE><TR><TD width=1000>Tag1,240315,08:30:15.200,Sat:7,Qua:1,Mode:A,"
        "INS:0,ODO:0,Install:0,MAP:0<BR>Lat:31.166667,Lon:121.500000,H:12.3m, V:5.1m/s,C:45.5,HDOP:1.1</TD>"
        "</TR></TABLE>]]></description>\r\n"
        "\t\t\t<styleUrl>#GI_H1</styleUrl>\r\n"
        "\t\t\t<Point>\r\n"
        "\t\t\t\t<coordinates>121.50000000,31.16666667,12.30</coordinates>\r\n"
        "\t\t\t</Point>\r\n"
        "\t\t</Placemark>\r\n"
        "\t\t<Placemark>\r\n"
        "\t\t\t<styleUrl>#GL_H</styleUrl>\r\n"
        "\t\t\t<LineString>\r\n"
        "\t\t\t<tessellate>1</tessellate>\r\n"
        "\t\t\t\t<coordinates>121.50000000,31.16666667,12.30 121.50000000,31.16666667,12.30 "
        "</coordinates>\r\n"
        "\t\t\t</LineString>\r\n"
        "\t\t</Placemark>\r\n"
        "\t</Document>\r\n";
    QCOMPARE(text(block(w, e, e, true)), expected);
    // One writeEpoch call leaves the tag counter at 1.
    QCOMPARE(w.tagNumber(), 1);
}

void TestKmlWriter::courseReplayAndSpan()
{
    PlotOptions o = plainOptions();
    o.course = true;
    o.replay = true;
    o.span = true;
    CKmlWriter w(o);
    const NemaEpoch first = epochOf({kRmc, kGga});
    // 3110.0010 and 12130.0020 give 31.16668333 and 121.50003333. The INSPVAA values print with
    // one decimal, so 1.25 shows as vn:1.2, 0.05 as vu:0.1 and 270.25 as Yaw:270.2.
    const NemaEpoch second = epochOf(
        {"GPRMC,083016.00,A,3110.0010,N,12130.0020,E,0.0,45.5,150324,,,D",
         "GPGGA,083016.00,3110.0010,N,12130.0020,E,2,07,0.9,12.5,M,8.0,M,,",
         "#INSPVAA,COM1;2300,1000.0,31.1,121.5,12.0,1.25,-2.5,0.05,0.5,-1.5,270.25,INS_SOLUTION_GOOD*x"});
    block(w, first, first, true);
    const std::string s = block(w, second, first, false);
    QVERIFY(s.find("<Document><name>Start</name>") == std::string::npos);
    QVERIFY(s.find("<name>Tag2</name>") != std::string::npos);
    // Course arrow in both icon styles.
    const std::string arrow = std::string("\t\t<heading>45.500000</heading>\r\n"
                                          "\t\t\t<color>ff0000ff</color>\r\n"
                                          "\t\t\t<scale>0.6</scale>\r\n"
                                          "\t\t\t<Icon>\r\n"
                                          "\t\t\t<href>") +
                              kTrackArrowHref + "</href>\r\n\t\t\t</Icon>\r\n";
    QVERIFY2(iconStyle(s, "I_N2").find(arrow) != std::string::npos, s.c_str());
    QVERIFY(iconStyle(s, "I_H2").find("<scale>1.0</scale>") != std::string::npos);
    // Time stamps on the point and on the line segment.
    const std::string stamp =
        "\t\t<TimeStamp>\r\n\t\t\t<when>2024-03-15T08:30:16Z</when>\r\n\t\t\t</TimeStamp>\r\n";
    const size_t at = s.find(stamp);
    QVERIFY(at != std::string::npos);
    // Searching again from just past the first stamp proves there are two stamps, one for the
    // point and one for the segment.
    QVERIFY(s.find(stamp, at + 1) != std::string::npos);
    QVERIFY(s.find("<styleUrl>#GI_H2</styleUrl>\r\n" + stamp + "\t\t\t<Point>") != std::string::npos);
    // Attitude and velocity from the good INSPVA solution.
    QVERIFY(s.find("<TD width=1000>Tag2,240315,08:30:16.0,Sat:7,Qua:2,Mode:D<BR>Lat:31.166683,Lon:121.500033,"
                   "H:12.5m, V:0.0m/s,C:45.5,HDOP:0.9<BR>ve:-2.5,vn:1.2,vu:0.1,Roll:0.5,Pitch:-1.5,Yaw:270.2"
                   "</TD>") != std::string::npos);
    // The segment runs from this epoch back to the previous one.
    QVERIFY(
        s.find("<coordinates>121.50003333,31.16668333,12.50 121.50000000,31.16666667,12.30 </coordinates>") !=
        std::string::npos);
}

// Columns are the named colour, the GGA quality, the SNRSTAT INS value (-1 for no line) and the
// expected color element, left empty when no icon is drawn. Qualities 2, 4 and 5 scale the colour
// by 0.6, 0.8 and 0.4, so red ff becomes 99, cc and 66. INS 4 at quality 1 changes only the alpha,
// to 6f.
void TestKmlWriter::colours_data()
{
    QTest::addColumn<QString>("colour");
    QTest::addColumn<QByteArray>("quality");
    QTest::addColumn<int>("ins");
    QTest::addColumn<QString>("style");
    QTest::newRow("red q1") << "Red" << QByteArray("1") << -1 << "<color>ff0000ff</color>";
    QTest::newRow("red q6") << "Red" << QByteArray("6") << -1 << "<color>ff0000ff</color>";
    QTest::newRow("red q2 dimmed 0.6") << "Red" << QByteArray("2") << -1 << "<color>ff000099</color>";
    QTest::newRow("red q4 dimmed 0.8") << "Red" << QByteArray("4") << -1 << "<color>ff0000cc</color>";
    QTest::newRow("red q5 dimmed 0.4") << "Red" << QByteArray("5") << -1 << "<color>ff000066</color>";
    QTest::newRow("white q2") << "White" << QByteArray("2") << -1 << "<color>ff999999</color>";
    QTest::newRow("black q1 no leading zeros")
        << "Black" << QByteArray("1") << -1 << "<color>ff000000</color>";
    QTest::newRow("red q1 INS 4") << "Red" << QByteArray("1") << 4 << "<color>6f0000ff</color>";
    QTest::newRow("red q1 INS 3") << "Red" << QByteArray("1") << 3 << "<color>ff0000ff</color>";
    QTest::newRow("red q2 INS 4 dimmed") << "Red" << QByteArray("2") << 4 << "<color>ff000099</color>";
    QTest::newRow("q3 empty style") << "Red" << QByteArray("3") << -1 << "";
    QTest::newRow("q8 empty style") << "Red" << QByteArray("8") << -1 << "";
}

void TestKmlWriter::colours()
{
    QFETCH(QString, colour);
    QFETCH(QByteArray, quality);
    QFETCH(int, ins);
    QFETCH(QString, style);
    PlotOptions o = plainOptions();
    o.iconColor = kmlColor(kNamedColors[namedColorIndex(colour.toLatin1().constData())].value);
    CKmlWriter w(o);
    QList<QByteArray> bodies{kRmc, "GPGGA,083015.20,3110.0000,N,12130.0000,E," + quality +
                                       ",07,0.9,12.3,M,8.0,M,,"};
    // The SNRSTAT's first field carries the row's INS value; the epoch is built without
    // setHasSnrStat.
    if (ins >= 0)
        bodies << "SNRSTAT," + QByteArray::number(ins) + ",1,0,0";
    const NemaEpoch e = epochOf(bodies);
    const std::string s = iconStyle(block(w, e, e, true), "I_N1");
    if (style.isEmpty()) {
        // No icon leaves exactly an empty IconStyle inside I_N1.
        QCOMPARE(text(s), QString("<Style id=\"I_N1\">\r\n\t\t<IconStyle>\r\n\t\t</IconStyle>\r\n\t"));
    } else {
        QVERIFY2(s.find(style.toStdString()) != std::string::npos, s.c_str());
        // Qualities 2, 4 and 5 take the icon set with the matching prefix; the others use the
        // plain set.
        const char *prefix = quality == "2" ? "2_" : quality == "4" ? "4_" : quality == "5" ? "5_" : "";
        QVERIFY(s.find(std::string("<href>ICONS/") + prefix + "7.png</href>") != std::string::npos);
    }
}

void TestKmlWriter::courseArrowOrQuality()
{
    PlotOptions o = plainOptions();
    o.course = true;
    // An empty RMC course (720) falls back to the quality icon.
    CKmlWriter w(o);
    // The course field between speed 0.0 and date is empty.
    const NemaEpoch noCourse = epochOf({"GPRMC,083015.20,A,3110.0000,N,12130.0000,E,0.0,,150324,,,A", kGga});
    std::string s = block(w, noCourse, noCourse, true);
    QVERIFY(s.find("<heading>") == std::string::npos);
    QVERIFY(s.find("<href>ICONS/7.png</href>") != std::string::npos);
    // Without RMC the course is 0: an arrow heading north.
    const NemaEpoch noRmc = epochOf({kGga});
    // The RMC-less epoch is the second on this writer, with the first as its previous epoch.
    s = block(w, noRmc, noCourse, false);
    QVERIFY(s.find("\t\t<heading>0.000000</heading>\r\n") != std::string::npos);
}

void TestKmlWriter::epochWithoutRmc()
{
    PlotOptions o = plainOptions();
    o.replay = true;
    CKmlWriter w(o);
    const NemaEpoch e = epochOf({kGga});
    const std::string s = block(w, e, e, true);
    // Without RMC, the date prints as -1-1-1 in the cell and 1999--1--1 in the time stamp. The
    // mode is x, and speed and course are 0.0.
    QVERIFY(s.find("Tag1,-1-1-1,08:30:15.200,Sat:7,Qua:1,Mode:x,INS:0") != std::string::npos);
    QVERIFY(s.find("V:0.0m/s,C:0.0,HDOP:0.9</TD>") != std::string::npos);
    QVERIFY(s.find("<when>1999--1--1T08:30:15Z</when>") != std::string::npos);

    // Without GGA: altitude 0 and quality 'a', which draws no icon.
    CKmlWriter w2(plainOptions());
    const NemaEpoch r = epochOf({kRmc});
    const std::string t = block(w2, r, r, true);
    QVERIFY(t.find("Sat:0,Qua:a,Mode:A") != std::string::npos);
    QVERIFY(t.find("<coordinates>121.50000000,31.16666667,0.00</coordinates>") != std::string::npos);
    QVERIFY(t.find("<IconStyle>\r\n\t\t</IconStyle>") != std::string::npos);
}

void TestKmlWriter::satelliteTableAndSkyPlot()
{
    PlotOptions o = plainOptions();
    o.cn0Table = true;
    o.satInView = true;
    CKmlWriter w(o);
    // The GLONASS satellite has a negative elevation. It does not appear in the table, and the GLO
    // and BD2 sky plot links have empty Sat lists.
    const NemaEpoch e = epochOf({kRmc, kGga, kGsa, kGsv, "GLGSV,1,1,01,70,-5,10,20"});
    const std::string s = block(w, e, e, true);
    // The GPS list is compared as a whole string. In the links, X and Y use 5 decimals, and HDOP
    // and Height use 3.
    const std::string list = "1,5,45,120,40,0,12,11,300,34,";
    const std::string cell = [&](const std::string &l, const char *label) {
        return std::string("<TD><A HREF='") + kSkyPlotPageUrl + "?AppVer=1.5.0.3&Ver=2&Sat=" + l +
               "&X=121.50000&Y=31.16667&time=08:30:15&velocity=5.1&HDOP=1.100&Height=12.300&GeoideHeight=0'>"
               "<IMG SRC='" +
               kSkyPlotImageUrl + "?Sat=" + l + "' width=100 height=100>" + label + "</A></TD>";
    }(list, "GPS");
    const std::string expected =
        "HDOP:1.1</TD><table border=\"1\" padding=\"1\"><tr><td>PRN</td><td>5</td><td>12</td></tr>"
        "<tr><td>CN0</td><td>40</td><td>34</td></tr><tr><td>EL</td><td>45</td><td>11</td></tr>"
        "<tr><td>AZ</td><td>120</td><td>300</td></tr></table>" +
        cell + std::string("<TD><A HREF='") + kSkyPlotPageUrl +
        "?AppVer=1.5.0.3&Ver=2&Sat=&X=121.50000&Y=31.16667&time=08:30:15&velocity=5.1&HDOP=1.100&Height=12."
        "300"
        "&GeoideHeight=0'><IMG SRC='" +
        kSkyPlotImageUrl + "?Sat=' width=100 height=100>GLO</A></TD><TD><A HREF='" + kSkyPlotPageUrl +
        "?AppVer=1.5.0.3&Ver=2&Sat=&X=121.50000&Y=31.16667&time=08:30:15&velocity=5.1&HDOP=1.100&Height=12."
        "300"
        "&GeoideHeight=0'><IMG SRC='" +
        kSkyPlotImageUrl + "?Sat=' width=100 height=100>BD2</A></TD></TR></TABLE>]]></description>\r\n";
    QVERIFY2(s.find(expected) != std::string::npos, s.c_str());
}

void TestKmlWriter::longSatelliteListsStayWhole()
{
    // Every GPS, GLONASS and BDS slot in view: rows and lists far beyond 1,023 characters.
    QList<QByteArray> bodies{kRmc, kGga};
    auto gsv = [&](const QByteArray &talker, int first, int last) {
        for (int n = first; n <= last; n += 4) {
            QByteArray b = talker + "GSV,9,1,99";
            for (int k = n; k < n + 4 && k <= last; ++k)
                b += "," + QByteArray::number(k) + ",45,300,45";
            bodies << b;
        }
    };
    gsv("GP", 1, 32);
    gsv("GL", 65, 92);
    gsv("BD", 1, 37);
    PlotOptions o = plainOptions();
    o.cn0Table = true;
    o.satInView = true;
    CKmlWriter w(o);
    const NemaEpoch e = epochOf(bodies);
    const QString s = text(block(w, e, e, true));
    // GPS 1 to 32 gives 32 satellites, GLONASS 65 to 92 gives 28 and BDS 1 to 37 gives 37.
    // Elevation and CN0 are both 45, so each satellite adds two cells: 2*97 = 194.
    QCOMPARE(s.count("<td>45</td>"), 2 * (32 + 28 + 37));
    // BDS satellites 1 and 37 appear in the sky plot list as 161 and 197.
    const int bds = s.indexOf("Sat=0,161,45,300,45,");
    QVERIFY(bds > 0);
    // The list must reach 197 and the &X= that follows it, so neither the row nor the link was cut
    // short.
    QVERIFY(s.indexOf("0,197,45,300,45,&X=", bds) > bds);
}

void TestKmlWriter::footer()
{
    CKmlWriter w(plainOptions());
    const QString end = QString("<Document><name>End</name><Placemark><name>E</name><Style><IconStyle>"
                                "<scale>1.0</scale><Icon><href>%1</href></Icon></IconStyle></Style>")
                            .arg(kMarkerIconHref);
    // Nothing plotted: the marker has no position rather than a made-up one.
    QCOMPARE(text(w.footerText(nullptr)), end + "</Placemark></Document>\t</Folder>\r\n</kml>\r\n");
    const NemaEpoch e = epochOf({kRmc, kGga});
    QCOMPARE(text(w.footerText(&e)),
             end +
                 "<Point><coordinates>121.500000,31.166667,12.3</coordinates></Point></Placemark></Document>"
                 "\t</Folder>\r\n</kml>\r\n");
}

void TestKmlWriter::titleIsEscaped()
{
    PlotOptions o = plainOptions();
    o.title = "a&b<c>";
    // &, < and > in the title become entities in the folder name.
    QVERIFY(CKmlWriter(o).headerText().find("\t<name>a&amp;b&lt;c&gt;</name>\r\n") != std::string::npos);
}

void TestKmlWriter::fixedNumbersMatchPrintf()
{
    // Halfway cases, signs, zero and large values, then many values of every scale.
    QList<double> values{0.0,      -0.0,        0.5,        1.5,     2.5,       0.125,      -0.125,
                         0.0625,   1e-9,        -1e-9,      5e-7,    999999.95, 123456.785, 1e14 + 0.5,
                         -4.35e-5, 31.16666667, 121.500005, 9.99e14, 1e15,      3e-300,     -2.675};
    // The fixed seed makes the 20000 values repeatable. The scale runs from 1e-10 to 1e15, since
    // bounded excludes 16, and each value lies in [-scale, scale).
    QRandomGenerator rng(20240315);
    for (int i = 0; i < 20000; ++i) {
        const double scale = std::pow(10.0, rng.bounded(-10, 16));
        values << (rng.generateDouble() * 2 - 1) * scale;
    }
    for (double v : values) {
        for (int precision : {0, 1, 2, 3, 5, 6, 8}) {
            char expected[512];
            snprintf(expected, sizeof expected, "%.*f", precision, v);
            const std::string got = formatFixed(v, precision);
            if (got != expected)
                QFAIL(qPrintable(QString("%1 at %2: %3 instead of %4")
                                     .arg(v, 0, 'g', 17)
                                     .arg(precision)
                                     .arg(QString::fromStdString(got), expected)));
        }
    }
}

void TestKmlWriter::numbersIgnoreDecimalCommaLocale()
{
    // The dialog runs in the user's locale; a decimal comma must not reach the KML.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    bool comma = false;
    for (const char *name : {"de_DE.UTF-8", "fr_FR.UTF-8"})
        comma = comma || setlocale(LC_NUMERIC, name);
    if (!comma) {
        QProcess def;
        // Builds de_DE into the temporary folder so the test can run where no comma locale is
        // installed.
        def.start(QStringLiteral("localedef"),
                  {QStringLiteral("-i"), QStringLiteral("de_DE"), QStringLiteral("-f"),
                   QStringLiteral("UTF-8"), dir.filePath(QStringLiteral("de_DE.UTF-8"))});
        def.waitForFinished(60000);
        // LOCPATH makes glibc's setlocale look in the temporary folder. It is unset right away so
        // later lookups use the system paths again.
        qputenv("LOCPATH", QFile::encodeName(dir.path()));
        comma = setlocale(LC_NUMERIC, "de_DE.UTF-8");
        qunsetenv("LOCPATH");
    }
    if (!comma)
        QSKIP("no locale with a decimal comma could be set up");
    char probe[16];
    // Confirms through snprintf that the comma locale really is active while the writer runs.
    snprintf(probe, sizeof probe, "%.1f", 1.5);
    const QByteArray shown(probe);

    CKmlWriter w(plainOptions());
    const NemaEpoch e = epochOf({kRmc, kGga});
    const std::string first = block(w, e, e, true);
    const std::string footer = w.footerText(&e);
    // A value larger than any the random loop in fixedNumbersMatchPrintf draws, formatted under
    // the comma locale.
    const std::string huge = formatFixed(2.5e15, 1);
    // The locale is restored before any check, because a failing QCOMPARE returns early and would
    // leave the process in the comma locale.
    setlocale(LC_NUMERIC, "C");
    QCOMPARE(shown, QByteArray("1,5"));
    QVERIFY2(first.find("<coordinates>121.500000,31.166667,12.3</coordinates>") != std::string::npos,
             first.c_str());
    QVERIFY(first.find("<coordinates>121.50000000,31.16666667,12.30</coordinates>") != std::string::npos);
    QVERIFY2(footer.find("<coordinates>121.500000,31.166667,12.3</coordinates>") != std::string::npos,
             footer.c_str());
    QCOMPARE(QString::fromStdString(huge), QStringLiteral("2500000000000000.0"));
}

QTEST_APPLESS_MAIN(TestKmlWriter)
#include "tst_kmlwriter.moc"
