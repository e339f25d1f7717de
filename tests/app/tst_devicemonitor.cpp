#include "DeviceMonitor.h"

#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include <sys/socket.h>
#include <unistd.h>

class TestDeviceMonitor : public QObject
{
    Q_OBJECT

private slots:
    void ttyChange_data();
    void ttyChange();
    void eventsReachTheOwnerInTime();
    void kernelEventsAreHeard();
    void pollReportsOnlyChanges();
    void startsWhereverItRuns();
};

namespace
{

// A kernel device event as the uevent socket delivers it.
QByteArray kernelEvent(const QByteArray &action, const QByteArray &subsystem, const QByteArray &name)
{
    const QByteArray path = "/devices/pci0000:00/usb1/1-1/1-1:1.0/" + name + "/tty/" + name;
    QByteArray event = action + '@' + path + '\0';
    event += "ACTION=" + action + '\0';
    event += "DEVPATH=" + path + '\0';
    event += "SUBSYSTEM=" + subsystem + '\0';
    event += "MAJOR=188" + QByteArray(1, '\0') + "MINOR=0" + QByteArray(1, '\0');
    event += "DEVNAME=" + name + '\0';
    event += "SEQNUM=4711" + QByteArray(1, '\0');
    return event;
}

} // namespace

void TestDeviceMonitor::ttyChange_data()
{
    QTest::addColumn<QByteArray>("datagram");
    QTest::addColumn<QString>("change");

    QTest::newRow("adapter plugged") << kernelEvent("add", "tty", "ttyUSB0") << "add ttyUSB0";
    QTest::newRow("modem unplugged") << kernelEvent("remove", "tty", "ttyACM1") << "remove ttyACM1";
    QTest::newRow("renamed") << kernelEvent("move", "tty", "ttyUSB1") << "move ttyUSB1";
    // The machine's other devices report on the same socket.
    QTest::newRow("usb interface") << kernelEvent("add", "usb", "1-1:1.0") << QString();
    QTest::newRow("driver bound") << kernelEvent("bind", "tty", "ttyUSB0") << QString();
    QTest::newRow("attribute change") << kernelEvent("change", "tty", "ttyS0") << QString();
    QByteArray daemon = kernelEvent("add", "tty", "ttyUSB0");
    daemon.prepend(QByteArray("libudev\0\xfe\xed\xca\xfe", 12));
    QTest::newRow("daemon's re-sent form") << daemon << QString();
    QTest::newRow("no header") << QByteArray("ACTION=add\0SUBSYSTEM=tty\0", 25) << QString();
    QTest::newRow("no terminator") << QByteArray("add@/devices/tty/ttyS9") << QString();
    QTest::newRow("empty") << QByteArray() << QString();
}

void TestDeviceMonitor::ttyChange()
{
    QFETCH(QByteArray, datagram);
    QFETCH(QString, change);
    QCOMPARE(DeviceMonitor::ttyChange(datagram), change);
}

void TestDeviceMonitor::eventsReachTheOwnerInTime()
{
    int ends[2];
    QVERIFY(::socketpair(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0, ends) == 0);
    DeviceMonitor monitor(ends[0], nullptr);
    QCOMPARE(monitor.source(), DeviceMonitor::KernelEvents);
    QSignalSpy changed(&monitor, &DeviceMonitor::portsChanged);
    const auto send = [&](const QByteArray &event) {
        QCOMPARE(::send(ends[1], event.constData(), size_t(event.size()), 0), ssize_t(event.size()));
    };

    send(kernelEvent("add", "tty", "ttyUSB0"));
    QTRY_COMPARE_WITH_TIMEOUT(changed.count(), 1, 2000);

    // Other devices and tty events that change no port stay quiet; a burst is one notice.
    send(kernelEvent("add", "usb", "1-1:1.0"));
    send(kernelEvent("change", "tty", "ttyS0"));
    QTest::qWait(200);
    QCOMPARE(changed.count(), 1);
    send(kernelEvent("remove", "usb", "1-1:1.0"));
    send(kernelEvent("remove", "tty", "ttyUSB0"));
    QTRY_COMPARE_WITH_TIMEOUT(changed.count(), 2, 2000);
    ::close(ends[1]);
}

void TestDeviceMonitor::kernelEventsAreHeard()
{
    DeviceMonitor monitor;
    if (monitor.source() != DeviceMonitor::KernelEvents)
        QSKIP("a udev daemon runs here, or the kernel's device events cannot be read");
    // Writing an action to a device's uevent file makes the kernel announce it again, as on a
    // plug; nothing else happens to the device.
    QFile trigger(QStringLiteral("/sys/class/tty/ttyS0/uevent"));
    if (!trigger.open(QIODevice::WriteOnly))
        QSKIP("cannot make the kernel announce a tty here (needs root and a writable /sys)");
    QSignalSpy changed(&monitor, &DeviceMonitor::portsChanged);
    QVERIFY(trigger.write("add\n") == 4 && trigger.flush());
    QTRY_VERIFY_WITH_TIMEOUT(changed.count() >= 1, 2000);
}

void TestDeviceMonitor::pollReportsOnlyChanges()
{
    QStringList ports{QStringLiteral("ttyS0")};
    DeviceMonitor monitor(nullptr, DeviceMonitor::Poll);
    QCOMPARE(monitor.source(), DeviceMonitor::NamePoll);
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
    // With udev it listens to the daemon, without it to the kernel, and polls only where the
    // kernel's events cannot be had; either way it comes up quietly.
    DeviceMonitor monitor;
    QSignalSpy changed(&monitor, &DeviceMonitor::portsChanged);
    QTest::qWait(100);
    QCOMPARE(changed.count(), 0);
}

QTEST_GUILESS_MAIN(TestDeviceMonitor)
#include "tst_devicemonitor.moc"
