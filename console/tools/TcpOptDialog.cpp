/*
 * Collects a server host and port, plus a mount point, user name and password when inputType is 1
 * (NTRIP), and checks them before the caller reads them through the getters. Host and mount point
 * lists are stored in the TcpOptPara settings group as most-recent-first histories of exactly
 * HistorySize entries. The password is read and written only through SecretStore. On a valid OK,
 * any Password value in the settings group is deleted.
 */
#include "TcpOptDialog.h"

#include "SecretStore.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>

namespace
{

// Returns exactly HistorySize entries, padding with empty strings or cutting extras, so a missing
// key gives a list of blanks. The key is relative to whatever settings group the caller has open.
QStringList listOf(QSettings *settings, const char *key)
{
    QStringList list = settings->value(key, QStringList()).toStringList();
    while (list.size() < TcpOptDialog::HistorySize)
        list.append(QString());
    return list.mid(0, TcpOptDialog::HistorySize);
}

bool hasSpaceOrControl(const QString &text)
{
    // isSpace catches tabs and line breaks as well as plain spaces; the category test catches the
    // other control characters.
    for (const QChar c : text) {
        if (c.isSpace() || c.category() == QChar::Other_Control)
            return true;
    }
    return false;
}

} // namespace

const char TcpOptDialog::PasswordKey[] = "TcpOptPara/Password";

TcpOptDialog::TcpOptDialog(int inputType, QSettings *settings, SecretStore *secrets,
                           const QString &knownPassword, QWidget *parent)
    : QDialog(parent), inputType(inputType), settings(settings), secrets(secrets)
{
    setObjectName("TcpOptDialog");
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    resize(400, 163);
    const bool ntrip = inputType == 1;
    setWindowTitle(ntrip ? tr("NTRIP Client Setting") : tr("TCP Client Settings"));

    HostLabel = new QLabel(ntrip ? tr("NTRIP service addr:") : tr("TCP service addr:"), this);
    HostLabel->setObjectName("HostLabel");
    HostCombo = new QComboBox(this);
    HostCombo->setObjectName("HostCombo");
    HostCombo->setEditable(true);
    PortEdit = new QLineEdit(this);
    PortEdit->setObjectName("PortEdit");
    MntPntCombo = new QComboBox(this);
    MntPntCombo->setObjectName("MntPntCombo");
    MntPntCombo->setEditable(true);
    UserNameEdit = new QLineEdit(this);
    UserNameEdit->setObjectName("UserNameEdit");
    PasswordEdit = new QLineEdit(this);
    PasswordEdit->setObjectName("PasswordEdit");
    PasswordEdit->setEchoMode(QLineEdit::Password);
    KeychainLabel = new QLabel(this);
    KeychainLabel->setObjectName("KeychainLabel");
    KeychainLabel->setWordWrap(true);
    OkButton = new QPushButton(tr("OK"), this);
    OkButton->setObjectName("OkButton");
    OkButton->setDefault(true);
    CancelButton = new QPushButton(tr("Cancel"), this);
    CancelButton->setObjectName("CancelButton");

    auto *form = new QFormLayout;
    form->addRow(HostLabel, HostCombo);
    form->addRow(tr("Port:"), PortEdit);
    form->addRow(tr("Mount Point:"), MntPntCombo);
    form->addRow(tr("Username:"), UserNameEdit);
    form->addRow(tr("Password:"), PasswordEdit);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OkButton);
    buttons->addWidget(CancelButton);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(KeychainLabel);
    layout->addLayout(buttons);

    // Keys below resolve inside TcpOptPara, which is the group onOkButton writes to, and empty
    // history slots are skipped.
    settings->beginGroup("TcpOptPara");
    for (const QString &h : listOf(settings, "TcpHostList"))
        if (!h.isEmpty())
            HostCombo->addItem(h);
    for (const QString &m : listOf(settings, "MntPntList"))
        if (!m.isEmpty())
            MntPntCombo->addItem(m);
    PortEdit->setText(settings->value("PortID", QString()).toString());
    UserNameEdit->setText(settings->value("UserName", QString()).toString());
    settings->endGroup();
    // The password the caller passes in is shown at once, and the keychain read below may fill it
    // later.
    if (ntrip) {
        PasswordEdit->setText(knownPassword);
        const auto showKeychain = [this] {
            KeychainLabel->setText(this->secrets->persistent()
                                       ? tr("The password is kept in the system keychain.")
                                       : tr("No system keychain: the password is kept for this run only."));
        };
        showKeychain();
        // The read callback can run after the dialog is gone; the QPointer turns that case into a
        // no-op.
        QPointer<TcpOptDialog> alive(this);
        secrets->read(PasswordKey, [alive, showKeychain](const QString &stored) {
            if (!alive)
                return;
            // A stored password only fills an empty field, so a value already shown or typed is
            // kept.
            if (!stored.isEmpty() && alive->PasswordEdit->text().isEmpty())
                alive->PasswordEdit->setText(stored);
            // Refreshes the label in case the store's persistent() answer changed during the read.
            showKeychain();
        });
    }
    // In plain TCP mode only host and port can be edited.
    MntPntCombo->setEnabled(ntrip);
    UserNameEdit->setEnabled(ntrip);
    PasswordEdit->setEnabled(ntrip);
    KeychainLabel->setVisible(ntrip);

    connect(OkButton, &QPushButton::clicked, this, &TcpOptDialog::onOkButton);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

QString TcpOptDialog::host() const
{
    return HostCombo->currentText();
}

int TcpOptDialog::port() const
{
    // A non-numeric entry gives 0; onOkButton rejects that before accept.
    return PortEdit->text().toInt();
}

QString TcpOptDialog::mountPoint() const
{
    return MntPntCombo->currentText();
}

QString TcpOptDialog::user() const
{
    return UserNameEdit->text();
}

QString TcpOptDialog::password() const
{
    return PasswordEdit->text();
}

// Moves text to the front and drops its other copies, then pads and cuts to HistorySize. For
// example, with a HistorySize of 3, pushing "b" onto [a, b, c] gives [b, a, c].
QStringList TcpOptDialog::pushHistory(QStringList history, const QString &text)
{
    history.removeAll(text);
    history.prepend(text);
    while (history.size() < HistorySize)
        history.append(QString());
    return history.mid(0, HistorySize);
}

QString TcpOptDialog::checkHost(const QString &host)
{
    for (const QChar c : host) {
        if (c != '.' && !c.isDigit())
            return QString(); // a name, accepted as typed
    }
    const QStringList parts = host.split('.');
    if (parts.size() != 4)
        return tr("IP error");
    for (const QString &p : parts) {
        bool ok = false;
        const int v = p.toInt(&ok);
        if (!ok || v < 0 || v > 255)
            return tr("IP format error");
    }
    return QString();
}

void TcpOptDialog::onOkButton()
{
    const bool ntrip = inputType == 1;
    const QString h = host(), m = mountPoint();
    // NTRIP also requires the mount point, user name and password to be filled.
    bool missing = h.isEmpty() || PortEdit->text().isEmpty();
    if (ntrip)
        missing = missing || m.isEmpty() || user().isEmpty() || password().isEmpty();
    // A space or control character would end up inside the request line or the host header.
    if (missing || hasSpaceOrControl(h) || (ntrip && hasSpaceOrControl(m))) {
        QMessageBox::warning(this, tr("para"), tr("invalid, please input again"));
        return;
    }
    bool ok = false;
    const int p = PortEdit->text().toInt(&ok);
    // Valid ports run from 1 to 65535. Text such as "80x" fails toInt and is rejected here.
    if (!ok || p < 1 || p > 65535) {
        QMessageBox::warning(this, tr("para"), tr("port error"));
        PortEdit->clear();
        return;
    }
    const QString hostError = checkHost(h);
    if (!hostError.isEmpty()) {
        QMessageBox::warning(this, tr("para"), hostError);
        return;
    }
    settings->beginGroup("TcpOptPara");
    settings->setValue("TcpHostList", pushHistory(listOf(settings, "TcpHostList"), h));
    if (ntrip)
        settings->setValue("MntPntList", pushHistory(listOf(settings, "MntPntList"), m));
    settings->setValue("PortID", PortEdit->text());
    settings->setValue("UserName", user());
    // Deletes any plain-text copy so the password exists only in the secret store.
    settings->remove("Password");
    settings->endGroup();
    // The write happens before accept, so the store has been asked to save the password by the
    // time the dialog closes.
    if (ntrip)
        secrets->write(PasswordKey, password());
    accept();
}
