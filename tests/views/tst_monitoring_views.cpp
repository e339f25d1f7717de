/*
 * Checks the sky view, the C/N0 bar view, the scatter view and the channel table against the
 * test's own reading of real NMEA captures or of built diagnostic frames. route sends a log
 * through a TextRouter in 4096-byte chunks. The pixel tests then grab the widget and probe spots
 * computed from that reading: skies groups GSV and GSA data per GGA-to-GGA stretch, steadySky
 * keeps the satellites that stay unchanged over the last stretches, and fixes lists the GGA
 * positions in arc-seconds. Further tests cover button tips and states, the absence of repaints in
 * hidden views, and language changes.
 */
#include "DebugFrameBuilder.h"
#include "DebugInfoView.h"
#include "FileBytes.h"
#include "NmeaText.h"
#include "RecTraView.h"
#include "ReceiverState.h"
#include "SatCN0View.h"
#include "SatDisView.h"
#include "TextRouter.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFrame>
#include <QPushButton>
#include <QTest>

#include <cmath>

namespace
{

constexpr double K = 30.864197530864196; // metres per arc-second

// Returns the capture's path, or an empty string so that the caller can skip. With CI set to true,
// a missing capture stops the run through qFatal instead.
QString sharedLog(const QString &name)
{
    const QString path = QStringLiteral(NIVARO_SHARED_DATA "/nmea/") + name;
    if (QFile::exists(path))
        return path;
    if (qEnvironmentVariable("CI") == "true")
        qFatal("missing %s", qPrintable(path));
    return QString();
}

// The log through the text routing in the chunks a serial read delivers, the scatter view fed like
// the main window feeds it.
void route(const QByteArray &log, RecTraView *scatter)
{
    // The epoch history is emptied first, so each test shows only the log it routes.
    clearEpochHistory();
    TextRouter router;
    if (scatter)
        QObject::connect(&router, &TextRouter::rawTextReceived, scatter,
                         [scatter](const QByteArray &block) { scatter->feedData(block.constData()); });
    // The 4096-byte slices split sentences across calls, as a serial read does.
    for (int at = 0; at < log.size(); at += 4096)
        router.readBlock(log.mid(at, 4096));
    router.flushTranslator();
}

QImage grabbed(QWidget &view)
{
    // A fixed RGB32 format makes pixel() return plain QRgb values that near() can compare channel
    // by channel.
    return view.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The test's own reading of a satellite from the log's GSV and GSA sentences.
struct Seen {
    int system = 0, prn = 0, elevation = 0, azimuth = 0;
    int cn0 = 0, secondary = -1; // -1: no second signal reported
    bool used = false;
    // C/N0 and the second signal count only as present or absent, so a satellite whose values move
    // between stretches still compares equal.
    bool operator==(const Seen &o) const
    {
        return system == o.system && prn == o.prn && elevation == o.elevation && azimuth == o.azimuth &&
               (cn0 != 0) == (o.cn0 != 0) && (secondary > 0) == (o.secondary > 0) && used == o.used;
    }
};
using Sky = QMap<QString, Seen>;

// One sky per GGA-to-GGA stretch. L1, E1 and B1 (signal 1 or 7, or none given) carry position
// and the primary C/N0; other signals give the second value.
QVector<Sky> skies(const QByteArray &log)
{
    // The first sky holds what comes before the first GGA. Each GGA closes the current sky and
    // opens a new one.
    QVector<Sky> result(1);
    QMap<int, QSet<int>> used;
    // Applies the GSA sets gathered since the previous call to the newest sky and then empties
    // them, so each sky's used flags come from the GSA sentences of its own stretch.
    const auto markUsed = [&] {
        for (auto it = result.last().begin(); it != result.last().end(); ++it)
            it->used = used.value(it->system).contains(it->prn);
        used.clear();
    };
    for (const QByteArray &raw : log.split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line.size() < 7)
            continue;
        // Characters 3 to 5 are the type that follows '$' and the two-letter talker, e.g. GGA in
        // $GPGGA. The checksum is cut off before the split.
        const QByteArray type = line.mid(3, 3);
        QList<QByteArray> parts = line.left(line.indexOf('*')).split(',');
        if (type == "GGA") {
            markUsed();
            result.append(Sky());
        } else if (type == "GSA" && parts.size() == 19) {
            for (int i = 3; i <= 14; ++i)
                if (!parts[i].isEmpty())
                    used[parts[18].toInt()].insert(parts[i].toInt());
        } else if (type == "GSV") {
            static const QMap<QByteArray, int> talkers{{"GP", 1}, {"GL", 2}, {"GA", 3}, {"GB", 4}};
            const int system = talkers.value(line.mid(1, 2));
            // A sentence whose signal field is there but empty belongs to no known signal.
            const bool signalField = parts.size() % 4 == 1;
            if (signalField && parts.last().isEmpty())
                continue;
            const int signal = signalField ? parts.last().toInt(nullptr, 16) : 0;
            const bool primary = signal == 0 || signal == 1 || signal == 7;
            // An unknown talker maps to system 0, which stops the loop before any satellite is
            // stored.
            for (int i = 4; i + 3 < parts.size() && system; i += 4) {
                // Satellites are keyed as "system:prn", e.g. "1:5", so the same PRN in two systems
                // stays apart.
                Seen &s = result.last()[QString::asprintf("%d:%d", system, parts[i].toInt())];
                s.system = system;
                s.prn = parts[i].toInt();
                if (primary) {
                    s.elevation = parts[i + 1].toInt();
                    s.azimuth = parts[i + 2].toInt();
                    s.cn0 = parts[i + 3].toInt();
                } else {
                    s.secondary = parts[i + 3].toInt();
                }
            }
        }
    }
    // The stretch after the final GGA still gets its used flags.
    markUsed();
    return result;
}

// Satellites that look the same in the last three stretches, so the test need not know which one
// the decoder's epoch rule made the newest.
Sky steadySky(const QByteArray &log)
{
    const QVector<Sky> all = skies(log);
    Sky steady;
    // The newest complete stretch is the second last one, because the last holds only what follows
    // the final GGA. A satellite must also be equal in the last three skies, so the log needs at
    // least two GGA lines.
    const Sky &last = all[all.size() - 2];
    for (auto it = last.begin(); it != last.end(); ++it) {
        bool same = true;
        for (int k = all.size() - 3; k < all.size(); ++k)
            same &= all[k].contains(it.key()) && all[k][it.key()] == it.value();
        if (same)
            steady.insert(it.key(), it.value());
    }
    return steady;
}

bool near(QRgb a, const QColor &b, int tolerance = 8)
{
    return qAbs(qRed(a) - b.red()) <= tolerance && qAbs(qGreen(a) - b.green()) <= tolerance &&
           qAbs(qBlue(a) - b.blue()) <= tolerance;
}

// Index 0 is unused, and indices 1 to 4 follow the system numbers of the talker map in skies.
const QColor skyColour[] = {QColor(), QColor(0, 240, 0), QColor(51, 153, 255), QColor(220, 205, 80),
                            QColor(255, 153, 51)};

// Distinct consecutive fixes of GGA lines with a fix, by the test's own reading.
QVector<QPair<double, double>> fixes(const QByteArray &log)
{
    QVector<QPair<double, double>> result;
    for (const QByteArray &raw : log.split('\n')) {
        const QList<QByteArray> p = raw.trimmed().split(',');
        if (p.size() < 15 || p[0].mid(3) != "GGA" || p[6].toInt() <= 0)
            continue;
        // Positions are in arc-seconds: ddmm.mmmm becomes dd * 3600 + mm.mmmm * 60, so 4004.7333
        // gives 144000 + 283.998 = 144283.998, negated for S or W.
        const double lat =
            (p[2].left(2).toDouble() * 3600 + p[2].mid(2).toDouble() * 60) * (p[3] == "S" ? -1 : 1);
        const double lon =
            (p[4].left(3).toDouble() * 3600 + p[4].mid(3).toDouble() * 60) * (p[5] == "W" ? -1 : 1);
        // Only a repeat of the previous fix is dropped, so a position revisited later counts
        // again.
        if (result.isEmpty() || result.last() != qMakePair(lat, lon))
            result.append({lat, lon});
    }
    return result;
}

} // namespace

class TestMonitoringViews : public QObject
{
    Q_OBJECT

private slots:
    void skyDiscsOnRealLog();
    void cn0BarsOnRealLog();
    void scatterStoresDistinctFixes();
    void scatterCentreAndFullView();
    void scatterButtons();
    void channelRowsFromFrames();
    void hiddenViewsDoNotRepaint();
    void languageChange();
};

void TestMonitoringViews::skyDiscsOnRealLog()
{
    const QString path = sharedLog("ublox-zed-f9p-nmea.log");
    if (path.isEmpty())
        QSKIP("real captures not found");
    const QByteArray log = fileBytes(path);
    route(log, nullptr);
    const Sky steady = steadySky(log);
    QVERIFY(steady.size() > 10);

    SatDisView view;
    view.resize(428, 393);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // GLONASS is switched off, so its satellites serve the hidden check below.
    view.findChild<QCheckBox *>("satGLONASS")->setChecked(false);
    const QImage image = grabbed(view);
    const QRect frame = view.drawingFrame()->geometry();
    const double R = int(qMin(frame.width(), frame.height()) * 0.5);
    const QPointF origin = frame.topLeft() + QPointF(frame.width() * 0.5, frame.height() * 0.5);

    // Maps a satellite to a pixel offset from the plot centre. The radius runs from 0 at the
    // zenith to R at the horizon, the azimuth turns clockwise from north, and y points down. For
    // example, elevation 45 and azimuth 90 give (R/2, 0).
    const auto centre = [R](const Seen &s) {
        const double r = (90 - s.elevation) / 90.0 * R;
        const double a = s.azimuth * M_PI / 180;
        return QPoint(int(std::lround(std::sin(a) * r)), -int(std::lround(std::cos(a) * r)));
    };
    // Any satellite of the last stretches may sit on top of a probe.
    const QVector<Sky> all = skies(log);
    QVector<QPair<QString, QPoint>> anywhere;
    for (int k = all.size() - 3; k < all.size(); ++k)
        for (auto it = all[k].begin(); it != all[k].end(); ++it)
            anywhere.append({it.key(), centre(it.value())});
    int checked = 0;
    int hidden = 0;
    for (auto it = steady.begin(); it != steady.end(); ++it) {
        const Seen &s = it.value();
        if (s.elevation == 0 || s.azimuth == 0 || s.prn == 0)
            continue;
        // The probe sits 8 px left of the disc centre. It is dropped when another satellite of the
        // last three stretches lies within 16 px (Manhattan), because that disc could colour the
        // pixel.
        const QPoint probe = centre(s) + QPoint(-8, 0);
        bool covered = false;
        for (const auto &other : anywhere)
            covered |= other.first != it.key() && (other.second - probe).manhattanLength() < 16;
        if (covered)
            continue;
        const QRgb pixel = image.pixel((origin + probe).toPoint());
        // A hidden GLONASS disc must leave the pixel more than 40 away from its colour in some
        // channel. Every other system must match its colour within the default 8.
        if (s.system == 2) {
            QVERIFY2(!near(pixel, skyColour[2], 40), qPrintable(it.key()));
            ++hidden;
        } else {
            QVERIFY2(near(pixel, skyColour[s.system]), qPrintable(it.key()));
            ++checked;
        }
    }
    // The minimum counts stop the test from passing with every satellite skipped.
    QVERIFY(checked >= 5);
    QVERIFY(hidden >= 1);
}

void TestMonitoringViews::cn0BarsOnRealLog()
{
    const QString path = sharedLog("ublox-zed-f9p-nmea.log");
    if (path.isEmpty())
        QSKIP("real captures not found");
    const QByteArray log = fileBytes(path);
    route(log, nullptr);
    const QVector<Sky> all = skies(log);

    SatCN0View view;
    view.resize(600, 400);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    const QImage image = grabbed(view);
    // 600 x 400: W 564, H 92, u 9, t 18, s 30, bw 24; GPS panel base line at y 81, bars from x 30.
    const int base = 81;
    const QColor gps(0, 204, 0);
    const QColor panel(255, 255, 230);

    // Bar positions agree in the last stretches for every GPS satellite taking part before it.
    const Sky steady = steadySky(log);
    int n = 0;
    int filled = 0, darker = 0, outlined = 0;
    // The index counts every GPS satellite with any C/N0 in the newest complete stretch, steady or
    // not, so a steady satellite's slot follows its place among all of them.
    for (auto it = all[all.size() - 2].begin(); it != all[all.size() - 2].end(); ++it) {
        const Seen &s = it.value();
        if (s.system != 1 || (s.cn0 == 0 && s.secondary <= 0))
            continue;
        const int index = n++;
        if (!steady.contains(it.key()))
            continue;
        // Slots are 30 px apart from x 30, so the third bar starts at x 90. The left half is
        // probed 3 px in and 3 px above the base line.
        const int x = 30 + index * 30;
        const QRgb left = image.pixel(x + 3, base - 3);
        // The right half's label sits low in the bar: probe above it, where every stretch's value
        // still reaches.
        int lowestSecondary = s.secondary;
        // A satellite missing from a stretch reads as a default Seen with secondary -1, which
        // pulls the minimum below 18 and skips the darker check.
        for (int k = all.size() - 3; k < all.size(); ++k)
            lowestSecondary = qMin(lowestSecondary, all[k].value(it.key()).secondary);
        const QRgb right = image.pixel(x + 12 + 6, base - 14);
        // A used satellite needs a GPS-green left half. Where the second value is high enough, it
        // also needs a right half in that green made darker with darker(130).
        if (s.used && s.cn0 > 0) {
            QVERIFY2(near(left, gps), qPrintable(it.key()));
            ++filled;
            if (lowestSecondary >= 18) {
                QVERIFY2(near(right, gps.darker(130)), qPrintable(it.key()));
                ++darker;
            }
        } else if (!s.used && s.cn0 > 0 && s.secondary <= 0) {
            // Inside, left of the value label; the outline's pixel is part green.
            QVERIFY2(near(image.pixel(x + 2, base - 2), panel), qPrintable(it.key()));
            // A red value under 200 tells the part-green outline from the pale panel, whose red is
            // 255.
            QVERIFY2(qRed(image.pixel(x, base - 2)) < 200, qPrintable(it.key()));
            ++outlined;
        }
    }
    QVERIFY(filled >= 1);
    QVERIFY(darker >= 1);
    QVERIFY(outlined >= 1);
}

void TestMonitoringViews::scatterStoresDistinctFixes()
{
    // Each log goes into a new view, whose track must hold one point per distinct consecutive fix.
    // A missing capture skips the whole test, even after the first log passed.
    for (const char *name : {"ublox-zed-f9p-nmea.log", "nmea-rtk.log"}) {
        const QString path = sharedLog(name);
        if (path.isEmpty())
            QSKIP("real captures not found");
        const QByteArray log = fileBytes(path);
        RecTraView view;
        route(log, &view);
        QCOMPARE(view.track().count(), fixes(log).size());
    }
}

void TestMonitoringViews::scatterCentreAndFullView()
{
    const QString path = sharedLog("nmea-rtk.log");
    if (path.isEmpty())
        QSKIP("real captures not found");
    const QByteArray log = fileBytes(path);
    const auto expected = fixes(log);
    QVERIFY(expected.size() > 100);
    RecTraView view;
    view.resize(600, 660);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    route(log, &view);
    // Centring and then full view are expected to leave the last fix red at the plot centre, and
    // the offsets below are measured from that fix.
    view.findChild<QPushButton *>("CenterButton")->click();
    view.findChild<QPushButton *>("ZoomButton")->click();
    const QImage image = grabbed(view);
    const QRect frame = view.drawingFrame()->geometry();
    const int d = qMin(frame.width(), frame.height()) / 2;
    const QPointF origin = frame.topLeft() + QPointF(frame.width() * 0.5, frame.height() * 0.5);
    QVERIFY(near(image.pixel(origin.toPoint()), Qt::red));

    // An old point away from the 60 newest.
    const double scale = view.track().scale();
    // Turns a fix's arc-second difference from the last fix into pixels: times K, divided by the
    // view's scale, times d / 3 (integer). For d 270, scale 10 and 0.1 arc-second this gives 90 *
    // 0.1 * 30.86 / 10 ≈ 27 px. Longitude gives x and latitude gives negated y.
    const auto offset = [&](int i) {
        return QPoint(int(d / 3 * (expected[i].second - expected.last().second) * K / scale),
                      -int(d / 3 * (expected[i].first - expected.last().first) * K / scale));
    };
    int checked = 0;
    // Only fixes older than the newest 60 are tried, at most three of them. Each must lie more
    // than 3 * (d / 60) + 4 px from every one of the newest 60 and must show blue.
    for (int i = 0; i < expected.size() - 60 && checked < 3; ++i) {
        bool clear = true;
        for (int j = expected.size() - 60; j < expected.size(); ++j)
            clear &= (offset(j) - offset(i)).manhattanLength() > 3 * (d / 60) + 4;
        if (!clear)
            continue;
        QVERIFY2(near(image.pixel((origin + offset(i)).toPoint()), Qt::blue), qPrintable(QString::number(i)));
        ++checked;
    }
    QVERIFY(checked > 0);
}

void TestMonitoringViews::scatterButtons()
{
    RecTraView view;
    const struct {
        const char *name;
        const char *tip;
    } buttons[] = {{"ZoomOutButton", "Zoom out"},
                   {"ZoomInButton", "Zoom in"},
                   {"ZoomButton", "Full view"},
                   {"CenterButton", "Current point as the center point"},
                   {"PrintButton", "Clear history track"},
                   {"ClearButton", "Clear history track"}};
    // Each button is found by object name and must carry its tooltip.
    for (const auto &b : buttons) {
        auto *button = view.findChild<QPushButton *>(b.name);
        QVERIFY2(button, b.name);
        QCOMPARE(button->toolTip(), QString(b.tip));
    }
    // The history button is checkable: one click hides the history and changes the tip, and a
    // second click changes the tip again.
    auto *history = view.findChild<QPushButton *>("PrintButton");
    QVERIFY(history->isCheckable());
    history->click();
    QVERIFY(!view.track().historyShown());
    QCOMPARE(history->toolTip(), QString("Display history track"));
    history->click();
    QCOMPARE(history->toolTip(), QString("Clear histroy track"));
    view.findChild<QPushButton *>("ZoomOutButton")->click();
    // One zoom-out click from the starting scale must give 10.
    QCOMPARE(view.track().scale(), 10.0);
    // A single GGA line fed directly adds one point, and Clear empties the track again.
    const QByteArray fix = nmeaLine("GPGGA,1,4004.7333,N,11614.1833,E,1,08,1.0,50,M,0,M,,");
    view.feedData(fix.constData());
    QCOMPARE(view.track().count(), 1);
    view.findChild<QPushButton *>("ClearButton")->click();
    QCOMPARE(view.track().count(), 0);
}

void TestMonitoringViews::channelRowsFromFrames()
{
    clearDebugEpochHistory();
    DebugInfoView view;
    // With an empty debug history every cell stays empty. Every 17th row is sampled across all
    // columns.
    view.updateChannels();
    for (int r = 0; r < DebugInfoView::ChannelCount; r += 17)
        for (int c = 0; c < DebugInfoView::ColumnCount; ++c)
            QVERIFY(view.item(r, c)->text().isEmpty());
    // The item pointer is kept to check that a refresh reuses the cell's item instead of replacing
    // it.
    QTableWidgetItem *kept = view.item(8, 1);

    TextRouter router;
    QObject::connect(&router, &TextRouter::debugEpochReceived, &view, &DebugInfoView::updateChannels);
    ChannelStatusFields ch;
    ch.channel = 9;
    ch.slotNumber = 2;
    ch.signalType = 34;
    ch.value10 = 2;
    ch.hexFlags = 0x80000000u;
    ch.value13Centi = 4512;
    ch.codeRaw = 4 * 65536;
    ch.carrierRaw = 65536;
    EpochEndFields end;
    end.a = 1;
    // One channel-status frame and one epoch-end frame arrive in the same block. Channel 9 lands
    // in row 8, its flags print as eight upper-case hex digits, and value13Centi 4512 prints as
    // 45.12.
    router.readBlock(DebugFrameBuilder::channelStatus(ch) + DebugFrameBuilder::epochEnd(end));
    router.flushTranslator();
    QCOMPARE(view.item(8, 0)->text(), QString("9"));
    QCOMPARE(view.item(8, 1), kept);
    QCOMPARE(kept->text(), QString("2"));
    QCOMPARE(view.item(8, 2)->text(), QString("BD2B1"));
    QCOMPARE(view.item(8, 10)->text(), QString("80000000"));
    QCOMPARE(view.item(8, 12)->text(), QString("45.12"));
    QVERIFY(!view.item(8, 3)->text().isEmpty());
    QVERIFY(view.item(7, 0)->text().isEmpty());
    QVERIFY(view.item(8, 18)->text().isEmpty());
}

// Counts paint events on a watched widget. Returning false lets each event still reach the widget.
class PaintCounter : public QObject
{
public:
    int paints = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

void TestMonitoringViews::hiddenViewsDoNotRepaint()
{
    SatDisView sky;
    SatCN0View cn0;
    for (QWidget *view : {static_cast<QWidget *>(&sky), static_cast<QWidget *>(&cn0)}) {
        PaintCounter counter;
        view->resize(300, 300);
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view));
        view->installEventFilter(&counter);
        // updateView is called by name through the meta-object system. A shown view must paint
        // within the wait of QTRY_VERIFY.
        QMetaObject::invokeMethod(view, "updateView");
        QTRY_VERIFY(counter.paints > 0);
        view->hide();
        // After hiding, the count is reset and 50 ms are given for any queued paint, and none may
        // arrive.
        counter.paints = 0;
        QMetaObject::invokeMethod(view, "updateView");
        QTest::qWait(50);
        QCOMPARE(counter.paints, 0);
        view->removeEventFilter(&counter);
    }
}

// A language change empties the sky view's own title and keeps the history button's state in its tip.
void TestMonitoringViews::languageChange()
{
    QEvent change(QEvent::LanguageChange);
    SatDisView sky;
    sky.setWindowTitle("Satllite View");
    QApplication::sendEvent(&sky, &change);
    QCOMPARE(sky.windowTitle(), QString());

    RecTraView scatter;
    auto *history = scatter.findChild<QPushButton *>("PrintButton");
    QApplication::sendEvent(&scatter, &change);
    // Before any click the tip reads Clear history track, and after one click the change event
    // leaves Display history track.
    QCOMPARE(history->toolTip(), QString("Clear history track"));
    history->click();
    QApplication::sendEvent(&scatter, &change);
    QCOMPARE(history->toolTip(), QString("Display history track"));
}

QTEST_MAIN(TestMonitoringViews)
#include "tst_monitoring_views.moc"
