/*
 * Reads a whole recorded log, refusing files over MaxLogBytes, and cuts it at each line feed into
 * epochs. Each epoch starts at a sentence of the marker type, which is whichever of GGA or RMC
 * appears first. Text lines are re-ended with "\r\n", and binary pieces keep their raw bytes.
 */
#include "SimLogPlayer.h"

#include <QFile>

namespace
{

// The three-letter type of "$ttTTT,..." or an empty array.
QByteArray sentenceType(const QByteArray &line)
{
    if (line.size() < 7 || line[0] != '$' || line[6] != ',')
        return QByteArray();
    return line.mid(3, 3);
}

bool isText(const QByteArray &line)
{
    for (char c : line) {
        const uchar u = uchar(c);
        // Tab is the only control byte allowed. Any byte below space or above '~' marks the line
        // as binary, so it passes through raw.
        if ((u < 0x20 && c != '\t') || u > 0x7E)
            return false;
    }
    return true;
}

} // namespace

bool SimLogPlayer::load(const QString &path, QString *error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        *error = f.errorString();
        return false;
    }
    if (f.size() > MaxLogBytes) {
        *error = QStringLiteral("log larger than %1 bytes").arg(MaxLogBytes);
        return false;
    }
    loadBytes(f.readAll());
    if (m_epochs.isEmpty()) {
        *error = QStringLiteral("no receiver output in the log");
        return false;
    }
    return true;
}

void SimLogPlayer::loadBytes(const QByteArray &log)
{
    m_epochs.clear();
    m_marker.clear();
    const QList<QByteArray> lines = log.split('\n');
    // '#' lines are skipped only until the first other line. Later ones are kept as output.
    bool head = true;
    QByteArray current;
    for (int i = 0; i < lines.size(); ++i) {
        const QByteArray &line = lines[i];
        const bool lastPiece = i == lines.size() - 1; // not followed by a line feed
        if (head && line.startsWith('#'))
            continue;
        head = false;
        const QByteArray type = sentenceType(line);
        if (m_marker.isEmpty() && (type == "GGA" || type == "RMC"))
            m_marker = type;
        // The non-empty check stops an empty first epoch when the log opens with a marker
        // sentence. Lines before the first marker join the first epoch.
        if (!m_marker.isEmpty() && type == m_marker && !current.isEmpty()) {
            m_epochs.append(current);
            current.clear();
        }
        QByteArray text = line;
        if (text.endsWith('\r'))
            text.chop(1);
        if (isText(text)) {
            if (!text.isEmpty())
                current += text + "\r\n";
        } else {
            // The last split piece had no line feed after it in the file, so none is added back.
            // Empty text lines are dropped.
            current += lastPiece ? line : line + '\n';
        }
    }
    if (!current.isEmpty())
        m_epochs.append(current);
}
