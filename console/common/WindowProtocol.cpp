#include "WindowProtocol.h"

#include <QCloseEvent>
#include <QMdiSubWindow>
#include <QWidget>

void hideInsteadOfClose(QWidget *window, QCloseEvent *event)
{
    // Ignoring the close keeps QMdiSubWindow from deleting itself and its child.
    event->ignore();
    if (auto *host = qobject_cast<QMdiSubWindow *>(window->parentWidget()))
        host->hide();
    else
        window->hide();
}
