#ifndef SIMCONTROLFIFO_H
#define SIMCONTROLFIFO_H

#include <QByteArray>
#include <QList>
#include <QString>

// A named pipe the simulator reads control lines from while it runs. It holds a writing end of its
// own, so a writer that comes and goes never leaves it at end of file.
class SimControlFifo
{
public:
    SimControlFifo() = default;
    SimControlFifo(const SimControlFifo &) = delete;
    SimControlFifo &operator=(const SimControlFifo &) = delete;
    ~SimControlFifo();

    // Makes the FIFO if the path does not exist; an existing path must be a FIFO.
    bool open(const QByteArray &path, QString *error);
    bool isOpen() const { return m_fd >= 0; }
    // Complete lines read so far (without line ends); a line over 4 KiB is dropped.
    QList<QByteArray> readLines();

private:
    int m_fd = -1;
    int m_keepOpen = -1;
    QByteArray m_partial;
};

#endif // SIMCONTROLFIFO_H
