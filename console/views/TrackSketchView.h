#pragma once

#include "TrackSketch.h"

#include <QWidget>

// The map view's track where the browser engine cannot run: the page's offline drawing, painted
// by the widget itself.
class TrackSketchView : public QWidget
{
    Q_OBJECT
public:
    // Paints track, which its owner keeps up to date.
    explicit TrackSketchView(const TrackSketch &track, QWidget *parent = nullptr);

    void setNote(const QString &text);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const TrackSketch &track;
    QString note;
};
