/*
 * Sets up the corrections client's input and output through the client's own option dialogs. Each
 * helper sets any main-window control first, then calls the slot that opens the modal dialog
 * inside inDialog. inDialog polls the top-level widgets every 20 ms, and once the named dialog
 * shows, the fill callback writes its fields and clicks OK.
 */
#ifndef DGNSSDRIVER_H
#define DGNSSDRIVER_H

// Configures the corrections client through its own dialogs, as a user would.

#include "DGNSSClientWdt.h"
#include "ModalBox.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

inline void configureInput(DGNSSClientWdt &client, int type, const QString &host, const QString &port,
                           const QString &mount = "MOUNT", const QString &user = "user",
                           const QString &pass = "s3cret")
{
    // The input type index is set before the options button is pressed, and the dialog then
    // awaited is "TcpOptDialog".
    client.findChild<QComboBox *>("InComboBox")->setCurrentIndex(type);
    inDialog(
        "TcpOptDialog",
        [&](QWidget *d) {
            d->findChild<QComboBox *>("HostCombo")->setEditText(host);
            d->findChild<QLineEdit *>("PortEdit")->setText(port);
            d->findChild<QComboBox *>("MntPntCombo")->setEditText(mount);
            d->findChild<QLineEdit *>("UserNameEdit")->setText(user);
            d->findChild<QLineEdit *>("PasswordEdit")->setText(pass);
            d->findChild<QPushButton *>("OkButton")->click();
        },
        [&] { client.onInOptButton(); });
}

// newPort false: the receiver's main port.
inline void configureOutput(DGNSSClientWdt &client, bool newPort, const QString &path = QString())
{
    inDialog(
        "SerialOptDialog",
        [&](QWidget *d) {
            // newPort selects which radio button is checked. The path is written to the port combo
            // in both cases.
            d->findChild<QRadioButton *>(newPort ? "NewPortRadioBtn" : "MainPortRadioBtn")->setChecked(true);
            d->findChild<QComboBox *>("PortComboBox")->setEditText(path);
            d->findChild<QComboBox *>("BaudComboBox")->setCurrentIndex(1);
            d->findChild<QPushButton *>("OkButton")->click();
        },
        [&] { client.onOutOptButton(); });
}

#endif // DGNSSDRIVER_H
