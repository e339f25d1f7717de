/*
 * Finds a program by name in a list of absolute folders and starts it detached, with all three
 * standard streams on the null device. It remembers the program's pid together with its start time
 * read from /proc. terminate sends SIGTERM only when that pid still has the same start time, so a
 * pid that another process reused after the program exited is left alone.
 */
#include "ExternalProcess.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <signal.h>

namespace
{

bool isExecutableFile(const QString &path)
{
    const QFileInfo info(path);
    return info.isFile() && info.isExecutable();
}

// Field 22 of /proc/PID/stat; 0 when the process is gone. The command name (field 2) may hold
// blanks and parentheses, so fields are counted from its last ')'.
quint64 processStartTicks(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray text = stat.read(4096);
    const int close = text.lastIndexOf(')');
    if (close < 0)
        return 0;
    // close + 2 skips the ')' and the blank after it.
    const QList<QByteArray> fields = text.mid(close + 2).split(' ');
    // After the name: field 3 (state) is index 0, so field 22 is index 19.
    if (fields.size() < 20 || fields.at(0) == "Z")
        return 0;
    return fields.at(19).toULongLong();
}

} // namespace

ExternalProcess::ExternalProcess(const QString &besideDir) : searchDir(besideDir) {}

QString ExternalProcess::locate(const QString &name, const QString &besideDir, const QString &pathVariable)
{
    // A name with a slash is a path, not a name to search for, so it is refused rather than
    // resolved against the working directory.
    if (name.isEmpty() || name.contains(QLatin1Char('/')))
        return QString();
    QStringList dirs;
    if (QDir::isAbsolutePath(besideDir))
        dirs << besideDir;
    for (const QString &entry : pathVariable.split(QLatin1Char(':')))
        if (QDir::isAbsolutePath(entry))
            dirs << entry;
    for (const QString &dir : qAsConst(dirs)) {
        const QString path = QDir::cleanPath(dir + QLatin1Char('/') + name);
        if (isExecutableFile(path))
            return path;
    }
    return QString();
}

bool ExternalProcess::start(const QString &name, const QProcessEnvironment &environment)
{
    const QString path = locate(name, searchDir, environment.value(QStringLiteral("PATH")));
    if (path.isEmpty()) {
        qWarning().noquote() << "External program not found:" << name;
        return false;
    }
    QProcess process;
    process.setProgram(path);
    process.setArguments({});
    process.setProcessEnvironment(environment);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    qint64 started = 0;
    // startDetached fills started with the new pid; a pid of 0 or less counts as a failed start,
    // and the remembered process stays as it was.
    if (!process.startDetached(&started) || started <= 0) {
        qWarning().noquote() << "External program failed to start:" << path;
        return false;
    }
    pid = started;
    startTicks = processStartTicks(pid);
    qDebug().noquote() << "External program started:" << path << "pid" << pid;
    return true;
}

void ExternalProcess::terminate()
{
    // A startTicks of 0 means the start time could not be read, so that process is not signalled
    // at all.
    if (pid > 0 && startTicks != 0 && processStartTicks(pid) == startTicks)
        ::kill(static_cast<pid_t>(pid), SIGTERM);
    pid = 0;
    startTicks = 0;
}
