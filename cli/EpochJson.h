#ifndef EPOCHJSON_H
#define EPOCHJSON_H

#include "DebugEpoch.h"
#include "NmeaEpoch.h"

#include <cstdio>
#include <cstring>
#include <memory>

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

private:
    template <size_t N> void key(const char (&name)[N])
    {
        room(N + 4);
        if (!first)
            data[used++] = ',';
        first = false;
        data[used++] = '"';
        std::memcpy(data.get() + used, name, N - 1);
        used += N - 1;
        data[used++] = '"';
        data[used++] = ':';
    }
    template <size_t N> void raw(const char (&text)[N])
    {
        room(N);
        std::memcpy(data.get() + used, text, N - 1);
        used += N - 1;
    }
    void put(char c)
    {
        room(1);
        data[used++] = c;
    }
    template <size_t N> void putInt(const char (&name)[N], int value)
    {
        key(name);
        if (value == -1)
            raw("null");
        else
            number(static_cast<long long>(value));
    }
    template <size_t N> void putByte(const char (&name)[N], quint8 value)
    {
        key(name);
        if (value == UnsetByte)
            raw("null");
        else
            number(static_cast<long long>(value));
    }
    template <size_t N> void putDouble(const char (&name)[N], double value)
    {
        key(name);
        if (value == UnsetDouble)
            raw("null");
        else
            number(value);
    }
    template <size_t N> void putHemisphere(const char (&name)[N], double value)
    {
        key(name);
        if (value == UnsetHemisphere || value == UnsetDouble)
            raw("null");
        else
            number(value);
    }
    template <size_t N> void open(const char (&name)[N])
    {
        key(name);
        put('{');
        first = true;
    }
    void openItem()
    {
        if (!first)
            put(',');
        put('{');
        first = true;
    }
    void close()
    {
        put('}');
        first = false;
    }
    void number(long long value);
    void number(double value);
    // Makes room for n more bytes, writing out what is collected when the buffer is full.
    void room(size_t n)
    {
        if (used + n > capacity)
            makeRoom(n);
    }
    void makeRoom(size_t n);
    void writeOut();

    std::FILE *out;
    std::unique_ptr<char[]> data;
    size_t used = 0;
    size_t capacity = 0;
    bool first = true;
    bool writeFailed = false;
};

#endif // EPOCHJSON_H
