/*
 * Keeps the grid and its change list in step: setCell writes a cell only when its text differs,
 * touch adds the cell's index once (guarded by the dirty flags), and takeChanges hands the list
 * over and clears those flags.
 */
#include "MsgTableModel.h"

#include <cstring>

MsgTableModel::MsgTableModel(const char *className, int rows, int columns)
    : name(className), rows(rows), columns(columns), cells(rows * columns), dirty(rows * columns, false)
{
    changed.reserve(rows * columns);
}

MsgTableModel::~MsgTableModel() = default;

QVector<int> MsgTableModel::takeChanges()
{
    QVector<int> out;
    out.reserve(changed.size());
    out.swap(changed);
    changed.reserve(rows * columns);
    for (int i : out)
        dirty[i] = false;
    return out;
}

void MsgTableModel::setCell(int row, int column, const char *text, int length)
{
    QByteArray &c = cells[row * columns + column];
    // Equal text, empty against empty included, leaves the cell and the change list alone, so a
    // repeated sentence queues nothing.
    if (c.size() == length && (length == 0 || std::memcmp(c.constData(), text, size_t(length)) == 0))
        return;
    if (length == 0)
        c.clear();
    else
        c = QByteArray(text, length);
    touch(row, column);
}

void MsgTableModel::touch(int row, int column)
{
    const int i = row * columns + column;
    if (!dirty[i]) {
        dirty[i] = true;
        changed.append(i);
    }
}

bool hasNmeaName(const char *line, int length, const char tag[4])
{
    // Characters 1 and 2 are skipped, so "$GPGSA," and "$GNGSA," both match "GSA,".
    return length >= 7 && line[0] == '$' && std::memcmp(line + 3, tag, 4) == 0;
}

bool hasPrefix(const char *line, int length, const char *prefix, int prefixLength)
{
    return length >= prefixLength && std::memcmp(line, prefix, size_t(prefixLength)) == 0;
}
