// The simulator's output through the translator and the message tables: every line of a table's
// type is taken, and each of the fifteen tables gets some.

#include "MessageFeed.h"
#include "SimReceiver.h"
#include "TextRouter.h"

#include <QtTest>

namespace
{
// The table a line belongs to by its name, or -1.
int tableOf(const QByteArray &line)
{
    // The seven standard types are matched on bytes 3 to 6 after '$', whatever the talker;
    // TalkerTable must stay in the same order as Talker.
    static const char *const Talker[] = {"GGA,", "GLL,", "GSA,", "GSV,", "RMC,", "VTG,", "DHV,"};
    static const int TalkerTable[] = {MessageFeed::GGA, MessageFeed::GLL, MessageFeed::GSA, MessageFeed::GSV,
                                      MessageFeed::RMC, MessageFeed::VTG, MessageFeed::DHV};
    for (int i = 0; i < 7; ++i)
        if (line.startsWith('$') && line.mid(3, 4) == Talker[i])
            return TalkerTable[i];
    // Proprietary lines are matched on their whole prefix, and PSTAT, PDATA and PMEND all map to
    // the Debug table.
    static const struct {
        const char *prefix;
        int table;
    } Logs[] = {{"$NAVPOS,", MessageFeed::NAVPOS},   {"$NAVVEL,", MessageFeed::NAVVEL},
                {"$NAVTIME,", MessageFeed::NAVTIME}, {"$NAVACC,", MessageFeed::NAVACC},
                {"$PSTAT,", MessageFeed::Debug},     {"$PDATA,", MessageFeed::Debug},
                {"$PMEND,", MessageFeed::Debug},     {"$SNRSTAT,", MessageFeed::SNRSTAT},
                {"$GYOACC,", MessageFeed::GYOACC},   {"$MAPFB,", MessageFeed::MAPFB}};
    for (const auto &l : Logs)
        if (line.startsWith(l.prefix))
            return l.table;
    return -1;
}
} // namespace

class TestMessageSim : public QObject
{
    Q_OBJECT
private slots:
    void hundredEpochs()
    {
        QLoggingCategory::setFilterRules("default.debug=false");
        SimSettings settings;
        // A fixed seed and start time make the simulated output the same on each run.
        settings.seed = 3;
        settings.start = QDateTime(QDate(2026, 3, 14), QTime(10, 0), Qt::UTC);
        SimReceiver rx(settings);
        TextRouter router;
        QByteArray text;
        QObject::connect(&router, &TextRouter::rawTextReceived,
                         [&](const QByteArray &block) { text += block; });
        for (int t = 0; t < 100; ++t)
            for (const QByteArray &message : rx.epoch(t))
                router.readBlock(message);
        // Flushing sends any text the translator still holds, so the last epoch's lines are in the
        // text too.
        router.flushTranslator();

        MessageFeed feed;
        int taken = -1;
        feed.onAccepted = [&](int t, const char *, int) { taken = t; };
        int perTable[MessageFeed::TableCount] = {};
        // Splitting drops each '\n', so it is added back, and the empty pieces between newlines
        // are skipped.
        for (QByteArray line : text.split('\n')) {
            if (line.isEmpty())
                continue;
            line += '\n';
            // The reset means a line that no table takes leaves -1, which must equal tableOf's -1
            // for an unnamed line.
            taken = -1;
            feed.feed(line.constData(), line.size());
            const int expected = tableOf(line);
            QVERIFY2(taken == expected, line.constData());
            if (expected >= 0)
                ++perTable[expected];
        }
        // On failure, the message names the class of the table that got no lines.
        for (int t = 0; t < MessageFeed::TableCount; ++t)
            QVERIFY2(perTable[t] > 0, feed.table(t).className());
        // Ten sensor samples a second.
        QVERIFY(perTable[MessageFeed::GYOACC] >= 990);
        // Every row, second bands included, shows a code frequency of Doppler size; carriers stay
        // within a Doppler of their intermediate frequency.
        const ChannelStatusModel &debug = feed.channelStatus();
        int rows = 0;
        for (int r = 0; r < ChannelStatusModel::Channels; ++r) {
            // Channels with an empty first cell are unused and are not counted.
            if (debug.cell(r, 0).isEmpty())
                continue;
            ++rows;
            const double carrier = debug.cell(r, 3).toDouble();
            const double code = debug.cell(r, 7).toDouble();
            // Column 7, the code frequency, must stay under 100, and column 3, the carrier, under
            // 600000.
            QVERIFY2(std::fabs(code) < 100, debug.cell(r, 7).constData());
            QVERIFY2(std::fabs(carrier) < 600000, debug.cell(r, 3).constData());
        }
        // At least 16 channel rows must be filled, which checks that both bands appear.
        QVERIFY(rows >= 16);
    }
};

QTEST_GUILESS_MAIN(TestMessageSim)
#include "tst_message_sim.moc"
