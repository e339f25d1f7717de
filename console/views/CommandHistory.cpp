/*
 * Keeps a bounded list of sent commands and turns Up and Down presses into the text the command
 * line should show. Two modes share the list. Browse mode steps an index through every entry;
 * search mode scans backwards, from a remembered position, for entries that begin with the typed
 * prefix. addSent ends both modes, so after each new command the next Up starts again from the
 * newest entry.
 */
#include "CommandHistory.h"

#include <QtDebug>
#include <qnamespace.h>

void CommandHistory::addSent(const QString &cmd)
{
    m_lines.append(cmd);
    // Dropping from the front keeps the newest MaxLines entries, still oldest first.
    while (m_lines.size() > MaxLines)
        m_lines.removeFirst();
    m_browseIndex = -1;
    m_searchMode = false;
}

CommandHistory::KeyResult CommandHistory::keyPress(int key, const QString &current)
{
    KeyResult result;
    const int lineCount = m_lines.size();

    // Any change of the text, except by an Up press, restarts the search with the new text as
    // prefix; Up is excluded because it replaces the text with a match itself.
    if (current != m_searchPrefix && key != Qt::Key_Up) {
        m_searchPrefix = current;
        m_searchStarted = false;
        m_searchMode = true;
    }
    // Only an Up press on an empty line can reach this with an old prefix kept, since any other
    // key has just replaced the prefix with the empty text; recall then browses instead.
    if (current.isEmpty() && m_searchMode && m_searchPrefix.size() > 1) {
        m_searchMode = false;
        m_browseIndex = -1;
    }

    if (key == Qt::Key_Up) {
        result.consumed = true;
        // The first Up of a search fixes its prefix and starts the scan at the newest entry; later
        // presses carry on below the last match.
        if (!m_searchStarted && m_searchMode) {
            m_searchStarted = true;
            m_searchPosition = lineCount - 1;
            m_searchPrefix = current;
        }
        // An empty prefix would match every entry, so Up on an empty line browses instead.
        if (m_searchPrefix.isEmpty() && m_searchMode) {
            m_searchMode = false;
            m_browseIndex = -1;
        }
        qDebug("lineEdit -> Qt::Key_Up");

        if (m_searchMode) {
            // The history may have lost its oldest lines since the search began.
            for (int i = qMin(m_searchPosition, lineCount - 1); i >= 0; --i) {
                if (m_lines.at(i).startsWith(m_searchPrefix)) {
                    // The next Up resumes one entry older than this match; when nothing further
                    // matches, setText stays false and the line is left as it is.
                    m_searchPosition = i - 1;
                    result.setText = true;
                    result.text = m_lines.at(i);
                    break;
                }
            }
        } else if (lineCount > 0) {
            // Example: with 5 entries the first Up shows entry 4, then 3, and so on down to 0,
            // which then repeats.
            if (m_browseIndex < 0 || m_browseIndex >= lineCount)
                m_browseIndex = lineCount - 1;
            else if (m_browseIndex > 0)
                --m_browseIndex;
            result.setText = true;
            result.text = m_lines.at(m_browseIndex);
        }
        return result;
    }

    if (key == Qt::Key_Down) {
        result.consumed = true;
        qDebug("lineEdit -> Qt::Key_Down");
        result.setText = true;
        // setText is already true and text is empty, so Down on the newest entry, or outside
        // browsing, empties the line.
        if (m_browseIndex >= 0 && m_browseIndex < lineCount - 1) {
            ++m_browseIndex;
            result.text = m_lines.at(m_browseIndex);
        }
        return result;
    }

    return result;
}
