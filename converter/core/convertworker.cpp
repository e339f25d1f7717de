/*
 * Converts a receiver log into a KML document, and optionally into a KMZ archive that holds that
 * KML and the icon images. runConversion() checks the log and proves the destination folder
 * writable with a temporary file. It then either streams the KML through a pipe to a packer thread
 * building the archive with libzip, or writes the KML to the temporary file and renames it into
 * place. convertLog() does the reading in both cases: PieceReader hands out line pieces, the
 * decoder groups them into epochs, and the writer's text collects in a staging string flushed in
 * blocks.
 */
#include "convertworker.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <memory>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>
#include <zip.h>

namespace vantrel
{

namespace
{

struct FileCloser {
    void operator()(FILE *f) const
    {
        if (f)
            fclose(f);
    }
};
using FilePtr = std::unique_ptr<FILE, FileCloser>;

std::string errnoText(int err)
{
    return strerror(err);
}

// Hands out the log line by line in pieces of at most kPieceChars characters.
class PieceReader
{
public:
    // Pieces point into the buffer and stay valid only until the next call to next(), whose refill
    // may move the data.
    explicit PieceReader(FILE *f) : m_file(f), m_buf(kBlock) {}

    // Forgets buffered data and the end-of-file state, so the log can be read again from its
    // start.
    void rewind()
    {
        fseeko(m_file, 0, SEEK_SET);
        clearerr(m_file);
        m_pos = m_end = 0;
        m_eof = false;
    }

    // Length of the next piece, 0 at the end of the log.
    size_t next(const char *&piece)
    {
        // Refills only when less than a full piece is buffered, so a piece is cut short only at
        // the end of the file.
        if (m_end - m_pos < kPieceChars && !m_eof)
            refill();
        const size_t avail = std::min(m_end - m_pos, kPieceChars);
        if (avail == 0)
            return 0;
        const char *p = m_buf.data() + m_pos;
        const char *nl = static_cast<const char *>(memchr(p, '\n', avail));
        // A piece ends just after the first newline within kPieceChars characters; with no newline
        // there, it takes kPieceChars characters.
        size_t n = nl ? static_cast<size_t>(nl - p) + 1 : avail;
        if (!nl && n == kPieceChars) {
            // A line longer than one piece: end the piece before its last '$', so a sentence
            // that follows binary data on the same line arrives whole in the next piece.
            for (size_t k = n - 1; k > 0; --k) {
                // The search stops above index 0, so a '$' found only at the piece's start, or
                // none at all, leaves the full kPieceChars.
                if (p[k] == '$') {
                    n = k;
                    break;
                }
            }
        }
        piece = p;
        m_pos += n;
        return n;
    }

    bool failed() const { return ferror(m_file) != 0; }

private:
    static constexpr size_t kBlock = 1 << 20;

    void refill()
    {
        if (m_pos > 0) {
            memmove(m_buf.data(), m_buf.data() + m_pos, m_end - m_pos);
            m_end -= m_pos;
            m_pos = 0;
        }
        // Reads until the buffer is full; a read of 0 bytes marks end of file or an error that
        // failed() reports, and no more reads happen until rewind().
        while (m_end < m_buf.size() && !m_eof) {
            const size_t got = fread(m_buf.data() + m_end, 1, m_buf.size() - m_end, m_file);
            m_end += got;
            if (got == 0)
                m_eof = true;
        }
    }

    FILE *m_file;
    std::vector<char> m_buf;
    size_t m_pos = 0;
    size_t m_end = 0;
    bool m_eof = false;
};

bool endsWithNewline(const char *p, size_t n)
{
    return n > 0 && p[n - 1] == '\n';
}

// Staging text reaches the file in blocks; one epoch's text always fits above the mark.
constexpr size_t kStagingChars = 65536;
constexpr size_t kStagingFlush = 49152;

} // namespace

std::string folderOf(const std::string &path)
{
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

std::string titleOf(const std::string &path)
{
    // Only a dot after the last slash, and not a leading one, is cut: "d/run.2.log" gives "run.2",
    // while ".log" stays ".log".
    const size_t slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = name.find_last_of('.');
    if (dot != std::string::npos && dot > 0)
        name.erase(dot);
    return name;
}

ConvertJob makeJob(const std::string &logPath, const std::string &output, bool kmlOnly,
                   const std::string &iconsFolder)
{
    ConvertJob job;
    job.logPath = logPath;
    const std::string folder = folderOf(logPath);
    const std::string title = titleOf(logPath);
    job.kmlName = title + ".kml";
    job.iconsFolder = iconsFolder;
    job.options.title = title;
    // Without an output path the file goes beside the log; for a KMZ the KML goes beside the
    // archive, so "/d/run.log" gives "/d/run.kmz" and "/d/run.kml".
    if (kmlOnly) {
        job.kmlPath = output.empty() ? folder + "/" + job.kmlName : output;
    } else {
        job.kmzPath = output.empty() ? folder + "/" + title + ".kmz" : output;
        job.kmlPath = folderOf(job.kmzPath) + "/" + job.kmlName;
    }
    return job;
}

namespace
{

// Only names ending in lowercase ".png" with at least one character before it count; a folder that
// cannot be opened gives an empty list. Sorting fixes the order in which the images enter the
// archive.
std::vector<std::string> iconFiles(const std::string &folder)
{
    std::vector<std::string> icons;
    if (DIR *dir = opendir(folder.c_str())) {
        while (dirent *ent = readdir(dir)) {
            const std::string name = ent->d_name;
            if (name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0)
                icons.push_back(name);
        }
        closedir(dir);
    }
    std::sort(icons.begin(), icons.end());
    return icons;
}

// Archive with the KML (from any libzip source) and every icon image under "ICONS/".
bool writeArchive(const std::string &kmzPath, zip_source_t *(*makeSource)(zip_t *, void *), void *sourceState,
                  const std::string &kmlName, const std::string &iconsFolder, std::string &error)
{
    // Checked before zip_open(), so no archive file is created or truncated when there is nothing
    // to pack.
    const std::vector<std::string> icons = iconFiles(iconsFolder);
    if (icons.empty()) {
        error = "no icon images in '" + iconsFolder + "'";
        return false;
    }
    int zerr = 0;
    zip_t *za = zip_open(kmzPath.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &zerr);
    if (!za) {
        zip_error_t ze;
        zip_error_init_with_code(&ze, zerr);
        error = zip_error_strerror(&ze);
        zip_error_fini(&ze);
        return false;
    }
    // After opening, any libzip failure takes the archive's error text and discards the archive
    // unwritten.
    auto fail = [&]() {
        error = zip_strerror(za);
        zip_discard(za);
        return false;
    };
    zip_source_t *src = makeSource(za, sourceState);
    if (!src)
        return fail();
    const zip_int64_t kmlIndex = zip_file_add(za, kmlName.c_str(), src, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
    // zip_file_add() takes over the source only on success, so a failed add must free it here.
    if (kmlIndex < 0) {
        zip_source_free(src);
        return fail();
    }
    // Fast deflate: the text compresses well at level 1 and big logs stay quick.
    zip_set_file_compression(za, static_cast<zip_uint64_t>(kmlIndex), ZIP_CM_DEFLATE, 1);
    if (zip_dir_add(za, kIconsFolder, ZIP_FL_ENC_UTF_8) < 0)
        return fail();
    const std::string prefix = std::string(kIconsFolder) + "/";
    for (const std::string &name : icons) {
        zip_source_t *isrc = zip_source_file(za, (iconsFolder + "/" + name).c_str(), 0, -1);
        if (!isrc)
            return fail();
        const zip_int64_t idx = zip_file_add(za, (prefix + name).c_str(), isrc, ZIP_FL_ENC_UTF_8);
        if (idx < 0) {
            zip_source_free(isrc);
            return fail();
        }
        // PNG data is compressed already.
        zip_set_file_compression(za, static_cast<zip_uint64_t>(idx), ZIP_CM_STORE, 0);
    }
    // The entries are read and compressed here. With the pipe source, this call reads the KML
    // while convertLog() is still writing it, and it fails when the source reports a read error or
    // a cancel.
    if (zip_close(za) < 0)
        return fail();
    return true;
}

zip_source_t *fileSource(zip_t *za, void *path)
{
    return zip_source_file(za, static_cast<const std::string *>(path)->c_str(), 0, -1);
}

// The KML arrives through a pipe while it is being written; the archive is made at the same
// time on its own thread, so no full-size KML ever touches the disk.
struct PipeSource {
    int fd = -1;
    const std::atomic<bool> *abort = nullptr;
    zip_error_t error;
};

zip_int64_t pipeCallback(void *state, void *data, zip_uint64_t len, zip_source_cmd_t cmd)
{
    auto *ps = static_cast<PipeSource *>(state);
    switch (cmd) {
    case ZIP_SOURCE_OPEN:
    case ZIP_SOURCE_CLOSE:
        return 0;
    case ZIP_SOURCE_READ: {
        for (;;) {
            // Reads interrupted by a signal are retried; a read of 0 means the write end is
            // closed.
            const ssize_t n = read(ps->fd, data, static_cast<size_t>(len));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                zip_error_set(&ps->error, ZIP_ER_READ, errno);
                return -1;
            }
            // An unfinished KML must not end up in an archive.
            if (n == 0 && ps->abort->load()) {
                zip_error_set(&ps->error, ZIP_ER_CANCELLED, 0);
                return -1;
            }
            // Otherwise the byte count is returned, and 0 tells libzip the KML has ended.
            return n;
        }
    }
    case ZIP_SOURCE_STAT: {
        // The length is not known in advance, so only a modification time of now is reported.
        auto *st = static_cast<zip_stat_t *>(data);
        zip_stat_init(st);
        st->mtime = time(nullptr);
        st->valid |= ZIP_STAT_MTIME;
        return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&ps->error, data, len);
    case ZIP_SOURCE_FREE:
        return 0;
    case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                              ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
    default:
        zip_error_set(&ps->error, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
}

zip_source_t *pipeSource(zip_t *za, void *state)
{
    return zip_source_function(za, pipeCallback, state);
}

ConvertResult failure(ConvertStatus status, std::string message)
{
    ConvertResult r;
    r.status = status;
    r.message = std::move(message);
    return r;
}

// Reads the log and writes the whole KML document to out.
void convertLog(const ConvertJob &job, FILE *log, uint64_t logSize, FILE *out,
                const std::atomic<bool> *stopRequested, const ProgressFn &progress, ConvertResult &res)
{
    auto stopped = [&]() { return stopRequested && stopRequested->load(std::memory_order_relaxed); };
    res.logSize = logSize;
    CNemaDecoder reader;
    CKmlWriter writer(job.options);
    if (!writeKmlHeader(out, job.options)) {
        res.status = ConvertStatus::OutputUnwritable;
        return;
    }
    PieceReader pieces(log);

    // Logs with SNRSTAT near the start anchor their epochs on INSPVA or SNRSTAT.
    bool hasSnrStat = false;
    {
        const char *p;
        size_t n;
        int lines = 0;
        bool lineStart = true;
        // Tests the start of each line among the first 4000: a line-starting piece with SNRSTAT
        // after its first character sets the flag. lineStart records whether the previous piece
        // ended with a newline.
        while (lines < 4000 && (n = pieces.next(p)) > 0) {
            if (lineStart && n >= 8 && memcmp(p + 1, "SNRSTAT", 7) == 0) {
                hasSnrStat = true;
                break;
            }
            lineStart = endsWithNewline(p, n);
            if (lineStart)
                ++lines;
        }
        pieces.rewind();
    }
    reader.resetReader();
    reader.setHasSnrStat(hasSnrStat);

    std::string staging;
    staging.reserve(kStagingChars);
    // Holds the last plotted epoch, which writeEpoch() receives with each new one and
    // writeKmlFooter() at the end.
    std::unique_ptr<NemaEpoch> previous(new NemaEpoch);
    previous->clear();
    bool firstPlotted = false;
    bool fileOk = true;

    auto flush = [&]() {
        // A short write still clears the staging text; it sets fileOk false, which ends the main
        // loop.
        if (!staging.empty()) {
            if (fwrite(staging.data(), 1, staging.size(), out) != staging.size())
                fileOk = false;
            staging.clear();
        }
    };
    auto plotIfValid = [&]() {
        NemaEpoch &e = reader.epoch();
        if (!reader.epochIsValid(e))
            return; // a rejected epoch keeps its data for the next one
        // The first epoch is written with itself as its previous one and the first flag set; each
        // later one is written against the one before and then takes its place.
        if (!firstPlotted) {
            firstPlotted = true;
            *previous = e;
            writer.writeEpoch(staging, e, *previous, true);
        } else {
            writer.writeEpoch(staging, e, *previous, false);
            *previous = e;
        }
        ++res.epochs;
        e.clear();
        if (staging.size() > kStagingFlush)
            flush();
    };

    const char *p;
    size_t n;
    int count = 0;
    // Ends at the end of the log, on a failed write or on a stop request; progress is reported
    // every kProgressPieces pieces.
    while (fileOk && !stopped()) {
        n = pieces.next(p);
        if (n == 0)
            break;
        res.bytesRead += n;
        if (++count % kProgressPieces == 0 && progress)
            progress(false, res.bytesRead, res.logSize);
        // On a return of 2 the open epoch is judged and written first, and then the same piece is
        // fed to the decoder again.
        if (reader.feedLine(p, n) == 2) {
            plotIfValid();
            reader.feedLine(p, n);
        }
    }
    // ferror() keeps no error number, so the message uses the text of EIO.
    if (pieces.failed()) {
        res.status = ConvertStatus::LogUnreadable;
        res.message = "cannot read log '" + job.logPath + "': " + errnoText(EIO);
        return;
    }
    if (stopped()) {
        res.status = ConvertStatus::Stopped;
        res.message = "conversion stopped";
        return;
    }
    // The epoch still open at the end of the log is judged like every other one.
    if (reader.epochOpen())
        plotIfValid();
    flush();
    // The footer gets the last plotted epoch, or null when none passed; any write error, including
    // one from the final fflush(), marks the output unwritable.
    if (!fileOk || !writeKmlFooter(out, job.options, firstPlotted ? previous.get() : nullptr) ||
        fflush(out) != 0 || ferror(out))
        res.status = ConvertStatus::OutputUnwritable;
}

// A file of our own beside the output: proves the folder writable and holds a KML being written.
int makeTempFile(const std::string &folder, const std::string &name, std::string &path)
{
    // The name begins with a dot, and mkstemp() replaces the six X's with a unique suffix and
    // creates the file with mode 0600.
    path = folder + "/." + name + ".XXXXXX";
    std::vector<char> tmpl(path.begin(), path.end());
    tmpl.push_back('\0');
    const int fd = mkstemp(tmpl.data());
    if (fd < 0)
        return -1;
    path = tmpl.data();
    // The umask can only be read by setting it, so it is set and restored; the file then gets 0644
    // less the umask, so umask 022 gives 0644 and 077 gives 0600.
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0644 & ~mask);
    return fd;
}

} // namespace

bool makeKmz(const std::string &kmzPath, const std::string &kmlFile, const std::string &kmlName,
             const std::string &iconsFolder, std::string &error)
{
    std::string path = kmlFile;
    return writeArchive(kmzPath, fileSource, &path, kmlName, iconsFolder, error);
}

ConvertResult runConversion(const ConvertJob &job, const std::atomic<bool> *stopRequested,
                            const ProgressFn &progress)
{
    FilePtr log(fopen(job.logPath.c_str(), "rb"));
    if (!log)
        return failure(ConvertStatus::LogUnreadable,
                       "cannot read log '" + job.logPath + "': " + errnoText(errno));
    struct stat st {
    };
    // fopen() can succeed on a directory, so a directory is rejected here with EISDIR; a failed
    // fstat() leaves st zeroed and reports its own errno.
    if (fstat(fileno(log.get()), &st) != 0 || S_ISDIR(st.st_mode))
        return failure(ConvertStatus::LogUnreadable, "cannot read log '" + job.logPath + "': " +
                                                         errnoText(S_ISDIR(st.st_mode) ? EISDIR : errno));
    const uint64_t logSize = static_cast<uint64_t>(st.st_size);
    const bool archive = !job.kmzPath.empty();
    const std::string &target = archive ? job.kmzPath : job.kmlPath;
    const std::string folder = folderOf(target);

    // Written under a temporary name beside its destination, so neither an interrupted run nor a
    // failed one replaces or leaves behind a file of the user's.
    std::string tmpPath;
    // For an archive, this file only proves the folder writable and is removed straight away.
    const int tmpFd = makeTempFile(folder, job.kmlName, tmpPath);
    if (tmpFd < 0)
        return failure(ConvertStatus::OutputUnwritable,
                       "cannot write in '" + folder + "': " + errnoText(errno));

    ConvertResult res;
    // The pipe path runs only when there are icons; without them the else branch writes the KML
    // alone and reports the missing archive.
    if (archive && !iconFiles(job.iconsFolder).empty()) {
        close(tmpFd);
        unlink(tmpPath.c_str());
        int fds[2];
        if (pipe(fds) != 0)
            return failure(ConvertStatus::OutputUnwritable,
                           "cannot write '" + target + "': " + errnoText(errno));
        std::atomic<bool> abortPacking{false};
        PipeSource source;
        source.fd = fds[0];
        source.abort = &abortPacking;
        zip_error_init(&source.error);
        std::string packError;
        bool packed = false;
        // The packer reads the pipe while this thread writes into it; source, packed and packError
        // are shared with it and read here only after join().
        std::thread packer([&] {
            packed = writeArchive(job.kmzPath, pipeSource, &source, job.kmlName, job.iconsFolder, packError);
            // Whatever happened, the writer must never block on a full pipe.
            char sink[65536];
            while (read(fds[0], sink, sizeof sink) > 0) {
            }
        });
        FILE *out = fdopen(fds[1], "wb");
        if (out) {
            setvbuf(out, nullptr, _IOFBF, 1 << 16);
            convertLog(job, log.get(), logSize, out, stopRequested, progress, res);
            // The flag must be set before fclose(), because closing gives the packer its end of
            // file and the callback checks the flag at that moment to refuse an incomplete KML.
            if (res.status != ConvertStatus::Ok)
                abortPacking = true;
            if (fclose(out) != 0 && res.status == ConvertStatus::Ok)
                res.status = ConvertStatus::OutputUnwritable;
        } else {
            // Without a stream, closing the write end still ends the packer's reads, and the flag
            // makes it fail.
            abortPacking = true;
            close(fds[1]);
            res.status = ConvertStatus::OutputUnwritable;
        }
        // The read end is closed only after the packer has stopped using it.
        packer.join();
        close(fds[0]);
        zip_error_fini(&source.error);
        if (res.status == ConvertStatus::OutputUnwritable && res.message.empty())
            res.message = "cannot write '" + target + "'";
        if (res.status != ConvertStatus::Ok)
            return res;
        // The KML was written in full but the archive was not made, so the log is converted again
        // into a plain KML at job.kmlPath, without progress reports.
        if (!packed) {
            // Without an archive the KML is what the user keeps: write it again as a file.
            ConvertJob kmlJob = job;
            kmlJob.kmzPath.clear();
            ConvertResult kept = runConversion(kmlJob, stopRequested, nullptr);
            if (kept.status != ConvertStatus::Ok)
                return failure(ConvertStatus::ArchiveFailed, "cannot make archive '" + job.kmzPath + "' (" +
                                                                 packError + ") nor keep the KML (" +
                                                                 kept.message + ")");
            // Even when this second run succeeds, the result is reported as ArchiveFailed, and the
            // message names the kept file.
            kept.status = ConvertStatus::ArchiveFailed;
            kept.message = "cannot make archive '" + job.kmzPath + "' (" + packError +
                           "); the KML is kept as '" + kept.output + "'";
            return kept;
        }
        res.output = job.kmzPath;
    } else {
        FilePtr out(fdopen(tmpFd, "wb"));
        if (!out) {
            close(tmpFd);
            unlink(tmpPath.c_str());
            return failure(ConvertStatus::OutputUnwritable,
                           "cannot write '" + target + "': " + errnoText(errno));
        }
        convertLog(job, log.get(), logSize, out.get(), stopRequested, progress, res);
        // errno is taken before fclose() can change it, for the message of a failed write.
        const int err = errno;
        if (fclose(out.release()) != 0 && res.status == ConvertStatus::Ok)
            res.status = ConvertStatus::OutputUnwritable;
        if (res.status != ConvertStatus::Ok) {
            // A failed or stopped run removes its temporary file and leaves any existing
            // destination untouched.
            unlink(tmpPath.c_str());
            if (res.message.empty())
                res.message = "cannot write '" + job.kmlPath + "': " + errnoText(err);
            return res;
        }
        if (rename(tmpPath.c_str(), job.kmlPath.c_str()) != 0) {
            const int rerr = errno;
            unlink(tmpPath.c_str());
            return failure(ConvertStatus::OutputUnwritable,
                           "cannot write '" + job.kmlPath + "': " + errnoText(rerr));
        }
        res.output = job.kmlPath;
        // An archive was asked for but no icon images were found, so the KML is kept and the
        // status says so.
        if (archive) {
            res.status = ConvertStatus::ArchiveFailed;
            res.message = "cannot make archive '" + job.kmzPath + "' (no icon images in '" + job.iconsFolder +
                          "'); the KML is kept as '" + job.kmlPath + "'";
            return res;
        }
    }
    // The final report, with done set, comes only from a run that ended Ok.
    if (progress)
        progress(true, res.bytesRead, res.logSize);
    return res;
}

} // namespace vantrel
