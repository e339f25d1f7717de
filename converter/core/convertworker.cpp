#include "convertworker.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <memory>
#include <sys/stat.h>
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
    explicit PieceReader(FILE *f) : m_file(f), m_buf(kBlock) {}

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
        if (m_end - m_pos < kPieceChars && !m_eof)
            refill();
        const size_t avail = std::min(m_end - m_pos, kPieceChars);
        if (avail == 0)
            return 0;
        const char *p = m_buf.data() + m_pos;
        const char *nl = static_cast<const char *>(memchr(p, '\n', avail));
        size_t n = nl ? static_cast<size_t>(nl - p) + 1 : avail;
        if (!nl && n == kPieceChars) {
            // A line longer than one piece: end the piece before its last '$', so a sentence
            // that follows binary data on the same line arrives whole in the next piece.
            for (size_t k = n - 1; k > 0; --k) {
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
    if (kmlOnly) {
        job.kmlPath = output.empty() ? folder + "/" + job.kmlName : output;
    } else {
        job.kmzPath = output.empty() ? folder + "/" + title + ".kmz" : output;
        job.kmlPath = folderOf(job.kmzPath) + "/" + job.kmlName;
    }
    return job;
}

bool makeKmz(const std::string &kmzPath, const std::string &kmlFile, const std::string &kmlName,
             const std::string &iconsFolder, std::string &error)
{
    std::vector<std::string> icons;
    if (DIR *dir = opendir(iconsFolder.c_str())) {
        while (dirent *ent = readdir(dir)) {
            const std::string name = ent->d_name;
            if (name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0)
                icons.push_back(name);
        }
        closedir(dir);
    }
    if (icons.empty()) {
        error = "no icon images in '" + iconsFolder + "'";
        return false;
    }
    std::sort(icons.begin(), icons.end());

    int zerr = 0;
    zip_t *za = zip_open(kmzPath.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &zerr);
    if (!za) {
        zip_error_t ze;
        zip_error_init_with_code(&ze, zerr);
        error = zip_error_strerror(&ze);
        zip_error_fini(&ze);
        return false;
    }
    auto fail = [&]() {
        error = zip_strerror(za);
        zip_discard(za);
        return false;
    };
    zip_source_t *src = zip_source_file(za, kmlFile.c_str(), 0, -1);
    if (!src)
        return fail();
    const zip_int64_t kmlIndex = zip_file_add(za, kmlName.c_str(), src, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
    if (kmlIndex < 0) {
        zip_source_free(src);
        return fail();
    }
    // Fast deflate: the text compresses well at level 1 and big logs stay quick.
    zip_set_file_compression(za, static_cast<zip_uint64_t>(kmlIndex), ZIP_CM_DEFLATE, 1);
    const std::string prefix = std::string(kIconsFolder) + "/";
    if (zip_dir_add(za, kIconsFolder, ZIP_FL_ENC_UTF_8) < 0)
        return fail();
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
    if (zip_close(za) < 0)
        return fail();
    return true;
}

ConvertResult runConversion(const ConvertJob &job, const std::atomic<bool> *stopRequested,
                            const ProgressFn &progress)
{
    ConvertResult res;
    auto stopped = [&]() { return stopRequested && stopRequested->load(std::memory_order_relaxed); };

    FilePtr log(fopen(job.logPath.c_str(), "rb"));
    if (!log) {
        res.status = ConvertStatus::LogUnreadable;
        res.message = "cannot read log '" + job.logPath + "': " + errnoText(errno);
        return res;
    }
    struct stat st {
    };
    if (fstat(fileno(log.get()), &st) != 0 || S_ISDIR(st.st_mode)) {
        res.status = ConvertStatus::LogUnreadable;
        res.message =
            "cannot read log '" + job.logPath + "': " + errnoText(S_ISDIR(st.st_mode) ? EISDIR : errno);
        return res;
    }

    // The KML is written under a temporary name beside its destination, so neither an
    // interrupted run nor packing replaces or leaves behind a file of the user's.
    const std::string tmpDir = folderOf(job.kmzPath.empty() ? job.kmlPath : job.kmzPath);
    std::string tmpPath = tmpDir + "/." + job.kmlName + ".XXXXXX";
    std::vector<char> tmpl(tmpPath.begin(), tmpPath.end());
    tmpl.push_back('\0');
    const int fd = mkstemp(tmpl.data());
    if (fd < 0) {
        res.status = ConvertStatus::OutputUnwritable;
        res.message = "cannot write in '" + tmpDir + "': " + errnoText(errno);
        return res;
    }
    tmpPath = tmpl.data();
    fchmod(
        fd, 0644 & ~[] {
            const mode_t m = umask(0);
            umask(m);
            return m;
        }());
    FilePtr kml(fdopen(fd, "wb"));
    if (!kml) {
        close(fd);
        unlink(tmpPath.c_str());
        res.status = ConvertStatus::OutputUnwritable;
        res.message = "cannot write '" + tmpPath + "': " + errnoText(errno);
        return res;
    }
    auto writeFailed = [&](int err) {
        kml.reset();
        unlink(tmpPath.c_str());
        res.status = ConvertStatus::OutputUnwritable;
        res.message =
            "cannot write '" + (job.kmzPath.empty() ? job.kmlPath : job.kmzPath) + "': " + errnoText(err);
        return res;
    };

    CNemaDecoder reader;
    CKmlWriter writer(job.options);
    if (!writeKmlHeader(kml.get(), job.options))
        return writeFailed(errno);

    res.logSize = static_cast<uint64_t>(st.st_size);
    PieceReader pieces(log.get());

    // Logs with SNRSTAT near the start anchor their epochs on INSPVA or SNRSTAT.
    bool hasSnrStat = false;
    {
        const char *p;
        size_t n;
        int lines = 0;
        bool lineStart = true;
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
    NemaEpoch *previous = new NemaEpoch;
    std::unique_ptr<NemaEpoch> previousOwner(previous);
    previous->clear();
    bool firstPlotted = false;
    bool fileOk = true;

    auto flush = [&]() {
        if (!staging.empty()) {
            if (fwrite(staging.data(), 1, staging.size(), kml.get()) != staging.size())
                fileOk = false;
            staging.clear();
        }
    };
    auto plotIfValid = [&]() {
        NemaEpoch &e = reader.epoch();
        if (!reader.epochIsValid(e))
            return; // a rejected epoch keeps its data for the next one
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
    while (!stopped()) {
        n = pieces.next(p);
        if (n == 0)
            break;
        res.bytesRead += n;
        if (++count % kProgressPieces == 0 && progress)
            progress(false, res.bytesRead, res.logSize);
        if (reader.feedLine(p, n) == 2) {
            plotIfValid();
            reader.feedLine(p, n);
        }
        if (!fileOk)
            break;
    }
    if (pieces.failed()) {
        const int err = errno;
        kml.reset();
        unlink(tmpPath.c_str());
        res.status = ConvertStatus::LogUnreadable;
        res.message = "cannot read log '" + job.logPath + "': " + errnoText(err);
        return res;
    }
    if (stopped()) {
        kml.reset();
        unlink(tmpPath.c_str());
        res.status = ConvertStatus::Stopped;
        res.message = "conversion stopped";
        return res;
    }
    // The epoch still open at the end of the log is judged like every other one.
    if (reader.epochOpen())
        plotIfValid();
    flush();
    if (!fileOk || !writeKmlFooter(kml.get(), job.options, firstPlotted ? previous : nullptr) ||
        fflush(kml.get()) != 0 || ferror(kml.get()))
        return writeFailed(errno);
    if (fclose(kml.release()) != 0)
        return writeFailed(errno);
    log.reset();

    if (job.kmzPath.empty()) {
        if (rename(tmpPath.c_str(), job.kmlPath.c_str()) != 0) {
            const int err = errno;
            unlink(tmpPath.c_str());
            res.status = ConvertStatus::OutputUnwritable;
            res.message = "cannot write '" + job.kmlPath + "': " + errnoText(err);
            return res;
        }
        res.output = job.kmlPath;
    } else {
        std::string error;
        if (makeKmz(job.kmzPath, tmpPath, job.kmlName, job.iconsFolder, error)) {
            unlink(tmpPath.c_str());
            res.output = job.kmzPath;
        } else {
            // Without an archive the KML is what the user keeps.
            std::string kept = job.kmlPath;
            if (rename(tmpPath.c_str(), kept.c_str()) != 0)
                kept = tmpPath;
            res.status = ConvertStatus::ArchiveFailed;
            res.output = kept;
            res.message = "cannot make archive '" + job.kmzPath + "' (" + error + "); the KML is kept as '" +
                          kept + "'";
        }
    }
    if (progress)
        progress(true, res.bytesRead, res.logSize);
    return res;
}

} // namespace vantrel
