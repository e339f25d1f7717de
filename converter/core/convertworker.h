// One conversion from log to KML and KMZ archive, without any user interface.
#pragma once

#include "kmlwriter.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

namespace vantrel
{

struct ConvertJob {
    std::string logPath;
    std::string kmlPath;     // the KML when no archive is made, or when making it fails
    std::string kmzPath;     // empty: KML only
    std::string kmlName;     // the KML's name inside the archive
    std::string iconsFolder; // images packed under "ICONS/"
    PlotOptions options;
};

// Paths of a conversion the way the dialog forms them: everything next to the log unless
// an output is given.
ConvertJob makeJob(const std::string &logPath, const std::string &output, bool kmlOnly,
                   const std::string &iconsFolder);

std::string folderOf(const std::string &path);
std::string titleOf(const std::string &path);

enum class ConvertStatus { Ok, LogUnreadable, OutputUnwritable, ArchiveFailed, Stopped };

struct ConvertResult {
    ConvertStatus status = ConvertStatus::Ok;
    std::string message; // one line, for the user
    std::string output;  // the file the user gets (archive, or KML)
    int epochs = 0;
    uint64_t bytesRead = 0;
    uint64_t logSize = 0;
};

// Progress: done flag, bytes read, log size. Called on the converting thread.
using ProgressFn = std::function<void(bool, uint64_t, uint64_t)>;

// Pieces between two progress reports.
constexpr int kProgressPieces = 201;
// A line arrives in pieces of at most this many characters. A longer line (binary data before a
// sentence) is cut before its last '$', so a sentence of up to this length still arrives whole;
// a longer sentence is read from its first piece only, and that fails its checksum.
constexpr size_t kPieceChars = 254;

ConvertResult runConversion(const ConvertJob &job, const std::atomic<bool> *stopRequested,
                            const ProgressFn &progress);

// Packs the KML file (as kmlName) and every image of iconsFolder (under "ICONS/") into kmzPath.
bool makeKmz(const std::string &kmzPath, const std::string &kmlFile, const std::string &kmlName,
             const std::string &iconsFolder, std::string &error);

} // namespace vantrel
