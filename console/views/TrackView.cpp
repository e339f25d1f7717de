#include "TrackView.h"

#include "ReceiverState.h"
#include "TrackText.h"
#include "WindowProtocol.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QTimer>
#include <QUrlQuery>
#include <QVBoxLayout>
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
const char DefaultServiceUrl[] = "https://api.map.baidu.com/api";
constexpr int MaxRecentCalls = 302;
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
    auto *group = new QGroupBox(this);
    group->setMaximumHeight(180);
    // Two rows of five: one row of ten fields is wider than the sub-window, and labels then overlap.
    auto *row = new QGridLayout(group);
    for (int i = 0; i < 10; ++i) {
        auto *label = new QLabel(group);
        label->setTextFormat(Qt::RichText);
        label->setAlignment(Qt::AlignCenter);
        label->setMaximumSize(30, 17);
        auto *edit = new QLineEdit(QString::fromLatin1(initialTexts[i]), group);
        edit->setObjectName(fieldNames[i]);
        edit->setReadOnly(true);
        edit->setAlignment(Qt::AlignCenter);
        edit->setMinimumSize(80, 20);
        edit->setMaximumSize(105, 21);
        row->addWidget(label, i / 5, (i % 5) * 2);
        row->addWidget(edit, i / 5, (i % 5) * 2 + 1);
        labels << label;
        fields << edit;
    }
    autoCenterCheck = new QCheckBox(group);
    autoCenterCheck->setObjectName("AutoCenterCheck");
    autoCenterCheck->setChecked(true);
    autoCenterCheck->setMinimumWidth(110);
    autoCenterCheck->setMaximumWidth(143);
    row->addWidget(autoCenterCheck, 1, 10);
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
    catchUp();
    // From the event loop: a layout that shows the view and hides it again at once (a list of
    // views applied after connecting) does not start the browser engine for nothing.
    if (!view)
        QTimer::singleShot(0, this, &TrackView::startPage);
}

void TrackView::startPage()
{
    if (view || !isVisible())
        return;
    view = new QWebEngineView(this);
    view->setObjectName("webView");
    layout->removeItem(layout->itemAt(1));
    layout->addWidget(view, 1);
    connect(view, &QWebEngineView::loadFinished, this, &TrackView::onLoadFinished);
    view->load(QUrl("qrc:/baidu.html"));
}

void TrackView::onLoadFinished(bool)
{
    view->show();
    pageReady = true;
    // JSON quoting keeps any text of the settings a string in the script.
    const QString url =
        QString::fromUtf8(QJsonDocument(QJsonArray{serviceUrl()}).toJson(QJsonDocument::Compact));
    view->page()->runJavaScript(QString("startService(%1[0], %2)").arg(url).arg(ServiceWaitMs));
    for (const QString &call : qAsConst(recentCalls))
        view->page()->runJavaScript(call);
    resetUnsent = false;
    unsentCalls = 0;
}

void TrackView::catchUp()
{
    for (int i = 0; i < fields.size() && i < unshownTexts.size(); ++i)
        fields[i]->setText(unshownTexts[i]);
    unshownTexts.clear();
    if (!view || !pageReady)
        return;
    if (resetUnsent)
        view->page()->runJavaScript(QStringLiteral("ResetLine()"));
    for (int i = recentCalls.size() - unsentCalls; i < recentCalls.size(); ++i)
        view->page()->runJavaScript(recentCalls[i]);
    resetUnsent = false;
    unsentCalls = 0;
}

void TrackView::runScript(const QString &script)
{
    if (script == QLatin1String("ResetLine()"))
        recentCalls.clear();
    else
        recentCalls << script;
    while (recentCalls.size() > MaxRecentCalls)
        recentCalls.removeFirst();
    if (!view || !pageReady)
        return;
    if (isVisible()) {
        view->page()->runJavaScript(script);
    } else if (script == QLatin1String("ResetLine()")) {
        resetUnsent = true;
        unsentCalls = 0;
    } else {
        unsentCalls = qMin(unsentCalls + 1, recentCalls.size());
    }
}

void TrackView::onGetWindowStatus()
{
    runScript("ResetLine()");
}

void TrackView::showValue()
{
    if (markerSeen != 1)
        return;
    markerSeen = 0;
    const NmeaEpoch &epoch = NmeaEpochHistory[300];
    unshownTexts = TrackText::fields(epoch);
    if (isVisible())
        catchUp();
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
