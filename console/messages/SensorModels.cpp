/*
 * Parses two kinds of receiver sentences into models for their views. SNRSTATModel turns each of
 * four status fields of a $SNRSTAT line into a state index, which picks both a colour name and a
 * status text for that row. GYOACCModel fills a field table and also keeps up to MaxSamples
 * samples of gyro, acceleration and pulse series for a plot. samplesTaken counts every sample, so
 * a view can tell when to redraw, and seriesOf maps a plot mode and a graph number onto one of
 * those series.
 */
#include "SensorModels.h"

#include "FieldScan.h"

#include <QDebug>

#include <limits>

// Indexed by state: an error value of -1, once shifted, lands on 0 ("red"), and index 1 ("white")
// is also the image shown before any update.
const char *const SNRSTATModel::ImageNames[StateCount] = {"red", "white", "yellow", "blue", "green"};

const char *const SNRSTATModel::Texts[RowCount][StateCount] = {
    {QT_TRANSLATE_NOOP("SNRSTATTable", "IMU Error"), QT_TRANSLATE_NOOP("SNRSTATTable", "Closed"),
     QT_TRANSLATE_NOOP("SNRSTATTable", "Initializing"),
     QT_TRANSLATE_NOOP("SNRSTATTable", "Sensor Mount Angles Stored in Flash"),
     QT_TRANSLATE_NOOP("SNRSTATTable", "Initialization Completed")},
    {QT_TRANSLATE_NOOP("SNRSTATTable", "ODO Error"), QT_TRANSLATE_NOOP("SNRSTATTable", "Closed"),
     QT_TRANSLATE_NOOP("SNRSTATTable", "Initializing"),
     QT_TRANSLATE_NOOP("SNRSTATTable", "Initialization Completed"),
     QT_TRANSLATE_NOOP("SNRSTATTable", "Calibrated")},
    {QT_TRANSLATE_NOOP("SNRSTATTable", "Calibrating"), QT_TRANSLATE_NOOP("SNRSTATTable", "CN0 Low"),
     QT_TRANSLATE_NOOP("SNRSTATTable", "Need to Drive in High Dynamics"),
     QT_TRANSLATE_NOOP("SNRSTATTable", "Need to Speed Up the Car"), nullptr},
    {QT_TRANSLATE_NOOP("SNRSTATTable", "Map Feedback Protocol is not configured "),
     QT_TRANSLATE_NOOP("SNRSTATTable", "No Map Data"), QT_TRANSLATE_NOOP("SNRSTATTable", "Map Data not Used"),
     QT_TRANSLATE_NOOP("SNRSTATTable", "Map Data Used"), nullptr},
};

SNRSTATModel::SNRSTATModel() : MsgTableModel("SNRSTATTable", RowCount, 2)
{
    for (int row = 0; row < RowCount; ++row)
        setCell(row, 0, QByteArray(ImageNames[1]));
    // The white images set above are taken as changes and dropped, so the view does not treat the
    // start-up values as a received update.
    takeChanges();
}

bool SNRSTATModel::parseLine(const char *line, int length)
{
    if (!hasPrefix(line, length, "$SNRSTAT,", 9))
        return false;
    const FieldScan::SentenceParts parts(line, withoutLineEnd(line, length));
    if (parts.count != 6)
        return false;
    // The log sends -1 for an error and counts the other states from 0; installation has no error.
    static const int Offset[RowCount] = {1, 1, 0, 1};
    // Highest is the largest index allowed after the offset. An INS field of -1 gives 0 (red, "IMU
    // Error") and 3 gives 4 (green, "Initialization Completed"). An installation field of 3 gives
    // 3 (blue, "Need to Speed Up the Car"), and 4 there is rejected.
    static const int Highest[RowCount] = {4, 4, 3, 3};
    for (int row = 0; row < RowCount; ++row) {
        bool ok = false;
        const int i = parts.toInt(row + 1, 10, &ok) + Offset[row];
        // A bad field returns false after the rows before it have already been stored and set.
        if (!ok || i < 0 || i > Highest[row])
            return false;
        states[row] = i;
        setCell(row, 0, QByteArray(ImageNames[i]));
        setCell(row, 1, QByteArray(Texts[row][i]));
    }
    return true;
}

GYOACCModel::GYOACCModel() : FieldTableModel(FieldTables::GYOACC)
{
    for (QVector<double> &s : series)
        s.reserve(MaxSamples);
}

bool GYOACCModel::parseLine(const char *line, int length)
{
    if (!fillRows(line, length))
        return false;
    const FieldScan::SentenceParts parts(line, withoutLineEnd(line, length));
    // A full cycle stays on screen until the next sample starts a new one at index 0. Dropping the
    // samples here rather than after drawing keeps the bound when several lines come before a redraw.
    if (sampleCount() == MaxSamples)
        clearSamples();
    // After clearSamples the index starts again at 0. For example, the 61st line clears the 60
    // stored samples, is stored with index 0 and leaves the counter at 1.
    const int index = restart ? 0 : sampleCounter;
    restart = false;
    sampleCounter = index;
    series[SampleIndex].append(index);
    // Gyro values are scaled by 1000, which matches the plot's "*10^-3 rad/s" axis label.
    series[GyroX].append(parts.toDouble(3) * 1000.0);
    series[GyroY].append(parts.toDouble(4) * 1000.0);
    series[GyroZ].append(parts.toDouble(5) * 1000.0);
    series[AccX].append(parts.toDouble(7));
    series[AccY].append(parts.toDouble(8));
    series[AccZ].append(parts.toDouble(9));
    series[Pulses].append(parts.toInt(12));
    ++sampleCounter;
    ++taken;
    qDebug("GYOACC samples %d, counter %d", sampleCount(), sampleCounter);
    return true;
}

int GYOACCModel::seriesOf(int mode, int graph, int previousMode)
{
    if (mode == PulseNumber) {
        if (graph == 1)
            return Pulses;
        mode = previousMode == PulseNumber ? AngularVelocity : previousMode;
    }
    // Relies on GyroX..GyroZ and AccX..AccZ being contiguous in the enum. Acceleration with graph
    // 2 gives AccZ, and pulse mode with graph 0 after Acceleration gives AccX.
    return (mode == Acceleration ? AccX : GyroX) + graph;
}

void GYOACCModel::yRange(int mode, double *lower, double *upper) const
{
    double lo = std::numeric_limits<double>::max();
    double hi = std::numeric_limits<double>::lowest();
    bool any = false;
    for (int graph = 0; graph < 3; ++graph) {
        if (mode == PulseNumber && graph != 1)
            continue;
        for (double v : series[seriesOf(mode, graph, mode)]) {
            lo = qMin(lo, v);
            hi = qMax(hi, v);
            any = true;
        }
    }
    if (!any)
        lo = hi = 0.0;
    *lower = lo - 1.0;
    *upper = hi + 1.0;
}

void GYOACCModel::clearSamples()
{
    for (QVector<double> &s : series)
        s.clear();
    restart = true;
}
