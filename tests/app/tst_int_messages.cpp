/*
 * Starts the simulator on a pseudo-terminal, connects one main window to it and checks the
 * messages view against live data. initTestCase reads the port path from the simulator's first
 * output line. The test slots then run in the order they are declared, all on the same window and
 * link, so each later case sees data that kept arriving during the earlier ones. A tree entry
 * whose text is not black counts as a message type not yet received, and the debug table is
 * compared with the raw text of the last complete epoch. cleanupTestCase closes the window before
 * it stops the simulator.
 */
#include "bvApp.h"

#include "DebugMsgView.h"
#include "MessagesView.h"
#include "SettingsCheck.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QMdiSubWindow>
#include <QPointer>
#include <QProcess>
#include <QTableWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTreeWidget>
#include <QTreeWidgetItem>

#include <memory>

// The messages view in the console, live on the simulated receiver over a real pseudo-terminal.
class TestIntMessages : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void everyEntryFillsLive();
    void debugRowsFollowLastEpoch();
    void subWindowNamesTable();

private:
    // Looks the view up on each call instead of caching it, so it gives null until bvApp has built
    // one; initTestCase checks it once the connection is made.
    MessagesView *view() const { return m_app->findChild<MessagesView *>(); }

    // Owns the simulator process; cleanupTestCase asks it to terminate, then kills it if it has
    // not exited within 5 s.
    std::unique_ptr<QProcess> m_sim;
    // Goes null once the window object is deleted, which cleanupTestCase waits for after closing
    // it.
    QPointer<bvApp> m_app;
};

// Only column 0's foreground colour is read, and only an exact match with Qt::black counts; any
// other colour means the entry is still gray.
static bool isBlack(const QTreeWidgetItem *item)
{
    return item->foreground(0).color() == Qt::black;
}

void TestIntMessages::initTestCase()
{
    const QString simPath = QStringLiteral(NIVARO_SIM_PATH);
    // Without the simulator binary every case is skipped, but with CI=true that becomes a failure,
    // so a build that lacks it cannot pass unnoticed.
    if (!QFileInfo(simPath).isExecutable()) {
        if (qgetenv("CI") == "true")
            QFAIL("nivaro-sim was not built");
        QSKIP("nivaro-sim was not built");
    }
    // Deletes the saved settings so the window starts from defaults rather than from an earlier
    // run's state.
    QFile::remove(mainSettingsFilePath());
    m_sim = std::make_unique<QProcess>();
    m_sim->setReadChannel(QProcess::StandardOutput);
    m_sim->start(simPath, {"--baud", "115200"});
    QVERIFY(m_sim->waitForStarted(5000));
    // It prints "nivaro-sim: PATH" once the pseudo-terminal is ready.
    QByteArray out;
    // The first read may hold only part of the line, so reading goes on until a newline is seen;
    // each wait allows up to 10 s.
    while (!out.contains('\n')) {
        QVERIFY2(m_sim->waitForReadyRead(10000), "nivaro-sim printed no path");
        out += m_sim->readAllStandardOutput();
    }
    QVERIFY(out.startsWith("nivaro-sim: "));
    // Keeps the text after the 12-character prefix "nivaro-sim: " up to the first newline; for
    // example "nivaro-sim: /dev/pts/7\n" gives "/dev/pts/7".
    const QString port = QString::fromLocal8Bit(out.left(out.indexOf('\n')).mid(12)).trimmed();

    m_app = new bvApp;
    m_app->resize(1200, 800);
    m_app->showNormal();
    QVERIFY(m_app->connectTo(port, 115200));
    QVERIFY(view());
}

void TestIntMessages::cleanupTestCase()
{
    if (m_app) {
        m_app->close();
        // The window must be deleted after closing for the QPointer to go null; QTRY keeps the
        // event loop running until that happens.
        QTRY_VERIFY(m_app.isNull());
    }
    // Stops the simulator only if it is still running; terminate comes first so it gets a chance
    // to exit on its own.
    if (m_sim && m_sim->state() != QProcess::NotRunning) {
        m_sim->terminate();
        if (!m_sim->waitForFinished(5000)) {
            m_sim->kill();
            m_sim->waitForFinished(5000);
        }
    }
}

void TestIntMessages::everyEntryFillsLive()
{
    const QList<MsgViewWidget *> &tables = view()->tables();
    // The view is expected to hold exactly 15 message tables.
    QCOMPARE(tables.size(), 15);
    // Lists the names of entries that are not black yet; the wait below ends only once this list
    // is empty.
    auto grayEntries = [&tables] {
        QStringList gray;
        for (MsgViewWidget *t : tables) {
            if (!isBlack(t->treeEntry()))
                gray << t->treeEntry()->text(0);
        }
        return gray;
    };
    // The simulator sends every type each second; a loaded machine may take a few epochs.
    QTRY_VERIFY_WITH_TIMEOUT(grayEntries().isEmpty(), 60000);
    // A black entry is not enough on its own: every table's raw document must also hold text.
    for (MsgViewWidget *t : tables)
        QVERIFY2(!t->rawDocument()->isEmpty(), qPrintable(t->treeEntry()->text(0)));
}

void TestIntMessages::debugRowsFollowLastEpoch()
{
    DebugMsgView *debug = view()->findChild<DebugMsgView *>();
    QVERIFY(debug);
    // rawDocument() brings the table's document up to date each time it is asked for.
    auto pmendCount = [debug] {
        QTextDocument *raw = debug->rawDocument();
        int n = 0;
        for (QTextBlock b = raw->begin(); b.isValid(); b = b.next())
            n += b.text().startsWith("$PMEND,");
        return n;
    };
    // The first epoch may have begun before the port opened: judge one that came whole.
    QTRY_VERIFY_WITH_TIMEOUT(pmendCount() >= 3, 60000);
    QTextDocument *raw = debug->rawDocument();

    // The channels of the "$PSTAT" lines between the last two "$PMEND" lines, as received.
    QMap<int, QStringList> lastEpoch;
    int pstatLines = 0;
    // Walks back from the end to the last "$PMEND," line, then on from there to the marker before
    // it, keeping only "$PSTAT," lines.
    QTextBlock b = raw->lastBlock();
    while (b.isValid() && !b.text().startsWith("$PMEND,"))
        b = b.previous();
    for (b = b.previous(); b.isValid() && !b.text().startsWith("$PMEND,"); b = b.previous()) {
        if (!b.text().startsWith("$PSTAT,"))
            continue;
        // After trimming the line end, the fields are split on commas; field 1 is the channel and
        // serves as the key, so "$PSTAT,5,..." is filed under 5.
        const QStringList parts = b.text().trimmed().split(',');
        ++pstatLines;
        // The walk runs backwards, so the first line kept for a channel is the latest one in the
        // epoch; later repeats are still counted but not stored.
        if (!lastEpoch.contains(parts.at(1).toInt()))
            lastEpoch.insert(parts.at(1).toInt(), parts);
    }
    QVERIFY(pstatLines > 0);
    // The counts match only if no channel appeared twice in the epoch.
    QCOMPARE(lastEpoch.size(), pstatLines);

    QTableWidget *table = debug->table();
    // The table has 128 rows, and row r belongs to channel r + 1.
    QCOMPARE(table->rowCount(), 128);
    int filled = 0;
    for (int r = 0; r < 128; ++r) {
        const QString channel = table->item(r, 0)->text();
        // An empty row passes only if the epoch did not report that channel.
        if (channel.isEmpty()) {
            QVERIFY2(!lastEpoch.contains(r + 1), qPrintable(QString("channel %1 left empty").arg(r + 1)));
            continue;
        }
        ++filled;
        // A filled row must belong to a reported channel and hold its fields: column 0 the
        // channel, column 1 field 2, and column 3 some text.
        QVERIFY2(lastEpoch.contains(r + 1), qPrintable(QString("row %1 holds %2").arg(r).arg(channel)));
        const QStringList &parts = lastEpoch.value(r + 1);
        QCOMPARE(channel, parts.at(1));
        QCOMPARE(table->item(r, 1)->text(), parts.at(2));
        // The ms count and the last two words, as sent (the line end cut off).
        QCOMPARE(table->item(r, 13)->text(), parts.at(16));
        QCOMPARE(table->item(r, 17)->text(), parts.at(18));
        QVERIFY2(!table->item(r, 3)->text().trimmed().isEmpty(), qPrintable(parts.join(",")));
    }
    // Together with the per-row checks, this means every reported channel has exactly one filled
    // row.
    QCOMPARE(filled, pstatLines);
}

void TestIntMessages::subWindowNamesTable()
{
    // The test expects sub-window 5 to carry the messages view's title, and shows it through its
    // menu action if it is hidden.
    QMdiSubWindow *sub = m_app->subWindow(5);
    QVERIFY(sub);
    if (!sub->isVisible())
        m_app->findChild<QAction *>("actionMessages_View")->trigger();
    QVERIFY(sub->isVisible());
    MessagesView *v = view();
    // Before any click, the title ends in " - " followed by the name of the fourth table's tree
    // entry.
    QVERIFY(v->windowTitle().endsWith(" - " + v->tables().at(3)->treeEntry()->text(0)));
    QCOMPARE(sub->windowTitle(), v->windowTitle());

    QTreeWidgetItem *gga = v->tables().first()->treeEntry();
    // Emitting itemClicked directly runs the view's click handler without any mouse handling; the
    // title must then name the first table's entry, and the sub-window's title must follow it.
    emit v->tree()->itemClicked(gga, 0);
    QVERIFY(v->windowTitle().endsWith(" - " + gga->text(0)));
    QCOMPARE(sub->windowTitle(), v->windowTitle());
}

QTEST_MAIN(TestIntMessages)
#include "tst_int_messages.moc"
