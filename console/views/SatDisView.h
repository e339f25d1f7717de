#pragma once

#include <QWidget>

class QCheckBox;
class QFrame;
class QGridLayout;

// Sky plot of the satellites in the newest NMEA epoch. Sub-window id 0.
class SatDisView : public QWidget
{
    Q_OBJECT
public:
    explicit SatDisView(QWidget *parent = nullptr);

    // Systems whose check box is ticked, as SkyPlotGeometry::systemBit() bits.
    quint8 shownSystems() const;
    QFrame *drawingFrame() const { return frame; }

public slots:
    void updateView();

signals:
    void windowHided(int id);

protected:
    void paintEvent(QPaintEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private slots:
    void onCheckStateChange();

private:
    QGridLayout *gridLayout;
    QCheckBox *satGPS;
    QCheckBox *satBD;
    QCheckBox *satGLONASS;
    QCheckBox *satGALILEO;
    QFrame *frame;
    int R = 0;
};
