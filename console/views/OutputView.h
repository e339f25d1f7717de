#ifndef OUTPUTVIEW_H
#define OUTPUTVIEW_H

#include "CommandHistory.h"
#include "OutputBuffer.h"

#include <QElapsedTimer>
#include <QSplitter>

class QAction;
class QLineEdit;
class QScrollBar;
class QTimer;
class QPlainTextEdit;

// The raw text the receiver sends, shown as it arrives, with a command line
// under it that keeps a searchable history.
//
// Window protocol: the main window puts the view into a QMdiSubWindow. Closing
// that sub-window closes the view, which hides the sub-window instead, emits
// windowHided(1) and refuses the close, so the view lives on. Received text
// comes in through appendText(); commands leave through sendCmdRequest(), the
// line exactly as typed and without a line end.
class OutputView : public QSplitter
{
    Q_OBJECT

public:
    static constexpr int WindowId = 1;
    // While live text streams in it is shown at most this often, and at once when this much
    // waits.
    static constexpr int QueueIntervalMs = 250;
    // Waiting text is shown at the latest this long after the interval: one serial read tick,
    // so the tick that ends an interval shows it and the timer does not fire as well.
    static constexpr int QueueSlackMs = 100;
    static constexpr int QueueLimit = 64 * 1024;

    explicit OutputView(QWidget *parent = nullptr);

    // For tests and for the main window's own wiring.
    QPlainTextEdit *display() const { return m_display; }
    QLineEdit *commandLine() const { return m_cmdLine; }
    const CommandHistory &commandHistory() const { return m_history; }
    const OutputBuffer &outputBuffer() const { return m_buffer; }
    QAction *smallFontAction() const { return m_smallFontAction; }
    QAction *stopAction() const { return m_stopAction; }
    QAction *copyAction() const { return m_copyAction; }
    QAction *clearAction() const { return m_clearAction; }

signals:
    void windowHided(int id);
    void sendCmdRequest(QString cmd);

public slots:
    // One raw chunk of received or replayed text (Latin-1 bytes as characters).
    void appendText(const QString &text);
    // Live text from the main window. A chunk that comes QueueIntervalMs or more after the last
    // showing is shown at once, with whatever was gathered before it; one that comes sooner is
    // gathered, and shown by the next chunk after the interval or QueueSlackMs after the
    // interval ends, whichever is first. A fast receiver costs one insert and one repaint per
    // interval instead of one per serial read.
    void queueText(const QString &text);
    // Empties the display; text held by a pause stays held, text still queued is dropped.
    void clearTextBrower();

private slots:
    void autoScroll();
    void stopUpdata();
    void copySelectedText();
    void sendCmd();
    void scrollBarPressed();
    void scrollBarReleased();
    void changeFontSize(bool isSmall);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void showQueued();
    void flushQueue();
    void showDisplayEnd();
    void setDisplayFont();
    void retranslate();

    QPlainTextEdit *m_display;
    QLineEdit *m_cmdLine;
    CommandHistory m_history;
    QScrollBar *m_scrollBar;
    OutputBuffer m_buffer;
    QString m_queue;
    QTimer *m_queueTimer;       // runs only while text is queued
    QElapsedTimer m_lastShown; // invalid: the next chunk is shown at once
    QAction *m_smallFontAction;
    QAction *m_stopAction;
    QAction *m_copyAction;
    QAction *m_clearAction;
    const char *m_stopText; // source of the pause action's text, which changes with the state
};

#endif // OUTPUTVIEW_H
