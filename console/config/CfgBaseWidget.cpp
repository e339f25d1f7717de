/*
 * Runs one configuration page. buildForm lays out the controls. sendQuery, sendAction and
 * sendCheckedSetting emit a sentence, mark the request pending in the protocol object and arm a
 * single-shot timer with the row's timeout. Received chunks reach receiveText, which feeds the
 * protocol; any outcome but Waiting, or the timer's expiry, goes to parseReply, which stops the
 * timer once nothing is pending and writes the page's status text. Hiding the page drops the
 * request.
 */
#include "CfgBaseWidget.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

const char *const CfgBaseWidget::NoAnswerText =
    QT_TRANSLATE_NOOP("CfgBaseWidget", "No answer from the receiver, please re-try!");

CfgBaseWidget::CfgBaseWidget(QWidget *parent, const QString &itemText, QTreeWidget *tree, const char *keyword)
    : QWidget(parent), treeItem(new QTreeWidgetItem(tree, QStringList{itemText}, 0)),
      statusCaption(QT_TRANSLATE_NOOP("CfgBaseWidget", "Message Status Bar:")), m_protocol(keyword)
{
    m_requestTimer.setSingleShot(true);
    // expire returns Waiting when nothing is pending, so a timeout after the request ended changes
    // no text.
    connect(&m_requestTimer, &QTimer::timeout, this, [this] { parseReply(m_protocol.expire()); });
}

void CfgBaseWidget::buildForm(bool withMsgLine, bool msgLineReadOnly, bool withPoll, bool withSend,
                              bool withNote)
{
    auto *outer = new QVBoxLayout(this);
    group = new QGroupBox(this);
    grid = new QGridLayout(group);
    outer->addWidget(group);
    // Controls not asked for stay nullptr, which setCaptions and parseReply test; group, grid and
    // StatusLabel exist only once this ran, so it must run before setStatus or a language change
    // reaches the page.
    if (withMsgLine) {
        auto *row = new QHBoxLayout;
        msgLabel = new QLabel(this);
        MsgLine = new QLineEdit(this);
        MsgLine->setObjectName("MsgLine");
        MsgLine->setReadOnly(msgLineReadOnly);
        row->addWidget(msgLabel);
        row->addWidget(MsgLine, 1);
        outer->addLayout(row);
    }
    // Left-aligned: a page wider than the view scrolls sideways, and the buttons stay in sight.
    auto *buttons = new QHBoxLayout;
    if (withPoll) {
        PollButton = new QPushButton(this);
        PollButton->setObjectName("PollButton");
        connect(PollButton, &QPushButton::clicked, this, &CfgBaseWidget::onPollCurMsg);
        buttons->addWidget(PollButton);
    }
    if (withSend) {
        SendButton = new QPushButton(this);
        SendButton->setObjectName("SendButton");
        connect(SendButton, &QPushButton::clicked, this, &CfgBaseWidget::onSendCfgMsg);
        buttons->addWidget(SendButton);
    }
    buttons->addStretch(1);
    outer->addLayout(buttons);
    if (withNote) {
        noteLabel = new QLabel(this);
        noteLabel->setWordWrap(true);
        QFont f(QStringLiteral("Arial"), 9);
        f.setStyleHint(QFont::SansSerif);
        f.setItalic(true);
        noteLabel->setFont(f);
        outer->addWidget(noteLabel);
    }
    StatusLabel = new QLabel(this);
    StatusLabel->setObjectName("StatusLabel");
    StatusLabel->setMinimumSize(400, 20);
    StatusLabel->setWordWrap(true);
    outer->addWidget(StatusLabel);
    outer->addStretch(1);
}

void CfgBaseWidget::setCaptions(const QString &title, const QString &message, const QString &query,
                                const QString &send, const QString &note)
{
    group->setTitle(title);
    if (msgLabel)
        msgLabel->setText(message);
    if (PollButton)
        PollButton->setText(query);
    if (SendButton)
        SendButton->setText(send);
    if (noteLabel)
        noteLabel->setText(note);
}

QString CfgBaseWidget::pageText(const char *text) const
{
    if (!text)
        return QString();
    // Texts shared by several pages are translated once, in the base's context.
    const QString own = QCoreApplication::translate(metaObject()->className(), text);
    // metaObject() names the subclass; a result equal to the source text means that context had no
    // translation, as for a shared status text, so the base context is tried.
    return own != QLatin1String(text) ? own : QCoreApplication::translate("CfgBaseWidget", text);
}

void CfgBaseWidget::setStatus(const char *text)
{
    StatusLabel->setText(pageText(text));
}

void CfgBaseWidget::receiveText(const char *text)
{
    // Text arriving while nothing is asked for is not buffered, so it cannot be taken for a later
    // answer.
    if (!m_protocol.pending())
        return;
    const CfgCmdProtocol::Outcome outcome = m_protocol.receive(QString::fromLatin1(text));
    // Waiting means the answer or acknowledgement is still partial; the protocol keeps what it
    // needs for the next chunk.
    if (outcome != CfgCmdProtocol::Waiting)
        parseReply(outcome);
}

void CfgBaseWidget::endRequestIfDone()
{
    // The timer stops only once the protocol reports nothing pending, so a request still open
    // keeps its timeout.
    if (!m_protocol.pending())
        m_requestTimer.stop();
}

bool CfgBaseWidget::fillControls(const QStringList &fields)
{
    Q_UNUSED(fields);
    return true;
}

void CfgBaseWidget::parseReply(CfgCmdProtocol::Outcome outcome)
{
    endRequestIfDone();
    // Read before the switch: it tells whether the request that ended was a query, which chooses
    // queryFailed or refused below.
    const bool query = m_protocol.endedQuery();
    switch (outcome) {
    case CfgCmdProtocol::Waiting:
        return;
    case CfgCmdProtocol::Answered:
        // An answer of the right shape whose values do not fit the page counts as invalid, and the
        // sentence line keeps its text.
        if (!fillControls(m_protocol.fields())) {
            setStatus(texts.invalid);
            return;
        }
        if (answerToLine && MsgLine)
            MsgLine->setText(m_protocol.line());
        setStatus(texts.answered);
        return;
    case CfgCmdProtocol::Invalid:
        setStatus(texts.invalid);
        return;
    case CfgCmdProtocol::Incomplete:
        // Pages without a text for a cut-off answer show their invalid text.
        setStatus(texts.incomplete ? texts.incomplete : texts.invalid);
        return;
    case CfgCmdProtocol::NoAnswer:
        // The base's own text, in the base's context, for every page.
        StatusLabel->setText(QCoreApplication::translate("CfgBaseWidget", NoAnswerText));
        return;
    case CfgCmdProtocol::Refused:
        if (refusalEmptiesLine && MsgLine)
            MsgLine->clear();
        setStatus(query ? texts.queryFailed : texts.refused);
        return;
    case CfgCmdProtocol::Acknowledged:
        setStatus(texts.acknowledged);
        return;
    }
}

void CfgBaseWidget::sendQuery(const QString &sentence, bool clearStatus)
{
    emit sendCommand(sentence);
    m_protocol.startQuery();
    // Restarts the single-shot timer, so a second request before the first ended gets a fresh
    // timeout.
    m_requestTimer.start(m_protocol.timeoutMs());
    if (clearStatus)
        StatusLabel->clear();
}

void CfgBaseWidget::sendAction(const QString &sentence)
{
    emit sendCommand(sentence);
    m_protocol.startSetting();
    m_requestTimer.start(m_protocol.timeoutMs());
}

void CfgBaseWidget::sendCheckedSetting(bool clearStatus)
{
    // MsgLine exists only when buildForm was asked for the sentence line.
    const QString text = MsgLine->text();
    const CfgCmdProtocol::InputCheck check = m_protocol.checkSetting(text);
    switch (check.fault) {
    case CfgCmdProtocol::InputOk:
        break;
    case CfgCmdProtocol::EmptyLine:
        setStatus(texts.emptyCommand);
        return;
    // Other faults show the protocol's own translated message, naming the field and value.
    default:
        StatusLabel->setText(check.text());
        return;
    }
    sendAction(text);
    if (clearStatus)
        StatusLabel->clear();
}

void CfgBaseWidget::hideEvent(QHideEvent *event)
{
    // A request never outlives its page: a late answer must not be taken for a
    // new one.
    m_protocol.clear();
    m_requestTimer.stop();
    QWidget::hideEvent(event);
}

void CfgBaseWidget::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        // Base handling first; then the subclass re-captions and the status line goes back to its
        // caption, dropping any result text.
        retranslate();
        StatusLabel->setText(pageText(statusCaption));
    }
}
