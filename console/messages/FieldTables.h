#ifndef FIELDTABLES_H
#define FIELDTABLES_H

#include "MsgTableModel.h"

// One row of a field table: Parameter and Description are translatable in the table's class
// context, the Unit is fixed text (UTF-8).
struct FieldRow {
    const char *parameter;
    const char *unit;
    const char *description;
};

// A part count a table accepts: row r shows part r + 1, except that `keptRow` (when not -1) keeps
// its value and the rows after it shift down by one part. With `orMore` any larger count is
// accepted too (its extra parts are ignored).
struct PartLayout {
    int parts;
    bool orMore;
    int keptRow;
};

// One entry of the table from message type to field list.
struct FieldTableDef {
    const char *className;
    const char *name; // "GGA," (any talker) or "$NAVPOS," (whole prefix)
    bool anyTalker;
    int valueWidth; // pixels of the Value column
    int rowCount;
    const FieldRow *rows;
    PartLayout layouts[2]; // parts == 0: unused
};

namespace FieldTables
{
extern const FieldTableDef GGA, GLL, RMC, VTG, DHV, NAVPOS, NAVVEL, NAVTIME, NAVACC, MAPFB, GYOACC;
}

// Line end cut off: no cell ever holds "\r" or "\n", whatever the part count.
int withoutLineEnd(const char *line, int length);

// The common table form: one Value column filled verbatim from the parts of accepted lines.
class FieldTableModel : public MsgTableModel
{
public:
    explicit FieldTableModel(const FieldTableDef &def);

    bool parseLine(const char *line, int length) override;

    const FieldTableDef &definition() const { return def; }

protected:
    // Name test, split and part-count test; fills the rows and returns true when accepted.
    bool fillRows(const char *line, int length);

private:
    const FieldTableDef &def;
};

#endif // FIELDTABLES_H
