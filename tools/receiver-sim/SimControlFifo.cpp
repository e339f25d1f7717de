/*
 * Opens a named pipe for non-blocking reads and turns what arrives into complete lines. open
 * creates the FIFO or checks the existing path, then opens it twice, once to read and once to
 * write, so readLines never sees end of file when outside writers close. readLines drains all
 * available bytes and keeps an unfinished line in m_partial for the next call.
 */
#include "SimControlFifo.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

SimControlFifo::~SimControlFifo()
{
    if (m_fd >= 0)
        ::close(m_fd);
    if (m_keepOpen >= 0)
        ::close(m_keepOpen);
}

bool SimControlFifo::open(const QByteArray &path, QString *error)
{
    struct stat st;
    if (::stat(path.constData(), &st) != 0) {
        if (::mkfifo(path.constData(), 0600) != 0) {
            *error = QString::fromLocal8Bit(strerror(errno));
            return false;
        }
    } else if (!S_ISFIFO(st.st_mode)) {
        *error = QStringLiteral("exists and is not a FIFO");
        return false;
    }
    m_fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (m_fd < 0) {
        *error = QString::fromLocal8Bit(strerror(errno));
        return false;
    }
    // This comes after the read end is open because a non-blocking write-only open of a FIFO with
    // no reader fails with ENXIO.
    m_keepOpen = ::open(path.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    return true;
}

QList<QByteArray> SimControlFifo::readLines()
{
    QList<QByteArray> lines;
    if (m_fd < 0)
        return lines;
    char buffer[1024];
    for (;;) {
        const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
        // A read interrupted by a signal is retried; end of data (0) or any other error (such as
        // EAGAIN) ends the drain.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        m_partial.append(buffer, int(n));
        int end;
        while ((end = m_partial.indexOf('\n')) >= 0) {
            lines.append(m_partial.left(end).trimmed());
            m_partial.remove(0, end + 1);
        }
        // A line that never ends is discarded once over 4096 bytes are buffered.
        if (m_partial.size() > 4096)
            m_partial.clear();
    }
    return lines;
}
