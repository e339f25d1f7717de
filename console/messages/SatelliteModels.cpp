#include "SatelliteModels.h"

#include "FieldScan.h"
#include "FieldTables.h"

namespace
{
int prefixInt(const char *p, const char *end, int base = 10)
{
    const char *stop = p;
    return int(FieldScan::toSigned(p, end, base, &stop));
}
} // namespace

GSAModel::GSAModel() : MsgTableModel("GSATable", RowCount, ColumnCount) {}

bool GSAModel::parseLine(const char *line, int length)
{
    if (!hasNmeaName(line, length, "GSA,"))
        return false;
    const FieldScan::SentenceParts parts(line, withoutLineEnd(line, length));
    if (parts.count != 19 && parts.count != 20)
        return false;
    const unsigned systemId =
        parts.count == 20 ? unsigned(FieldScan::partToInt(parts.begin[18], parts.end[18])) : 0;
    ++sentenceCount;

    // The twelve id fields follow the mode and fix-type fields.
    int ids[RowCount];
    int hi = 0;
    int lo = 200;
    for (int j = 0; j < RowCount; ++j) {
        ids[j] = prefixInt(parts.begin[3 + j], parts.end[3 + j]);
        hi = qMax(hi, ids[j]);
        lo = qMin(lo, ids[j]);
    }
    // QZSS numbers (193..199) listed beside low ids are shown in the GPS range.
    if (hi - lo > 160) {
        for (int &id : ids) {
            if (id == 193 || id == 194)
                id -= 160;
            else if (id == 195)
                id = 36;
            else if (id == 199)
                id = 35;
        }
    }

    int lastColumn = -1;
    int rowsListed = 0; // rows up to the last id listed
    for (int j = 0; j < RowCount; ++j) {
        const int v = ids[j];
        int column = -1;
        switch (systemId) {
        case 0:
            if (v >= 1 && v <= 64)
                column = GpsColumn;
            else if (v >= 161 && v <= 197)
                column = BdsColumn;
            else if (v >= 65 && v <= 92)
                column = GlonassColumn;
            else if (v >= 101 && v <= 136)
                column = GalileoColumn;
            break;
        case 1:
            column = GpsColumn;
            break;
        case 2:
            column = GlonassColumn;
            break;
        case 3:
            column = GalileoColumn;
            break;
        case 4:
            column = BdsColumn;
            break;
        default:
            break;
        }
        if (column < 0)
            continue;
        // An empty slot names no satellite: it must not count as used, or a satellite that left the
        // fix would stay in the grid.
        if (v != 0) {
            setCell(j, column, QByteArray::number(v));
            rowsListed = j + 1;
        }
        lastColumn = column;
        systemSeenMask |= 1 << column;
    }

    if (sentenceCount == 4) {
        for (int column = 0; column < ColumnCount; ++column) {
            if (systemSeenMask & (1 << column))
                continue;
            for (int row = 0; row < RowCount; ++row)
                clearCell(row, column);
        }
        systemSeenMask = 0;
        sentenceCount = 0;
    }
    if (lastColumn >= 0) {
        for (int row = rowsListed; row < RowCount; ++row)
            clearCell(row, lastColumn);
    }
    return true;
}

GSVModel::GSVModel() : MsgTableModel("GSVTable", RowCount, 6), colours(RowCount, White) {}

void GSVModel::setRowColour(int row, quint32 colour)
{
    if (colours[row] == colour)
        return;
    colours[row] = colour;
    for (int c = 0; c < columnCount(); ++c)
        touch(row, c);
}

bool GSVModel::parseLine(const char *line, int length)
{
    if (!hasNmeaName(line, length, "GSV,")) {
        closeBurst();
        return false;
    }
    const FieldScan::SentenceParts parts(line, withoutLineEnd(line, length));
    const int n = parts.count;
    if (n < 9 || n > 22 || (n % 4 != 1 && n % 4 != 2))
        return false;
    // NMEA 4.11 sends the signal id as one hexadecimal digit.
    const int signalId = n % 4 == 2 ? prefixInt(parts.begin[n - 2], parts.end[n - 2], 16) : 0;

    static const struct {
        char talker[3];
        char name[4];
        quint32 colour;
    } Systems[] = {{"GP", "GPS", 0xCDFFCD},
                   {"BD", "BDS", 0xFFDEBD},
                   {"GB", "BDS", 0xFFDEBD},
                   {"GL", "GLO", 0xBDDEFF},
                   {"GA", "GAL", 0xCDCDFF}};
    QByteArray name;
    quint32 colour = White;
    for (const auto &s : Systems) {
        if (line[1] == s.talker[0] && line[2] == s.talker[1]) {
            name = QByteArray::fromRawData(s.name, 3);
            colour = s.colour;
            break;
        }
    }

    for (int k = 4; k + 3 < n - 1; k += 4) {
        const char *prn = parts.begin[k];
        const int prnLength = int(parts.end[k] - prn);
        if (signalId == 0 || signalId == 1 || signalId == 7) {
            const int r = rowCounter;
            setCell(r, ConstellationColumn, name);
            for (int c = 0; c < 4; ++c)
                setCell(r, SvColumn + c, parts.begin[k + c], int(parts.end[k + c] - parts.begin[k + c]));
            // A new satellite in this row must not inherit the second C/N0 of the one before.
            clearCell(r, SecondCN0Column);
            setRowColour(r, colour);
            filledRows = qMax(filledRows, r + 1);
            if (rowCounter < RowCount - 1)
                ++rowCounter;
        } else if (prnLength > 0) {
            // The satellite is found by its PRN in the "sv" column only: elevation or C/N0 texts may
            // equal a PRN too.
            const QByteArray prnText = QByteArray::fromRawData(prn, prnLength);
            for (int r = 0; r < filledRows; ++r) {
                if (cell(r, SvColumn) == prnText && cell(r, ConstellationColumn) == name) {
                    setCell(r, SecondCN0Column, parts.begin[k + 3],
                            int(parts.end[k + 3] - parts.begin[k + 3]));
                    break;
                }
            }
        }
    }
    return true;
}

void GSVModel::closeBurst()
{
    if (rowCounter != 0) {
        lastCount = rowCounter;
        rowCounter = 0;
    }
    // Every line of another type comes here; only rows a burst filled need blanking.
    for (int r = lastCount; r < filledRows; ++r) {
        for (int c = 0; c < columnCount(); ++c)
            clearCell(r, c);
        setRowColour(r, White);
    }
    filledRows = qMin(filledRows, lastCount);
}
