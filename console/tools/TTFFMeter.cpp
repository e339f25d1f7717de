#include "TTFFMeter.h"

#include "WindowProtocol.h"

#include <QCloseEvent>

TTFFMeter::TTFFMeter(QSettings *settings, QWidget *parent) : QDialog(parent), settings(settings)
{
    setObjectName("TTFFMeter");
    connect(this, &TTFFMeter::sendComState, this, &TTFFMeter::onGetMainComState);
}

void TTFFMeter::onGetMainComState(bool isOpen)
{
    mainPortOpen = isOpen;
}

void TTFFMeter::onNMEAReceived() {}

void TTFFMeter::reject()
{
    close();
}

void TTFFMeter::closeEvent(QCloseEvent *event)
{
    hideInsteadOfClose(this, event);
    emit windowHided(10);
}
