/*
 * Parses the report subcommand's logs, --ref, --ttff and -o options into an
 * EvaluationReport::Request. It then starts an offscreen QApplication, runs the report with
 * progress on stderr, and writes the HTML and a JSON file beside it through ReportHtml. Argument
 * and report errors exit with 2, a failed write with 1.
 */
#include "ReportCommand.h"

#include "EvaluationReport.h"
#include "ReportHtml.h"

#include <QApplication>
#include <QFileInfo>

#include <cstdio>
#include <cstring>

namespace
{

constexpr int ExitUsage = 2;
constexpr int ExitWriteFailed = 1;

const char ReportUsage[] =
    "usage: nivaro-cli report LOG[=LABEL]... [--ref LAT,LON[,H]] [--ttff CSV]... -o REPORT.html\n";

// "LOG=LABEL": the longest part before an "=" that names a file is the log.
EvaluationReport::LogInput logInput(const QString &arg)
{
    // Tries each "=" from the right. If the whole argument exists as a path the search stops, so a
    // file whose name contains "=" stays whole. For "run=a=b" with a file "run=a" this gives log
    // "run=a" and label "b"; with only "run" present, the next step gives log "run" and label
    // "a=b". An "=" at index 0 is never a split point.
    for (int eq = arg.lastIndexOf(QLatin1Char('=')); eq > 0; eq = arg.lastIndexOf(QLatin1Char('='), eq - 1)) {
        if (QFileInfo::exists(arg))
            break;
        if (QFileInfo(arg.left(eq)).isFile())
            return {arg.left(eq), arg.mid(eq + 1)};
    }
    return {arg, QString()};
}

} // namespace

int runReport(int argc, char **argv)
{
    EvaluationReport::Request request;
    QString output;
    // An option is matched only when a value follows it, so a trailing -o is reported as unknown.
    for (int i = 2; i < argc; ++i) {
        const char *arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (std::strcmp(arg, "--ref") == 0 && hasValue) {
            request.reference = QString::fromLocal8Bit(argv[++i]);
        } else if (std::strcmp(arg, "--ttff") == 0 && hasValue) {
            request.ttffFiles.append(QString::fromLocal8Bit(argv[++i]));
        } else if (std::strcmp(arg, "-o") == 0 && hasValue) {
            output = QString::fromLocal8Bit(argv[++i]);
        } else if (arg[0] == '-') {
            std::fprintf(stderr, "nivaro-cli: unknown option %s\n%s", arg, ReportUsage);
            return ExitUsage;
        } else {
            request.logs.append(logInput(QString::fromLocal8Bit(arg)));
        }
    }
    // Requires an output path and at least one log or TTFF file.
    if (output.isEmpty() || (request.logs.isEmpty() && request.ttffFiles.isEmpty())) {
        std::fputs(ReportUsage, stderr);
        return ExitUsage;
    }

    // The plots are widgets drawn into SVG: no window, so no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // QApplication sees only the program name, so report options never reach Qt's own argument
    // parsing.
    int appArgc = 1;
    char *appArgv[] = {argv[0], nullptr};
    QApplication app(appArgc, appArgv);

    EvaluationReport report;
    // Progress is printed only at multiples of ten percent, labelled with that log's path.
    const auto outcome = report.run(request, nullptr, [&request](int log, int percent) {
        if (percent % 10 == 0)
            std::fprintf(stderr, "nivaro-cli: %s: %d%%\n", qPrintable(request.logs[log].path), percent);
    });
    if (outcome != EvaluationReport::Done) {
        std::fprintf(stderr, "nivaro-cli: %s\n", qPrintable(report.errorText()));
        return ExitUsage;
    }
    QString error;
    if (!ReportHtml::write(report, output, &error)) {
        std::fprintf(stderr, "nivaro-cli: %s\n", qPrintable(error));
        return ExitWriteFailed;
    }
    std::fprintf(stderr, "nivaro-cli: wrote %s and %s\n", qPrintable(output),
                 qPrintable(ReportHtml::jsonPath(output)));
    return 0;
}
