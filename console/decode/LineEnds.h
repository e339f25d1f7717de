#ifndef LINEENDS_H
#define LINEENDS_H

#include <QByteArray>

// Logs saved on other systems end their lines with a bare "\n". Readers of logs (the replay, the
// command-line tools) take such a line as ended by "\r\n"; the receiver link does not.
namespace LineEnds
{

// Whether text holds a "\n" without a "\r" before it; afterCr: the text before it ended in "\r".
bool hasBareLf(const char *text, int length, bool afterCr);

// Appends text to out with every bare "\n" made "\r\n".
void appendCrlf(const char *text, int length, bool afterCr, QByteArray &out);

} // namespace LineEnds

#endif // LINEENDS_H
