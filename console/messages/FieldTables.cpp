/*
 * Describes the message types that show one Value column and fills that column from received
 * lines. Each FieldTableDef ties a translation context, a name to match, the Value column width,
 * the row array and up to two accepted part counts. FieldTableModel::fillRows first tests the
 * line's name, then splits the line with its line end removed. It then picks the first layout
 * whose part count fits and copies each part unchanged into its row. A kept row, when set, is
 * skipped, and the rows after it take their parts one index lower.
 */
#include "FieldTables.h"

#include "FieldScan.h"

#include <QtGlobal>

#include <cstring>

namespace
{

// GGA fields in sentence order, since row r is filled from part r + 1 (parts 1 to 15 in a 17-part
// line). The context string of every entry must equal the definition's className. The source text
// is also the translation lookup key, so editing a string detaches its existing translations.
const FieldRow GGARows[] = {
    {QT_TRANSLATE_NOOP("GGATable", "UTC Time"), "hhmmss.sss",
     QT_TRANSLATE_NOOP("GGATable", "Universal Time Coordinated")},
    {QT_TRANSLATE_NOOP("GGATable", "Latitude"), "ddmm.mmmmmm", QT_TRANSLATE_NOOP("GGATable", "Latitude")},
    {QT_TRANSLATE_NOOP("GGATable", "Lat Direction"), "",
     QT_TRANSLATE_NOOP("GGATable", "N-North Lat，S-South Lat")},
    {QT_TRANSLATE_NOOP("GGATable", "Longitude"), "dddmm.mmmmmm", QT_TRANSLATE_NOOP("GGATable", "Longitude")},
    {QT_TRANSLATE_NOOP("GGATable", "Lon Direction"), "",
     QT_TRANSLATE_NOOP("GGATable", "E-East Lon，W-West Lon")},
    {QT_TRANSLATE_NOOP("GGATable", "Status Indicator"), "",
     QT_TRANSLATE_NOOP(
         "GGATable",
         "0-Invalid,1-SPP,2-DGNSS,3-PPS,4-RTK Fix,5-RTK Float,6-Estimate,7-Manual Input,8-Simulator")},
    {QT_TRANSLATE_NOOP("GGATable", "NoSV"), "", QT_TRANSLATE_NOOP("GGATable", "Number of satellites used")},
    {QT_TRANSLATE_NOOP("GGATable", "HDOP"), "",
     QT_TRANSLATE_NOOP("GGATable", "Horizontal dilution of precision")},
    {QT_TRANSLATE_NOOP("GGATable", "Ellipsoidal height"), "",
     QT_TRANSLATE_NOOP("GGATable", "Altitude above mean sea level")},
    {QT_TRANSLATE_NOOP("GGATable", "Ellipsoidal Height Unit"), "m",
     QT_TRANSLATE_NOOP("GGATable", "M=Meters")},
    {QT_TRANSLATE_NOOP("GGATable", "Height Anomaly"), "",
     QT_TRANSLATE_NOOP("GGATable", "Equal to ellipsoidal height - sea level elevation")},
    {QT_TRANSLATE_NOOP("GGATable", "Height Anomaly Unit"), "m", QT_TRANSLATE_NOOP("GGATable", "M=Meters")},
    {QT_TRANSLATE_NOOP("GGATable", "DiffAge"), "", ""},
    {QT_TRANSLATE_NOOP("GGATable", "DiffStation"), "", ""},
    {QT_TRANSLATE_NOOP("GGATable", "VDOP"), "",
     QT_TRANSLATE_NOOP("GGATable", "Vertical dilution of precision")},
};

// Seven rows, filled from parts 1 to 7 of a 9-part line. The GLL definition's rowCount of 7 must
// stay equal to the number of entries here.
const FieldRow GLLRows[] = {
    {QT_TRANSLATE_NOOP("GLLTable", "Latitude"), "ddmm.mmmmmm", QT_TRANSLATE_NOOP("GLLTable", "Latitude")},
    {QT_TRANSLATE_NOOP("GLLTable", "Lat Direction"), "",
     QT_TRANSLATE_NOOP("GLLTable", "N-North Lat，S-South Lat")},
    {QT_TRANSLATE_NOOP("GLLTable", "Longtitude"), "dddmm.mmmmmm", QT_TRANSLATE_NOOP("GLLTable", "Longitude")},
    {QT_TRANSLATE_NOOP("GLLTable", "Lon Direction"), "",
     QT_TRANSLATE_NOOP("GLLTable", "E-East Lon，W-West Lon")},
    {QT_TRANSLATE_NOOP("GLLTable", "UTC Time"), "hhmmss.sss",
     QT_TRANSLATE_NOOP("GLLTable", "Universal Time Coordinated")},
    {QT_TRANSLATE_NOOP("GLLTable", "Data Status"), "", QT_TRANSLATE_NOOP("GLLTable", "A-Valid，V-Invalid")},
    {QT_TRANSLATE_NOOP("GLLTable", "Status Indictor"), "",
     QT_TRANSLATE_NOOP(
         "GLLTable",
         "A(0)-Automatic，D(1)-DGNSS，E(2)-Estimate，M(3)-Manual Input，S(4)-Simulator，N-Invalid")},
};

// Twelve rows, filled from parts 1 to 12 under both RMC layouts; any part after the twelfth is not
// shown.
const FieldRow RMCRows[] = {
    {QT_TRANSLATE_NOOP("RMCTable", "UTC Time"), "hhmmss.sss",
     QT_TRANSLATE_NOOP("RMCTable", "Universal Time Coordinated")},
    {QT_TRANSLATE_NOOP("RMCTable", "status"), "", QT_TRANSLATE_NOOP("RMCTable", "A-Valid，V-Invalid")},
    {QT_TRANSLATE_NOOP("RMCTable", "Latitude"), "ddmm.mmmmmm", QT_TRANSLATE_NOOP("RMCTable", "Latitude")},
    {QT_TRANSLATE_NOOP("RMCTable", "Lat Direction"), "",
     QT_TRANSLATE_NOOP("RMCTable", "N-North Lat，S-South Lat")},
    {QT_TRANSLATE_NOOP("RMCTable", "Longtitude"), "dddmm.mmmmmm", QT_TRANSLATE_NOOP("RMCTable", "Longitude")},
    {QT_TRANSLATE_NOOP("RMCTable", "Lon Direction"), "",
     QT_TRANSLATE_NOOP("RMCTable", "E-East Lon，W-West Lon")},
    {QT_TRANSLATE_NOOP("RMCTable", "Groud Speed"), "knots",
     QT_TRANSLATE_NOOP("RMCTable", "Speed Over Groud")},
    {QT_TRANSLATE_NOOP("RMCTable", "cog"), "degree",
     QT_TRANSLATE_NOOP("RMCTable", "Course over Ground,clockwise from north")},
    {QT_TRANSLATE_NOOP("RMCTable", "data"), "ddmmyy", QT_TRANSLATE_NOOP("RMCTable", "day/month/year")},
    {QT_TRANSLATE_NOOP("RMCTable", "mv"), "degree",
     QT_TRANSLATE_NOOP("RMCTable", "Magnetic variation value")},
    {QT_TRANSLATE_NOOP("RMCTable", "mvE"), "", QT_TRANSLATE_NOOP("RMCTable", "E-East，W-West")},
    {QT_TRANSLATE_NOOP("RMCTable", "mode"), "",
     QT_TRANSLATE_NOOP("RMCTable",
                       "A-Automatic,D-DGNSS,E-Estimate,N-Data Invalid,M-Manual Input,S-Simulator Mode")},
};

// Nine rows in sentence order, filled from parts 1 to 9 of an 11-part line.
const FieldRow VTGRows[] = {
    {QT_TRANSLATE_NOOP("VTGTable", "cogt"), "degree", ""},
    {QT_TRANSLATE_NOOP("VTGTable", "T"), "", QT_TRANSLATE_NOOP("VTGTable", "Course sign flag")},
    {QT_TRANSLATE_NOOP("VTGTable", "cogm"), "degree", ""},
    {QT_TRANSLATE_NOOP("VTGTable", "M"), "", QT_TRANSLATE_NOOP("VTGTable", "Course sign flag")},
    {QT_TRANSLATE_NOOP("VTGTable", "sog"), "knots", QT_TRANSLATE_NOOP("VTGTable", "Speed over Ground")},
    {QT_TRANSLATE_NOOP("VTGTable", "N"), "", QT_TRANSLATE_NOOP("VTGTable", "Speed over Ground")},
    {QT_TRANSLATE_NOOP("VTGTable", "kph"), "Km/h", ""},
    {QT_TRANSLATE_NOOP("VTGTable", "K"), "", QT_TRANSLATE_NOOP("VTGTable", "K-Km/h")},
    {QT_TRANSLATE_NOOP("VTGTable", "mode"), "",
     QT_TRANSLATE_NOOP("VTGTable",
                       "A-Automatic,D-DGNSS,E-Estimate,N-Data Invalid,M-Manual Input,S-Simulator Mode")},
};

// Eleven rows, filled from parts 1 to 11 of a 13-part line.
const FieldRow DHVRows[] = {
    {QT_TRANSLATE_NOOP("DHVTable", "UTC time"), "hhmmss.sss",
     QT_TRANSLATE_NOOP("DHVTable", "Universal Time Coordinated")},
    {QT_TRANSLATE_NOOP("DHVTable", "Speed"), "Km/h", QT_TRANSLATE_NOOP("DHVTable", "3D Speed")},
    {QT_TRANSLATE_NOOP("DHVTable", "X Label Speed"), "Km/h", QT_TRANSLATE_NOOP("DHVTable", "ECEF CSYS Vx")},
    {QT_TRANSLATE_NOOP("DHVTable", "Y Label Speed"), "Km/h", QT_TRANSLATE_NOOP("DHVTable", "ECEF CSYS Vy")},
    {QT_TRANSLATE_NOOP("DHVTable", "Z Label Speed"), "Km/h", QT_TRANSLATE_NOOP("DHVTable", "ECEF CSYS Vz")},
    {QT_TRANSLATE_NOOP("DHVTable", "Ground Speed"), "Km/h",
     QT_TRANSLATE_NOOP("DHVTable", "Horizontal Speed")},
    {QT_TRANSLATE_NOOP("DHVTable", "Max Speed"), "Km/h", ""},
    {QT_TRANSLATE_NOOP("DHVTable", "Average Speed"), "Km/h", ""},
    {QT_TRANSLATE_NOOP("DHVTable", "Total Average Speed"), "Km/h", ""},
    {QT_TRANSLATE_NOOP("DHVTable", "Effective Speed"), "Km/h", ""},
    {QT_TRANSLATE_NOOP("DHVTable", "Speed Unit"), "", QT_TRANSLATE_NOOP("DHVTable", "K-Km/h")},
};

// Ten rows. In a 12-part line they take parts 1 to 10. In an 11-part line, row 3 (Solving Method
// Flag) keeps its value and rows 4 to 9 take parts 4 to 9.
const FieldRow NAVPOSRows[] = {
    {QT_TRANSLATE_NOOP("NAVPOSTable", "Time"), "ms",
     QT_TRANSLATE_NOOP("NAVPOSTable",
                       "depends on the system used in current positioning,the priority is GPS>GLO>BD2")},
    {QT_TRANSLATE_NOOP("NAVPOSTable", "system"), "",
     QT_TRANSLATE_NOOP("NAVPOSTable",
                       "Satellite System used in current positioning. bit0-GPS, bit2-BD2, bit4-GLO")},
    {QT_TRANSLATE_NOOP("NAVPOSTable", "quality"), "",
     QT_TRANSLATE_NOOP("NAVPOSTable", "0-Invalid,1-External Configuration,2-Maintain,3-Predict,4-2D,5-Fast "
                                      "Mode,6-Rough Positioning,7-Rough Predict,8-Precise")},
    {QT_TRANSLATE_NOOP("NAVPOSTable", "Solving Method Flag"), "",
     QT_TRANSLATE_NOOP("NAVPOSTable", "0-Invalid，8-LSQ，16-KALMAN")},
    {QT_TRANSLATE_NOOP("NAVPOSTable", "X"), "m",
     QT_TRANSLATE_NOOP("NAVPOSTable", "ECEF coordinate system X")},
    {QT_TRANSLATE_NOOP("NAVPOSTable", "Y"), "m",
     QT_TRANSLATE_NOOP("NAVPOSTable", "ECEF coordinate system Y")},
    {QT_TRANSLATE_NOOP("NAVPOSTable", "Z"), "m",
     QT_TRANSLATE_NOOP("NAVPOSTable", "ECEF coordinate system Z")},
    {QT_TRANSLATE_NOOP("NAVPOSTable", "Lat"), "degree",
     QT_TRANSLATE_NOOP("NAVPOSTable",
                       "Latitude of the receiver, north latitude is positive, south latitude is negative")},
    {QT_TRANSLATE_NOOP("NAVPOSTable", "Lon"), "degree",
     QT_TRANSLATE_NOOP(
         "NAVPOSTable",
         "Longitude of the receiver, north longitude is positive, south longitude is negative")},
    {QT_TRANSLATE_NOOP("NAVPOSTable", "height"), "m",
     QT_TRANSLATE_NOOP("NAVPOSTable", "Ellipsoidal height of the receiver")},
};

// Seven rows, filled from parts 1 to 7 of a 9-part line.
const FieldRow NAVVELRows[] = {
    {QT_TRANSLATE_NOOP("NAVVELTable", "time"), "ms",
     QT_TRANSLATE_NOOP("NAVVELTable",
                       "depends on the system used in current positioning, the priority is GPS>GLO>BD2")},
    {QT_TRANSLATE_NOOP("NAVVELTable", "system"), "",
     QT_TRANSLATE_NOOP("NAVVELTable",
                       "Satellite System used in current positioning，bit0-GPS, bit2-BD2, bit4-GLO")},
    {QT_TRANSLATE_NOOP("NAVVELTable", "quality"), "",
     QT_TRANSLATE_NOOP("NAVVELTable", "0-Invalid,1-External Configuration,2-Maintain,3-Predict,4-2D,5-Fast "
                                      "Mode,6-Rough Positioning,7-Rough Predict,8-Precise")},
    {QT_TRANSLATE_NOOP("NAVVELTable", "Vx"), "m/s",
     QT_TRANSLATE_NOOP("NAVVELTable", "ECEF coordinate system Vx")},
    {QT_TRANSLATE_NOOP("NAVVELTable", "Vy"), "m/s",
     QT_TRANSLATE_NOOP("NAVVELTable", "ECEF coordinate system Vy")},
    {QT_TRANSLATE_NOOP("NAVVELTable", "Vz"), "m/s",
     QT_TRANSLATE_NOOP("NAVVELTable", "ECEF coordinate system Vz")},
    {QT_TRANSLATE_NOOP("NAVVELTable", "clockDrift"), "m/s",
     QT_TRANSLATE_NOOP("NAVVELTable", "Drift velocity of the oscillators")},
};

// Twelve rows, filled from parts 1 to 12 of a 14-part line.
const FieldRow NAVTIMERows[] = {
    {QT_TRANSLATE_NOOP("NAVTIMETable", "GPSW"), "", QT_TRANSLATE_NOOP("NAVTIMETable", "GPS week")},
    {QT_TRANSLATE_NOOP("NAVTIMETable", "GPST"), "s", QT_TRANSLATE_NOOP("NAVTIMETable", "GPS Second Of Week")},
    {QT_TRANSLATE_NOOP("NAVTIMETable", "GPSTQ"), "",
     QT_TRANSLATE_NOOP("NAVTIMETable", "0-Invalid，1-External Configuration，2-Estimated，3-Precise")},
    {QT_TRANSLATE_NOOP("NAVTIMETable", "GLOY"), "", QT_TRANSLATE_NOOP("NAVTIMETable", "GLONASS Year")},
    {QT_TRANSLATE_NOOP("NAVTIMETable", "GLOD"), "", QT_TRANSLATE_NOOP("NAVTIMETable", "GLONASS Day")},
    {QT_TRANSLATE_NOOP("NAVTIMETable", "GLOT"), "s",
     QT_TRANSLATE_NOOP("NAVTIMETable", "GLONASS Second Of Day")},
    {QT_TRANSLATE_NOOP("NAVTIMETable", "GLOTQ"), "",
     QT_TRANSLATE_NOOP("NAVTIMETable", "0-Invalid，1-External Configuration，2-Estimated，3-Precise")},
    {QT_TRANSLATE_NOOP("NAVTIMETable", "BDW"), "", QT_TRANSLATE_NOOP("NAVTIMETable", "BD Week")},
    {QT_TRANSLATE_NOOP("NAVTIMETable", "BDT"), "s", QT_TRANSLATE_NOOP("NAVTIMETable", "BD Second Of Week")},
    {QT_TRANSLATE_NOOP("NAVTIMETable", "BDTQ"), "",
     QT_TRANSLATE_NOOP("NAVTIMETable", "0-Invalid，1-External Configuration，2-Estimated，3-Precise")},
    {QT_TRANSLATE_NOOP("NAVTIMETable", "BDGPSDiff"), "s",
     QT_TRANSLATE_NOOP("NAVTIMETable", "Time difference between BD and GPS")},
    {QT_TRANSLATE_NOOP("NAVTIMETable", "GLOGPSDiff"), "s",
     QT_TRANSLATE_NOOP("NAVTIMETable", "Time difference between GLONASS and GPS")},
};

// Five rows, filled from parts 1 to 5 of a 7-part line.
const FieldRow NAVACCRows[] = {
    {QT_TRANSLATE_NOOP("NAVACCTable", "UTC Time"), "hhmmss.sss",
     QT_TRANSLATE_NOOP("NAVACCTable", "Universal Time Coordinated")},
    {QT_TRANSLATE_NOOP("NAVACCTable", "Status"), "", QT_TRANSLATE_NOOP("NAVACCTable", "A-Valid，V-Invalid")},
    {QT_TRANSLATE_NOOP("NAVACCTable", "pAcc"), "0.001m",
     QT_TRANSLATE_NOOP(
         "NAVACCTable",
         "Horizontal positioning accuracy, the mean variance of horizontal 2D positioning error")},
    {QT_TRANSLATE_NOOP("NAVACCTable", "vAcc"), "0.001m/s",
     QT_TRANSLATE_NOOP("NAVACCTable", "Horizontal velocity measurement accuracy, the mean variance of "
                                      "horizontal 2D velocity measurement error")},
    {QT_TRANSLATE_NOOP("NAVACCTable", "cAcc"), "0.001°",
     QT_TRANSLATE_NOOP("NAVACCTable", "Ground Course Accuracy")},
};

// Ten rows, filled from parts 1 to 10; lines with 11 or more parts are accepted.
const FieldRow MAPFBRows[] = {
    {QT_TRANSLATE_NOOP("MAPFBTable", "UTC Time"), "hhmmss.sss",
     QT_TRANSLATE_NOOP("MAPFBTable", "Universal Time Coordinated")},
    {QT_TRANSLATE_NOOP("MAPFBTable", "TotalRoadCnt"), "", QT_TRANSLATE_NOOP("MAPFBTable", "Toal Road Count")},
    {QT_TRANSLATE_NOOP("MAPFBTable", "RoadIdx"), "",
     QT_TRANSLATE_NOOP("MAPFBTable", "Road number, each message sends only one road matching information")},
    {QT_TRANSLATE_NOOP("MAPFBTable", "RoadType"), "",
     QT_TRANSLATE_NOOP("MAPFBTable",
                       "Road Type，0-Invalid，1-Normal，2-Tunnel，3-Roundabout，4-Elevated，5-Bridge")},
    {QT_TRANSLATE_NOOP("MAPFBTable", "Probability"), "0.001",
     QT_TRANSLATE_NOOP("MAPFBTable", "Matching Probability")},
    {QT_TRANSLATE_NOOP("MAPFBTable", "LatDiff"), "0.000001°",
     QT_TRANSLATE_NOOP("MAPFBTable", "Latitude Difference")},
    {QT_TRANSLATE_NOOP("MAPFBTable", "LonDiff"), "0.000001°",
     QT_TRANSLATE_NOOP("MAPFBTable", "Longitude Difference")},
    {QT_TRANSLATE_NOOP("MAPFBTable", "UpDiff"), "m", QT_TRANSLATE_NOOP("MAPFBTable", "Height Difference")},
    {QT_TRANSLATE_NOOP("MAPFBTable", "RoadWidth"), "m", QT_TRANSLATE_NOOP("MAPFBTable", "Road Width")},
    {QT_TRANSLATE_NOOP("MAPFBTable", "RoadAzi"), "0.01°", QT_TRANSLATE_NOOP("MAPFBTable", "Road Angle")},
};

// Fourteen rows, filled from parts 1 to 14 of a 16-part line.
const FieldRow GYOACCRows[] = {
    {QT_TRANSLATE_NOOP("GYOACCTable", "UTC Data"), "ddmmyy",
     QT_TRANSLATE_NOOP("GYOACCTable", "Display blank if no exact date is resolved from the satellite")},
    {QT_TRANSLATE_NOOP("GYOACCTable", "UTC Time"), "hhmmss.sss",
     QT_TRANSLATE_NOOP("GYOACCTable", "Display blank if no exact time is resolved")},
    {QT_TRANSLATE_NOOP("GYOACCTable", "gyroX"), "rad/s",
     QT_TRANSLATE_NOOP("GYOACCTable", "Angular velocity of inertial device in x axis")},
    {QT_TRANSLATE_NOOP("GYOACCTable", "gyroY"), "rad/s",
     QT_TRANSLATE_NOOP("GYOACCTable", "Angular velocity of inertial device in y axis")},
    {QT_TRANSLATE_NOOP("GYOACCTable", "gyroZ"), "rad/s",
     QT_TRANSLATE_NOOP("GYOACCTable", "Angular velocity of inertial device in z axis")},
    {QT_TRANSLATE_NOOP("GYOACCTable", "gyroPeriod"), "ms",
     QT_TRANSLATE_NOOP("GYOACCTable", "Gyro data output time interval")},
    {QT_TRANSLATE_NOOP("GYOACCTable", "accX"), "m/s2",
     QT_TRANSLATE_NOOP("GYOACCTable", "Acceleration of inertial device in x axis")},
    {QT_TRANSLATE_NOOP("GYOACCTable", "accY"), "m/s2",
     QT_TRANSLATE_NOOP("GYOACCTable", "Acceleration of inertial device in y axis")},
    {QT_TRANSLATE_NOOP("GYOACCTable", "accZ"), "m/s2",
     QT_TRANSLATE_NOOP("GYOACCTable", "Acceleration of inertial device in z axis")},
    {QT_TRANSLATE_NOOP("GYOACCTable", "accPeriod"), "ms",
     QT_TRANSLATE_NOOP("GYOACCTable", "Accelerometer data output time interval")},
    {QT_TRANSLATE_NOOP("GYOACCTable", "temp"), "°C",
     QT_TRANSLATE_NOOP("GYOACCTable", "The display is meaningless if no temperature sensor is connected")},
    {QT_TRANSLATE_NOOP("GYOACCTable", "speed"), "",
     QT_TRANSLATE_NOOP("GYOACCTable", "Vehicle velocity pulse number.\nThe display is meaningless if no "
                                      "vehicle pulse signal is connected")},
    {QT_TRANSLATE_NOOP("GYOACCTable", "pulsePeriod"), "ms",
     QT_TRANSLATE_NOOP("GYOACCTable", "Pulse number output time interval.The display is meaningless if no "
                                      "vehicle pulse signal is connected")},
    {QT_TRANSLATE_NOOP("GYOACCTable", "fwd"), "",
     QT_TRANSLATE_NOOP("GYOACCTable", "Vehicle reversing signal\n0: forward\n1: reverse.\nThe display is "
                                      "meaningless if no vehicle reversing signal is connected")},
};

// A layout that accepts only this exact part count and writes every row.
constexpr PartLayout exactly(int parts)
{
    return {parts, false, -1};
}
// An unused layout slot: fillRows skips any layout whose parts is 0, so it never matches.
constexpr PartLayout none()
{
    return {0, false, -1};
}

} // namespace

namespace FieldTables
{
// Fields in order are: context, name, anyTalker, Value width in pixels, rowCount, rows and
// layouts. Every part count must exceed the highest part index fillRows reads, because fillRows
// does not compare it with parts.count. Without a kept row that index is rowCount, which is why
// most counts here are rowCount + 2. GGA's second layout takes 16-part lines: rows 0 to 13 get
// parts 1 to 14 and row 14 (VDOP) keeps its value.
const FieldTableDef GGA = {"GGATable", "GGA,", true, 110, 15, GGARows, {exactly(17), {16, false, 14}}};
const FieldTableDef GLL = {"GLLTable", "GLL,", true, 110, 7, GLLRows, {exactly(9), none()}};
// A 14-part and a 15-part line fill the same twelve rows from parts 1 to 12.
const FieldTableDef RMC = {"RMCTable", "RMC,", true, 110, 12, RMCRows, {exactly(14), exactly(15)}};
const FieldTableDef VTG = {"VTGTable", "VTG,", true, 80, 9, VTGRows, {exactly(11), none()}};
const FieldTableDef DHV = {"DHVTable", "DHV,", true, 100, 11, DHVRows, {exactly(13), none()}};
// From here on anyTalker is false, so the whole name, including "$", must open the line. With 11
// parts, row 3 is kept: for example, row 4 (X) gets part 4 instead of part 5.
const FieldTableDef NAVPOS = {
    "NAVPOSTable", "$NAVPOS,", false, 110, 10, NAVPOSRows, {exactly(12), {11, false, 3}}};
const FieldTableDef NAVVEL = {"NAVVELTable", "$NAVVEL,", false, 90, 7, NAVVELRows, {exactly(9), none()}};
const FieldTableDef NAVTIME = {"NAVTIMETable", "$NAVTIME,",          false, 110, 12,
                               NAVTIMERows,    {exactly(14), none()}};
const FieldTableDef NAVACC = {"NAVACCTable", "$NAVACC,", false, 110, 5, NAVACCRows, {exactly(7), none()}};
// orMore accepts 11 parts or any larger count. Only parts 1 to 10 are read, so extra parts are
// ignored.
const FieldTableDef MAPFB = {"MAPFBTable", "$MAPFB,", false, 110, 10, MAPFBRows, {{11, true, -1}, none()}};
const FieldTableDef GYOACC = {"GYOACCTable", "$GYOACC,", false, 80, 14, GYOACCRows, {exactly(16), none()}};
} // namespace FieldTables

// Strips any run of trailing '\r' and '\n' characters. For example, "$X,1\r\n" with length 6 gives
// 4, a line holding only "\r\n" gives 0, and a length of 0 or less comes back unchanged.
int withoutLineEnd(const char *line, int length)
{
    while (length > 0 && (line[length - 1] == '\n' || line[length - 1] == '\r'))
        --length;
    return length;
}

// One column per row. The definition is held by reference, so it must outlive the model; the
// FieldTables constants have static storage.
FieldTableModel::FieldTableModel(const FieldTableDef &def)
    : MsgTableModel(def.className, def.rowCount, 1), def(def)
{
}

// Forwards to fillRows, which is protected so that a subclass's own parseLine can reuse the whole
// accept-and-fill step.
bool FieldTableModel::parseLine(const char *line, int length)
{
    return fillRows(line, length);
}

bool FieldTableModel::fillRows(const char *line, int length)
{
    // The name test sees the full length, including any line end, while the split below sees the
    // trimmed length. anyTalker tables use hasNmeaName, and the others use hasPrefix over the full
    // strlen of name.
    const bool named = def.anyTalker ? hasNmeaName(line, length, def.name)
                                     : hasPrefix(line, length, def.name, int(std::strlen(def.name)));
    if (!named)
        return false;
    // Splitting the trimmed line keeps "\r" and "\n" out of the last part, and so out of every
    // cell.
    const FieldScan::SentenceParts parts(line, withoutLineEnd(line, length));
    const PartLayout *layout = nullptr;
    // Layouts are tried in array order and the first match wins. For example, a 16-part GGA line
    // fails exactly(17) and then matches {16, false, 14}.
    for (const PartLayout &l : def.layouts) {
        if (l.parts != 0 && (parts.count == l.parts || (l.orMore && parts.count > l.parts))) {
            layout = &l;
            break;
        }
    }
    // No layout matches: the line is rejected and no cell is written, so values from the last
    // accepted line stay.
    if (!layout)
        return false;
    for (int row = 0; row < def.rowCount; ++row) {
        // The kept row's cell is not written, so it keeps whatever the last accepted line or the
        // initial state left there.
        if (row == layout->keptRow)
            continue;
        // Rows after the kept row read one part lower. With keptRow 3, row 4 reads part 4 and row
        // 3 reads nothing; without a kept row, row 4 reads part 5.
        const int part = layout->keptRow >= 0 && row > layout->keptRow ? row : row + 1;
        // Copies the part's bytes unchanged, with the length taken from its begin and end
        // pointers; there is no trimming or number conversion.
        setCell(row, 0, parts.begin[part], int(parts.end[part] - parts.begin[part]));
    }
    return true;
}
