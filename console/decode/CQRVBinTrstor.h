#ifndef CQRVBINTRSTOR_H
#define CQRVBINTRSTOR_H

// Turns the receiver's binary diagnostic frames (0xE5, id, big-endian length L, payload, CRC-24Q) into
// the text lines of its diagnostic sentences and passes every other byte through unchanged.
//
// A frame that cannot be translated (unknown id, L over 5113, wrong CRC, or counts that describe
// fields beyond its payload) is not dropped: its first byte is passed on and the rest is scanned
// again, so text that follows a broken frame is never lost.
class CQRVBinTrstor
{
public:
    static constexpr int FrameCapacity = 5120;
    static constexpr int MaxPayloadLength = FrameCapacity - 7;

    // Size of the caller's output buffer, the NUL the caller adds included.
    static constexpr int OutputCapacity = 1048576;

    // Worst-case growth of a translated frame, in output bytes per frame byte, rounded up.
    //
    // Every byte a call consumes was either held over from an earlier call (at most
    // FrameCapacity - 1 bytes: a partial frame) or is part of its input, and leaves either as itself
    // or inside a translated frame. So one call writes at most
    // MaxExpansion * (FrameCapacity - 1 + inputLength) bytes.
    //
    // Largest text per frame length (frame bytes include the 7 of header and CRC; a frame's fields
    // must lie inside its payload, so a frame cannot be shorter than its fields):
    //   type 0: 19 bytes from 9                                                       2.2
    //   type 1: "$PSTAT" 138 bytes from 53; a "$PDATA" line adds 14 bytes plus 9 per 4-byte word:
    //           158 from 57 at most                                                   2.8
    //   type 2: 72 bytes from 29, each of at most 7 values adds 12 bytes for 4: 156 from 57   2.8
    //   type 3: 78 bytes from 21                                                      3.8
    //   type 4: 42 bytes plus, per item of width W, five fields of up to 17 characters (a negative
    //           value prints 16 hex digits) for 10 + 5W bits. W = 1 packs the most text per bit
    //           (85 bytes for 15 bits); with at most 15 items the worst frame holds 14 items of W = 1
    //           and one of W = 0 (55 bytes), which fills the payload to the bit: 1287 from 35   36.8
    //   type 5: per item at most 30 bytes for 30 bits, plus a 132-bit trailer: 532 from 81   6.6
    // Type 4 bounds them all; a search over item counts and widths found no worse frame.
    static constexpr int MaxExpansion = 37;

    // Largest input for one translate() call whose output, including everything held from earlier
    // calls, fits in OutputCapacity - 1 bytes. Callers translate larger blocks in slices of this size.
    static constexpr int SliceInputBytes = (OutputCapacity - 1) / MaxExpansion - (FrameCapacity - 1);

    CQRVBinTrstor();
    virtual ~CQRVBinTrstor();

    // Consumes all inputLength bytes; writes the resulting bytes to output from its start and their
    // count to *outputLength (no terminating NUL). Up to three bytes of ordinary text, or a partial
    // frame, are held back until the next call. inputLength must not exceed SliceInputBytes when
    // output holds OutputCapacity bytes. Always returns 0.
    int translate(int inputLength, const char *input, int *outputLength, char *output);

    // Writes whatever is still held (held-back text, a partial frame) to output as raw bytes and
    // empties the translator. At most FrameCapacity - 1 bytes.
    void flush(int *outputLength, char *output);

    // Number of bytes currently held back.
    int pendingBytes() const { return bufferedCount; }

private:
    int frameTypeAtHead() const;
    bool appendFrameText(char *&out) const;
    void passBytes(int count, char *&out);

    // Index (0..5) of the frame type recognised at the head of the buffer, -1 for none.
    int frameType = -1;
    int bufferedCount = 0;
    unsigned char frameBuffer[FrameCapacity];
};

#endif // CQRVBINTRSTOR_H
