/*
 * Drives TrackView, a widget that loads a map page into an embedded browser engine, from the
 * outside. Tests push epochs into the global NmeaEpochHistory, set markerSeen and call showValue,
 * then read the page's state back through eval. eval runs a script and spins the event loop until
 * the result arrives. The map service's key and URL are kept in the user's settings and are
 * cleared before and after each test, so the page draws offline unless a test sets them. Each test
 * creates the view itself, and cleanup deletes it.
 */
#include "NmeaFix.h"
#include "ReceiverState.h"
#include "TrackSketchView.h"
#include "TrackView.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSettings>
#include <QSignalSpy>
#include <QStyle>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTranslator>
#include <QVBoxLayout>

#include <QWebEnginePage>
#include <QWebEngineView>
#include <csignal>

// The map page in the browser engine, offscreen: its four functions on the drawn track, the map
// service's script request, and the drawing it falls back to.
class TestTrackView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void pageKeepsTheTrack();
    void serviceRequestThenOffline();
    void fieldsAndMarkerFromEpoch();
    void hiddenViewCatchesUpWhenShown();
    void fieldsReadable_data();
    void fieldsReadable();
    void pageFrozenWhileNotSeen();
    void lineRateFeedDrawnOnceASecond();
    void markerPulsesOnlyAfterMoving();
    void offlineNoteInTheInterfaceLanguage();
    void browserEndedTrackPaintedWithoutIt();

private:
    // Writes each of the two map service settings, or removes it when the argument is empty.
    static void setService(const QString &key, const QString &url);
    QVariant eval(const QString &script);
    void openView();
    // QPointer turns null when the view is deleted elsewhere, so cleanup's delete then acts on a
    // null pointer.
    QPointer<TrackView> view;
};

void TestTrackView::setService(const QString &key, const QString &url)
{
    QSettings store(QSettings::NativeFormat, QSettings::UserScope, "Brevant", "Nivaro");
    if (key.isEmpty())
        store.remove("MapService/key");
    else
        store.setValue("MapService/key", key);
    if (url.isEmpty())
        store.remove("MapService/url");
    else
        store.setValue("MapService/url", url);
}

// Starts with no key and no URL, so settings left from an earlier run cannot send the page online.
void TestTrackView::initTestCase()
{
    setService(QString(), QString());
}

// Runs after every test: deletes the view with its browser page and clears the settings
// serviceRequestThenOffline writes.
void TestTrackView::cleanup()
{
    delete view;
    view = nullptr;
    setService(QString(), QString());
}

// runJavaScript is asynchronous: the callback stores the result and sets done. The loop waits in
// 10 ms steps with events processed and gives up after ten seconds, returning an invalid QVariant
// in that case.
QVariant TestTrackView::eval(const QString &script)
{
    QVariant result;
    bool done = false;
    view->webView()->page()->runJavaScript(script, [&](const QVariant &v) {
        result = v;
        done = true;
    });
    QElapsedTimer clock;
    clock.start();
    while (!done && clock.elapsed() < 10000)
        QTest::qWait(10);
    return result;
}

// webView() appears only some time after show, so it is polled. The spy then waits up to 30 s for
// the page load to finish and requires it to succeed.
void TestTrackView::openView()
{
    view = new TrackView;
    view->resize(721, 381);
    view->show();
    QTRY_VERIFY(view->webView());
    QSignalSpy loaded(view->webView(), &QWebEngineView::loadFinished);
    QVERIFY(loaded.wait(30000));
    QVERIFY(loaded.first().first().toBool());
}

void TestTrackView::pageKeepsTheTrack()
{
    openView();
    // No key: the page draws by itself at once.
    QTRY_COMPARE_WITH_TIMEOUT(eval("offline").toBool(), true, 5000);
    // Sends 500 points without waiting for each. The page keeps the newest 301, so points 0 to 198
    // are gone and track[0] is point 199. Every course is 10 except the last one, which is 400.
    for (int i = 0; i < 500; ++i)
        view->webView()->page()->runJavaScript(QString::asprintf(
            "AddMarker(%.6f, %.6f, %d, 0)", 116.4 + i * 1e-5, 39.9 + i * 1e-5, i == 499 ? 400 : 10));
    QCOMPARE(eval("track.length").toInt(), 301);
    QCOMPARE(eval("track[300].lng").toDouble(), 116.4 + 499 * 1e-5);
    QCOMPARE(eval("track[0].lng").toDouble(), 116.4 + 199 * 1e-5);
    QCOMPARE(eval("track[300].course").toInt(), 0); // above 360
    QCOMPARE(eval("markerShown").toBool(), true);
    // RemoveMarker hides the marker but leaves the drawn line.
    eval("RemoveMarker()");
    QCOMPARE(eval("markerShown").toBool(), false);
    QCOMPARE(eval("track.length").toInt(), 301); // the line stays
    // Emitting windowStatus clears the track; the try macro waits for the page to act.
    emit view->windowStatus();
    QTRY_COMPARE(eval("track.length").toInt(), 0);
}

void TestTrackView::serviceRequestThenOffline()
{
    // A local server answers every request with a 404 once the headers end at a blank line, and
    // the test reads the request the page sent for the map script.
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost));
    QByteArray request;
    connect(&server, &QTcpServer::newConnection, this, [&] {
        QTcpSocket *socket = server.nextPendingConnection();
        // request is captured by reference and grows across reads until the header terminator
        // arrives.
        connect(socket, &QTcpSocket::readyRead, socket, [&request, socket] {
            request += socket->readAll();
            if (request.contains("\r\n\r\n")) {
                socket->write("HTTP/1.0 404 Not Found\r\nContent-Length: 0\r\n\r\n");
                socket->disconnectFromHost();
            }
        });
    });
    const QString key = "abcdefghijklmnopqrstuvwx";
    setService(key, QString("http://127.0.0.1:%1/api").arg(server.serverPort()));
    QVERIFY(TrackView::serviceUrl().contains("v=3.0"));
    openView();
    QTRY_VERIFY_WITH_TIMEOUT(request.contains("\r\n\r\n"), 10000);
    // Only the request line is checked: the GET path with its query, the version and the key
    // passed as ak.
    const QByteArray line = request.left(request.indexOf("\r\n"));
    QVERIFY2(line.startsWith("GET /api?") && line.contains("v=3.0") && line.contains("ak=" + key.toLatin1()),
             line.constData());
    // The 404 makes the page draw by itself.
    QTRY_COMPARE_WITH_TIMEOUT(eval("offline").toBool(), true, 10000);
}

// One epoch at 09:05:03.007 with markerSeen set. showValue fills the fields, resets markerSeen to
// 0 and sends one point to the page.
void TestTrackView::fieldsAndMarkerFromEpoch()
{
    openView();
    QTRY_COMPARE_WITH_TIMEOUT(eval("offline").toBool(), true, 5000);
    NmeaEpoch e = positionFix(116.404, 14, 39.915, 23);
    setFixTime(e, 9, 5, 3, 7);
    clearEpochHistory();
    NmeaEpochHistory.push(e);
    // showValue consumes this flag, so the second call below, with the flag already 0, adds no
    // point.
    markerSeen = 1;
    view->showValue();
    QCOMPARE(markerSeen, 0);
    QCOMPARE(view->field(0)->text(), QString("09:05:03.007"));
    QCOMPARE(view->field(9)->text(), QString("--")); // no GSA
    // 116.404, 39.915 WGS-84 in BD-09, six decimals.
    QTRY_COMPARE(eval("track.length").toInt(), 1);
    QCOMPARE(eval("track[0].lng.toFixed(6)").toString(), QString("116.416627"));
    QCOMPARE(eval("track[0].lat.toFixed(6)").toString(), QString("39.922700"));
    // Without a new marker sentence nothing changes.
    view->showValue();
    QCOMPARE(eval("track.length").toInt(), 1);
}

void TestTrackView::hiddenViewCatchesUpWhenShown()
{
    // Shown and hidden again at once, as a list of views applied after connecting does: no
    // page, so no browser engine, is started for it.
    view = new TrackView;
    view->show();
    view->hide();
    QTest::qWait(100);
    // Still null after 100 ms with the event loop running.
    QVERIFY(!view->webView());
    delete view;

    openView();
    QTRY_COMPARE_WITH_TIMEOUT(eval("offline").toBool(), true, 5000);
    clearEpochHistory();
    // Pushes one epoch whose longitude grows with the second, so the order of the track can be
    // checked.
    auto epochAt = [](int second) {
        NmeaEpoch e = positionFix(116.404 + second * 1e-4, 14, 39.915, 23);
        setFixTime(e, 10, 0, second, 0);
        NmeaEpochHistory.push(e);
        markerSeen = 1;
    };
    epochAt(0);
    view->showValue();
    QTRY_COMPARE(eval("track.length").toInt(), 1);

    // Hidden, as a closed sub-window: a new line, then more epochs.
    view->hide();
    // windowStatus resets the track while the view is hidden; the three epochs after it are sent
    // while it is still hidden.
    emit view->windowStatus();
    for (int s = 1; s <= 3; ++s) {
        epochAt(s);
        view->showValue();
    }
    view->show();
    // The fields show the newest epoch, second 3, as soon as the view is shown again.
    QCOMPARE(view->field(0)->text(), QString("10:00:03.000"));
    // The old point went with the reset; the three new ones follow in order.
    QTRY_COMPARE(eval("track.length").toInt(), 3);
    QVERIFY(eval("track[0].lng < track[1].lng && track[1].lng < track[2].lng").toBool());
}

void TestTrackView::fieldsReadable_data()
{
    // Six rows: each of the three sizes in English and in Chinese.
    QTest::addColumn<bool>("chinese");
    QTest::addColumn<QSize>("size");
    // The form's size; the default sub-window (W/2, H/2) of a main window maximised on 1366 x 768;
    // a narrow window, where the pairs wrap.
    for (const bool chinese : {false, true}) {
        const char *language = chinese ? "Chinese" : "English";
        QTest::addRow("%s form", language) << chinese << QSize(721, 381);
        QTest::addRow("%s 1366x768", language) << chinese << QSize(675, 315);
        QTest::addRow("%s narrow", language) << chinese << QSize(330, 420);
    }
}

// Fills every field with its widest value. Each visible label, edit and checkbox must lie inside
// the group box, and labels and checkboxes must get at least their size hint. Labels must overlap
// nothing. Each edit's text must fit inside its frame with 4 pixels to spare, and each edit must
// be at least 80 wide.
void TestTrackView::fieldsReadable()
{
    QFETCH(bool, chinese);
    QFETCH(QSize, size);
    QTranslator translator;
    if (chinese) {
        // Loaded from the build tree and installed before the view is created.
        QVERIFY(translator.load(QStringLiteral(NIVARO_BINARY_DIR "/console/app/nivaro_zh.qm")));
        QCoreApplication::installTranslator(&translator);
    }
    view = new TrackView;
    view->resize(size);
    view->show();
    QVERIFY(QTest::qWaitForWindowExposed(view));
    // The widest values each field shows.
    NmeaEpoch e = positionFix(170.500124, 32, 45.877591, 28);
    setFixTime(e, 23, 59, 58, 999);
    e.gga.altitude = 4321.25;
    e.gga.geoidSeparation = 1.8;
    e.gga.satellitesUsed = 36;
    e.gsa.fixType = 3;
    e.gsa.hdop = 12.5;
    e.gsa.vdop = 10.25;
    e.rmc.speedKnots = 250;
    e.rmc.courseDeg = 359.5;
    clearEpochHistory();
    NmeaEpochHistory.push(e);
    markerSeen = 1;
    view->showValue();
    // Lets pending layout and update work run before any size is measured.
    QCoreApplication::processEvents();
    QVERIFY(view->field(9)->text().startsWith("3D-"));

    QList<QWidget *> widgets;
    for (QWidget *w : view->findChildren<QWidget *>()) {
        if ((qobject_cast<QLabel *>(w) || qobject_cast<QLineEdit *>(w) || qobject_cast<QCheckBox *>(w)) &&
            w->isVisible())
            widgets << w;
    }
    // 21 visible labels, edits and checkboxes; a change in that count fails here, before the
    // geometry checks.
    QCOMPARE(widgets.size(), 21);
    auto *group = view->findChild<QGroupBox *>();
    // Maps each widget into group coordinates, so rectangles from different parents can be
    // compared.
    auto rectOf = [group](QWidget *w) { return QRect(w->mapTo(group, QPoint(0, 0)), w->size()); };
    for (QWidget *w : qAsConst(widgets)) {
        QVERIFY2(group->contentsRect().contains(rectOf(w)), qPrintable(w->objectName()));
        if (auto *label = qobject_cast<QLabel *>(w)) {
            QVERIFY2(label->width() >= label->sizeHint().width(), qPrintable(label->text()));
            for (QWidget *other : qAsConst(widgets)) {
                if (other != w)
                    QVERIFY2(!rectOf(w).intersects(rectOf(other)),
                             qPrintable(label->text() + " meets " + other->objectName()));
            }
        } else if (auto *edit = qobject_cast<QLineEdit *>(w)) {
            const int frame = edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, edit);
            // Room for text: the width less the frame on both sides and a 4-pixel margin.
            const int room = edit->width() - 2 * frame - 4;
            QVERIFY2(edit->fontMetrics().horizontalAdvance(edit->text()) <= room,
                     qPrintable(edit->objectName() + ": " + edit->text()));
            QVERIFY(edit->width() >= 80);
        } else {
            auto *check = qobject_cast<QCheckBox *>(w);
            QVERIFY2(check->width() >= check->sizeHint().width(), qPrintable(check->text()));
        }
    }
    QCoreApplication::removeTranslator(&translator);
}

void TestTrackView::pageFrozenWhileNotSeen()
{
    // The view sits inside a parent window so both ways of going out of sight can be tried: hiding
    // the view, and minimising the window. Each lifecycle check runs right after its change, with
    // no wait.
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    view = new TrackView;
    layout->addWidget(view);
    window.resize(721, 400);
    window.show();
    QTRY_VERIFY(view->webView());
    QSignalSpy loaded(view->webView(), &QWebEngineView::loadFinished);
    QVERIFY(loaded.wait(30000));
    QWebEnginePage *page = view->webView()->page();
    using State = QWebEnginePage::LifecycleState;
    QCOMPARE(page->lifecycleState(), State::Active);
    view->hide();
    QCOMPARE(page->lifecycleState(), State::Frozen);
    view->show();
    QCOMPARE(page->lifecycleState(), State::Active);
    window.setWindowState(Qt::WindowMinimized);
    QCOMPARE(page->lifecycleState(), State::Frozen);
    window.setWindowState(Qt::WindowNoState);
    QCOMPARE(page->lifecycleState(), State::Active);
    // After being frozen and thawed, the page's script is still defined.
    QCOMPARE(eval("typeof AddMarker").toString(), QString("function"));
}

void TestTrackView::lineRateFeedDrawnOnceASecond()
{
    openView();
    QTRY_COMPARE_WITH_TIMEOUT(eval("offline").toBool(), true, 5000);
    // Wraps drawOffline in a counter, so the test can see how often the page redraws.
    eval("var draws = 0; var drawOnce = drawOffline; drawOffline = function () { ++draws; drawOnce(); }");
    clearEpochHistory();
    // Thirty epochs within a few milliseconds, as a line-rate feed brings them.
    for (int i = 0; i < 30; ++i) {
        NmeaEpoch e = positionFix(116.404 + i * 1e-5, 14, 39.915, 23);
        NmeaEpochHistory.push(e);
        markerSeen = 1;
        // Thirty calls in quick succession; the page must end with all 30 points but only two
        // draws.
        view->showValue();
    }
    QTRY_COMPARE_WITH_TIMEOUT(eval("track.length").toInt(), 30, 5000);
    // The first at once, the other 29 in one batch a second later.
    QCOMPARE(eval("draws").toInt(), 2);
    QVERIFY(eval("track[0].lng < track[29].lng").toBool());
}

void TestTrackView::markerPulsesOnlyAfterMoving()
{
    openView();
    // A move shorter than a pixel at the zoom level leaves the marker at rest.
    QCOMPARE(eval("movedOnMap(null, {lng: 116.4, lat: 39.9}, 15)").toBool(), true);
    QCOMPARE(eval("movedOnMap({lng: 116.4, lat: 39.9}, {lng: 116.40001, lat: 39.9}, 15)").toBool(), false);
    QCOMPARE(eval("movedOnMap({lng: 116.4, lat: 39.9}, {lng: 116.4001, lat: 39.9}, 15)").toBool(), true);
    QCOMPARE(eval("movedOnMap({lng: 116.4, lat: 39.9}, {lng: 116.40001, lat: 39.9}, 19)").toBool(), true);
    // The ring stands still unless it moved, and then pulses twice.
    const QString ring = "(function () { var d = document.createElement('div'); d.title = 'Current Position';"
                         " document.body.appendChild(d); window.ring = d; })()";
    // The page's style rules apply to a div with this title, so a plain element is enough to test
    // them.
    eval(ring);
    QCOMPARE(eval("getComputedStyle(ring).animationName").toString(), QString("none"));
    eval("ring.classList.add('moved')");
    QCOMPARE(eval("getComputedStyle(ring).animationName").toString(), QString("pulsate"));
    QCOMPARE(eval("getComputedStyle(ring).animationIterationCount").toString(), QString("2"));
    // On the map at zoom 15: pulses at its first position and after a move, not after jitter.
    const QString pulse =
        "(function (lng) { ring.classList.remove('moved');"
        " pulseIfMoved({map: {getZoom: function () { return 15; }}}, {lng: lng, lat: 39.9});"
        " return ring.classList.contains('moved'); })";
    // The first position pulses, a 1e-5 jitter does not, and a 2e-4 move does.
    QCOMPARE(eval(pulse + "(116.4)").toBool(), true);
    QCOMPARE(eval(pulse + "(116.40001)").toBool(), false);
    QCOMPARE(eval(pulse + "(116.4002)").toBool(), true);
    eval("RemoveMarker()");
    // After RemoveMarker the same position pulses again, because the marker is shown anew.
    QCOMPARE(eval(pulse + "(116.4002)").toBool(), true); // shown again
}

void TestTrackView::offlineNoteInTheInterfaceLanguage()
{
    // The note is English by default. Installing the Chinese translation must change it on the
    // open page without reopening the view.
    openView();
    QTRY_COMPARE_WITH_TIMEOUT(eval("offline").toBool(), true, 5000);
    const QString english = "offline: the map service is not available; the track is drawn without a map";
    QCOMPARE(eval("offlineNote").toString(), english);
    QTranslator translator;
    QVERIFY(translator.load(QStringLiteral(NIVARO_BINARY_DIR "/console/app/nivaro_zh.qm")));
    QCoreApplication::installTranslator(&translator);
    // Looks up the expected text under the TrackView context of the installed translation.
    const QString chinese = QCoreApplication::translate("TrackView", qPrintable(english));
    QVERIFY(chinese != english);
    QTRY_COMPARE(eval("offlineNote").toString(), chinese);
    QCoreApplication::removeTranslator(&translator);
}

void TestTrackView::browserEndedTrackPaintedWithoutIt()
{
    // Kills the renderer process with SIGKILL, a POSIX call. The view must then drop its web view,
    // create a sketch view and draw the track there.
    openView();
    clearEpochHistory();
    auto epochAt = [this](int i) {
        NmeaEpoch e = positionFix(116.404 + i * 2e-4, 14, 39.915, 23);
        NmeaEpochHistory.push(e);
        markerSeen = 1;
        view->showValue();
    };
    epochAt(0);
    // The browser engine's renderer dies: the view paints the track itself from then on.
    const qint64 renderer = view->webView()->page()->renderProcessPid();
    QVERIFY(renderer > 0);
    ::kill(pid_t(renderer), SIGKILL);
    QTRY_VERIFY_WITH_TIMEOUT(view->sketchView(), 10000);
    QTRY_VERIFY(!view->webView());
    epochAt(1);
    epochAt(2);
    QTRY_VERIFY(view->sketchView()->isVisible());
    const QImage picture = view->sketchView()->grab().toImage();
    // Counts strongly red and strongly blue pixels in a grab of the sketch; more than 20 of each
    // shows both colours were drawn.
    int red = 0, blue = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QColor c = picture.pixelColor(x, y);
            red += c.red() > 200 && c.green() < 60 && c.blue() < 60;
            blue += c.red() < 40 && c.green() > 70 && c.green() < 140 && c.blue() > 220;
        }
    }
    QVERIFY2(red > 20 && blue > 20, qPrintable(QString("%1 red, %2 blue").arg(red).arg(blue)));
    // Shown again later, it does not start another browser engine.
    view->hide();
    // Hiding and showing again must not start a new browser engine.
    view->show();
    QTest::qWait(100);
    QVERIFY(!view->webView());
}

// Shared OpenGL contexts have to be set before QApplication is constructed, as the browser engine
// requires, so main is written out here instead of using QTEST_MAIN.
int main(int argc, char **argv)
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    TestTrackView test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_trackview.moc"
