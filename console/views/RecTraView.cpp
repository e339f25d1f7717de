/*
 * Draws a scatter plot of receiver fixes held in a ScatterTrack model, which feedData fills from
 * received text. Each toolbar button changes the model's view state and asks for a repaint.
 * paintEvent then reads the model's scale text, coordinate texts and point offsets for the current
 * half side d. The frame only reserves space in the grid layout: each paint renders into an
 * off-screen image the frame's size and copies it onto the widget at the frame's corner.
 */
#include "RecTraView.h"

#include "PainterSetup.h"
#include "WindowProtocol.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QImage>
#include <QPaintEvent>
#include <QPushButton>

#include <cstring>

namespace
{

// Each button gets its object name and a resource icon here; tooltips come later from retranslate
// so they follow language changes.
QPushButton *toolButton(QWidget *parent, const char *name, const char *icon)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(name);
    button->setIcon(QIcon(QString::fromLatin1(icon)));
    return button;
}

// Newest is red, Recent green, and every other role blue.
QColor roleColour(ScatterTrack::Role role)
{
    switch (role) {
    case ScatterTrack::Newest:
        return QColor(255, 0, 0);
    case ScatterTrack::Recent:
        return QColor(0, 255, 0);
    default:
        return QColor(0, 0, 255);
    }
}

} // namespace

RecTraView::RecTraView(QWidget *parent) : QWidget(parent)
{
    setObjectName("RecTrajView");
    resize(428, 393);
    gridLayout_2 = new QGridLayout(this);
    gridLayout_2->setObjectName("gridLayout_2");
    ZoomOutButton = toolButton(this, "ZoomOutButton", ":/RecTraView/images/zoom-out.png");
    ZoomInButton = toolButton(this, "ZoomInButton", ":/RecTraView/images/zoom-in.png");
    ZoomButton = toolButton(this, "ZoomButton", ":/RecTraView/images/zoom.png");
    CenterButton = toolButton(this, "CenterButton", ":/RecTraView/images/tCenter.png");
    PrintButton = toolButton(this, "PrintButton", ":/RecTraView/images/footprint.png");
    // Checkable, so the button's pressed look flips on each click, as the history shown by the
    // model does.
    PrintButton->setCheckable(true);
    ClearButton = toolButton(this, "ClearButton", ":/RecTraView/images/tClear.png");
    // Buttons fill row 0 from column 1 to 6 and leave column 0 empty. The frame below spans all
    // eight columns, and row 1 takes all spare height.
    int column = 1;
    for (QPushButton *button :
         {ZoomOutButton, ZoomInButton, ZoomButton, CenterButton, PrintButton, ClearButton})
        gridLayout_2->addWidget(button, 0, column++);
    frame = new QFrame(this);
    frame->setObjectName("frame");
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    gridLayout_2->addWidget(frame, 1, 0, 1, 8);
    gridLayout_2->setRowStretch(1, 1);
    retranslate();

    connect(ZoomOutButton, &QPushButton::clicked, this, &RecTraView::onZoomOutTrack);
    connect(ZoomInButton, &QPushButton::clicked, this, &RecTraView::onZoomInTrack);
    connect(ZoomButton, &QPushButton::clicked, this, &RecTraView::onViewAllTrack);
    connect(CenterButton, &QPushButton::clicked, this, &RecTraView::onCenterInTrack);
    connect(PrintButton, &QPushButton::clicked, this, &RecTraView::onShowHistoryTrack);
    connect(ClearButton, &QPushButton::clicked, this, &RecTraView::onClearAllTrack);
}

void RecTraView::retranslate()
{
    ZoomOutButton->setToolTip(tr("Zoom out"));
    ZoomInButton->setToolTip(tr("Zoom in"));
    ZoomButton->setToolTip(tr("Full view"));
    CenterButton->setToolTip(tr("Current point as the center point"));
    ClearButton->setToolTip(tr("Clear history track"));
    // The history button's tip starts as the clear button's; once pressed it tells the state.
    if (!historyToggled)
        PrintButton->setToolTip(tr("Clear history track"));
    else if (model.historyShown())
        PrintButton->setToolTip(tr("Clear histroy track"));
    else
        PrintButton->setToolTip(tr("Display history track"));
}

// Null input is ignored. The length comes from strlen, so the chunk must be NUL-terminated. The
// widget repaints only when feed returns true.
void RecTraView::feedData(const char *data)
{
    if (data && model.feed(data, int(std::strlen(data))))
        update();
}

void RecTraView::onZoomOutTrack()
{
    model.zoomOut();
    update();
}

void RecTraView::onZoomInTrack()
{
    model.zoomIn();
    update();
}

void RecTraView::onViewAllTrack()
{
    model.viewAll();
    update();
}

void RecTraView::onCenterInTrack()
{
    model.centreOnNewest();
    update();
}

// historyToggled is set before retranslate so the history button's tip stops using the clear text
// and reports model.historyShown().
void RecTraView::onShowHistoryTrack()
{
    model.toggleHistory();
    historyToggled = true;
    retranslate();
    update();
}

void RecTraView::onClearAllTrack()
{
    model.clear();
    update();
}

void RecTraView::paintEvent(QPaintEvent *)
{
    // Coordinates come from the frame's geometry within this widget; a frame with no width or
    // height draws nothing.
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
    const QColor grey(128, 128, 128);
    p.setPen(grey);
    p.setBrush(grey);
    p.drawRect(0, 0, w, h);

    // Every ring, grid step and label is a fraction of d. For d = 120 the rings have radii 120, 80
    // and 40, and the dashed lines lie every 40 pixels from the centre on each axis, up to
    // gridLimit.
    d = ScatterTrack::halfSide(w, h);
    if (d > 0) {
        p.translate(w * 0.5, h * 0.5);
        p.setPen(QPen(QColor(125, 0, 0), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        p.drawLine(-w / 2, 0, w / 2, 0);
        p.drawLine(0, -h / 2, 0, h / 2);

        const QColor gridColour(178, 178, 178);
        p.setPen(gridColour);
        p.setBrush(Qt::NoBrush);
        for (int r : {d, 2 * d / 3, d / 3})
            p.drawEllipse(QPoint(0, 0), r, r);
        p.setPen(QPen(gridColour, 1, Qt::DashLine));
        for (int i = 1; i < ScatterTrack::gridLimit(h, d); ++i) {
            p.drawLine(-w / 2, -i * d / 3, w / 2, -i * d / 3);
            p.drawLine(-w / 2, i * d / 3, w / 2, i * d / 3);
        }
        for (int i = 1; i < ScatterTrack::gridLimit(w, d); ++i) {
            p.drawLine(-i * d / 3, -h / 2, -i * d / 3, h / 2);
            p.drawLine(i * d / 3, -h / 2, i * d / 3, h / 2);
        }

        // Scale bar: one grid division.
        p.setPen(QPen(Qt::white, 1));
        // x1 to x2 is d/3 wide, one grid step. With d = 120 the bar runs from 90 to 130 at y 110,
        // with ticks from 100 to 110.
        const int x1 = 2 * d / 3 + d / 12;
        const int x2 = d + d / 12;
        const int top = d - d / 6;
        const int bottom = d - d / 12;
        p.drawLine(x1, top, x1, bottom);
        p.drawLine(x2, top, x2, bottom);
        p.drawLine(x1, bottom, x2, bottom);
        p.setFont(viewFont("Arial", 8));
        p.drawText(QPoint(2 * d / 3 + 5 * d / 24, top), model.scaleText());

        // The newest fix's coordinates, also when it lies off the plot.
        if (model.count() > 0) {
            p.setPen(QColor(0, 255, 0));
            p.setFont(viewFont("Arial", 10));
            // Two rows d/6 tall under the left half of the plot. For d = 120 the latitude box
            // starts at (-140, 80) and the longitude box at (-140, 100), each 120 wide.
            p.drawText(QRect(-d - d / 6, 2 * d / 3, d, d / 6), Qt::AlignLeft | Qt::AlignBottom,
                       model.latitudeText());
            p.drawText(QRect(-d - d / 6, 2 * d / 3 + d / 6, d, d / 6), Qt::AlignLeft | Qt::AlignVCenter,
                       model.longitudeText());
        }
        // Dots scale with the plot at d/60, which is 2 pixels for d = 120; model.points(d) gives
        // offsets from the centre the painter was moved to.
        const int radius = d / 60;
        for (const ScatterTrack::Point &point : model.points(d)) {
            const QColor colour = roleColour(point.role);
            p.setPen(colour);
            p.setBrush(colour);
            p.drawEllipse(point.offset, radius, radius);
        }
    }
    // Painting on the image ends before it is copied to the widget at the frame's top-left corner.
    p.end();

    QPainter widgetPainter(this);
    widgetPainter.drawImage(area.topLeft(), image);
}

void RecTraView::closeEvent(QCloseEvent *event)
{
    hideInsteadOfClose(this, event);
    // Reports id 6 to the main window after hideInsteadOfClose.
    emit windowHided(6);
}

void RecTraView::changeEvent(QEvent *event)
{
    // Tooltips are reset before the base handler sees the change.
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}
