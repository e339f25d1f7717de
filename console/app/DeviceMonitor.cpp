#include "DeviceMonitor.h"

#include <QDebug>
#include <QFileInfo>
#include <QSerialPortInfo>
#include <QSocketNotifier>
#include <QTimer>

#ifdef NIVARO_HAVE_UDEV
#include <libudev.h>
#endif

namespace
{

QStringList systemPortNames()
{
    QStringList names;
    const auto ports = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo &info : ports)
        names << info.portName();
    return names;
}

} // namespace

DeviceMonitor::DeviceMonitor(QObject *parent, Mode mode) : QObject(parent), m_lister(systemPortNames)
{
    if (mode == Automatic && startUdev())
        return;
    m_lastPorts = m_lister();
    m_pollTimer = new QTimer(this);
    m_pollTimer->setInterval(2000);
    connect(m_pollTimer, &QTimer::timeout, this, &DeviceMonitor::onPoll);
    m_pollTimer->start();
}

DeviceMonitor::~DeviceMonitor()
{
    delete m_notifier;
#ifdef NIVARO_HAVE_UDEV
    if (m_monitor)
        udev_monitor_unref(m_monitor);
    if (m_udev)
        udev_unref(m_udev);
#endif
}

bool DeviceMonitor::usesUdev() const
{
    return m_notifier != nullptr;
}

void DeviceMonitor::setPortLister(std::function<QStringList()> lister)
{
    m_lister = lister ? std::move(lister) : std::function<QStringList()>(systemPortNames);
    m_lastPorts = m_lister();
}

void DeviceMonitor::setPollInterval(int ms)
{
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
    if (!m_monitor || udev_monitor_filter_add_match_subsystem_devtype(m_monitor, "tty", nullptr) < 0 ||
        udev_monitor_enable_receiving(m_monitor) < 0) {
        if (m_monitor)
            udev_monitor_unref(m_monitor);
        udev_unref(m_udev);
        m_monitor = nullptr;
        m_udev = nullptr;
        return false;
    }
    m_notifier = new QSocketNotifier(udev_monitor_get_fd(m_monitor), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &DeviceMonitor::onUdevEvent);
    return true;
#else
    return false;
#endif
}

void DeviceMonitor::onUdevEvent()
{
#ifdef NIVARO_HAVE_UDEV
    udev_device *device = udev_monitor_receive_device(m_monitor);
    if (!device)
        return;
    const QString action = QString::fromLocal8Bit(udev_device_get_action(device));
    const QString node = QString::fromLocal8Bit(udev_device_get_devnode(device));
    udev_device_unref(device);
    qDebug() << "Device change event" << action << node;
    emit portsChanged();
#endif
}

void DeviceMonitor::onPoll()
{
    const QStringList ports = m_lister();
    if (ports == m_lastPorts)
        return;
    qDebug() << "Device change event" << ports;
    m_lastPorts = ports;
    emit portsChanged();
}
