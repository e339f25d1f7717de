/*
 * Owns one model per Table slot and routes received text to them. Each chunk is appended to the
 * splitter, and every complete line it yields is offered to all tables. onAccepted is called once
 * for each table that takes the line.
 */
#include "MessageFeed.h"

#include <cstring>

// Every slot must be filled here, since offerLine dereferences all TableCount entries.
MessageFeed::MessageFeed()
{
    tables[GGA].reset(new FieldTableModel(FieldTables::GGA));
    tables[GLL].reset(new FieldTableModel(FieldTables::GLL));
    tables[GSA].reset(new GSAModel);
    tables[GSV].reset(new GSVModel);
    tables[RMC].reset(new FieldTableModel(FieldTables::RMC));
    tables[VTG].reset(new FieldTableModel(FieldTables::VTG));
    tables[DHV].reset(new FieldTableModel(FieldTables::DHV));
    tables[NAVPOS].reset(new FieldTableModel(FieldTables::NAVPOS));
    tables[NAVVEL].reset(new FieldTableModel(FieldTables::NAVVEL));
    tables[NAVTIME].reset(new FieldTableModel(FieldTables::NAVTIME));
    tables[NAVACC].reset(new FieldTableModel(FieldTables::NAVACC));
    tables[Debug].reset(new ChannelStatusModel);
    tables[SNRSTAT].reset(new SNRSTATModel);
    tables[GYOACC].reset(new GYOACCModel);
    tables[MAPFB].reset(new FieldTableModel(FieldTables::MAPFB));
}

MessageFeed::~MessageFeed() = default;

void MessageFeed::feed(const char *nulTerminated)
{
    feed(nulTerminated, int(std::strlen(nulTerminated)));
}

void MessageFeed::feed(const char *data, int size)
{
    // An empty or negative size adds nothing and takes no lines.
    if (size <= 0)
        return;
    splitter.text().append(data, size);
    splitter.takeLines([this](const char *line, int length) { offerLine(line, length); });
}

void MessageFeed::offerLine(const char *line, int length)
{
    if (length > MaxLineLength)
        return;
    for (int i = 0; i < TableCount; ++i) {
        // Acceptance by one table does not stop the loop, so several tables may take the same
        // line; onAccepted is optional.
        if (tables[i]->parseLine(line, length) && onAccepted)
            onAccepted(i, line, length);
    }
}
