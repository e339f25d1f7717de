/*
 * Drives the TTFFMeter window as a user would, finding its widgets by object name, clicking them
 * and reading back their texts, the warning boxes, the saved settings and the script log. The
 * meter's own signals serve both ways: emitting sendComState feeds it the main port state, and
 * connected lambdas record what it sends. Each test gets its own temporary INI file, so no state
 * carries between cases. The second-port test needs a pseudo-terminal pair and is skipped without
 * one.
 */
#include "PtyPair.h"
#include "TTFFCampaign.h"
#include "TTFFMeter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTableWidget>
#include <QtTest>

namespace
{

// Looks a widget up by object name and aborts the whole run if it is missing, so a renamed widget
// fails loudly instead of causing a null dereference.
template <typename T> T *child(TTFFMeter &m, const char *name)
{
    T *w = m.findChild<T *>(QLatin1String(name));
    if (!w)
        qFatal("no %s", name);
    return w;
}

// Texts of the message boxes shown, closed as they are read.
QStringList takeWarnings(TTFFMeter &m)
{
    // Each entry reads "title: text", the form the expected warnings in the data tables use.
    QStringList out;
    for (QMessageBox *box : m.findChildren<QMessageBox *>()) {
        out << box->windowTitle() + ": " + box->text();
        box->close();
        // Deleting the box, not only closing it, stops a later call from finding and reporting the
        // same warning again.
        delete box;
    }
    return out;
}

} // namespace

class TestTTFFMeter : public QObject
{
    Q_OBJECT

private slots:
    // Settings come back in their order; a clear password from an older version leaves the file.
    void settingsRoundTrip()
    {
        QTemporaryDir dir;
        const QString ini = dir.filePath("NivaroConfig.ini");
        {
            QSettings s(ini, QSettings::IniFormat);
            s.beginGroup("TTFFMeterInfo");
            // Index 2 with a stored command must read back into an editable command field.
            s.setValue("ResetCmdIndex", 2);
            s.setValue("ResetCmd", "$RESET,0,h01");
            s.setValue("TestNum", "7");
            s.setValue("GateTime", "90");
            // False here is expected to select the assistant radio button and enable its group
            // box.
            s.setValue("IsSeltPos", false);
            s.setValue("AgnssGLO", true);
            s.setValue("IPAddress", "127.0.0.1:8080");
            s.setValue("UserName", "client-1");
            s.setValue("Password", "old-clear-pw");
            s.endGroup();
        }
        QSettings settings(ini, QSettings::IniFormat);
        TTFFMeter m(&settings);
        QCOMPARE(child<QLineEdit>(m, "CmdEdit")->text(), QString("$RESET,0,h01"));
        QVERIFY(!child<QLineEdit>(m, "CmdEdit")->isReadOnly()); // Custom
        QCOMPARE(child<QLineEdit>(m, "TestNumEdit")->text(), QString("7"));
        QVERIFY(child<QRadioButton>(m, "AssitRadioBtn")->isChecked());
        QVERIFY(!child<QRadioButton>(m, "SelfRadioBtn")->isChecked());
        QVERIFY(child<QWidget>(m, "AssitGroupBox")->isEnabled());
        QCOMPARE(child<QLineEdit>(m, "PasswordEdit")->text(), QString("old-clear-pw"));
        QCOMPARE(child<QLineEdit>(m, "PasswordEdit")->echoMode(), QLineEdit::Password);
        // Closing the window is what writes the settings back; sync then flushes them so the raw
        // file can be searched.
        m.close();
        settings.sync();
        QFile file(ini);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        QVERIFY(text.contains("UserName=client-1"));
        QVERIFY(text.contains("AgnssGLO=true"));
        // A password found in the file is still loaded into the field, but saving must leave
        // neither the value nor the key.
        QVERIFY(!text.contains("old-clear-pw"));
        QVERIFY(!text.contains("Password"));
    }

    void startRefusals_data()
    {
        QTest::addColumn<bool>("portOpen");
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("warning");
        // The closed port is the only fault in this row, since the count 3 would otherwise pass.
        QTest::newRow("port closed") << false << "3"
                                     << "TTFF test: Must connect serialport";
        QTest::newRow("count 0") << true << "0"
                                 << "start test: count must > 1";
    }

    void startRefusals()
    {
        QFETCH(bool, portOpen);
        QFETCH(QString, count);
        QFETCH(QString, warning);
        QTemporaryDir dir;
        QSettings settings(dir.filePath("c.ini"), QSettings::IniFormat);
        TTFFMeter m(&settings);
        // Emitting the meter's signal from outside tells it the main port's open state, as the
        // serial side would.
        emit m.sendComState(portOpen);
        child<QLineEdit>(m, "TestNumEdit")->setText(count);
        child<QLineEdit>(m, "PerTestTimeEdit")->setText("30");
        child<QPushButton>(m, "StartTestButton")->click();
        // Exactly one warning is expected, and the refused start must leave no campaign running.
        QCOMPARE(takeWarnings(m), QStringList{warning});
        QVERIFY(!m.campaign()->isRunning());
    }

    // A series from the window: the reset goes out by the funnel; Stop ends it in any phase and
    // nothing is sent after; losing the main port ends it too.
    void runStopAndPortLoss()
    {
        QTemporaryDir dir;
        QSettings settings(dir.filePath("c.ini"), QSettings::IniFormat);
        TTFFMeter m(&settings);
        QStringList sent;
        QList<bool> connects;
        connect(&m, &TTFFMeter::sendCommand, [&](const QString &t) { sent << t; });
        connect(&m, &TTFFMeter::sendBuildConnect, [&](bool on) { connects << on; });
        emit m.sendComState(true);
        child<QLineEdit>(m, "TestNumEdit")->setText("3");
        child<QLineEdit>(m, "PerTestTimeEdit")->setText("30");
        // The script log is written under this directory and read back at the end of the test.
        child<QLineEdit>(m, "ScriptFilePathEdit")->setText(dir.path());
        auto *start = child<QPushButton>(m, "StartTestButton");
        start->click();
        QVERIFY(m.campaign()->isRunning());
        QCOMPARE(start->text(), QString("Stop testing"));
        QVERIFY(!child<QWidget>(m, "ParaGroupBox")->isEnabled());
        // The reset arrives asynchronously, so the test polls for up to 10 s; the exact text, with
        // CR LF, must go out once through sendCommand.
        QTRY_COMPARE_WITH_TIMEOUT(sent, QStringList{"$RESET,0,hFF\r\n"}, 10000);
        QCOMPARE(child<QLineEdit>(m, "CurTestStatueEdit")->text(), QString("1/3"));
        QVERIFY(child<QLabel>(m, "PhaseLabel")->text().startsWith("Test 1/3, waiting for a fix"));
        start->click();
        QVERIFY(!m.campaign()->isRunning());
        QCOMPARE(start->text(), QString("start test"));
        // Stopping must also send a false through sendBuildConnect.
        QCOMPARE(connects.last(), false);
        // Waiting 1.5 s proves that no timer set up by the stopped series still fires a command.
        QTest::qWait(1500);
        QCOMPARE(sent.size(), 1);

        start->click();
        QVERIFY(m.campaign()->isRunning());
        // Losing the main port alone must end a running series and re-enable the parameters, with
        // the log recording why.
        emit m.sendComState(false);
        QVERIFY(!m.campaign()->isRunning());
        QVERIFY(child<QWidget>(m, "ParaGroupBox")->isEnabled());
        QFile log(m.campaign()->scriptLogPath());
        QVERIFY(log.open(QIODevice::ReadOnly));
        QVERIFY(log.readAll().endsWith("serial port closed\r\n"));
    }

    // Assistant mode through a second port: the reset goes out there; unplugging it ends the series
    // like the main link; a port that cannot be opened is tried again on the next click.
    void secondPort()
    {
        // Without a working pty pair the test is skipped rather than failed.
        PtyPair pty;
        if (!pty.start())
            QSKIP("socat is not installed");
        QTemporaryDir dir;
        QSettings settings(dir.filePath("c.ini"), QSettings::IniFormat);
        TTFFMeter m(&settings);
        QStringList mainSent;
        connect(&m, &TTFFMeter::sendCommand, [&](const QString &t) { mainSent << t; });
        emit m.sendComState(true);
        child<QRadioButton>(m, "AssitRadioBtn")->click();
        child<QRadioButton>(m, "NewPortRadioBtn")->click();
        auto *port = child<QComboBox>(m, "PortComboBox");
        auto *button = child<QPushButton>(m, "ConnectButton");
        port->setEditText(pty.linkPath());
        button->click();
        QCOMPARE(takeWarnings(m), QStringList());
        QCOMPARE(button->text(), QString("disconnect"));
        QVERIFY(!port->isEnabled());
        // The port name is saved as soon as the connection succeeds, not only when the window
        // closes.
        QCOMPARE(settings.value("TTFFMeterInfo/PortName").toString(), pty.linkPath());
        pty.peer()->write(QByteArray(3000, 'x')); // the receiver's output there is dropped

        // Every assistance field gets a non-empty value, and the start below must raise no
        // warning.
        for (const char *name :
             {"IPAddressEdit", "ModelIDEdit", "DeviceIDEdit", "UserNameEdit", "PasswordEdit"})
            child<QLineEdit>(m, name)->setText("x");
        for (QCheckBox *box : m.findChildren<QCheckBox *>())
            box->setChecked(false); // no systems: no fetch
        child<QLineEdit>(m, "TestNumEdit")->setText("2");
        child<QLineEdit>(m, "PerTestTimeEdit")->setText("30");
        child<QLineEdit>(m, "ScriptFilePathEdit")->setText(dir.path());
        child<QPushButton>(m, "StartTestButton")->click();
        QCOMPARE(takeWarnings(m), QStringList());
        QVERIFY(m.campaign()->isRunning());
        // Fourteen bytes is exactly the length of the reset line, which must reach the peer of the
        // second port and not the main link.
        QCOMPARE(pty.readPeer(14, 10000, 100), QByteArray("$RESET,0,hFF\r\n"));
        QVERIFY(mainSent.isEmpty());

        QVERIFY(pty.unplug());
        // Closing takes effect asynchronously, so the test polls until the series has ended; the
        // connect button and the port combo must then be usable again.
        QTRY_VERIFY_WITH_TIMEOUT(!m.campaign()->isRunning(), 10000);
        QCOMPARE(button->text(), QString("connect"));
        QVERIFY(port->isEnabled());
        QFile log(m.campaign()->scriptLogPath());
        QVERIFY(log.open(QIODevice::ReadOnly));
        QVERIFY(log.readAll().endsWith("serial port closed\r\n"));

        port->setEditText(dir.filePath("no-such-port"));
        // A failed open leaves the button at "connect", so a second click tries again and warns
        // again instead of being ignored.
        for (int click = 0; click < 2; ++click) {
            button->click();
            QCOMPARE(takeWarnings(m), QStringList{"open serial port: Can't open serial port!"});
            QCOMPARE(button->text(), QString("connect"));
        }
    }

    void assistanceStates_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("text");
        QTest::newRow("1") << 1 << "Connecting...";
        QTest::newRow("2") << 2 << "Connected, Waiting Data...";
        QTest::newRow("3") << 3 << "Connect Failed";
        QTest::newRow("5") << 5 << "EPH Data Ready";
        QTest::newRow("refused body") << 6 << "Invalid Data";
        QTest::newRow("401") << 401 << "Username Or Password Error";
        // Codes missing from the table are shown as "HTTP" followed by the number.
        QTest::newRow("unlisted 302") << 302 << "HTTP 302";
        QTest::newRow("200 leaves it") << 200 << "Connecting...";
    }

    void assistanceStates()
    {
        QFETCH(int, state);
        QFETCH(QString, text);
        QTemporaryDir dir;
        QSettings settings(dir.filePath("c.ini"), QSettings::IniFormat);
        TTFFMeter m(&settings);
        // Starting from state 1 gives the "200 leaves it" row a known previous text to keep.
        m.onRXNStateUpdate(1);
        m.onRXNStateUpdate(state);
        QCOMPARE(child<QLabel>(m, "AGNSSInfo")->text(), text);
    }
};

// TTFFMeter is a widget, so this test needs a full QApplication.
QTEST_MAIN(TestTTFFMeter)
#include "tst_ttffmeter.moc"
