#ifndef RECEIVERSTATE_H
#define RECEIVERSTATE_H

// The receiver state shared by the whole console: what every view reads and the few values the
// decoders and the main window exchange. Everything here belongs to the GUI thread unless noted.

#include "DebugEpoch.h"
#include "NmeaEpoch.h"

#include <QString>

#include <memory>
#include <vector>

// A fixed window of the newest Size records: index 0 is the oldest, index Size - 1 the newest.
// Stored as a ring, so a push copies one record instead of shifting the whole window; the debug
// records are 16 KiB each and a push happens for every epoch of a log.
template <typename Record, int Size = 301> class EpochHistory
{
public:
    static constexpr int Count = Size;
    static constexpr int Newest = Size - 1;

    EpochHistory() : records(new Record[Size]) {}

    const Record &operator[](int index) const { return records[slot(index)]; }
    const Record &at(int index) const { return records[slot(index)]; }
    const Record &newest() const { return records[slot(Newest)]; }

    // Appends one record as the newest; the oldest drops out.
    void push(const Record &record)
    {
        records[head] = record;
        head = (head + 1) % Size;
    }

    // Appends k records in order (the last given becomes the newest). With k >= Size the window
    // holds the last Size of them.
    void pushEpochs(const Record *given, int k)
    {
        if (k <= 0)
            return;
        if (k >= Size) {
            given += k - Size;
            k = Size;
        }
        for (int i = 0; i < k; ++i)
            push(given[i]);
    }

    // Puts one record in front as the oldest; the newest drops out.
    void pushFront(const Record &record)
    {
        head = (head + Size - 1) % Size;
        records[head] = record;
    }

    // All entries back to `blank`.
    void clear(const Record &blank = Record())
    {
        for (int i = 0; i < Size; ++i)
            records[i] = blank;
        head = 0;
    }

private:
    int slot(int index) const { return (head + index) % Size; }

    std::unique_ptr<Record[]> records;
    int head = 0; // slot of index 0, which is also where the next push goes
};

using NmeaHistory = EpochHistory<NmeaEpoch>;
using DebugHistory = EpochHistory<DebugEpoch>;

// Written by the main window each time it refreshes its status bar, by the replay and by nivaro-cli;
// read by the NMEA decoder. 0 idle, 1 realtime, 2 replay; 255 until first published.
extern quint8 runMode;

// Sentence type that ends an epoch in replay ("RMC" or "GGA"). Written by the log loader, read by
// the NMEA decoder.
extern QString replayEpochMarker;

// Set to 1 by the NMEA decoder whenever it meets a sentence of the replayEpochMarker type; read and
// cleared by the map view.
extern int markerSeen;

// Time-to-first-fix clock, owned by the NMEA decoder: started by a restart banner (ttffStart >= 0,
// milliseconds of ttffClock), stopped by the first fix after it (ttffMs >= 0, ttffStart -1 again).
// ttffBanners counts the banners seen, so a tool can tell whether one came since its own reset.
extern qint64 ttffStart;
extern double ttffMs;
extern quint32 ttffBanners;

// Monotonic milliseconds for the TTFF clock (a change of the time of day cannot shift a TTFF).
// Tests replace it; everyone else leaves it alone.
extern qint64 (*ttffClock)();
qint64 monotonicMs();

// A fix just decoded was judged older than the restart (still on its way when the receiver was
// reset): if it stopped the clock, the clock runs on from its banner as if that fix never came.
void resumeTtffClock();

// A GGA fix quality that reports a position: set and not 0.
inline bool isFixQuality(quint8 quality)
{
    return quality != 0 && quality != UnsetByte;
}

// Newest decoded NMEA epochs, pushed by the text routing and rebuilt by the replay. Views read
// entry 300 when NMEAMessageReceived() tells them to.
extern NmeaHistory NmeaEpochHistory;

// Newest decoded diagnostic epochs, pushed by the text routing and rebuilt by the replay; read by
// the channel-information view and the status bar.
extern DebugHistory DebugEpochHistory;

// The unset NMEA record (every field unset, ttffMs 0.0).
const NmeaEpoch &unsetNmeaEpoch();
const DebugEpoch &unsetDebugEpoch();

// Many receivers send GSV only every few epochs. An epoch without one takes the satellites in view
// of `previous` when that one had GSV (or kept it), with the used flags of its own GSA when it has
// one; so the sky and C/N0 views do not empty between two GSV sets.
void keepSatellitesInView(NmeaEpoch &epoch, const NmeaEpoch &previous);

// k = 1 appends one record; k = 301 replaces the whole history (the last given becomes entry 300).
void pushEpochs(const NmeaEpoch *records, int k);
void clearEpochHistory();
void pushDebugEpochs(const DebugEpoch *records, int k);
void clearDebugEpochHistory();

// ---- Replay index ------------------------------------------------------------------------------
// The epochs of a loaded log: entries 0 and 1 are 0, every further entry is the byte offset just
// after a line holding the split marker; epoch k is the bytes [EpochIndex[k], EpochIndex[k + 1]).
// Written by the log indexing thread, read by the GUI thread only after that thread has finished.
extern std::vector<qint64> EpochIndex;
// ------------------------------------------------------------------------------------------------

#endif // RECEIVERSTATE_H
