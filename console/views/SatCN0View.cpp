#include "SatCN0View.h"

#include "WindowProtocol.h"

SatCN0View::SatCN0View(QWidget *parent) : QWidget(parent)
{
    setObjectName("SatCN0View");
}

void SatCN0View::updateView()
{
    update();
}

void SatCN0View::closeEvent(QCloseEvent *event)
{
    hideInsteadOfClose(this, event);
    emit windowHided(4);
}
