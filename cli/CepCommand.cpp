/*
 * Implements the cep subcommand. It parses a log path and a --ref coordinate from argv and checks
 * each coordinate with cepReference. It then opens the file or stdin, feeds it to a CepScanner
 * through cepReadAll, and prints one JSON object with the fix count, the skip counters by reason
 * and the two CEP radii. Usage errors, bad references and read failures all return 2; only a
 * failed flush of stdout returns 1.
 */
#include "CepCommand.h"

#include "CepCore.h"

#include <QFile>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <cstring>

namespace
{

// Exit code for every failure before output starts: bad arguments, an invalid reference,
// unreadable input.
constexpr int ExitUsage = 2;

const char CepUsage[] = "usage: nivaro-cli cep LOG --ref LAT,LON[,H]\n";

// Writes a radius with four decimals, or JSON null when present is false; callers pass fixes() >
// 0, so a log without fixes gives null rather than a meaningless 0.
void printMetres(double v, bool present)
{
    if (present)
        std::printf("%.4f", v);
    else
        std::fputs("null", stdout);
}

} // namespace

int runCep(int argc, char **argv)
{
    const char *path = nullptr;
    const char *ref = nullptr;
    // Arguments start at index 2, after the program name and the subcommand word.
    for (int i = 2; i < argc; ++i) {
        // A trailing --ref with no value falls through to the next branch and is reported as an
        // unknown option.
        if (std::strcmp(argv[i], "--ref") == 0 && i + 1 < argc) {
            ref = argv[++i];
        } else if (argv[i][0] == '-' && argv[i][1] != '\0') {
            std::fprintf(stderr, "nivaro-cli: unknown option %s\n%s", argv[i], CepUsage);
            return ExitUsage;
        } else if (!path) {
            path = argv[i];
        } else {
            std::fprintf(stderr, "nivaro-cli: one input at most\n%s", CepUsage);
            return ExitUsage;
        }
    }
    if (!path || !ref) {
        std::fputs(CepUsage, stderr);
        return ExitUsage;
    }
    // "52.1,4.3" splits into two parts and "52.1,4.3,12" into three with a height; each part goes
    // through cepReference with its own second argument for latitude, longitude and height.
    const QStringList parts = QString::fromLocal8Bit(ref).split(',');
    double lat = 0, lon = 0, h = 0;
    if (parts.size() < 2 || parts.size() > 3 || !cepReference(parts[0], 90, &lat) ||
        !cepReference(parts[1], 180, &lon) || (parts.size() == 3 && !cepReference(parts[2], 1e7, &h))) {
        std::fputs("nivaro-cli: The ref is invalid! please input valid ref coordinates\n", stderr);
        return ExitUsage;
    }
    QFile file;
    // For "-" standard input is opened; otherwise the comma operator sets the file name before
    // open in a single expression.
    const bool opened = std::strcmp(path, "-") == 0
                            ? file.open(stdin, QIODevice::ReadOnly | QIODevice::Unbuffered)
                            : (file.setFileName(QString::fromLocal8Bit(path)),
                               file.open(QIODevice::ReadOnly | QIODevice::Unbuffered));
    if (!opened) {
        std::fprintf(stderr, "nivaro-cli: cannot read %s: %s\n", path, qPrintable(file.errorString()));
        return ExitUsage;
    }
    CepScanner scanner(lat, lon, h);
    // Any result other than Done is reported with the file's error string.
    if (cepReadAll(file, scanner, nullptr, {}) != CepReadResult::Done) {
        std::fprintf(stderr, "nivaro-cli: cannot read %s: %s\n", path, qPrintable(file.errorString()));
        return ExitUsage;
    }
    double cep50 = 0, cep95 = 0;
    scanner.cep(cep50, cep95);
    const CepScanner::Skipped &s = scanner.skipped();
    // The object is printed in pieces: the counters first, then each radius through printMetres.
    std::printf("{\"fixes\":%lld,\"skipped\":{\"no_sentence\":%llu,\"checksum\":%llu,\"fields\":%llu,"
                "\"status\":%llu,\"overlong\":%llu},\"cep50\":",
                static_cast<long long>(scanner.fixes()), static_cast<unsigned long long>(s.noSentence),
                static_cast<unsigned long long>(s.checksum), static_cast<unsigned long long>(s.fields),
                static_cast<unsigned long long>(s.status), static_cast<unsigned long long>(s.overlong));
    printMetres(cep50, scanner.fixes() > 0);
    std::fputs(",\"cep95\":", stdout);
    printMetres(cep95, scanner.fixes() > 0);
    std::fputs("}\n", stdout);
    // The exit status tells whether the buffered output reached stdout: a failed fflush returns 1.
    return std::fflush(stdout) == 0 ? 0 : 1;
}
