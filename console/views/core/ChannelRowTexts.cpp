/*
 * Turns one channel status record into the text cells of a table row. Unset integers (-1) and
 * unset doubles (UnsetDouble) become empty cells, and numbers use a fixed count of decimals per
 * column.
 */
#include "ChannelRowTexts.h"

namespace
{

QString decimal(int v)
{
    return v == -1 ? QString() : QString::number(v);
}

QString fixed(double v, int decimals)
{
    return v == UnsetDouble ? QString() : QString::number(v, 'f', decimals);
}

} // namespace

QString channelBandName(int signalType)
{
    switch (signalType) {
    case 0:
        return QStringLiteral("GPSL1");
    case 5:
        return QStringLiteral("GALE1");
    case 34:
        return QStringLiteral("BD2B1");
    case 52:
        return QStringLiteral("GLOL1");
    default:
        return QString();
    }
}

QStringList channelRowTexts(const ChannelStatus &c)
{
    QStringList row;
    row.reserve(20);
    row << decimal(c.channel);
    // Without a slot number, the band cell stays empty too, so the row keeps its 20 cells.
    if (c.slotNumber == -1)
        row << QString() << QString();
    else
        row << QString::number(c.slotNumber) << channelBandName(c.signalType);
    row << fixed(c.carrierOffset, 3) << fixed(c.scaled5, 3) << fixed(c.value6, 3) << fixed(c.value7, 3)
        << fixed(c.codeOffset, 3) << fixed(c.scaled9, 3) << fixed(c.value10, 3);
    // The flags are a 32-bit word; -1 is the unset value.
    row << (c.hexFlags == -1
                ? QString()
                : QString::number(quint32(c.hexFlags), 16).toUpper().rightJustified(8, QLatin1Char('0')));
    // This column uses the general format with 6 significant digits, not a fixed decimal count.
    row << (c.value12 == UnsetDouble ? QString() : QString::number(c.value12, 'g', 6));
    row << fixed(c.value13, 2) << fixed(c.value18, 1) << fixed(c.value14, 1) << fixed(c.value15, 1)
        << fixed(c.value16, 1) << decimal(c.count17) << QString() << QString();
    return row;
}
