#pragma once

#include <QWidget>

// Sky plot of the satellites in the newest NMEA epoch. Sub-window id 0.
class SatDisView : public QWidget
{
    Q_OBJECT
public:
    explicit SatDisView(QWidget *parent = nullptr);

public slots:
    void updateView();

signals:
    void windowHided(int id);

protected:
    void closeEvent(QCloseEvent *event) override;
};
