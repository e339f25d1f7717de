// The message tables' parsing core: field tables, GSA, GSV, SNRSTAT, GYOACC, channel status, feed.

#include "MessageFeed.h"
#include "NmeaText.h"

#include <QtTest>

namespace
{

// Feeds lines (each "\n"-separated item gets "\r\n"; items starting with "$" are taken as they are,
// others get "$", a checksum and the line end).
void feedLines(MessageFeed &feed, const QString &lines)
{
    // SkipEmptyParts makes an empty string feed nothing, so an empty "before" column in
    // fieldTables leaves the feed untouched. It also means a trailing "\n" in a test string adds
    // no extra line.
    for (const QString &l : lines.split('\n', Qt::SkipEmptyParts)) {
        const QByteArray b = l.toLatin1();
        feed.feed(b.startsWith('$') ? b + "\r\n" : nmeaLine(b));
    }
}

// Reads one column of a table model as comma-joined text. Trailing empty cells are dropped, so
// expectations need not spell out unused rows, while empty cells in the middle stay as empty
// items, as in "1,,,,,0".
QString column(const MsgTableModel &m, int col)
{
    QStringList out;
    for (int r = 0; r < m.rowCount(); ++r)
        out << QString::fromLatin1(m.cell(r, col));
    // Only the tail is trimmed; an all-empty column becomes "", which is how a rejected line with
    // no earlier state is expected to look.
    while (!out.isEmpty() && out.last().isEmpty())
        out.removeLast();
    return out.join(',');
}

// Flattens every table into one string, each cell ended by '|' and each table by a newline, so two
// feeds can be compared in a single QCOMPARE whatever the table sizes.
QString allCells(const MessageFeed &feed)
{
    QString s;
    for (int t = 0; t < MessageFeed::TableCount; ++t) {
        const MsgTableModel &m = feed.table(t);
        for (int r = 0; r < m.rowCount(); ++r)
            for (int c = 0; c < m.columnCount(); ++c)
                s += QString::fromLatin1(m.cell(r, c)) + '|';
        s += '\n';
    }
    return s;
}

// Has 15 fields after the address, with fields 13 and 14 empty. Several tests use it as a fully
// accepted GGA line, and lineLength pads it to a given size.
const char *const GgaBody = "GPGGA,123519.00,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,,1.2";

} // namespace

class TestMessageTables : public QObject
{
    Q_OBJECT
private slots:
    // Each row feeds "before" first to set up earlier state, then "line". "table" is the
    // MessageFeed table that is checked, and "accepted" says whether onAccepted must report that
    // table for "line".
    void fieldTables_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("table");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("values"); // Value column after the line, trailing empties cut

        QTest::newRow("GPGGA 15 fields") << "" << GgaBody << int(MessageFeed::GGA) << true
                                         << "123519.00,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,,1.2";
        QTest::newRow("GNGGA") << ""
                               << "GNGGA,1,2,N,3,E,1,08,0.9,5,M,4,M,,," << int(MessageFeed::GGA) << true
                               << "1,2,N,3,E,1,08,0.9,5,M,4,M";
        // GBGGA also lands in the GGA table; the cells after "0" are empty and cut by column().
        QTest::newRow("GBGGA") << ""
                               << "GBGGA,1,,,,,0,,,,,,,,," << int(MessageFeed::GGA) << true << "1,,,,,0";
        // Taken raw, this line keeps its doubled '$', gets no checksum and is expected to reach no
        // table.
        QTest::newRow("$$GPGGA is no GGA")
            << "" << QString("$$") + GgaBody << int(MessageFeed::GGA) << false << "";
        // A line with 14 fields is accepted, and the 15th row keeps the 1.2 left by the full line
        // fed before it.
        QTest::newRow("GGA without VDOP keeps it")
            << GgaBody << "GPGGA,2,,,,,0,,,,,,,," << int(MessageFeed::GGA) << true << "2,,,,,0,,,,,,,,,1.2";
        // Thirteen fields are too few: the line is rejected and the table stays empty.
        QTest::newRow("GGA 13 fields") << ""
                                       << "GPGGA,2,,,,,0,,,,,,," << int(MessageFeed::GGA) << false << "";
        QTest::newRow("GLL") << ""
                             << "GPGLL,4916.45,N,12311.12,W,225444,A,A" << int(MessageFeed::GLL) << true
                             << "4916.45,N,12311.12,W,225444,A,A";
        // Without the eighth field the GLL line is rejected.
        QTest::newRow("GLL NMEA 2 without mode")
            << ""
            << "GPGLL,4916.45,N,12311.12,W,225444,A" << int(MessageFeed::GLL) << false << "";
        QTest::newRow("RMC 12 fields")
            << ""
            << "GPRMC,1,A,2,N,3,E,0.1,54.7,191194,020.3,E,A" << int(MessageFeed::RMC) << true
            << "1,A,2,N,3,E,0.1,54.7,191194,020.3,E,A";
        // A 13th field does not reject the line; only the first 12 reach the table.
        QTest::newRow("RMC 13 fields shows 12")
            << ""
            << "GNRMC,1,A,2,N,3,E,0.1,54.7,191194,,,A,V" << int(MessageFeed::RMC) << true
            << "1,A,2,N,3,E,0.1,54.7,191194,,,A";
        QTest::newRow("VTG") << ""
                             << "GPVTG,054.7,T,034.4,M,005.5,N,010.2,K,A" << int(MessageFeed::VTG) << true
                             << "054.7,T,034.4,M,005.5,N,010.2,K,A";
        // Both the GN and the GP talker feed the same DHV table.
        QTest::newRow("DHV GN") << ""
                                << "GNDHV,1,2,3,4,5,6,7,8,9,10,K" << int(MessageFeed::DHV) << true
                                << "1,2,3,4,5,6,7,8,9,10,K";
        QTest::newRow("DHV GP") << ""
                                << "GPDHV,1,2,3,4,5,6,7,8,9,10,K" << int(MessageFeed::DHV) << true
                                << "1,2,3,4,5,6,7,8,9,10,K";
        QTest::newRow("NAVPOS 10 fields")
            << ""
            << "NAVPOS,1,2,3,16,4,5,6,7,8,9" << int(MessageFeed::NAVPOS) << true << "1,2,3,16,4,5,6,7,8,9";
        // The 9-field form fills rows 0 to 2 and 4 to 9, skipping row 3, which keeps the 16 from
        // the earlier 10-field line.
        QTest::newRow("NAVPOS 9 fields keeps row 3")
            << "NAVPOS,1,2,3,16,4,5,6,7,8,9"
            << "NAVPOS,a,b,c,x,y,z,lat,lon,h" << int(MessageFeed::NAVPOS) << true
            << "a,b,c,16,x,y,z,lat,lon,h";
        // NAVPOS is recognised only without a talker prefix.
        QTest::newRow("NAVPOS with a talker")
            << ""
            << "GPNAVPOS,1,2,3,16,4,5,6,7,8,9" << int(MessageFeed::NAVPOS) << false << "";
        QTest::newRow("NAVVEL") << ""
                                << "NAVVEL,1,2,3,4,5,6,7" << int(MessageFeed::NAVVEL) << true
                                << "1,2,3,4,5,6,7";
        QTest::newRow("NAVTIME") << ""
                                 << "NAVTIME,1,2,3,4,5,6,7,8,9,10,11,12" << int(MessageFeed::NAVTIME) << true
                                 << "1,2,3,4,5,6,7,8,9,10,11,12";
        QTest::newRow("NAVACC") << ""
                                << "NAVACC,1,A,3,4,5" << int(MessageFeed::NAVACC) << true << "1,A,3,4,5";
        // Four fields are one short, so nothing is accepted.
        QTest::newRow("NAVACC short") << ""
                                      << "NAVACC,1,A,3,4" << int(MessageFeed::NAVACC) << false << "";
        QTest::newRow("MAPFB 10 fields")
            << ""
            << "MAPFB,1,2,3,4,5,6,7,8,9,10" << int(MessageFeed::MAPFB) << true << "1,2,3,4,5,6,7,8,9,10";
        // Fields past the tenth are dropped and the line still counts as accepted.
        QTest::newRow("MAPFB more fields") << ""
                                           << "MAPFB,1,2,3,4,5,6,7,8,9,10,11,12" << int(MessageFeed::MAPFB)
                                           << true << "1,2,3,4,5,6,7,8,9,10";
        // The line is given raw: feedLines adds only CR LF, and cell 9 must read "10" with no line
        // end in it.
        QTest::newRow("MAPFB without checksum, no line end in the cell")
            << ""
            << "$MAPFB,1,2,3,4,5,6,7,8,9,10" << int(MessageFeed::MAPFB) << true << "1,2,3,4,5,6,7,8,9,10";
        // A rejected line leaves the table exactly as the earlier full line set it.
        QTest::newRow("MAPFB 8 fields keeps the table")
            << "MAPFB,1,2,3,4,5,6,7,8,9,10"
            << "MAPFB,a,b,c,d,e,f,g,h" << int(MessageFeed::MAPFB) << false << "1,2,3,4,5,6,7,8,9,10";
        // Each of the 14 fields goes to its own row.
        QTest::newRow("GYOACC rows") << ""
                                     << "GYOACC,1,2,3,4,5,6,7,8,9,10,11,12,13,14" << int(MessageFeed::GYOACC)
                                     << true << "1,2,3,4,5,6,7,8,9,10,11,12,13,14";
    }
    // Checks which table reports a line and what that table's first column holds afterwards.
    void fieldTables()
    {
        QFETCH(QString, before);
        QFETCH(QString, line);
        QFETCH(int, table);
        QFETCH(bool, accepted);
        QFETCH(QString, values);

        MessageFeed feed;
        feedLines(feed, before);
        QList<int> taken;
        // The hook is installed only after "before" is fed, so only acceptances of the tested line
        // are counted.
        feed.onAccepted = [&](int t, const char *, int) { taken << t; };
        feedLines(feed, line);
        // A line is its own table's or nobody's.
        QCOMPARE(taken, accepted ? QList<int>{table} : QList<int>{});
        // Checked even for rejected lines, so a rejection must also leave the earlier contents
        // untouched.
        QCOMPARE(column(feed.table(table), 0), values);
    }

    // By the rows below, column 0 holds GPS ids, 1 the system id 4 ids, 2 GLONASS and 3 Galileo;
    // "ids" is the expected column text.
    void gsa_data()
    {
        QTest::addColumn<QString>("lines");
        QTest::addColumn<int>("col");
        QTest::addColumn<QString>("ids");

        // The second sentence replaces the first one's twelve ids rather than adding to them, and
        // leading zeros are dropped ("05" becomes "5").
        QTest::newRow("one system, no system id, 6 GPS")
            << "GPGSA,A,3,01,02,03,04,05,06,07,08,09,10,11,12,1,1,1\nGPGSA,A,3,05,07,09,13,15,20,,,,,,,1.5,0."
               "9,1.2"
            << 0 << "5,7,9,13,15,20";
        // With system id 1, the later, shorter list replaces the earlier one, so satellites 1 to 4
        // vanish from the column.
        QTest::newRow("system id 1 and a satellite that left the fix")
            << "GNGSA,A,3,01,02,03,04,05,06,07,08,09,10,,,1,1,1,1\nGNGSA,A,3,05,07,09,13,15,20,,,,,,,1.5,0.9,"
               "1.2,1"
            << 0 << "5,7,9,13,15,20";
        // A system id 1 sentence that lists no satellites leaves the GPS column empty.
        QTest::newRow("system id 1 listing none empties GPS")
            << "GNGSA,A,3,01,02,03,,,,,,,,,,1,1,1,1\nGNGSA,A,3,,,,,,,,,,,,,1.5,0.9,1.2,1" << 0 << "";
        QTest::newRow("system id 4 is BDS") << "GNGSA,A,3,07,10,,,,,,,,,,,1.5,0.9,1.2,4" << 1 << "7,10";
        // The system id 3 sentence must not touch column 2, which keeps only the system id 2 ids.
        QTest::newRow("system id 2 is GLONASS, 3 Galileo")
            << "GNGSA,A,3,70,71,,,,,,,,,,,1,1,1,2\nGNGSA,A,3,03,,,,,,,,,,,,1,1,1,3" << 2 << "70,71";
        // Without a system id, ids in the 70s are placed in the GLONASS column by their value.
        QTest::newRow("no system id: GLONASS by value") << "GNGSA,A,3,70,71,,,,,,,,,,,1,1,1" << 2 << "70,71";
        // Likewise, ids above 100 are placed in column 3.
        QTest::newRow("no system id: Galileo by value")
            << "GNGSA,A,3,101,102,,,,,,,,,,,1,1,1" << 3 << "101,102";
        // The QZSS ids 193 and up share column 0 with GPS id 1 and are expected as the listed
        // numbers, in input order.
        QTest::newRow("QZSS beside GPS ids")
            << "GPGSA,A,3,01,193,194,195,199,,,,,,,,1,1,1" << 0 << "1,33,34,36,35";
        // After one sentence with system id 3, six further sentences without it still leave "3" in
        // column 3.
        QTest::newRow("four sentences without Galileo empty its column")
            << "GNGSA,A,3,03,,,,,,,,,,,,1,1,1,3\n"
               "GNGSA,A,3,01,,,,,,,,,,,,1,1,1,1\nGNGSA,A,3,01,,,,,,,,,,,,1,1,1,1\nGNGSA,A,3,01,,,,,,,,,,,,1,"
               "1,1,1\n"
               "GNGSA,A,3,01,,,,,,,,,,,,1,1,1,1\nGNGSA,A,3,01,,,,,,,,,,,,1,1,1,1\nGNGSA,A,3,01,,,,,,,,,,,,1,"
               "1,1,1"
            << 3 << "3";
        // A seventh sentence without system id 3 empties column 3.
        QTest::newRow("... and after the fourth without it")
            << "GNGSA,A,3,03,,,,,,,,,,,,1,1,1,3\n"
               "GNGSA,A,3,01,,,,,,,,,,,,1,1,1,1\nGNGSA,A,3,01,,,,,,,,,,,,1,1,1,1\nGNGSA,A,3,01,,,,,,,,,,,,1,"
               "1,1,1\n"
               "GNGSA,A,3,01,,,,,,,,,,,,1,1,1,1\nGNGSA,A,3,01,,,,,,,,,,,,1,1,1,1\nGNGSA,A,3,01,,,,,,,,,,,,1,"
               "1,1,1\n"
               "GNGSA,A,3,01,,,,,,,,,,,,1,1,1,1"
            << 3 << "";
        // The second sentence has 17 parts against the first one's 18, so it is ignored and the
        // first list stands.
        QTest::newRow("wrong part count ignored")
            << "GPGSA,A,3,05,07,,,,,,,,,,,1,1,1\nGPGSA,A,3,09,,,,,,,,,,,,1,1" << 0 << "5,7";
    }
    // Feeds all the lines and compares one column of the GSA model.
    void gsa()
    {
        QFETCH(QString, lines);
        QFETCH(int, col);
        QFETCH(QString, ids);
        MessageFeed feed;
        feedLines(feed, lines);
        QCOMPARE(column(feed.gsa(), col), ids);
    }

    // "count" is the satellite count once a later non-GSV line has closed the burst, and only the
    // listed rows are checked here; gsv() checks every later row for emptiness.
    void gsv_data()
    {
        QTest::addColumn<QString>("lines");
        QTest::addColumn<int>("count");
        QTest::addColumn<QStringList>("rows"); // "constellation|sv|elv|az|cn0|cn0b|rrggbb", from row 0

        // Three sentences announce 10 satellites as 4 + 4 + 2 blocks; in every row below, an RMC
        // line follows and closes the burst.
        const QString gps3 = "GPGSV,3,1,10,01,40,083,46,02,17,308,41,12,07,344,39,14,22,228,45\n"
                             "GPGSV,3,2,10,15,12,100,40,17,50,200,41,19,60,300,42,20,70,111,43\n"
                             "GPGSV,3,3,10,22,20,222,30,24,30,240,31\n";
        QTest::newRow("10 GPS then RMC")
            << gps3 + "GPRMC,1,V,,,,,,,,,,N" << 10
            << QStringList{"GPS|01|40|083|46||cdffcd", "GPS|02|17|308|41||cdffcd"};
        // The signal id 8 sentence adds no row. It puts C/N0 33 beside sv 12 as the second value,
        // so the count stays 2. A bare "GPRMC" with no fields still closes the burst.
        QTest::newRow("second signal by its sv only")
            << "GPGSV,1,1,02,05,12,083,46,12,07,344,39,1\nGPGSV,1,1,01,12,07,344,33,8\nGPRMC" << 2
            << QStringList{"GPS|05|12|083|46||cdffcd", "GPS|12|07|344|39|33|cdffcd"};
        // A signal id of "B" is read as a hex digit and gives sv 05 its second C/N0 of 40, so row
        // 1 stays empty and white.
        QTest::newRow("signal id is a hex digit")
            << "GAGSV,1,1,01,05,12,083,46,7\nGAGSV,1,1,01,05,12,083,40,B\nGPRMC" << 1
            << QStringList{"GAL|05|12|083|46|40|cdcdff", "||||||ffffff"};
        // The second burst starts with a primary GLONASS block. It replaces row 0, and the empty
        // fifth cell shows that the earlier second value 33 is gone.
        QTest::newRow("a primary block clears the old second C/N0")
            << "GPGSV,1,1,01,05,12,083,46,1\nGPGSV,1,1,01,05,12,083,33,8\nGPRMC\n"
               "GLGSV,1,1,01,70,10,100,20,1\nGPRMC"
            << 1 << QStringList{"GLO|70|10|100|20||bddeff", "||||||ffffff"};
        // Rows from the QZ talker get no constellation name and white as their colour.
        QTest::newRow("unknown talker row is white")
            << "GPGSV,1,1,01,05,12,083,46\nGPRMC\nQZGSV,1,1,01,193,12,083,46\nGPRMC" << 1
            << QStringList{"|193|12|083|46||ffffff"};
        // Both the BD and the GB talker are named BDS and get the same colour.
        QTest::newRow("BD and GB are BDS")
            << "BDGSV,1,1,01,05,12,083,46\nGBGSV,1,1,01,06,12,083,46\nGPRMC" << 2
            << QStringList{"BDS|05|12|083|46||ffdebd", "BDS|06|12|083|46||ffdebd"};
        // Four empty fields still make one satellite row, with the GPS name and colour.
        QTest::newRow("empty fields take a row")
            << "GPGSV,1,1,01,,,,\nGPRMC" << 1 << QStringList{"GPS||||||cdffcd"};
        // "GPGSV,1,1,00" and a block without C/N0 are both ignored, so the RMC after them keeps
        // the single row of the first burst.
        QTest::newRow("bad part count is no burst")
            << "GPGSV,1,1,01,05,12,083,46\nGPRMC\nGPGSV,1,1,00\nGPGSV,1,1,01,05,12,083\nGPRMC" << 1
            << QStringList{"GPS|05|12|083|46||cdffcd"};
    }
    // Compares the listed rows cell by cell plus colour, then checks that every row from "count"
    // up is empty and white.
    void gsv()
    {
        QFETCH(QString, lines);
        QFETCH(int, count);
        QFETCH(QStringList, rows);
        MessageFeed feed;
        feedLines(feed, lines);
        const GSVModel &m = feed.gsv();
        QCOMPARE(m.satelliteCount(), count);
        for (int r = 0; r < rows.size(); ++r) {
            QStringList got;
            for (int c = 0; c < m.columnCount(); ++c)
                got << QString::fromLatin1(m.cell(r, c));
            // The colour is written as lowercase hex padded to six digits, matching the last item
            // of each expected row.
            got << QString::number(m.rowColour(r), 16).rightJustified(6, '0');
            QCOMPARE(got.join('|'), rows[r]);
        }
        // Rows the last burst did not reach are empty and white.
        for (int r = count; r < GSVModel::RowCount; ++r) {
            QCOMPARE(m.rowColour(r), GSVModel::White);
            for (int c = 0; c < m.columnCount(); ++c)
                QVERIFY(m.cell(r, c).isEmpty());
        }
    }

    // Twenty sentences of four satellites announce 80, sv 1 to 80. After the RMC closes the burst,
    // the count is expected to stop at 71, with sv 71 in row 70.
    void gsvBurstGrowsPast72()
    {
        MessageFeed feed;
        for (int i = 0; i < 20; ++i)
            feedLines(feed, QString("GPGSV,20,%1,80,%2,1,2,3,%3,1,2,3,%4,1,2,3,%5,1,2,3")
                                .arg(i + 1)
                                .arg(4 * i + 1)
                                .arg(4 * i + 2)
                                .arg(4 * i + 3)
                                .arg(4 * i + 4));
        feedLines(feed, "GPRMC");
        QCOMPARE(feed.gsv().satelliteCount(), 71);
        QCOMPARE(feed.gsv().cell(70, 1), QByteArray("71"));
    }

    // Each of the four values drives one row, which is expected as "image:text". "accepted" says
    // whether onAccepted fired.
    void snrstat_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("states"); // images and texts after the line

        QTest::newRow("3,3,3,2")
            << "SNRSTAT,3,3,3,2" << true
            << "green:Initialization Completed|green:Calibrated|blue:Need to Speed Up the "
               "Car|blue:Map Data Used";
        QTest::newRow("-1,-1,0,-1")
            << "SNRSTAT,-1,-1,0,-1" << true
            << "red:IMU Error|red:ODO Error|red:Calibrating|red:Map Feedback Protocol is "
               "not configured ";
        // The 5 in the second field is out of range. Row 0 is still updated to "Closed", the other
        // rows stay blank, and the line is not reported as accepted.
        QTest::newRow("0,5,0,0 updates INS only")
            << "SNRSTAT,0,5,0,0" << false << "white:Closed|white:|white:|white:";
        // Rows 0 and 1 are updated, the value 4 stops processing at row 2, and row 3 stays blank.
        QTest::newRow("install 4 stops at its row")
            << "SNRSTAT,1,2,4,0" << false
            << "yellow:Initializing|blue:Initialization Completed|white:|white:";
        // The third value 1 gives "CN0 Low" in row 2, and the 3 in the last field leaves row 3
        // untouched.
        QTest::newRow("map 3 stops at its row")
            << "SNRSTAT,1,1,1,3" << false << "yellow:Initializing|yellow:Initializing|white:CN0 Low|white:";
        // A non-number in the first field rejects the line before any row changes.
        QTest::newRow("not a number") << "SNRSTAT,x,1,1,1" << false << "white:|white:|white:|white:";
        // Five values are one too many; every row stays blank.
        QTest::newRow("five fields") << "SNRSTAT,1,1,1,1,1" << false << "white:|white:|white:|white:";
    }
    // Joins the image and text cells of each row in order.
    void snrstat()
    {
        QFETCH(QString, line);
        QFETCH(bool, accepted);
        QFETCH(QString, states);
        MessageFeed feed;
        bool took = false;
        feed.onAccepted = [&](int, const char *, int) { took = true; };
        feedLines(feed, line);
        QCOMPARE(took, accepted);
        QStringList got;
        for (int r = 0; r < SNRSTATModel::RowCount; ++r)
            got << QString::fromLatin1(feed.snrstat().cell(r, 0) + ":" + feed.snrstat().cell(r, 1));
        QCOMPARE(got.join('|'), states);
    }

    void gyoaccCycle()
    {
        // Switches debug output off for this test; the rules are reset at its end.
        QLoggingCategory::setFilterRules("default.debug=false");
        MessageFeed feed;
        GYOACCModel &m = feed.gyoacc();
        // Sample i carries i / 1000 in the fourth field and i in the twelfth; all other fields
        // stay fixed.
        auto sample = [&](int i) {
            feedLines(feed,
                      QString("GYOACC,090624,000653.10,0.0123,%1,-0.002,100,1.5,-9.8,0.1,100,35,%2,100,0")
                          .arg(i * 0.001)
                          .arg(i));
        };
        for (int i = 1; i <= 60; ++i)
            sample(i);
        QCOMPARE(m.sampleCount(), 60);
        // The sample index counts from 0 whatever the fields hold, so 60 samples span 0 to 59.
        QCOMPARE(m.values(GYOACCModel::SampleIndex).first(), 0.0);
        QCOMPARE(m.values(GYOACCModel::SampleIndex).last(), 59.0);
        // 0.0123 is shown as 12.3: gyro readings are scaled by 1000.
        QCOMPARE(m.values(GYOACCModel::GyroX).last(), 12.3);
        QCOMPARE(m.values(GYOACCModel::Pulses).last(), 60.0);
        double lo, hi;
        // The gyro values are -2 (from -0.002), 1 to 60 (from i / 1000) and 12.3. The range is
        // widened by 1 on each side: -3 to 61.
        m.yRange(GYOACCModel::AngularVelocity, &lo, &hi);
        QCOMPARE(lo, -3.0);
        QCOMPARE(hi, 61.0);
        // The acceleration fields 1.5, -9.8 and 0.1 give -9.8 to 1.5, widened by 1 to -10.8 and
        // 2.5.
        m.yRange(GYOACCModel::Acceleration, &lo, &hi);
        QCOMPARE(lo, -10.8);
        QCOMPARE(hi, 2.5);
        // The pulse values 1 to 60, widened by 1, give 0 to 61.
        m.yRange(GYOACCModel::PulseNumber, &lo, &hi);
        QCOMPARE(lo, 0.0);
        QCOMPARE(hi, 61.0);
        // The 61st sample starts a new cycle at index 0.
        sample(61);
        // Only the new sample remains, at index 0, holding pulse value 61.
        QCOMPARE(m.sampleCount(), 1);
        QCOMPARE(m.values(GYOACCModel::SampleIndex).first(), 0.0);
        QCOMPARE(m.values(GYOACCModel::Pulses).first(), 61.0);
        // Another part count adds no sample and changes no row.
        feedLines(feed, "GYOACC,1,2,3,4,5,6,7,8,9,10,11,12,13");
        QCOMPARE(m.sampleCount(), 1);
        // Row 11 still shows "61" from the twelfth field of the last accepted sample.
        QCOMPARE(m.cell(11, 0), QByteArray("61"));
        // Once the samples are cleared, the empty set gives the default range of -1 to 1.
        m.clearSamples();
        m.yRange(GYOACCModel::AngularVelocity, &lo, &hi);
        QCOMPARE(lo, -1.0);
        QCOMPARE(hi, 1.0);
        // An empty rule string puts back the default logging filters for the tests that follow.
        QLoggingCategory::setFilterRules(QString());
    }

    // The cells are the 20 columns of one channel row, and channel n is expected in row n - 1.
    void channelStatus_data()
    {
        QTest::addColumn<QString>("lines");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("cells"); // cells 0..19 of the row, "|"-joined

        // P4 = 2^30 gives S / 4 = 1031250 Hz before the IF; P8 = 2^30 and P10 = 1000 give a code
        // frequency of 1023000 x 1e-6 x 1031250 - 1023000 = 31968.75 Hz.
        const QString gps =
            "$PSTAT,3,7,0,1073741824,2147483648,6,7,1073741824,1073741824,1000,0000001F,1,45.50,"
            "14,00,16,17,18,1f";
        // Column 3 is P4 / 2^32 × 4125000 + 511500 = 1542750; column 4 is P5 / 2^32 = 0.5 and
        // column 8 is P9 / 2^32 = 0.25. P16 shows in column 13 ahead of P14 and P15, and P17 and
        // P18 fill columns 16 and 17. Values under 1000 are right-justified to eight characters.
        QTest::newRow("GPS L1 conversions")
            << gps + "\n$PMEND,1,2,3,4,5" << 2
            << "3|7|GPSL1|1542750.000|   0.500|6|7|31968.750|   0.250|1000|0000001F|1|45.50|16|14|00|17|18||";
        // A PMEND with one field does not publish the channel line fed before it, so row 0 stays
        // empty.
        QTest::newRow("PMEND with one field waits")
            << "$PSTAT,1,8,52,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0\n$PMEND,1" << 0 << "";
        // A three-field PMEND publishes the row. P10 = 0 gives a code frequency of 0.000 instead
        // of a computed value.
        QTest::newRow("P10 = 0 after PMEND")
            << "$PSTAT,1,8,52,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0\n$PMEND,1,2,3" << 0
            << "1|8|GLOL1|   0.000|   0.000|0|0|   0.000|   0.000|0|0|0|0|0|0|0|0|0||";
        // With the same P4 as GPS, GLONASS slot 10 gives 1031250 - 1125000 = -93750 Hz, while slot
        // 8 with P4 = 0 gives 0.
        QTest::newRow("GLONASS slot 10 is 1125000 Hz below slot 8")
            << "$PSTAT,1,10,52,1073741824,0,0,0,0,0,0,0,0,0,0,0,0,0\n$PMEND,1,2,3" << 0
            << "1|10|GLOL1|-93750.000|   0.000|0|0|   0.000|   0.000|0|0|0|0|0|0|0||||";
        // The 17-part line for channel 3 replaces the row, but 17 and 18 from the first line stay
        // in columns 16 and 17. With P4 = 0, column 3 becomes 511500.
        QTest::newRow("17 parts keep columns 16 and 17")
            << gps + "\n$PMEND,1,2,3\n$PSTAT,3,7,0,0,0,0,0,0,0,0,0,0,0,0,0,9\n$PMEND,1,2,3" << 2
            << "3|7|GPSL1|511500.000|   0.000|0|0|   0.000|   0.000|0|0|0|0|9|0|0|17|18||";
        // A PMEND with no channel line since the previous PMEND empties row 2.
        QTest::newRow("a channel not reported is emptied") << gps + "\n$PMEND,1,2,3\n$PMEND,1,2,3" << 2 << "";
        // Two channel lines for channel 3 before one PMEND: the later one, with signal type 34,
        // fills the row.
        QTest::newRow("the later line of a channel wins")
            << gps + "\n$PSTAT,3,9,34,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0\n$PMEND,1,2,3" << 2
            << "3|9|BD2B1|   0.000|   0.000|0|0|   0.000|   0.000|0|0|0|0|0|0|0|0|0||";
        // Signal type 99 has no name, so the row stays empty.
        QTest::newRow("unknown signal type")
            << "$PSTAT,1,8,99,0,0,0,0,0,0,0,0,0,0,0,0,0,0\n$PMEND,1,2,3" << 0 << "";
        // Sixteen parts are too few, and the row stays empty.
        QTest::newRow("16 parts") << "$PSTAT,1,8,0,0,0,0,0,0,0,0,0,0,0,0,0\n$PMEND,1,2,3" << 0 << "";
        // A non-number in P8 rejects the line, while the next case shows P5 read as 0 instead.
        QTest::newRow("P8 not a number")
            << "$PSTAT,1,8,0,0,0,0,0,x,0,0,0,0,0,0,0,0,0\n$PMEND,1,2,3" << 0 << "";
        QTest::newRow("P5 not a number counts as 0")
            << "$PSTAT,1,8,0,0,x,0,0,0,0,0,0,0,0,0,0,0,0\n$PMEND,1,2,3" << 0
            << "1|8|GPSL1|511500.000|   0.000|0|0|   0.000|   0.000|0|0|0|0|0|0|0||||";
    }
    // An empty expectation becomes 19 '|' characters, that is, all 20 cells empty.
    void channelStatus()
    {
        QFETCH(QString, lines);
        QFETCH(int, row);
        QFETCH(QString, cells);
        MessageFeed feed;
        feedLines(feed, lines);
        QStringList got;
        for (int c = 0; c < ChannelStatusModel::Columns; ++c)
            got << QString::fromLatin1(feed.channelStatus().cell(row, c));
        QCOMPARE(got.join('|'), cells.isEmpty() ? QString(19, '|') : cells);
    }

    // Channel ids 0 and 129 are expected to be rejected, with a debug message.
    void channelIdOutOfRange_data()
    {
        QTest::addColumn<int>("channel");
        QTest::newRow("0") << 0;
        QTest::newRow("129") << 129;
    }
    void channelIdOutOfRange()
    {
        QFETCH(int, channel);
        MessageFeed feed;
        bool took = false;
        feed.onAccepted = [&](int, const char *, int) { took = true; };
        // The expected debug text must appear, and ignoreMessage also keeps it out of the test
        // log.
        QTest::ignoreMessage(QtDebugMsg, qPrintable(QString("channel id error: %1").arg(channel)));
        // Fed without a PMEND: the channel line itself must not fire onAccepted when its id is out
        // of range.
        feed.feed(QString("$PSTAT,%1,8,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0\r\n").arg(channel).toLatin1());
        QVERIFY(!took);
    }

    void sampleRate()
    {
        MessageFeed feed;
        feed.channelStatus().setSampleRate(8250000);
        feedLines(feed, "$PSTAT,1,8,0,1073741824,0,0,0,0,0,0,0,0,0,0,0,0,0\n$PMEND,1,2,3");
        // 8250000 / 4 = 2062500 from P4 = 2^30, plus 511500, gives 2574000.
        QCOMPARE(feed.channelStatus().cell(0, 3), QByteArray("2574000.000"));
    }

    void feedSplitsAtCrLf()
    {
        // The log mixes a noise line, an empty line from the extra "\r\n", a raw PSTAT/PMEND pair
        // and a final 14-field GGA.
        const QByteArray log =
            nmeaLine(GgaBody) + "noise\r\n" + nmeaLine("GPGSV,1,1,01,05,12,083,46") + "\r\n" +
            nmeaLine("GNRMC,1,A,2,N,3,E,0.1,54.7,191194,,,A,V") +
            nmeaLine("GPGSA,A,3,05,07,,,,,,,,,,,1,1,1") + nmeaLine("SNRSTAT,1,1,0,0") +
            "$PSTAT,3,7,0,5,6,6,7,8,9,1000,0000001F,1,45.50,14,00,16,17,18,1f\r\n$PMEND,1,2,3\r\n" +
            nmeaLine("GPGGA,1,,,,,0,,,,,,,,");
        MessageFeed whole;
        QList<int> wholeTaken;
        whole.onAccepted = [&](int t, const char *, int) { wholeTaken << t; };
        whole.feed(log);
        MessageFeed bytes;
        QList<int> bytesTaken;
        QByteArrayList lines;
        bytes.onAccepted = [&](int t, const char *l, int n) {
            bytesTaken << t;
            lines << QByteArray(l, n);
        };
        // Feeding one byte at a time splits every line across many feed calls, yet the hook order
        // and every table must match the single feed.
        for (char c : log)
            bytes.feed(&c, 1);
        QCOMPARE(bytesTaken, wholeTaken);
        QCOMPARE(allCells(bytes), allCells(whole));
        // Eight lines are expected to be accepted; the noise line and the empty line are not among
        // the candidates that count.
        QCOMPARE(wholeTaken.size(), 8);
        // The accepted line keeps its line end for the raw pane.
        QCOMPARE(lines.first(), nmeaLine(GgaBody));
        // The final GGA ends in CR LF, so no partial text is left waiting.
        QVERIFY(whole.pendingText().isEmpty());
    }

    void longTextIsBounded()
    {
        MessageFeed feed;
        bool took = false;
        // "took" tracks only whether the latest accepted line went to the GGA table.
        feed.onAccepted = [&](int t, const char *, int) { took = t == MessageFeed::GGA; };
        // 32 × 64 KiB gives 2 MiB of text with no line end.
        const QByteArray junk(64 * 1024, 'x');
        for (int i = 0; i < 32; ++i) {
            feed.feed(junk);
            QVERIFY(feed.pendingText().size() <= LineSplitter<QByteArray>::Limit);
        }
        // The CR LF ends the junk, and the GGA line that follows must still be accepted with
        // nothing left pending.
        feed.feed("\r\n" + nmeaLine(GgaBody));
        QVERIFY(took);
        QVERIFY(feed.pendingText().isEmpty());
    }

    // The length counts the whole line, including '$', the checksum and CR LF. 1023 characters are
    // expected to be accepted and 1024 rejected.
    void lineLength_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("1023 characters") << 1023 << true;
        QTest::newRow("1024 characters") << 1024 << false;
    }
    void lineLength()
    {
        QFETCH(int, length);
        QFETCH(bool, accepted);
        QByteArray line = nmeaLine(GgaBody);
        // The zeros go in after "$GPGGA," (7 characters), so the line grows inside the time field.
        line.insert(7, QByteArray(length - line.size(), '0')); // a long time field
        QCOMPARE(line.size(), length);
        MessageFeed feed;
        bool took = false;
        feed.onAccepted = [&](int, const char *, int) { took = true; };
        feed.feed(line);
        QCOMPARE(took, accepted);
    }

    // takeChanges returns the rows changed since the last call and clears them.
    void changesAreNotedOnce()
    {
        MessageFeed feed;
        feedLines(feed, GgaBody);
        const QVector<int> first = feed.table(MessageFeed::GGA).takeChanges();
        // GgaBody has 15 fields; fields 13 and 14 are empty, like the initial cells, so only 13
        // rows count as changed.
        QCOMPARE(first.size(), 13); // two empty fields stay as they were
        feedLines(feed, QString(GgaBody).replace("123519.00", "123520.00"));
        // Only the time field differs in the second line, so only row 0 is noted.
        QCOMPARE(feed.table(MessageFeed::GGA).takeChanges(), QVector<int>{0});
        QVERIFY(!feed.table(MessageFeed::GGA).hasChanges());
    }
};

// No application object is created; these tests use only the models.
QTEST_APPLESS_MAIN(TestMessageTables)
#include "tst_message_tables.moc"
