#include "DGNSSClientWdt.h"

#include "WindowProtocol.h"

DGNSSClientWdt::DGNSSClientWdt(QSettings *settings, QWidget *parent) : QWidget(parent), settings(settings)
{
    setObjectName("DGNSSClientWdt");
    setWindowTitle("DGNSSClientWdt");
    connect(this, &DGNSSClientWdt::sendComState, this, &DGNSSClientWdt::onGetComState);
    connect(this, &DGNSSClientWdt::sendCmdByte, this, &DGNSSClientWdt::onGetSendCmdSize);
}

void DGNSSClientWdt::forwardReceiverGga(const QString &text)
{
    Q_UNUSED(text);
}

void DGNSSClientWdt::onGetComState(bool isOpen)
{
    mainPortOpen = isOpen;
}

void DGNSSClientWdt::onGetSendCmdSize(int size)
{
    Q_UNUSED(size);
}

void DGNSSClientWdt::closeEvent(QCloseEvent *event)
{
    hideInsteadOfClose(this, event);
    emit windowHided(9);
}
