/*
 * Draws a sky plot of the newest epoch's satellites, with one check box per system choosing which
 * systems appear. SkyPlotGeometry, built from the frame's size, provides the rings, the labels and
 * each satellite's disc. shownSystems turns the boxes into the bit mask that filters the discs.
 * Drawing goes into an off-screen image the frame's size, which is copied onto the widget at the
 * frame's corner, and any box change repaints through updateView.
 */
#include "SatDisView.h"

#include "PainterSetup.h"
#include "ReceiverState.h"
#include "SkyPlotGeometry.h"
#include "WindowProtocol.h"

#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QImage>
#include <QPaintEvent>

namespace
{

// Codes match the boxes in shownSystems: 1 for GPS, 4 for BDS and 2 for GLO; any other code takes
// the last colour.
QColor discColour(int systemCode)
{
    switch (systemCode) {
    case 1:
        return QColor(0, 240, 0);
    case 4:
        return QColor(255, 153, 51);
    case 2:
        return QColor(51, 153, 255);
    default: // 3, the only other system drawn
        return QColor(220, 205, 80);
    }
}

QCheckBox *systemBox(QWidget *parent, const char *name, const char *text, const char *icon)
{
    auto *box = new QCheckBox(QString::fromLatin1(text), parent);
    box->setObjectName(name);
    box->setIcon(QIcon(QString::fromLatin1(icon)));
    // Every system starts checked, so the first paint shows all four.
    box->setChecked(true);
    return box;
}

} // namespace

SatDisView::SatDisView(QWidget *parent) : QWidget(parent)
{
    setObjectName("SatDisView");
    resize(428, 393);
    gridLayout = new QGridLayout(this);
    gridLayout->setObjectName("gridLayout");
    satGPS = systemBox(this, "satGPS", "GPS", ":/images/gpscolor.png");
    satBD = systemBox(this, "satBD", "BDS", ":/images/bd2color.png");
    satGLONASS = systemBox(this, "satGLONASS", "GLO", ":/images/glocolor.png");
    satGALILEO = systemBox(this, "satGALILEO", "GAL", ":/images/galcolor.png");
    frame = new QFrame(this);
    frame->setObjectName("frame");
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    frame->setAutoFillBackground(false);
    gridLayout->addWidget(satGPS, 0, 0, 1, 1);
    gridLayout->addWidget(satBD, 0, 1, 1, 1);
    gridLayout->addWidget(satGLONASS, 0, 2, 1, 1);
    gridLayout->addWidget(satGALILEO, 0, 3, 1, 1);
    gridLayout->addWidget(frame, 1, 0, 1, 4);
    for (QCheckBox *box : {satGPS, satBD, satGLONASS, satGALILEO})
        connect(box, &QCheckBox::stateChanged, this, &SatDisView::onCheckStateChange);
}

// Each checked box adds its system's bit; with all boxes clear the mask is 0.
quint8 SatDisView::shownSystems() const
{
    quint8 shown = 0;
    if (satGPS->isChecked())
        shown |= SkyPlotGeometry::systemBit(1);
    if (satBD->isChecked())
        shown |= SkyPlotGeometry::systemBit(4);
    if (satGLONASS->isChecked())
        shown |= SkyPlotGeometry::systemBit(2);
    if (satGALILEO->isChecked())
        shown |= SkyPlotGeometry::systemBit(3);
    return shown;
}

void SatDisView::updateView()
{
    if (isVisible())
        update();
}

void SatDisView::onCheckStateChange()
{
    updateView();
}

void SatDisView::paintEvent(QPaintEvent *)
{
    const QRect area = frame->geometry();
    const int w = area.width();
    const int h = area.height();
    if (w <= 0 || h <= 0)
        return;
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(palette().color(backgroundRole()));
    QPainter p(&image);
    initPainterFrom(p, this);
    p.setRenderHint(QPainter::Antialiasing);

    const SkyPlotGeometry g(w, h);
    // R is kept from the latest paint; the cross below spans from -R to R around the origin.
    R = g.radius();
    const QColor grey(128, 128, 128);
    p.setPen(grey);
    p.setBrush(grey);
    p.drawRect(0, 0, w, h);

    const QColor gridColour(255, 235, 215);
    const QFont labelFont = viewFont("Arial", 8);
    p.setPen(gridColour);
    p.setBrush(QColor(135, 206, 235));
    p.setFont(labelFont);
    // Only the first ring from ringRadii gets the sky-blue fill. The brush is cleared after it, so
    // later rings are outlines drawn on top.
    for (int r : g.ringRadii()) {
        p.drawEllipse(g.ringCentre(), r, r);
        p.setBrush(Qt::NoBrush);
    }
    p.setPen(QPen(gridColour, 1, Qt::DashLine, Qt::SquareCap, Qt::BevelJoin));
    // The rings use image coordinates from ringCentre; the cross, labels and discs after this line
    // are relative to g.origin().
    p.translate(g.origin());
    p.drawLine(-R, 0, R, 0);
    p.drawLine(0, -R, 0, R);
    p.setPen(QColor(102, 0, 204));
    for (const SkyPlotGeometry::Label &label : g.azimuthLabels() + g.elevationLabels())
        p.drawText(label.at, label.text);

    const QMap<QString, SatInfo> satellites = NmeaEpochHistory.newest().satellites;
    const int radius = SkyPlotGeometry::DiscRadius;
    // discs() gets the shown-system mask, so satellites of unchecked systems get no disc. Each PRN
    // is centred in its disc's bounding square.
    for (const SkyPlotGeometry::Disc &disc : g.discs(satellites, shownSystems())) {
        const QColor colour = discColour(disc.systemCode);
        p.setPen(colour);
        p.setBrush(colour);
        p.drawEllipse(disc.centre, radius, radius);
        p.setPen(QColor(160, 32, 240));
        p.drawText(QRect(disc.centre.x() - radius, disc.centre.y() - radius, 2 * radius, 2 * radius),
                   Qt::AlignCenter, QString::number(disc.prn));
    }
    p.end();

    QPainter widgetPainter(this);
    widgetPainter.drawImage(area.topLeft(), image);
}

void SatDisView::closeEvent(QCloseEvent *event)
{
    hideInsteadOfClose(this, event);
    // Reports id 0 after hideInsteadOfClose.
    emit windowHided(0);
}

void SatDisView::changeEvent(QEvent *event)
{
    // The labels here are not passed through tr; a language change only resets the window title to
    // empty.
    if (event->type() == QEvent::LanguageChange)
        setWindowTitle(QString());
    QWidget::changeEvent(event);
}
