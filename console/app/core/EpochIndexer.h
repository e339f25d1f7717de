#ifndef EPOCHINDEXER_H
#define EPOCHINDEXER_H

#include <QByteArray>
#include <QString>

#include <atomic>
#include <functional>
#include <vector>

// Splits a log into replay epochs. A sample block picks the split marker; the whole file is then
// scanned block by block, and every line holding the marker ends an epoch. Touches no widget and
// no shared state besides what it is given, so it runs on the loading thread as well as in
// nivaro-cli and the benchmark.
class EpochIndexer
{
public:
    // The log is read in blocks of this size, by the indexer and by the replay.
    static constexpr qint64 BlockSize = 20971520;

    struct Outcome {
        // 1 when at least one epoch was found, -1 otherwise (no marker, cancelled early, failure).
        int result = -1;
        bool markerIsGGA = false;
        QByteArray marker; // empty when the sample holds none
        // The sentence that ends an epoch for the NMEA decoder: "GGA" when markerIsGGA or when the
        // sample holds no "RMC," at all (an RMC-less log would otherwise decode nothing), else "RMC".
        QByteArray replayEpochMarker = "RMC";
        qint64 fileSize = 0;
        // Set when the indexing failed; shown as a warning box with this title.
        QString errorTitle;
        QString errorText;
    };

    // True when the first "RMC," of the sample is an RMC of 13 data fields followed directly by a
    // GGA sentence, and the sample's first "GGA" lies after it.
    static bool markerIsGGA(const QByteArray &sample);
    // The first of "$PMEND", "$BDEND", "DHV", "GGA" the sample holds (only "GGA" when ggaOnly);
    // empty when none.
    static QByteArray splitMarker(const QByteArray &sample, bool ggaOnly);

    // Fills index with 0, 0 and the offset after every line holding the marker. cancel (may be
    // null) is polled between blocks; progress (may be empty) gets 0..1000 after each block.
    static Outcome run(const QString &path, std::vector<qint64> &index, const std::atomic<bool> *cancel,
                       const std::function<void(int)> &progress);
};

#endif // EPOCHINDEXER_H
