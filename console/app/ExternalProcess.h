#ifndef EXTERNALPROCESS_H
#define EXTERNALPROCESS_H

#include <QProcessEnvironment>
#include <QString>

// Starts the programs of the Advanced menu (the firmware downloader, the converter) as
// independent processes and remembers the last one started, which the console terminates when
// it closes. Earlier ones run on by themselves: they are detached, so neither the console's exit
// nor a destroyed process object ends them, and their standard streams are /dev/null rather
// than pipes, so a console that is gone cannot kill them with SIGPIPE.
class ExternalProcess
{
public:
    // besideDir: where the program is looked for first, normally the console's own folder.
    explicit ExternalProcess(const QString &besideDir);

    // Absolute path of the executable file name: in besideDir, else in the first absolute entry
    // of pathVariable (a colon-separated list) that holds it. Empty and relative entries would
    // mean the working directory and are skipped. Empty when not found.
    static QString locate(const QString &name, const QString &besideDir, const QString &pathVariable);

    // Starts name by its absolute path with no arguments and no shell, in environment.
    // A missing program or a failed start writes one warning and returns false; the program
    // started before stays the remembered one then.
    bool start(const QString &name, const QProcessEnvironment &environment);

    // Terminates the last program started, if it still runs; forgets it.
    void terminate();

    // Process id of the last program started, 0 for none.
    qint64 processId() const { return pid; }

private:
    QString searchDir;
    qint64 pid = 0;
    // Start time of pid in clock ticks since boot, so a reused pid is never signalled.
    quint64 startTicks = 0;
};

#endif // EXTERNALPROCESS_H
