#include "DebugInfoView.h"
#include "ReceiverState.h"
#include "TextRouter.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

// The channel table on the simulated receiver's live output over its pseudo-terminal.
class TestIntChannelInfo : public QObject
{
    Q_OBJECT

private slots:
    void rowsFollowTheReceiver()
    {
        runMode = 1;
        clearDebugEpochHistory();
        QProcess sim;
        sim.start(QStringLiteral(NIVARO_SIM_PATH), {"--baud", "230400"});
        QVERIFY(sim.waitForStarted(5000) && sim.waitForReadyRead(5000));
        const QByteArray first = sim.readLine().trimmed();
        QVERIFY2(first.startsWith("nivaro-sim: "), first.constData());
        const int fd = ::open(first.mid(12).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        QVERIFY(fd >= 0);
        termios t;
        tcgetattr(fd, &t);
        cfmakeraw(&t);
        tcsetattr(fd, TCSANOW, &t);

        DebugInfoView view;
        TextRouter router;
        int epochs = 0;
        connect(&router, &TextRouter::debugEpochReceived, &view, [&] {
            view.updateChannels();
            ++epochs;
        });
        QElapsedTimer timer;
        timer.start();
        while (epochs < 2 && timer.elapsed() < 15000) {
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, 100) > 0 && (p.revents & POLLIN)) {
                char buf[4096];
                const ssize_t n = ::read(fd, buf, sizeof buf);
                if (n > 0)
                    router.readBlock(buf, int(n));
            }
        }
        ::close(fd);
        sim.terminate();
        sim.waitForFinished(5000);
        QVERIFY2(epochs >= 2, "no diagnostic epochs from the simulator");

        const QRegularExpression hex("^[0-9A-F]{8}$");
        const QRegularExpression centi("^-?\\d+\\.\\d\\d$");
        int rows = 0;
        for (int r = 0; r < DebugInfoView::ChannelCount; ++r) {
            if (view.item(r, 0)->text().isEmpty())
                continue;
            ++rows;
            QCOMPARE(view.item(r, 0)->text(), QString::number(r + 1));
            QVERIFY(QStringList({"", "GPSL1", "GALE1", "BD2B1", "GLOL1"}).contains(view.item(r, 2)->text()));
            QVERIFY2(hex.match(view.item(r, 10)->text()).hasMatch(), qPrintable(view.item(r, 10)->text()));
            QVERIFY2(centi.match(view.item(r, 12)->text()).hasMatch(), qPrintable(view.item(r, 12)->text()));
            QVERIFY(view.item(r, 18)->text().isEmpty());
        }
        QVERIFY(rows >= 4);
    }
};

QTEST_MAIN(TestIntChannelInfo)
#include "tst_int_channel_info.moc"
