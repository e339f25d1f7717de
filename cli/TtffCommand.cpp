/*
 * Runs a TTFF campaign on a serial port from the command line. Options fill a TTFFParams, and the
 * port is opened with 8 data bits, no parity, one stop bit and no flow control. Serial data passes
 * through a TextRouter whose NMEA decoder feeds the TTFFCampaign; the campaign's commands go back
 * out on the port and its assistance requests go to an RXNAgnss client. Each sample and the final
 * summary are printed as compact JSON lines on stdout. SIGINT and SIGTERM only set a flag, which a
 * 100 ms timer turns into campaign.stop(); the event loop ends when the campaign reports the end
 * of its series.
 */
#include "TtffCommand.h"

#include "CampaignClock.h"
#include "RXNAgnss.h"
#include "ReceiverState.h"
#include "TTFFCampaign.h"
#include "TextRouter.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSerialPort>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <cstring>

namespace
{

// Printed after "usage:\n", so each line is indented to stand under the other commands' usage.
const char TtffUsage[] = "       nivaro-cli ttff --port DEV [--baud N] --count N --timeout S [--reset CMD]\n"
                         "                  [--script-dir DIR] [--assist URL --model M --device D --user U\n"
                         "                  [--systems GPS,BDS,GLO,GAL,QZSS]]\n";

constexpr int ExitUsage = 2;
constexpr int ExitFailed = 1;
// Exit code for a series ended by stop, as after Ctrl-C; 130 follows the shell convention of 128
// plus the SIGINT number 2.
constexpr int ExitStopped = 130;

// Set from the signal handler, hence volatile sig_atomic_t; only the watch timer reads it.
volatile std::sig_atomic_t interrupted = 0;

void onSignal(int)
{
    interrupted = 1;
}

// Flushed after each line, so a reader of a pipe sees every sample as it arrives.
void printJson(const QJsonObject &o)
{
    std::fputs(QJsonDocument(o).toJson(QJsonDocument::Compact).constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// Names match case-insensitively and set bits 0 to 4 in list order: "gps,BDS" gives 3 and "GAL"
// gives 8. Empty items are skipped, so an empty text gives 0 with ok true. An unknown name clears
// ok, but the known names still set their bits.
int systemsMask(const QString &text, bool &ok)
{
    static const char *names[] = {"GPS", "BDS", "GLO", "GAL", "QZSS"};
    int mask = 0;
    ok = true;
    for (const QString &name : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        int bit = -1;
        for (int i = 0; i < 5; ++i) {
            if (name.compare(QLatin1String(names[i]), Qt::CaseInsensitive) == 0)
                bit = i;
        }
        if (bit < 0)
            ok = false;
        else
            mask |= 1 << bit;
    }
    return mask;
}

} // namespace

int runTtff(int argc, char **argv)
{
    // QCoreApplication sees only the program name; the other arguments are parsed below.
    int qargc = 1;
    QCoreApplication app(qargc, argv);
    QString port, reset = QStringLiteral("$RESET,0,hFF"), scriptDir, systems = QStringLiteral("GPS,BDS");
    TTFFParams p;
    int baud = 115200;
    for (int i = 2; i < argc; ++i) {
        const char *arg = argv[i];
        // Every option takes a value, so any option in last position is refused before its name is
        // checked.
        if (i + 1 >= argc) {
            std::fprintf(stderr, "nivaro-cli: %s needs a value\nusage:\n%s", arg, TtffUsage);
            return ExitUsage;
        }
        const QString value = QString::fromLocal8Bit(argv[++i]);
        if (!std::strcmp(arg, "--port"))
            port = value;
        else if (!std::strcmp(arg, "--baud"))
            baud = value.toInt();
        else if (!std::strcmp(arg, "--count"))
            p.testCountText = value;
        else if (!std::strcmp(arg, "--timeout"))
            p.timeoutText = value;
        else if (!std::strcmp(arg, "--reset"))
            reset = value;
        else if (!std::strcmp(arg, "--script-dir"))
            scriptDir = value;
        else if (!std::strcmp(arg, "--assist"))
            p.url = value;
        else if (!std::strcmp(arg, "--model"))
            p.model = value;
        else if (!std::strcmp(arg, "--device"))
            p.device = value;
        else if (!std::strcmp(arg, "--user"))
            p.user = value;
        else if (!std::strcmp(arg, "--systems"))
            systems = value;
        else {
            std::fprintf(stderr, "nivaro-cli: unknown option %s\nusage:\n%s", arg, TtffUsage);
            return ExitUsage;
        }
    }
    if (port.isEmpty() || (baud != 9600 && baud != 115200 && baud != 230400)) {
        std::fprintf(stderr,
                     "nivaro-cli: ttff needs --port and a baud rate of 9600, 115200 or 230400\nusage:\n%s",
                     TtffUsage);
        return ExitUsage;
    }
    bool systemsOk = false;
    p.systemMask = systemsMask(systems, systemsOk);
    if (!systemsOk) {
        std::fputs("nivaro-cli: --systems takes GPS, BDS, GLO, GAL and QZSS\n", stderr);
        return ExitUsage;
    }
    p.resetCommand = reset;
    p.scriptDir = scriptDir;
    p.aloneMode = p.url.isEmpty();
    // The password never goes on a command line, where every user of the machine can read it.
    p.password = qEnvironmentVariable("NIVARO_AGNSS_PASSWORD");

    QSerialPort serial;
    serial.setPortName(port);
    if (!serial.open(QIODevice::ReadWrite)) {
        std::fprintf(stderr, "nivaro-cli: cannot open %s: %s\n", qPrintable(port),
                     qPrintable(serial.errorString()));
        return ExitFailed;
    }
    // The line settings are applied after open, and clearError resets the port's error state
    // before the connections below start watching errorOccurred.
    serial.setBaudRate(baud);
    serial.setDataBits(QSerialPort::Data8);
    serial.setParity(QSerialPort::NoParity);
    serial.setStopBits(QSerialPort::OneStop);
    serial.setFlowControl(QSerialPort::NoFlowControl);
    serial.clearError();

    runMode = 1; // received in real time: GGA ends an epoch
    TextRouter router;
    SystemCampaignClock clock;
    TTFFCampaign campaign(&clock);
    RXNAgnss client;
    // The ephemeris directory falls back to the current directory when no script directory is
    // given.
    campaign.setEphDir(scriptDir.isEmpty() ? QStringLiteral(".") : scriptDir);
    client.setHost(p.url);
    client.setModelId(p.model);
    client.setDeviceId(p.device);
    client.setUserId(p.user);
    client.setPassword(p.password);

    // Each readyRead hands everything available to the router as one block.
    QObject::connect(&serial, &QSerialPort::readyRead, [&] { router.readBlock(serial.readAll()); });
    QObject::connect(&serial, &QSerialPort::errorOccurred, [&](QSerialPort::SerialPortError e) {
        // Only read and resource errors count as losing the port; on such an error the port is
        // closed and the campaign is told.
        if (e != QSerialPort::ReadError && e != QSerialPort::ResourceError)
            return;
        std::fprintf(stderr, "nivaro-cli: %s lost\n", qPrintable(port));
        serial.close();
        campaign.portLost();
    });
    QObject::connect(&router.nmeaDecoder, &CNemaDecoder::NMEAMessageReceived, &campaign,
                     &TTFFCampaign::onNMEAReceived);
    QObject::connect(&campaign, &TTFFCampaign::sendCommand, [&](const QString &text) {
        // Commands go out as Latin-1 and are flushed at once.
        serial.write(text.toLatin1());
        serial.flush();
    });
    QObject::connect(&campaign, &TTFFCampaign::fetchRequested, &client, &RXNAgnss::requestData);
    QObject::connect(&client, &RXNAgnss::ephDataReady, &campaign, &TTFFCampaign::onEphData);
    QObject::connect(&client, &RXNAgnss::stateUpdate, &campaign, &TTFFCampaign::onEphState);
    QObject::connect(&client, &RXNAgnss::dataRefused, &campaign, &TTFFCampaign::onEphRefused);
    QObject::connect(&campaign, &TTFFCampaign::sampleAdded, [](const TTFFStatistics::Sample &s) {
        QJsonObject o{{"test", s.test},
                      {"reset_utc", s.resetUtc.toString(Qt::ISODateWithMs)},
                      {"result", s.fixed ? "fix" : "timeout"}};
        // ttff_s is null for a timeout, and assist_bytes is null when the count is negative.
        o.insert("ttff_s", s.fixed ? QJsonValue(s.ttffS) : QJsonValue());
        o.insert("assist_bytes", s.assistBytes >= 0 ? QJsonValue(s.assistBytes) : QJsonValue());
        printJson(o);
    });
    int exitCode = 0;
    QObject::connect(&campaign, &TTFFCampaign::seriesEnded, [&](TTFFCampaign::EndReason reason) {
        const TTFFStatistics &s = campaign.statistics();
        // The reason value is used directly as the index into these four strings.
        static const char *reasons[] = {"finished", "stopped", "port lost", "no fix for the reference"};
        printJson({{"summary", true},
                   {"end", reasons[reason]},
                   {"tests", s.testsStarted()},
                   {"fixed", s.successCount()},
                   {"rate_percent", s.successRate()},
                   {"mean_s", s.mean()},
                   {"median_s", s.median()},
                   {"p95_s", s.p95()},
                   {"max_s", s.max()},
                   {"script_log", campaign.scriptLogPath()},
                   {"samples_csv", campaign.samplesCsvPath()},
                   {"cdf_csv", campaign.cdfCsvPath()}});
        // Finished gives 0, Stopped gives 130, and any other reason gives 1.
        exitCode = reason == TTFFCampaign::Finished  ? 0
                   : reason == TTFFCampaign::Stopped ? ExitStopped
                                                     : ExitFailed;
        // quit ends app.exec below, after which runTtff returns exitCode.
        app.quit();
    });

    // The handlers are installed before the campaign starts, so an interrupt at any point of the
    // series is caught.
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (interrupted)
            campaign.stop();
    });
    watch.start(100);

    // A non-empty result from start is a refusal message; the command then exits with 2 without
    // entering the event loop.
    const QString refused = campaign.start(p);
    if (!refused.isEmpty()) {
        std::fprintf(stderr, "nivaro-cli: %s\n", qPrintable(refused));
        return ExitUsage;
    }
    // Runs until the seriesEnded handler calls quit.
    app.exec();
    return exitCode;
}
