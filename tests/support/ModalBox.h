#ifndef MODALBOX_H
#define MODALBOX_H

// Answers the message boxes and modal dialogs that a call opens.

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <functional>

struct BoxSeen {
    QString title, text;
};

// Runs action; the first message box it shows is answered with button (or its default).
inline BoxSeen answerBox(const std::function<void()> &action,
                         QMessageBox::StandardButton button = QMessageBox::NoButton)
{
    BoxSeen seen;
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            auto *box = qobject_cast<QMessageBox *>(w);
            if (!box || !box->isVisible())
                continue;
            seen.title = box->windowTitle();
            seen.text = box->text();
            if (button != QMessageBox::NoButton && box->button(button))
                box->button(button)->click();
            else
                box->done(0);
            poll.stop();
            return;
        }
    });
    poll.start();
    action();
    return seen;
}

// Runs action, which opens a modal dialog named name; fill gets the dialog when it shows.
inline void inDialog(const char *name, const std::function<void(QWidget *)> &fill,
                     const std::function<void()> &action)
{
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w->objectName() == name && w->isVisible()) {
                poll.stop();
                fill(w);
                return;
            }
        }
    });
    poll.start();
    action();
}

#endif // MODALBOX_H
