/*
 * Implements EpochJsonWriter's buffered output, its number formatting and the two record layouts.
 * Every helper reserves space with room() before writing into data at used. When the buffer would
 * overflow, makeRoom writes the collected bytes to the file and grows the buffer only if a single
 * request exceeds its capacity. The first flag carries comma placement across key, open, openItem
 * and close, so each record starts with raw text followed by first = false. Write errors are kept
 * in writeFailed rather than reported by the failing call, and flush reports them.
 */
#include "EpochJson.h"

#include <charconv>
#include <cmath>

namespace
{
// 4 << 20 is 4194304 bytes (4 MiB), allocated once in the constructor.
constexpr size_t BufferSize = 4 << 20;
}

EpochJsonWriter::EpochJsonWriter(std::FILE *out) : out(out), data(new char[BufferSize]), capacity(BufferSize)
{
}

// Buffered output is still written when the writer goes out of scope, but a failure at this point
// can no longer reach the caller.
EpochJsonWriter::~EpochJsonWriter()
{
    flush();
}

// A short fwrite marks the writer failed, but the buffer is emptied either way, so later writes
// start again at offset zero; with a null out the bytes are simply dropped.
void EpochJsonWriter::writeOut()
{
    if (used > 0 && out && std::fwrite(data.get(), 1, used, out) != used)
        writeFailed = true;
    used = 0;
}

// Reached only when used + n > capacity. After writeOut the buffer is empty and holds any n up to
// capacity; only a larger request replaces it with one of exactly n bytes, which loses nothing
// because used is already 0.
void EpochJsonWriter::makeRoom(size_t n)
{
    writeOut();
    if (n > capacity) {
        data.reset(new char[n]);
        capacity = n;
    }
}

// Returns false if any earlier write or this fflush failed; the flag never resets.
bool EpochJsonWriter::flush()
{
    writeOut();
    if (out && std::fflush(out) != 0)
        writeFailed = true;
    return !writeFailed;
}

void EpochJsonWriter::number(long long value)
{
    // 24 bytes hold any long long: at most 19 digits plus a sign.
    room(24);
    char *at = data.get() + used;
    const auto r = std::to_chars(at, at + 24, value);
    used += size_t(r.ptr - at);
}

// Doubles outside the whole-number shortcut go through std::to_chars with no format, which gives
// the shortest text that parses back to the same value; 32 bytes covers its longest output.
void EpochJsonWriter::number(double value)
{
    if (!std::isfinite(value)) {
        raw("null");
        return;
    }
    room(32);
    char *at = data.get() + used;
    // Most values are whole (elevations, azimuths, C/N0): below 1e5 their shortest form is the
    // integer's digits, which are much cheaper to make. -0 keeps its sign through the general form.
    if (value > -1e5 && value < 1e5) {
        const int whole = int(value);
        // Example: 42.0 passes and is written "42"; 42.5 fails the equality and takes the general
        // form.
        if (double(whole) == value && (whole != 0 || !std::signbit(value))) {
            const auto r = std::to_chars(at, at + 32, whole);
            used += size_t(r.ptr - at);
            return;
        }
    }
    const auto r = std::to_chars(at, at + 32, value);
    used += size_t(r.ptr - at);
}

void EpochJsonWriter::writeNmea(long long index, const NmeaEpoch &e)
{
    // Each record opens its object with raw text and sets first to false, so the next key gets a
    // leading comma.
    raw("{\"type\":\"nmea\"");
    first = false;
    key("index");
    number(index);

    const NmeaRmc &r = e.rmc;
    // open writes "rmc":{ and resets first; close writes } and sets first false, so consecutive
    // sections are separated by commas.
    open("rmc");
    putInt("hour", r.hour);
    putInt("minute", r.minute);
    putInt("second", r.second);
    putInt("millisecond", r.millisecond);
    putByte("status", r.status);
    putDouble("latitude", r.latitude);
    // RMC and GLL hemispheres go through putHemisphere, which also treats the hemisphere's own
    // unset value as null; GGA's hemispheres are written as bytes.
    putHemisphere("latHemisphere", r.latHemisphere);
    putDouble("longitude", r.longitude);
    putHemisphere("lonHemisphere", r.lonHemisphere);
    putDouble("speedKnots", r.speedKnots);
    putDouble("courseDeg", r.courseDeg);
    putInt("day", r.day);
    putInt("month", r.month);
    putInt("year", r.year);
    putDouble("magneticVariation", r.magneticVariation);
    putByte("magneticVariationDir", r.magneticVariationDir);
    putByte("modeIndicator", r.modeIndicator);
    close();

    const NmeaVtg &v = e.vtg;
    open("vtg");
    putDouble("courseTrue", v.courseTrue);
    putByte("courseTrueRef", v.courseTrueRef);
    putDouble("courseMagnetic", v.courseMagnetic);
    putByte("courseMagneticRef", v.courseMagneticRef);
    putDouble("speedKnots", v.speedKnots);
    putByte("speedKnotsUnit", v.speedKnotsUnit);
    putDouble("speedKmh", v.speedKmh);
    putByte("speedKmhUnit", v.speedKmhUnit);
    putByte("modeIndicator", v.modeIndicator);
    close();

    const NmeaGga &g = e.gga;
    open("gga");
    putInt("hour", g.hour);
    putInt("minute", g.minute);
    putInt("second", g.second);
    putInt("millisecond", g.millisecond);
    putDouble("latitude", g.latitude);
    putByte("latHemisphere", g.latHemisphere);
    putDouble("longitude", g.longitude);
    putByte("lonHemisphere", g.lonHemisphere);
    putByte("quality", g.quality);
    putInt("satellitesUsed", g.satellitesUsed);
    putDouble("hdop", g.hdop);
    putDouble("altitude", g.altitude);
    putByte("altitudeUnit", g.altitudeUnit);
    putDouble("geoidSeparation", g.geoidSeparation);
    putByte("geoidSeparationUnit", g.geoidSeparationUnit);
    putDouble("diffAge", g.diffAge);
    putInt("diffStationId", g.diffStationId);
    close();

    open("gsa");
    putByte("selectionMode", e.gsa.selectionMode);
    putByte("fixType", e.gsa.fixType);
    putDouble("pdop", e.gsa.pdop);
    putDouble("hdop", e.gsa.hdop);
    putDouble("vdop", e.gsa.vdop);
    close();

    open("gsv");
    putInt("totalMessages", e.gsv.totalMessages);
    putInt("messageNumber", e.gsv.messageNumber);
    putInt("satellitesInView", e.gsv.satellitesInView);
    close();

    const NmeaGll &l = e.gll;
    open("gll");
    putDouble("latitude", l.latitude);
    putHemisphere("latHemisphere", l.latHemisphere);
    putDouble("longitude", l.longitude);
    putHemisphere("lonHemisphere", l.lonHemisphere);
    putInt("hour", l.hour);
    putInt("minute", l.minute);
    putInt("second", l.second);
    putInt("millisecond", l.millisecond);
    putByte("status", l.status);
    putByte("modeIndicator", l.modeIndicator);
    close();

    // Satellites become an array of objects; first is reset after the bracket so the first
    // openItem adds no comma.
    key("satellites");
    put('[');
    first = true;
    for (auto it = e.satellites.constBegin(); it != e.satellites.constEnd(); ++it) {
        openItem();
        key("key");
        // Keys are made of digits, ':' and '-' only: nothing to escape.
        const QString &k = it.key();
        // Reserves the key's length plus two quotes; a character at or above 0x80 would be written
        // as '?'.
        room(size_t(k.size()) + 2);
        // key("key") has already written the "key": name, so this quoted text is its value.
        data[used++] = '"';
        for (QChar c : k)
            data[used++] = char(c.unicode() < 0x80 ? c.unicode() : '?');
        data[used++] = '"';
        const SatInfo &s = it.value();
        putInt("systemCode", s.systemCode);
        putInt("prn", s.prn);
        putDouble("elevationDeg", s.elevationDeg);
        putDouble("azimuthDeg", s.azimuthDeg);
        putDouble("cn0", s.cn0);
        putDouble("cn0Secondary", s.cn0Secondary);
        key("usedInFix");
        if (s.usedInFix)
            raw("true");
        else
            raw("false");
        close();
    }
    put(']');
    // With first false after the array, ttffMs gets its separating comma.
    first = false;

    putDouble("ttffMs", e.ttffMs);
    raw("}\n");
}

void EpochJsonWriter::writeDebug(long long index, const DebugEpoch &e)
{
    raw("{\"type\":\"debug\"");
    first = false;
    key("index");
    number(index);
    putInt("pdataCount", e.pdataCount);
    putInt("pdataValue", e.pdataValue);
    putInt("pmendValue", e.pmendValue);
    putInt("pmendEpoch", e.pmendEpoch);
    putInt("fifoOverflow", e.fifoOverflow);
    putInt("gpsFifo", e.gpsFifo);
    putInt("bdsFifo", e.bdsFifo);
    key("channels");
    put('[');
    first = true;
    // Channels whose channel number is -1 are left out of the array.
    for (const ChannelStatus &c : e.channels) {
        if (c.channel == -1)
            continue;
        openItem();
        putInt("channel", c.channel);
        putInt("slotNumber", c.slotNumber);
        putInt("signalType", c.signalType);
        putDouble("carrierOffset", c.carrierOffset);
        putDouble("scaled5", c.scaled5);
        putDouble("value6", c.value6);
        putDouble("value7", c.value7);
        putDouble("codeOffset", c.codeOffset);
        putDouble("scaled9", c.scaled9);
        putDouble("value10", c.value10);
        putInt("hexFlags", c.hexFlags);
        putDouble("value12", c.value12);
        putDouble("value13", c.value13);
        putDouble("value14", c.value14);
        putDouble("value15", c.value15);
        putDouble("value16", c.value16);
        putInt("count17", c.count17);
        putDouble("value18", c.value18);
        close();
    }
    // The array's bracket and the record's brace are written together, so channels is always the
    // last key of a debug record.
    raw("]}\n");
    first = false;
}
