#include "LogHandler.h"

#include "AppInfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QStandardPaths>
#include <QTextCodec>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <unistd.h>

namespace
{

// Created on first use; the C++ runtime makes that initialisation thread-safe.
QMutex &logMutex()
{
    static QMutex mutex;
    return mutex;
}

QTextCodec *logCodec()
{
    // Looked up once; the process-wide locale codec is left alone (it also encodes file names).
    static QTextCodec *const codec = QTextCodec::codecForName("GB18030");
    return codec;
}

// The encoded name, kept once the application exists (its folder decides where the log is).
// Called under the log mutex.
QByteArray logFilePath()
{
    static QByteArray kept;
    if (!kept.isEmpty())
        return kept;
    const QByteArray path = QFile::encodeName(logFileName());
    if (QCoreApplication::instance())
        kept = path;
    return path;
}

} // namespace

QString logFileName()
{
    if (AppInfo::runsFromBuildTree())
        return QStringLiteral("nivaro.log");
    // The per-user data folder, spelt out so that messages from before the application's names
    // are set land there too.
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QLatin1Char('/') +
           QLatin1String(AppInfo::organizationName) + QLatin1Char('/') +
           QLatin1String(AppInfo::applicationName) + QStringLiteral("/nivaro.log");
}

QString logLevelPrefix(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg:
        return QStringLiteral("D:");
    case QtWarningMsg:
        return QStringLiteral("W:");
    case QtCriticalMsg:
        return QStringLiteral("C:");
    case QtFatalMsg:
        return QStringLiteral("F:");
    case QtInfoMsg:
        return QStringLiteral("I:");
    }
    return QStringLiteral("-:");
}

QString formatLogLine(QtMsgType type, const QString &stamp, const QString &text)
{
    return QLatin1Char('(') + stamp + QStringLiteral(") ") + logLevelPrefix(type) + QLatin1Char(' ') + text +
           QStringLiteral("\r\n");
}

namespace
{
// The local time now, "yy-MM-dd hh:mm:ss.zzz". The calendar part is worked out once a second (per
// thread, so no lock): the general local-time path reads the zone file again on every call.
QString stampNow()
{
    thread_local time_t lastSecond = -1;
    thread_local char secondText[32];
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    if (now.tv_sec != lastSecond) {
        tzset(); // a zone changed meanwhile counts from the next second
        tm local{};
        localtime_r(&now.tv_sec, &local);
        strftime(secondText, sizeof secondText, "%y-%m-%d %H:%M:%S", &local);
        lastSecond = now.tv_sec;
    }
    char text[48];
    std::snprintf(text, sizeof text, "%s.%03d", secondText, int(now.tv_nsec / 1000000));
    return QString::fromLatin1(text);
}
} // namespace

void logMessageHandler(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    Q_UNUSED(context)
    const QString line = formatLogLine(type, stampNow(), text);
    // GB18030 keeps ASCII as it is; only other text needs the codec.
    bool ascii = true;
    for (const QChar c : line)
        ascii = ascii && c.unicode() < 0x80;
    QTextCodec *codec = logCodec();
    const QByteArray bytes = ascii ? line.toLatin1() : codec ? codec->fromUnicode(line) : line.toLocal8Bit();
    QMutexLocker lock(&logMutex());
    // One open, one appending write, one close per line: the file stays closed between messages,
    // and a log removed or moved meanwhile is simply started afresh.
    const QByteArray path = logFilePath();
    int fd = ::open(path.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0 && errno == ENOENT) {
        // The per-user folder of a first start does not exist yet.
        if (!QDir().mkpath(QFileInfo(QFile::decodeName(path)).absolutePath()))
            return;
        fd = ::open(path.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    }
    if (fd < 0)
        return;
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += n;
    }
    ::close(fd);
}

void installLogHandler()
{
    qInstallMessageHandler(logMessageHandler);
}

bool removeLogFile()
{
    QMutexLocker lock(&logMutex());
    QFile file(logFileName());
    return !file.exists() || file.remove();
}
