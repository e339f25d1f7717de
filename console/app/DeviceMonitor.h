#ifndef DEVICEMONITOR_H
#define DEVICEMONITOR_H

#include <QObject>
#include <QStringList>
#include <functional>

class QSocketNotifier;
class QTimer;
struct udev;
struct udev_monitor;

// Tells when serial devices come or go. With a running udev it listens to the "tty"
// subsystem; without one (containers, minimal systems) it polls the port list every 2 s and
// reports only real changes. Each notice is logged as "Device change event" with the detail.
class DeviceMonitor : public QObject
{
    Q_OBJECT
public:
    enum Mode { Automatic, Poll };

    explicit DeviceMonitor(QObject *parent = nullptr, Mode mode = Automatic);
    ~DeviceMonitor() override;

    bool usesUdev() const;

    // For the poll: where the port names come from (QSerialPortInfo by default) and how often.
    void setPortLister(std::function<QStringList()> lister);
    void setPollInterval(int ms);

signals:
    void portsChanged();

private:
    bool startUdev();
    void onUdevEvent();
    void onPoll();

    udev *m_udev = nullptr;
    udev_monitor *m_monitor = nullptr;
    QSocketNotifier *m_notifier = nullptr;
    QTimer *m_pollTimer = nullptr;
    std::function<QStringList()> m_lister;
    QStringList m_lastPorts;
};

#endif // DEVICEMONITOR_H
