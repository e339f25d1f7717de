#ifndef MSGTABLEMODEL_H
#define MSGTABLEMODEL_H

#include <QByteArray>
#include <QVector>

// The cells one message table shows, kept apart from its widget: a fixed grid of Latin-1 texts that
// the table's line parser fills. Every changed cell is noted once until takeChanges() collects it,
// so a widget copies only what changed and the list never outgrows the grid.
class MsgTableModel
{
public:
    MsgTableModel(const char *className, int rows, int columns);
    virtual ~MsgTableModel();
    MsgTableModel(const MsgTableModel &) = delete;
    MsgTableModel &operator=(const MsgTableModel &) = delete;

    // One complete line (Latin-1, with its "\r\n"); true when the table took it as its own.
    virtual bool parseLine(const char *line, int length) = 0;

    // The table class this model belongs to (also the translation context of its texts).
    const char *className() const { return name; }
    int rowCount() const { return rows; }
    int columnCount() const { return columns; }
    const QByteArray &cell(int row, int column) const { return cells[row * columns + column]; }

    // Cells changed since the last call, as row * columnCount() + column, each once, in change order.
    QVector<int> takeChanges();
    bool hasChanges() const { return !changed.isEmpty(); }

protected:
    void setCell(int row, int column, const char *text, int length);
    void setCell(int row, int column, const QByteArray &text)
    {
        setCell(row, column, text.constData(), text.size());
    }
    void clearCell(int row, int column) { setCell(row, column, nullptr, 0); }
    // Notes a cell as changed without a new text (a row colour changed, for example).
    void touch(int row, int column);

private:
    const char *name;
    int rows;
    int columns;
    QVector<QByteArray> cells;
    QVector<bool> dirty;
    QVector<int> changed;
};

// The line as the tables read it: starts with "$" and its characters 4 to 7 are `tag` (a sentence
// name and its comma, "GGA,"), so any two-character talker matches.
bool hasNmeaName(const char *line, int length, const char tag[4]);
// The line begins with `prefix` ("$NAVPOS,").
bool hasPrefix(const char *line, int length, const char *prefix, int prefixLength);

#endif // MSGTABLEMODEL_H
