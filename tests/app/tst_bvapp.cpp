/*
 * Drives a whole main window in each test. init removes the settings files, and newWindow builds a
 * fresh bvApp at a fixed size. cleanup closes that window, waits for it to delete itself, and then
 * stops the pseudo-terminal pair. Tests that need a port call REQUIRE_PAIR, connect the window to
 * the pair's link path, and read what reaches the far end with readPeer or write input there
 * through peer(). The SubWindows table ties each sub-window id to its settings group and its two
 * titles, and both the geometry checks and the title checks use it. Some actions run a dialog in
 * its own event loop, so timers are started before the trigger to inspect and close the dialog.
 */
#include "bvApp.h"

#include "CfgBaseWidget.h"
#include "ConfigurationView.h"
#include "DebugInfoView.h"
#include "DeviceMonitor.h"
#include "EventCounter.h"
#include "MachineId.h"
#include "MessagesView.h"
#include "OutputView.h"
#include "PortSettingDlg.h"
#include "PtyPair.h"
#include "SettingsCheck.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QSettings>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>
#include <QTreeWidgetItem>

#include <iterator>

// The main window as a user meets it: its actions, sub-windows, layout reset, reset commands and
// status bar. Commands are checked on the far end of a socat pseudo-terminal pair.
class TestBvApp : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void actionTable_data();
    void actionTable();
    void iconsAreDrawn_data();
    void iconsAreDrawn();
    void toolBarOrder();
    void closingSubWindowUnchecksAndKeepsIt();
    void geometryRestoredAtNextStart();
    void subWindowsFirstShowingAndTitles_data();
    void subWindowsFirstShowingAndTitles();
    void escapeInToolDialogHidesItsSubWindow();
    void interfaceResetTilesFiveViews();
    void channelInfoColumnsFollowArea();
    void runTimeText_data();
    void runTimeText();
    void statusBarWhileIdle();
    void statusBarFromDiagnostics_data();
    void statusBarFromDiagnostics();
    void resetCommands_data();
    void resetCommands();
    void resetWithoutConnectionWarns();
    void connectAndDisconnectUpdateWindow();
    void configViewConnectedOnlyWhileShown();
    void deviceEventRefreshesOpenPortDialog();

private:
    bvApp *newWindow();
    void closeWindow();
    // Forwards to the pair with a fixed last argument. It is called with 0 and a short timeout to
    // throw away earlier output before a check.
    QByteArray readPeer(int expected, int timeoutMs = 3000)
    {
        return m_pair.readPeer(expected, timeoutMs, 100);
    }
    QString linkPath() const { return m_pair.linkPath(); }
    static void removeSettingsFiles();

    // Turns null once the window deletes itself. closeWindow waits for that, and the null check
    // keeps a second close from running.
    QPointer<bvApp> m_app;
    QString m_socat;
    PtyPair m_pair;
};

void TestBvApp::removeSettingsFiles()
{
    // Each test then starts with no stored geometry, language, port or custom reset command.
    QFile::remove(mainSettingsFilePath());
    QFile::remove(settingsFilePath(QStringLiteral("/customcmd.ini")));
}

void TestBvApp::initTestCase()
{
    // Looked up once; an empty path makes REQUIRE_PAIR skip, or fail on CI.
    m_socat = PtyPair::socatPath();
    removeSettingsFiles();
}

void TestBvApp::init()
{
    removeSettingsFiles();
}

void TestBvApp::cleanup()
{
    // Runs after every test function, so the next one starts with no window and no running pair.
    closeWindow();
    m_pair.stop();
}

bvApp *TestBvApp::newWindow()
{
    // The window deletes itself when closed, as in the program.
    m_app = new bvApp;
    // A fixed size keeps the viewport, and so every default geometry, the same from run to run.
    m_app->resize(1200, 800);
    m_app->showNormal();
    // Only warns, so the checks that do not depend on exposure still run.
    if (!QTest::qWaitForWindowExposed(m_app))
        qWarning("main window not exposed");
    return m_app;
}

void TestBvApp::closeWindow()
{
    if (m_app) {
        m_app->close();
        // Retries while it processes events, giving the self-delete time to happen; on timeout it
        // fails the current test.
        QTRY_VERIFY(m_app.isNull());
    }
}

// The do/while(0) wrapper makes the macro one statement. It must sit inside a test function
// because QFAIL, QSKIP and QVERIFY2 return from it. With CI=true a missing socat is a failure, not
// a silent skip.
#define REQUIRE_PAIR()                                                                                       \
    do {                                                                                                     \
        if (m_socat.isEmpty()) {                                                                             \
            if (qgetenv("CI") == "true")                                                                     \
                QFAIL("socat is needed (install the socat package)");                                        \
            QSKIP("socat not installed: no pseudo-terminal pair");                                           \
        }                                                                                                    \
        QVERIFY2(m_pair.start(), "socat did not make a pseudo-terminal pair");                               \
    } while (0)

// One row per action: its object name, its shown text, whether it toggles, and whether it is
// enabled in a fresh window with no port or file open.
void TestBvApp::actionTable_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("checkable");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("connect") << "action_Port"
                             << "Connect SerialPort" << false << true;
    QTest::newRow("sky") << "action_Sat_View"
                         << "Satellite View" << true << true;
    QTest::newRow("channels") << "action_DebugInfo_View"
                              << "Channel Info" << true << true;
    QTest::newRow("firmware") << "actionSend_Xmodem"
                              << "FW Updata" << false << true;
    QTest::newRow("play") << "action_Play"
                          << "Start" << false << false;
    QTest::newRow("backward") << "actionFast_Backward"
                              << "Backward" << false << false;
    QTest::newRow("layout") << "action_ResetLayout"
                            << "Interface Reset(&R)" << false << true;
    QTest::newRow("goto") << "actionGo_To_Epoch"
                          << "Goto Epoch" << false << false;
    QTest::newRow("ttff") << "actionTTFF"
                          << "TTFF" << false << true;
    QTest::newRow("dgnss") << "actionDGNSS_View"
                           << "DGNSS" << true << true;
    QTest::newRow("restart") << "action_ResetPlay"
                             << "Restart" << false << false;
    QTest::newRow("warm") << "action_WarmReset"
                          << "Warm Reset" << false << true;
}

void TestBvApp::actionTable()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(bool, checkable);
    QFETCH(bool, enabled);
    bvApp *app = newWindow();
    auto *a = app->findChild<QAction *>(name);
    QVERIFY2(a, qPrintable(name));
    QCOMPARE(a->text(), text);
    QCOMPARE(a->isCheckable(), checkable);
    QCOMPARE(a->isEnabled(), enabled);
    // The icon must also render at 32 x 32, not merely be set.
    QVERIFY(!a->icon().isNull());
    QVERIFY(!a->icon().pixmap(32, 32).isNull());
    // Checked in every row, whatever action the row fetched.
    QCOMPARE(app->findChild<QAction *>("actionE_xit")->shortcut(), QKeySequence("Ctrl+X"));
}

void TestBvApp::iconsAreDrawn_data()
{
    QTest::addColumn<QString>("name");
    // Each name is the base name of a PNG in the :/images resource.
    for (const char *n :
         {"connect",  "disconnect",  "save",       "satellite", "table",      "output",   "map",
          "cn0",      "Xmodem",      "kmzConvert", "open-file", "play",       "pause",    "forward",
          "backward", "resetlayout", "exit",       "about",     "gotoepoch",  "messages", "recTra",
          "time",     "configure",   "DGNSS",      "clear",     "coldreset",  "hotreset", "contents",
          "replay",   "customcmd",   "warmreset",  "CEP",       "NivaroIcon", "brevant"})
        QTest::newRow(n) << QString(n);
}

void TestBvApp::iconsAreDrawn()
{
    QFETCH(QString, name);
    bvApp *app = newWindow(); // registers the resources
    Q_UNUSED(app);
    QImage image(QString(":/images/%1.png").arg(name));
    QVERIFY2(!image.isNull(), qPrintable(name));
    // The wide picture must be at least 900 pixels wide, and the application icon has no size
    // rule; every other picture must be exactly 32 x 32.
    if (name == "brevant")
        QVERIFY(image.width() >= 900);
    else if (name != "NivaroIcon")
        QCOMPARE(image.size(), QSize(32, 32));
}

void TestBvApp::toolBarOrder()
{
    bvApp *app = newWindow();
    auto *bar = app->findChild<QToolBar *>("mainToolBar");
    QVERIFY(bar);
    QStringList seen;
    // Separators become "|", so the expected list fixes the grouping as well as the order.
    for (QAction *a : bar->actions())
        seen << (a->isSeparator() ? QString("|") : a->objectName());
    const QStringList expected = {"action_Port",
                                  "action_Save_Data",
                                  "|",
                                  "action_ResetLayout",
                                  "|",
                                  "action_Sat_View",
                                  "action_Output_View",
                                  "action_CN0_View",
                                  "actionMessages_View",
                                  "action_Track_View",
                                  "actionRecTra_View",
                                  "action_DebugInfo_View",
                                  "actionConfig_View",
                                  "|",
                                  "actionSend_Xmodem",
                                  "actionKMZ_Converter",
                                  "actionTTFF",
                                  "actionDGNSS_View",
                                  "action_ClearLanguage",
                                  "|",
                                  "action_Load_Data",
                                  "action_Play",
                                  "actionFast_Forward",
                                  "action_Pause",
                                  "actionFast_Backward",
                                  "action_ResetPlay",
                                  "actionGo_To_Epoch",
                                  "|",
                                  "action_ColdReset",
                                  "action_HotReset",
                                  "action_WarmReset"};
    QCOMPARE(seen, expected);

    QStringList view;
    for (QAction *a : app->findChild<QMenu *>("menu_View")->actions())
        view << (a->isSeparator() ? QString("|") : a->text());
    QCOMPARE(view, (QStringList{"Satellite View", "NMEA View", "CN0 View", "Message Parse", "Map View", "|",
                                "Channel Info", "MSG Config View", "Scatter View"}));
}

void TestBvApp::closingSubWindowUnchecksAndKeepsIt()
{
    bvApp *app = newWindow();
    // Covers ids 0 to TTFFId and skips any id that has no sub-window.
    for (int id = 0; id <= bvApp::TTFFId; ++id)
        if (app->subWindow(id))
            QVERIFY2(!app->subWindow(id)->isVisible(), "every sub-window starts hidden");

    QAction *sky = app->windowAction(bvApp::SatDisId);
    QMdiSubWindow *sub = app->subWindow(bvApp::SatDisId);
    QPointer<QWidget> view = sub->widget();
    sky->trigger();
    QVERIFY(sub->isVisible());
    QVERIFY(sky->isChecked());
    QCOMPARE(sub->windowTitle(), QString("Satllite View"));
    const QSize viewport = app->area()->viewport()->size();
    // A first showing with nothing stored takes the default computed from the viewport size.
    QCOMPARE(sub->geometry(), bvApp::defaultGeometry(bvApp::SatDisId, viewport));

    sub->move(33, 44);
    sub->resize(300, 200);
    // close() returns false because the close is refused: the sub-window is only hidden, so its
    // widget and position survive.
    QVERIFY(!sub->close());
    QVERIFY(!sub->isVisible());
    QVERIFY(!sky->isChecked());
    QVERIFY2(view, "the window survives its sub-window's close");

    sky->trigger();
    QVERIFY(sub->isVisible());
    QVERIFY(view->isVisible());
    // The position set before the hide comes back unchanged.
    QCOMPARE(sub->geometry(), QRect(33, 44, 300, 200));

    // The toggle hides it again.
    sky->trigger();
    QVERIFY(!sub->isVisible());
    QVERIFY(!sky->isChecked());
}

void TestBvApp::geometryRestoredAtNextStart()
{
    bvApp *app = newWindow();
    app->windowAction(bvApp::OutputId)->trigger();
    app->subWindow(bvApp::OutputId)->setGeometry(21, 34, 420, 230);
    // Closing the window writes its settings, which are then read straight from the file.
    closeWindow();
    {
        QSettings saved(mainSettingsFilePath(), QSettings::IniFormat);
        QCOMPARE(saved.value("OutputView/pos").toPoint(), QPoint(21, 34));
        QCOMPARE(saved.value("OutputView/isVisible").toBool(), true);
        QCOMPARE(saved.value("Machine/version").toString(), QString("2100"));
        // Only windows that were shown get a group in the file.
        QVERIFY2(!saved.contains("SatDisView/pos"), "a window never shown has nothing to save");
    }

    app = newWindow();
    // Visibility is not restored at start even though isVisible was saved as true; only the
    // geometry returns, on the first trigger.
    QVERIFY(!app->subWindow(bvApp::OutputId)->isVisible());
    app->windowAction(bvApp::OutputId)->trigger();
    QCOMPARE(app->subWindow(bvApp::OutputId)->geometry(), QRect(21, 34, 420, 230));
}

namespace
{

// Rows are checked in this order, and expectedTitle is indexed by row, so row 7 is the
// configuration view.
const struct {
    int id;
    const char *group; // of its geometry in the settings
    const char *english;
    const char *chinese;
} SubWindows[] = {
    {bvApp::SatDisId, "SatDisView", "Satllite View", "卫星视图"},
    {bvApp::OutputId, "OutputView", "NMEA View", "NMEA 视图"},
    {bvApp::DebugInfoId, "DebugView", "Channel Info", "通道信息"},
    {bvApp::TrackId, "TrackView", "Map View", "地图视图"},
    {bvApp::SatCN0Id, "SatCN0View", "CN0 View", "载噪比视图"},
    {bvApp::MessagesId, "MessageView", "Message Parse", "消息解析"},
    {bvApp::RecTraId, "RecTrajView", "Scatter View", "散点视图"},
    {bvApp::ConfigId, "ConfigView", "MSG Config View", "消息配置视图"},
    {bvApp::DGNSSId, "DGNSSView", "DGNSS", "DGNSS 差分"},
    {bvApp::TTFFId, "TTFFView", "TTFF", "TTFF 测试"},
};

// Distinct, inside a 1200 x 800 window, and above every window's smallest size.
QRect storedGeometry(int id)
{
    // Id 2 gives 29,17 900x648. Each step in id moves the window by 9,5 and grows it by 10,4.
    return QRect(11 + 9 * id, 7 + 5 * id, 880 + 10 * id, 640 + 4 * id);
}

// The entry the configuration and messages views add after " - ".
QString entryOf(bvApp *app, int id)
{
    if (id == bvApp::ConfigId)
        return app->findChild<ConfigurationView *>()->currentEntry();
    if (id == bvApp::MessagesId)
        return app->findChild<MessagesView *>()->currentEntry();
    return QString();
}

QString expectedTitle(bvApp *app, int row, bool chinese)
{
    const auto &w = SubWindows[row];
    const QString entry = entryOf(app, w.id);
    // With no entry the title is the table text alone; otherwise " - " and the entry follow, for
    // example a configuration title ending in " - " and the page name.
    return QString::fromUtf8(chinese ? w.chinese : w.english) + (entry.isEmpty() ? QString() : " - " + entry);
}

// Every sub-window's title: the table's, never a class or form name.
QStringList wrongTitles(bvApp *app, bool chinese)
{
    QStringList wrong;
    for (int row = 0; row < int(std::size(SubWindows)); ++row) {
        QMdiSubWindow *sub = app->subWindow(SubWindows[row].id);
        const QString title = sub->windowTitle();
        // A title that contains the widget's class name or object name is reported too, even if it
        // otherwise looks right.
        const QString className = QString::fromLatin1(sub->widget()->metaObject()->className());
        if (title != expectedTitle(app, row, chinese) || title.contains(className) ||
            title.contains(sub->widget()->objectName()))
            wrong << QString("%1: \"%2\"").arg(SubWindows[row].group, title);
    }
    return wrong;
}

} // namespace

// Every sub-window's first showing, on fresh and on stored settings, in both languages: its stored
// geometry or the default one, its table title then and after a language change or a chosen
// entry, and the geometry saved for the next start.
void TestBvApp::subWindowsFirstShowingAndTitles_data()
{
    QTest::addColumn<bool>("stored");
    QTest::addColumn<bool>("chinese");
    QTest::newRow("fresh settings, English") << false << false;
    QTest::newRow("fresh settings, Chinese") << false << true;
    QTest::newRow("stored geometry, English") << true << false;
    QTest::newRow("stored geometry, Chinese") << true << true;
}

// Runs once per data row: fresh or stored settings, English or Chinese.
void TestBvApp::subWindowsFirstShowingAndTitles()
{
    QFETCH(bool, stored);
    QFETCH(bool, chinese);
    {
        // The machine id and version are written as a window saves them. Language/type 0 selects
        // Chinese and 1 selects English.
        QSettings s(mainSettingsFilePath(), QSettings::IniFormat);
        s.setValue("Machine/macID", currentMachineId());
        s.setValue("Machine/version", "2100");
        s.setValue("Language/type", chinese ? 0 : 1);
        for (const auto &w : SubWindows) {
            // Only pos and size are written. Without them each window must fall back to
            // defaultGeometry.
            if (stored) {
                s.setValue(QString(w.group) + "/pos", storedGeometry(w.id).topLeft());
                s.setValue(QString(w.group) + "/size", storedGeometry(w.id).size());
            }
        }
    }
    bvApp *app = newWindow();
    // A 1366 x 768 screen, maximised.
    app->setWindowState(Qt::WindowNoState);
    app->setGeometry(0, 0, 1366, 768);
    // Delivers the posted resize and layout events, so the viewport size read below is final.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    // Titles must be right before any window has been shown.
    QStringList wrong = wrongTitles(app, chinese);
    QVERIFY2(wrong.isEmpty(), qPrintable("before any showing:\n" + wrong.join('\n')));

    // Read once: every default geometry in the loop is computed from this same size.
    const QSize viewport = app->area()->viewport()->size();
    QMap<int, QRect> placed;
    for (const auto &w : SubWindows) {
        app->windowAction(w.id)->trigger();
        QMdiSubWindow *sub = app->subWindow(w.id);
        QVERIFY2(sub->isVisible(), w.group);
        const QRect expected = stored ? storedGeometry(w.id) : bvApp::defaultGeometry(w.id, viewport);
        if (sub->geometry() != expected)
            QFAIL(qPrintable(QString("%1 at %2,%3 %4x%5, not %6,%7 %8x%9")
                                 .arg(w.group)
                                 .arg(sub->x())
                                 .arg(sub->y())
                                 .arg(sub->width())
                                 .arg(sub->height())
                                 .arg(expected.x())
                                 .arg(expected.y())
                                 .arg(expected.width())
                                 .arg(expected.height())));
        // Keeps each window's expected geometry for the later checks after the language change and
        // after the restart.
        placed[w.id] = expected;
    }
    wrong = wrongTitles(app, chinese);
    QVERIFY2(wrong.isEmpty(), qPrintable("shown:\n" + wrong.join('\n')));

    // The configuration view names its chosen page; Query and Send are in sight without scrolling.
    auto *config = app->findChild<ConfigurationView *>();
    QMdiSubWindow *configSub = app->subWindow(bvApp::ConfigId);
    for (CfgBaseWidget *page : config->pages()) {
        // Emitting itemClicked selects the page as a click would; the sub-window title must then
        // end with the page's tree text.
        emit config->commandTree()->itemClicked(page->treeItem, 0);
        QCOMPARE(configSub->windowTitle(), expectedTitle(app, 7, chinese));
        QVERIFY(configSub->windowTitle().endsWith(" - " + page->treeItem->text(0)));
        // With stored geometry the sub-window has another size, so the in-sight check runs only on
        // the default geometry.
        if (stored)
            continue;
        QCoreApplication::processEvents();
        auto *area = config->findChild<QScrollArea *>();
        for (const char *name : {"PollButton", "SendButton"}) {
            auto *button = page->findChild<QPushButton *>(name);
            // A page may lack either button or keep it hidden; such buttons are skipped.
            if (!button || !button->isVisibleTo(page))
                continue;
            // The button's rectangle is mapped into the scroll area's viewport and must lie wholly
            // inside it, so it shows without scrolling.
            const QRect r(button->mapTo(area->viewport(), QPoint(0, 0)), button->size());
            QVERIFY2(area->viewport()->rect().contains(r),
                     qPrintable(QString("%1: %2 at %3,%4 out of the page area's %5x%6 (sub-window %7x%8)")
                                    .arg(page->treeItem->text(0), name)
                                    .arg(r.x())
                                    .arg(r.y())
                                    .arg(area->viewport()->width())
                                    .arg(area->viewport()->height())
                                    .arg(configSub->width())
                                    .arg(configSub->height())));
        }
    }

    if (!chinese) {
        // Shown or hidden, each takes its translated title at once and stays where it was.
        app->windowAction(bvApp::OutputId)->trigger();
        // Calls the slot by name; argument 0 selects Chinese, as in Language/type, so this row
        // goes from English to Chinese.
        QMetaObject::invokeMethod(app, "onChangeLanguage", Q_ARG(int, 0));
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        wrong = wrongTitles(app, true);
        QVERIFY2(wrong.isEmpty(), qPrintable("after the language change:\n" + wrong.join('\n')));
        app->windowAction(bvApp::OutputId)->trigger();
        for (const auto &w : SubWindows)
            QCOMPARE(app->subWindow(w.id)->geometry(), placed[w.id]);
    }

    // Every window, moved or not, comes back where it was at the next start.
    const QRect moved(40, 50, 900, 660);
    app->subWindow(bvApp::ConfigId)->setGeometry(moved);
    placed[bvApp::ConfigId] = moved;
    // The close saves every geometry, including the moved configuration view.
    closeWindow();
    app = newWindow();
    for (const auto &w : SubWindows) {
        // A window that comes back visible is left as it is, and a hidden one is triggered; either
        // way it must end at the saved geometry.
        if (!app->subWindow(w.id)->isVisible())
            app->windowAction(w.id)->trigger();
        QCOMPARE(app->subWindow(w.id)->geometry(), placed[w.id]);
    }
}

void TestBvApp::escapeInToolDialogHidesItsSubWindow()
{
    bvApp *app = newWindow();
    app->windowAction(bvApp::TTFFId)->trigger();
    QMdiSubWindow *sub = app->subWindow(bvApp::TTFFId);
    QVERIFY(sub->isVisible());
    // Escape goes to the content widget, yet the check is on the sub-window around it.
    QTest::keyClick(sub->widget(), Qt::Key_Escape);
    QVERIFY2(!sub->isVisible(), "the whole sub-window goes, not only its content");
    app->windowAction(bvApp::TTFFId)->trigger();
    QVERIFY(sub->isVisible());
    QVERIFY(sub->widget()->isVisible());
}

void TestBvApp::interfaceResetTilesFiveViews()
{
    bvApp *app = newWindow();
    // One of them already shown and moved away: the reset places it too.
    app->windowAction(bvApp::MessagesId)->trigger();
    // Moved away from any spot the reset would use, so the check below proves that the reset
    // placed it again.
    app->subWindow(bvApp::MessagesId)->move(5, 5);
    app->findChild<QAction *>("action_ResetLayout")->trigger();

    const int w = app->area()->viewport()->width();
    const int h = app->area()->viewport()->height();
    // For a viewport 1200 wide, the left column is 7*1200/30 = 280 wide and the middle one
    // 8*1200/30 = 320. The right column starts at 600 = w/2, so the three columns meet exactly.
    // The rows split at h/2.
    const struct {
        int id;
        QRect geometry;
    } expected[] = {
        {bvApp::SatDisId, QRect(0, 0, 7 * w / 30, h / 2)},
        {bvApp::SatCN0Id, QRect(7 * w / 30, 0, 8 * w / 30, h)},
        {bvApp::MessagesId, QRect(w / 2, 0, w / 2, h / 2)},
        {bvApp::OutputId, QRect(0, h / 2, 7 * w / 30, h / 2)},
        {bvApp::TrackId, QRect(w / 2, h / 2, w / 2, h / 2)},
    };
    for (const auto &e : expected) {
        QVERIFY(app->subWindow(e.id)->isVisible());
        QVERIFY(app->windowAction(e.id)->isChecked());
        QCOMPARE(app->subWindow(e.id)->geometry(), e.geometry);
    }
    // Placed below the CN0 view, in the middle column's lower half, but not shown.
    QVERIFY2(!app->subWindow(bvApp::RecTraId)->isVisible(), "the scatter view is placed but stays hidden");
    QCOMPARE(app->subWindow(bvApp::RecTraId)->geometry(), QRect(7 * w / 30, h / 2, 8 * w / 30, h / 2));
}

void TestBvApp::channelInfoColumnsFollowArea()
{
    bvApp *app = newWindow();
    app->windowAction(bvApp::DebugInfoId)->trigger();
    auto *table = qobject_cast<DebugInfoView *>(app->subWindow(bvApp::DebugInfoId)->widget());
    QVERIFY(table);
    const QSize viewport = app->area()->viewport()->size();
    // b is a twelfth of the viewport width less half its height. For 1180 x 700 it is (1180 - 350)
    // / 12 = 69, so columns 0 to 2 get 49, columns 4, 5, 6, 8 and 9 get 0, and the rest get 69.
    const int b = (viewport.width() - viewport.height() / 2) / 12;
    // Keeps b - 20 positive, so the first three columns stay visible.
    QVERIFY(b > 20);
    for (int c = 0; c < DebugInfoView::ColumnCount; ++c) {
        const bool hidden = c == 4 || c == 5 || c == 6 || c == 8 || c == 9;
        const int expected = c <= 2 ? b - 20 : hidden ? 0 : b;
        QCOMPARE(table->columnWidth(c), expected);
    }
    QCOMPARE(app->subWindow(bvApp::DebugInfoId)->geometry(),
             bvApp::defaultGeometry(bvApp::DebugInfoId, viewport));
}

void TestBvApp::runTimeText_data()
{
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<QString>("text");
    // The digits follow the label directly. Hours take as many digits as needed and are not
    // wrapped at 24; minutes and seconds always take two.
    QTest::newRow("start") << qint64(0) << "run time00:00:00";
    QTest::newRow("5 s") << qint64(5) << "run time00:00:05";
    QTest::newRow("mixed") << qint64(3 * 3600 + 25 * 60 + 7) << "run time03:25:07";
    QTest::newRow("25 h, not wrapped") << qint64(25 * 3600) << "run time25:00:00";
    QTest::newRow("100 h") << qint64(100 * 3600 + 59) << "run time100:00:59";
}

void TestBvApp::runTimeText()
{
    QFETCH(qint64, seconds);
    QFETCH(QString, text);
    QCOMPARE(bvApp::runTimeText(seconds), text);
}

void TestBvApp::statusBarWhileIdle()
{
    bvApp *app = newWindow();
    // Nothing has been read, connected or disconnected yet: the fields show their initial texts.
    const QStringList initial = {"disconnect", "no save", "over flow",         "GPfifo", "BDfifo",
                                 "idle",       "epoch",   "epoch/total count", ""};
    for (int i = 0; i < initial.size(); ++i)
        QCOMPARE(app->statusField(i + 1)->text(), initial.at(i));
    // Run time counts from the window's start, so about a second in, field 9 reads 00:00:01.
    QTRY_COMPARE_WITH_TIMEOUT(app->statusField(9)->text(), QString("run time00:00:01"), 3000);
    QCOMPARE(app->statusField(1)->text(), initial.at(0));

    // The run time fills its place but repaints only itself: the bar is not laid out again.
    EventCounter layoutRequests(QEvent::LayoutRequest);
    // The filter counts the LayoutRequest events the status bar gets while the run time ticks
    // again.
    app->statusBar()->installEventFilter(&layoutRequests);
    QTRY_COMPARE_WITH_TIMEOUT(app->statusField(9)->text(), QString("run time00:00:02"), 3000);
    // Delivers queued events first, so any layout request still pending is counted.
    QCoreApplication::sendPostedEvents();
    QCOMPARE(layoutRequests.count(), 0);
    // The run-time label fills its parent exactly.
    QCOMPARE(app->statusField(9)->size(), app->statusField(9)->parentWidget()->size());
    QVERIFY(app->statusField(9)->width() >= app->statusField(9)->minimumWidth());
    QCOMPARE(app->windowTitle(), QString("Nivaro R3.0.0"));

    // A cancelled port dialog still refreshes the fields.
    QTimer cancel;
    // trigger() returns only after the port dialog closes, so a repeating timer started before it
    // rejects the dialog; the timer is stopped once trigger() returns.
    connect(&cancel, &QTimer::timeout, app, [app] {
        if (auto *dialog = app->findChild<PortSettingDlg *>())
            if (dialog->isVisible())
                dialog->reject();
    });
    cancel.start(50);
    app->findChild<QAction *>("action_Port")->trigger();
    cancel.stop();
    // After the cancel the refreshed texts differ from the initial ones, for example "Disconnect"
    // in place of "disconnect".
    QCOMPARE(app->statusField(1)->text(), QString("Disconnect"));
    QCOMPARE(app->statusField(2)->text(), QString("not save"));
    QCOMPARE(app->statusField(3)->text(), QString("ok"));
    QCOMPARE(app->statusField(4)->text(), QString("--"));
    QCOMPARE(app->statusField(6)->text(), QString("Idle"));
    QCOMPARE(app->statusField(7)->text(), QString("-1"));
    QCOMPARE(app->statusField(8)->text(), QString("-1/0"));
    QVERIFY(!app->isConnected());
}

void TestBvApp::statusBarFromDiagnostics_data()
{
    QTest::addColumn<QByteArray>("lines");
    QTest::addColumn<QString>("overflow");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<QString>("gps");
    QTest::addColumn<QString>("bds");
    QTest::addColumn<QString>("epoch");
    // The first FSTAT field picks the overflow text and colour: 1 gives "error" on red, 0 gives
    // "ok". The next two fields go to the GPS and BDS fields, and the PMEND value to the epoch
    // field. Empty values show "--", and an empty epoch shows -1.
    QTest::newRow("overflow") << QByteArray("$FSTAT,1,5,6\r\n$PMEND,3,77\r\n") << "error" << QColor(255, 0, 0)
                              << "5"
                              << "6"
                              << "77";
    QTest::newRow("healthy") << QByteArray("$FSTAT,0,40,47\r\n$PMEND,3,78\r\n") << "ok"
                             << QColor(187, 255, 255) << "40"
                             << "47"
                             << "78";
    QTest::newRow("empty fields") << QByteArray("$FSTAT,0,,\r\n$PMEND,3,\r\n") << "ok"
                                  << QColor(187, 255, 255) << "--"
                                  << "--"
                                  << "-1";
}

void TestBvApp::statusBarFromDiagnostics()
{
    QFETCH(QByteArray, lines);
    QFETCH(QString, overflow);
    QFETCH(QColor, colour);
    QFETCH(QString, gps);
    QFETCH(QString, bds);
    QFETCH(QString, epoch);
    REQUIRE_PAIR();
    bvApp *app = newWindow();
    QVERIFY(app->connectTo(linkPath(), 115200));
    // The frame translator holds the last few bytes back until more arrive, as a live stream does.
    m_pair.peer()->write(lines + "$TXT\r\n");
    // Makes sure the bytes have left the far end before the status bar is polled.
    QVERIFY(m_pair.peer()->waitForBytesWritten(1000));
    // Field 4 is polled until it changes; the other fields are then compared once.
    QTRY_COMPARE_WITH_TIMEOUT(app->statusField(4)->text(), gps, 3000);
    QCOMPARE(app->statusField(3)->text(), overflow);
    QCOMPARE(app->statusField(3)->palette().color(QPalette::Window), colour);
    QCOMPARE(app->statusField(5)->text(), bds);
    QCOMPARE(app->statusField(7)->text(), epoch);
}

void TestBvApp::resetCommands_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QByteArray>("sent");
    // Without a stored command each reset sends its default. A stored command is sent as written,
    // with \r\n added. A stored empty string falls back to the default, as the last row shows.
    QTest::newRow("cold default") << "action_ColdReset" << QString() << QString()
                                  << QByteArray("$reset,0,hff\r\n");
    QTest::newRow("warm default") << "action_WarmReset" << QString() << QString()
                                  << QByteArray("$reset,0,h01\r\n");
    QTest::newRow("hot default") << "action_HotReset" << QString() << QString()
                                 << QByteArray("$reset,0,0\r\n");
    QTest::newRow("hot stored") << "action_HotReset"
                                << "customCommand/hot_reset_cmd"
                                << "$RESET,0,h0" << QByteArray("$RESET,0,h0\r\n");
    QTest::newRow("cold stored") << "action_ColdReset"
                                 << "customCommand/cold_reset_cmd"
                                 << "$RESET,0,hFF" << QByteArray("$RESET,0,hFF\r\n");
    QTest::newRow("cold stored empty")
        << "action_ColdReset"
        << "customCommand/cold_reset_cmd" << QString("") << QByteArray("$reset,0,hff\r\n");
}

void TestBvApp::resetCommands()
{
    QFETCH(QString, action);
    QFETCH(QString, key);
    QFETCH(QString, stored);
    QFETCH(QByteArray, sent);
    REQUIRE_PAIR();
    // An empty key writes nothing; otherwise the command is stored before the window is created.
    if (!key.isEmpty()) {
        QSettings custom(settingsFilePath("/customcmd.ini"), QSettings::IniFormat);
        custom.setValue(key, stored);
    }
    bvApp *app = newWindow();
    QVERIFY(app->connectTo(linkPath(), 115200));
    app->findChild<QAction *>(action)->trigger();
    // Reads exactly as many bytes as the expected command holds.
    QCOMPARE(readPeer(sent.size()), sent);
}

void TestBvApp::resetWithoutConnectionWarns()
{
    bvApp *app = newWindow();
    QString title, text;
    // The timer fires inside the message box's own event loop, which the trigger below starts; it
    // records the box's texts and accepts it. If no modal box is open at 200 ms, nothing is
    // recorded and the compares fail.
    QTimer::singleShot(200, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            title = box->windowTitle();
            text = box->text();
            box->accept();
        }
    });
    app->findChild<QAction *>("action_ColdReset")->trigger();
    QCOMPARE(title, QString("Warning"));
    QCOMPARE(text, QString("The serial port is not open!"));
}

void TestBvApp::connectAndDisconnectUpdateWindow()
{
    REQUIRE_PAIR();
    bvApp *app = newWindow();
    QAction *port = app->findChild<QAction *>("action_Port");
    auto *output = qobject_cast<OutputView *>(app->subWindow(bvApp::OutputId)->widget());
    QVERIFY(output);
    // This text must be cleared by the connection below.
    output->appendText("$GPGGA,from an earlier session\r\n");
    QVERIFY(app->connectTo(linkPath(), 230400));
    QVERIFY2(output->display()->document()->isEmpty(), "a connection starts with an empty NMEA view");
    QVERIFY(app->isConnected());
    QCOMPARE(app->statusField(1)->text(), linkPath() + " 230400");
    QCOMPARE(app->statusField(6)->text(), QString("Realtime"));
    QCOMPARE(app->windowTitle(), "Nivaro R3.0.0 - " + linkPath());
    QVERIFY(port->isChecked());
    QCOMPARE(port->text(), QString("Close Serial Port"));
    QVERIFY2(app->subWindow(bvApp::OutputId)->isVisible(), "a connection lays out the main views");
    {
        QSettings saved(mainSettingsFilePath(), QSettings::IniFormat);
        QCOMPARE(saved.value("Port/Port").toString(), linkPath());
        // The baud rate is saved as an index, which for 230400 is 2.
        QCOMPARE(saved.value("Port/baudSel").toInt(), 2);
    }

    // A trigger while connected disconnects. Afterwards the action is no longer checkable, and its
    // text changes.
    port->trigger(); // disconnects
    QVERIFY(!app->isConnected());
    QCOMPARE(app->statusField(1)->text(), QString("Disconnect"));
    QCOMPARE(app->statusField(6)->text(), QString("Idle"));
    QVERIFY(!port->isCheckable());
    QCOMPARE(port->text(), QString("open serialport"));
}

void TestBvApp::configViewConnectedOnlyWhileShown()
{
    REQUIRE_PAIR();
    bvApp *app = newWindow();
    QVERIFY(app->connectTo(linkPath(), 115200));
    // Throws away anything the connection itself sent, so the next reads see only this test's
    // commands.
    readPeer(0, 100);
    auto *config = app->findChild<ConfigurationView *>();
    QVERIFY(config);

    // While the view is hidden its sendCommand is not routed to the port, so nothing reaches the
    // far end within 300 ms.
    emit config->sendCommand("$hidden");
    QCOMPARE(readPeer(1, 300), QByteArray());

    QAction *toggle = app->windowAction(bvApp::ConfigId);
    toggle->trigger();
    toggle->trigger();
    toggle->trigger(); // shown, hidden, shown: still one connection
    emit config->sendCommand("$shown");
    // The command arrives once, with \r\n added.
    QCOMPARE(readPeer(8), QByteArray("$shown\r\n"));

    // Closing the sub-window unchecks the toggle and stops routing its commands, just as hiding it
    // does.
    app->subWindow(bvApp::ConfigId)->close();
    QVERIFY(!toggle->isChecked());
    emit config->sendCommand("$closed");
    QCOMPARE(readPeer(1, 300), QByteArray());
}

void TestBvApp::deviceEventRefreshesOpenPortDialog()
{
    bvApp *app = newWindow();
    auto *monitor = app->findChild<DeviceMonitor *>();
    QVERIFY(monitor);
    // With name polling only there is no device event to wait for.
    if (monitor->source() == DeviceMonitor::NamePoll)
        QSKIP("no device events to be had here");
    // Writing an action to a device's uevent file makes the kernel announce it again, as on a
    // plug; nothing else happens to the device.
    QFile trigger(QStringLiteral("/sys/class/tty/ttyS0/uevent"));
    if (!trigger.open(QIODevice::WriteOnly))
        QSKIP("cannot make the kernel announce a tty here (needs root and a writable /sys)");

    // Inside the dialog's own event loop: a port name that no longer exists is typed, a device
    // event arrives, and the refreshed list must have let go of that name.
    QString typed, afterEvent;
    int vanished = -1;
    // A zero delay fires once the port dialog's event loop is running, because trigger() below
    // blocks inside that loop.
    QTimer::singleShot(0, app, [&] {
        auto *dialog = app->findChild<PortSettingDlg *>();
        if (!dialog || !dialog->isVisible())
            return;
        auto *combo = dialog->findChild<QComboBox *>("PortNumCombo");
        combo->setEditText(QStringLiteral("ttyGone9"));
        typed = dialog->portText();
        // Counts emissions of onSendPortState while waiting; the device event must cause exactly
        // one.
        QSignalSpy gone(dialog, &PortSettingDlg::onSendPortState);
        // Waits only if all 4 bytes were written and flushed; otherwise the count stays 0 and the
        // compare below fails.
        if (trigger.write("add\n") == 4 && trigger.flush())
            gone.wait(2000);
        vanished = gone.count();
        afterEvent = dialog->portText();
        dialog->reject();
    });
    // A 10-second backstop that rejects the dialog if the first timer returned without closing it,
    // so trigger() cannot block for good.
    QTimer::singleShot(10000, app, [app] {
        if (auto *dialog = app->findChild<PortSettingDlg *>())
            dialog->reject();
    });
    app->findChild<QAction *>("action_Port")->trigger();
    QCOMPARE(typed, QStringLiteral("ttyGone9"));
    QCOMPARE(vanished, 1);
    // The name typed into the port box must be gone after the refresh.
    QVERIFY(afterEvent != typed);
}

QTEST_MAIN(TestBvApp)
#include "tst_bvapp.moc"
