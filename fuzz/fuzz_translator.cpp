// Feeds arbitrary bytes to the frame translator, whole and in pieces of varying size chosen by the
// input's first byte. The translated stream must not depend on how the bytes were cut, no call may
// write more than the output bound allows, and a flush must empty the translator.
//
// Mutations almost never keep a frame's CRC right, so for half of the inputs every frame candidate
// gets a correct CRC first: that lets the fuzzer reach the field parsers with arbitrary counts and
// widths.
#include "CQRVBinTrstor.h"
#include "Crc24q.h"
#include "FuzzHarness.h"

#include <cstring>
#include <vector>

using fuzz::check;

namespace
{

std::vector<char> &outputBuffer()
{
    static std::vector<char> buffer(CQRVBinTrstor::OutputCapacity);
    return buffer;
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

// Gives each frame candidate (0xE5, known id, length that fits) a correct CRC, front to back.
void fixCrcs(std::vector<unsigned char> &bytes)
{
    static const unsigned char ids[] = {0x00, 0x01, 0x10, 0x21, 0x22, 0x31};
    const int size = int(bytes.size());
    for (int i = 0; i + 4 <= size;) {
        const int length = (bytes[size_t(i) + 2] << 8) | bytes[size_t(i) + 3];
        if (bytes[size_t(i)] != 0xE5 || !std::memchr(ids, bytes[size_t(i) + 1], sizeof ids) ||
            length > CQRVBinTrstor::MaxPayloadLength || i + length + 7 > size) {
            ++i;
            continue;
        }
        const quint32 crc = crc24q(bytes.data() + i, length + 4);
        bytes[size_t(i + length + 4)] = (crc >> 16) & 0xFF;
        bytes[size_t(i + length + 5)] = (crc >> 8) & 0xFF;
        bytes[size_t(i + length + 6)] = crc & 0xFF;
        i += length + 7;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const fuzz::ShapedInput in(data, size);
    if (!in.valid || size > size_t(CQRVBinTrstor::SliceInputBytes))
        return 0;
    const unsigned shape = in.shape;
    std::vector<unsigned char> input(data + 1, data + size);
    if (shape & 0x40)
        fixCrcs(input);
    const char *bytes = reinterpret_cast<const char *>(input.data());
    const int length = int(input.size());

    const std::vector<char> whole = run(bytes, length, {length > 0 ? length : 1});
    std::vector<int> pieces;
    for (unsigned i = 0, seed = shape * 2654435761u + 1; i < 7; ++i) {
        seed = seed * 1103515245u + 12345u;
        pieces.push_back(1 + int((seed >> 16) % ((shape & 0x80) ? 8u : 700u)));
    }
    check(run(bytes, length, pieces) == whole);
    return 0;
}
