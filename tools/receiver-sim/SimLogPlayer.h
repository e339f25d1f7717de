#ifndef SIMLOGPLAYER_H
#define SIMLOGPLAYER_H

#include <QByteArray>
#include <QList>
#include <QString>

// Splits a recorded receiver log into epochs for playback, one epoch a second.
//
// An epoch starts at every line of the log's leading sentence type: GGA or RMC, whichever comes
// first in the file. Text lines go out ended by "\r\n", as a receiver sends them; other (binary)
// lines pass unchanged. Comment lines at the head of the file ("#") are not receiver output and
// are left out.
class SimLogPlayer
{
public:
    bool load(const QString &path, QString *error);
    void loadBytes(const QByteArray &log);

    int epochCount() const { return m_epochs.size(); }
    QByteArray epoch(int i) const { return m_epochs.value(i); }
    QByteArray marker() const { return m_marker; }

    // Logs larger than this are refused rather than held in memory.
    static constexpr qint64 MaxLogBytes = 256LL * 1024 * 1024;

private:
    QList<QByteArray> m_epochs;
    QByteArray m_marker;
};

#endif // SIMLOGPLAYER_H
