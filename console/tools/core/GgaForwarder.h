#ifndef GGAFORWARDER_H
#define GGAFORWARDER_H

#include <QByteArray>
#include <QList>

// Picks the receiver's GGA sentences with a fix out of its raw output, line by line across
// blocks, for reporting to a caster. Lines from other talkers than GN, GP and BD go out as "GP"
// with a new checksum. The unfinished line kept between blocks is bounded.
class GgaForwarder
{
public:
    static constexpr int MaxPending = 4096;
    static constexpr int KeptOnOverflow = 256;

    // Complete lines of the block that are to be sent, each with its CR LF.
    QList<QByteArray> feed(const char *data, int size);
    void clear() { m_pending.clear(); }

    // The judgement of one line without its line end; empty when it is not forwarded.
    static QByteArray judge(const char *line, int length);

private:
    QByteArray m_pending;
};

#endif // GGAFORWARDER_H
