#include "ReceiverState.h"
#include "TrackView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QSettings>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>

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

private:
    static void setService(const QString &key, const QString &url);
    QVariant eval(const QString &script);
    void openView();
    TrackView *view = nullptr;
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

void TestTrackView::initTestCase()
{
    setService(QString(), QString());
}

void TestTrackView::cleanup()
{
    delete view;
    view = nullptr;
    setService(QString(), QString());
}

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
    for (int i = 0; i < 500; ++i)
        view->webView()->page()->runJavaScript(QString::asprintf(
            "AddMarker(%.6f, %.6f, %d, 0)", 116.4 + i * 1e-5, 39.9 + i * 1e-5, i == 499 ? 400 : 10));
    QCOMPARE(eval("track.length").toInt(), 301);
    QCOMPARE(eval("track[300].lng").toDouble(), 116.4 + 499 * 1e-5);
    QCOMPARE(eval("track[0].lng").toDouble(), 116.4 + 199 * 1e-5);
    QCOMPARE(eval("track[300].course").toInt(), 0); // above 360
    QCOMPARE(eval("markerShown").toBool(), true);
    eval("RemoveMarker()");
    QCOMPARE(eval("markerShown").toBool(), false);
    QCOMPARE(eval("track.length").toInt(), 301); // the line stays
    emit view->windowStatus();
    QTRY_COMPARE(eval("track.length").toInt(), 0);
}

void TestTrackView::serviceRequestThenOffline()
{
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost));
    QByteArray request;
    connect(&server, &QTcpServer::newConnection, this, [&] {
        QTcpSocket *socket = server.nextPendingConnection();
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
    const QByteArray line = request.left(request.indexOf("\r\n"));
    QVERIFY2(line.startsWith("GET /api?") && line.contains("v=3.0") && line.contains("ak=" + key.toLatin1()),
             line.constData());
    // The 404 makes the page draw by itself.
    QTRY_COMPARE_WITH_TIMEOUT(eval("offline").toBool(), true, 10000);
}

void TestTrackView::fieldsAndMarkerFromEpoch()
{
    openView();
    QTRY_COMPARE_WITH_TIMEOUT(eval("offline").toBool(), true, 5000);
    NmeaEpoch e;
    e.gga.hour = 9;
    e.gga.minute = 5;
    e.gga.second = 3;
    e.gga.millisecond = 7;
    e.gga.longitude = 116.404;
    e.gga.lonHemisphere = 14;
    e.gga.latitude = 39.915;
    e.gga.latHemisphere = 23;
    e.gga.quality = 1;
    clearEpochHistory();
    NmeaEpochHistory.push(e);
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
    QVERIFY(!view->webView());
    delete view;

    openView();
    QTRY_COMPARE_WITH_TIMEOUT(eval("offline").toBool(), true, 5000);
    clearEpochHistory();
    auto epochAt = [](int second) {
        NmeaEpoch e;
        e.gga.hour = 10;
        e.gga.minute = 0;
        e.gga.second = second;
        e.gga.millisecond = 0;
        e.gga.longitude = 116.404 + second * 1e-4;
        e.gga.lonHemisphere = 14;
        e.gga.latitude = 39.915;
        e.gga.latHemisphere = 23;
        e.gga.quality = 1;
        NmeaEpochHistory.push(e);
        markerSeen = 1;
    };
    epochAt(0);
    view->showValue();
    QTRY_COMPARE(eval("track.length").toInt(), 1);

    // Hidden, as a closed sub-window: a new line, then more epochs.
    view->hide();
    emit view->windowStatus();
    for (int s = 1; s <= 3; ++s) {
        epochAt(s);
        view->showValue();
    }
    view->show();
    QCOMPARE(view->field(0)->text(), QString("10:00:03.000"));
    // The old point went with the reset; the three new ones follow in order.
    QTRY_COMPARE(eval("track.length").toInt(), 3);
    QVERIFY(eval("track[0].lng < track[1].lng && track[1].lng < track[2].lng").toBool());
}

int main(int argc, char **argv)
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    TestTrackView test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_trackview.moc"
