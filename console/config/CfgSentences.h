#pragma once

#include <QString>
#include <QStringList>

// How the configuration pages build their sentences from control values. Plain functions, so the
// pages stay thin and the rules are tested without widgets.
namespace CfgSentences
{

// "h" and upper-case hexadecimal digits without leading zeros: 0x11 -> "h11".
QString hexMask(uint mask);
// The first character of a combo text such as "4-Ex IMU Device UART Input"; empty for an empty text.
QString firstChar(const QString &text);

// Port page. Which control changed decides which masks must be non-zero; false means
// "Brevant must be set" and no new sentence.
enum PortChange { PortOrBaudChanged, InputClicked, OutputClicked };
bool portSentence(PortChange change, const QString &port, const QString &baud, int inputMask, int outputMask,
                  QString *sentence);
QString portQuery(int portIndex);

// Message-output page. message -1 stands for all messages of the class (the empty item).
QString messageSentence(int cls, int message, int rate);
QString messageQuery(int cls, int message);
// Message names per class, the last item empty (all messages); none for the debug class.
QStringList messageNames(int cls);
int rateCount(int cls);

QString nmeaSentence(const QString &version, bool insProduct, const QString &fiveHzText);
// Empty for a zero mask.
QString systemSentence(uint mask);
QString navSentence(const QString &measPeriod, const QString &navPeriod, bool tropo, bool iono);
QString insSentence(const QString &mode, const QString &imu, const QString &odo, const QString &map);
// The edit that changed takes "0" when emptied; the others go as they stand.
QString rotationSentence(QStringList angles, int changed, const QString &modeText);
QString leverArmSentence(QStringList values, int changed);
QString odometerSentence(const QString &levelText);
// Start mode 0 hot, 1 warm, 2 cold; an unchecked button gives the sentence without mode.
QString resetSentence(int mode, bool checked);

} // namespace CfgSentences
