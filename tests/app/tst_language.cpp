#include "LanguageDialog.h"
#include "MachineId.h"
#include "SettingsCheck.h"
#include "bvApp.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QTest>

// Choosing and switching the language on the real main window, each case from fresh settings:
// what is asked at start, what a choice changes at once, what the close writes, and what the
// next start does with it.
class TestLanguage : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void languageCases_data();
    void languageCases();
    void shownSubWindowKeepsItsTitle();

private:
    static void writeSettings(const QVariant &type, const QString &machineId);
    static QVariant storedType();
    void closeWindow();
    QPointer<bvApp> m_app;
};

void TestLanguage::writeSettings(const QVariant &type, const QString &machineId)
{
    QSettings s(mainSettingsFilePath(), QSettings::IniFormat);
    s.setValue("Machine/macID", machineId);
    s.setValue("Machine/version", "2100");
    if (type.isValid())
        s.setValue("Language/type", type);
}

QVariant TestLanguage::storedType()
{
    return QSettings(mainSettingsFilePath(), QSettings::IniFormat).value("Language/type");
}

void TestLanguage::closeWindow()
{
    if (m_app) {
        m_app->close();
        QTRY_VERIFY(m_app.isNull());
    }
}

void TestLanguage::init()
{
    QFile::remove(mainSettingsFilePath());
}

void TestLanguage::cleanup()
{
    closeWindow();
    QFile::remove(mainSettingsFilePath());
}

enum Answer { NoAnswer, Chinese, English, Cancel, ClearConfig };
Q_DECLARE_METATYPE(Answer)

void TestLanguage::languageCases_data()
{
    QTest::addColumn<QVariant>("stored");  // Language/type before the start; invalid: none
    QTest::addColumn<bool>("sameMachine"); // false: settings from another machine
    QTest::addColumn<bool>("asked");       // the dialog is shown at start
    QTest::addColumn<bool>("chineseAtStart");
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<bool>("chineseAfter"); // main window texts after the answer
    QTest::addColumn<int>("typeAtClose");
    QTest::addColumn<bool>("askedNext");
    QTest::addColumn<bool>("chineseNext");

    const QVariant none;
    QTest::newRow("first start, unanswered")
        << none << true << true << false << NoAnswer << false << 0 << false << true;
    QTest::newRow("OK 中文") << none << true << true << false << Chinese << true << 0 << false << true;
    QTest::newRow("OK English") << none << true << true << false << English << false << 1 << false << false;
    QTest::newRow("cancel") << none << true << true << false << Cancel << false << 0 << false << true;
    QTest::newRow("stored English") << QVariant(1) << true << false << false << NoAnswer << false << 1
                                    << false << false;
    QTest::newRow("stored Chinese") << QVariant(0) << true << false << true << NoAnswer << true << 0 << false
                                    << true;
    QTest::newRow("stored x") << QVariant("x") << true << true << false << NoAnswer << false << 0 << false
                              << true;
    QTest::newRow("stored 2") << QVariant(2) << true << true << false << NoAnswer << false << 0 << false
                              << true;
    QTest::newRow("another machine") << QVariant(1) << false << true << false << NoAnswer << false << 0
                                     << false << true;
    QTest::newRow("Clear Language Config")
        << QVariant(1) << true << false << false << ClearConfig << false << 2 << true << false;
}

void TestLanguage::languageCases()
{
    QFETCH(QVariant, stored);
    QFETCH(bool, sameMachine);
    QFETCH(bool, asked);
    QFETCH(bool, chineseAtStart);
    QFETCH(Answer, answer);
    QFETCH(bool, chineseAfter);
    QFETCH(int, typeAtClose);
    QFETCH(bool, askedNext);
    QFETCH(bool, chineseNext);

    if (stored.isValid() || !sameMachine)
        writeSettings(stored, sameMachine ? currentMachineId() : QStringLiteral("00:00:5E:00:53:FF"));

    // A new translation reaches the widgets as posted events.
    auto connectText = [&]() {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        return m_app->findChild<QAction *>("action_Port")->text();
    };
    m_app = new bvApp;
    QPointer<LanguageDialog> dialog = m_app->findChild<LanguageDialog *>();
    QCOMPARE(dialog && dialog->isVisible(), asked);
    QCOMPARE(connectText(), chineseAtStart ? QString("连接串口") : QString("Connect SerialPort"));

    switch (answer) {
    case Chinese:
    case English:
        dialog->findChild<QComboBox *>("comboBox")->setCurrentIndex(answer == Chinese ? 0 : 1);
        dialog->findChild<QPushButton *>("okButton")->click();
        break;
    case Cancel:
        dialog->findChild<QPushButton *>("cancelButton")->click();
        break;
    case ClearConfig:
        m_app->findChild<QAction *>("action_ClearLanguage")->trigger();
        QCOMPARE(storedType().toInt(), 2); // in the file before any close
        break;
    case NoAnswer:
        break;
    }
    if (answer == Chinese || answer == English || answer == Cancel)
        QTRY_VERIFY(dialog.isNull());
    QCOMPARE(connectText(), chineseAfter ? QString("连接串口") : QString("Connect SerialPort"));

    closeWindow();
    QCOMPARE(storedType().toInt(), typeAtClose);

    m_app = new bvApp;
    QCOMPARE(m_app->findChild<LanguageDialog *>() != nullptr, askedNext);
    QCOMPARE(connectText(), chineseNext ? QString("连接串口") : QString("Connect SerialPort"));
}

void TestLanguage::shownSubWindowKeepsItsTitle()
{
    writeSettings(1, currentMachineId());
    m_app = new bvApp;
    QMdiSubWindow *shown = m_app->subWindow(bvApp::SatDisId);
    QMdiSubWindow *hidden = m_app->subWindow(bvApp::OutputId);
    m_app->windowAction(bvApp::OutputId)->trigger(); // shown once, then hidden again
    m_app->windowAction(bvApp::OutputId)->trigger();
    m_app->windowAction(bvApp::SatDisId)->trigger();
    QVERIFY(shown->isVisible() && !hidden->isVisible());

    QMetaObject::invokeMethod(m_app, "onChangeLanguage", Q_ARG(int, 0));
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    QCOMPARE(shown->windowTitle(), QString("卫星视图"));
    QCOMPARE(hidden->windowTitle(), QString());
    m_app->windowAction(bvApp::OutputId)->trigger();
    QCOMPARE(hidden->windowTitle(), QString("NMEA 视图"));

    // The shown window's geometry is saved at close, not skipped for a blank title.
    shown->move(40, 30);
    closeWindow();
    QSettings s(mainSettingsFilePath(), QSettings::IniFormat);
    QCOMPARE(s.value("SatDisView/pos").toPoint(), QPoint(40, 30));
}

QTEST_MAIN(TestLanguage)
#include "tst_language.moc"
