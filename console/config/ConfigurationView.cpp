#include "ConfigurationView.h"

#include "WindowProtocol.h"

ConfigurationView::ConfigurationView(QWidget *parent) : QSplitter(Qt::Horizontal, parent)
{
    setObjectName("ConfigurationView");
}

void ConfigurationView::dispatchReceivedText(const char *text)
{
    Q_UNUSED(text);
}

void ConfigurationView::closeEvent(QCloseEvent *event)
{
    hideInsteadOfClose(this, event);
    emit windowHided(7);
}
