/*
 * Paints the finished CEP picture: a dark background, axes marked N and E, and both CEP circles.
 * The circles are scaled so that cepPlotRange(cep95) metres reaches the axis ends 20 px from the
 * border. The precomputed marks and the two values are drawn on top. setPlot schedules a repaint,
 * while clear repaints at once.
 */
#include "CEPview.h"

#include "CepCore.h"

#include <QPainter>

CEPview::CEPview(QWidget *parent) : QWidget(parent) {}

void CEPview::setPlot(const Plot &plot)
{
    m_plot = plot;
    update();
}

void CEPview::clear()
{
    m_plot = Plot();
    repaint();
}

void CEPview::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const int w = width(), h = height();
    const int cx = w / 2, cy = h / 2;
    painter.setPen(Qt::darkGray);
    painter.setBrush(Qt::darkGray);
    painter.drawRect(0, 0, w, h);

    painter.setPen(Qt::white);
    painter.drawLine(cx, 20, cx, h - 20);
    painter.drawLine(20, cy, w - 20, cy);
    painter.drawText(cx - 2, 20, "N");
    painter.drawText(w - 18, cy + 8, "E");
    if (m_plot.fixes <= 0)
        return;

    // The CEP95 circle sits halfway out; a zero CEP95 (every fix on the reference) shows 1 m.
    const double range = cepPlotRange(m_plot.cep95);
    // Pixels from the centre to the axis end; a radius of r metres is drawn as gx*r/range by
    // gy*r/range, so a view that is not square shows ellipses.
    const double gx = cx - 20, gy = cy - 20;
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::white, 1, Qt::DashLine));
    painter.drawEllipse(QPointF(cx, cy), gx * m_plot.cep50 / range, gy * m_plot.cep50 / range);
    painter.drawEllipse(QPointF(cx, cy), gx * m_plot.cep95 / range, gy * m_plot.cep95 / range);

    QPen blue(Qt::blue, 3, Qt::SolidLine, Qt::SquareCap);
    painter.setPen(blue);
    painter.drawPoints(m_plot.marks.constData(), m_plot.marks.size());
    painter.drawText(w - 100, h - 40, QString::asprintf("cep50=%.02fm", m_plot.cep50));
    painter.drawText(w - 100, h - 20, QString::asprintf("cep95=%.02fm", m_plot.cep95));
}
