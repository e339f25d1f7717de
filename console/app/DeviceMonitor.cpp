/*
 * Tells the console when serial ports come or go by emitting portsChanged, from the first of three
 * sources that starts. The first is the udev daemon's monitor, only when built with libudev and
 * the daemon runs. The second is a raw kernel uevent netlink socket, and the last a 2-second poll
 * of the names under /sys/class/tty. Both event sources wake a QSocketNotifier and emit at most
 * once per wake-up for tty changes, while the poll emits when the sorted name list differs from
 * the last one. The second constructor reads a socket given by the caller as kernel events, and
 * the destructor releases the notifier, socket and udev handles.
 */
#include "DeviceMonitor.h"

#include <QDebug>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <dirent.h>
#include <linux/netlink.h>
#include <sys/socket.h>
#include <unistd.h>

#ifdef NIVARO_HAVE_UDEV
#include <libudev.h>
#endif

namespace
{

// Names only, from one directory read: a full port enumeration opens and stats thousands of
// sysfs files.
QStringList ttyNames()
{
    QStringList names;
    DIR *dir = ::opendir("/sys/class/tty");
    if (!dir)
        return names;
    while (const dirent *entry = ::readdir(dir)) {
        if (entry->d_name[0] != '.')
            names << QString::fromLocal8Bit(entry->d_name);
    }
    ::closedir(dir);
    // Sorted so that onPoll's list comparison does not depend on readdir order.
    names.sort();
    return names;
}

// The kernel sends "ACTION@DEVPATH" and then "KEY=VALUE" fields, each ended by a NUL, at most
// 2 KiB in all; anything longer is not one of its events.
constexpr int MaxEventSize = 8192;

} // namespace

DeviceMonitor::DeviceMonitor(QObject *parent, Mode mode) : QObject(parent), m_lister(ttyNames)
{
    // Kernel events are tried only if udev failed; any mode but Automatic, or both failing, falls
    // back to polling.
    if (mode == Automatic && (startUdev() || startKernelEvents()))
        return;
    startPoll();
}

DeviceMonitor::DeviceMonitor(int eventSocket, QObject *parent) : QObject(parent), m_lister(ttyNames)
{
    listenTo(eventSocket);
}

DeviceMonitor::~DeviceMonitor()
{
    delete m_notifier;
    if (m_eventSocket >= 0)
        ::close(m_eventSocket);
#ifdef NIVARO_HAVE_UDEV
    if (m_monitor)
        udev_monitor_unref(m_monitor);
    if (m_udev)
        udev_unref(m_udev);
#endif
}

void DeviceMonitor::setPortLister(std::function<QStringList()> lister)
{
    // A null lister restores the default. The new lister's current list becomes the baseline, so
    // switching listers does not by itself trigger portsChanged.
    m_lister = lister ? std::move(lister) : std::function<QStringList()>(ttyNames);
    m_lastPorts = m_lister();
}

void DeviceMonitor::setPollInterval(int ms)
{
    // Only the poll source has a timer; with an event source the call does nothing.
    if (m_pollTimer)
        m_pollTimer->setInterval(ms);
}

bool DeviceMonitor::startUdev()
{
#ifdef NIVARO_HAVE_UDEV
    // Without a running udev daemon the monitor opens fine but never hears anything.
    if (!QFileInfo::exists(QStringLiteral("/run/udev/control")))
        return false;
    m_udev = udev_new();
    if (!m_udev)
        return false;
    m_monitor = udev_monitor_new_from_netlink(m_udev, "udev");
    // On any failure both handles are released and reset to null, so the destructor will not
    // release them again and the constructor falls back to kernel events.
    if (!m_monitor || udev_monitor_filter_add_match_subsystem_devtype(m_monitor, "tty", nullptr) < 0 ||
        udev_monitor_enable_receiving(m_monitor) < 0) {
        if (m_monitor)
            udev_monitor_unref(m_monitor);
        udev_unref(m_udev);
        m_monitor = nullptr;
        m_udev = nullptr;
        return false;
    }
    m_source = UdevDaemon;
    m_notifier = new QSocketNotifier(udev_monitor_get_fd(m_monitor), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &DeviceMonitor::onUdevEvent);
    return true;
#else
    return false;
#endif
}

bool DeviceMonitor::startKernelEvents()
{
    // Non-blocking, so onKernelEvent can read until the socket is empty.
    const int fd = ::socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, NETLINK_KOBJECT_UEVENT);
    if (fd < 0)
        return false;
    sockaddr_nl address{};
    address.nl_family = AF_NETLINK;
    address.nl_groups = 1; // the kernel's group; udev daemons re-send on group 2
    if (::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) < 0) {
        ::close(fd);
        return false;
    }
    listenTo(fd);
    return true;
}

void DeviceMonitor::listenTo(int eventSocket)
{
    m_source = KernelEvents;
    m_eventSocket = eventSocket;
    m_notifier = new QSocketNotifier(eventSocket, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &DeviceMonitor::onKernelEvent);
}

void DeviceMonitor::startPoll()
{
    m_source = NamePoll;
    m_lastPorts = m_lister();
    m_pollTimer = new QTimer(this);
    m_pollTimer->setInterval(2000);
    connect(m_pollTimer, &QTimer::timeout, this, &DeviceMonitor::onPoll);
    m_pollTimer->start();
}

QString DeviceMonitor::ttyChange(const QByteArray &datagram)
{
    // The daemon's re-sent form starts with "libudev" and a binary header; only the kernel's
    // own form is read here.
    const int headerEnd = datagram.indexOf('\0');
    // The first NUL-ended part must hold '@', as in "add@/devices/...".
    if (headerEnd < 0 || datagram.startsWith("libudev") || !datagram.left(headerEnd).contains('@'))
        return QString();

    QByteArray action, subsystem, name;
    const QList<QByteArray> fields = datagram.mid(headerEnd + 1).split('\0');
    for (const QByteArray &field : fields) {
        if (field.startsWith("ACTION="))
            action = field.mid(7);
        else if (field.startsWith("SUBSYSTEM="))
            subsystem = field.mid(10);
        else if (field.startsWith("DEVNAME="))
            name = field.mid(8);
    }
    // Example: "add@/devices/x\0ACTION=add\0SUBSYSTEM=tty\0DEVNAME=ttyUSB0\0" gives "add ttyUSB0".
    // A "change" action or another subsystem gives an empty string, which the caller ignores.
    if (subsystem != "tty" || (action != "add" && action != "remove" && action != "move"))
        return QString();
    return QString::fromLatin1(action + ' ' + name);
}

void DeviceMonitor::onUdevEvent()
{
#ifdef NIVARO_HAVE_UDEV
    udev_device *device = udev_monitor_receive_device(m_monitor);
    if (!device)
        return;
    const QString action = QString::fromLocal8Bit(udev_device_get_action(device));
    const QString node = QString::fromLocal8Bit(udev_device_get_devnode(device));
    // The action and node were copied into QStrings before the device is released.
    udev_device_unref(device);
    qDebug() << "Device change event" << action << node;
    emit portsChanged();
#endif
}

void DeviceMonitor::onKernelEvent()
{
    // Every device of the machine reports here; one notice for all tty changes read at once.
    QStringList changes;
    // One buffer for all datagrams of this wake-up; each recvmsg overwrites it.
    QByteArray buffer(MaxEventSize, Qt::Uninitialized);
    for (;;) {
        sockaddr_nl sender{};
        iovec part{buffer.data(), static_cast<size_t>(buffer.size())};
        msghdr message{};
        message.msg_name = &sender;
        message.msg_namelen = sizeof sender;
        message.msg_iov = &part;
        message.msg_iovlen = 1;
        // Reads until the socket is empty (EAGAIN reaches the break below), so one wake-up handles
        // a whole burst.
        const ssize_t size = ::recvmsg(m_eventSocket, &message, MSG_DONTWAIT);
        if (size < 0) {
            if (errno == EINTR)
                continue;
            // Events overflowed the socket's buffer: some may have been ours.
            if (errno == ENOBUFS)
                changes << QStringLiteral("events lost");
            break;
        }
        if (size == 0)
            break;
        // On the netlink socket only the kernel (port id 0) is believed.
        if (message.msg_namelen >= sizeof sender && sender.nl_family == AF_NETLINK && sender.nl_pid != 0)
            continue;
        // A datagram larger than the buffer arrives truncated and is skipped whole.
        if (message.msg_flags & MSG_TRUNC)
            continue;
        // fromRawData does not copy; the returned QString is built before the next recvmsg reuses
        // the buffer.
        const QString change = ttyChange(QByteArray::fromRawData(buffer.constData(), int(size)));
        if (!change.isEmpty())
            changes << change;
    }
    if (changes.isEmpty())
        return;
    qDebug() << "Device change event" << changes;
    emit portsChanged();
}

void DeviceMonitor::onPoll()
{
    const QStringList ports = m_lister();
    // An unchanged list emits nothing.
    if (ports == m_lastPorts)
        return;
    qDebug() << "Device change event" << ports;
    m_lastPorts = ports;
    emit portsChanged();
}
