/*
 * Starts the simulated receiver, reads its live output through its pseudo-terminal in raw mode and
 * hands every block to a TextRouter, whose diagnostic epochs refresh the channel table of a
 * DebugInfoView. Reading stops after two epochs or 15 seconds, and the filled rows are then
 * checked for their numbering, signal names and number formats.
 */
#include "DebugInfoView.h"
#include "ReceiverState.h"
#include "SimProcess.h"
#include "TextRouter.h"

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
        SimProcess sim;
        QVERIFY(sim.start(QStringLiteral(NIVARO_SIM_PATH), {}, SimOptions{QStringLiteral("230400"), false}));
        const int fd = ::open(QFile::encodeName(sim.port()).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        QVERIFY(fd >= 0);
        termios t;
        tcgetattr(fd, &t);
        // Raw mode stops the terminal from translating line ends or acting on control bytes, so
        // the router sees the bytes exactly as the simulator wrote them.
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
            // The 100 ms poll timeout keeps the loop returning to the 15-second check even when
            // nothing arrives.
            if (poll(&p, 1, 100) > 0 && (p.revents & POLLIN)) {
                char buf[4096];
                const ssize_t n = ::read(fd, buf, sizeof buf);
                if (n > 0)
                    router.readBlock(buf, int(n));
            }
        }
        ::close(fd);
        sim.stop();
        QVERIFY2(epochs >= 2, "no diagnostic epochs from the simulator");

        const QRegularExpression hex("^[0-9A-F]{8}$");
        const QRegularExpression centi("^-?\\d+\\.\\d\\d$");
        int rows = 0;
        // Empty rows are skipped. Each filled row must carry its own number r + 1, a signal name
        // from the list or none, eight upper-case hex digits in column 10, two decimals in column
        // 12 and nothing in column 18.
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
