// nivaro-cli: the console's byte path without a window, for logs in batch.
//
//   nivaro-cli translate [FILE|-]
//   nivaro-cli decode [--replay-marker RMC|GGA] [FILE|-]
//   nivaro-cli index [--summary] [--epoch N [--decode]] LOG
//   nivaro-cli cep LOG --ref LAT,LON[,H]
//   nivaro-cli messages [--trace] [FILE|-]
//   nivaro-cli ttff --port DEV --count N --timeout S [...]

#include "CepCommand.h"
#include "EpochIndexer.h"
#include "EpochJson.h"
#include "MessageFeed.h"
#include "MessagesJson.h"
#include "ReceiverState.h"
#include "ReplayReader.h"
#include "ReplayWindow.h"
#ifdef NIVARO_CLI_REPORT
#include "ReportCommand.h"
#endif
#include "TextRouter.h"
#include "TtffCommand.h"

#include <QByteArray>
#include <QString>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace
{

// Exit codes: 0 on success, 1 when the output cannot be written, 2 for a usage error or an
// unreadable input, 3 when index finds no split marker in LOG.
constexpr int ExitUsage = 2;
constexpr int ExitUnreadable = 2;
constexpr int ExitWriteFailed = 1;
constexpr int ExitNoMarker = 3;
// Each fread asks for 4 << 20 = 4194304 bytes; feed allocates one buffer of this size per call and
// hands every filled part to the router.
constexpr size_t ReadSize = 4 << 20;

// Goes to stdout with exit 0 for -h or --help, and to stderr, sometimes after a one-line reason,
// on each usage error.
const char Usage[] =
    "usage: nivaro-cli translate [FILE|-]\n"
    "       nivaro-cli decode [--replay-marker RMC|GGA] [FILE|-]\n"
    "       nivaro-cli index [--summary] [--epoch N [--decode]] LOG\n"
    "       nivaro-cli cep LOG --ref LAT,LON[,H]\n"
    "       nivaro-cli messages [--trace] [FILE|-]\n"
    "       nivaro-cli ttff --port DEV [--baud N] --count N --timeout S [--reset CMD]\n"
    "                  [--script-dir DIR] [--assist URL --model M --device D --user U\n"
    "                  [--systems GPS,BDS,GLO,GAL,QZSS]]\n"
    "       nivaro-cli report LOG[=LABEL]... [--ref LAT,LON[,H]] [--ttff CSV]... -o REPORT.html\n"
    "\n"
    "translate  writes the text the console dispatches for the input: binary diagnostic\n"
    "           frames become text lines, everything else passes unchanged.\n"
    "decode     prints one JSON object per line for every completed epoch, in order:\n"
    "           {\"type\":\"nmea\",\"index\":N,...} or {\"type\":\"debug\",\"index\":N,...}; N counts\n"
    "           the epochs of each type from 0. Without --replay-marker the input is decoded as\n"
    "           received in real time (GGA ends an epoch); with it, as a replayed log whose\n"
    "           epochs end with the given sentence.\n"
    "           A line of the input ends in \\r\\n or, as the replay reads logs, in a bare\n"
    "           \\n (so for messages and index too).\n"
    "index      splits LOG into replay epochs as the console's replay does and prints\n"
    "           {\"marker\",\"markerIsGGA\",\"replayEpochMarker\",\"epochs\",\"bytes\"}, then\n"
    "           {\"epoch\":K,\"start\":S,\"end\":E} per epoch (bytes [S, E)). --summary prints the\n"
    "           first line only; --epoch N writes the bytes of epoch N (1..epochs), with\n"
    "           --decode the records the replay shows for it, as decode prints them.\n"
    "           Exit 3 when LOG holds no split marker.\n"
    "cep        prints one JSON object: the accepted RMC fixes, the RMC lines skipped by\n"
    "           reason, and cep50 and cep95 in metres around the reference (null without\n"
    "           fixes). LAT and LON in degrees, H in metres (default 0).\n"
    "messages   feeds the dispatched text to the message tables as the messages view does and\n"
    "           prints every table's cells as one JSON object per table at the end; with\n"
    "           --trace also {\"table\":...,\"changed\":[[row,column,text],...]} after each\n"
    "           line a table accepted.\n"
    "ttff       runs a TTFF series on a receiver port as the console's TTFF window does:\n"
    "           script log and samples/CDF CSVs in --script-dir, a JSON line per test and a\n"
    "           summary line. --assist URL turns on Assistant mode; its password comes from\n"
    "           NIVARO_AGNSS_PASSWORD. SIGINT stops the series as the Stop button does (exit 130).\n"
    "report     writes the evaluation report of the logs (each labelled with its file name or\n"
    "           LABEL) and TTFF samples CSVs as one HTML file, REPORT.json beside it with every\n"
    "           figure. Without --ref a static log is measured against its median position.\n"
    "Reads standard input when FILE is '-' or missing.\n";

// Decoder diagnostics belong in the console's log; here they would only bury the output.
void quietMessages(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    // Debug, info and warning messages are dropped; only critical and fatal ones reach stderr,
    // prefixed like the commands' own errors.
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "nivaro-cli: %s\n", message.toLocal8Bit().constData());
}

// One input stream and the name used in its error messages; owned is true only for a file opened
// here, so standard input is never closed.
struct Input {
    std::FILE *file = nullptr;
    bool owned = false;
    QByteArray name;
};

bool openInput(const char *path, Input &in)
{
    // A missing path and "-" both mean standard input.
    if (!path || std::strcmp(path, "-") == 0) {
        in.file = stdin;
        in.name = "standard input";
        return true;
    }
    in.name = path;
    in.file = std::fopen(path, "rb");
    in.owned = in.file != nullptr;
    if (!in.file) {
        std::fprintf(stderr, "nivaro-cli: cannot read %s: %s\n", path, std::strerror(errno));
        return false;
    }
    return true;
}

// Feeds the whole input to router in large reads; false (after a one-line message) on a read error.
bool feed(Input &in, TextRouter &router)
{
    // Freed by unique_ptr on every return, the read-error one included.
    std::unique_ptr<char[]> chunk(new char[ReadSize]);
    for (;;) {
        const size_t got = std::fread(chunk.get(), 1, ReadSize, in.file);
        if (got > 0)
            router.readBlock(chunk.get(), int(got));
        // A short read is checked for an error before end of file, so bytes read before a failure
        // are still passed on and the failure is still reported; only end of file leaves the loop.
        if (got < ReadSize) {
            if (std::ferror(in.file)) {
                std::fprintf(stderr, "nivaro-cli: cannot read %s: %s\n", in.name.constData(),
                             std::strerror(errno));
                return false;
            }
            if (std::feof(in.file))
                break;
        }
    }
    // Reached only at end of file, so after a read error the router is never flushed.
    router.flushTranslator();
    return true;
}

int runTranslate(const char *path)
{
    Input in;
    if (!openInput(path, in))
        return ExitUnreadable;
    TextRouter router;
    bool writeOk = true;
    // Blocks are written in the order the router dispatches them; a short fwrite only clears
    // writeOk and reading goes on to the end.
    QObject::connect(&router, &TextRouter::textDispatched, [&writeOk](const QByteArray &block) {
        if (std::fwrite(block.constData(), 1, size_t(block.size()), stdout) != size_t(block.size()))
            writeOk = false;
    });
    const bool readOk = feed(in, router);
    if (in.owned)
        std::fclose(in.file);
    // stdout is fully buffered (see main), so the flush is where a write error shows. This check
    // comes before readOk: a read error with good output returns 2, but a failed write returns 1
    // even if reading failed too.
    if (std::fflush(stdout) != 0 || !writeOk) {
        std::fprintf(stderr, "nivaro-cli: cannot write the output: %s\n", std::strerror(errno));
        return ExitWriteFailed;
    }
    return readOk ? 0 : ExitUnreadable;
}

int runDecode(const char *path, const char *marker)
{
    if (marker) {
        if (std::strcmp(marker, "RMC") != 0 && std::strcmp(marker, "GGA") != 0) {
            std::fprintf(stderr, "nivaro-cli: --replay-marker takes RMC or GGA, not %s\n", marker);
            return ExitUsage;
        }
        // runMode and replayEpochMarker are shared state, set before the router is created and fed
        // so the whole input is decoded under one mode: 2 with a marker given, 1 without.
        runMode = 2;
        replayEpochMarker = QString::fromLatin1(marker);
    } else {
        runMode = 1;
    }
    Input in;
    if (!openInput(path, in))
        return ExitUnreadable;

    TextRouter router;
    // A bare \n also ends a line, as in the replay's reading of logs.
    router.setBareLineFeeds(true);
    EpochJsonWriter writer(stdout);
    long long nmeaIndex = 0;
    long long debugIndex = 0;
    QObject::connect(&router.nmeaDecoder, &CNemaDecoder::NMEAMessageReceived,
                     [&] { writer.writeNmea(nmeaIndex++, NmeaEpochHistory.newest()); });
    QObject::connect(&router, &TextRouter::debugEpochReceived,
                     [&] { writer.writeDebug(debugIndex++, DebugEpochHistory.newest()); });
    const bool readOk = feed(in, router);
    if (in.owned)
        std::fclose(in.file);
    if (!writer.flush()) {
        std::fprintf(stderr, "nivaro-cli: cannot write the output: %s\n", std::strerror(errno));
        return ExitWriteFailed;
    }
    return readOk ? 0 : ExitUnreadable;
}

int runIndex(int argc, char **argv)
{
    bool summary = false;
    bool decode = false;
    long long epoch = 0;
    const char *path = nullptr;
    // Arguments from argv[2] on, in any order; the path and the number after --epoch are the only
    // operands.
    for (int i = 2; i < argc; ++i) {
        const char *arg = argv[i];
        if (std::strcmp(arg, "--summary") == 0) {
            summary = true;
        } else if (std::strcmp(arg, "--decode") == 0) {
            decode = true;
        } else if (std::strcmp(arg, "--epoch") == 0 && i + 1 < argc) {
            char *end = nullptr;
            epoch = std::strtoll(argv[++i], &end, 10);
            // The whole argument must be a number of at least 1: "0", "-3" and "12x" are rejected.
            // Left at 0, epoch means none was asked for.
            if (*end != '\0' || epoch < 1) {
                std::fprintf(stderr, "nivaro-cli: --epoch takes an epoch number from 1, not %s\n", argv[i]);
                return ExitUsage;
            }
        } else if (arg[0] == '-' || path) {
            std::fprintf(stderr, "nivaro-cli: unexpected %s\n%s", arg, Usage);
            return ExitUsage;
        } else {
            path = arg;
        }
    }
    // --decode is only valid with --epoch; alone it gets the usage text.
    if (!path || (decode && epoch == 0)) {
        std::fputs(Usage, stderr);
        return ExitUsage;
    }

    // The indexer fills the shared EpochIndex in place, and the ReplayReader below reads the same
    // vector.
    std::vector<qint64> &index = EpochIndex;
    const EpochIndexer::Outcome outcome = EpochIndexer::run(QString::fromLocal8Bit(path), index, nullptr, {});
    // A "Load file" error with no marker found is the one case that exits 3; any other error text
    // exits 2.
    if (outcome.marker.isEmpty() && outcome.errorTitle == QLatin1String("Load file")) {
        std::fprintf(stderr, "nivaro-cli: %s\n", outcome.errorText.toLocal8Bit().constData());
        return ExitNoMarker;
    }
    if (!outcome.errorText.isEmpty()) {
        std::fprintf(stderr, "nivaro-cli: %s: %s\n", path, outcome.errorText.toLocal8Bit().constData());
        return ExitUnreadable;
    }
    // The vector holds two entries more than there are epochs, and epoch k spans bytes [index[k],
    // index[k+1]); 5 entries give epochs 1 to 3 over index[1] to index[4].
    const long long epochs = qint64(index.size()) - 2;
    if (epoch > 0) {
        // Valid numbers run from 1 to epochs; a larger one exits 2 and names the count.
        if (epoch > epochs) {
            std::fprintf(stderr, "nivaro-cli: %s has %lld epochs\n", path, epochs);
            return ExitUsage;
        }
        ReplayReader reader(index);
        reader.setFileName(QString::fromLocal8Bit(path));
        QByteArray text;
        if (!reader.readEpoch(epoch, text)) {
            std::fprintf(stderr, "nivaro-cli: %s\n", reader.errorText().toLocal8Bit().constData());
            return ExitUnreadable;
        }
        // Without --decode the epoch's bytes go out unchanged.
        if (!decode) {
            if (std::fwrite(text.constData(), 1, size_t(text.size()), stdout) != size_t(text.size()) ||
                std::fflush(stdout) != 0) {
                std::fprintf(stderr, "nivaro-cli: cannot write the output: %s\n", std::strerror(errno));
                return ExitWriteFailed;
            }
            return 0;
        }
        // As for decode with a marker, the replay mode and the indexer's own marker are set before
        // decoding; the fresh decoders see only this epoch's text.
        runMode = 2;
        replayEpochMarker = QString::fromLatin1(outcome.replayEpochMarker);
        CNemaDecoder nmea;
        CDebugDecoder debug;
        ReplayWindow::decodeText(text, nmea, debug);
        EpochJsonWriter writer(stdout);
        // Both records are written, numbered with the epoch number from 1, not with a count from 0
        // as decode does.
        writer.writeNmea(epoch, nmea.currentEpoch());
        writer.writeDebug(epoch, debug.currentEpoch());
        if (!writer.flush()) {
            std::fprintf(stderr, "nivaro-cli: cannot write the output: %s\n", std::strerror(errno));
            return ExitWriteFailed;
        }
        return 0;
    }
    std::printf("{\"marker\":\"%s\",\"markerIsGGA\":%s,\"replayEpochMarker\":\"%s\",\"epochs\":%lld,"
                "\"bytes\":%lld}\n",
                outcome.marker.constData(), outcome.markerIsGGA ? "true" : "false",
                outcome.replayEpochMarker.constData(), epochs, (long long)outcome.fileSize);
    // Per-epoch lines skip index[0] and the last entry, which matches the count above.
    if (!summary)
        for (size_t k = 1; k + 1 < index.size(); ++k)
            std::printf("{\"epoch\":%zu,\"start\":%lld,\"end\":%lld}\n", k, (long long)index[k],
                        (long long)index[k + 1]);
    if (std::fflush(stdout) != 0) {
        std::fprintf(stderr, "nivaro-cli: cannot write the output: %s\n", std::strerror(errno));
        return ExitWriteFailed;
    }
    return 0;
}

int runMessages(const char *path, bool trace)
{
    Input in;
    if (!openInput(path, in))
        return ExitUnreadable;
    TextRouter router;
    router.setBareLineFeeds(true);
    MessageFeed messages;
    MessagesJsonWriter writer(stdout);
    if (trace)
        messages.onAccepted = [&](int table, const char *, int) {
            writer.writeChanges(messages.table(table));
        };
    // The tables get the router's raw text, not the dispatched text that translate writes.
    QObject::connect(&router, &TextRouter::rawTextReceived,
                     [&](const QByteArray &block) { messages.feed(block.constData(), block.size()); });
    const bool readOk = feed(in, router);
    if (in.owned)
        std::fclose(in.file);
    // Tables are written even after a read error, so partial output can come with exit 2.
    writer.writeTables(messages);
    if (!writer.flush() || std::fflush(stdout) != 0) {
        std::fprintf(stderr, "nivaro-cli: cannot write the output: %s\n", std::strerror(errno));
        return ExitWriteFailed;
    }
    return readOk ? 0 : ExitUnreadable;
}

} // namespace

int main(int argc, char **argv)
{
    // Installed before any command runs, so decoder messages from every command pass through the
    // filter.
    qInstallMessageHandler(quietMessages);
    static char outBuffer[1 << 20];
    // A 1 MiB fully buffered stdout sends the many short JSON lines out in large writes; a write
    // error may only show at a later fflush, which is why each command checks it.
    std::setvbuf(stdout, outBuffer, _IOFBF, sizeof outBuffer);

    if (argc < 2) {
        std::fputs(Usage, stderr);
        return ExitUsage;
    }
    const char *command = argv[1];
    if (std::strcmp(command, "-h") == 0 || std::strcmp(command, "--help") == 0) {
        std::fputs(Usage, stdout);
        return 0;
    }
    // These commands parse their own arguments from argv and return their own status.
    if (std::strcmp(command, "index") == 0)
        return runIndex(argc, argv);
    if (std::strcmp(command, "cep") == 0)
        return runCep(argc, argv);
    if (std::strcmp(command, "ttff") == 0)
        return runTtff(argc, argv);
#ifdef NIVARO_CLI_REPORT
    if (std::strcmp(command, "report") == 0)
        return runReport(argc, argv);
#endif
    const char *marker = nullptr;
    const char *path = nullptr;
    bool trace = false;
    // One loop for translate, decode and messages. Each option is accepted only for its own
    // command, so --trace with decode is an unknown option.
    for (int i = 2; i < argc; ++i) {
        const char *arg = argv[i];
        if (std::strcmp(command, "decode") == 0 && std::strcmp(arg, "--replay-marker") == 0) {
            if (i + 1 >= argc) {
                std::fputs("nivaro-cli: --replay-marker needs RMC or GGA\n", stderr);
                return ExitUsage;
            }
            marker = argv[++i];
        } else if (std::strcmp(command, "messages") == 0 && std::strcmp(arg, "--trace") == 0) {
            trace = true;
        } else if (arg[0] == '-' && arg[1] != '\0') {
            std::fprintf(stderr, "nivaro-cli: unknown option %s\n%s", arg, Usage);
            return ExitUsage;
        } else if (!path) {
            path = arg;
        } else {
            std::fprintf(stderr, "nivaro-cli: one input at most\n%s", Usage);
            return ExitUsage;
        }
    }
    if (std::strcmp(command, "translate") == 0) {
        if (marker) {
            std::fputs("nivaro-cli: --replay-marker belongs to decode\n", stderr);
            return ExitUsage;
        }
        return runTranslate(path);
    }
    if (std::strcmp(command, "decode") == 0)
        return runDecode(path, marker);
    if (std::strcmp(command, "messages") == 0)
        return runMessages(path, trace);
    // A bad option or a second input is reported before an unknown command, because the loop runs
    // first.
    std::fprintf(stderr, "nivaro-cli: unknown command %s\n%s", command, Usage);
    return ExitUsage;
}
