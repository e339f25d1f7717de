#include "MessagesView.h"

#include "WindowProtocol.h"

MessagesView::MessagesView(QWidget *parent) : QSplitter(Qt::Horizontal, parent)
{
    setObjectName("MessageView");
}

void MessagesView::feedData(const char *data)
{
    Q_UNUSED(data);
}

void MessagesView::closeEvent(QCloseEvent *event)
{
    hideInsteadOfClose(this, event);
    emit windowHided(5);
}
