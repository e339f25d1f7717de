/*
 * Runs one conversion from the command line. Arguments are read left to right into a log path, an
 * output path and plot options, and the job is built as the dialog builds it. The job is handed to
 * runConversion, with progress and the result written to stderr. The file also finds the
 * executable's folder and, from it, the folder of point icons. Argument errors end with status 2
 * before the conversion starts.
 */
#include "vantrelcli.h"

#include "colors.h"
#include "convertworker.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace vantrel
{

namespace
{

const char *const kUsage =
    "usage: vantrel LOG [-o OUT.kmz] [--kml-only] [--icon-color NAME] [--line-color NAME]\n"
    "               [--line-size N] [--course] [--replay] [--span] [--no-gps] [--no-bd2]\n"
    "               [--no-glonass] [--galileo] [--no-satinview] [--no-cn0-table]\n"
    "Converts a receiver log into a KMZ archive (or a KML file) for Google Earth.\n"
    "Colours: Aqua Black Blue Fushcia Green Grey Lime Maroon Navy Olive Purple Red Silver Teal\n"
    "         White Yellow. Without arguments the dialog opens.\n";

// fmt must hold exactly one %s; returning 2 lets callers write return usageError(...).
int usageError(const char *fmt, const char *arg)
{
    fprintf(stderr, "vantrel: ");
    fprintf(stderr, fmt, arg);
    fprintf(stderr, "\nTry 'vantrel --help'.\n");
    return 2;
}

} // namespace

std::string executableFolder()
{
    char buf[4096];
    // /proc/self/exe is the Linux link to the running binary. One byte is kept free for the
    // terminator, which readlink does not write, and a failed read falls back to ".".
    const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0)
        return ".";
    buf[n] = '\0';
    return folderOf(buf);
}

std::string iconsFolderFor(const std::string &appFolder)
{
    const std::string beside = appFolder + "/" + kIconsFolder;
    const std::string shared = appFolder + "/../share/nivaro/" + kIconsFolder;
    struct stat st;
    // The shared folder is used only when nothing exists beside the executable and the shared path
    // is a directory; anything at the beside path, even a file, still wins. Example: from
    // /usr/bin, the shared path is /usr/bin/../share/nivaro/ICONS.
    if (stat(beside.c_str(), &st) != 0 && stat(shared.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
        return shared;
    return beside;
}

int runCommandLine(int argc, char **argv, const std::string &appFolder)
{
    std::string log, out;
    bool kmlOnly = false;
    int iconColor = 0, lineColor = -1;
    PlotOptions opt;
    for (int i = 1; i < argc; ++i) {
        const char *a = argv[i];
        // Takes the next argument as the value and moves i past it, so the loop skips it. At the
        // end of the list it reports the error and returns nullptr.
        auto value = [&](const char *name) -> const char * {
            if (i + 1 >= argc) {
                usageError("option %s needs a value", name);
                return nullptr;
            }
            return argv[++i];
        };
        if (!strcmp(a, "-h") || !strcmp(a, "--help")) {
            fputs(kUsage, stdout);
            return 0;
        } else if (!strcmp(a, "-o")) {
            const char *v = value(a);
            if (!v)
                return 2;
            out = v;
        } else if (!strcmp(a, "--kml-only")) {
            kmlOnly = true;
        } else if (!strcmp(a, "--icon-color") || !strcmp(a, "--line-color")) {
            const char *v = value(a);
            if (!v)
                return 2;
            // namedColorIndex gives the position in kNamedColors. The option's third character,
            // 'i' or 'l', picks which colour is set.
            const int idx = namedColorIndex(v);
            if (idx < 0)
                return usageError("unknown colour '%s'", v);
            (a[2] == 'i' ? iconColor : lineColor) = idx;
        } else if (!strcmp(a, "--line-size")) {
            const char *v = value(a);
            if (!v)
                return 2;
            char *end = nullptr;
            const long n = strtol(v, &end, 10);
            // strtol must consume the whole string: "" fails !*v, "12px" leaves end on 'p', and
            // values outside 0..128 are refused.
            if (!*v || *end || n < 0 || n > 128)
                return usageError("line size '%s' is not a whole number from 0 to 128", v);
            opt.lineSize = static_cast<unsigned>(n);
        } else if (!strcmp(a, "--course")) {
            opt.course = true;
        } else if (!strcmp(a, "--replay")) {
            opt.replay = true;
        } else if (!strcmp(a, "--span")) {
            opt.span = true;
        } else if (!strcmp(a, "--no-gps")) {
            opt.gps = false;
        } else if (!strcmp(a, "--no-bd2")) {
            opt.bd2 = false;
        } else if (!strcmp(a, "--no-glonass")) {
            opt.glonass = false;
        } else if (!strcmp(a, "--galileo")) {
            opt.galileo = true;
        } else if (!strcmp(a, "--no-satinview")) {
            opt.satInView = false;
        } else if (!strcmp(a, "--no-cn0-table")) {
            opt.cn0Table = false;
        } else if (a[0] == '-' && a[1] != '\0') {
            return usageError("unknown option '%s'", a);
        } else if (log.empty()) {
            log = a;
        } else {
            return usageError("one log at a time ('%s' is extra)", a);
        }
    }
    if (log.empty())
        return usageError("%s", "no log given");

    // As in the dialog, the line follows the icon colour unless chosen apart.
    if (lineColor < 0)
        lineColor = iconColor;
    ConvertJob job = makeJob(log, out, kmlOnly, iconsFolderFor(appFolder));
    const std::string title = job.options.title;
    // Replacing the options with opt would drop the title makeJob derived, so it is saved before
    // and put back after.
    job.options = opt;
    job.options.title = title;
    job.options.iconColor = kmlColor(kNamedColors[iconColor].value);
    job.options.lineColor = kmlColor(kNamedColors[lineColor].value);

    const bool tty = isatty(STDERR_FILENO);
    int lastShown = -1;
    const auto start = std::chrono::steady_clock::now();
    ProgressFn progress = [&](bool done, uint64_t bytes, uint64_t total) {
        const int pct = total ? static_cast<int>(bytes * 100 / total) : 100;
        // On a terminal the line is redrawn in place with a carriage return at every new percent.
        // Otherwise a full line is written only at each tenth, so 37% shows as 30%. A done call is
        // always written.
        const int step = tty ? pct : pct / 10 * 10;
        if (step == lastShown && !done)
            return;
        lastShown = step;
        fprintf(stderr, "%svantrel: %llu/%llu KB %d%%%s", tty ? "\r" : "",
                static_cast<unsigned long long>(bytes >> 10), static_cast<unsigned long long>(total >> 10),
                pct, tty ? (done ? "\n" : "") : "\n");
    };
    const ConvertResult res = runConversion(job, nullptr, progress);
    if (res.status != ConvertStatus::Ok) {
        // The last in-place progress line has no line end yet, so one is added before the error.
        if (tty && lastShown >= 0)
            fputc('\n', stderr);
        fprintf(stderr, "vantrel: %s\n", res.message.c_str());
        return 1;
    }
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
            .count();
    fprintf(stderr, "vantrel: wrote '%s' (%d points, %lld ms)\n", res.output.c_str(), res.epochs,
            static_cast<long long>(ms));
    return 0;
}

} // namespace vantrel
