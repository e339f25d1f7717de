#include "FieldTables.h"

#include "FieldScan.h"

#include <QtGlobal>

#include <cstring>

namespace
{

#define ROW(ctx, p, u, d)                                                                                    \
    {                                                                                                        \
        QT_TRANSLATE_NOOP(ctx, p), u, QT_TRANSLATE_NOOP(ctx, d)                                              \
    }

const FieldRow GGARows[] = {
    ROW("GGATable", "UTC Time", "hhmmss.sss", "Universal Time Coordinated"),
    ROW("GGATable", "Latitude", "ddmm.mmmmmm", "Latitude"),
    ROW("GGATable", "Lat Direction", "", "N-North Lat，S-South Lat"),
    ROW("GGATable", "Longitude", "dddmm.mmmmmm", "Longitude"),
    ROW("GGATable", "Lon Direction", "", "E-East Lon，W-West Lon"),
    ROW("GGATable", "Status Indicator", "",
        "0-Invalid,1-SPP,2-DGNSS,3-PPS,4-RTK Fix,5-RTK Float,6-Estimate,7-Manual Input,8-Simulator"),
    ROW("GGATable", "NoSV", "", "Number of satellites used"),
    ROW("GGATable", "HDOP", "", "Horizontal dilution of precision"),
    ROW("GGATable", "Ellipsoidal height", "", "Altitude above mean sea level"),
    ROW("GGATable", "Ellipsoidal Height Unit", "m", "M=Meters"),
    ROW("GGATable", "Height Anomaly", "", "Equal to ellipsoidal height - sea level elevation"),
    ROW("GGATable", "Height Anomaly Unit", "m", "M=Meters"),
    ROW("GGATable", "DiffAge", "", ""),
    ROW("GGATable", "DiffStation", "", ""),
    ROW("GGATable", "VDOP", "", "Vertical dilution of precision"),
};

const FieldRow GLLRows[] = {
    ROW("GLLTable", "Latitude", "ddmm.mmmmmm", "Latitude"),
    ROW("GLLTable", "Lat Direction", "", "N-North Lat，S-South Lat"),
    ROW("GLLTable", "Longtitude", "dddmm.mmmmmm", "Longitude"),
    ROW("GLLTable", "Lon Direction", "", "E-East Lon，W-West Lon"),
    ROW("GLLTable", "UTC Time", "hhmmss.sss", "Universal Time Coordinated"),
    ROW("GLLTable", "Data Status", "", "A-Valid，V-Invalid"),
    ROW("GLLTable", "Status Indictor", "",
        "A(0)-Automatic，D(1)-DGNSS，E(2)-Estimate，M(3)-Manual Input，S(4)-Simulator，N-Invalid"),
};

const FieldRow RMCRows[] = {
    ROW("RMCTable", "UTC Time", "hhmmss.sss", "Universal Time Coordinated"),
    ROW("RMCTable", "status", "", "A-Valid，V-Invalid"),
    ROW("RMCTable", "Latitude", "ddmm.mmmmmm", "Latitude"),
    ROW("RMCTable", "Lat Direction", "", "N-North Lat，S-South Lat"),
    ROW("RMCTable", "Longtitude", "dddmm.mmmmmm", "Longitude"),
    ROW("RMCTable", "Lon Direction", "", "E-East Lon，W-West Lon"),
    ROW("RMCTable", "Groud Speed", "knots", "Speed Over Groud"),
    ROW("RMCTable", "cog", "degree", "Course over Ground,clockwise from north"),
    ROW("RMCTable", "data", "ddmmyy", "day/month/year"),
    ROW("RMCTable", "mv", "degree", "Magnetic variation value"),
    ROW("RMCTable", "mvE", "", "E-East，W-West"),
    ROW("RMCTable", "mode", "",
        "A-Automatic,D-DGNSS,E-Estimate,N-Data Invalid,M-Manual Input,S-Simulator Mode"),
};

const FieldRow VTGRows[] = {
    ROW("VTGTable", "cogt", "degree", ""),
    ROW("VTGTable", "T", "", "Course sign flag"),
    ROW("VTGTable", "cogm", "degree", ""),
    ROW("VTGTable", "M", "", "Course sign flag"),
    ROW("VTGTable", "sog", "knots", "Speed over Ground"),
    ROW("VTGTable", "N", "", "Speed over Ground"),
    ROW("VTGTable", "kph", "Km/h", ""),
    ROW("VTGTable", "K", "", "K-Km/h"),
    ROW("VTGTable", "mode", "",
        "A-Automatic,D-DGNSS,E-Estimate,N-Data Invalid,M-Manual Input,S-Simulator Mode"),
};

const FieldRow DHVRows[] = {
    ROW("DHVTable", "UTC time", "hhmmss.sss", "Universal Time Coordinated"),
    ROW("DHVTable", "Speed", "Km/h", "3D Speed"),
    ROW("DHVTable", "X Label Speed", "Km/h", "ECEF CSYS Vx"),
    ROW("DHVTable", "Y Label Speed", "Km/h", "ECEF CSYS Vy"),
    ROW("DHVTable", "Z Label Speed", "Km/h", "ECEF CSYS Vz"),
    ROW("DHVTable", "Ground Speed", "Km/h", "Horizontal Speed"),
    ROW("DHVTable", "Max Speed", "Km/h", ""),
    ROW("DHVTable", "Average Speed", "Km/h", ""),
    ROW("DHVTable", "Total Average Speed", "Km/h", ""),
    ROW("DHVTable", "Effective Speed", "Km/h", ""),
    ROW("DHVTable", "Speed Unit", "", "K-Km/h"),
};

const FieldRow NAVPOSRows[] = {
    ROW("NAVPOSTable", "Time", "ms",
        "depends on the system used in current positioning,the priority is GPS>GLO>BD2"),
    ROW("NAVPOSTable", "system", "",
        "Satellite System used in current positioning. bit0-GPS, bit2-BD2, bit4-GLO"),
    ROW("NAVPOSTable", "quality", "",
        "0-Invalid,1-External Configuration,2-Maintain,3-Predict,4-2D,5-Fast Mode,6-Rough "
        "Positioning,7-Rough "
        "Predict,8-Precise"),
    ROW("NAVPOSTable", "Solving Method Flag", "", "0-Invalid，8-LSQ，16-KALMAN"),
    ROW("NAVPOSTable", "X", "m", "ECEF coordinate system X"),
    ROW("NAVPOSTable", "Y", "m", "ECEF coordinate system Y"),
    ROW("NAVPOSTable", "Z", "m", "ECEF coordinate system Z"),
    ROW("NAVPOSTable", "Lat", "degree",
        "Latitude of the receiver, north latitude is positive, south latitude is negative"),
    ROW("NAVPOSTable", "Lon", "degree",
        "Longitude of the receiver, north longitude is positive, south longitude is negative"),
    ROW("NAVPOSTable", "height", "m", "Ellipsoidal height of the receiver"),
};

const FieldRow NAVVELRows[] = {
    ROW("NAVVELTable", "time", "ms",
        "depends on the system used in current positioning, the priority is GPS>GLO>BD2"),
    ROW("NAVVELTable", "system", "",
        "Satellite System used in current positioning，bit0-GPS, bit2-BD2, bit4-GLO"),
    ROW("NAVVELTable", "quality", "",
        "0-Invalid,1-External Configuration,2-Maintain,3-Predict,4-2D,5-Fast Mode,6-Rough "
        "Positioning,7-Rough "
        "Predict,8-Precise"),
    ROW("NAVVELTable", "Vx", "m/s", "ECEF coordinate system Vx"),
    ROW("NAVVELTable", "Vy", "m/s", "ECEF coordinate system Vy"),
    ROW("NAVVELTable", "Vz", "m/s", "ECEF coordinate system Vz"),
    ROW("NAVVELTable", "clockDrift", "m/s", "Drift velocity of the oscillators"),
};

const FieldRow NAVTIMERows[] = {
    ROW("NAVTIMETable", "GPSW", "", "GPS week"),
    ROW("NAVTIMETable", "GPST", "s", "GPS Second Of Week"),
    ROW("NAVTIMETable", "GPSTQ", "", "0-Invalid，1-External Configuration，2-Estimated，3-Precise"),
    ROW("NAVTIMETable", "GLOY", "", "GLONASS Year"),
    ROW("NAVTIMETable", "GLOD", "", "GLONASS Day"),
    ROW("NAVTIMETable", "GLOT", "s", "GLONASS Second Of Day"),
    ROW("NAVTIMETable", "GLOTQ", "", "0-Invalid，1-External Configuration，2-Estimated，3-Precise"),
    ROW("NAVTIMETable", "BDW", "", "BD Week"),
    ROW("NAVTIMETable", "BDT", "s", "BD Second Of Week"),
    ROW("NAVTIMETable", "BDTQ", "", "0-Invalid，1-External Configuration，2-Estimated，3-Precise"),
    ROW("NAVTIMETable", "BDGPSDiff", "s", "Time difference between BD and GPS"),
    ROW("NAVTIMETable", "GLOGPSDiff", "s", "Time difference between GLONASS and GPS"),
};

const FieldRow NAVACCRows[] = {
    ROW("NAVACCTable", "UTC Time", "hhmmss.sss", "Universal Time Coordinated"),
    ROW("NAVACCTable", "Status", "", "A-Valid，V-Invalid"),
    ROW("NAVACCTable", "pAcc", "0.001m",
        "Horizontal positioning accuracy, the mean variance of horizontal 2D positioning error"),
    ROW("NAVACCTable", "vAcc", "0.001m/s",
        "Horizontal velocity measurement accuracy, the mean variance of horizontal 2D velocity measurement "
        "error"),
    ROW("NAVACCTable", "cAcc", "0.001°", "Ground Course Accuracy"),
};

const FieldRow MAPFBRows[] = {
    ROW("MAPFBTable", "UTC Time", "hhmmss.sss", "Universal Time Coordinated"),
    ROW("MAPFBTable", "TotalRoadCnt", "", "Toal Road Count"),
    ROW("MAPFBTable", "RoadIdx", "", "Road number, each message sends only one road matching information"),
    ROW("MAPFBTable", "RoadType", "",
        "Road Type，0-Invalid，1-Normal，2-Tunnel，3-Roundabout，4-Elevated，5-Bridge"),
    ROW("MAPFBTable", "Probability", "0.001", "Matching Probability"),
    ROW("MAPFBTable", "LatDiff", "0.000001°", "Latitude Difference"),
    ROW("MAPFBTable", "LonDiff", "0.000001°", "Longitude Difference"),
    ROW("MAPFBTable", "UpDiff", "m", "Height Difference"),
    ROW("MAPFBTable", "RoadWidth", "m", "Road Width"),
    ROW("MAPFBTable", "RoadAzi", "0.01°", "Road Angle"),
};

const FieldRow GYOACCRows[] = {
    ROW("GYOACCTable", "UTC Data", "ddmmyy", "Display blank if no exact date is resolved from the satellite"),
    ROW("GYOACCTable", "UTC Time", "hhmmss.sss", "Display blank if no exact time is resolved"),
    ROW("GYOACCTable", "gyroX", "rad/s", "Angular velocity of inertial device in x axis"),
    ROW("GYOACCTable", "gyroY", "rad/s", "Angular velocity of inertial device in y axis"),
    ROW("GYOACCTable", "gyroZ", "rad/s", "Angular velocity of inertial device in z axis"),
    ROW("GYOACCTable", "gyroPeriod", "ms", "Gyro data output time interval"),
    ROW("GYOACCTable", "accX", "m/s2", "Acceleration of inertial device in x axis"),
    ROW("GYOACCTable", "accY", "m/s2", "Acceleration of inertial device in y axis"),
    ROW("GYOACCTable", "accZ", "m/s2", "Acceleration of inertial device in z axis"),
    ROW("GYOACCTable", "accPeriod", "ms", "Accelerometer data output time interval"),
    ROW("GYOACCTable", "temp", "°C", "The display is meaningless if no temperature sensor is connected"),
    ROW("GYOACCTable", "speed", "",
        "Vehicle velocity pulse number.\nThe display is meaningless if no vehicle pulse signal is connected"),
    ROW("GYOACCTable", "pulsePeriod", "ms",
        "Pulse number output time interval.The display is meaningless if no vehicle pulse signal is "
        "connected"),
    ROW("GYOACCTable", "fwd", "",
        "Vehicle reversing signal\n0: forward\n1: reverse.\nThe display is meaningless if no vehicle "
        "reversing "
        "signal is connected"),
};

#undef ROW

constexpr PartLayout exactly(int parts)
{
    return {parts, false, -1};
}
constexpr PartLayout none()
{
    return {0, false, -1};
}

} // namespace

namespace FieldTables
{
const FieldTableDef GGA = {"GGATable", "GGA,", true, 110, 15, GGARows, {exactly(17), {16, false, 14}}};
const FieldTableDef GLL = {"GLLTable", "GLL,", true, 110, 7, GLLRows, {exactly(9), none()}};
const FieldTableDef RMC = {"RMCTable", "RMC,", true, 110, 12, RMCRows, {exactly(14), exactly(15)}};
const FieldTableDef VTG = {"VTGTable", "VTG,", true, 80, 9, VTGRows, {exactly(11), none()}};
const FieldTableDef DHV = {"DHVTable", "DHV,", true, 100, 11, DHVRows, {exactly(13), none()}};
const FieldTableDef NAVPOS = {
    "NAVPOSTable", "$NAVPOS,", false, 110, 10, NAVPOSRows, {exactly(12), {11, false, 3}}};
const FieldTableDef NAVVEL = {"NAVVELTable", "$NAVVEL,", false, 90, 7, NAVVELRows, {exactly(9), none()}};
const FieldTableDef NAVTIME = {"NAVTIMETable", "$NAVTIME,",          false, 110, 12,
                               NAVTIMERows,    {exactly(14), none()}};
const FieldTableDef NAVACC = {"NAVACCTable", "$NAVACC,", false, 110, 5, NAVACCRows, {exactly(7), none()}};
const FieldTableDef MAPFB = {"MAPFBTable", "$MAPFB,", false, 110, 10, MAPFBRows, {{11, true, -1}, none()}};
const FieldTableDef GYOACC = {"GYOACCTable", "$GYOACC,", false, 80, 14, GYOACCRows, {exactly(16), none()}};
} // namespace FieldTables

int withoutLineEnd(const char *line, int length)
{
    while (length > 0 && (line[length - 1] == '\n' || line[length - 1] == '\r'))
        --length;
    return length;
}

FieldTableModel::FieldTableModel(const FieldTableDef &def)
    : MsgTableModel(def.className, def.rowCount, 1), def(def)
{
}

bool FieldTableModel::parseLine(const char *line, int length)
{
    return fillRows(line, length);
}

bool FieldTableModel::fillRows(const char *line, int length)
{
    const bool named = def.anyTalker ? hasNmeaName(line, length, def.name)
                                     : hasPrefix(line, length, def.name, int(std::strlen(def.name)));
    if (!named)
        return false;
    const FieldScan::SentenceParts parts(line, withoutLineEnd(line, length));
    const PartLayout *layout = nullptr;
    for (const PartLayout &l : def.layouts) {
        if (l.parts != 0 && (parts.count == l.parts || (l.orMore && parts.count > l.parts))) {
            layout = &l;
            break;
        }
    }
    if (!layout)
        return false;
    for (int row = 0; row < def.rowCount; ++row) {
        if (row == layout->keptRow)
            continue;
        const int part = layout->keptRow >= 0 && row > layout->keptRow ? row : row + 1;
        setCell(row, 0, parts.begin[part], int(parts.end[part] - parts.begin[part]));
    }
    return true;
}
