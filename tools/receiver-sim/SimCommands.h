#ifndef SIMCOMMANDS_H
#define SIMCOMMANDS_H

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QVector>

// The receiver's configuration as the command sentences set and report it.
struct SimConfig {
    struct Port {
        int baud = 115200;
        int inMask = 1 | 32 | 128;
        int outMask = 1 | 2 | 8; // Brevant protocol, NMEA, debug protocol
    };
    Port ports[2]; // ports 1 and 2; commands arrive on port 1
    QByteArray nmeaVersion = "h41";
    int nmea5Hz = 0;
    QMap<int, QVector<int>> rates; // class -> output rate index per message number
    uint systemMask = 0x1111;
    int measPeriod = 1000, navPeriod = 1000, corrections = 3;
    int insMode = 1, insSource = 1, odoSource = 1, mapSource = 4;
    QByteArray rotation[3] = {"0", "0", "0"};
    QByteArray rotationMode = "2";
    QByteArray leverArm[7] = {"0", "0", "0", "0", "0", "0", "0"};
    int odoForward = 1;

    explicit SimConfig(int baud = 115200);
    // Message classes: 0 NMEA (GGA, GLL, GSA, GSV, RMC, VTG, ZDA, GST, DHV), 1 navigation
    // (POS, VEL, TIME), 4 sensor fusion (GYOACC, SNRSTAT, INSPVA), 255 debug (0). How often an
    // enabled message goes out is SimSchedule's business.
    bool messageOn(int cls, int msg) const;
    bool protocolOn(int outBit) const { return ports[0].outMask & outBit; }
};

enum SimNmeaMessage { MsgGGA = 0, MsgGLL, MsgGSA, MsgGSV, MsgRMC, MsgVTG, MsgZDA, MsgGST, MsgDHV };

// Answer to one received command sentence.
struct SimAnswer {
    enum Action { None, Reset };
    QList<QByteArray> lines; // complete output lines, each ending in "\r\n"
    Action action = None;
    int startMode = 0; // for Reset: 0 hot, 0xFF cold, anything else warm
    int newBaud = 0;   // non-zero: the port the command came on switches after the answer
};

// Splits the received byte stream into command sentences: "$" up to CR or LF. Bytes outside a
// sentence (correction data, noise) are skipped; a candidate that holds a non-printable byte or
// grows past 256 bytes is dropped.
class SimLineAssembler
{
public:
    QList<QByteArray> feed(const QByteArray &bytes);

private:
    QByteArray m_line;
    bool m_inSentence = false;
};

// Answers command sentences as the receiver does: a bare name (or selectors only) is a query and
// gets a parameter report, a name with parameters is a setting and gets "$OK" or "$Fail".
// Names are read without regard to case.
class SimCommandHandler
{
public:
    explicit SimCommandHandler(int baud = 115200);

    SimAnswer handle(const QByteArray &sentence);

    const SimConfig &config() const { return m_current; }
    // A restart loads the stored configuration.
    void reloadSaved() { m_current = m_saved; }
    void setProductSerial(const QByteArray &serial) { m_serial = serial; }
    // A satellite-only product refuses the inertial commands, the 5 Hz switch and map input.
    void setInsProduct(bool ins) { m_ins = ins; }
    bool insProduct() const { return m_ins; }
    // The two antenna status values: "0,0" normal, "0,1" short, "1,0" open, "1,1" fault.
    void setAntennaStatus(const QByteArray &status) { m_antenna = status; }

    static QByteArray ok();
    static QByteArray fail();

private:
    SimAnswer report(const QByteArray &body);
    QByteArray portReport(int port) const;
    QByteArray msgReport(int cls, int msg) const;

    SimConfig m_factory, m_current, m_saved;
    QByteArray m_serial = "0000000001";
    bool m_ins = true;
    QByteArray m_antenna = "0,0";
};

#endif // SIMCOMMANDS_H
