/*
 * Turns SIGINT and SIGTERM into the Qt signal received. The handler writes the signal number as
 * one byte into a non-blocking pipe, a QSocketNotifier watches its read end, and onReadable emits
 * received for each byte it reads. The pipe ends are process-wide, so a second instance finds them
 * open and installs nothing; the destructor restores the default actions and closes both ends.
 */
#include "ExitSignals.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace
{

// The handler may only write: the signal number goes through a pipe to the event loop.
int pipeEnds[2] = {-1, -1};

void onSignal(int signalNumber)
{
    // errno is saved and restored so the interrupted code never sees a value that the write
    // changed.
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(signalNumber);
    if (::write(pipeEnds[1], &byte, 1) < 0) {
        // A full pipe already holds a request to close.
    }
    errno = saved;
}

const int handled[] = {SIGINT, SIGTERM};

} // namespace

ExitSignals::ExitSignals(QObject *parent) : QObject(parent)
{
    if (pipeEnds[0] >= 0 || ::pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    notifier = new QSocketNotifier(pipeEnds[0], QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, &ExitSignals::onReadable);
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int s : handled)
        ::sigaction(s, &action, nullptr);
}

ExitSignals::~ExitSignals()
{
    if (!notifier)
        return;
    for (int s : handled)
        ::signal(s, SIG_DFL);
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
    pipeEnds[0] = pipeEnds[1] = -1;
}

void ExitSignals::onReadable()
{
    unsigned char bytes[16];
    const ssize_t n = ::read(pipeEnds[0], bytes, sizeof bytes);
    for (ssize_t i = 0; i < n; ++i)
        emit received(bytes[i]);
}
