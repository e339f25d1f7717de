// Feeds arbitrary bytes to the CEP line reader, whole and in pieces chosen by the first byte: the
// fixes and skip counts must not depend on the cut.
#include "CepCore.h"
#include "FuzzHarness.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const fuzz::ShapedInput in(data, size);
    if (!in.valid)
        return 0;
    CepScanner whole(-45.8775917, 170.500126, 0), cut(-45.8775917, 170.500126, 0);
    whole.feed(in.bytes, in.length);
    whole.finish();
    fuzz::forEachPiece(in.length, in.piece(), [&](int pos, int len) { cut.feed(in.bytes + pos, len); });
    cut.finish();
    double a50, a95, b50, b95;
    whole.cep(a50, a95);
    cut.cep(b50, b95);
    const CepScanner::Skipped &s = whole.skipped(), &t = cut.skipped();
    fuzz::check(whole.fixes() == cut.fixes() && s.checksum == t.checksum && s.fields == t.fields &&
                s.status == t.status && s.noSentence == t.noSentence &&
                std::memcmp(&a50, &b50, sizeof a50) == 0);
    cepMarks(whole.east(), whole.north(), a95, 460, 460);
    return 0;
}
