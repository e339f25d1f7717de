#include "TrackView.h"

#include "FlowLayout.h"
#include "ReceiverState.h"
#include "TrackSketchView.h"
#include "TrackText.h"
#include "WindowProtocol.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTimer>
#include <QUrlQuery>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace
{
const char *const fieldNames[] = {"CurUTCEdit",    "CurLonEdit",    "CurLatEdit", "CurAltEdit",
                                  "CurHSpeedEdit", "CurCourseEdit", "CurSatEdit", "CurHDOPEdit",
                                  "CurVDOPEdit",   "CurFixModeEdit"};
const char *const labelTexts[] = {
    QT_TRANSLATE_NOOP("TrackVIEW", "UTC"),  QT_TRANSLATE_NOOP("TrackVIEW", "Lon"),
    QT_TRANSLATE_NOOP("TrackVIEW", "Lat"),  QT_TRANSLATE_NOOP("TrackVIEW", "Height"),
    QT_TRANSLATE_NOOP("TrackVIEW", "Spd"),  QT_TRANSLATE_NOOP("TrackVIEW", "cog"),
    QT_TRANSLATE_NOOP("TrackVIEW", "Sat"),  QT_TRANSLATE_NOOP("TrackVIEW", "HDOP"),
    QT_TRANSLATE_NOOP("TrackVIEW", "VDOP"), QT_TRANSLATE_NOOP("TrackVIEW", "Mode")};
const char *const initialTexts[] = {"00:00:00.000", "116.00000", "40.00000", "110.00000", "0.000",
                                    "0.000",        "0",         "0",        "0",         "3D"};
// The widest text each field shows (digits are equally wide); the mode's comes from its translation.
const char *const widestTexts[] = {"00:00:00.000", "-000.00000", "-00.00000", "-0000.00000", "000.000",
                                   "000.000",      "00",         "00.000",    "00.000"};
const char DefaultServiceUrl[] = "https://api.map.baidu.com/api";
constexpr int MaxRecentCalls = 302;
// A line-rate feed brings ten epochs a second or more; the fields and the page take them at most
// once a second.
constexpr int PageUpdateMs = 1000;

QString jsonString(const QString &text)
{
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}

// Width of a read-only field whose text is text, frame and margins included.
int fieldWidthFor(const QLineEdit *edit, const QString &text)
{
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.lineWidth = edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit);
    const QSize contents(edit->fontMetrics().horizontalAdvance(text) + 4, edit->fontMetrics().height());
    return edit->style()->sizeFromContents(QStyle::CT_LineEdit, &option, contents, edit).width();
}
} // namespace

// The page lives in the static library's resources; referencing them keeps the linker from dropping them.
static void initMapResources()
{
    Q_INIT_RESOURCE(map);
}

TrackView::TrackView(QWidget *parent) : QWidget(parent), companion(this)
{
    initMapResources();
    setObjectName("TrackView");
    resize(721, 381);
    setWindowIcon(QIcon(":/images/track.png"));
    // Label and field stay together; the pairs wrap into more rows when the window is narrow, and
    // the group is as high as its rows.
    auto *group = new QGroupBox(this);
    auto *flow = new FlowLayout(group);
    for (int i = 0; i < 10; ++i) {
        auto *pair = new QWidget(group);
        auto *pairLayout = new QHBoxLayout(pair);
        pairLayout->setContentsMargins(0, 0, 0, 0);
        pairLayout->setSpacing(4);
        auto *label = new QLabel(pair);
        label->setTextFormat(Qt::RichText);
        label->setAlignment(Qt::AlignCenter);
        auto *edit = new QLineEdit(QString::fromLatin1(initialTexts[i]), pair);
        edit->setObjectName(fieldNames[i]);
        edit->setReadOnly(true);
        edit->setAlignment(Qt::AlignCenter);
        pairLayout->addWidget(label);
        pairLayout->addWidget(edit);
        flow->addWidget(pair);
        labels << label;
        fields << edit;
    }
    autoCenterCheck = new QCheckBox(group);
    autoCenterCheck->setObjectName("AutoCenterCheck");
    autoCenterCheck->setChecked(true);
    flow->addWidget(autoCenterCheck);
    pageTimer.setSingleShot(true);
    pageTimer.setInterval(PageUpdateMs);
    connect(&pageTimer, &QTimer::timeout, this, &TrackView::refresh);
    layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addStretch();
    retranslateUi();

    connect(this, &TrackView::windowStatus, this, &TrackView::onGetWindowStatus);

    // The companion map server is started only where one is installed next to the program.
    const QString appDir = QCoreApplication::applicationDirPath();
    const QString server = appDir + "/OffLineMap";
    if (QFileInfo(server).isExecutable())
        companion.start(server, {"-S", "localhost:1111", "-t", appDir}, QIODevice::ReadWrite);
}

TrackView::~TrackView()
{
    if (companion.state() != QProcess::NotRunning) {
        companion.kill();
        companion.waitForFinished(30000);
    }
}

void TrackView::retranslateUi()
{
    setWindowTitle(QCoreApplication::translate("TrackVIEW", "TrackVIEW"));
    for (int i = 0; i < labels.size(); ++i)
        static_cast<QLabel *>(labels[i])->setText(QCoreApplication::translate("TrackVIEW", labelTexts[i]));
    autoCenterCheck->setText(QCoreApplication::translate("TrackVIEW", "Auto Center"));
    autoCenterCheck->setMinimumWidth(qMax(110, autoCenterCheck->sizeHint().width()));
    autoCenterCheck->setMaximumWidth(qMax(143, autoCenterCheck->minimumWidth()));
    // Fields 80 to 105 wide, or as wide as their widest text needs in this language and font.
    for (int i = 0; i < fields.size(); ++i) {
        int need = 0;
        for (const QString &text :
             i < 9 ? QStringList{QString::fromLatin1(widestTexts[i])} : TrackText::fixModeTexts())
            need = qMax(need, fieldWidthFor(fields[i], text));
        fields[i]->setMinimumSize(qMax(80, need), 20);
        fields[i]->setMaximumSize(qMax(105, need), 21);
    }
    if (view && pageReady)
        view->page()->runJavaScript(QString("SetOfflineNote(%1)").arg(jsonString(offlineNote())));
    if (sketchWidget)
        sketchWidget->setNote(offlineNote());
}

QString TrackView::offlineNote()
{
    return tr("offline: the map service is not available; the track is drawn without a map");
}

QString TrackView::serviceUrl()
{
    QSettings store(QSettings::NativeFormat, QSettings::UserScope, "Brevant", "Nivaro");
    const QString key = store.value("MapService/key").toString().trimmed();
    if (key.isEmpty())
        return QString();
    QUrl url(store.value("MapService/url", QString::fromLatin1(DefaultServiceUrl)).toString());
    QUrlQuery query(url);
    query.addQueryItem("v", "3.0");
    query.addQueryItem("ak", key);
    query.addQueryItem("callback", "initialize");
    url.setQuery(query);
    return url.toString(QUrl::FullyEncoded);
}

void TrackView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Minimising the main window leaves this widget visible; its state changes are heard there.
    if (watchedWindow != window()) {
        if (watchedWindow)
            watchedWindow->removeEventFilter(this);
        watchedWindow = window();
        watchedWindow->installEventFilter(this);
    }
    updatePageState();
    // From the event loop: a layout that shows the view and hides it again at once (a list of
    // views applied after connecting) does not start the browser engine for nothing.
    if (!view)
        QTimer::singleShot(0, this, &TrackView::startPage);
}

void TrackView::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    updatePageState();
}

bool TrackView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == watchedWindow && event->type() == QEvent::WindowStateChange)
        updatePageState();
    return QWidget::eventFilter(watched, event);
}

bool TrackView::pageShown() const
{
    return isVisible() && !window()->isMinimized();
}

void TrackView::updatePageState()
{
    if (pageShown()) {
        if (view) {
            view->page()->setLifecycleState(QWebEnginePage::LifecycleState::Active);
            view->page()->setVisible(true);
        }
        refresh();
    } else if (view) {
        // A frozen page runs no script and draws nothing until it is shown again.
        view->page()->setVisible(false);
        view->page()->setLifecycleState(QWebEnginePage::LifecycleState::Frozen);
    }
}

void TrackView::startPage()
{
    if (view || sketchWidget || !isVisible())
        return;
    view = new QWebEngineView(this);
    view->setObjectName("webView");
    layout->removeItem(layout->itemAt(1));
    layout->addWidget(view, 1);
    connect(view, &QWebEngineView::loadFinished, this, &TrackView::onLoadFinished);
    connect(view->page(), &QWebEnginePage::renderProcessTerminated, this, &TrackView::onBrowserEnded);
    view->load(QUrl("qrc:/baidu.html"));
}

void TrackView::onBrowserEnded(QWebEnginePage::RenderProcessTerminationStatus status, int exitCode)
{
    if (status == QWebEnginePage::NormalTerminationStatus)
        return;
    // The page cannot run here; the track is painted without it for the rest of the run.
    qWarning().nospace() << "The map page's browser engine ended (status " << int(status) << ", exit code "
                         << exitCode << "): the map view draws the track without it";
    view->deleteLater();
    view = nullptr;
    pageReady = false;
    sketchWidget = new TrackSketchView(sketch, this);
    sketchWidget->setNote(offlineNote());
    layout->addWidget(sketchWidget, 1);
    resetUnsent = true;
    refresh();
}

void TrackView::onLoadFinished(bool)
{
    view->show();
    pageReady = true;
    // JSON quoting keeps any text of the settings a string in the script.
    QWebEnginePage *page = view->page();
    page->runJavaScript(QString("SetOfflineNote(%1)").arg(jsonString(offlineNote())));
    page->runJavaScript(QString("startService(%1, %2)").arg(jsonString(serviceUrl())).arg(ServiceWaitMs));
    if (!recentCalls.isEmpty())
        page->runJavaScript(batch(recentCalls));
    resetUnsent = false;
    unsentCalls = 0;
    updatePageState();
}

QString TrackView::batch(const QStringList &calls)
{
    if (calls.size() == 1)
        return calls.first();
    return QString("Batch(function () { %1; })").arg(calls.join("; "));
}

void TrackView::refresh()
{
    if (!pageShown())
        return;
    bool sent = !unshownTexts.isEmpty();
    for (int i = 0; i < fields.size() && i < unshownTexts.size(); ++i)
        fields[i]->setText(unshownTexts[i]);
    unshownTexts.clear();
    if ((resetUnsent || unsentCalls > 0) && (sketchWidget || (view && pageReady))) {
        if (sketchWidget) {
            sketchWidget->update();
        } else {
            QStringList calls = recentCalls.mid(recentCalls.size() - unsentCalls);
            if (resetUnsent)
                calls.prepend(QStringLiteral("ResetLine()"));
            view->page()->runJavaScript(batch(calls));
        }
        resetUnsent = false;
        unsentCalls = 0;
        sent = true;
    }
    if (sent)
        pageTimer.start();
}

void TrackView::runScript(const QString &script)
{
    if (script == QLatin1String("ResetLine()")) {
        recentCalls.clear();
        resetUnsent = true;
        unsentCalls = 0;
    } else {
        recentCalls << script;
        unsentCalls = qMin(unsentCalls + 1, MaxRecentCalls);
    }
    while (recentCalls.size() > MaxRecentCalls)
        recentCalls.removeFirst();
    unsentCalls = qMin(unsentCalls, recentCalls.size());
    // The first epoch after a quiet second is shown at once, later ones with the next second's.
    if (!pageTimer.isActive())
        refresh();
}

void TrackView::onGetWindowStatus()
{
    sketch.reset();
    runScript("ResetLine()");
}

void TrackView::showValue()
{
    if (markerSeen != 1)
        return;
    markerSeen = 0;
    const NmeaEpoch &epoch = NmeaEpochHistory[300];
    unshownTexts = TrackText::fields(epoch);
    double lng = 0, lat = 0, course = 0;
    if (TrackText::markerPoint(epoch, lng, lat, course))
        sketch.add(lng, lat, course);
    else
        sketch.removeMarker();
    runScript(TrackText::markerCall(epoch, autoCenterCheck->isChecked()));
}

void TrackView::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QWidget::changeEvent(event);
}

void TrackView::closeEvent(QCloseEvent *event)
{
    hideInsteadOfClose(this, event);
    emit windowHided(3);
}
