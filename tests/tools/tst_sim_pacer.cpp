#include "SimOutputPacer.h"

#include <QtTest>

namespace
{

// Drains the pacer from time `from` to `to` in steps, as the program's loop does.
QByteArray drain(SimOutputPacer &p, double from, double to, double step = 0.005)
{
    QByteArray out;
    for (double t = from; t <= to + 1e-9; t += step) {
        for (;;) {
            const QByteArray b = p.available(t);
            if (b.isEmpty())
                break;
            out += b;
            p.consume(b.size());
        }
    }
    return out;
}

} // namespace

class TestSimPacer : public QObject
{
    Q_OBJECT

private slots:
    // The line carries baud / 10 bytes a second: a 9600 receiver really is slow.
    void rateFollowsBaud_data()
    {
        QTest::addColumn<int>("baud");
        QTest::newRow("9600") << 9600;
        QTest::newRow("115200") << 115200;
        QTest::newRow("230400") << 230400;
    }
    void rateFollowsBaud()
    {
        QFETCH(int, baud);
        SimOutputPacer p(baud);
        p.pushEpoch({QByteArray(100000, 'x')});
        const QByteArray sent = drain(p, 0.0, 2.0);
        const double expected = baud / 10.0 * 2.0;
        QVERIFY2(std::abs(sent.size() - expected) <= expected * 0.06 + 20,
                 qPrintable(QStringLiteral("%1 bytes in 2 s").arg(sent.size())));
    }

    // An idle line does not save up a burst.
    void idleLineSendsNoBurst()
    {
        SimOutputPacer p(115200);
        drain(p, 0.0, 5.0);
        p.pushEpoch({QByteArray(5000, 'x')});
        QVERIFY(drain(p, 5.0, 5.0).size() <= 11520 * 0.05 + 1);
    }

    // An answer overtakes queued epoch output at the next message boundary, never inside one.
    void answerGoesFirstAtBoundary()
    {
        SimOutputPacer p(9600);
        p.pushEpoch({"$GNGSA,aaaaaaaaaaaaaaaa\r\n", "$GNGGA,bbbbbbbbbbbbbbbb\r\n"});
        QByteArray out = drain(p, 0.0, 0.01);
        QVERIFY(!out.isEmpty() && out.size() < 25);
        p.pushAnswer("$OK\r\n");
        out += drain(p, 0.01, 1.0);
        QCOMPARE(out, QByteArray("$GNGSA,aaaaaaaaaaaaaaaa\r\n$OK\r\n$GNGGA,bbbbbbbbbbbbbbbb\r\n"));
    }

    // A restart loses the epoch output not yet begun: nothing from before it follows the banner.
    void restartDropsQueuedEpochs()
    {
        SimOutputPacer p(9600);
        p.pushEpoch({"$GNGSA,aaaaaaaaaaaaaaaa\r\n", "$GNGGA,bbbbbbbbbbbbbbbb\r\n"});
        QByteArray out = drain(p, 0.0, 0.01);
        QVERIFY(p.pushEpoch({"$GNGGA,cccccccccccccccc\r\n"}));
        p.dropEpochs();
        p.pushAnswer("$OK\r\nRV330 boot\r\n");
        out += drain(p, 0.01, 1.0);
        QCOMPARE(out, QByteArray("$GNGSA,aaaaaaaaaaaaaaaa\r\n$OK\r\nRV330 boot\r\n"));
        QVERIFY(p.isEmpty());
        QCOMPARE(p.droppedEpochs(), 0);
        QVERIFY(p.pushEpoch({"$GNGGA,dddddddddddddddd\r\n"}));
    }

    // One epoch waits behind the one going out; a further one is dropped whole, and the totals
    // count what went out and what was dropped.
    void oneEpochWaitsBehindTheLine()
    {
        SimOutputPacer p(9600);
        QVERIFY(p.pushEpoch({QByteArray(1500, 'a'), QByteArray(1500, 'b')}));
        drain(p, 0.0, 1.0); // 960 bytes out: the first message is still going
        QVERIFY(p.pushEpoch({QByteArray(10, 'c')}));
        QVERIFY(p.pushEpoch({QByteArray(10, 'd')}) == false);
        QCOMPARE(p.droppedEpochs(), 1);
        const QByteArray rest = drain(p, 1.0, 5.0);
        QVERIFY(rest.endsWith(QByteArray(1500, 'b') + QByteArray(10, 'c')));
        QVERIFY(!rest.contains('d'));
        QVERIFY(p.isEmpty());
        QCOMPARE(p.sentBytes(), qint64(3010));
        QCOMPARE(p.sentEpochs(), 2);
        QVERIFY(p.pushEpoch({QByteArray(10, 'e')}));
    }

    // With a backlog of several epochs (sub-second output), the short epochs behind a long one wait
    // their turn in order; only one beyond the backlog is dropped.
    void backlogWaitsInOrder()
    {
        SimOutputPacer p(9600);
        p.setBacklog(3);
        QVERIFY(p.pushEpoch({QByteArray(1500, 'a'), QByteArray(1500, 'b')}));
        drain(p, 0.0, 1.0);
        for (char c : {'c', 'd', 'e'})
            QVERIFY(p.pushEpoch({QByteArray(10, c)}));
        QVERIFY(!p.pushEpoch({QByteArray(10, 'f')}));
        const QByteArray rest = drain(p, 1.0, 5.0);
        QVERIFY(rest.endsWith(QByteArray(10, 'c') + QByteArray(10, 'd') + QByteArray(10, 'e')));
        QVERIFY(!rest.contains('f'));
        QCOMPARE(p.sentEpochs(), 4);
        QCOMPARE(p.droppedEpochs(), 1);
    }

    // Epochs offered faster than the line carries keep it full: the waiting epoch starts as soon
    // as the one before it is out.
    void fasterEpochsFillTheLine()
    {
        SimOutputPacer p(9600);
        QByteArray out;
        for (int k = 0; k < 25; ++k) { // 500 bytes every 0.2 s, 2,500 B/s offered
            p.pushEpoch({QByteArray(250, 'x'), QByteArray(250, 'y')});
            out += drain(p, k * 0.2, k * 0.2 + 0.195);
        }
        const double expected = 960.0 * 5;
        QVERIFY2(std::abs(out.size() - expected) <= expected * 0.06,
                 qPrintable(QStringLiteral("%1 bytes in 5 s").arg(out.size())));
        QCOMPARE(p.sentBytes(), qint64(out.size()));
        QVERIFY(p.droppedEpochs() > 10);
    }

    // A console that floods the receiver with commands cannot make the answers grow without bound.
    void answersAreBounded()
    {
        SimOutputPacer p(9600);
        for (int i = 0; i < 3000; ++i)
            p.pushAnswer(QByteArray(1000, 'a'));
        QVERIFY(p.queuedBytes() <= 1024 * 1024 + 1000);
        QVERIFY(p.queuedBytes() >= 1024 * 1024);
    }

    // A rate change answered by "$OK" takes effect once that answer is out.
    void baudChangesAfterAnswer()
    {
        SimOutputPacer p(115200);
        p.pushAnswer("$OK\r\n", 9600);
        QCOMPARE(p.baud(), 115200);
        QCOMPARE(drain(p, 0.0, 0.01), QByteArray("$OK\r\n"));
        QCOMPARE(p.baud(), 9600);

        p.pushAnswer("$OK\r\n", 230400);
        p.clear(); // nobody listening: the answer is lost, the change is not
        QCOMPARE(p.baud(), 230400);
        QVERIFY(p.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestSimPacer)
#include "tst_sim_pacer.moc"
