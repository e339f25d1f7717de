/*
 * Turns each command sentence received on the simulated port into an answer and keeps the
 * receiver's configuration. SimLineAssembler cuts the incoming byte stream into candidate
 * sentences. SimCommandHandler::handle checks their framing and checksum, splits them at commas
 * and dispatches on the upper-cased name. A setting is applied to a copy of the current
 * configuration and copied back only after every field has passed, so a refused command changes
 * nothing. Three configurations are kept (factory, current and saved), and baud changes and resets
 * are not carried out here but returned in SimAnswer for the caller.
 */
#include "SimCommands.h"

#include "SimText.h"

namespace
{

// "h" followed by hexadecimal digits, or bare hexadecimal digits ("$reset,0,0").
bool parseHex(const QByteArray &field, uint *value)
{
    QByteArray digits = field;
    if (digits.startsWith('h') || digits.startsWith('H'))
        digits = digits.mid(1);
    // At most eight digits, so the value fits in 32 bits; a lone "h" leaves no digits and is
    // refused.
    if (digits.isEmpty() || digits.size() > 8)
        return false;
    bool ok = false;
    *value = digits.toUInt(&ok, 16);
    return ok;
}

bool parseInt(const QByteArray &field, int *value)
{
    bool ok = false;
    const int v = field.toInt(&ok, 10);
    // The value is written only on success, so the caller's default survives a bad field.
    if (ok)
        *value = v;
    return ok;
}

// An empty field leaves the value as it is; otherwise it must be one of the allowed values.
bool takeChoice(const QByteArray &field, std::initializer_list<int> allowed, int *value)
{
    if (field.isEmpty())
        return true;
    int v = 0;
    if (!parseInt(field, &v))
        return false;
    // Example: with allowed {9600, 115200, 230400}, "230400" stores 230400, while "57600" returns
    // false and leaves *value untouched.
    for (int a : allowed)
        if (a == v) {
            *value = v;
            return true;
        }
    return false;
}

bool takeMask(const QByteArray &field, int allowedBits, int *value)
{
    if (field.isEmpty())
        return true;
    int v = 0;
    // Zero, a negative value or any bit outside allowedBits is refused; with allowedBits 15, "5"
    // passes and "16" fails.
    if (!parseInt(field, &v) || v <= 0 || (v & ~allowedBits))
        return false;
    *value = v;
    return true;
}

bool takeNumber(const QByteArray &field, QByteArray *value)
{
    if (field.isEmpty())
        return true;
    bool ok = false;
    // This only checks that the field parses as a number; the original text is stored, so a report
    // echoes it exactly as sent ("1.50" stays "1.50").
    field.toDouble(&ok);
    if (ok)
        *value = field;
    return ok;
}

int messagesInClass(int cls)
{
    // Gives the number of message slots per class; 0 marks an unknown class, which CFGMSG refuses
    // and for which the config holds no rate vector.
    switch (cls) {
    case 0:
        return 9;
    case 1:
    case 4:
        return 3;
    case 255:
        return 1;
    }
    return 0;
}

int maxRate(int cls)
{
    // Highest rate CFGMSG accepts: 5 for classes 0 and 1, 1 for every other class.
    return (cls == 0 || cls == 1) ? 5 : 1;
}

} // namespace

SimConfig::SimConfig(int baud)
{
    ports[0].baud = baud;
    ports[1].baud = baud;
    // Each known class starts with every message at rate 1; class 0, for example, gets nine slots.
    for (int cls : {0, 1, 4, 255})
        rates[cls] = QVector<int>(messagesInClass(cls), 1);
    // ZDA, GST and INSPVA are off until switched on.
    rates[0][MsgZDA] = 0;
    rates[0][MsgGST] = 0;
    rates[4][2] = 0;
}

bool SimConfig::messageOn(int cls, int msg) const
{
    const auto it = rates.constFind(cls);
    // An unknown class, an out-of-range index and a rate of 0 all read as off.
    return it != rates.constEnd() && msg >= 0 && msg < it->size() && it->at(msg) > 0;
}

QList<QByteArray> SimLineAssembler::feed(const QByteArray &bytes)
{
    QList<QByteArray> out;
    // State is kept in m_line and m_inSentence between calls, so a sentence split over two reads
    // is still assembled.
    for (char c : bytes) {
        const uchar u = uchar(c);
        // A '$' always restarts the sentence and discards any unfinished one.
        if (c == '$') {
            m_line = "$";
            m_inSentence = true;
        } else if (!m_inSentence) {
            continue;
        } else if (c == '\r' || c == '\n') {
            // The line is returned without its CR/LF; in a CRLF pair the LF arrives outside a
            // sentence and is skipped, so only one line results.
            out.append(m_line);
            m_line.clear();
            m_inSentence = false;
        } else if (u < 0x20 || u > 0x7E || m_line.size() >= 254) {
            m_line.clear();
            m_inSentence = false;
        } else {
            m_line.append(c);
        }
    }
    return out;
}

SimCommandHandler::SimCommandHandler(int baud) : m_factory(baud), m_current(baud), m_saved(baud) {}

QByteArray SimCommandHandler::ok()
{
    return "$OK\r\n";
}
QByteArray SimCommandHandler::fail()
{
    return "$Fail\r\n";
}

SimAnswer SimCommandHandler::report(const QByteArray &body)
{
    SimAnswer a;
    a.lines.append(SimText::sentence(body));
    return a;
}

QByteArray SimCommandHandler::portReport(int port) const
{
    const SimConfig::Port &p = m_current.ports[port - 1];
    return "CFGPRT," + QByteArray::number(port) + ",h0," + QByteArray::number(p.baud) + "," +
           QByteArray::number(p.inMask) + "," + QByteArray::number(p.outMask);
}

QByteArray SimCommandHandler::msgReport(int cls, int msg) const
{
    return "CFGMSG," + QByteArray::number(cls) + "," + QByteArray::number(msg) + "," +
           QByteArray::number(m_current.rates.value(cls).value(msg));
}

SimAnswer SimCommandHandler::handle(const QByteArray &sentence)
{
    SimAnswer refused;
    refused.lines.append(fail());

    const QByteArray line = sentence.trimmed();
    // A line that does not start with '$' or is over 256 bytes after trimming is refused.
    if (!line.startsWith('$') || line.size() > 256)
        return refused;
    const int star = line.indexOf('*');
    QByteArray body = line.mid(1);
    if (star >= 0) {
        // With a checksum present, exactly two characters must follow the '*'. For example,
        // "$CFGSAVE*" has its star at index 8, so the line must be 11 bytes long. A sentence
        // without '*' is taken unchecked.
        if (!SimText::hasValidChecksum(line) || line.size() != star + 3)
            return refused;
        body = line.mid(1, star - 1);
    }
    // split keeps empty fields, so "CFGPRT,,h0,,," gives five parameters, with the empty ones
    // meaning "keep the current value".
    QList<QByteArray> f = body.split(',');
    const QByteArray name = f.takeFirst().toUpper();
    // n counts the parameters after the name; a bare name gives n == 0, which the branches below
    // treat as a query.
    const int n = f.size();
    SimConfig next = m_current;
    SimAnswer done;
    done.lines.append(ok());

    if (name == "PDTINFO" && n == 0)
        return report("PDTINFO,RV330,HW:A2,FW:V3.0.0,SN:" + m_serial);
    if (name == "ANTSTAT" && n == 0)
        return report("ANTSTAT," + m_antenna);
    // Without INS, the inertial commands are refused even as queries. So are CFGNMEA with its
    // second field set to "1" and CFGPRT whose input mask field has the 1024 bit set.
    if (!m_ins && (name == "CFGINS" || name == "CFGROTAT" || name == "CFGLARM" || name == "CFGODOFWD" ||
                   (name == "CFGNMEA" && n == 2 && f[1] == "1") ||
                   (name == "CFGPRT" && n == 5 && (f[3].toInt() & 1024))))
        return refused;
    // AIDINFO gets a plain OK and no report.
    if ((name == "CFGSAVE" || name == "AIDINFO") && n == 0) {
        if (name == "CFGSAVE")
            m_saved = m_current;
        return done;
    }
    if (name == "CFGCLR" && n == 0) {
        // newBaud is set only if the factory baud differs from the current one on port 1.
        if (m_factory.ports[0].baud != m_current.ports[0].baud)
            done.newBaud = m_factory.ports[0].baud;
        // Factory settings overwrite both current and saved, so a later reloadSaved also yields
        // factory settings.
        m_current = m_saved = m_factory;
        return done;
    }
    // Accepted with "0" or "1" but has no effect on the configuration.
    if (name == "CFGAID" && n == 1 && (f[0] == "0" || f[0] == "1"))
        return done;
    if (name == "RESET" && n == 2) {
        int first = 0;
        uint mode = 0;
        // The first field must be an integer but is not used; the mode must fit in a byte, as in
        // "h0" or "hFF".
        if (!parseInt(f[0], &first) || !parseHex(f[1], &mode) || mode > 0xFF)
            return refused;
        done.action = SimAnswer::Reset;
        done.startMode = int(mode);
        return done;
    }
    if (name == "CFGPRT") {
        // Zero or one parameter is a query: no port or "1" reports port 1, "2" reports port 2, and
        // anything else is refused.
        if (n <= 1) {
            const QByteArray port = n == 0 ? QByteArray() : f[0];
            if (port.isEmpty() || port == "1")
                return report(portReport(1));
            if (port == "2")
                return report(portReport(2));
            return refused;
        }
        if (n != 5)
            return refused;
        int port = 1;
        uint constant = 0;
        // An empty port field means port 1.
        if (!f[0].isEmpty() && !takeChoice(f[0], {1, 2}, &port))
            return refused;
        // The second field must be hex, but its value is not stored; reports always show "h0".
        if (!parseHex(f[1], &constant))
            return refused;
        SimConfig::Port &p = next.ports[port - 1];
        // Input bits beyond the known protocols are taken as they come: the console's own default
        // sentence carries an input mask of 3.
        if (!takeChoice(f[2], {9600, 115200, 230400}, &p.baud) || !takeMask(f[3], 0xFFFF, &p.inMask) ||
            !takeMask(f[4], 1 | 2 | 4 | 8, &p.outMask))
            return refused;
        // Example: "CFGPRT,1,h0,230400,," on a port running at 115200 sets newBaud to 230400 and
        // leaves both masks as they are.
        if (port == 1 && p.baud != m_current.ports[0].baud)
            done.newBaud = p.baud;
        m_current = next;
        return done;
    }
    if (name == "CFGNMEA") {
        if (n == 0)
            return report("CFGNMEA," + m_current.nmeaVersion + "," + QByteArray::number(m_current.nmea5Hz));
        if (n > 2)
            return refused;
        // The version is compared and stored in lower case, so "H41" is kept as "h41"; an empty
        // first field keeps the current version.
        const QByteArray version = f[0].toLower();
        if (!f[0].isEmpty()) {
            if (version != "h30" && version != "h40" && version != "h41" && version != "h51" &&
                version != "h52")
                return refused;
            next.nmeaVersion = version;
        }
        // The 5 Hz field is optional, so "CFGNMEA,h51" changes only the version.
        if (n == 2 && !takeChoice(f[1], {0, 1}, &next.nmea5Hz))
            return refused;
        m_current = next;
        return done;
    }
    if (name == "CFGMSG") {
        if (n != 2 && n != 3)
            return refused;
        int cls = -1, msg = -1;
        // An unknown class such as 2 is refused because messagesInClass gives 0 for it.
        if (!parseInt(f[0], &cls) || messagesInClass(cls) == 0)
            return refused;
        // With three fields, an empty message number selects every message of the class; a
        // two-field query always needs a number.
        const bool all = n == 3 && f[1].isEmpty();
        if (!all && (!parseInt(f[1], &msg) || msg < 0 || msg >= messagesInClass(cls)))
            return refused;
        // Example: "CFGMSG,0,6" reports "CFGMSG,0,6,0", because ZDA starts at rate 0.
        if (n == 2)
            return report(msgReport(cls, msg));
        int rate = 0;
        // Unlike other settings, an empty rate is refused here; class 4, for example, accepts only
        // 0 or 1.
        if (!parseInt(f[2], &rate) || rate < 0 || rate > maxRate(cls))
            return refused;
        // The class was checked above, so this vector already exists with messagesInClass(cls)
        // slots.
        QVector<int> &r = next.rates[cls];
        for (int i = 0; i < r.size(); ++i)
            if (all || i == msg)
                r[i] = rate;
        m_current = next;
        return done;
    }
    if (name == "CFGSYS") {
        if (n == 0)
            return report("CFGSYS,h" + QByteArray::number(m_current.systemMask, 16).toUpper());
        uint mask = 0;
        // The "h" prefix is required here, though parseHex alone would not need it. The mask must
        // be non-zero and use only bits of 0x1111, so "h0101" passes and "h0002" fails.
        if (n != 1 || !f[0].toLower().startsWith('h') || !parseHex(f[0], &mask) || mask == 0 ||
            (mask & ~0x1111U))
            return refused;
        next.systemMask = mask;
        m_current = next;
        return done;
    }
    if (name == "CFGNAV") {
        if (n == 0)
            return report("CFGNAV," + QByteArray::number(m_current.measPeriod) + "," +
                          QByteArray::number(m_current.navPeriod) + "," +
                          QByteArray::number(m_current.corrections));
        // All three fields must be present, though each may be empty to keep its value; the
        // measurement period accepts only 1000.
        if (n != 3 || !takeChoice(f[0], {1000}, &next.measPeriod) ||
            !takeChoice(f[1], {1000, 500, 200}, &next.navPeriod) ||
            !takeChoice(f[2], {0, 1, 2, 3}, &next.corrections))
            return refused;
        m_current = next;
        return done;
    }
    if (name == "CFGINS") {
        if (n == 0)
            return report("CFGINS," + QByteArray::number(m_current.insMode) + "," +
                          QByteArray::number(m_current.insSource) + "," +
                          QByteArray::number(m_current.odoSource) + "," +
                          QByteArray::number(m_current.mapSource));
        // All four fields must be present; each empty one keeps its current value.
        if (n != 4 || !takeChoice(f[0], {0, 1}, &next.insMode) ||
            !takeChoice(f[1], {0, 1, 4}, &next.insSource) || !takeChoice(f[2], {0, 1, 4}, &next.odoSource) ||
            !takeChoice(f[3], {0, 4}, &next.mapSource))
            return refused;
        m_current = next;
        return done;
    }
    if (name == "CFGROTAT") {
        if (n == 0)
            return report("CFGROTAT," + m_current.rotation[0] + "," + m_current.rotation[1] + "," +
                          m_current.rotation[2] + "," + m_current.rotationMode);
        if (n != 4)
            return refused;
        // Each rotation value is kept as its original numeric text; an empty field keeps the
        // current value.
        for (int i = 0; i < 3; ++i)
            if (!takeNumber(f[i], &next.rotation[i]))
                return refused;
        // The mode field may be empty, "0" or "2".
        if (!f[3].isEmpty() && f[3] != "0" && f[3] != "2")
            return refused;
        if (!f[3].isEmpty())
            next.rotationMode = f[3];
        m_current = next;
        return done;
    }
    if (name == "CFGLARM") {
        if (n == 0) {
            QByteArray body = "CFGLARM";
            for (const QByteArray &v : m_current.leverArm)
                body += "," + v;
            return report(body);
        }
        if (n != 7)
            return refused;
        // All seven lever-arm values are checked into next before any of them reaches m_current.
        for (int i = 0; i < 7; ++i)
            if (!takeNumber(f[i], &next.leverArm[i]))
                return refused;
        m_current = next;
        return done;
    }
    if (name == "CFGODOFWD") {
        if (n == 0)
            return report("CFGODOFWD," + QByteArray::number(m_current.odoForward));
        if (n != 1 || !takeChoice(f[0], {0, 1}, &next.odoForward))
            return refused;
        m_current = next;
        return done;
    }
    // Unknown names, and known names with an unexpected field count (such as "PDTINFO,1"), end up
    // here.
    return refused;
}
