/*
 * Holds test faults per command keyword and rewrites a command's answer to match. set parses
 * "KEY:MODE" into m_faults, while clear and has look keys up upper-cased. apply turns the answer
 * lines into timed Pieces for the sender, either unchanged or with the fault's field, checksum,
 * case, split, line-end or delay change applied. SimControl::parse separately sorts a control line
 * into a kind and an argument.
 */
#include "SimFaults.h"

#include "SimText.h"

namespace
{

// A parameter report is "$" KEY "," ... "*" HH "\r\n"; other answers ("$OK", banners) have no
// fields to spoil.
bool isReport(const QByteArray &line)
{
    return line.startsWith('$') && line.contains('*') && line.contains(',');
}

QByteArray reportBody(const QByteArray &line)
{
    // Gives the text between the '$' and the '*'.
    return line.mid(1, line.indexOf('*') - 1);
}

} // namespace

bool SimFaults::set(const QByteArray &faultText)
{
    const int colon = faultText.indexOf(':');
    // A missing colon or an empty key before it is refused.
    if (colon <= 0)
        return false;
    const QByteArray key = faultText.left(colon).trimmed().toUpper();
    const QByteArray mode = faultText.mid(colon + 1).trimmed().toLower();
    // After upper-casing, the key may hold only letters and digits.
    for (char c : key)
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    static const QMap<QByteArray, Mode> modes = {
        {"silent", Silent},      {"fail", Fail},       {"fewer", Fewer}, {"more", More},
        {"badsum", BadChecksum}, {"lower", LowerCase}, {"split", Split}, {"noeol", NoLineEnd}};
    Fault fault;
    if (mode.startsWith("late=")) {
        bool ok = false;
        fault.delayMs = mode.mid(5).toInt(&ok);
        // The delay must be 0 to 600000 ms; "late=abc" fails toInt and is refused.
        if (!ok || fault.delayMs < 0 || fault.delayMs > 600000)
            return false;
        fault.mode = Late;
    } else if (modes.contains(mode)) {
        fault.mode = modes.value(mode);
    } else {
        return false;
    }
    // A new fault for the same key replaces the old one.
    m_faults.insert(key, fault);
    return true;
}

void SimFaults::clear(const QByteArray &key)
{
    // Keys are stored upper-cased, so clear matches set whatever case the key was given in.
    if (key.toLower() == "all")
        m_faults.clear();
    else
        m_faults.remove(key.toUpper());
}

QList<SimFaults::Piece> SimFaults::apply(const QByteArray &key, const QList<QByteArray> &lines) const
{
    QByteArray text;
    const auto it = m_faults.constFind(key.toUpper());
    // Without a fault, every line becomes its own piece with no delay.
    if (it == m_faults.constEnd()) {
        QList<Piece> pieces;
        for (const QByteArray &l : lines)
            pieces.append({l, 0, 0});
        return pieces;
    }
    const Fault f = *it;
    // Each line is copied so it can be rewritten; only report lines change, while "$OK" and
    // similar lines pass through.
    for (QByteArray l : lines) {
        if (isReport(l)) {
            QByteArray body = reportBody(l);
            switch (f.mode) {
            case Fewer:
                // Drops the last field and recomputes the checksum, so "CFGNAV,1000,1000,3"
                // becomes "CFGNAV,1000,1000".
                body = body.left(body.lastIndexOf(','));
                l = SimText::sentence(body);
                break;
            case More:
                l = SimText::sentence(body + ",0");
                break;
            case BadChecksum: {
                const int star = l.indexOf('*');
                // Sets the second checksum character to whichever of '0' or '1' differs from it,
                // so the checksum no longer matches.
                l[star + 2] = l[star + 2] == '0' ? '1' : '0';
                break;
            }
            case LowerCase: {
                const int comma = body.indexOf(',');
                // Only the keyword is lowered, and the checksum is recomputed for the new text.
                l = SimText::sentence(body.left(comma).toLower() + body.mid(comma));
                break;
            }
            default:
                break;
            }
        }
        text += l;
    }
    // Modes that act on the whole answer are applied after all lines are joined into one text.
    switch (f.mode) {
    case Silent:
        return {};
    case Fail:
        return {{"$Fail\r\n", 0, 0}};
    case Split:
        // The joined text is cut at its middle byte, and the line then stays quiet for
        // SplitDelayMs after the first half.
        return {{text.left(text.size() / 2), 0, SplitDelayMs}, {text.mid(text.size() / 2), 0, 0}};
    case NoLineEnd:
        if (text.endsWith("\r\n"))
            text.chop(2);
        break;
    case Late:
        return {{text, f.delayMs, 0}};
    default:
        break;
    }
    return {{text, 0, 0}};
}

SimControl SimControl::parse(const QByteArray &line)
{
    SimControl c;
    const QByteArray l = line.trimmed();
    const int space = l.indexOf(' ');
    // The first word selects the kind; the trimmed rest becomes the argument, which is kept only
    // for a recognised kind.
    const QByteArray word = space < 0 ? l : l.left(space);
    const QByteArray rest = space < 0 ? QByteArray() : l.mid(space + 1).trimmed();
    if (word == "fault" && !rest.isEmpty())
        c.kind = SetFault;
    else if (word == "clear" && !rest.isEmpty())
        c.kind = ClearFault;
    else if (word == "emit" && !rest.isEmpty() && rest.size() <= 1024)
        c.kind = Emit;
    c.argument = c.kind == None ? QByteArray() : rest;
    return c;
}
