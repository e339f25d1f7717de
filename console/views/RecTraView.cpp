#include "RecTraView.h"

#include "WindowProtocol.h"

RecTraView::RecTraView(QWidget *parent) : QWidget(parent)
{
    setObjectName("RecTrajView");
}

void RecTraView::feedData(const char *data)
{
    Q_UNUSED(data);
}

void RecTraView::onClearAllTrack()
{
    update();
}

void RecTraView::closeEvent(QCloseEvent *event)
{
    hideInsteadOfClose(this, event);
    emit windowHided(6);
}
