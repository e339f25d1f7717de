#ifndef SENSORMODELS_H
#define SENSORMODELS_H

#include "FieldTables.h"

// SNRSTAT: four status rows (INS, ODO, installation, map feedback). Column 0 holds the status
// image's colour name, column 1 the status text in English; state() indexes both lists.
class SNRSTATModel : public MsgTableModel
{
public:
    enum Row { InsRow, OdoRow, InstallRow, MapRow, RowCount };
    static constexpr int StateCount = 5;

    SNRSTATModel();
    bool parseLine(const char *line, int length) override;

    // -1 before the row's first update (white image, no text), else 0..4.
    int state(int row) const { return states[row]; }

    static const char *const ImageNames[StateCount];
    // Status texts per row and state (translatable in "SNRSTATTable"); null where there is none.
    static const char *const Texts[RowCount][StateCount];

private:
    int states[RowCount] = {-1, -1, -1, -1};
};

// GYOACC: the fourteen fields as a field table, plus up to 60 samples of eight series for the plot.
class GYOACCModel : public FieldTableModel
{
public:
    enum Series { SampleIndex, GyroX, GyroY, GyroZ, AccX, AccY, AccZ, Pulses, SeriesCount };
    enum PlotMode { AngularVelocity, Acceleration, PulseNumber };
    static constexpr int MaxSamples = 60;

    GYOACCModel();
    bool parseLine(const char *line, int length) override;

    int sampleCount() const { return series[SampleIndex].size(); }
    // Samples taken since construction (a plot redraws when it changed).
    quint64 samplesTaken() const { return taken; }
    const QVector<double> &values(int s) const { return series[s]; }
    // The series graph 0, 1 or 2 shows in a plot mode (graphs 0 and 2 keep the series of the mode
    // before in pulse mode, where they are hidden).
    static int seriesOf(int mode, int graph, int previousMode);
    // y range of a mode: (minimum - 1, maximum + 1) over graph 1's series and, except in pulse mode,
    // graphs 0 and 2; -1 to 1 without samples.
    void yRange(int mode, double *lower, double *upper) const;
    void clearSamples();

private:
    QVector<double> series[SeriesCount];
    bool restart = true;
    int sampleCounter = 0;
    quint64 taken = 0;
};

#endif // SENSORMODELS_H
