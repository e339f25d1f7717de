#ifndef EPOCHJSON_H
#define EPOCHJSON_H

#include "DebugEpoch.h"
#include "NmeaEpoch.h"

#include <cstdio>
#include <string>

// Writes epoch records as one JSON object per line. Keys are the record's member names; unset
// values (int -1, byte 127, the largest double, hemisphere 127.0) and non-finite doubles are null;
// doubles are written in their shortest form that reads back to the same value. Output collects in
// a large buffer and goes to the file in big writes.
class EpochJsonWriter
{
public:
    explicit EpochJsonWriter(std::FILE *out);
    ~EpochJsonWriter();

    void writeNmea(long long index, const NmeaEpoch &epoch);
    void writeDebug(long long index, const DebugEpoch &epoch);

    // Writes what is buffered; false once any write failed.
    bool flush();
    bool failed() const { return writeFailed; }

    // The text collected so far (tests).
    const std::string &pending() const { return buffer; }

private:
    void key(const char *name);
    void putInt(const char *name, int value);
    void putRawInt(const char *name, long long value);
    void putByte(const char *name, quint8 value);
    void putDouble(const char *name, double value);
    void putHemisphere(const char *name, double value);
    void putBool(const char *name, bool value);
    void putNull();
    void number(long long value);
    void number(double value);
    void open(const char *name);
    void close();
    void maybeFlush();

    std::FILE *out;
    std::string buffer;
    bool first = true;
    bool writeFailed = false;
};

#endif // EPOCHJSON_H
