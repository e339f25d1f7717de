/*
 * Draws carrier-to-noise bars for the satellites of the newest epoch in NmeaEpochHistory. A
 * Cn0ChartGeometry built from the widget size supplies every rectangle. paintEvent draws each of
 * its PanelCount panels with drawPanel, then each bar derived from the satellite map with drawBar,
 * all into an off-screen image that is copied onto the widget at the end. updateView is the
 * repaint trigger and skips hidden widgets.
 */
#include "SatCN0View.h"

#include "Cn0ChartGeometry.h"
#include "PainterSetup.h"
#include "ReceiverState.h"
#include "WindowProtocol.h"

#include <QImage>
#include <QPaintEvent>

namespace
{

// Half-pixel lines for outlines and scale lines.
QPen thinPen(const QColor &colour, Qt::PenStyle style = Qt::SolidLine)
{
    return QPen(colour, 0.5, style, Qt::SquareCap, Qt::BevelJoin);
}

void drawPanel(QPainter &p, const Cn0ChartGeometry &g, int index)
{
    const Cn0ChartGeometry::Panel &panel = Cn0ChartGeometry::panels[index];
    p.setPen(thinPen(Qt::black));
    p.setBrush(QColor(QRgb(panel.background)));
    p.drawRect(g.panelRect(index));
    p.setFont(viewFont("Arial", 10));
    p.setBrush(Qt::white);
    p.drawRect(g.titleStrip(index));
    const QColor colour = QColor(QRgb(panel.colour));
    p.setPen(colour);
    p.setBrush(colour);
    const int dot = g.titleDotRadius();
    p.drawEllipse(g.titleDotCentre(index), dot, dot);
    p.setPen(Qt::black);
    p.drawText(g.titleTextRect(index), Qt::AlignCenter, QString::fromLatin1(panel.title));

    const int left = 18;
    const int right = 18 + g.W;
    p.setFont(viewFont("Arial", 8));
    for (int k = 1; k <= 5; ++k) {
        const int y = g.scaleLineY(index, k);
        p.setPen(k == 2 ? thinPen(QColor(0, 0, 255)) : thinPen(Qt::black, Qt::DashLine));
        p.drawLine(left, y, right, y);
        p.setPen(Qt::black);
        p.drawText(g.scaleLabelRect(index, k), Qt::AlignCenter, QString::number(60 - 10 * k));
    }
    p.setPen(thinPen(Qt::black));
    const int base = g.scaleLineY(index, 6);
    p.drawLine(left, base, right, base);
}

void drawBar(QPainter &p, const Cn0ChartGeometry &g, const Cn0ChartGeometry::Bar &bar)
{
    // Bar geometry is relative to its panel, so the painter moves to the panel's bar origin, and
    // save/restore undoes that for the next bar.
    p.save();
    p.translate(g.barOrigin(bar.panel));
    const QColor colour = QColor(QRgb(Cn0ChartGeometry::panels[bar.panel].colour));
    p.setPen(colour);
    p.setBrush(bar.filled ? QBrush(colour) : QBrush(Qt::NoBrush));
    if (bar.hasPrimaryRect)
        p.drawRect(bar.primaryRect);
    if (bar.split) {
        // The second signal's half, and then its bubble, in the darker shade.
        p.setPen(colour.darker(150));
        if (bar.filled)
            p.setBrush(colour.darker(130));
        p.drawRect(bar.secondaryRect);
    }
    p.drawEllipse(bar.bubbleCentre, g.rr, g.rr);
    p.setPen(Qt::red);
    p.drawText(bar.prnRect, Qt::AlignCenter, QString::number(bar.prn));
    // In a split bar the two texts go left and right, the second in darker red; otherwise the one
    // text is centred.
    if (bar.split) {
        if (!bar.primaryText.isEmpty())
            p.drawText(bar.primaryTextRect, Qt::AlignLeft | Qt::AlignTop, bar.primaryText);
        p.setPen(QColor(Qt::red).darker(200));
        if (!bar.secondaryText.isEmpty())
            p.drawText(bar.secondaryTextRect, Qt::AlignRight | Qt::AlignTop, bar.secondaryText);
    } else if (!bar.primaryText.isEmpty()) {
        p.drawText(bar.primaryTextRect, Qt::AlignCenter, bar.primaryText);
    }
    p.restore();
}

} // namespace

SatCN0View::SatCN0View(QWidget *parent) : QWidget(parent)
{
    setObjectName("SatCN0View");
}

void SatCN0View::updateView()
{
    // A hidden view skips the repaint and is painted again when it is shown.
    if (isVisible())
        update();
}

void SatCN0View::paintEvent(QPaintEvent *)
{
    if (width() <= 0 || height() <= 0)
        return;
    QImage image(size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(palette().color(backgroundRole()));
    QPainter p(&image);
    initPainterFrom(p, this);
    p.setRenderHint(QPainter::Antialiasing);
    // Kept so the bars start with the widget's text colour after drawPanel has left its own pens.
    const QPen defaultPen = p.pen();
    p.setBrush(Qt::NoBrush);
    p.drawRect(0, 0, width(), height());

    const Cn0ChartGeometry g(width(), height());
    // W and H keep the chart size from the latest paint.
    W = g.W;
    H = g.H;
    for (int panel = 0; panel < Cn0ChartGeometry::PanelCount; ++panel)
        drawPanel(p, g, panel);
    p.setPen(defaultPen);
    p.setFont(viewFont("Arial", 8));
    // The satellite map is taken from the newest epoch once, so all bars come from the same data.
    const QMap<QString, SatInfo> satellites = NmeaEpochHistory.newest().satellites;
    for (const Cn0ChartGeometry::Bar &bar : g.bars(satellites))
        drawBar(p, g, bar);
    p.end();

    QPainter widgetPainter(this);
    widgetPainter.drawImage(0, 0, image);
}

void SatCN0View::closeEvent(QCloseEvent *event)
{
    hideInsteadOfClose(this, event);
    // Reports id 4 after hideInsteadOfClose.
    emit windowHided(4);
}
