#ifndef DEVICEMONITOR_H
#define DEVICEMONITOR_H

#include <QObject>
#include <QStringList>
#include <functional>

class QSocketNotifier;
class QTimer;
struct udev;
struct udev_monitor;

// Tells when serial devices come or go, without waking up while nothing changes:
// - with a running udev daemon, its monitor on the "tty" subsystem;
// - without one (containers, minimal systems), the kernel's own device events on the uevent
//   netlink socket;
// - only where neither can be had, a poll of the names in /sys/class/tty every 2 s that reports
//   real changes.
// Each notice is logged as "Device change event" with the detail.
class DeviceMonitor : public QObject
{
    Q_OBJECT
public:
    enum Mode { Automatic, Poll };
    enum Source { UdevDaemon, KernelEvents, NamePoll };

    explicit DeviceMonitor(QObject *parent = nullptr, Mode mode = Automatic);
    // Reads kernel-format device events from `eventSocket`, a datagram socket it takes over
    // (another event source than the kernel's, such as a test's).
    DeviceMonitor(int eventSocket, QObject *parent);
    ~DeviceMonitor() override;

    Source source() const { return m_source; }

    // For the poll: where the port names come from (/sys/class/tty by default) and how often.
    void setPortLister(std::function<QStringList()> lister);
    void setPollInterval(int ms);

    // "add ttyUSB0" for one kernel event datagram that adds, removes or renames a tty device,
    // otherwise empty (other subsystems, other actions, malformed or udev-daemon messages).
    static QString ttyChange(const QByteArray &datagram);

signals:
    void portsChanged();

private:
    bool startUdev();
    bool startKernelEvents();
    void listenTo(int eventSocket);
    void startPoll();
    void onUdevEvent();
    void onKernelEvent();
    void onPoll();

    Source m_source = NamePoll;
    udev *m_udev = nullptr;
    udev_monitor *m_monitor = nullptr;
    int m_eventSocket = -1;
    QSocketNotifier *m_notifier = nullptr;
    QTimer *m_pollTimer = nullptr;
    std::function<QStringList()> m_lister;
    QStringList m_lastPorts;
};

#endif // DEVICEMONITOR_H
