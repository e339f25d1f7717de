#ifndef COMMANDHISTORY_H
#define COMMANDHISTORY_H

#include <QString>
#include <QStringList>

// The output view's command history and its Up/Down recall, kept apart from
// the line edit so the key rules can be driven and checked on their own.
//
// Up with typed text walks backwards through earlier commands that begin with
// that text; Up on an empty line walks backwards through all of them, Down
// forwards, and Down past the newest entry empties the line.
class CommandHistory
{
public:
    // Oldest commands are dropped beyond this many.
    static constexpr int MaxLines = 1024;

    struct KeyResult {
        bool consumed = false; // the line edit must not see the key
        bool setText = false;  // replace the line's text with `text`
        QString text;
    };

    // Records a sent command (empty ones too) and ends any browsing or search.
    void addSent(const QString &cmd);

    // A key press on the command line; `current` is the line's text before
    // the key takes effect. `key` is a Qt::Key value.
    KeyResult keyPress(int key, const QString &current);

    int count() const { return m_lines.size(); }
    QString line(int index) const { return m_lines.value(index); }
    const QStringList &lines() const { return m_lines; }

    int browseIndex() const { return m_browseIndex; }
    bool searchMode() const { return m_searchMode; }

private:
    QStringList m_lines; // oldest first
    QString m_searchPrefix;
    int m_browseIndex = -1;
    bool m_searchMode = false;
    bool m_searchStarted = false;
    int m_searchPosition = 0;
};

#endif // COMMANDHISTORY_H
