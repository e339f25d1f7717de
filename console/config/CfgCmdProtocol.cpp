/*
 * Holds the command table and, for one row of it, checks typed setting lines and follows a request
 * through received text. checkSetting tests characters, keyword, part count, each field and the
 * row's cross check in that order. startQuery or startSetting mark a request pending; receive
 * appends each chunk to two buffers and judges them by recogniseAnswer while a query is pending,
 * else by recogniseAcknowledgement, and between chunks only a tail long enough to find a split
 * keyword or reply is kept. expire turns a still-pending request into NoAnswer or Incomplete.
 */
#include "CfgCmdProtocol.h"

#include "CNemaDecoder.h"

#include <QCoreApplication>
#include <QRegularExpression>

// One command: the sentences it may send, how a typed setting is checked and how its answer is
// counted.
struct CfgCmdProtocolRow {
    const char *name;
    const char *query;  // fixed query sentence, or nullptr
    const char *action; // fixed action sentence, or nullptr
    // Allowed numbers of comma-separated parts in a setting line, keyword included; fields[i - 1]
    // describes part i, so no count in the table exceeds fields.size() + 1.
    QVector<int> settingParts;
    QVector<CfgCmdField> fields;
    QVector<int> answerFields; // empty: the whole line is the answer
    const char *extraAck;      // acknowledged also by this text
    // Span of the single-shot request timer, in milliseconds.
    int timeoutMs;
    // Rules between fields, after each field passed on its own.
    CfgCmdProtocol::InputCheck (*crossCheck)(const QStringList &parts);
};

namespace
{

using Field = CfgCmdField;

// Messages per class and the highest rate index: 0 NMEA, 1 navigation, 4 sensor fusion, 255 debug.
CfgCmdProtocol::InputCheck checkMessageFields(const QStringList &parts)
{
    // Runs only after CFGMSG's 4 parts and each field passed, so parts[1] to parts[3] exist. E.g.
    // class 0 allows messages 0 to 8 at rate up to 5, class 4 allows 0 to 2 at rate 1, class 255
    // only 0 at rate 1.
    const int cls = parts[1].toInt();
    const int count = cls == 0 ? 9 : (cls == 255 ? 1 : 3);
    const int maxRate = (cls == 0 || cls == 1) ? 5 : 1;
    CfgCmdProtocol::InputCheck check;
    // An empty message name is allowed by its field and skips the range test.
    if (!parts[2].isEmpty() && parts[2].toInt() >= count) {
        check.fault = CfgCmdProtocol::BadValue;
        // Untranslated; checkSetting translates the field name afterwards.
        check.field = QStringLiteral("Message Name");
        check.value = parts[2];
    } else if (parts[3].toInt() > maxRate) {
        check.fault = CfgCmdProtocol::BadValue;
        check.field = QStringLiteral("Output Frequency");
        check.value = parts[3];
    }
    return check;
}

const QVector<CfgCmdProtocolRow> &table()
{
    const int t = CfgCmdProtocol::DefaultTimeoutMs;
    // A restart or a write to flash takes the receiver longer.
    const int slow = 5000;
    // Built once, on first use; protocol objects point into it, so the rows live for the whole
    // run.
    static const QVector<CfgCmdProtocolRow> rows = {
        {"PDTINFO", "$pdtinfo", nullptr, {}, {}, {}, nullptr, t, nullptr},
        {"RESET",
         nullptr,
         nullptr,
         {3},
         {{"Reserved", Field::Integer, {}, false},
          {"Start Modes", Field::Choice, {"h0", "h01", "hFF"}, false}},
         {},
         CfgCmdProtocol::BannerText,
         slow,
         nullptr},
        {"CFGSAVE", nullptr, "$cfgsave", {}, {}, {}, nullptr, slow, nullptr},
        {"CFGCLR", nullptr, "$cfgclr", {}, {}, {}, nullptr, slow, nullptr},
        {"CFGPRT",
         nullptr,
         nullptr,
         {6},
         {{"Serial Port", Field::Choice, {"1", "2"}, true},
          {"h0", Field::Choice, {"h0"}, false},
          {"Baud Rate", Field::Choice, {"9600", "115200", "230400"}, false},
          {"Input Protocol", Field::Mask, {}, false},
          {"Output Protocol", Field::Mask, {}, false}},
         {7},
         nullptr,
         t,
         nullptr},
        {"CFGNMEA",
         "$cfgnmea",
         nullptr,
         {2, 3},
         {{"Nmea Version", Field::Choice, {"h30", "h40", "h41", "h51", "h52"}, false},
          {"5Hz Output", Field::Choice, {"0", "1"}, false}},
         {3, 4},
         nullptr,
         t,
         nullptr},
        {"CFGMSG",
         nullptr,
         nullptr,
         {4},
         {{"Message Type", Field::Choice, {"0", "1", "4", "255"}, false},
          {"Message Name", Field::Integer, {}, true},
          {"Output Frequency", Field::Integer, {}, false}},
         {5},
         nullptr,
         t,
         &checkMessageFields},
        {"ANTSTAT", "$antstat", nullptr, {}, {}, {}, nullptr, t, nullptr},
        {"CFGSYS",
         "$cfgsys",
         nullptr,
         {2},
         {{"Satellite System", Field::HexMask, {}, false}},
         {3},
         nullptr,
         t,
         nullptr},
        {"CFGNAV",
         "$cfgnav",
         nullptr,
         {4},
         {{"RMD Output Frequency", Field::Choice, {"1000"}, false},
          {"Positioning Frequency", Field::Choice, {"1000", "500", "200"}, false},
          {"Atmospheric Corrections", Field::Choice, {"0", "1", "2", "3"}, false}},
         {5},
         nullptr,
         t,
         nullptr},
        {"CFGINS",
         "$cfgins",
         nullptr,
         {5},
         {{"Mode", Field::Choice, {"1", "0"}, false},
          {"ImuSrcType", Field::Choice, {"1", "0", "4"}, false},
          {"OdoSrcType", Field::Choice, {"1", "0", "4"}, false},
          {"MapSrcType", Field::Choice, {"4", "0"}, false}},
         {6},
         nullptr,
         t,
         nullptr},
        {"CFGROTAT",
         "$cfgrotat",
         nullptr,
         {5},
         {{"AngleX", Field::Number, {}, false},
          {"AngleY", Field::Number, {}, false},
          {"AngleZ", Field::Number, {}, false},
          {"Mode", Field::Choice, {"2", "0"}, true}},
         {6},
         nullptr,
         t,
         nullptr},
        {"CFGLARM",
         "$cfglarm",
         nullptr,
         {8},
         {{"Lx", Field::Number, {}, false},
          {"Ly", Field::Number, {}, false},
          {"Lz", Field::Number, {}, false},
          {"Gx", Field::Number, {}, false},
          {"Gy", Field::Number, {}, false},
          {"Gz", Field::Number, {}, false},
          {"B", Field::Number, {}, false}},
         {9},
         nullptr,
         t,
         nullptr},
        {"CFGODOFWD",
         "$cfgodofwd",
         nullptr,
         {2},
         {{"High/Low Level Configuration", Field::Choice, {"1", "0"}, false}},
         {3},
         nullptr,
         t,
         nullptr},
    };
    return rows;
}

bool printable(QChar c)
{
    return c.unicode() >= 0x20 && c.unicode() <= 0x7E;
}

bool fieldValueOk(const CfgCmdField &field, const QString &value)
{
    static const QRegularExpression integer(QStringLiteral("^[0-9]{1,10}$"));
    static const QRegularExpression number(QStringLiteral("^[+-]?([0-9]+(\\.[0-9]*)?|\\.[0-9]+)$"));
    static const QRegularExpression hexMask(QStringLiteral("^[hH][0-9A-Fa-f]{1,8}$"));
    switch (field.kind) {
    case CfgCmdField::Choice:
        // Choice values match case-insensitively, e.g. "H30" passes for "h30".
        return field.allowed.contains(value, Qt::CaseInsensitive);
    case CfgCmdField::Integer:
        // One to ten digits with no sign, so "-1" and "1.5" fail.
        return integer.match(value).hasMatch();
    case CfgCmdField::Number:
        // Optional sign, then digits with an optional fraction or a leading dot: "+1.", "-.5" and
        // "3" pass, "." fails.
        return number.match(value).hasMatch();
    case CfgCmdField::Mask:
        // A decimal mask must not be zero: "0" fails, "3" passes.
        return integer.match(value).hasMatch() && value.toULongLong() != 0;
    case CfgCmdField::HexMask:
        // 'h' or 'H' and one to eight hex digits, not all zero: "h1F" passes, "h0" fails.
        return hexMask.match(value).hasMatch() && value.mid(1).toUInt(nullptr, 16) != 0;
    }
    return false;
}

// Keeps the last n characters, enough to find a text of n + 1 characters cut between two chunks.
void keepTail(QString &buffer, int n)
{
    if (buffer.size() > n)
        buffer.remove(0, buffer.size() - n);
}

QString translated(const char *text)
{
    return QCoreApplication::translate("CfgCmdProtocol", text);
}

} // namespace

const char *const CfgCmdProtocol::BannerText = "Copyright (c)";

CfgCmdProtocol::CfgCmdProtocol(const char *keyword) : m_row(nullptr)
{
    // No break: with a duplicated name the last row would win.
    for (const CfgCmdProtocolRow &row : table())
        if (qstrcmp(row.name, keyword) == 0)
            m_row = &row;
    Q_ASSERT_X(m_row, "CfgCmdProtocol", keyword);
    // When the assert is compiled out, an unknown keyword falls back to the first row rather than
    // keeping a null pointer.
    if (!m_row)
        m_row = &table().front();
}

QStringList CfgCmdProtocol::keywords()
{
    QStringList names;
    for (const CfgCmdProtocolRow &row : table())
        names.append(QLatin1String(row.name));
    return names;
}

QString CfgCmdProtocol::keyword() const
{
    return QLatin1Char('$') + QLatin1String(m_row->name);
}

QString CfgCmdProtocol::querySentence() const
{
    return QLatin1String(m_row->query);
}

QString CfgCmdProtocol::actionSentence() const
{
    return QLatin1String(m_row->action);
}

QVector<int> CfgCmdProtocol::settingParts() const
{
    return m_row->settingParts;
}

int CfgCmdProtocol::timeoutMs() const
{
    return m_row->timeoutMs;
}

QString CfgCmdProtocol::InputCheck::text() const
{
    switch (fault) {
    case WrongKeyword:
        return translated(QT_TRANSLATE_NOOP("CfgCmdProtocol", "This page sends %1, not \"%2\"!"))
            .arg(field, value);
    case EmptyField:
        return translated(QT_TRANSLATE_NOOP("CfgCmdProtocol", "%1 is empty, please fill it in!")).arg(field);
    case BadCharacter:
        return translated(
                   QT_TRANSLATE_NOOP("CfgCmdProtocol", "%1 holds a character that cannot be sent: \"%2\""))
            .arg(field, value);
    case BadValue:
        return translated(QT_TRANSLATE_NOOP("CfgCmdProtocol", "%1 cannot be \"%2\", please check it!"))
            .arg(field, value);
    case BadChecksum:
        return translated(QT_TRANSLATE_NOOP(
            "CfgCmdProtocol", "The checksum after \"*\" does not match the command, please remove it!"));
    case WrongPartCount:
        return translated(QT_TRANSLATE_NOOP("CfgCmdProtocol", "Invalid data, please check again!"));
    case InputOk:
    // Neither has a message here: an empty line is reported with the page's emptyCommand text.
    case EmptyLine:
        break;
    }
    return QString();
}

CfgCmdProtocol::InputCheck CfgCmdProtocol::checkSetting(const QString &line) const
{
    InputCheck check;
    if (line.isEmpty()) {
        check.fault = EmptyLine;
        return check;
    }
    QString body = line;
    const int star = line.indexOf(QLatin1Char('*'));
    // A trailing checksum counts only as '*' and two letters or digits at the very end with no
    // other '*'; any other '*' stays in the body and is named as a bad character below.
    if (star >= 0 && star == line.size() - 3 && line.indexOf(QLatin1Char('*'), star + 1) < 0 &&
        printable(line[star + 1]) && printable(line[star + 2]) && line.at(star + 1).isLetterOrNumber() &&
        line.at(star + 2).isLetterOrNumber()) {
        // A re-sent answer line may keep its checksum, as long as it still matches.
        if (!checksumMatches(line)) {
            check.fault = BadChecksum;
            return check;
        }
        // The checked checksum is dropped, so parts and fields see the bare values.
        body = line.left(star);
    }
    const QStringList parts = body.split(QLatin1Char(','));
    // A line end or "$" inside would end the sentence early and start another: named before the
    // part count, which it also spoils.
    for (int i = 1; i < body.size(); ++i) {
        const QChar c = body[i];
        if (printable(c) && c != QLatin1Char('*') && c != QLatin1Char('$'))
            continue;
        // Commas before the character give its part: on the CFGSYS page, "$CFGSYS,h\r" has one
        // comma before '\r', naming Satellite System; part 0 or a part beyond the fields is named
        // Message.
        const int field = body.left(i).count(QLatin1Char(','));
        check.fault = BadCharacter;
        check.field = field >= 1 && field <= m_row->fields.size()
                          ? translated(m_row->fields[field - 1].name)
                          : translated(QT_TRANSLATE_NOOP("CfgCmdProtocol", "Message"));
        // At most 32 characters, non-printables shown as '?', so the status line shows one
        // readable value.
        check.value = parts.value(field).left(32);
        for (QChar &v : check.value)
            if (!printable(v))
                v = QLatin1Char('?');
        return check;
    }
    // Case-insensitive, so "$cfgnmea" passes for $CFGNMEA; at most 16 characters are quoted.
    if (parts[0].compare(keyword(), Qt::CaseInsensitive) != 0) {
        check.fault = WrongKeyword;
        check.field = keyword();
        check.value = parts[0].left(16);
        return check;
    }
    // Rows with no setting parts, such as PDTINFO, CFGSAVE and CFGCLR, refuse every typed line
    // here; CFGNMEA takes 2 or 3 parts.
    if (!m_row->settingParts.contains(parts.size())) {
        check.fault = WrongPartCount;
        return check;
    }
    for (int i = 1; i < parts.size(); ++i) {
        const CfgCmdField &field = m_row->fields.at(i - 1);
        const QString &value = parts[i];
        // Set before the tests, so a failure names the field and value being tested.
        check.field = translated(field.name);
        check.value = value.left(32);
        if (value.isEmpty()) {
            if (field.emptyAllowed)
                continue;
            check.fault = EmptyField;
            return check;
        }
        if (!fieldValueOk(field, value)) {
            check.fault = BadValue;
            return check;
        }
    }
    if (m_row->crossCheck) {
        // Its result is returned whole, replacing the one built above.
        check = m_row->crossCheck(parts);
        check.field = translated(check.field.toLatin1().constData());
        return check;
    }
    return InputCheck();
}

bool CfgCmdProtocol::isOneSentence(const QString &text)
{
    if (text.size() < 2 || text.size() > MaxSentence - 2 || text[0] != QLatin1Char('$'))
        return false;
    // No '$' after the first: a second one would start another sentence.
    for (int i = 1; i < text.size(); ++i)
        if (!printable(text[i]) || text[i] == QLatin1Char('$'))
            return false;
    return !text.contains(QLatin1Char('*')) || checksumMatches(text);
}

bool CfgCmdProtocol::checksumMatches(const QString &line)
{
    const int star = line.indexOf(QLatin1Char('*'));
    if (star < 0)
        return true;
    // Exactly two characters must follow '*', and both must be hex digits.
    if (line.size() != star + 3)
        return false;
    for (int i = star + 1; i < line.size(); ++i)
        if (!isxdigit(line[i].toLatin1()))
            return false;
    const QByteArray bytes = line.toLatin1();
    return CNemaDecoder::checksumOk(bytes.constData(), bytes.size());
}

void CfgCmdProtocol::startQuery()
{
    // A query and a setting may be pending at once; receive serves the query first.
    m_pollPending = true;
}

void CfgCmdProtocol::startSetting()
{
    m_setPending = true;
}

void CfgCmdProtocol::clear()
{
    m_pollPending = m_setPending = false;
    m_replyBuffer.clear();
    m_failBuffer.clear();
}

CfgCmdProtocol::Outcome CfgCmdProtocol::receive(const QString &chunk)
{
    if (!pending())
        return Waiting;
    m_replyBuffer += chunk;
    m_failBuffer += chunk;
    // Both buffers get every chunk; while a query is pending, an acknowledgement is looked for
    // only in what follows its answer line.
    return m_pollPending ? recogniseAnswer() : recogniseAcknowledgement();
}

CfgCmdProtocol::Outcome CfgCmdProtocol::expire()
{
    if (!pending())
        return Waiting;
    Outcome outcome = NoAnswer;
    // Tells parseReply which kind of request ran out; a query wins when both were pending.
    m_endedQuery = m_pollPending;
    m_line.clear();
    m_fields.clear();
    // An answer line that began but never ended is kept as the line, e.g. "$CFGNAV,1000" with no
    // "\r\n".
    if (m_pollPending && m_replyBuffer.startsWith(keyword())) {
        m_line = m_replyBuffer;
        outcome = Incomplete;
    }
    // Both pending flags drop, so a setting sent together with the query expires with it.
    clear();
    return outcome;
}

CfgCmdProtocol::Outcome CfgCmdProtocol::endQuery(Outcome outcome)
{
    // Only the query ends; a setting still pending keeps waiting, with buffers reseeded by
    // recogniseAnswer.
    m_pollPending = false;
    m_endedQuery = true;
    m_replyBuffer.clear();
    m_failBuffer.clear();
    return outcome;
}

CfgCmdProtocol::Outcome CfgCmdProtocol::endSetting(Outcome outcome)
{
    m_setPending = false;
    m_endedQuery = false;
    m_replyBuffer.clear();
    m_failBuffer.clear();
    return outcome;
}

CfgCmdProtocol::Outcome CfgCmdProtocol::recogniseAnswer()
{
    const QString k = keyword();
    const int at = m_replyBuffer.indexOf(k);
    if (at < 0) {
        // A "$Fail" seen before any answer line refuses the query.
        if (m_failBuffer.contains(QLatin1String("$Fail"))) {
            m_line.clear();
            m_fields.clear();
            return endQuery(Refused);
        }
        // Keeping keyword length minus one characters lets a keyword split across chunks be found:
        // for "$CFGSYS" six stay; the fail tail keeps four of "$Fail"'s five.
        keepTail(m_replyBuffer, k.size() - 1);
        keepTail(m_failBuffer, 4);
        return Waiting;
    }
    // Text before the keyword is dropped, so the answer line starts at 0.
    m_replyBuffer.remove(0, at);
    m_fields.clear();
    const int end = m_replyBuffer.indexOf(QLatin1String("\r\n"));
    const int next = m_replyBuffer.indexOf(QLatin1Char('$'), 1);
    if (next >= 0 && (end < 0 || next < end)) {
        // Another sentence began before this one ended: its line end was lost.
        m_line = m_replyBuffer.left(qMin(next, int(MaxSentence)));
        return endQuery(Incomplete);
    }
    if (end < 0) {
        // Without a line end the buffer is capped at MaxSentence; anything longer is an Incomplete
        // answer cut to that length.
        if (m_replyBuffer.size() > MaxSentence) {
            m_line = m_replyBuffer.left(MaxSentence);
            return endQuery(Incomplete);
        }
        // Held until its line end arrives.
        keepTail(m_failBuffer, 4);
        return Waiting;
    }
    const QString rest = m_replyBuffer.mid(end + 2);
    m_line = m_replyBuffer.left(end);
    Outcome outcome = Answered;
    // Too long or a wrong checksum makes the answer Invalid; a line without '*' passes the
    // checksum test.
    if (m_line.size() > MaxSentence || !checksumMatches(m_line)) {
        outcome = Invalid;
    } else if (!m_row->answerFields.isEmpty()) {
        // Fields split at ',' and again at '*', so the checksum counts as a field:
        // "$CFGSYS,h1F*cc" with its checksum cc gives 3, matching answerFields {3}, while the same
        // line without a checksum gives 2 and is Invalid.
        for (const QString &f : m_line.split(QLatin1Char(',')))
            m_fields += f.split(QLatin1Char('*'));
        if (!m_row->answerFields.contains(m_fields.size()))
            outcome = Invalid;
    }
    endQuery(outcome);
    // What followed the answer may hold the acknowledgement of a setting sent after the query; it is
    // judged with the next chunk.
    if (m_setPending) {
        m_replyBuffer = rest;
        m_failBuffer = rest;
        // Its result is not used here: a found $OK or $Fail stays in the buffers as a marker the
        // next chunk's check finds again.
        keepAcknowledgement();
    }
    return outcome;
}

bool CfgCmdProtocol::keepAcknowledgement()
{
    const QLatin1String ok("$OK"), fail("$Fail");
    const QLatin1String extra(m_row->extraAck ? m_row->extraAck : "");
    // $OK is tested before $Fail, so text holding both counts as acknowledged; for RESET the
    // banner text also acknowledges.
    if (m_replyBuffer.contains(ok) || (extra.size() && m_replyBuffer.contains(extra))) {
        // Collapsed to a marker that a later call finds again; an empty reply buffer marks $Fail.
        m_replyBuffer = ok;
        m_failBuffer.clear();
        return true;
    }
    if (m_failBuffer.contains(fail)) {
        m_replyBuffer.clear();
        m_failBuffer = fail;
        return true;
    }
    // Tails long enough for a reply cut between chunks: 2 characters for "$OK", or 12 for RESET's
    // 13-character banner, and 4 for "$Fail".
    keepTail(m_replyBuffer, qMax(ok.size(), extra.size()) - 1);
    keepTail(m_failBuffer, fail.size() - 1);
    return false;
}

CfgCmdProtocol::Outcome CfgCmdProtocol::recogniseAcknowledgement()
{
    if (!keepAcknowledgement())
        return Waiting;
    // The empty reply buffer left by the $Fail branch means refused.
    return endSetting(m_replyBuffer.isEmpty() ? Refused : Acknowledged);
}
