#include "DeviceMonitor.h"

#include <QSignalSpy>
#include <QTest>

class TestDeviceMonitor : public QObject
{
    Q_OBJECT

private slots:
    void pollReportsOnlyChanges();
    void startsWhereverItRuns();
};

void TestDeviceMonitor::pollReportsOnlyChanges()
{
    QStringList ports{QStringLiteral("ttyS0")};
    DeviceMonitor monitor(nullptr, DeviceMonitor::Poll);
    QVERIFY(!monitor.usesUdev());
    monitor.setPortLister([&ports] { return ports; });
    monitor.setPollInterval(20);
    QSignalSpy changed(&monitor, &DeviceMonitor::portsChanged);

    // A steady list must not make the port dialog refresh over and over.
    QTest::qWait(200);
    QCOMPARE(changed.count(), 0);

    ports << QStringLiteral("ttyUSB0"); // plugged in
    QTRY_COMPARE_WITH_TIMEOUT(changed.count(), 1, 2000);
    QTest::qWait(200);
    QCOMPARE(changed.count(), 1);

    ports.removeFirst(); // unplugged
    QTRY_COMPARE_WITH_TIMEOUT(changed.count(), 2, 2000);
}

void TestDeviceMonitor::startsWhereverItRuns()
{
    // With udev it listens, without it it polls; either way it comes up quietly.
    DeviceMonitor monitor;
    QSignalSpy changed(&monitor, &DeviceMonitor::portsChanged);
    QTest::qWait(100);
    QCOMPARE(changed.count(), 0);
}

QTEST_GUILESS_MAIN(TestDeviceMonitor)
#include "tst_devicemonitor.moc"
