#include "OutputView.h"
#include "WindowProtocol.h"

#include <QAction>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTimer>

OutputView::OutputView(QWidget *parent)
    : QSplitter(Qt::Vertical, parent), m_display(new QPlainTextEdit(this)), m_cmdLine(new QLineEdit(this)),
      m_scrollBar(m_display->verticalScrollBar()), m_buffer(m_display->document()),
      m_queueTimer(new QTimer(this))
{
    m_queueTimer->setSingleShot(true);
    connect(m_queueTimer, &QTimer::timeout, this, &OutputView::showQueued);

    setObjectName(QStringLiteral("OutputView"));
    // A plain-text layout lays out only the lines that change; the rich-text one
    // walked the whole document on every insert.
    m_display->setReadOnly(true);
    m_display->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_display->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Opaque, so a scroll bar that moves repaints only the display, not the sub-window around it.
    m_display->setAutoFillBackground(true);
    m_display->setContextMenuPolicy(Qt::NoContextMenu);
    m_display->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_display->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_display->setFont(OutputBuffer::outputFont(m_buffer.fontSize()));
    setDisplayFont();
    addWidget(m_display);
    setStretchFactor(0, 1);

    m_cmdLine->setFont(OutputBuffer::outputFont(OutputBuffer::LargeFontSize));
    m_cmdLine->installEventFilter(this);
    // One line of text: the splitter must not hand it the spare height.
    m_cmdLine->setMaximumHeight(m_cmdLine->sizeHint().height());
    addWidget(m_cmdLine);
    setStretchFactor(1, 0);
    setCollapsible(0, false);
    setCollapsible(1, false);

    connect(m_cmdLine, &QLineEdit::returnPressed, this, &OutputView::sendCmd);
    connect(m_scrollBar, &QScrollBar::sliderPressed, this, &OutputView::scrollBarPressed);
    connect(m_scrollBar, &QScrollBar::sliderReleased, this, &OutputView::scrollBarReleased);

    m_stopText = QT_TR_NOOP("Stop updating");
    m_smallFontAction = new QAction(this);
    m_smallFontAction->setCheckable(true);
    m_smallFontAction->setPriority(QAction::LowPriority);
    connect(m_smallFontAction, &QAction::toggled, this, &OutputView::changeFontSize);

    m_stopAction = new QAction(QIcon(QStringLiteral(":/images/stop.png")), QString(), this);
    m_stopAction->setCheckable(true);
    connect(m_stopAction, &QAction::triggered, this, &OutputView::stopUpdata);

    m_copyAction = new QAction(QIcon(QStringLiteral(":/images/copy.png")), QString(), this);
    connect(m_copyAction, &QAction::triggered, this, &OutputView::copySelectedText);

    m_clearAction = new QAction(QIcon(QStringLiteral(":/images/clear.png")), QString(), this);
    connect(m_clearAction, &QAction::triggered, this, &OutputView::clearTextBrower);

    addAction(m_smallFontAction);
    addAction(m_stopAction);
    addAction(m_copyAction);
    addAction(m_clearAction);
    setContextMenuPolicy(Qt::ActionsContextMenu);
    retranslate();
}

void OutputView::retranslate()
{
    m_smallFontAction->setText(tr("small font"));
    m_stopAction->setText(tr(m_stopText));
    m_copyAction->setText(tr("Copy selection text"));
    m_clearAction->setText(tr("Clear output"));
}

void OutputView::changeEvent(QEvent *event)
{
    QSplitter::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslate();
}

void OutputView::appendText(const QString &text)
{
    if (m_buffer.append(text) == OutputBuffer::ToHold)
        return;
    showDisplayEnd();
    setDisplayFont();
    // The newest line, from its beginning.
    m_scrollBar->setValue(m_scrollBar->maximum());
    m_display->horizontalScrollBar()->setValue(0);
}

void OutputView::queueText(const QString &text)
{
    m_queue += text;
    // Shown from the arrival itself once an interval has passed, so a steady stream never
    // wakes the timer; the timer only brings out the tail of a stream that stopped.
    if (m_queue.size() < QueueLimit && m_lastShown.isValid() && !m_lastShown.hasExpired(QueueIntervalMs)) {
        if (!m_queueTimer->isActive())
            m_queueTimer->start(int(qMax<qint64>(0, QueueIntervalMs + QueueSlackMs - m_lastShown.elapsed())));
        return;
    }
    showQueued();
}

// The end of an interval: what gathered is shown and the next interval starts from now.
void OutputView::showQueued()
{
    flushQueue();
    m_lastShown.start();
}

// Shows what is queued at once; the chunk after it is shown at once too.
void OutputView::flushQueue()
{
    m_queueTimer->stop();
    m_lastShown.invalidate();
    if (m_queue.isEmpty())
        return;
    const QString text = m_queue;
    m_queue.clear();
    appendText(text);
}

void OutputView::showDisplayEnd()
{
    QTextCursor cursor = m_display->textCursor();
    // A cursor at the end moves on with every insert there; setting it again only lays out
    // its line once more.
    if (cursor.atEnd() && !cursor.hasSelection())
        return;
    cursor.movePosition(QTextCursor::End);
    m_display->setTextCursor(cursor);
}

void OutputView::setDisplayFont()
{
    QTextCharFormat format;
    format.setFont(OutputBuffer::outputFont(m_buffer.fontSize()));
    m_display->setCurrentCharFormat(format);
}

void OutputView::clearTextBrower()
{
    // Queued text arrived before the clear; the next chunk is shown at once.
    m_queue.clear();
    m_queueTimer->stop();
    m_lastShown.invalidate();
    m_buffer.clearDisplay();
}

void OutputView::autoScroll()
{
    m_scrollBar->setValue(m_scrollBar->maximum());
}

void OutputView::stopUpdata()
{
    if (!m_buffer.isPaused()) {
        // What arrived before the pause is shown with it.
        flushQueue();
        m_buffer.setPaused(true);
        m_stopText = QT_TR_NOOP("Restore updting");
        m_stopAction->setText(tr(m_stopText));
        m_stopAction->setIcon(QIcon(QStringLiteral(":/images/resume.png")));
    } else {
        if (m_buffer.setPaused(false))
            showDisplayEnd();
        m_stopText = QT_TR_NOOP("Stop updting");
        m_stopAction->setText(tr(m_stopText));
        m_stopAction->setIcon(QIcon(QStringLiteral(":/images/stop.png")));
    }
    // Keeps the check mark right when the slot is called without the action.
    m_stopAction->setChecked(m_buffer.isPaused());
}

void OutputView::copySelectedText()
{
    m_display->copy();
}

void OutputView::sendCmd()
{
    const QString cmd = m_cmdLine->text();
    m_history.addSent(cmd);
    m_cmdLine->clear();
    emit sendCmdRequest(cmd);
}

void OutputView::scrollBarPressed()
{
    // Queued text is not flushed here: it would move the display under the mouse. It goes to
    // the hold buffer and follows on release, still in arrival order.
    m_buffer.setHeld(true);
}

void OutputView::scrollBarReleased()
{
    if (m_buffer.setHeld(false))
        showDisplayEnd();
}

void OutputView::changeFontSize(bool isSmall)
{
    flushQueue(); // queued text arrived before the change
    m_buffer.setFontSize(isSmall ? OutputBuffer::SmallFontSize : OutputBuffer::LargeFontSize);
}

bool OutputView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_cmdLine || event->type() != QEvent::KeyPress)
        return QSplitter::eventFilter(watched, event);

    const auto *keyEvent = static_cast<QKeyEvent *>(event);
    const CommandHistory::KeyResult result = m_history.keyPress(keyEvent->key(), m_cmdLine->text());
    if (result.setText)
        m_cmdLine->setText(result.text);
    return result.consumed;
}

void OutputView::closeEvent(QCloseEvent *event)
{
    hideInsteadOfClose(this, event);
    emit windowHided(WindowId);
}
