#ifndef APPINFO_H
#define APPINFO_H

#include <QString>

// Identity of the console: shown in the log, the window title and the About box.
namespace AppInfo
{

inline constexpr const char organizationName[] = "Brevant";
inline constexpr const char applicationName[] = "Nivaro";
inline constexpr const char versionText[] = "R3.0.0";
// Also the settings-format version stored as Machine/version.
inline constexpr const char buildNumber[] = "2100";
inline constexpr const char mainWindowTitle[] = "Nivaro R3.0.0";

// A build tree has the file "nivaro-build-tree" beside its executables; an install never carries
// it. Built, the programs keep settings, data and "nivaro.log" where they always did (beside the
// executable, the working directory); installed, in the user's own folders.
inline constexpr const char buildTreeMarker[] = "nivaro-build-tree";
bool runsFromBuildTree();

// When this program was built: "Dec 2 2026" (month, day without padding, year) and "hh:mm:ss".
QString buildDate();
QString buildTime();

} // namespace AppInfo

#endif // APPINFO_H
