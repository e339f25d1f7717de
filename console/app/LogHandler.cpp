#include "LogHandler.h"

#include "AppInfo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QStandardPaths>
#include <QTextCodec>

namespace
{

// Created on first use; the C++ runtime makes that initialisation thread-safe.
QMutex &logMutex()
{
    static QMutex mutex;
    return mutex;
}

QTextCodec *logCodec()
{
    // Looked up once; the process-wide locale codec is left alone (it also encodes file names).
    static QTextCodec *const codec = QTextCodec::codecForName("GB18030");
    return codec;
}

} // namespace

QString logFileName()
{
    if (AppInfo::runsFromBuildTree())
        return QStringLiteral("nivaro.log");
    // The per-user data folder, spelt out so that messages from before the application's names
    // are set land there too.
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QLatin1Char('/') +
           QLatin1String(AppInfo::organizationName) + QLatin1Char('/') +
           QLatin1String(AppInfo::applicationName) + QStringLiteral("/nivaro.log");
}

QString logLevelPrefix(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg:
        return QStringLiteral("D:");
    case QtWarningMsg:
        return QStringLiteral("W:");
    case QtCriticalMsg:
        return QStringLiteral("C:");
    case QtFatalMsg:
        return QStringLiteral("F:");
    case QtInfoMsg:
        return QStringLiteral("I:");
    }
    return QStringLiteral("-:");
}

QString formatLogLine(QtMsgType type, const QDateTime &when, const QString &text)
{
    return QLatin1Char('(') + when.toString(QStringLiteral("yy-MM-dd hh:mm:ss.zzz")) + QStringLiteral(") ") +
           logLevelPrefix(type) + QLatin1Char(' ') + text + QStringLiteral("\r\n");
}

void logMessageHandler(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    Q_UNUSED(context)
    const QString line = formatLogLine(type, QDateTime::currentDateTime(), text);
    QMutexLocker lock(&logMutex());
    // Encoded at once and written unbuffered: one open, one write, one close per line, without
    // a text stream and its codec state built for every message.
    QTextCodec *codec = logCodec();
    const QByteArray bytes = codec ? codec->fromUnicode(line) : line.toLocal8Bit();
    QFile file(logFileName());
    const QIODevice::OpenMode mode = QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered;
    if (!file.open(mode)) {
        // The per-user folder of a first start does not exist yet.
        if (!QDir().mkpath(QFileInfo(file).absolutePath()) || !file.open(mode))
            return;
    }
    file.write(bytes);
}

void installLogHandler()
{
    qInstallMessageHandler(logMessageHandler);
}

bool removeLogFile()
{
    QMutexLocker lock(&logMutex());
    QFile file(logFileName());
    return !file.exists() || file.remove();
}
