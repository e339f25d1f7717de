/*
 * Checks channelRowTexts, which turns one ChannelStatus into a row of 20 cell strings. A default
 * record gives only empty cells, and a filled record gives formatted numbers, a band name and
 * eight-digit hex flags. A slot of -1 blanks the slot and band cells. The rows test compares only
 * the leading cells that each data row lists.
 */
#include "ChannelRowTexts.h"

#include <QTest>

namespace
{

// Every field is set, some with values that show rounding: codeOffset 0.0626 is expected as
// "0.063" and hexFlags 0x1f as "0000001F".
ChannelStatus reported()
{
    ChannelStatus c;
    c.channel = 7;
    c.slotNumber = 3;
    c.signalType = 34;
    c.carrierOffset = -1234.5;
    c.scaled5 = 0.25;
    c.value6 = 1;
    c.value7 = 2;
    c.codeOffset = 0.0626;
    c.scaled9 = 0.5;
    c.value10 = 1000;
    c.hexFlags = 0x1f;
    c.value12 = 1234567;
    c.value13 = 44.126;
    c.value14 = 3.26;
    c.value15 = -2;
    c.value16 = 0.04;
    c.count17 = 12;
    c.value18 = 99.96;
    return c;
}

} // namespace

// Needed so ChannelStatus can be a QTest data column and be taken out with QFETCH.
Q_DECLARE_METATYPE(ChannelStatus)

class TestChannelRows : public QObject
{
    Q_OBJECT

private slots:
    void rows_data();
    void rows();
    void bandNames_data();
    void bandNames();
};

void TestChannelRows::rows_data()
{
    QTest::addColumn<ChannelStatus>("channel");
    QTest::addColumn<QStringList>("expected");
    QStringList empty;
    // A default ChannelStatus must give 20 empty cells, not zeros.
    for (int i = 0; i < 20; ++i)
        empty << QString();
    QTest::newRow("unset") << ChannelStatus() << empty;
    // signalType 34 names cell 2 "BD2B1", and value12 1234567 prints with six significant digits
    // as "1.23457e+06".
    QTest::newRow("reported") << reported()
                              << QStringList{"7",        "3",           "BD2B1", "-1234.500", "0.250",
                                             "1.000",    "2.000",       "0.063", "0.500",     "1000.000",
                                             "0000001F", "1.23457e+06", "44.13", "100.0",     "3.3",
                                             "-2.0",     "0.0",         "12",    "",          ""};
    ChannelStatus c = reported();
    // Only slotNumber changes, so the blank slot and band cells come from the -1 and not from the
    // signal type.
    c.slotNumber = -1;
    QTest::newRow("slot -1 empties 1 and 2") << c << QStringList{"7", "", "", "-1234.500"};
    // int(0x80000000u) is negative as an int, yet it must print as "80000000", while -1 leaves the
    // cell empty.
    const struct {
        const char *name;
        int flags;
        const char *text;
    } flags[] = {{"flags 127", 127, "0000007F"},
                 {"flags 255", 255, "000000FF"},
                 {"flags high bit", int(0x80000000u), "80000000"},
                 {"flags unset", -1, ""}};
    for (const auto &f : flags) {
        ChannelStatus withFlags;
        withFlags.hexFlags = f.flags;
        QStringList texts = empty;
        texts[10] = f.text;
        QTest::newRow(f.name) << withFlags << texts;
    }
}

void TestChannelRows::rows()
{
    QFETCH(ChannelStatus, channel);
    QFETCH(QStringList, expected);
    const QStringList row = channelRowTexts(channel);
    QCOMPARE(row.size(), 20);
    // A short expectation checks only its leading cells.
    QCOMPARE(row.mid(0, expected.size()), expected);
}

void TestChannelRows::bandNames_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("name");
    // Only some signal types have a band name; type 8 and -1 leave cell 2 empty.
    QTest::newRow("GPS L1") << 0 << "GPSL1";
    QTest::newRow("Galileo E1") << 5 << "GALE1";
    QTest::newRow("BDS B1") << 34 << "BD2B1";
    QTest::newRow("GLONASS L1") << 52 << "GLOL1";
    QTest::newRow("GPS L2 has no name here") << 8 << "";
    QTest::newRow("unset") << -1 << "";
}

void TestChannelRows::bandNames()
{
    QFETCH(int, type);
    QFETCH(QString, name);
    ChannelStatus c = reported();
    c.signalType = type;
    QCOMPARE(channelRowTexts(c).at(2), name);
}

QTEST_GUILESS_MAIN(TestChannelRows)
#include "tst_channel_rows.moc"
