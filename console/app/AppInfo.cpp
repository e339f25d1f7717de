#include "AppInfo.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>

namespace AppInfo
{

bool runsFromBuildTree()
{
    // Asked for every log line: looked up once, when the application exists.
    if (!QCoreApplication::instance())
        return false;
    static const bool inBuildTree = QFileInfo::exists(QCoreApplication::applicationDirPath() +
                                                      QLatin1Char('/') + QLatin1String(buildTreeMarker));
    return inBuildTree;
}

QString buildDate()
{
    // __DATE__ pads a one-digit day with a blank ("Dec  2 2026"); keep single blanks.
    return QString::fromLatin1(__DATE__).simplified();
}

QString buildTime()
{
    return QString::fromLatin1(__TIME__);
}

} // namespace AppInfo
