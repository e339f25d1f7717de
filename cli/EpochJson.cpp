#include "EpochJson.h"

#include <charconv>
#include <cmath>

namespace
{
constexpr size_t FlushAt = 4 << 20;
}

EpochJsonWriter::EpochJsonWriter(std::FILE *out) : out(out)
{
    buffer.reserve(FlushAt + (1 << 20));
}

EpochJsonWriter::~EpochJsonWriter()
{
    flush();
}

bool EpochJsonWriter::flush()
{
    if (!buffer.empty() && out) {
        if (std::fwrite(buffer.data(), 1, buffer.size(), out) != buffer.size())
            writeFailed = true;
        buffer.clear();
    }
    if (out && std::fflush(out) != 0)
        writeFailed = true;
    return !writeFailed;
}

void EpochJsonWriter::maybeFlush()
{
    if (buffer.size() >= FlushAt && out) {
        if (std::fwrite(buffer.data(), 1, buffer.size(), out) != buffer.size())
            writeFailed = true;
        buffer.clear();
    }
}

void EpochJsonWriter::key(const char *name)
{
    if (!first)
        buffer += ',';
    first = false;
    buffer += '"';
    buffer += name;
    buffer += "\":";
}

void EpochJsonWriter::open(const char *name)
{
    if (name)
        key(name);
    else if (!first)
        buffer += ',';
    buffer += '{';
    first = true;
}

void EpochJsonWriter::close()
{
    buffer += '}';
    first = false;
}

void EpochJsonWriter::putNull()
{
    buffer += "null";
}

void EpochJsonWriter::number(long long value)
{
    char digits[24];
    const auto r = std::to_chars(digits, digits + sizeof digits, value);
    buffer.append(digits, size_t(r.ptr - digits));
}

void EpochJsonWriter::number(double value)
{
    if (!std::isfinite(value)) {
        putNull();
        return;
    }
    char digits[32];
    const auto r = std::to_chars(digits, digits + sizeof digits, value);
    buffer.append(digits, size_t(r.ptr - digits));
}

void EpochJsonWriter::putInt(const char *name, int value)
{
    key(name);
    if (value == -1)
        putNull();
    else
        number(static_cast<long long>(value));
}

void EpochJsonWriter::putRawInt(const char *name, long long value)
{
    key(name);
    number(value);
}

void EpochJsonWriter::putByte(const char *name, quint8 value)
{
    key(name);
    if (value == UnsetByte)
        putNull();
    else
        number(static_cast<long long>(value));
}

void EpochJsonWriter::putDouble(const char *name, double value)
{
    key(name);
    if (value == UnsetDouble)
        putNull();
    else
        number(value);
}

void EpochJsonWriter::putHemisphere(const char *name, double value)
{
    key(name);
    if (value == UnsetHemisphere || value == UnsetDouble)
        putNull();
    else
        number(value);
}

void EpochJsonWriter::putBool(const char *name, bool value)
{
    key(name);
    buffer += value ? "true" : "false";
}

void EpochJsonWriter::writeNmea(long long index, const NmeaEpoch &e)
{
    first = true;
    buffer += "{\"type\":\"nmea\"";
    first = false;
    putRawInt("index", index);

    const NmeaRmc &r = e.rmc;
    open("rmc");
    putInt("hour", r.hour);
    putInt("minute", r.minute);
    putInt("second", r.second);
    putInt("millisecond", r.millisecond);
    putByte("status", r.status);
    putDouble("latitude", r.latitude);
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

    key("satellites");
    buffer += '[';
    first = true;
    for (auto it = e.satellites.constBegin(); it != e.satellites.constEnd(); ++it) {
        open(nullptr);
        key("key");
        buffer += '"';
        // Keys are made of digits, ':' and '-' only.
        buffer += it.key().toStdString();
        buffer += '"';
        const SatInfo &s = it.value();
        putInt("systemCode", s.systemCode);
        putInt("prn", s.prn);
        putDouble("elevationDeg", s.elevationDeg);
        putDouble("azimuthDeg", s.azimuthDeg);
        putDouble("cn0", s.cn0);
        putDouble("cn0Secondary", s.cn0Secondary);
        putBool("usedInFix", s.usedInFix);
        close();
    }
    buffer += ']';
    first = false;

    putDouble("ttffMs", e.ttffMs);
    buffer += "}\n";
    maybeFlush();
}

void EpochJsonWriter::writeDebug(long long index, const DebugEpoch &e)
{
    first = true;
    buffer += "{\"type\":\"debug\"";
    first = false;
    putRawInt("index", index);
    putInt("pdataCount", e.pdataCount);
    putInt("pdataValue", e.pdataValue);
    putInt("pmendValue", e.pmendValue);
    putInt("pmendEpoch", e.pmendEpoch);
    putInt("fifoOverflow", e.fifoOverflow);
    putInt("gpsFifo", e.gpsFifo);
    putInt("bdsFifo", e.bdsFifo);
    key("channels");
    buffer += '[';
    first = true;
    for (const ChannelStatus &c : e.channels) {
        if (c.channel == -1)
            continue;
        open(nullptr);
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
    buffer += ']';
    buffer += "}\n";
    first = false;
    maybeFlush();
}
