/*
 * Tests OutputView, a widget that shows received text and sends typed commands, through its public
 * accessors: command line, display, actions, command history and output buffer. Commands go in
 * either by real key clicks or by setting the text and emitting returnPressed. The two entry paths
 * leave different search state for later Up and Down keys. Incoming text goes in through
 * appendText, which is shown at once, or queueText, which a timer may gather first; the checks
 * then read the display's plain text or its document blocks. Pausing and pressing the scroll bar
 * both keep text back, and the rows expect it to appear only once neither is active. The limits
 * the checks rely on come from the classes' own constants, and the last test reads receiver
 * captures from a build-time data directory.
 */
#include "OutputView.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QThread>
#include <QTimer>

namespace
{

// Fills the history the way the main window never does: no key reaches the
// filter, so the search state stays as in a view nobody has typed into.
void sendWithoutKeys(OutputView &view, const QString &cmd)
{
    // setText fills the line without any key event, so emitting returnPressed by hand is what
    // makes the view send and record the command.
    view.commandLine()->setText(cmd);
    emit view.commandLine()->returnPressed();
}

// Types the command key by key and presses Return, so the line edit's key handling sees every
// character, unlike sendWithoutKeys.
void sendTyped(OutputView &view, const QString &cmd)
{
    QTest::keyClicks(view.commandLine(), cmd);
    QTest::keyClick(view.commandLine(), Qt::Key_Return);
}

// Blocks are joined with "\n", so a result ending in "\n" means the last line was closed and an
// empty block follows it.
QString shown(const OutputView &view)
{
    return view.display()->toPlainText();
}

int pointSizeOfBlock(const QTextDocument *doc, int block)
{
    // Only the first fragment of the block is read, so a block whose text changed size partway
    // would report the size it started with.
    return doc->findBlockByNumber(block).begin().fragment().charFormat().font().pointSize();
}

// Silences the debug line every Up and Down writes, for tests that press many.
struct QuietMessages {
    // Installs a handler that drops every message and keeps the one it replaced, so the destructor
    // can restore it when the scope ends.
    QuietMessages()
        : previous(qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {}))
    {
    }
    ~QuietMessages() { qInstallMessageHandler(previous); }
    // The handler that was in place before construction; put back on destruction.
    QtMessageHandler previous;
};

// Returns an empty string when the file is absent, which chunkingDoesNotChangeDisplay takes as
// "capture missing".
QString sharedData(const QString &name)
{
    const QString path = QStringLiteral(NIVARO_SHARED_DATA "/") + name;
    return QFile::exists(path) ? path : QString();
}

} // namespace

// A Qt Test class: each private slot is a test function, and QTest runs each test once for every
// row its matching _data slot adds.
class TestOutputView : public QObject
{
    Q_OBJECT

private slots:
    void historyKeys_data();
    void historyKeys();
    void upIsLogged();
    void historyKeepsNewest1024();
    void sendsExactText_data();
    void sendsExactText();
    void pauseAndHold_data();
    void pauseAndHold();
    void actionsAndMenu();
    void displayKeepsNewest2000Lines();
    void holdBufferKeepsNewest2000Lines();
    void endlessLineIsBroken_data();
    void endlessLineIsBroken();
    void smallFontAppliesToLaterText();
    void clearAndCopy();
    void closeHidesSubWindow();
    void chunkingDoesNotChangeDisplay_data();
    void chunkingDoesNotChangeDisplay();
};

// Keys: U = Up, D = Down; `expected` holds the line after each key.
void TestOutputView::historyKeys_data()
{
    // Chooses how the history is entered: true sends each command by key clicks, false by setText
    // and returnPressed. Rows show that the two paths leave different search behaviour.
    QTest::addColumn<bool>("typedHistory");
    QTest::addColumn<QStringList>("history");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QStringList>("expected");

    // The newest entry is last. Two entries share the prefix AB and CD does not, so from a typed
    // "AB" Up gives AB2, then AB1, and then stays on AB1 because no older match exists.
    const QStringList abcd{"AB1", "CD", "AB2"};
    QTest::newRow("prefix walks back through matches, then stays")
        << true << abcd << "AB"
        << "UUU" << QStringList{"AB2", "AB1", "AB1"};
    QTest::newRow("prefix search in an untouched view") << false << abcd << "AB"
                                                        << "UUU" << QStringList{"AB2", "AB1", "AB1"};
    // A single typed character searches only when the history itself was typed. In the untouched
    // view Up browses from the newest entry, giving AB2 and then CD, although AB2 does not start
    // with C.
    QTest::newRow("single character in an untouched view browses") << false << abcd << "C"
                                                                   << "UU" << QStringList{"AB2", "CD"};
    QTest::newRow("single character after typing searches") << true << abcd << "C"
                                                            << "UU" << QStringList{"CD", "CD"};
    // Up stops at the oldest entry. Down walks back, and one Down past the newest empties the
    // line; a further Down keeps it empty.
    QTest::newRow("empty line walks to oldest, Down past newest empties")
        << true << abcd << ""
        << "UUUUDDDD" << QStringList{"AB2", "CD", "AB1", "AB1", "CD", "AB2", "", ""};
    QTest::newRow("empty line in an untouched view") << false << abcd << ""
                                                     << "UUD" << QStringList{"AB2", "CD", "AB2"};
    // After Down has emptied the line, the next Up starts again at the newest entry rather than
    // where browsing left off.
    QTest::newRow("Up again after emptying starts from newest")
        << true << abcd << ""
        << "UDDU" << QStringList{"AB2", "", "", "AB2"};
    QTest::newRow("no match leaves the line") << true << abcd << "ZZ"
                                              << "U" << QStringList{"ZZ"};
    QTest::newRow("prefix is case-sensitive") << true << abcd << "ab"
                                              << "U" << QStringList{"ab"};
    // Down with no browsing under way clears whatever was typed.
    QTest::newRow("Down without browsing empties") << true << abcd << "xyz"
                                                   << "D" << QStringList{""};
    QTest::newRow("Up without history keeps the line") << true << QStringList{} << "x"
                                                       << "U" << QStringList{"x"};
    // An empty command is recorded like any other, so from an empty line Up first yields it,
    // showing "", and then AB1.
    QTest::newRow("empty command is in the history") << true << QStringList{"AB1", ""} << ""
                                                     << "UU" << QStringList{"", "AB1"};
}

// Builds the history by one of the two paths, checks it was recorded verbatim, types the prefix,
// then presses each key and compares the line with the expected entry at the same index.
void TestOutputView::historyKeys()
{
    QFETCH(bool, typedHistory);
    QFETCH(QStringList, history);
    QFETCH(QString, typed);
    QFETCH(QString, keys);
    QFETCH(QStringList, expected);
    // Guards the data rows: each key needs exactly one expected line.
    QCOMPARE(keys.size(), expected.size());

    const QuietMessages quiet;
    OutputView view;
    for (const QString &cmd : qAsConst(history))
        typedHistory ? sendTyped(view, cmd) : sendWithoutKeys(view, cmd);
    QCOMPARE(view.commandHistory().lines(), history);

    QTest::keyClicks(view.commandLine(), typed);
    for (int i = 0; i < keys.size(); ++i) {
        QTest::keyClick(view.commandLine(), keys.at(i) == QLatin1Char('U') ? Qt::Key_Up : Qt::Key_Down);
        // QVERIFY2 is used so a failure reports the key's index and the line actually shown.
        QVERIFY2(view.commandLine()->text() == expected.at(i),
                 qPrintable(QStringLiteral("after key %1: \"%2\"").arg(i).arg(view.commandLine()->text())));
    }
}

// ignoreMessage has to come before the key that writes the message. An expected message that never
// appears fails the test, so this fixes the exact debug text of both keys.
void TestOutputView::upIsLogged()
{
    OutputView view;
    // One history entry, so Up has something to show.
    sendTyped(view, QStringLiteral("$cfgprt"));
    QTest::ignoreMessage(QtDebugMsg, "lineEdit -> Qt::Key_Up");
    QTest::keyClick(view.commandLine(), Qt::Key_Up);
    QTest::ignoreMessage(QtDebugMsg, "lineEdit -> Qt::Key_Down");
    QTest::keyClick(view.commandLine(), Qt::Key_Down);
}

// Sends six commands more than the limit, so c0 to c5 must have been dropped and c6 now sits at
// index 0.
void TestOutputView::historyKeepsNewest1024()
{
    const QuietMessages quiet;
    OutputView view;
    for (int i = 0; i < CommandHistory::MaxLines + 6; ++i)
        sendWithoutKeys(view, QStringLiteral("c%1").arg(i));
    QCOMPARE(view.commandHistory().count(), CommandHistory::MaxLines);
    QCOMPARE(view.commandHistory().line(0), QStringLiteral("c6"));

    // Browsing reaches the oldest kept command and stops there.
    for (int i = 0; i < CommandHistory::MaxLines + 3; ++i)
        QTest::keyClick(view.commandLine(), Qt::Key_Up);
    QCOMPARE(view.commandLine()->text(), QStringLiteral("c6"));
}

void TestOutputView::sendsExactText_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("query") << "$cfgmsg";
    QTest::newRow("setting with parameters") << "$CFGMSG,0,2,1";
    // Leading, trailing and inner spaces all survive: the command is neither trimmed nor
    // simplified.
    QTest::newRow("spaces kept") << "  $cfgprt ,1  ";
    // An empty line is still sent once and recorded.
    QTest::newRow("empty") << "";
}

// One Return must give exactly one sendCmdRequest carrying the text as typed. It must also clear
// the line and add the text to the history.
void TestOutputView::sendsExactText()
{
    QFETCH(QString, text);
    OutputView view;
    QSignalSpy spy(&view, &OutputView::sendCmdRequest);
    sendTyped(view, text);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toString(), text);
    // Even in the empty row the argument must be an empty QString, not a null one.
    QVERIFY(!spy.at(0).at(0).toString().isNull());
    QCOMPARE(view.commandLine()->text(), QString());
    QCOMPARE(view.commandHistory().lines(), QStringList{text});
}

// Steps: "A:text" appends, "Q:text" queues as the main window does, W waits longer than the
// queue's interval, S sleeps through one interval without handling events (no timer fires),
// P triggers the pause action, H/R press/release the scroll bar, C clears, "=text" checks the
// shown text, "~text" checks it once the queue had time to flush, I checks that no timer of
// the view is armed (nothing will wake the program for it).
void TestOutputView::pauseAndHold_data()
{
    // Each row is a list of steps that pauseAndHold decodes in order; a check sees only what the
    // steps before it did.
    QTest::addColumn<QStringList>("steps");
    QTest::newRow("live") << QStringList{"A:1\r\n", "=1\n", "A:2\r\n", "=1\n2\n"};
    // 1 is shown live, 2 and 3 are held while paused. Resuming shows them before 4, which then
    // appears live.
    QTest::newRow("paused text arrives on resume, in order, before later text") << QStringList{
        "A:1\r\n", "P", "A:2\r\n", "A:3\r\n", "=1\n", "P", "=1\n2\n3\n", "A:4\r\n", "=1\n2\n3\n4\n"};
    QTest::newRow("held scroll bar delays until release")
        << QStringList{"H", "A:x\r\n", "=", "R", "=x\n", "A:y\r\n", "=x\ny\n"};
    QTest::newRow("release while paused does not flush, resume does")
        << QStringList{"P", "A:x\r\n", "H", "R", "=", "P", "=x\n"};
    QTest::newRow("resume while held does not flush, release does")
        << QStringList{"P", "H", "A:x\r\n", "P", "=", "R", "=x\n"};
    QTest::newRow("clear keeps held text") << QStringList{"A:1\r\n", "P", "A:2\r\n", "C", "=", "P", "=2\n"};
    QTest::newRow("clear keeps a held line end") << QStringList{"P", "A:2\r", "C", "A:3", "P", "=2\n3"};
    // The same \r on the display is dropped by the clear, so 3 starts the text with no empty line
    // before it.
    QTest::newRow("clear drops a shown line end") << QStringList{"A:2\r", "C", "A:3", "=3"};
    QTest::newRow("partial lines join") << QStringList{"A:$GPG", "A:GA,1\r\n$GPR", "=$GPGGA,1\n$GPR"};
    // A \r ending one chunk and a \n starting the next make one line end, not two.
    QTest::newRow("line end split between chunks") << QStringList{"A:1\r", "A:\n2\r", "A:\n", "=1\n2\n"};
    QTest::newRow("line end split across a pause")
        << QStringList{"A:1\r", "P", "A:\n2\r\n", "=1", "P", "=1\n2\n"};
    QTest::newRow("lone carriage return still ends a line") << QStringList{"A:1\r2\r", "A:3", "=1\n2\n3"};
    // The first chunk after a quiet interval is shown at once, what follows is gathered.
    QTest::newRow("queued text follows in order")
        << QStringList{"A:1\r\n", "Q:2\r", "=1\n2", "Q:\n3\r\n", "Q:4", "~1\n2\n3\n4", "A:5", "=1\n2\n3\n45"};
    // W waits three intervals, so the next chunk follows a quiet spell and is shown at once. 2
    // arrives right after it, is gathered, and appears only later. No timer may be left armed,
    // either after a chunk shown at once or after the gathered text has been flushed.
    QTest::newRow("chunks an interval apart are shown as they come, without a timer")
        << QStringList{"Q:0\r\n", "I", "W", "Q:1\r\n", "=0\n1\n", "I", "Q:2", "=0\n1\n", "~0\n1\n2", "I"};
    // S sleeps past the interval without running the event loop, so the gathering timer cannot
    // fire. The next queued chunk must itself bring 1 and 2 onto the display and leave no timer
    // armed.
    QTest::newRow("a chunk after the interval brings the gathered text, the timer stays out")
        << QStringList{"Q:0\r\n", "Q:1\r\n", "=0\n", "S", "Q:2\r\n", "=0\n1\n2\n", "I"};
    // Pausing first shows what was gathered, 0 and 1. 2 then waits through W and appears only
    // after the resume.
    QTest::newRow("pause shows what was gathered before it")
        << QStringList{"Q:0\r\n", "Q:1\r\n", "P", "=0\n1\n", "Q:2\r\n", "W", "=0\n1\n", "P", "~0\n1\n2\n"};
    // While the scroll bar is pressed, gathered x stays back even after W; the release shows x and
    // then y.
    QTest::newRow("pressed scroll bar holds gathered text")
        << QStringList{"Q:0\r\n", "Q:x\r\n", "H", "W", "=0\n", "Q:y\r\n", "R", "~0\nx\ny\n"};
    // Clear discards the gathered "old", so only "new" is shown, and W brings nothing back.
    QTest::newRow("clear drops gathered text")
        << QStringList{"Q:0\r\n", "Q:old\r\n", "C", "Q:new", "=new", "W", "=new"};
    QTest::newRow("a quiet interval shows the next chunk at once")
        << QStringList{"Q:0\r\n", "W", "W", "Q:1", "=0\n1"};
    // Each line is "$GPGSV,i," padded to 80 characters plus \r\n, 82 in all. Lines are added until
    // the total exceeds QueueLimit, so this single queued chunk overflows the queue.
    QString lines;
    for (int i = 0; lines.size() <= OutputView::QueueLimit; ++i)
        lines +=
            QStringLiteral("$GPGSV,%1,").arg(i).leftJustified(80, QLatin1Char('0')) + QStringLiteral("\r\n");
    // The expected display holds the same lines with each \r\n reduced to \n.
    QString shownLines = lines;
    shownLines.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    // The first Q is shown at once. The oversized second chunk must also appear without any wait,
    // because the check uses = and not ~.
    QTest::newRow("a full queue is shown at once")
        << QStringList{"Q:0\r\n", "Q:" + lines, "=0\n" + shownLines};
}

// = checks at once, while ~ retries with the event loop running for up to five seconds, so only ~
// gives the queue's timer a chance to fire.
void TestOutputView::pauseAndHold()
{
    QFETCH(QStringList, steps);
    OutputView view;
    for (const QString &step : qAsConst(steps)) {
        // The H and R branches press and release the scroll bar by emitting the slider signals
        // directly, with no mouse involved.
        if (step.startsWith(QLatin1String("A:")))
            view.appendText(step.mid(2));
        else if (step.startsWith(QLatin1String("Q:")))
            view.queueText(step.mid(2));
        else if (step == QLatin1String("W"))
            QTest::qWait(3 * OutputView::QueueIntervalMs);
        else if (step == QLatin1String("S"))
            QThread::msleep(OutputView::QueueIntervalMs + 10);
        else if (step == QLatin1String("I"))
            for (const QTimer *timer : view.findChildren<QTimer *>())
                QVERIFY2(!timer->isActive(), qPrintable(QStringLiteral("at step %1").arg(steps.indexOf(step))));
        else if (step.startsWith(QLatin1Char('~')))
            QTRY_COMPARE_WITH_TIMEOUT(shown(view), step.mid(1), 5000);
        else if (step.startsWith(QLatin1Char('=')))
            QVERIFY2(shown(view) == step.mid(1), qPrintable(QStringLiteral("at step %1: shown \"%2\"")
                                                                .arg(steps.indexOf(step))
                                                                .arg(shown(view).toHtmlEscaped())));
        else if (step == QLatin1String("P"))
            view.stopAction()->trigger();
        else if (step == QLatin1String("H"))
            emit view.display()->verticalScrollBar()->sliderPressed();
        else if (step == QLatin1String("R"))
            emit view.display()->verticalScrollBar()->sliderReleased();
        else if (step == QLatin1String("C"))
            view.clearAction()->trigger();
        else
            QFAIL("unknown step");
    }
}

// The view's actions make up its own context menu, and the display has none, so a right click on
// the display falls through to the view's menu.
void TestOutputView::actionsAndMenu()
{
    OutputView view;
    QCOMPARE(view.objectName(), QStringLiteral("OutputView"));
    QCOMPARE(view.orientation(), Qt::Vertical);
    QCOMPARE(view.contextMenuPolicy(), Qt::ActionsContextMenu);
    QCOMPARE(view.display()->contextMenuPolicy(), Qt::NoContextMenu);
    QCOMPARE(view.display()->lineWrapMode(), QPlainTextEdit::NoWrap);
    QCOMPARE(view.display()->document()->maximumBlockCount(), OutputBuffer::MaxBlocks);

    QStringList texts;
    for (QAction *action : view.actions())
        texts << action->text();
    // The order here is the order of the context menu entries.
    QCOMPARE(texts, (QStringList{"small font", "Stop updating", "Copy selection text", "Clear output"}));
    QVERIFY(view.smallFontAction()->isCheckable());
    QCOMPARE(view.smallFontAction()->priority(), QAction::LowPriority);
    QVERIFY(view.stopAction()->isCheckable());
    QVERIFY(!view.copyAction()->isCheckable());

    // Triggering toggles the checkable action: its text swaps labels and the buffer's paused flag
    // follows. Two triggers leave it unchecked and running again.
    view.stopAction()->trigger();
    QCOMPARE(view.stopAction()->text(), QStringLiteral("Restore updting"));
    QVERIFY(view.outputBuffer().isPaused());
    view.stopAction()->trigger();
    QCOMPARE(view.stopAction()->text(), QStringLiteral("Stop updting"));
    QVERIFY(!view.outputBuffer().isPaused());
    QVERIFY(!view.stopAction()->isChecked());
}

void TestOutputView::displayKeepsNewest2000Lines()
{
    OutputView view;
    // Each line is "line N\r\n"; the same chunk is reused after the clear with all its line ends.
    QString chunk;
    for (int i = 0; i < 2000; ++i)
        chunk += QStringLiteral("line %1\r\n").arg(i);
    view.appendText(chunk.left(chunk.size() - 2)); // 2000 lines, the last one still open
    const QTextDocument *doc = view.display()->document();
    QCOMPARE(doc->blockCount(), 2000);
    QCOMPARE(doc->firstBlock().text(), QStringLiteral("line 0"));

    view.appendText(QStringLiteral("\r\nline 2000"));
    QCOMPARE(doc->blockCount(), 2000);
    QCOMPARE(doc->firstBlock().text(), QStringLiteral("line 1"));
    QCOMPARE(doc->lastBlock().text(), QStringLiteral("line 2000"));
    // The display's cursor follows the newest text, selection or not before.
    QTextCursor selecting(view.display()->document());
    // Selects from the start into the next block, so the cursor holds a selection when new text
    // arrives.
    selecting.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor);
    view.display()->setTextCursor(selecting);
    view.appendText(QStringLiteral("\r\nline 2001"));
    view.appendText(QStringLiteral("\r\nline 2002"));
    // Appending has moved the cursor to the end and dropped the selection.
    QVERIFY(view.display()->textCursor().atEnd());
    QVERIFY(!view.display()->textCursor().hasSelection());

    // After a clear the ceiling still holds.
    view.clearTextBrower();
    // 4000 closed lines plus the trailing empty block still come to 2000 blocks after a clear.
    view.appendText(chunk + chunk);
    QCOMPARE(doc->blockCount(), 2000);
}

// One line is shown, then 2500 lines are held while paused, twice over. 2500 closed lines plus the
// trailing empty block make 2501 blocks; the cap of MaxBlocks drops 501, so "held 501" leads.
void TestOutputView::holdBufferKeepsNewest2000Lines()
{
    OutputView view;
    view.appendText(QStringLiteral("before\r\n"));
    view.stopAction()->trigger();
    for (int round = 0; round < 2; ++round) {
        // Taken each round so the check can confirm that nothing reached the display while paused.
        const QString before = shown(view);
        for (int i = 0; i < 2500; ++i)
            view.appendText(QStringLiteral("held %1\r\n").arg(i));
        const QTextDocument *held = view.outputBuffer().holdBuffer();
        QCOMPARE(held->blockCount(), OutputBuffer::MaxBlocks);
        QCOMPARE(held->firstBlock().text(), QStringLiteral("held 501"));
        QCOMPARE(shown(view), before);
        // Resume: the held lines follow and push older ones out of the display.
        view.stopAction()->trigger();
        // The last element is the empty block after the final \n, so the last held line sits at
        // size() - 2.
        const QStringList lines = shown(view).split(QLatin1Char('\n'));
        // The held blocks alone fill the display's cap, so the earlier lines, including "before",
        // are pushed out and "held 501" comes first.
        QCOMPARE(lines.first(), QStringLiteral("held 501"));
        QCOMPARE(lines.at(lines.size() - 2), QStringLiteral("held 2499"));
        QVERIFY(view.display()->document()->blockCount() <= OutputBuffer::MaxBlocks);
        QVERIFY(view.outputBuffer().holdBuffer()->isEmpty());
        view.stopAction()->trigger(); // pause again: the emptied buffer keeps its ceiling
    }
}

// 997 does not divide 10000, so chunks end at shifting points along the line: ten full chunks and
// a last one of 30.
void TestOutputView::endlessLineIsBroken_data()
{
    QTest::addColumn<int>("chunkSize");
    QTest::addColumn<bool>("paused");
    QTest::newRow("one chunk") << 10000 << false;
    QTest::newRow("many chunks") << 997 << false;
    QTest::newRow("many chunks while paused") << 997 << true;
}

// 10000 letters arrive with no line end at all. The display must break them into blocks, and the
// longest block must be exactly MaxLineLength.
void TestOutputView::endlessLineIsBroken()
{
    QFETCH(int, chunkSize);
    QFETCH(bool, paused);
    OutputView view;
    if (paused)
        view.stopAction()->trigger();
    QString stream;
    for (int i = 0; i < 10000; ++i)
        stream += QChar(QLatin1Char('A' + i % 26));
    for (int at = 0; at < stream.size(); at += chunkSize)
        view.appendText(stream.mid(at, chunkSize));
    if (paused)
        view.stopAction()->trigger();

    const QTextDocument *doc = view.display()->document();
    int longest = 0;
    for (QTextBlock block = doc->firstBlock(); block.isValid(); block = block.next())
        longest = qMax(longest, block.text().size());
    QCOMPARE(longest, OutputBuffer::MaxLineLength);
    // Nothing is lost, only broken into lines.
    QCOMPARE(shown(view).remove(QLatin1Char('\n')), stream);

    // An ordinary line end resets the count.
    view.appendText(QStringLiteral("\r\n$GPGGA\r\n"));
    // The first \r\n closes the leftover letters, so $GPGGA gets a block of its own. The last
    // block is the empty one after its \r\n.
    QCOMPARE(doc->lastBlock().previous().text(), QStringLiteral("$GPGGA"));
}

// Toggling the small font changes only text appended afterwards: block 0 keeps 10 points and block
// 1 gets 8.
void TestOutputView::smallFontAppliesToLaterText()
{
    OutputView view;
    const QTextDocument *doc = view.display()->document();
    view.appendText(QStringLiteral("large\r\n"));
    view.smallFontAction()->trigger();
    view.appendText(QStringLiteral("small\r\n"));
    QCOMPARE(pointSizeOfBlock(doc, 0), 10);
    QCOMPARE(pointSizeOfBlock(doc, 1), 8);

    // Held text keeps the size it arrived with.
    view.stopAction()->trigger();
    // The font is small when this line is held, so it must come out at 8 even though the setting
    // is large again by the resume.
    view.appendText(QStringLiteral("held small\r\n"));
    view.smallFontAction()->trigger();
    view.appendText(QStringLiteral("held large\r\n"));
    view.stopAction()->trigger();
    // Blocks 0 and 1 are the large and small lines; the held lines follow as blocks 2 and 3.
    QCOMPARE(doc->findBlockByNumber(2).text(), QStringLiteral("held small"));
    QCOMPARE(pointSizeOfBlock(doc, 2), 8);
    QCOMPARE(pointSizeOfBlock(doc, 3), 10);

    // Text gathered before a change keeps the size it arrived with.
    view.queueText(QStringLiteral("shown large\r\n"));
    // The first queued chunk after a quiet spell is shown at once. This second one is gathered
    // before the font changes back to small.
    view.queueText(QStringLiteral("gathered large\r\n"));
    view.smallFontAction()->trigger();
    view.queueText(QStringLiteral("queued small\r\n"));
    // Eight blocks: the four earlier lines, shown large, gathered large, queued small and the
    // trailing empty block. The try macro lets the gathered text flush.
    QTRY_COMPARE_WITH_TIMEOUT(doc->blockCount(), 8, 5000);
    QCOMPARE(doc->findBlockByNumber(5).text(), QStringLiteral("gathered large"));
    QCOMPARE(pointSizeOfBlock(doc, 5), 10);
    QCOMPARE(pointSizeOfBlock(doc, 6), 8);

    // Whatever face stands in for "Lucida Console" is monospaced.
    const QFontMetricsF metrics(doc->findBlockByNumber(0).begin().fragment().charFormat().font());
    // In a monospaced face 'i' and 'M' advance the same distance. This is checked on block 0's
    // font, which was appended at the large size.
    QCOMPARE(metrics.horizontalAdvance(QLatin1Char('i')), metrics.horizontalAdvance(QLatin1Char('M')));
}

void TestOutputView::clearAndCopy()
{
    OutputView view;
    view.appendText(QStringLiteral("$GPGGA,1\r\n$GPRMC,2\r\n"));
    QTextCursor cursor(view.display()->document());
    // Selects six characters from the start, exactly "$GPGGA". The clipboard is cleared first so
    // old contents cannot satisfy the check.
    cursor.movePosition(QTextCursor::Right, QTextCursor::KeepAnchor, 6);
    view.display()->setTextCursor(cursor);
    QApplication::clipboard()->clear();
    view.copyAction()->trigger();
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("$GPGGA"));

    // Clear empties the display, and later text starts at the very beginning with no leftover
    // line.
    view.clearAction()->trigger();
    QCOMPARE(shown(view), QString());
    view.appendText(QStringLiteral("next"));
    QCOMPARE(shown(view), QStringLiteral("next"));
}

// A close on the sub-window is refused: close() returns false, the view emits windowHided with 1,
// and the sub-window is only hidden. The view and the area's entry both survive.
void TestOutputView::closeHidesSubWindow()
{
    QMdiArea area;
    auto *view = new OutputView;
    QMdiSubWindow *sub = area.addSubWindow(view);
    // QPointer turns null if the view is deleted, so checking it shows the close did not destroy
    // the view.
    QPointer<OutputView> alive(view);
    area.show();
    sub->show();
    // Waits until the area is on screen, so the close goes through a shown window.
    QVERIFY(QTest::qWaitForWindowExposed(&area));
    QSignalSpy spy(view, &OutputView::windowHided);

    QVERIFY(!sub->close());
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toInt(), 1);
    QVERIFY(sub->isHidden());
    QVERIFY(alive);
    QCOMPARE(area.subWindowList().size(), 1);

    // Shown again, it works as before.
    sub->show();
    view->appendText(QStringLiteral("again\r\n"));
    QCOMPARE(shown(*view), QStringLiteral("again\n"));
}

// Three captures times three chunk sizes make nine rows named capture/size; size 1 splits every
// character apart.
void TestOutputView::chunkingDoesNotChangeDisplay_data()
{
    QTest::addColumn<QString>("log");
    QTest::addColumn<int>("chunkSize");
    for (const char *log : {"ublox-zed-f9p-nmea.log", "quectel-l76k-dual.log", "hemi.log"})
        for (int size : {1, 37, 1000})
            QTest::addRow("%s/%d", log, size) << QString::fromLatin1(log) << size;
}

// The serial reads cut the stream anywhere; what is shown must not depend on where.
void TestOutputView::chunkingDoesNotChangeDisplay()
{
    QFETCH(QString, log);
    QFETCH(int, chunkSize);
    const QString path = sharedData(QStringLiteral("nmea/") + log);
    // A missing capture skips the test locally but fails it when CI is "true", so the check cannot
    // disappear unnoticed there.
    if (path.isEmpty()) {
        if (qEnvironmentVariable("CI") == QLatin1String("true"))
            QFAIL("receiver captures missing under CI (NIVARO_SHARED_DATA)");
        QSKIP("receiver captures not found beside the checkout (NIVARO_SHARED_DATA)");
    }
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Read as Latin-1, so each byte is one character and a split at any index cannot break a
    // multibyte sequence.
    const QString text = QString::fromLatin1(file.readAll());

    // One view gets the whole file in one call, the other gets it in chunkSize pieces; their
    // displays must match exactly.
    OutputView whole;
    whole.appendText(text);
    OutputView chunked;
    for (int at = 0; at < text.size(); at += chunkSize)
        chunked.appendText(text.mid(at, chunkSize));

    QCOMPARE(shown(chunked), shown(whole));
    // Long captures are cut down to their newest lines by the block cap.
    QVERIFY(chunked.display()->document()->blockCount() <= OutputBuffer::MaxBlocks);
    // Each kept line is the receiver's own line.
    const QStringList lines = shown(chunked).split(QLatin1Char('\n'));
    // Normalises line ends as the display does: \r\n first, then a lone \r, so a \r\n does not
    // become two line ends.
    QString normalised = text;
    normalised.replace(QLatin1String("\r\n"), QLatin1String("\n"))
        .replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // The kept lines must be the tail of the capture. Older lines may be dropped, but nothing in
    // the kept part may be altered or split.
    QVERIFY(normalised.endsWith(lines.join(QLatin1Char('\n'))));
}

// Creates the application object the widgets need and runs every private slot.
QTEST_MAIN(TestOutputView)
#include "tst_outputview.moc"
