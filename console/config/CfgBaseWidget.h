#pragma once

#include "CfgCmdProtocol.h"

#include <QTimer>
#include <QWidget>

class QBoxLayout;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// Base of every configuration page: one outstanding request at a time (the
// protocol object holds its waiting state), a timer that ends it when the
// receiver stays silent, and the mapping of the request's outcome to the page's
// status texts.
class CfgBaseWidget : public QWidget
{
    Q_OBJECT
public:
    // Status texts of a page, untranslated (translated in the page class's
    // context). nullptr where the page has no text of that kind.
    struct Texts {
        const char *answered;
        const char *invalid;
        const char *incomplete;
        const char *queryFailed;
        const char *acknowledged;
        const char *refused;
        const char *emptyCommand;
    };

    CfgBaseWidget(QWidget *parent, const QString &itemText, QTreeWidget *tree, const char *keyword);

    QTreeWidgetItem *treeItem;

    // A chunk of received text for this page.
    virtual void receiveText(const char *text);
    const CfgCmdProtocol &protocol() const { return m_protocol; }

    static const char *const NoAnswerText;

signals:
    void sendCommand(QString cmd);

public slots:
    virtual void onPollCurMsg() {}
    virtual void onSendCfgMsg() {}

protected:
    // Maps the outcome of the request to the page's controls and status line.
    virtual void parseReply(CfgCmdProtocol::Outcome outcome);
    // Fills the controls from an accepted answer; false when its values do not
    // fit the page.
    virtual bool fillControls(const QStringList &fields);
    // Re-applies the translated captions.
    virtual void retranslate() = 0;

    void hideEvent(QHideEvent *event) override;
    void changeEvent(QEvent *event) override;

    void sendQuery(const QString &sentence, bool clearStatus = true);
    // Checks the sentence line against the page's command and sends it, or names
    // what is wrong.
    void sendCheckedSetting(bool clearStatus = true);
    void sendAction(const QString &sentence);
    void setStatus(const char *text);
    QString pageText(const char *text) const;

    // Form building: a titled group with a grid for the controls, the sentence
    // line, the buttons, an optional note and the status line.
    void buildForm(bool withMsgLine, bool msgLineReadOnly, bool withPoll, bool withSend, bool withNote);
    // Captions of the common controls, already translated; empty texts leave a
    // control as it is.
    void setCaptions(const QString &title, const QString &message, const QString &query, const QString &send,
                     const QString &note);
    QGroupBox *group;
    QGridLayout *grid;
    QLabel *msgLabel = nullptr;
    QLineEdit *MsgLine = nullptr;
    QPushButton *PollButton = nullptr;
    QPushButton *SendButton = nullptr;
    QLabel *noteLabel = nullptr;
    QLabel *StatusLabel;
    Texts texts = {};
    // Whether a refusal empties the sentence line (not on the save, clear and
    // reset pages).
    bool refusalEmptiesLine = true;
    // Whether the sentence line shows an accepted answer.
    bool answerToLine = true;
    // Written into the status line on a language change.
    const char *statusCaption;

private:
    void endRequestIfDone();

    CfgCmdProtocol m_protocol;
    QTimer m_requestTimer;
};
