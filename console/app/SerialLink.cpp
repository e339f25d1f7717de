#include "SerialLink.h"

#include <QDebug>
#include <QMetaObject>
#include <QSocketNotifier>

#include <cerrno>

SerialLink::SerialLink(QObject *parent) : QObject(parent) {}

SerialLink::~SerialLink()
{
    close();
}

bool SerialLink::open(const QString &portName, int baudRate)
{
    close();
    m_errorString.clear();

    auto *port = new QSerialPort(this);
    // A name with a slash is used as the device path; a plain name is looked up under /dev.
    port->setPortName(portName);
    if (!port->open(QIODevice::ReadWrite)) {
        m_errorString = port->errorString();
        delete port;
        return false;
    }
    port->setBaudRate(baudRate, QSerialPort::AllDirections);
    port->setDataBits(QSerialPort::Data8);
    port->setFlowControl(QSerialPort::NoFlowControl);
    port->setParity(QSerialPort::NoParity);
    port->setStopBits(QSerialPort::OneStop);
    port->clear(QSerialPort::AllDirections);
    // Pseudo-terminals refuse the modem-line and some line-setting calls; the port works anyway.
    port->clearError();

    m_port = port;
    m_portName = portName;
    m_baudRate = baudRate;
    m_lossPending = false;
    m_forceReadPending = true;
    m_listening = true;
    connect(m_port, &QSerialPort::readyRead, this, &SerialLink::onReadyRead);
    connect(m_port, &QSerialPort::errorOccurred, this, &SerialLink::onPortError);
    return true;
}

void SerialLink::close()
{
    if (!m_port)
        return;
    QSerialPort *port = m_port;
    m_port = nullptr;
    port->disconnect(this);
    if (port->isOpen())
        port->close();
    // Deferred: close() may run inside one of the port's own signals.
    port->deleteLater();
}

bool SerialLink::isOpen() const
{
    return m_port && m_port->isOpen();
}

QString SerialLink::portName() const
{
    return m_portName;
}

int SerialLink::baudRate() const
{
    return m_baudRate;
}

QString SerialLink::errorString() const
{
    return m_errorString;
}

void SerialLink::onReadyRead()
{
    if (!isOpen() || m_takingIn)
        return;
    if (m_forceReadPending) {
        m_forceReadPending = false;
        readBlock();
    } else if (m_port->bytesAvailable() >= readThreshold) {
        readBlock();
    } else if (m_port->bytesAvailable() > 0) {
        stopListening();
    }
}

// Switches the port's read notifier: while it is off, arrivals stay in the system's buffer and
// do not wake the program.
void SerialLink::setListening(bool on)
{
    const auto notifiers = m_port->findChildren<QSocketNotifier *>(QString(), Qt::FindDirectChildrenOnly);
    for (QSocketNotifier *notifier : notifiers) {
        if (notifier->type() == QSocketNotifier::Read)
            notifier->setEnabled(on);
    }
    m_listening = on;
}

// What arrives from now on waits for the tick, which is asked for.
void SerialLink::stopListening()
{
    setListening(false);
    emit readDeferred();
}

void SerialLink::onForceReadTimer()
{
    m_forceReadPending = true;
    if (!isOpen())
        return;
    m_forceReadPending = false;
    qint64 takenIn = 0;
    if (!m_listening) {
        setListening(true);
        // What waited in the system's buffer, taken in now rather than on the next wake-up.
        const qint64 held = m_port->bytesAvailable();
        m_takingIn = true;
        m_port->waitForReadyRead(0);
        m_takingIn = false;
        if (!isOpen())
            return;
        takenIn = m_port->bytesAvailable() - held;
    }
    if (m_port->bytesAvailable() == 0)
        return;
    readBlock();
    // A stream is running: what comes before the next tick waits for it, so a steady receiver
    // wakes the program once a tick. A tick that finds nothing leaves the port listening, and
    // so does one that found the system's buffer full: more is queued behind it, faster than
    // ticks can take it, and the 1000-byte rule reads it as it comes.
    if (isOpen() && takenIn < systemBufferSize)
        stopListening();
}

void SerialLink::readBlock()
{
    const QByteArray bytes = m_port->readAll();
    if (!bytes.isEmpty())
        emit blockRead(bytes);
}

void SerialLink::writeCommand(const QString &command)
{
    if (!isOpen() || command.isEmpty())
        return;
    m_port->write((command + QStringLiteral("\r\n")).toLatin1());
    m_port->flush();
}

qint64 SerialLink::writeRaw(const QString &data)
{
    if (!isOpen())
        return -1;
    qint64 lastWritten = 0;
    const int fullPieces = data.size() / rawPieceSize;
    for (int i = 0; i < fullPieces && m_port; ++i) {
        lastWritten = m_port->write(data.mid(i * rawPieceSize, rawPieceSize).toLatin1());
        m_port->flush();
        qDebug() << rawPieceSize << i;
    }
    const QString rest = data.mid(fullPieces * rawPieceSize);
    if (!rest.isEmpty() && m_port) {
        lastWritten = m_port->write(rest.toLatin1());
        m_port->flush();
    }
    return lastWritten;
}

bool SerialLink::writeBytes(const QByteArray &bytes)
{
    if (!isOpen())
        return false;
    const qint64 written = m_port->write(bytes);
    m_port->flush();
    return written == bytes.size();
}

void SerialLink::onPortError(QSerialPort::SerialPortError error)
{
    if (error != QSerialPort::ReadError && error != QSerialPort::ResourceError)
        return;
    if (m_lossPending || !m_port)
        return;
    // A full device buffer is no loss: the port keeps the bytes and writes them once the far end
    // reads again (a burst of corrections into a pseudo-terminal does this).
    if (error == QSerialPort::ResourceError && m_port->errorString() == qt_error_string(EAGAIN)) {
        m_port->clearError();
        return;
    }
    // The port keeps reporting the error while it stays open; close it once, outside the
    // port's own notification.
    m_lossPending = true;
    // A pseudo-terminal's hang-up leaves no errno behind: say what happened instead.
    QString reason = m_port->errorString();
    if (reason.isEmpty() || reason == QLatin1String("Unknown error"))
        reason = error == QSerialPort::ResourceError ? tr("the device is no longer available")
                                                     : tr("the device can no longer be read");
    QMetaObject::invokeMethod(
        this, [this, reason]() { handleLoss(reason); }, Qt::QueuedConnection);
}

void SerialLink::handleLoss(const QString &reason)
{
    if (!m_lossPending)
        return;
    m_lossPending = false;
    if (!m_port)
        return;
    close();
    emit deviceLost(reason);
}
