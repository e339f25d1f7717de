// Feeds arbitrary bytes to the CEP line reader, whole and in pieces chosen by the first byte: the
// fixes and skip counts must not depend on the cut.
#include "CepCore.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const int piece = data[0] % 64 + 1;
    const char *bytes = reinterpret_cast<const char *>(data + 1);
    const qint64 n = qint64(size - 1);
    CepScanner whole(-45.8775917, 170.500126, 0), cut(-45.8775917, 170.500126, 0);
    whole.feed(bytes, n);
    whole.finish();
    for (qint64 pos = 0; pos < n; pos += piece)
        cut.feed(bytes + pos, n - pos < piece ? n - pos : piece);
    cut.finish();
    double a50, a95, b50, b95;
    whole.cep(a50, a95);
    cut.cep(b50, b95);
    const CepScanner::Skipped &s = whole.skipped(), &t = cut.skipped();
    if (whole.fixes() != cut.fixes() || s.checksum != t.checksum || s.fields != t.fields ||
        s.status != t.status || s.noSentence != t.noSentence || std::memcmp(&a50, &b50, sizeof a50) != 0)
        std::abort();
    cepMarks(whole.east(), whole.north(), a95, 460, 460);
    return 0;
}
