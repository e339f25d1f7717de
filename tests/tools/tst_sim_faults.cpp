// The faults the simulated receiver makes in its answers on request, and its control lines.
#include "SimFaults.h"
#include "SimText.h"

#include <QTest>

class TestSimFaults : public QObject
{
    Q_OBJECT

private slots:
    void apply_data();
    void apply();
    void specs_data();
    void specs();
};

// Each row applies one fault spec of the form keyword:mode to the lines an answer would have. It
// records the resulting pieces as text: the bytes, then @ and the delay, then ~ and the pause
// after.
void TestSimFaults::apply_data()
{
    QTest::addColumn<QByteArray>("fault");
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QList<QByteArray>>("lines");
    QTest::addColumn<QByteArray>("text"); // pieces joined by "|", each with "@ms" when delayed or "~ms" pause
    const QList<QByteArray> nav = {SimText::sentence("CFGNAV,1000,1000,3")};
    const QList<QByteArray> ok = {"$OK\r\n"};
    QTest::newRow("no fault") << QByteArray() << QByteArray("CFGNAV") << nav << nav[0];
    // Keys match regardless of case, and a fault on another keyword leaves the answer unchanged.
    QTest::newRow("other key") << QByteArray("CFGSYS:silent") << QByteArray("cfgnav") << nav << nav[0];
    // silent yields no pieces, so the joined text is empty.
    QTest::newRow("silent") << QByteArray("cfgnav:silent") << QByteArray("CFGNAV") << nav << QByteArray();
    QTest::newRow("fail") << QByteArray("CFGNAV:fail") << QByteArray("CFGNAV") << ok
                          << QByteArray("$Fail\r\n");
    // fewer drops the last field and more appends ,0, each with a checksum recomputed as by
    // SimText::sentence.
    QTest::newRow("fewer") << QByteArray("CFGNAV:fewer") << QByteArray("CFGNAV") << nav
                           << SimText::sentence("CFGNAV,1000,1000");
    QTest::newRow("more") << QByteArray("CFGNAV:more") << QByteArray("CFGNAV") << nav
                          << SimText::sentence("CFGNAV,1000,1000,3,0");
    QTest::newRow("lower") << QByteArray("CFGNAV:lower") << QByteArray("CFGNAV") << nav
                           << SimText::sentence("cfgnav,1000,1000,3");
    QTest::newRow("noeol") << QByteArray("CFGNAV:noeol") << QByteArray("CFGNAV") << nav
                           << nav[0].left(nav[0].size() - 2);
    // late keeps the bytes and delays the piece by the given milliseconds; split sends two bytes,
    // pauses 300 ms, then sends the rest.
    QTest::newRow("late") << QByteArray("CFGNAV:late=1500") << QByteArray("CFGNAV") << ok
                          << QByteArray("$OK\r\n@1500");
    QTest::newRow("split") << QByteArray("CFGNAV:split") << QByteArray("CFGNAV") << ok
                           << QByteArray("$O~300|K\r\n");
}

void TestSimFaults::apply()
{
    QFETCH(QByteArray, fault);
    QFETCH(QByteArray, key);
    QFETCH(QList<QByteArray>, lines);
    QFETCH(QByteArray, text);
    SimFaults faults;
    // An empty fault leaves SimFaults with no setting.
    if (!fault.isEmpty())
        QVERIFY(faults.set(fault));
    QList<QByteArray> shown;
    for (const SimFaults::Piece &p : faults.apply(key, lines))
        shown << p.bytes + (p.delayMs ? "@" + QByteArray::number(p.delayMs) : QByteArray()) +
                     (p.pauseAfterMs ? "~" + QByteArray::number(p.pauseAfterMs) : QByteArray());
    QCOMPARE(shown.join('|'), text);
}

void TestSimFaults::specs_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("faultAccepted");
    QTest::newRow("fault") << QByteArray("fault CFGLARM:badsum\n") << int(SimControl::SetFault) << true;
    // A late mode without a number, an unknown mode, or a key containing $ is refused.
    QTest::newRow("late without number")
        << QByteArray("fault CFGLARM:late=") << int(SimControl::SetFault) << false;
    QTest::newRow("unknown mode") << QByteArray("fault CFGLARM:slow") << int(SimControl::SetFault) << false;
    QTest::newRow("bad key") << QByteArray("fault CFG$LARM:fail") << int(SimControl::SetFault) << false;
    // Only fault lines go on to the SetFault check below.
    QTest::newRow("clear") << QByteArray("clear all") << int(SimControl::ClearFault) << false;
    QTest::newRow("emit") << QByteArray("emit $OK") << int(SimControl::Emit) << false;
    QTest::newRow("unknown") << QByteArray("reboot now") << int(SimControl::None) << false;
}

void TestSimFaults::specs()
{
    QFETCH(QByteArray, line);
    QFETCH(int, kind);
    QFETCH(bool, faultAccepted);
    const SimControl c = SimControl::parse(line);
    QCOMPARE(int(c.kind), kind);
    if (c.kind == SimControl::SetFault) {
        SimFaults faults;
        QCOMPARE(faults.set(c.argument), faultAccepted);
        // A fault set under CFGLARM is found with a lower-case key.
        QCOMPARE(faults.has("cfglarm"), faultAccepted);
    }
}

QTEST_GUILESS_MAIN(TestSimFaults)
#include "tst_sim_faults.moc"
