#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

// One field of a setting sentence, after the keyword.
struct CfgCmdField {
    enum Kind {
        Choice,  // one of `allowed` (letters in any case, as the receiver reads them)
        Integer, // plain decimal digits
        Number,  // plain decimal number: optional sign, digits, optional fraction
        Mask,    // decimal bit mask, not 0
        HexMask, // "h" and hexadecimal digits, not 0
    };
    const char *name; // as the page labels it; names the field in status texts
    Kind kind;
    QStringList allowed;
    bool emptyAllowed; // an empty field has a meaning (the current port, all messages, no mode)
};

struct CfgCmdProtocolRow;

// The receiver's command sentences, one table row per keyword, and the recognition of their answers
// in the receiver's continuous output.
//
// A page keeps one protocol object for its keyword. startQuery() or startSetting() opens a request;
// every received chunk goes to receive(), which returns Waiting until the request ends with one of
// the other outcomes; expire() ends a request its answer did not reach in time (timeoutMs()).
//
// Recognition:
// - a query answer is "$" + KEYWORD (case-sensitive) up to "\r\n"; text of it that arrives before its
//   line end is held (at most MaxSentence bytes) and judged when the line end comes. A checksum after
//   "*" must match. Rows with answer field counts split the line at "," and "*" and accept only those
//   counts; the others take the whole line;
// - a setting or action ends with any "$OK" (or the row's extra acknowledgement, the start-up banner
//   for RESET) or any "$Fail"; while a query of the same page is pending, acknowledgements are looked
//   for only after it has ended;
// - between chunks, only the last (text length - 1) characters are kept, enough for a keyword or
//   acknowledgement cut between two chunks and no more, so buffers stay bounded whatever the
//   receiver sends.
class CfgCmdProtocol
{
public:
    enum Outcome {
        Waiting,      // nothing pending, or no result yet
        Answered,     // query answer: line() and fields()
        Acknowledged, // "$OK" (or the banner on RESET)
        Refused,      // "$Fail"
        Invalid,      // answer with a field count the row does not accept, or a wrong checksum
        Incomplete,   // answer that broke off before its line end
        NoAnswer,     // expired with nothing recognised
    };

    enum InputFault {
        InputOk,
        EmptyLine,
        WrongKeyword,
        WrongPartCount,
        EmptyField,
        BadCharacter,
        BadValue,
        BadChecksum
    };

    // Why a sentence typed or built on a page cannot go out as it stands.
    struct InputCheck {
        InputFault fault = InputOk;
        QString field; // the field's name
        QString value;
        bool ok() const { return fault == InputOk; }
        // Translated status text of a fault; empty for EmptyLine, which each page reports with its
        // own text. A wrong part count is a fault of the typed line, whatever the page says of a
        // wrong answer.
        QString text() const;
    };

    static constexpr int MaxSentence = 256;
    static constexpr int DefaultTimeoutMs = 3000;
    static const char *const BannerText; // "Copyright (c)", the receiver's start-up banner

    // keyword: the upper-case message name without "$", such as "CFGNAV"; must be in the table.
    explicit CfgCmdProtocol(const char *keyword);

    // Every keyword the configuration pages use, in page order.
    static QStringList keywords();

    QString keyword() const;           // "$" + name, as searched in answers
    QString querySentence() const;     // "$cfgnav"; empty where the page builds it or has none
    QString actionSentence() const;    // "$cfgsave", "$cfgclr"; empty elsewhere
    QVector<int> settingParts() const; // comma-separated parts of a setting, keyword included
    int timeoutMs() const;

    // Checks a setting line against the row: keyword (any case), part count, each field's value, no
    // character that would end or split the sentence, and a trailing "*hh" that must match.
    InputCheck checkSetting(const QString &line) const;
    // True when text can go out as one sentence: "$", printable ASCII, no line end, short enough.
    static bool isOneSentence(const QString &text);

    // The waiting state.
    void startQuery();
    void startSetting();
    void clear(); // ends any request
    bool pollPending() const { return m_pollPending; }
    bool setPending() const { return m_setPending; }
    bool pending() const { return m_pollPending || m_setPending; }
    const QString &replyBuffer() const { return m_replyBuffer; }
    const QString &failBuffer() const { return m_failBuffer; }

    // A chunk of received text (Latin-1). Ignored while nothing is pending.
    Outcome receive(const QString &chunk);
    Outcome expire();

    // The answer line (without line end) and its fields after an Answered, Invalid or Incomplete
    // outcome.
    const QString &line() const { return m_line; }
    const QStringList &fields() const { return m_fields; }
    // Whether the last outcome ended the query (false: it ended the setting).
    bool endedQuery() const { return m_endedQuery; }

    // Checksum test of a whole answer line: true without "*", or with exactly two hexadecimal digits
    // after it that match.
    static bool checksumMatches(const QString &line);

private:
    Outcome recogniseAnswer();
    Outcome recogniseAcknowledgement();
    // Reduces the buffers to the acknowledgement or refusal they hold (true), or to their tails.
    bool keepAcknowledgement();
    Outcome endQuery(Outcome outcome);
    Outcome endSetting(Outcome outcome);

    const CfgCmdProtocolRow *m_row;
    QString m_replyBuffer;
    QString m_failBuffer;
    bool m_pollPending = false;
    bool m_setPending = false;
    QString m_line;
    QStringList m_fields;
    bool m_endedQuery = false;
};
