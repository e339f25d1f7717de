#ifndef LOGHANDLER_H
#define LOGHANDLER_H

#include <QString>
#include <QtGlobal>

// The diagnostic log "nivaro.log" in the working directory. Every message of every thread is
// appended as one line, "(yy-MM-dd hh:mm:ss.zzz) D: text\r\n", encoded as GB18030; the file is
// opened, written with one append and closed for each message under one process-wide mutex.

// The log's file name: "nivaro.log" in the working directory when run from a build tree; installed,
// in the per-user data folder, since a desktop start runs in the home folder.
QString logFileName();

// Installs logMessageHandler for the whole process.
void installLogHandler();

// Appends one line; a log that cannot be opened loses the message silently.
void logMessageHandler(QtMsgType type, const QMessageLogContext &context, const QString &text);

// "D:", "W:", "C:", "F:", "I:", or "-:" for anything else.
QString logLevelPrefix(QtMsgType type);

// One line as written, including its "\r\n"; stamp is the local time, "yy-MM-dd hh:mm:ss.zzz".
QString formatLogLine(QtMsgType type, const QString &stamp, const QString &text);

// Deletes the log (under the same mutex). True when no log is left.
bool removeLogFile();

#endif // LOGHANDLER_H
