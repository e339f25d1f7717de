#include "OutputBuffer.h"

#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocumentFragment>

namespace
{
int lastLineLength(const QTextDocument *doc)
{
    return doc->lastBlock().length() - 1; // without the block separator
}

// New blocks that inserting `text` makes: "\r\n", a lone "\r" and a lone "\n" each start one.
int lineBreaks(const QString &text)
{
    int breaks = 0;
    const int size = text.size();
    for (int i = 0; i < size; ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r')) {
            ++breaks;
            if (i + 1 < size && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('\n')) {
            ++breaks;
        }
    }
    return breaks;
}
} // namespace

OutputBuffer::OutputBuffer(QTextDocument *display) : m_display(display)
{
    // A block ceiling also switches off the undo history, which would grow without end.
    m_display->setMaximumBlockCount(MaxBlocks);
    m_hold.setMaximumBlockCount(MaxBlocks);
    m_hold.setUndoRedoEnabled(false);
}

QFont OutputBuffer::outputFont(int points)
{
    QFont font(QStringLiteral("Lucida Console"));
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setPointSize(points);
    return font;
}

OutputBuffer::Target OutputBuffer::append(const QString &chunk)
{
    QTextDocument *target = isHolding() ? &m_hold : m_display;
    insert(target, prepare(chunk, lastLineLength(target)));
    return target == m_display ? ToDisplay : ToHold;
}

QString OutputBuffer::prepare(const QString &chunk, int lineLength)
{
    QString text = chunk;
    if (m_pendingCR) {
        text.prepend(QLatin1Char('\r'));
        m_pendingCR = false;
    }
    if (text.endsWith(QLatin1Char('\r'))) {
        text.chop(1);
        m_pendingCR = true;
    }

    // Fast path: every line stays within the limit.
    int run = lineLength;
    int i = 0;
    for (; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            run = 0;
        else if (++run > MaxLineLength)
            break;
    }
    if (i == text.size())
        return text;

    QString out;
    out.reserve(text.size() + text.size() / MaxLineLength + 1);
    run = lineLength;
    for (const QChar c : qAsConst(text)) {
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
            run = 0;
        } else {
            if (run >= MaxLineLength) {
                out += QLatin1Char('\n');
                run = 0;
            }
            ++run;
        }
        out += c;
    }
    return out;
}

void OutputBuffer::insert(QTextDocument *doc, const QString &text)
{
    if (text.isEmpty())
        return;
    // Make room first: the document's own ceiling lays out every line it drops, which at the
    // receiver's rate costs more than showing the new ones. Inside an edit block the cursor
    // moves without laying out anything either.
    QTextCursor cursor(doc);
    const int excess = doc->blockCount() + lineBreaks(text) - MaxBlocks;
    if (excess > 0) {
        cursor.beginEditBlock();
        cursor.setPosition(doc->findBlockByNumber(qMin(excess, doc->blockCount() - 1)).position(),
                           QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        cursor.endEditBlock();
    }
    QTextCharFormat format;
    format.setFont(outputFont(m_fontSize));
    cursor.beginEditBlock();
    cursor.setPosition(doc->characterCount() - 1);
    cursor.insertText(text, format);
    cursor.endEditBlock();
}

bool OutputBuffer::setPaused(bool paused)
{
    m_paused = paused;
    return flushIfLive();
}

bool OutputBuffer::setHeld(bool held)
{
    m_held = held;
    return flushIfLive();
}

bool OutputBuffer::flushIfLive()
{
    if (isHolding() || m_hold.isEmpty())
        return false;
    QTextCursor source(&m_hold);
    source.movePosition(QTextCursor::Start);
    source.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    const QTextDocumentFragment held = source.selection();

    // Whole fragments keep the fonts the text was held with.
    QTextCursor cursor(m_display);
    cursor.movePosition(QTextCursor::End);
    cursor.insertFragment(held);
    m_hold.clear();
    return true;
}

void OutputBuffer::clearDisplay()
{
    m_display->clear();
    // A line end held back belongs to what was cleared, unless it ends held text.
    if (!isHolding())
        m_pendingCR = false;
}
