#include "TrackView.h"

#include "WindowProtocol.h"

TrackView::TrackView(QWidget *parent) : QWidget(parent)
{
    setObjectName("TrackView");
}

void TrackView::showValue() {}

void TrackView::closeEvent(QCloseEvent *event)
{
    hideInsteadOfClose(this, event);
    emit windowHided(3);
}
