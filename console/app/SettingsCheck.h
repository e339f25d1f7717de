#ifndef SETTINGSCHECK_H
#define SETTINGSCHECK_H

#include <QString>

class QSettings;

// Where a settings file of the console lives: next to the executable in a build tree, otherwise
// (installed) in the per-user configuration folder, created if needed. Writability decides
// nothing: root can write /usr/bin. fileName may start with "/" ("/NivaroConfig.ini", "/customcmd.ini").
QString settingsFilePath(const QString &fileName);

// The main settings file, settingsFilePath("/NivaroConfig.ini").
QString mainSettingsFilePath();

// Writes the debug lines "Ver: R3.0.0 Build 2100" and "Build Time: <date> <time>".
void logBuildInfo();

// True when the settings were written on this machine by this build, so checkSettings keeps them.
bool settingsKept(const QSettings &settings, const QString &machineId);

// Settings written on another machine or by another build are discarded: when Machine/macID
// differs from machineId or Machine/version from "2100", every key is cleared, "nivaro.log"
// is deleted and restarted with "Log file removed." and the build lines. Returns true when
// that reset happened (the language must then be asked for again). The identity is written
// back by the main window when it closes, not here.
bool checkSettings(QSettings &settings, const QString &machineId);
// Same, against currentMachineId().
bool checkSettings(QSettings &settings);

#endif // SETTINGSCHECK_H
