#pragma once

// The shape every fuzz target shares: the input's first byte picks how the rest is cut or read, a
// broken invariant aborts so libFuzzer keeps the input, and pieces are fed front to back.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace fuzz
{

// The first byte of an input (the shape) and the bytes behind it.
struct ShapedInput {
    ShapedInput(const uint8_t *data, size_t size)
        : valid(size >= 1), shape(valid ? data[0] : 0u),
          bytes(reinterpret_cast<const char *>(data) + (valid ? 1 : 0)), length(valid ? int(size - 1) : 0)
    {
    }

    // 1 to 64 bytes at a time, as the shape says.
    int piece() const { return int(shape % 64) + 1; }

    bool valid;
    unsigned shape;
    const char *bytes;
    int length;
};

inline void check(bool condition)
{
    if (!condition)
        std::abort();
}

// Calls f(pos, len) for consecutive pieces of at most `piece` out of `length`.
template <typename F> void forEachPiece(int length, int piece, F &&f)
{
    for (int pos = 0; pos < length; pos += piece)
        f(pos, length - pos < piece ? length - pos : piece);
}

} // namespace fuzz

// For targets over Qt code: silences Qt's diagnostics for the whole run, as the parsers' notes about
// odd fields would flood the output.
#define NIVARO_FUZZ_QUIET_QT_MESSAGES()                                                                      \
    extern "C" int LLVMFuzzerInitialize(int *, char ***)                                                     \
    {                                                                                                        \
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});               \
        return 0;                                                                                            \
    }
