#ifndef SERIALLINK_H
#define SERIALLINK_H

#include <QByteArray>
#include <QObject>
#include <QSerialPort>
#include <QString>

// The one serial connection to the receiver: opening (8N1, no flow control), the read policy
// that turns arrivals into blocks, and the writes of the command funnel. No widgets.
//
// Read policy: a ready-read reads at once only when at least readThreshold bytes wait or when
// it is the first since the port was opened or since the timer ticked without a port; otherwise
// the port stops listening (its read notifier is switched off, so further arrivals stay in the
// system's buffer) and readDeferred asks the owner's 100 ms timer for a tick. The tick,
// onForceReadTimer, reads whatever has arrived. A tick that reads something leaves the port
// deaf until the next tick, which it asks for in the same way; one that finds nothing, or finds
// the system's buffer full, lets it listen again. So a receiver's steady stream wakes the
// program once per tick rather than once per arrival. Every block read goes out as blockRead.
//
// A device that goes away (pseudo-terminal far end closed, USB adapter unplugged) makes the
// port report ReadError or ResourceError over and over; the link then closes itself once and
// emits deviceLost instead of spinning.
class SerialLink : public QObject
{
    Q_OBJECT
public:
    static constexpr qint64 readThreshold = 1000;
    // What a tty's line discipline holds for a reader, and so the most one read can take in.
    static constexpr qint64 systemBufferSize = 4095;
    static constexpr int rawPieceSize = 1023;

    explicit SerialLink(QObject *parent = nullptr);
    ~SerialLink() override;

    // portName is a plain port name ("ttyUSB0") or a device path ("/tmp/ttyA"). Any port
    // already open is closed first. False when the port cannot be opened (errorString() says
    // why); the link is then closed.
    bool open(const QString &portName, int baudRate);
    void close();
    bool isOpen() const;
    QString portName() const; // as given to open()
    int baudRate() const;
    QString errorString() const;

    void onReadyRead();
    void onForceReadTimer();

    // A command sentence: "\r\n" appended, Latin-1, flushed. An empty command sends nothing.
    void writeCommand(const QString &command);
    // Raw data of the tool windows: sent unchanged in pieces of 1023 characters (debug line
    // "1023 <index>" per full piece), then the rest. Returns what the last write reported,
    // 0 when there was nothing to send, -1 when the port is not open.
    qint64 writeRaw(const QString &data);
    // Bytes as they are (the reset sentences). True when all of them were accepted.
    bool writeBytes(const QByteArray &bytes);

signals:
    void blockRead(const QByteArray &bytes);
    // Bytes wait for the timer. The owner need not tick while nothing waits.
    void readDeferred();
    // The port is already closed when this is emitted; it is emitted once per loss.
    void deviceLost(const QString &reason);

private:
    void readBlock();
    void setListening(bool on);
    void stopListening();
    void onPortError(QSerialPort::SerialPortError error);
    void handleLoss(const QString &reason);

    QSerialPort *m_port = nullptr;
    QString m_portName;
    int m_baudRate = 0;
    QString m_errorString;
    bool m_forceReadPending = true;
    bool m_lossPending = false;
    bool m_takingIn = false; // inside the tick's own read of the system's buffer
    bool m_listening = true; // the port's read notifier is on
};

#endif // SERIALLINK_H
