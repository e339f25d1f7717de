/*
 * Builds JSON lines for the message tables in a QByteArray and writes them to a FILE in batches of
 * about a megabyte. writeChanges consumes a table's change list, turning each flat index into a
 * row and a column. writeTables dumps every table's cells, plus extra keys chosen by the table's
 * kind. endLine ends each object and flushes once the buffer nears its reserved size, so callers
 * call flush at the end for the rest. A failed write stays recorded in failed.
 */
#include "MessagesJson.h"

#include "MessageFeed.h"

#include <QLocale>

MessagesJsonWriter::MessagesJsonWriter(std::FILE *out) : out(out)
{
    // Reserves 1 MiB, the size endLine flushes near, so appends normally avoid reallocating.
    buffer.reserve(1 << 20);
}

void MessagesJsonWriter::string(const char *text, int length)
{
    static const char Hex[] = "0123456789abcdef";
    buffer += '"';
    for (int i = 0; i < length; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '"' || c == '\\') {
            buffer += '\\';
            buffer += char(c);
        } else if (c < 0x20 || c == 0x7f) {
            buffer += "\\u00";
            buffer += Hex[c >> 4];
            buffer += Hex[c & 15];
        } else if (c >= 0x80) { // Latin-1 to UTF-8
            buffer += char(0xC0 | (c >> 6));
            buffer += char(0x80 | (c & 0x3F));
        } else {
            buffer += char(c);
        }
    }
    buffer += '"';
}

void MessagesJsonWriter::number(double v)
{
    // FloatingPointShortest gives the shortest text that reads back to the same double.
    buffer += QByteArray::number(v, 'g', QLocale::FloatingPointShortest);
}

void MessagesJsonWriter::endLine()
{
    buffer += '\n';
    // The threshold is 1 MiB minus 4096, that is 1044480 bytes.
    if (buffer.size() >= (1 << 20) - 4096)
        flush();
}

bool MessagesJsonWriter::flush()
{
    // A short write marks the writer failed; the buffer is cleared regardless.
    if (!buffer.isEmpty() &&
        std::fwrite(buffer.constData(), 1, size_t(buffer.size()), out) != size_t(buffer.size()))
        failed = true;
    buffer.clear();
    return !failed;
}

void MessagesJsonWriter::writeChanges(MsgTableModel &table)
{
    buffer += "{\"table\":\"";
    buffer += table.className();
    buffer += "\",\"changed\":[";
    // Each change is a flat cell index: with 5 columns, index 13 is row 2, column 3.
    const QVector<int> changes = table.takeChanges();
    for (int k = 0; k < changes.size(); ++k) {
        const int row = changes[k] / table.columnCount();
        const int column = changes[k] % table.columnCount();
        if (k > 0)
            buffer += ',';
        buffer += '[' + QByteArray::number(row) + ',' + QByteArray::number(column) + ',';
        string(table.cell(row, column));
        buffer += ']';
    }
    buffer += "]}";
    endLine();
}

void MessagesJsonWriter::writeTables(MessageFeed &feed)
{
    for (int t = 0; t < MessageFeed::TableCount; ++t) {
        MsgTableModel &table = feed.table(t);
        buffer += "{\"table\":\"";
        buffer += table.className();
        buffer += "\",\"cells\":[";
        for (int r = 0; r < table.rowCount(); ++r) {
            buffer += r > 0 ? ",[" : "[";
            for (int c = 0; c < table.columnCount(); ++c) {
                if (c > 0)
                    buffer += ',';
                string(table.cell(r, c));
            }
            buffer += ']';
        }
        buffer += ']';
        // Only FieldTableModel tables get a parameters array, one entry per row, taken from the
        // table definition.
        if (auto *fields = dynamic_cast<FieldTableModel *>(&table)) {
            buffer += ",\"parameters\":[";
            for (int r = 0; r < table.rowCount(); ++r) {
                if (r > 0)
                    buffer += ',';
                const char *p = fields->definition().rows[r].parameter;
                string(p, int(qstrlen(p)));
            }
            buffer += ']';
        }
        if (t == MessageFeed::GSV) {
            const GSVModel &gsv = feed.gsv();
            buffer += ",\"inView\":" + QByteArray::number(gsv.satelliteCount()) + ",\"colours\":[";
            for (int r = 0; r < GSVModel::RowCount; ++r) {
                if (r > 0)
                    buffer += ',';
                // Colours are written as six hex digits padded with zeros, so 0xff becomes
                // "0000ff".
                buffer += '"' + QByteArray::number(gsv.rowColour(r), 16).rightJustified(6, '0') + '"';
            }
            buffer += ']';
        } else if (t == MessageFeed::GYOACC) {
            // Names[s] labels g.values(s), so the names follow the series index order.
            static const char *const Names[GYOACCModel::SeriesCount] = {"index", "gyroX", "gyroY", "gyroZ",
                                                                        "accX",  "accY",  "accZ",  "pulses"};
            const GYOACCModel &g = feed.gyoacc();
            buffer += ",\"samples\":{";
            for (int s = 0; s < GYOACCModel::SeriesCount; ++s) {
                buffer += s > 0 ? ",\"" : "\"";
                buffer += Names[s];
                buffer += "\":[";
                const QVector<double> &v = g.values(s);
                for (int i = 0; i < v.size(); ++i) {
                    if (i > 0)
                        buffer += ',';
                    number(v[i]);
                }
                buffer += ']';
            }
            buffer += '}';
        } else if (t == MessageFeed::Debug) {
            buffer += ",\"sampleRate\":";
            number(feed.channelStatus().sampleRate());
        }
        // Each table's object is closed and ended as a line of its own.
        buffer += '}';
        endLine();
    }
}
