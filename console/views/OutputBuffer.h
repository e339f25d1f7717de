#ifndef OUTPUTBUFFER_H
#define OUTPUTBUFFER_H

#include <QFont>
#include <QString>
#include <QTextDocument>

// Routes the received text stream of the output view: into the shown document
// while live, into a hidden hold document while the user pauses or holds the
// scroll bar, and back in arrival order once neither applies. No widgets here;
// the view only moves its cursor and scroll bars after each call.
//
// Bounds on what the receiver can make us keep:
// - both documents keep their newest MaxBlocks lines, the oldest are dropped;
// - a line grows to at most MaxLineLength characters before it is broken, so a
//   stream without line ends (a wrong baud rate, binary output) cannot build
//   one endless line that every insert must lay out again. A line that spans
//   a pause can reach twice that when the held text is joined to it.
// A "\r" that ends a chunk is kept back until the next chunk shows whether
// "\n" follows, so a "\r\n" split by the serial reads is still one line end.
class OutputBuffer
{
public:
    static constexpr int MaxBlocks = 2000;
    static constexpr int MaxLineLength = 4096;
    static constexpr int LargeFontSize = 10;
    static constexpr int SmallFontSize = 8;

    enum Target { ToDisplay, ToHold };

    // `display` stays owned by the caller and must outlive this buffer.
    explicit OutputBuffer(QTextDocument *display);

    // Inserts one raw chunk where it belongs and says where it went.
    Target append(const QString &chunk);

    // Each returns true when the held text was moved into the display.
    bool setPaused(bool paused);
    bool setHeld(bool held);

    bool isPaused() const { return m_paused; }
    bool isHeld() const { return m_held; }
    bool isHolding() const { return m_paused || m_held; }

    // Empties the display only; held text stays held.
    void clearDisplay();

    // Applies to text inserted from now on.
    void setFontSize(int points) { m_fontSize = points; }
    int fontSize() const { return m_fontSize; }

    QTextDocument *display() const { return m_display; }
    const QTextDocument *holdBuffer() const { return &m_hold; }

    // "Lucida Console" where installed, else the system's monospaced face.
    static QFont outputFont(int points);

private:
    QString prepare(const QString &chunk, int lastLineLength);
    void insert(QTextDocument *doc, const QString &text);
    bool flushIfLive();

    QTextDocument *m_display;
    QTextDocument m_hold;
    int m_fontSize = LargeFontSize;
    bool m_paused = false;
    bool m_held = false;
    bool m_pendingCR = false;
};

#endif // OUTPUTBUFFER_H
