#pragma once

#include <QWidget>

// Carrier-to-noise bars of the newest NMEA epoch. Sub-window id 4.
class SatCN0View : public QWidget
{
    Q_OBJECT
public:
    explicit SatCN0View(QWidget *parent = nullptr);

public slots:
    void updateView();

signals:
    void windowHided(int id);

protected:
    void paintEvent(QPaintEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    int W = 0;
    int H = 0;
};
