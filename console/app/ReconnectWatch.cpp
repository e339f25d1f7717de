/*
 * Watches for a lost serial device to come back and reports the path it is found at. The owner
 * records the open port with setConnected, which takes the adapter's identity from the ports
 * present at that moment. startWaiting then arms the single-shot limit timer and, for a device
 * without identity, the path-check timer. Each device-change notice runs an immediate look plus
 * eight more on the retry timer. Every look builds the present-port list, asks find for a match
 * and emits deviceReturned, and keeps doing so until the owner calls stop or setConnected.
 */
#include "ReconnectWatch.h"

#include <QFileInfo>
#include <QSerialPortInfo>
#include <QTimer>

namespace
{

// Looks after a device change: at once and then every 250 ms for 2 s.
constexpr int RetryIntervalMs = 250;
// Eight looks at 250 ms intervals span 2000 ms; the immediate look made by onPortsChanged comes on
// top of them.
constexpr int LooksAfterChange = 8;

QString hex4(quint16 value)
{
    // Zero-padded to four lower-case hex digits, so vendor 0x403 becomes "0403"; both sides of the
    // identity comparison in find are built this way.
    return QStringLiteral("%1").arg(value, 4, 16, QLatin1Char('0'));
}

} // namespace

ReconnectWatch::ReconnectWatch(QObject *parent)
    : QObject(parent), m_limitTimer(new QTimer(this)), m_retryTimer(new QTimer(this)),
      m_pathTimer(new QTimer(this))
{
    m_limitTimer->setSingleShot(true);
    m_limitTimer->setInterval(defaultWaitLimitMs);
    // stop clears every timer before waitEnded is emitted, so an owner reacting to the signal
    // already sees isWaiting() false.
    connect(m_limitTimer, &QTimer::timeout, this, [this] {
        stop();
        emit waitEnded();
    });
    m_retryTimer->setInterval(RetryIntervalMs);
    connect(m_retryTimer, &QTimer::timeout, this, [this] {
        // The decrement comes before the look. With m_lookAgain at 8 the timer fires eight times,
        // and the eighth tick takes it to 0 and stops the timer but still looks.
        if (--m_lookAgain <= 0)
            m_retryTimer->stop();
        look();
    });
    m_pathTimer->setInterval(m_pathCheckMs);
    connect(m_pathTimer, &QTimer::timeout, this, [this] {
        // A look runs only once the path exists. This timer is started only for a device without
        // identity, so find then matches by path.
        if (QFileInfo::exists(m_path))
            look();
    });
}

void ReconnectWatch::setPortLister(PortLister lister)
{
    m_lister = std::move(lister);
}

void ReconnectWatch::setWaitLimit(int ms)
{
    m_limitTimer->setInterval(ms);
}

void ReconnectWatch::setPathCheckInterval(int ms)
{
    m_pathCheckMs = ms;
    // A positive interval only changes the period and does not start the timer. Zero or less stops
    // a running check, and startWaiting then will not start it.
    if (ms > 0)
        m_pathTimer->setInterval(ms);
    else
        m_pathTimer->stop();
}

void ReconnectWatch::setConnected(const QString &portName)
{
    // Ends any wait first, so a successful reopening that calls this also stops the retry and
    // limit timers.
    stop();
    m_path = devicePath(portName);
    // Reset before the scan. If no listed port has this path, the identity stays empty and the
    // wait falls back to the path alone. A path added by presentPorts also carries an empty
    // identity.
    m_identity = PortIdentity();
    const QList<PresentPort> ports = presentPorts();
    for (const PresentPort &port : ports) {
        if (port.path == m_path)
            m_identity = port.identity;
    }
}

void ReconnectWatch::startWaiting()
{
    // Without a connected path there is nothing to wait for, and no timer starts.
    if (m_path.isEmpty())
        return;
    m_waiting = true;
    m_lookAgain = 0;
    m_limitTimer->start();
    // Only identity-less devices need the path check; an adapter with an identity is found through
    // device-change notices.
    if (m_identity.isEmpty() && m_pathCheckMs > 0)
        m_pathTimer->start();
}

void ReconnectWatch::stop()
{
    m_waiting = false;
    m_lookAgain = 0;
    m_limitTimer->stop();
    m_retryTimer->stop();
    m_pathTimer->stop();
}

QString ReconnectWatch::description() const
{
    if (m_identity.isEmpty())
        return m_path;
    // The serial is appended after a space only when present; without one the text is "path
    // (vendor:model)".
    QString adapter = m_identity.vendorId + QLatin1Char(':') + m_identity.modelId;
    if (!m_identity.serial.isEmpty())
        adapter += QLatin1Char(' ') + m_identity.serial;
    return QStringLiteral("%1 (%2)").arg(m_path, adapter);
}

void ReconnectWatch::onPortsChanged()
{
    if (!m_waiting)
        return;
    // Each new change restarts the count and the retry timer, so a burst of events extends the
    // two-second window from the last event.
    m_lookAgain = LooksAfterChange;
    m_retryTimer->start();
    look();
}

void ReconnectWatch::look()
{
    // Every look goes through this guard, so nothing is emitted once the wait has ended.
    if (!m_waiting)
        return;
    const QString found = find(m_path, m_identity, presentPorts());
    if (!found.isEmpty())
        emit deviceReturned(found);
}

QList<PresentPort> ReconnectWatch::presentPorts() const
{
    // An injected lister replaces the system query entirely.
    QList<PresentPort> ports = m_lister ? m_lister() : systemPorts();
    // Paths the system does not list as serial ports (pseudo-terminals, links) count when they
    // are there.
    bool listed = false;
    for (const PresentPort &port : ports)
        listed = listed || port.path == m_path;
    // An existing path that is not among the listed ports is added with an empty identity, so a
    // pseudo-terminal such as /tmp/ttyA can still be matched by path.
    if (!listed && !m_path.isEmpty() && QFileInfo::exists(m_path))
        ports.append({m_path, PortIdentity()});
    return ports;
}

QString ReconnectWatch::find(const QString &path, const PortIdentity &identity,
                             const QList<PresentPort> &present)
{
    for (const PresentPort &port : present) {
        // With an identity, a port at the same path but with another identity is skipped. The
        // first port in list order that matches wins.
        if (identity.isEmpty() ? port.path == path : port.identity == identity)
            return port.path;
    }
    return QString();
}

QString ReconnectWatch::devicePath(const QString &portName)
{
    // Empty names and names with a slash come back unchanged; "ttyUSB0" becomes "/dev/ttyUSB0".
    if (portName.isEmpty() || portName.contains(QLatin1Char('/')))
        return portName;
    return QStringLiteral("/dev/") + portName;
}

QString ReconnectWatch::portNameFor(const QString &connectedName, const QString &path)
{
    // mid(5) drops the five characters of "/dev/". A connection made by path, or a path outside
    // /dev, keeps the full path.
    if (connectedName.contains(QLatin1Char('/')) || !path.startsWith(QLatin1String("/dev/")))
        return path;
    return path.mid(5);
}

QList<PresentPort> ReconnectWatch::systemPorts()
{
    // Qt reads the adapter's vendor, model and serial number from the udev properties
    // (ID_VENDOR_ID, ID_MODEL_ID, ID_SERIAL_SHORT) or, without a udev database, from sysfs.
    QList<PresentPort> ports;
    const auto infos = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo &info : infos) {
        PresentPort port;
        port.path = info.systemLocation();
        // An id the system does not report stays an empty string, so a UART without ids or serial
        // ends up with an empty identity.
        if (info.hasVendorIdentifier())
            port.identity.vendorId = hex4(info.vendorIdentifier());
        if (info.hasProductIdentifier())
            port.identity.modelId = hex4(info.productIdentifier());
        port.identity.serial = info.serialNumber();
        ports.append(port);
    }
    return ports;
}
