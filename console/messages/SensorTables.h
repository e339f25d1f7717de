#ifndef SENSORTABLES_H
#define SENSORTABLES_H

#include "MsgViewWidget.h"

#include <QPixmap>

class GYOACCModel;
class QCheckBox;
class QComboBox;
class QCustomPlot;
class QLabel;
class QTabWidget;

// Integrated-navigation status: one image and one text per sensor row.
class SNRSTATTable : public MsgViewWidget
{
    Q_OBJECT
public:
    SNRSTATTable(QWidget *parent, const QString &caption, QTreeWidgetItem *parentItem, MsgTableModel &model);
    void showChanges() override;

protected:
    void retranslate() override;

private:
    QLabel *titles[4];
    QLabel *images[4];
    QLabel *instructions[4];
    int shownStates[4] = {-1, -1, -1, -1};
    void showStatusText(int row);
    QPixmap pixmaps[5];
};

// The GYOACC fields and a plot of the last up to 60 samples.
class GYOACCTable : public MsgViewWidget
{
    Q_OBJECT
public:
    GYOACCTable(QWidget *parent, const QString &caption, QTreeWidgetItem *parentItem, MsgTableModel &model);
    void showChanges() override;

    QCustomPlot *plot() const { return plotWidget; }

signals:
    void addPlot();

public slots:
    void onPlotGraph();
    void onChangePlot(int type);
    void onGraphVisible();
    void onResetPlot();

protected:
    void retranslate() override;

private:
    GYOACCModel &samples() const;
    void setYRange();

    QTabWidget *tabWidget;
    QTableWidget *tableWidget;
    QLabel *optionLabel;
    QComboBox *comboBox;
    QCheckBox *checkBoxes[3];
    QCustomPlot *plotWidget;
    int mode = 0;
    int lastMode = 0; // the last mode with three graphs
    bool replotQueued = false;
    quint64 samplesShown = 0;
};

#endif // SENSORTABLES_H
