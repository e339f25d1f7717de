// Feeds arbitrary receiver output, cut where the input's first bytes say, to the recognition of
// command answers of every page, with a query, a setting or both pending. Buffers must stay bounded,
// every ended request must leave nothing pending of its kind, and an answered query's line must
// begin with its keyword. The same bytes also go through the check of a setting line.
#include "CfgCmdProtocol.h"
#include "FuzzHarness.h"

using fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    static const QStringList keywords = CfgCmdProtocol::keywords();
    const int piece = fuzz::ShapedInput(data, size).piece();
    const QString keyword = keywords[data[1] % keywords.size()];
    const int mode = (data[1] / keywords.size()) % 3;
    const QString text = QString::fromLatin1(reinterpret_cast<const char *>(data + 2), int(size - 2));

    CfgCmdProtocol protocol(keyword.toLatin1().constData());
    if (mode != 1)
        protocol.startQuery();
    if (mode != 0)
        protocol.startSetting();
    fuzz::forEachPiece(text.size(), piece, [&](int pos, int len) {
        const CfgCmdProtocol::Outcome outcome = protocol.receive(text.mid(pos, len));
        check(protocol.replyBuffer().size() <= qMax(CfgCmdProtocol::MaxSentence, piece + 12));
        check(protocol.failBuffer().size() <= qMax(CfgCmdProtocol::MaxSentence, piece + 12));
        if (outcome == CfgCmdProtocol::Answered) {
            check(protocol.endedQuery() && !protocol.pollPending());
            check(protocol.line().startsWith(protocol.keyword()));
            check(CfgCmdProtocol::checksumMatches(protocol.line()));
        }
    });
    protocol.expire();
    check(!protocol.pending());

    const CfgCmdProtocol::InputCheck input = protocol.checkSetting(text);
    if (input.ok()) {
        for (QChar c : text)
            check(c.unicode() >= 0x20 && c.unicode() <= 0x7E);
        check(text.startsWith(protocol.keyword(), Qt::CaseInsensitive));
    }
    if (CfgCmdProtocol::isOneSentence(text))
        check(text.indexOf(QLatin1Char('$'), 1) < 0 && !text.contains(QLatin1Char('\n')));
    return 0;
}
