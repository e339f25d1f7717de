// The converter's dialog, offscreen: controls, colour lists, a conversion and closing during one.
#include "NmeaText.h"
#include "colorcombobox.h"
#include "vantreldlg.h"
#include "vantrellanguage.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>

namespace
{

// Builds a log of the given number of epochs, each one RMC, one GGA and one GSV sentence sharing a
// time of day; only the time changes between epochs, so position, speed and satellites stay the
// same throughout.
QByteArray logText(int epochs)
{
    QByteArray text;
    for (int i = 0; i < epochs; ++i) {
        // Wraps the epoch index into a day of seconds so that large logs still carry valid times:
        // epoch 90061 gives s = 3661 and the time 010101.00, and the 200000-epoch log wraps past
        // midnight twice.
        const int s = i % 86400;
        const QByteArray t = QByteArray::number(s / 3600).rightJustified(2, '0') +
                             QByteArray::number(s / 60 % 60).rightJustified(2, '0') +
                             QByteArray::number(s % 60).rightJustified(2, '0') + ".00";
        text += nmeaLine("GPRMC," + t + ",A,3110.0000,N,12130.0000,E,1.0,90.0,150324,,,A");
        text += nmeaLine("GPGGA," + t + ",3110.0000,N,12130.0000,E,1,07,0.9,12.3,M,8.0,M,,");
        text += nmeaLine("GPGSV,1,1,02,05,45,120,40,12,10.6,300.4,33.5");
    }
    return text;
}

// Searches all descendants by object name and stops the whole run with qFatal when nothing
// matches, so callers dereference the result without a null check.
template <typename T> T *child(QObject *parent, const char *name)
{
    T *w = parent->findChild<T *>(QLatin1String(name));
    if (!w)
        qFatal("no control %s", name);
    return w;
}

} // namespace

// QtTest runs the private slots in their declared order after initTestCase, which is why the slot
// that installs a translation comes last.
class TestVantrelDlg : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void controlsAndDefaults();
    void colourLists();
    void processConverts();
    void closeStopsConversion();
    void languageChoice_data();
    void languageChoice();
    void chineseWhenAsked(); // last: it leaves the translation installed

private:
    QString writeLog(const QString &name, const QByteArray &text);

    // Holds every fixture log and conversion output; the directory and its contents are removed
    // when the test object is destroyed.
    QTemporaryDir m_tmp;
    QString m_appFolder;
};

void TestVantrelDlg::initTestCase()
{
    QVERIFY(m_tmp.isValid());
    m_appFolder = QFileInfo(QStringLiteral(VANTREL_ICONS_DIR)).path();
}

QString TestVantrelDlg::writeLog(const QString &name, const QByteArray &text)
{
    // The folder name contains a space, so every conversion here runs on such a path.
    const QString folder = m_tmp.path() + QStringLiteral("/my logs");
    QDir().mkpath(folder);
    QFile f(folder + QLatin1Char('/') + name);
    // A failed open or a short write ends the run, so no later comparison works on a truncated
    // log.
    if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size())
        qFatal("cannot write the fixture log");
    return f.fileName();
}

void TestVantrelDlg::controlsAndDefaults()
{
    CVantrelIIDlg dlg(m_appFolder);
    QCOMPARE(dlg.windowTitle(), QStringLiteral("Vantrel  R2.1.0 Build2015"));
    QCOMPARE(child<QDoubleSpinBox>(&dlg, "iconSize")->value(), 0.6);
    QCOMPARE(child<QSpinBox>(&dlg, "lineSize")->value(), 2);
    QCOMPARE(child<QSpinBox>(&dlg, "lineSize")->maximum(), 128);
    QCOMPARE(child<QLineEdit>(&dlg, "logPath")->maxLength(), 256);
    QCOMPARE(child<QLabel>(&dlg, "status")->text(), QStringLiteral("  Ready !"));
    QVERIFY(child<QPushButton>(&dlg, "processButton")->isDefault());
    QCOMPARE(child<QProgressBar>(&dlg, "progressBar")->maximum(), 100);

    // Expected caption, check state and enabled state per check box; Line Only, Date and Brevant
    // Info start disabled, and Date starts checked although it is disabled.
    const struct {
        const char *name;
        const char *text;
        bool checked;
        bool enabled;
    } boxes[] = {{"course", "Course", false, true},
                 {"replay", "Replay", false, true},
                 {"lineOnly", "Line Only", false, false},
                 {"invokeGE", "Invoke GE", true, true},
                 {"span", "span", false, true},
                 {"gps", "GPS", true, true},
                 {"bd2", "BD2", true, true},
                 {"glonass", "Glonass", true, true},
                 {"galileo", "Galileo", false, true},
                 {"satInView", "SatInView", true, true},
                 {"cn0Table", "CN0 Table", true, true},
                 {"date", "Date", true, false},
                 {"brevantInfo", "Brevant Info", false, false}};
    for (const auto &b : boxes) {
        QCheckBox *box = child<QCheckBox>(&dlg, b.name);
        QCOMPARE(box->text(), QString::fromLatin1(b.text));
        QCOMPARE(box->isChecked(), b.checked);
        QCOMPARE(box->isEnabled(), b.enabled);
    }
}

void TestVantrelDlg::colourLists()
{
    CVantrelIIDlg dlg(m_appFolder);
    auto *icon = child<CColorComboBox>(&dlg, "iconColor");
    auto *line = child<CColorComboBox>(&dlg, "lineColor");
    QCOMPARE(icon->count(), 16);
    QCOMPARE(icon->itemText(0), QStringLiteral("Aqua"));
    QCOMPARE(icon->itemText(3), QStringLiteral("Fushcia"));
    // The icon list starts on an entry whose value is 0xFFFF00.
    QCOMPARE(icon->selectedColor(), 0xFFFF00u);
    icon->setCurrentIndex(11);
    QCOMPARE(icon->currentText(), QStringLiteral("Red"));
    // Index 11, which the icon list names Red and paints pure red, yields 0x0000FF here, so the
    // returned value keeps red in its low byte.
    QCOMPARE(line->currentIndex(), 11);
    QCOMPARE(line->selectedColor(), 0x0000FFu);
    // The two lists are independent: moving the line list leaves the icon list where it was.
    line->setCurrentIndex(2);
    QCOMPARE(icon->currentIndex(), 11);
    // Index -1 means no selection, for which selectedColor returns 0.
    line->setCurrentIndex(-1);
    QCOMPARE(line->selectedColor(), 0u);

    // The closed list shows the swatch of its entry in the left quarter.
    icon->resize(200, 28);
    // grab renders the widget offscreen; the sample point is x = 200 / 8 = 25, y = 28 / 2 = 14.
    const QImage img = icon->grab().toImage();
    const QColor swatch = img.pixelColor(img.width() / 8, img.height() / 2);
    QCOMPARE(swatch, QColor(255, 0, 0));
}

void TestVantrelDlg::processConverts()
{
    const QString log = writeLog(QStringLiteral("drive.log"), logText(500));
    CVantrelIIDlg dlg(m_appFolder);
    // Cleared so that this run does not include what the Invoke GE box enables.
    child<QCheckBox>(&dlg, "invokeGE")->setChecked(false);
    child<QLineEdit>(&dlg, "logPath")->setText(log);
    // The spy is attached before the click so that a quick finish is not missed.
    QSignalSpy finished(&dlg, &CVantrelIIDlg::conversionFinished);
    QTest::mouseClick(child<QPushButton>(&dlg, "processButton"), Qt::LeftButton);
    // The button is already disabled when the click returns, so the conversion is still running
    // and ends later, inside the event loop that wait spins.
    QVERIFY(!child<QPushButton>(&dlg, "processButton")->isEnabled());
    QVERIFY(finished.wait(30000));
    QCOMPARE(dlg.lastResult().status, vantrel::ConvertStatus::Ok);
    QCOMPARE(dlg.lastResult().epochs, 500);
    QCOMPARE(child<QLabel>(&dlg, "status")->text(), QStringLiteral("  Ready !"));
    QVERIFY(child<QPushButton>(&dlg, "processButton")->isEnabled());
    QCOMPARE(child<QProgressBar>(&dlg, "progressBar")->value(), 100);
    // Size in whole kilobytes, rounded down: a 70,000-byte log gives 68, and the field must read
    // "68/68" once all of it has been processed.
    const qint64 kb = QFileInfo(log).size() >> 10;
    QCOMPARE(child<QLineEdit>(&dlg, "kbField")->text(), QStringLiteral("%1/%1").arg(kb));
    bool ok = false;
    // Only the form of the elapsed-time field is checked, because its value depends on the
    // machine.
    child<QLineEdit>(&dlg, "msField")->text().toInt(&ok);
    QVERIFY(ok);
    // No output path was given, so the kmz is expected beside the log, with the log's base name.
    QVERIFY(QFile::exists(QFileInfo(log).path() + QStringLiteral("/drive.kmz")));
}

void TestVantrelDlg::closeStopsConversion()
{
    // 200000 epochs make the conversion long enough to still be running when the close button is
    // clicked.
    const QString log = writeLog(QStringLiteral("long.log"), logText(200000));
    const QString folder = QFileInfo(log).path();
    CVantrelIIDlg dlg(m_appFolder);
    child<QLineEdit>(&dlg, "logPath")->setText(log);
    child<QLineEdit>(&dlg, "kmzPath")->setText(folder + QStringLiteral("/long.kmz"));
    dlg.show();
    // Called directly rather than by a click; the dialog must report itself converting as soon as
    // the call returns.
    dlg.onProcess();
    QVERIFY(dlg.isConverting());
    QCOMPARE(child<QLabel>(&dlg, "status")->text(), QStringLiteral(" Working..."));
    // Closing must stop the conversion before the click returns, because the checks that follow do
    // not wait.
    QTest::mouseClick(child<QPushButton>(&dlg, "closeButton"), Qt::LeftButton);
    QVERIFY(!dlg.isConverting());
    QVERIFY(!dlg.isVisible());
    QCOMPARE(dlg.lastResult().status, vantrel::ConvertStatus::Stopped);
    // A stopped run leaves neither the requested kmz nor any hidden or partial file with the name
    // in it; only the source log remains.
    QVERIFY(!QFile::exists(folder + QStringLiteral("/long.kmz")));
    const QStringList left = QDir(folder).entryList({QStringLiteral("*long*")}, QDir::Files | QDir::Hidden);
    QCOMPARE(left, QStringList(QStringLiteral("long.log")));
}

// Each row pairs a LANGUAGE value with the desktop's locale language; in these rows a set variable
// overrides the desktop, its first colon-separated entry decides, and only an empty variable falls
// back to the desktop.
void TestVantrelDlg::languageChoice_data()
{
    QTest::addColumn<QByteArray>("variable"); // LANGUAGE
    QTest::addColumn<int>("desktop");         // QLocale::Language
    QTest::addColumn<bool>("chinese");
    QTest::newRow("Chinese console") << QByteArray("zh_CN") << int(QLocale::English) << true;
    QTest::newRow("English console on a Chinese desktop")
        << QByteArray("en") << int(QLocale::Chinese) << false;
    QTest::newRow("alone on a Chinese desktop") << QByteArray() << int(QLocale::Chinese) << true;
    QTest::newRow("alone on a German desktop") << QByteArray() << int(QLocale::German) << false;
    QTest::newRow("list, first entry decides") << QByteArray("zh_TW:en") << int(QLocale::English) << true;
    QTest::newRow("list, English first") << QByteArray("en_GB:zh_CN") << int(QLocale::Chinese) << false;
    // "zhx" starts with zh but is not taken as Chinese.
    QTest::newRow("not a zh prefix") << QByteArray("zhx") << int(QLocale::English) << false;
}

void TestVantrelDlg::languageChoice()
{
    QFETCH(QByteArray, variable);
    QFETCH(int, desktop);
    QFETCH(bool, chinese);
    QCOMPARE(vantrel::speaksChinese(variable, QLocale::Language(desktop)), chinese);
}

// Sets LANGUAGE for the whole process and installs the translation on the application, where it
// stays for any later test function.
void TestVantrelDlg::chineseWhenAsked()
{
    qputenv("LANGUAGE", "zh_CN");
    QVERIFY(vantrel::installTranslation(*QCoreApplication::instance()));
    CVantrelIIDlg dlg(m_appFolder);
    QCOMPARE(child<QPushButton>(&dlg, "openLogButton")->text(), QStringLiteral("打开日志"));
    // Fixed texts stay: the title, and the systems' names.
    QCOMPARE(dlg.windowTitle(), QStringLiteral("Vantrel  R2.1.0 Build2015"));
}

QTEST_MAIN(TestVantrelDlg)
#include "tst_vantreldlg.moc"
