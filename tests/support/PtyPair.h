#ifndef PTYPAIR_H
#define PTYPAIR_H

// Two linked pseudo-terminals made by socat: the code under test opens one end by its path, the
// test plays the receiver on the other ("peer").

#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QSerialPort>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

class PtyPair
{
public:
    PtyPair() = default;
    PtyPair(const PtyPair &) = delete;
    PtyPair &operator=(const PtyPair &) = delete;
    ~PtyPair() { stop(); }

    // Empty when socat is not installed.
    static QString socatPath() { return QStandardPaths::findExecutable(QStringLiteral("socat")); }

    // Starts a fresh pair and waits for both links; with openPeer, also opens the peer end.
    bool start(bool openPeer = true)
    {
        stop();
        m_dir = std::make_unique<QTemporaryDir>();
        return launch(openPeer);
    }

    // After unplug(): a new pair on the same link paths, as when the receiver comes back.
    bool replug(bool openPeer = true)
    {
        if (!m_dir)
            return false;
        m_peer.reset();
        m_socat.reset();
        return launch(openPeer);
    }

    // Ends the socat process this pair started and removes the links; true if socat ended on the
    // first request.
    bool stop()
    {
        m_peer.reset();
        bool ended = true;
        if (m_socat && m_socat->state() != QProcess::NotRunning) {
            m_socat->terminate();
            ended = m_socat->waitForFinished(3000);
            if (!ended) {
                m_socat->kill();
                m_socat->waitForFinished(3000);
            }
        }
        m_socat.reset();
        m_dir.reset();
        return ended;
    }

    // The far end vanishes at once, as when a receiver is unplugged; true once socat has ended.
    bool unplug()
    {
        m_peer.reset();
        if (!m_socat)
            return false;
        m_socat->kill();
        return m_socat->waitForFinished(3000);
    }

    QString filePath(const QString &name) const { return m_dir->filePath(name); }
    QString linkPath() const { return filePath(QStringLiteral("ttyA")); }
    QString peerPath() const { return filePath(QStringLiteral("ttyB")); }
    QSerialPort *peer() const { return m_peer.get(); }

    // What arrives at the peer: waits for `expected` bytes or the time-out, then `settleMs` more
    // so that anything beyond them is caught too.
    QByteArray readPeer(int expected, int timeoutMs, int settleMs)
    {
        QByteArray got;
        QElapsedTimer clock;
        clock.start();
        while (got.size() < expected && clock.elapsed() < timeoutMs) {
            QTest::qWait(10);
            got += m_peer->readAll();
        }
        QTest::qWait(settleMs);
        got += m_peer->readAll();
        return got;
    }

private:
    bool launch(bool openPeer)
    {
        const QString socat = socatPath();
        if (socat.isEmpty())
            return false;
        m_socat = std::make_unique<QProcess>();
        m_socat->start(socat, {QStringLiteral("pty,raw,echo=0,link=") + linkPath(),
                               QStringLiteral("pty,raw,echo=0,link=") + peerPath()});
        if (!m_socat->waitForStarted(5000))
            return false;
        // Links left behind by a killed socat point nowhere until the new one replaces them.
        QElapsedTimer clock;
        clock.start();
        while (!(QFileInfo::exists(linkPath()) && QFileInfo::exists(peerPath()))) {
            if (clock.elapsed() > 5000 || m_socat->state() != QProcess::Running)
                return false;
            QTest::qWait(20);
        }
        if (!openPeer)
            return true;
        m_peer = std::make_unique<QSerialPort>(peerPath());
        if (!m_peer->open(QIODevice::ReadWrite))
            return false;
        m_peer->clearError();
        return true;
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<QProcess> m_socat;
    std::unique_ptr<QSerialPort> m_peer;
};

#endif // PTYPAIR_H
