/*
 * Locates the console's settings files and discards settings carried over from another machine or
 * build. checkSettings compares the stored machine id and build number with the current ones. On a
 * mismatch it clears the store, writes it to disk, deletes the log file and logs the build again.
 */
#include "SettingsCheck.h"

#include "AppInfo.h"
#include "LogHandler.h"
#include "MachineId.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

QString settingsFilePath(const QString &fileName)
{
    QString name = fileName;
    // Every leading slash is stripped, so "/NivaroConfig.ini" and "NivaroConfig.ini" name the same
    // file.
    while (name.startsWith(QLatin1Char('/')))
        name.remove(0, 1);

    if (AppInfo::runsFromBuildTree())
        return QCoreApplication::applicationDirPath() + QLatin1Char('/') + name;

    const QString configDir = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    QDir().mkpath(configDir);
    return configDir + QLatin1Char('/') + name;
}

QString mainSettingsFilePath()
{
    return settingsFilePath(QStringLiteral("/NivaroConfig.ini"));
}

void logBuildInfo()
{
    qDebug() << "Ver:" << AppInfo::versionText << "Build" << AppInfo::buildNumber;
    qDebug().noquote() << "Build Time:" << AppInfo::buildDate() << AppInfo::buildTime();
}

bool settingsKept(const QSettings &settings, const QString &machineId)
{
    return settings.value(QStringLiteral("Machine/macID")).toString() == machineId &&
           settings.value(QStringLiteral("Machine/version")).toString() ==
               QLatin1String(AppInfo::buildNumber);
}

bool checkSettings(QSettings &settings, const QString &machineId)
{
    if (settingsKept(settings, machineId))
        return false;

    settings.clear();
    // Written to disk at once, so the cleared state holds even if the program ends before the
    // window saves anew.
    settings.sync();
    removeLogFile();
    qDebug() << "Log file removed.";
    logBuildInfo();
    return true;
}

bool checkSettings(QSettings &settings)
{
    return checkSettings(settings, currentMachineId());
}
