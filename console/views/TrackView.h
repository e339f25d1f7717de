#pragma once

#include <QWidget>

// Position track on a map. Sub-window id 3.
class TrackView : public QWidget
{
    Q_OBJECT
public:
    explicit TrackView(QWidget *parent = nullptr);

public slots:
    void showValue();

signals:
    void windowHided(int id);
    // A log was loaded for replay: the track starts again.
    void windowStatus();

protected:
    void closeEvent(QCloseEvent *event) override;
};
