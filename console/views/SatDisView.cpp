#include "SatDisView.h"

#include "WindowProtocol.h"

SatDisView::SatDisView(QWidget *parent) : QWidget(parent)
{
    setObjectName("SatDisView");
}

void SatDisView::updateView()
{
    update();
}

void SatDisView::closeEvent(QCloseEvent *event)
{
    hideInsteadOfClose(this, event);
    emit windowHided(0);
}
