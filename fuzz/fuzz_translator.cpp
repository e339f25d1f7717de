// Feeds arbitrary bytes to the frame translator, whole and in pieces of varying size chosen by the
// input's first byte. The translated stream must not depend on how the bytes were cut, no call may
// write more than the output bound allows, and a flush must empty the translator.
#include "CQRVBinTrstor.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{

std::vector<char> &outputBuffer()
{
    static std::vector<char> buffer(CQRVBinTrstor::OutputCapacity);
    return buffer;
}

void check(bool condition)
{
    if (!condition)
        std::abort();
}

// Translates data in pieces of the given sizes (cycled) and returns the whole output, flushed.
std::vector<char> run(const char *data, int size, const std::vector<int> &pieces)
{
    CQRVBinTrstor translator;
    std::vector<char> &out = outputBuffer();
    std::vector<char> all;
    for (int pos = 0, i = 0; pos < size; ++i) {
        const int n = std::min(pieces[size_t(i) % pieces.size()], size - pos);
        const int held = translator.pendingBytes();
        int length = -1;
        check(translator.translate(n, data + pos, &length, out.data()) == 0);
        check(length >= 0 && length <= CQRVBinTrstor::OutputCapacity - 1);
        check(length <= CQRVBinTrstor::MaxExpansion * (held + n));
        check(translator.pendingBytes() < CQRVBinTrstor::FrameCapacity);
        all.insert(all.end(), out.begin(), out.begin() + length);
        pos += n;
    }
    int length = -1;
    translator.flush(&length, out.data());
    check(length >= 0 && length < CQRVBinTrstor::FrameCapacity && translator.pendingBytes() == 0);
    all.insert(all.end(), out.begin(), out.begin() + length);
    return all;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1 || size > size_t(CQRVBinTrstor::SliceInputBytes))
        return 0;
    const unsigned shape = data[0];
    const char *bytes = reinterpret_cast<const char *>(data + 1);
    const int length = int(size - 1);

    const std::vector<char> whole = run(bytes, length, {length > 0 ? length : 1});
    std::vector<int> pieces;
    for (unsigned i = 0, seed = shape * 2654435761u + 1; i < 7; ++i) {
        seed = seed * 1103515245u + 12345u;
        pieces.push_back(1 + int((seed >> 16) % ((shape & 0x80) ? 8u : 700u)));
    }
    check(run(bytes, length, pieces) == whole);
    return 0;
}
