/*
 * Paints an offline picture of the track: the note along the bottom, then a red polyline, an
 * optional heading arrow and a scale bar. The TrackSketch is asked to rebuild the picture for the
 * widget's current size on every paint.
 */
#include "TrackSketchView.h"

#include <QPainter>
#include <QPainterPath>

TrackSketchView::TrackSketchView(const TrackSketch &track, QWidget *parent) : QWidget(parent), track(track)
{
    setObjectName("trackSketch");
    // The widget promises to paint every pixel itself, which is why paintEvent fills the whole
    // rect before drawing anything else.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TrackSketchView::setNote(const QString &text)
{
    note = text;
    update();
}

void TrackSketchView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(0xf4, 0xf2, 0xec));
    p.setRenderHint(QPainter::Antialiasing);
    QFont font = p.font();
    font.setPixelSize(12);
    p.setFont(font);
    p.setPen(QColor(0x66, 0x66, 0x66));
    p.drawText(8, height() - 10, note);
    const TrackSketch::Picture picture = track.draw(width(), height());
    // With no line there is nothing to place the arrow on, so the arrow and the scale bar are
    // skipped and only the note shows.
    if (picture.line.isEmpty())
        return;
    p.setPen(QPen(Qt::red, 2));
    p.drawPolyline(picture.line.constData(), picture.line.size());
    if (picture.marker) {
        p.save();
        // The arrow's tip at (0, -11) points up before rotation, so the course turns it clockwise
        // from up, in degrees, about the newest point.
        p.translate(picture.line.last());
        p.rotate(picture.course);
        QPainterPath arrow;
        arrow.moveTo(0, -11);
        arrow.lineTo(7, 8);
        arrow.lineTo(0, 4);
        arrow.lineTo(-7, 8);
        arrow.closeSubpath();
        p.setPen(QPen(Qt::white, 1.5));
        p.setBrush(QColor(0x00, 0x66, 0xff));
        p.drawPath(arrow);
        p.restore();
    }
    const double px = picture.scalePixels;
    p.setPen(QPen(QColor(0x33, 0x33, 0x33), 2));
    p.drawLine(QPointF(10, 20), QPointF(10 + px, 20));
    p.drawLine(QPointF(10, 15), QPointF(10, 25));
    p.drawLine(QPointF(10 + px, 15), QPointF(10 + px, 25));
    // Labels of 1000 m and more switch to kilometres: 2500 gives "2.5 km", 500 gives "500 m".
    const double m = picture.scaleMetres;
    p.drawText(QPointF(14 + px, 24),
               m >= 1000 ? QString::number(m / 1000) + " km" : QString::number(m) + " m");
}
