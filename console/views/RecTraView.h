#pragma once

#include "ScatterTrack.h"

#include <QWidget>

class QFrame;
class QGridLayout;
class QPushButton;

// Scatter plot of recent fixes, fed with the raw received text. Sub-window id 6.
class RecTraView : public QWidget
{
    Q_OBJECT
public:
    explicit RecTraView(QWidget *parent = nullptr);

    // Every received chunk (NUL-terminated); GGA lines in it add fixes.
    void feedData(const char *data);

    const ScatterTrack &track() const { return model; }
    QFrame *drawingFrame() const { return frame; }

public slots:
    void onZoomOutTrack();
    void onZoomInTrack();
    void onViewAllTrack();
    void onCenterInTrack();
    void onShowHistoryTrack();
    void onClearAllTrack();

signals:
    void windowHided(int id);

protected:
    void paintEvent(QPaintEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void retranslate();

    QGridLayout *gridLayout_2;
    QPushButton *ZoomOutButton;
    QPushButton *ZoomInButton;
    QPushButton *ZoomButton;
    QPushButton *CenterButton;
    QPushButton *PrintButton;
    QPushButton *ClearButton;
    QFrame *frame;
    ScatterTrack model;
    bool historyToggled = false;
    int d = 0;
};
