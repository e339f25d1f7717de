#ifndef SATELLITEMODELS_H
#define SATELLITEMODELS_H

#include "MsgTableModel.h"

// GSA: satellite ids used in the fix, one column per constellation (GPS, BDS, GLONASS, Galileo),
// rows are the twelve id slots of the sentence.
class GSAModel : public MsgTableModel
{
public:
    enum Column { GpsColumn, BdsColumn, GlonassColumn, GalileoColumn, ColumnCount };
    static constexpr int RowCount = 12;

    GSAModel();
    bool parseLine(const char *line, int length) override;

private:
    int systemSeenMask = 0; // bit = column
    int sentenceCount = 0;
};

// GSV: every satellite in view of one burst of GSV sentences, all constellations together, with a
// second signal's C/N0 beside its satellite. The first line of another type closes the burst.
class GSVModel : public MsgTableModel
{
public:
    enum Column { ConstellationColumn, SvColumn, ElevationColumn, AzimuthColumn, CN0Column, SecondCN0Column };
    static constexpr int RowCount = 72;
    static constexpr quint32 White = 0xFFFFFF;

    GSVModel();
    bool parseLine(const char *line, int length) override;

    // Row background as 0xRRGGBB.
    quint32 rowColour(int row) const { return colours[row]; }
    // Satellites counted in the last closed burst.
    int satelliteCount() const { return lastCount; }

private:
    void closeBurst();
    void setRowColour(int row, quint32 colour);

    QVector<quint32> colours;
    int lastCount = 0;
    int rowCounter = 0;
    int filledRows = 0; // rows from here on are already empty and white
};

#endif // SATELLITEMODELS_H
