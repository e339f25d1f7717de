/*
 * Tests PortSettingDlg, a dialog that picks a serial port and baud rate and keeps the choice in a
 * QSettings INI file. Each test gets a fresh settings file in a new temporary directory and a
 * lister that returns m_ports, so a test can change the listed ports after the dialog exists and
 * then call onPortAddedOrRemoved to make it look again. The dialog reads Port/Port, Port/baudSel
 * and Port/reconnect when constructed and writes them in saveSelection; the tests cover the
 * widgets, how stored values are taken or rejected, and what a list refresh does to the selection
 * and to the onSendPortState signal.
 */
#include "PortSettingDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

class TestPortSettingDlg : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void form();
    void initialSelection_data();
    void initialSelection();
    void baudChoiceStoredAndShownAgain();
    void reconnectChoiceStored();
    void typedPathReturnedAndKept();
    void buttons();
    void portListRefresh_data();
    void portListRefresh();

private:
    // Looks up a combo box child by object name; null when none matches.
    QComboBox *combo(PortSettingDlg &dlg, const char *name)
    {
        return dlg.findChild<QComboBox *>(QLatin1String(name));
    }
    // The lambda captures this rather than a copy of the list, so every call returns m_ports as it
    // is at that moment; that is how a test changes what a later refresh sees.
    std::function<QStringList()> lister()
    {
        return [this] { return m_ports; };
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<QSettings> m_settings;
    // Port names the dialog is told are present; init resets them to three names and tests may
    // replace them.
    QStringList m_ports;
};

void TestPortSettingDlg::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    // An INI file in the temporary directory replaces the default settings location and starts
    // every test with no stored keys.
    m_settings = std::make_unique<QSettings>(m_dir->filePath(QStringLiteral("NivaroConfig.ini")),
                                             QSettings::IniFormat);
    m_ports = QStringList{QStringLiteral("ttyS0"), QStringLiteral("ttyUSB0"), QStringLiteral("ttyACM0")};
}

void TestPortSettingDlg::form()
{
    PortSettingDlg dlg(m_settings.get(), nullptr, lister());
    QCOMPARE(dlg.windowTitle(), QStringLiteral("Serial Port Config"));
    QCOMPARE(dlg.minimumSize(), QSize(300, 117));
    QCOMPARE(dlg.maximumSize(), QSize(430, 118));
    // The title bar must offer no context-help button.
    QVERIFY(!(dlg.windowFlags() & Qt::WindowContextHelpButtonHint));
    QCOMPARE(dlg.findChild<QLabel *>(QStringLiteral("label"))->text(), QStringLiteral("Serial Port:"));
    QCOMPARE(dlg.findChild<QLabel *>(QStringLiteral("label_2"))->text(), QStringLiteral("Baud Rate:"));
    QCOMPARE(dlg.findChild<QPushButton *>(QStringLiteral("okButton"))->text(), QStringLiteral("OK"));
    QCOMPARE(dlg.findChild<QPushButton *>(QStringLiteral("cancelButton"))->text(), QStringLiteral("Cancel"));

    QComboBox *ports = combo(dlg, "PortNumCombo");
    QVERIFY(ports && ports->isEditable());
    QStringList listed;
    for (int i = 0; i < ports->count(); ++i)
        listed << ports->itemText(i);
    // The port combo lists exactly the lister's names, in the lister's order, with nothing added.
    QCOMPARE(listed, m_ports);

    QComboBox *bauds = combo(dlg, "BaudRateCombo");
    QStringList rates;
    for (int i = 0; i < bauds->count(); ++i)
        rates << bauds->itemText(i);
    QCOMPARE(rates, QStringList({"9600", "115200", "230400"}));
    // baudIndexOf maps a rate to its combo row and gives -1 for a rate the combo does not offer.
    QCOMPARE(PortSettingDlg::baudIndexOf(230400), 2);
    QCOMPARE(PortSettingDlg::baudIndexOf(57600), -1);
}

void TestPortSettingDlg::initialSelection_data()
{
    QTest::addColumn<QVariant>("storedPort");
    QTest::addColumn<QVariant>("storedBaud");
    QTest::addColumn<QString>("port");
    QTest::addColumn<int>("baudRate");
    // With nothing stored, the first listed port and the first rate are chosen.
    QTest::newRow("nothing stored") << QVariant() << QVariant() << QStringLiteral("ttyS0") << 9600;
    QTest::newRow("stored and present")
        << QVariant("ttyACM0") << QVariant(1) << QStringLiteral("ttyACM0") << 115200;
    // A stored name that is missing from the list falls back to the first listed port, while the
    // stored baud index still applies.
    QTest::newRow("stored port unplugged")
        << QVariant("ttyUSB7") << QVariant(2) << QStringLiteral("ttyS0") << 230400;
    // A stored value in path form is shown as is even though the lister never returns it.
    QTest::newRow("stored device path")
        << QVariant("/tmp/ttyA") << QVariant(2) << QStringLiteral("/tmp/ttyA") << 230400;
    // An index past the three rates, or one that is not an integer, falls back to row 0 (9600)
    // without disturbing the stored port.
    QTest::newRow("baud index out of range")
        << QVariant("ttyUSB0") << QVariant(7) << QStringLiteral("ttyUSB0") << 9600;
    QTest::newRow("baud index not a number")
        << QVariant("ttyUSB0") << QVariant("fast") << QStringLiteral("ttyUSB0") << 9600;
}

void TestPortSettingDlg::initialSelection()
{
    QFETCH(QVariant, storedPort);
    QFETCH(QVariant, storedBaud);
    QFETCH(QString, port);
    QFETCH(int, baudRate);
    // Only valid QVariants write a key, so the "nothing stored" row really leaves the INI file
    // without these keys.
    if (storedPort.isValid())
        m_settings->setValue(QStringLiteral("Port/Port"), storedPort);
    if (storedBaud.isValid())
        m_settings->setValue(QStringLiteral("Port/baudSel"), storedBaud);

    PortSettingDlg dlg(m_settings.get(), nullptr, lister());
    QCOMPARE(dlg.portText(), port);
    QCOMPARE(dlg.baudRate(), baudRate);
}

void TestPortSettingDlg::baudChoiceStoredAndShownAgain()
{
    {
        // The keys are checked after this dialog is gone, then a second dialog on the same
        // settings must show the choice again.
        PortSettingDlg dlg(m_settings.get(), nullptr, lister());
        combo(dlg, "BaudRateCombo")->setCurrentIndex(2);
        // Row 1 of the initial list is ttyUSB0.
        combo(dlg, "PortNumCombo")->setCurrentIndex(1);
        QCOMPARE(dlg.baudIndex(), 2);
        QCOMPARE(dlg.baudRate(), 230400);
        dlg.saveSelection();
    }
    // The combo row 2 is stored, not the rate 230400.
    QCOMPARE(m_settings->value(QStringLiteral("Port/baudSel")).toInt(), 2);
    QCOMPARE(m_settings->value(QStringLiteral("Port/Port")).toString(), QStringLiteral("ttyUSB0"));

    PortSettingDlg next(m_settings.get(), nullptr, lister());
    QCOMPARE(combo(next, "BaudRateCombo")->currentText(), QStringLiteral("230400"));
    QCOMPARE(combo(next, "PortNumCombo")->currentText(), QStringLiteral("ttyUSB0"));
}

void TestPortSettingDlg::reconnectChoiceStored()
{
    {
        PortSettingDlg dlg(m_settings.get(), nullptr, lister());
        auto *check = dlg.findChild<QCheckBox *>(QStringLiteral("reconnectCheck"));
        QVERIFY(check);
        QCOMPARE(check->text(), QStringLiteral("Reconnect when the device returns"));
        // The box starts checked when no reconnect value is stored.
        QVERIFY(check->isChecked());
        // click toggles the box as a user would, so its clicked and toggled signals fire as well.
        check->click();
        QVERIFY(!dlg.reconnect());
        dlg.saveSelection();
    }
    QCOMPARE(m_settings->value(QStringLiteral("Port/reconnect")).toBool(), false);
    PortSettingDlg next(m_settings.get(), nullptr, lister());
    QVERIFY(!next.reconnect());
}

void TestPortSettingDlg::typedPathReturnedAndKept()
{
    PortSettingDlg dlg(m_settings.get(), nullptr, lister());
    QLineEdit *edit = combo(dlg, "PortNumCombo")->lineEdit();
    QVERIFY(edit);
    // selectAll makes the typed text replace the current port name instead of being inserted into
    // it.
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("/tmp/nivaro-pty"));
    QCOMPARE(dlg.portText(), QStringLiteral("/tmp/nivaro-pty"));

    // A device path is never listed; a refresh of the list must not take it away.
    QSignalSpy gone(&dlg, &PortSettingDlg::onSendPortState);
    // Removing ttyACM0 changes the list without touching the typed path.
    m_ports.removeLast();
    dlg.onPortAddedOrRemoved();
    QCOMPARE(dlg.portText(), QStringLiteral("/tmp/nivaro-pty"));
    // No loss is reported, since the typed path was never a listed port that went away.
    QCOMPARE(gone.count(), 0);

    dlg.saveSelection();
    QCOMPARE(m_settings->value(QStringLiteral("Port/Port")).toString(), QStringLiteral("/tmp/nivaro-pty"));
}

void TestPortSettingDlg::buttons()
{
    PortSettingDlg dlg(m_settings.get(), nullptr, lister());
    // The dialog is shown again before each click because accepting or rejecting hides it.
    dlg.show();
    QTest::mouseClick(dlg.findChild<QPushButton *>(QStringLiteral("okButton")), Qt::LeftButton);
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    dlg.show();
    QTest::mouseClick(dlg.findChild<QPushButton *>(QStringLiteral("cancelButton")), Qt::LeftButton);
    QCOMPARE(dlg.result(), int(QDialog::Rejected));
}

void TestPortSettingDlg::portListRefresh_data()
{
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("reported");

    // The selected name survives a refresh even when new entries move it to another row, and no
    // loss is reported.
    QTest::newRow("still there, new index")
        << QStringLiteral("ttyACM0") << QStringList{"ttyUSB1", "ttyS0", "ttyACM0"}
        << QStringLiteral("ttyACM0") << false;
    // When the selected port disappears, the selection falls to the first entry of the new list
    // and onSendPortState fires once.
    QTest::newRow("unplugged") << QStringLiteral("ttyUSB0") << QStringList{"ttyS0", "ttyACM0"}
                               << QStringLiteral("ttyS0") << true;
    // The fallback is the new list's first entry, not the old one's.
    QTest::newRow("unplugged, first entry changed")
        << QStringLiteral("ttyUSB0") << QStringList{"ttyACM0"} << QStringLiteral("ttyACM0") << true;
    // With an empty list the port text becomes empty and the loss is still reported.
    QTest::newRow("last port unplugged") << QStringLiteral("ttyUSB0") << QStringList{} << QString() << true;
}

void TestPortSettingDlg::portListRefresh()
{
    QFETCH(QString, selected);
    QFETCH(QStringList, after);
    QFETCH(QString, expected);
    QFETCH(bool, reported);

    PortSettingDlg dlg(m_settings.get(), nullptr, lister());
    QComboBox *ports = combo(dlg, "PortNumCombo");
    // Every selected value is in the initial three-port list, so findText returns a real row.
    ports->setCurrentIndex(ports->findText(selected));
    // The spy is attached after the initial selection so only emissions caused by the refresh are
    // counted.
    QSignalSpy gone(&dlg, &PortSettingDlg::onSendPortState);

    m_ports = after;
    dlg.onPortAddedOrRemoved();
    QCOMPARE(dlg.portText(), expected);
    // The combo is rebuilt from the new list, so its row count equals the size of after.
    QCOMPARE(ports->count(), after.size());
    QCOMPARE(gone.count(), reported ? 1 : 0);
}

QTEST_MAIN(TestPortSettingDlg)
#include "tst_portsettingdlg.moc"
