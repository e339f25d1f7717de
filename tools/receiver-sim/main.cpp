// nivaro-sim: a simulated receiver on a pseudo-terminal (or a given serial device).

#include "SimControlFifo.h"
#include "SimLogPlayer.h"
#include "SimOutputPacer.h"
#include "SimReceiver.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QFile>

#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

namespace
{

// Set only by the signal handler; the main loop checks it once per turn.
volatile sig_atomic_t g_stop = 0;

void onSignal(int)
{
    g_stop = 1;
}

// A monotonic clock, so wall-clock steps do not disturb pacing or epoch timing.
double monotonicSeconds()
{
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

speed_t speedFor(int baud)
{
    // Any other value falls to 115200; the caller has already limited --baud to these three rates.
    switch (baud) {
    case 9600:
        return B9600;
    case 230400:
        return B230400;
    }
    return B115200;
}

// If the terminal attributes cannot be read, the line is left as it is.
void setRaw(int fd, int baud)
{
    termios t;
    if (tcgetattr(fd, &t) != 0)
        return;
    cfmakeraw(&t); // 8 data bits, no parity
    // One stop bit, no hardware or software flow control, and modem lines ignored, so writes never
    // wait on handshake signals.
    t.c_cflag &= ~(CSTOPB | CRTSCTS);
    t.c_cflag |= CLOCAL | CREAD;
    t.c_iflag &= ~(IXON | IXOFF);
    cfsetispeed(&t, speedFor(baud));
    cfsetospeed(&t, speedFor(baud));
    tcsetattr(fd, TCSANOW, &t);
}

void fail(const QString &text)
{
    std::fprintf(stderr, "nivaro-sim: %s\n", qPrintable(text));
    std::exit(1);
}

// Retries after a signal interruption and continues after partial writes. It returns false on any
// other error or a zero-length write.
bool writeAll(int fd, const QByteArray &bytes)
{
    qint64 done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("nivaro-sim"));
    QCoreApplication::setApplicationVersion(QStringLiteral(NIVARO_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "A simulated GNSS receiver for the nivaro console. It opens a pseudo-terminal (or --device), prints\n"
        "\"nivaro-sim: PATH\" with the path to connect to, and then acts like a receiver: NMEA sentences,\n"
        "receiver logs and binary diagnostic frames at the rates its configuration sets (one epoch a\n"
        "second at first, or --rate), paced like the chosen baud rate, and answers to command sentences\n"
        "(queries, settings, resets). SIGINT or SIGTERM ends it."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption device(
        QStringLiteral("device"), QStringLiteral("Use this serial device instead of a new pseudo-terminal."),
        QStringLiteral("path"));
    const QCommandLineOption link(
        QStringLiteral("link"),
        QStringLiteral("Make a symbolic link to the pseudo-terminal (an existing link "
                       "there is replaced, any other file is not)."),
        QStringLiteral("path"));
    const QCommandLineOption baud(
        QStringLiteral("baud"),
        QStringLiteral("Line rate: 9600, 115200 (default) or 230400; output is paced at "
                       "rate / 10 bytes a second."),
        QStringLiteral("rate"), QStringLiteral("115200"));
    const QCommandLineOption log(
        QStringLiteral("log"),
        QStringLiteral("Play a recorded log instead of simulating, one epoch (split at "
                       "GGA or RMC) a second, from the start again at its end."),
        QStringLiteral("file"));
    const QCommandLineOption rateOption(
        QStringLiteral("rate"),
        QStringLiteral("Whole epochs a second, 1 to 10, whatever the configured rates; also with --log. One "
                       "epoch waits behind the one going out; later ones are dropped and counted."),
        QStringLiteral("hz"), QStringLiteral("1"));
    const QCommandLineOption dump(
        QStringLiteral("dump"),
        QStringLiteral("Write N epochs of the line output to FILE (--dump N FILE) at once, unpaced and the "
                       "same every run (start time 2026-01-01T00:00:00Z unless --start-time), then exit."),
        QStringLiteral("N"));
    const QCommandLineOption record(QStringLiteral("record"),
                                    QStringLiteral("Append every byte received to this file, as it arrives."),
                                    QStringLiteral("file"));
    const QCommandLineOption seed(QStringLiteral("seed"),
                                  QStringLiteral("Seed of the simulated sky and noise (default 1)."),
                                  QStringLiteral("n"), QStringLiteral("1"));
    const QCommandLineOption hot(QStringLiteral("ttff-hot"),
                                 QStringLiteral("Seconds without a fix after a hot start (default 2)."),
                                 QStringLiteral("s"), QStringLiteral("2"));
    const QCommandLineOption warm(QStringLiteral("ttff-warm"),
                                  QStringLiteral("Seconds without a fix after a warm start (default 8)."),
                                  QStringLiteral("s"), QStringLiteral("8"));
    const QCommandLineOption cold(QStringLiteral("ttff-cold"),
                                  QStringLiteral("Seconds without a fix after a cold start (default 15)."),
                                  QStringLiteral("s"), QStringLiteral("15"));
    const QCommandLineOption jitter(
        QStringLiteral("ttff-jitter"),
        QStringLiteral("Spread each restart's no-fix time by up to this many seconds "
                       "either way, seeded (default 0)."),
        QStringLiteral("s"), QStringLiteral("0"));
    const QCommandLineOption assisted(
        QStringLiteral("ttff-assisted"),
        QStringLiteral("Seconds from received ephemeris frames to the fix, when "
                       "sooner (default 1)."),
        QStringLiteral("s"), QStringLiteral("1"));
    const QCommandLineOption lat(QStringLiteral("lat"),
                                 QStringLiteral("Start latitude, degrees (default 39.915)."),
                                 QStringLiteral("deg"), QStringLiteral("39.915"));
    const QCommandLineOption lon(QStringLiteral("lon"),
                                 QStringLiteral("Start longitude, degrees (default 116.404)."),
                                 QStringLiteral("deg"), QStringLiteral("116.404"));
    const QCommandLineOption height(QStringLiteral("height"),
                                    QStringLiteral("Start height above the ellipsoid, metres (default 50)."),
                                    QStringLiteral("m"), QStringLiteral("50"));
    const QCommandLineOption start(QStringLiteral("start-time"),
                                   QStringLiteral("UTC time of the first epoch, ISO 8601 (default: now)."),
                                   QStringLiteral("time"));
    const QCommandLineOption faultOption(
        QStringLiteral("fault"),
        QStringLiteral("Spoil the answers to command KEY: silent, fail, fewer, more (fields), badsum, lower "
                       "(case), split, noeol (no line end) or late=MS. Repeatable."),
        QStringLiteral("KEY:MODE"));
    const QCommandLineOption product(
        QStringLiteral("product"),
        QStringLiteral("ins (default) or gnss: a GNSS product refuses the inertial "
                       "commands, the 5 Hz switch and the map input."),
        QStringLiteral("kind"), QStringLiteral("ins"));
    const QCommandLineOption antenna(
        QStringLiteral("antenna"), QStringLiteral("Antenna status: normal (default), short, open or fault."),
        QStringLiteral("state"), QStringLiteral("normal"));
    const QCommandLineOption control(
        QStringLiteral("control"),
        QStringLiteral("Read control lines from this FIFO (made if missing): \"fault KEY:MODE\", \"clear "
                       "KEY|all\", \"emit TEXT\"."),
        QStringLiteral("fifo"));
    const QCommandLineOption still(
        QStringLiteral("static"),
        QStringLiteral("Stand still at the start point with this noise, metres, 1 sigma per axis (CEP50 is "
                       "1.1774 sigma, CEP95 2.4477 sigma)."),
        QStringLiteral("sigma"));
    const QCommandLineOption sent(QStringLiteral("sent"),
                                  QStringLiteral("Append every byte written to the line to this file."),
                                  QStringLiteral("file"));
    const QCommandLineOption once(
        QStringLiteral("once"),
        QStringLiteral("With --log, play the log once and end when it has been sent."));
    parser.addOptions({device, link,        baud,    log,     rateOption, dump,  record, seed,
                       hot,    warm,        cold,    jitter,  assisted,   lat,   lon,    height,
                       start,  faultOption, product, antenna, control,    still, sent,   once});
    parser.process(app);
    // Positional arguments are allowed only as the --dump output file.
    if (!parser.positionalArguments().isEmpty() && !parser.isSet(dump))
        fail(QStringLiteral("unexpected argument %1 (see --help)").arg(parser.positionalArguments().first()));

    auto number = [&](const QCommandLineOption &o, double lo, double hi) {
        bool ok = false;
        const double v = parser.value(o).toDouble(&ok);
        // The negated range test also rejects NaN, which fails every comparison.
        if (!ok || !(v >= lo && v <= hi))
            fail(QStringLiteral("--%1 wants a number from %2 to %3").arg(o.names().first()).arg(lo).arg(hi));
        return v;
    };
    SimSettings settings;
    settings.baud = parser.value(baud).toInt();
    if (settings.baud != 9600 && settings.baud != 115200 && settings.baud != 230400)
        fail(QStringLiteral("--baud must be 9600, 115200 or 230400"));
    bool seedOk = false;
    settings.seed = parser.value(seed).toULongLong(&seedOk);
    if (!seedOk)
        fail(QStringLiteral("--seed wants a whole number"));
    settings.ttffHot = number(hot, 0, 3600);
    settings.ttffWarm = number(warm, 0, 3600);
    settings.ttffCold = number(cold, 0, 3600);
    settings.ttffJitter = number(jitter, 0, 3600);
    settings.ttffAssisted = number(assisted, 0, 3600);
    settings.lat = number(lat, -85, 85);
    settings.lon = number(lon, -180, 180);
    settings.height = number(height, -500, 20000);
    const double rate = number(rateOption, 1, 10);
    if (parser.isSet(still))
        settings.staticSigma = number(still, 0, 1000);

    // Epochs fall on whole UTC seconds, like a receiver's.
    const double monoStart = monotonicSeconds();
    double firstEpochDelay = 0;
    if (parser.isSet(start)) {
        settings.start = QDateTime::fromString(parser.value(start), Qt::ISODate);
        if (!settings.start.isValid())
            fail(QStringLiteral("--start-time wants an ISO 8601 time such as 2026-12-12T10:00:00Z"));
    } else {
        const qint64 ms = QDateTime::currentMSecsSinceEpoch();
        const qint64 next = (ms / 1000 + 1) * 1000;
        settings.start = QDateTime::fromMSecsSinceEpoch(next, Qt::UTC);
        firstEpochDelay = double(next - ms) / 1000.0;
    }

    // Dump mode needs no line: it writes epochs at times k / rate one after another, with no
    // pacing, no received bytes and no faults.
    if (parser.isSet(dump)) {
        bool ok = false;
        const qint64 epochs = parser.value(dump).toLongLong(&ok);
        const QStringList files = parser.positionalArguments();
        if (!ok || epochs < 1 || files.size() != 1)
            fail(QStringLiteral("--dump wants a number of epochs and a file: --dump N FILE"));
        // A fixed default start makes the UTC fields, and with the same seed the whole file,
        // repeat from run to run.
        if (!parser.isSet(start))
            settings.start = QDateTime(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC);
        QFile out(files[0]);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            fail(QStringLiteral("cannot write %1: %2").arg(files[0], out.errorString()));
        SimReceiver receiver(settings);
        for (qint64 k = 0; k < epochs; ++k) {
            // Tick 0 carries every message that is on, so each dumped epoch is a whole second's
            // output.
            for (const QByteArray &message : receiver.epoch(double(k) / rate)) {
                if (out.write(message) != message.size())
                    fail(QStringLiteral("cannot write %1: %2").arg(files[0], out.errorString()));
            }
        }
        if (!out.flush())
            fail(QStringLiteral("cannot write %1: %2").arg(files[0], out.errorString()));
        return 0;
    }

    SimLogPlayer player;
    const bool playing = parser.isSet(log);
    if (playing) {
        QString error;
        if (!player.load(parser.value(log), &error))
            fail(QStringLiteral("cannot play %1: %2").arg(parser.value(log), error));
    }

    int recordFd = -1;
    if (parser.isSet(record)) {
        // O_APPEND lets several runs add to one recording.
        recordFd = ::open(QFile::encodeName(parser.value(record)).constData(),
                          O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        if (recordFd < 0)
            fail(QStringLiteral("cannot open %1: %2")
                     .arg(parser.value(record), QString::fromLocal8Bit(strerror(errno))));
    }

    if (parser.isSet(once) && !playing)
        fail(QStringLiteral("--once goes with --log"));
    int sentFd = -1;
    if (parser.isSet(sent)) {
        sentFd = ::open(QFile::encodeName(parser.value(sent)).constData(),
                        O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        if (sentFd < 0)
            fail(QStringLiteral("cannot open %1: %2")
                     .arg(parser.value(sent), QString::fromLocal8Bit(strerror(errno))));
    }

    int fd = -1;
    QByteArray path;
    bool connected = false;
    if (parser.isSet(device)) {
        path = QFile::encodeName(parser.value(device));
        // Non-blocking, so writes to a full device and reads of an empty one return at once
        // instead of stalling the loop.
        fd = ::open(path.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            fail(QStringLiteral("cannot open %1: %2")
                     .arg(parser.value(device), QString::fromLocal8Bit(strerror(errno))));
        // A real device counts as connected from the start; a pseudo-terminal waits until the
        // console opens it.
        setRaw(fd, settings.baud);
        connected = true;
    } else {
        fd = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (fd < 0 || grantpt(fd) != 0 || unlockpt(fd) != 0 || !ptsname(fd))
            fail(QStringLiteral("cannot open a pseudo-terminal: %1")
                     .arg(QString::fromLocal8Bit(strerror(errno))));
        // posix_openpt takes no close-on-exec flag, so it is set here instead.
        fcntl(fd, F_SETFD, FD_CLOEXEC);
        path = ptsname(fd);
        // Termios calls on the master set up the terminal the console opens.
        setRaw(fd, settings.baud);
        // Opening and closing the far end once marks the line as unheard: nothing is queued for a
        // console until one opens it, as on a real serial line.
        const int slave = ::open(path.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (slave >= 0)
            ::close(slave);
    }

    QByteArray linkPath;
    if (parser.isSet(link)) {
        if (parser.isSet(device))
            fail(QStringLiteral("--link goes with a pseudo-terminal, not with --device"));
        linkPath = QFile::encodeName(parser.value(link));
        struct stat st;
        // lstat looks at the link itself rather than its target, so only an existing symbolic link
        // is replaced.
        if (lstat(linkPath.constData(), &st) == 0) {
            if (!S_ISLNK(st.st_mode))
                fail(QStringLiteral("%1 exists and is not a symbolic link").arg(parser.value(link)));
            ::unlink(linkPath.constData());
        }
        if (symlink(path.constData(), linkPath.constData()) != 0)
            fail(QStringLiteral("cannot link %1: %2")
                     .arg(parser.value(link), QString::fromLocal8Bit(strerror(errno))));
    }

    // With SIGPIPE ignored, writing to a vanished reader returns an error instead of ending the
    // process.
    std::signal(SIGPIPE, SIG_IGN);
    sigset_t blocked, waitMask;
    sigemptyset(&blocked);
    sigaddset(&blocked, SIGINT);
    sigaddset(&blocked, SIGTERM);
    // SIGINT and SIGTERM stay blocked except inside ppoll, which waits with the earlier mask. A
    // signal that arrives between the g_stop check and the wait is therefore delivered during the
    // wait and ends it.
    sigprocmask(SIG_BLOCK, &blocked, &waitMask);
    struct sigaction sa;
    std::memset(&sa, 0, sizeof sa);
    sa.sa_handler = onSignal;
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);

    // stdout carries only this line, flushed at once, so a script can read the path before any
    // console connects.
    std::printf("nivaro-sim: %s\n", path.constData());
    std::fflush(stdout);

    SimReceiver receiver(settings);
    // Faults, product and antenna are set before the first epoch, so the first answers already
    // reflect them.
    for (const QString &faultText : parser.values(faultOption))
        if (!receiver.faults().set(faultText.toLatin1()))
            fail(QStringLiteral("--fault wants KEY:MODE, not %1 (see --help)").arg(faultText));
    if (parser.value(product) != QLatin1String("ins") && parser.value(product) != QLatin1String("gnss"))
        fail(QStringLiteral("--product must be ins or gnss"));
    receiver.commands().setInsProduct(parser.value(product) == QLatin1String("ins"));
    // Two flag values for each --antenna state are passed to the command handler as they stand.
    const QMap<QString, QByteArray> antennaStates = {
        {"normal", "0,0"}, {"short", "0,1"}, {"open", "1,0"}, {"fault", "1,1"}};
    if (!antennaStates.contains(parser.value(antenna)))
        fail(QStringLiteral("--antenna must be normal, short, open or fault"));
    receiver.commands().setAntennaStatus(antennaStates.value(parser.value(antenna)));
    SimControlFifo controlFifo;
    if (parser.isSet(control)) {
        QString error;
        if (!controlFifo.open(QFile::encodeName(parser.value(control)), &error))
            fail(QStringLiteral("cannot use %1: %2").arg(parser.value(control), error));
    }
    SimOutputPacer pacer(settings.baud);
    int lineBaud = settings.baud;
    // Simulation time 0 on the monotonic clock, aligned with the whole UTC second that
    // settings.start names.
    const double t0 = monoStart + firstEpochDelay;
    // The simulation sends at the rates its configuration sets; a log, or --rate, whole epochs at
    // a fixed rate.
    const bool wholeEpochs = playing || parser.isSet(rateOption);
    const auto nextTick = [&](double after) {
        if (wholeEpochs)
            return SimSchedule::Tick{std::floor(after * rate + 1e-6) / rate + 1.0 / rate, 0};
        // The tick count is read afresh each time, so a command that changes the rates takes
        // effect at the next tick.
        return SimSchedule::next(after, receiver.schedule().ticksPerSecond());
    };
    // The first epoch goes out at simulation time 0.
    SimSchedule::Tick next{0, 0};
    int logIndex = 0;

    while (!g_stop) {
        const double now = monotonicSeconds() - t0;
        if (now >= next.time) {
            // After a stall (a suspended machine) carry on from now instead of catching up.
            if (now - next.time > 3.0)
                next = nextTick(now);
            QList<QByteArray> messages;
            if (playing && parser.isSet(once)) {
                // Each epoch once, to a listening console; the end comes when the last bytes are out
                // and the console had a moment to read them.
                if (logIndex >= player.epochCount()) {
                    if (pacer.isEmpty()) {
                        ::usleep(1500000);
                        break;
                    }
                } else if (connected) {
                    // The index advances only while a console listens, so no log epoch is spent on
                    // a closed line.
                    messages.append(player.epoch(logIndex++));
                }
            } else if (playing)
                messages.append(player.epoch(logIndex++ % player.epochCount()));
            else
                messages = receiver.epoch(next.time, wholeEpochs ? 0 : next.index);
            // With no console the receiver still advances, but its output is thrown away.
            if (connected && !messages.isEmpty())
                pacer.pushEpoch(messages);
            // Counting from the previous tick rather than from now keeps the ticks from drifting.
            next = nextTick(next.time);
            // The pacer may queue as many epochs as are produced in one second: one in whole-epoch
            // mode, otherwise the current tick count.
            pacer.setBacklog(wholeEpochs ? 1 : receiver.schedule().ticksPerSecond());
        }

        // Answers a fault held back, and control lines.
        for (const QByteArray &held : receiver.dueAnswers(monotonicSeconds() - t0))
            if (connected)
                pacer.pushAnswer(held, 0);
        // A bad fault text is reported and ignored; it does not end the program as it does on the
        // command line.
        for (const QByteArray &line : controlFifo.readLines()) {
            const SimControl c = SimControl::parse(line);
            if (c.kind == SimControl::SetFault && !receiver.faults().set(c.argument))
                std::fprintf(stderr, "nivaro-sim: bad fault %s\n", c.argument.constData());
            else if (c.kind == SimControl::ClearFault)
                receiver.faults().clear(c.argument);
            else if (c.kind == SimControl::Emit && connected)
                pacer.pushAnswer(c.argument + "\r\n", 0);
            else if (c.kind == SimControl::None)
                std::fprintf(stderr, "nivaro-sim: unknown control line\n");
        }

        if (connected) {
            for (;;) {
                // Each call returns the bytes the baud pacing allows by now. Only what write()
                // accepted is consumed, so the rest is offered again on the next pass.
                const QByteArray bytes = pacer.available(monotonicSeconds());
                if (bytes.isEmpty())
                    break;
                const ssize_t n = ::write(fd, bytes.constData(), size_t(bytes.size()));
                if (n < 0 && errno == EINTR)
                    continue;
                if (n <= 0)
                    break; // full (EAGAIN) or gone (EIO): poll below tells which
                if (sentFd >= 0 && ::write(sentFd, bytes.constData(), size_t(n)) != n)
                    fail(QStringLiteral("cannot write %1: %2")
                             .arg(parser.value(sent), QString::fromLocal8Bit(strerror(errno))));
                pacer.consume(int(n));
                // A short write means the line's buffer is full, so the loop waits for the next
                // turn instead of spinning.
                if (n < bytes.size())
                    break;
            }
            // Once the pacer reports a different rate, the terminal is switched to it here.
            if (pacer.baud() != lineBaud) {
                lineBaud = pacer.baud();
                setRaw(fd, lineBaud);
            }
        }

        // The wait runs to the next tick by default. It shrinks to 50 ms while control lines or
        // held answers are pending, 5 ms while bytes are queued, and 100 ms while no console is
        // connected.
        double wait = next.time - (monotonicSeconds() - t0);
        if (controlFifo.isOpen() || receiver.hasHeldAnswers())
            wait = qMin(wait, 0.05);
        if (connected && !pacer.isEmpty())
            wait = qMin(wait, 0.005);
        if (!connected)
            wait = qMin(wait, 0.1); // look for a console now and then
        wait = qMax(wait, 0.0);
        timespec ts;
        ts.tv_sec = time_t(wait);
        // The fractional part becomes nanoseconds: a wait of 0.25 s gives 0 s and 250000000 ns.
        ts.tv_nsec = long((wait - double(ts.tv_sec)) * 1e9);

        pollfd p;
        p.fd = fd;
        p.events = POLLIN;
        p.revents = 0;
        // A hung-up line reports POLLHUP at once: while nobody listens just sleep, then look.
        if (ppoll(connected ? &p : nullptr, connected ? 1 : 0, &ts, &waitMask) < 0)
            continue;
        if (!connected) {
            p.revents = 0;
            // A zero-timeout poll asks whether the far end is open. While it still reports a
            // hang-up, the program stays disconnected and sleeps again.
            if (poll(&p, 1, 0) < 0 || (p.revents & (POLLHUP | POLLERR | POLLNVAL)))
                continue;
            connected = true;
            std::fprintf(stderr, "nivaro-sim: console connected\n");
        }
        bool lost = p.revents & (POLLHUP | POLLERR | POLLNVAL);
        if (p.revents & POLLIN) {
            char buffer[4096];
            // A bounded number of reads per turn, so a console streaming data cannot hold up epochs.
            for (int turn = 0; turn < 16; ++turn) {
                const ssize_t n = ::read(fd, buffer, sizeof buffer);
                if (n < 0 && errno == EINTR)
                    continue;
                // EAGAIN only means the input is drained. Any other error marks the line lost once
                // this turn ends.
                if (n < 0 && errno != EAGAIN)
                    lost = true;
                if (n <= 0)
                    break;
                const QByteArray in(buffer, int(n));
                // A failed recording is reported but does not stop the simulation.
                if (recordFd >= 0 && !writeAll(recordFd, in))
                    std::fprintf(stderr, "nivaro-sim: recording failed: %s\n", strerror(errno));
                QList<int> pauses;
                // Receive time is taken when the bytes were read, so held or late answers are
                // timed from here.
                const QList<QByteArray> answers = receiver.receive(in, monotonicSeconds() - t0, &pauses);
                for (const QString &note : receiver.takeNotes())
                    std::fprintf(stderr, "nivaro-sim: %s\n", qPrintable(note));
                // The new baud rate goes with the last answer only. With no answers it is set on
                // the pacer directly.
                const int newBaud = receiver.takeBaudChange();
                if (receiver.takeRestart())
                    pacer.dropEpochs();
                for (int i = 0; i < answers.size(); ++i)
                    pacer.pushAnswer(answers[i], i == answers.size() - 1 ? newBaud : 0,
                                     pauses.value(i) / 1000.0);
                if (answers.isEmpty() && newBaud)
                    pacer.setBaud(newBaud);
            }
        }
        if (lost) {
            connected = false;
            // Queued output is discarded with the connection; the next console starts from fresh
            // epochs.
            pacer.clear();
            std::fprintf(stderr, "nivaro-sim: console closed the line\n");
        }
    }

    if (!linkPath.isEmpty()) {
        char target[4096];
        const ssize_t n = readlink(linkPath.constData(), target, sizeof target - 1);
        // The link is removed only if it still points to this run's pseudo-terminal, so a link
        // another process has since replaced is left alone.
        if (n > 0 && QByteArray(target, int(n)) == path)
            ::unlink(linkPath.constData());
    }
    if (recordFd >= 0)
        ::close(recordFd);
    ::close(fd);
    // The summary goes to stderr, which keeps stdout to the path line.
    std::fprintf(stderr, "nivaro-sim: sent %lld bytes, %d epochs; dropped %d epochs\n",
                 static_cast<long long>(pacer.sentBytes()), pacer.sentEpochs(), pacer.droppedEpochs());
    return 0;
}
