#ifndef RECONNECTWATCH_H
#define RECONNECTWATCH_H

#include <QList>
#include <QObject>
#include <QString>
#include <functional>

class QTimer;

// What tells one USB serial adapter from another: the udev properties ID_VENDOR_ID and
// ID_MODEL_ID and the adapter's serial number. Empty for ports without them (built-in UARTs,
// pseudo-terminals).
struct PortIdentity {
    QString vendorId;
    QString modelId;
    QString serial;

    bool isEmpty() const { return vendorId.isEmpty() && modelId.isEmpty() && serial.isEmpty(); }
    bool operator==(const PortIdentity &other) const
    {
        return vendorId == other.vendorId && modelId == other.modelId && serial == other.serial;
    }
};

struct PresentPort {
    QString path; // device path, "/dev/ttyUSB0"
    PortIdentity identity;
};

// Waits, after the receiver's device went away, for the same device to come back: the same
// path, or for a USB adapter the same adapter under whatever name it returns as
// (/dev/ttyUSB1 in place of /dev/ttyUSB0), and says where it is. No widgets; the owner opens
// the port.
//
// It looks when the device monitor reports a change, again a few times in the 2 s after it
// (the device node and its permissions may follow the event), and, for a device without a USB
// identity, by checking its path every second: pseudo-terminals and links raise no device
// events. Waiting ends when the owner stops it (Disconnect, another connection, a successful
// reopening) or when the wait limit runs out.
class ReconnectWatch : public QObject
{
    Q_OBJECT
public:
    static constexpr int defaultWaitLimitMs = 10 * 60 * 1000;

    using PortLister = std::function<QList<PresentPort>()>;

    explicit ReconnectWatch(QObject *parent = nullptr);

    // Where the present serial devices come from; the system's ports when empty.
    void setPortLister(PortLister lister);
    void setWaitLimit(int ms);
    // How often the path of a device without identity is checked while waiting; 0 turns it off.
    void setPathCheckInterval(int ms);

    // The port now open: its identity is taken while it is there, for the wait after a loss.
    void setConnected(const QString &portName);
    // The connected device was lost: starts waiting for it.
    void startWaiting();
    // Ends a wait without a signal.
    void stop();

    bool isWaiting() const { return m_waiting; }
    // The path waited for (or last connected), and the adapter's identity, if it has one.
    QString path() const { return m_path; }
    PortIdentity identity() const { return m_identity; }
    // The path, and the adapter's identity when it has one: "/dev/ttyUSB0 (0403:6001 A50285BI)".
    QString description() const;

    // Where the awaited device is among the present ports, or empty: for an adapter with an
    // identity, the port with that identity (a port at the old path with another identity is
    // another adapter); otherwise the old path, when it is present.
    static QString find(const QString &path, const PortIdentity &identity, const QList<PresentPort> &present);
    // The port name to open for a device path: a plain name stays plain ("ttyUSB1" for
    // "/dev/ttyUSB1" when the connection was made by the name "ttyUSB0").
    static QString portNameFor(const QString &connectedName, const QString &path);
    static QString devicePath(const QString &portName);
    static QList<PresentPort> systemPorts();

public slots:
    // The device monitor's notice that serial devices came or went.
    void onPortsChanged();

signals:
    // The awaited device is present at path; the owner reopens it and calls stop() (or
    // setConnected) when that worked. Until then the watch goes on looking.
    void deviceReturned(const QString &path);
    // The wait limit ran out without the device.
    void waitEnded();

private:
    void look();
    QList<PresentPort> presentPorts() const;

    PortLister m_lister;
    QString m_path;
    PortIdentity m_identity;
    bool m_waiting = false;
    int m_lookAgain = 0; // looks left after a device change
    int m_pathCheckMs = 1000;
    QTimer *m_limitTimer;
    QTimer *m_retryTimer;
    QTimer *m_pathTimer;
};

#endif // RECONNECTWATCH_H
