#ifndef MESSAGESJSON_H
#define MESSAGESJSON_H

#include <QByteArray>

#include <cstdio>

class MessageFeed;
class MsgTableModel;

// JSON lines for the message tables: the cells that changed after an accepted line, and every
// table's cells at the end. Texts are the tables' Latin-1 cells, written as UTF-8.
class MessagesJsonWriter
{
public:
    explicit MessagesJsonWriter(std::FILE *out);

    // {"table":"GGATable","changed":[[row,column,"text"],...]}; takes the table's changes.
    void writeChanges(MsgTableModel &table);
    // One object per table in list order: {"table":...,"cells":[[...],...]} plus the table's own
    // keys ("parameters" of field tables, "inView" and "colours" of GSV, "samples" of GYOACC,
    // "sampleRate" of the channel status).
    void writeTables(MessageFeed &feed);

    bool flush();

private:
    void string(const char *text, int length);
    void string(const QByteArray &text) { string(text.constData(), text.size()); }
    void number(double v);
    void endLine();

    std::FILE *out;
    QByteArray buffer;
    bool failed = false;
};

#endif // MESSAGESJSON_H
