#ifndef SIMPROCESS_H
#define SIMPROCESS_H

// nivaro-sim as a child process on its own pseudo-terminal, recording what it receives, for the
// end-to-end tests of the console.

#include "FileBytes.h"

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <memory>

// How the simulator is started; the defaults suit the console's tests.
struct SimOptions {
    QString baud = QStringLiteral("115200"); // empty: the simulator's own default
    bool recordReceived = true;              // off for tests that pass their own --record
};

class SimProcess
{
public:
    SimProcess() = default;
    SimProcess(const SimProcess &) = delete;
    SimProcess &operator=(const SimProcess &) = delete;
    ~SimProcess() { stop(); }

    // Starts it with `args` and waits for the "nivaro-sim: PATH" line; the rest of its output stays
    // unread in process().
    bool start(const QString &program, const QStringList &args = {}, const SimOptions &options = SimOptions())
    {
        stop();
        m_dir = std::make_unique<QTemporaryDir>();
        m_process = std::make_unique<QProcess>();
        m_process->setProcessChannelMode(QProcess::SeparateChannels);
        m_process->setReadChannel(QProcess::StandardOutput);
        QStringList all;
        if (!options.baud.isEmpty())
            all << "--baud" << options.baud;
        if (options.recordReceived)
            all << "--record" << m_dir->filePath("received.bin");
        m_process->start(program, all + args);
        if (!m_process->waitForStarted(5000))
            return false;
        while (!m_process->canReadLine()) {
            if (!m_process->waitForReadyRead(5000))
                return false;
        }
        const QByteArray line = m_process->readLine().trimmed();
        if (!line.startsWith("nivaro-sim: "))
            return false;
        m_port = QString::fromLocal8Bit(line.mid(12));
        return QFileInfo::exists(m_port);
    }

    void stop()
    {
        if (m_process && m_process->state() != QProcess::NotRunning) {
            m_process->terminate();
            if (!m_process->waitForFinished(3000)) {
                m_process->kill();
                m_process->waitForFinished(3000);
            }
        }
        m_process.reset();
        m_dir.reset();
    }

    QString port() const { return m_port; }
    QProcess *process() const { return m_process.get(); }

    // Every byte the simulated receiver got so far.
    QByteArray recorded() const
    {
        return m_dir ? fileBytes(m_dir->filePath("received.bin")) : QByteArray();
    }

private:
    QString m_port;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<QProcess> m_process;
};

#endif // SIMPROCESS_H
