#include "AppInfo.h"

#include <QStringList>

namespace AppInfo
{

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
