/*
 * Builds the configuration sentences from plain strings and numbers by concatenation, without
 * checking the values. Each function returns the text of one sentence type, and only portSentence
 * can refuse. Values that come from combo texts go through firstChar, so the sentence carries the
 * leading character of the item text.
 */
#include "CfgSentences.h"

namespace CfgSentences
{

QString hexMask(uint mask)
{
    // Example: 0x1010 gives "h1010", and zero gives "h0".
    return QLatin1Char('h') + QString::number(mask, 16).toUpper();
}

QString firstChar(const QString &text)
{
    return text.left(1);
}

bool portSentence(PortChange change, const QString &port, const QString &baud, int inputMask, int outputMask,
                  QString *sentence)
{
    // The common head is built once, and each case then appends the two mask fields.
    QString s = QStringLiteral("$CFGPRT,") + port + QStringLiteral(",h0,") + baud;
    switch (change) {
    case PortOrBaudChanged:
        // A port or baud change needs both masks. A click may leave its own group's mask empty,
        // written as an empty field, but not the other group's mask.
        if (inputMask == 0 || outputMask == 0)
            return false;
        s += QLatin1Char(',') + QString::number(inputMask) + QLatin1Char(',') + QString::number(outputMask);
        break;
    case InputClicked:
        if (outputMask == 0)
            return false;
        s += QLatin1Char(',') + (inputMask ? QString::number(inputMask) : QString()) + QLatin1Char(',') +
             QString::number(outputMask);
        break;
    case OutputClicked:
        if (inputMask == 0)
            return false;
        s += QLatin1Char(',') + QString::number(inputMask) + QLatin1Char(',') +
             (outputMask ? QString::number(outputMask) : QString());
        break;
    }
    *sentence = s;
    return true;
}

QString portQuery(int portIndex)
{
    return portIndex == 0 ? QStringLiteral("$cfgprt")
                          : QStringLiteral("$cfgprt,") + QString::number(portIndex);
}

QString messageSentence(int cls, int message, int rate)
{
    // The debug class ignores message and always sends 0 in its place: rate 1 gives
    // "$CFGMSG,255,0,1".
    if (cls == 255)
        return QStringLiteral("$CFGMSG,255,0,") + QString::number(rate);
    return QStringLiteral("$CFGMSG,") + QString::number(cls) + QLatin1Char(',') +
           (message < 0 ? QString() : QString::number(message)) + QLatin1Char(',') + QString::number(rate);
}

QString messageQuery(int cls, int message)
{
    if (cls == 255)
        return QStringLiteral("$CFGMSG,255,0");
    return QStringLiteral("$CFGMSG,") + QString::number(cls) + QLatin1Char(',') + QString::number(message);
}

QStringList messageNames(int cls)
{
    switch (cls) {
    case 0:
        return {"GGA", "GLL", "GSA", "GSV", "RMC", "VTG", "ZDA", "GST", "DHV", ""};
    case 1:
        return {"POS", "VEL", "TIME", ""};
    case 4:
        return {"GYOACC", "SNRSTAT", "INSPVA", ""};
    }
    return {};
}

int rateCount(int cls)
{
    // Every class other than 0 and 1, unknown ones included, gets two rates.
    return (cls == 0 || cls == 1) ? 6 : 2;
}

QString nmeaSentence(const QString &version, bool insProduct, const QString &fiveHzText)
{
    QString s = QStringLiteral("$CFGNMEA,") + version;
    if (insProduct)
        s += QLatin1Char(',') + firstChar(fiveHzText);
    return s;
}

QString systemSentence(uint mask)
{
    return mask ? QStringLiteral("$CFGSYS,") + hexMask(mask) : QString();
}

QString navSentence(const QString &measPeriod, const QString &navPeriod, bool tropo, bool iono)
{
    // Bit 0 is troposphere and bit 1 is ionosphere: both on gives 3, and only ionosphere gives 2.
    const int k = (tropo ? 1 : 0) + (iono ? 2 : 0);
    return QStringLiteral("$CFGNAV,") + measPeriod + QLatin1Char(',') + navPeriod + QLatin1Char(',') +
           QString::number(k);
}

QString insSentence(const QString &mode, const QString &imu, const QString &odo, const QString &map)
{
    return QStringLiteral("$CFGINS,") + firstChar(mode) + QLatin1Char(',') + firstChar(imu) +
           QLatin1Char(',') + firstChar(odo) + QLatin1Char(',') + firstChar(map);
}

QString rotationSentence(QStringList angles, int changed, const QString &modeText)
{
    // angles is taken by value, so the caller's list keeps its empty entry. With {"1", "", "2"}
    // and changed 1, the fields go out as 1,0,2; with changed -1 the empty field stays.
    if (changed >= 0 && changed < angles.size() && angles[changed].isEmpty())
        angles[changed] = QStringLiteral("0");
    return QStringLiteral("$CFGROTAT,") + angles.join(QLatin1Char(',')) + QLatin1Char(',') +
           firstChar(modeText);
}

QString leverArmSentence(QStringList values, int changed)
{
    if (changed >= 0 && changed < values.size() && values[changed].isEmpty())
        values[changed] = QStringLiteral("0");
    return QStringLiteral("$CFGLARM,") + values.join(QLatin1Char(','));
}

QString odometerSentence(const QString &levelText)
{
    return QStringLiteral("$CFGODOFWD,") + firstChar(levelText);
}

QString resetSentence(int mode, bool checked)
{
    static const char *const modes[3] = {",h0", ",h01", ",hFF"};
    QString s = QStringLiteral("$RESET,0");
    if (checked && mode >= 0 && mode < 3)
        s += QLatin1String(modes[mode]);
    return s;
}

} // namespace CfgSentences
