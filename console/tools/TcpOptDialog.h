#ifndef TCPOPTDIALOG_H
#define TCPOPTDIALOG_H

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSettings;
class SecretStore;

// Input stream settings of the corrections client: caster address, port and, for NTRIP, mount
// point, user and password. Histories and the user go to the settings group "TcpOptPara"; the
// password goes to the keychain only.
class TcpOptDialog : public QDialog
{
    Q_OBJECT
public:
    static constexpr int HistorySize = 10;

    // The password key in the keychain.
    static const char PasswordKey[];

    // knownPassword: what this run already knows (the keychain may have none to give).
    TcpOptDialog(int inputType, QSettings *settings, SecretStore *secrets, const QString &knownPassword,
                 QWidget *parent = nullptr);

    QString host() const;
    int port() const;
    QString mountPoint() const;
    QString user() const;
    QString password() const;

    // Moves text to the top of a history of HistorySize entries (an equal entry is taken out).
    static QStringList pushHistory(QStringList history, const QString &text);
    // "" when acceptable, else the warning text.
    static QString checkHost(const QString &host);

public slots:
    void onOkButton();

private:
    int inputType;
    QSettings *settings;
    SecretStore *secrets;
    QLabel *HostLabel;
    QComboBox *HostCombo;
    QLineEdit *PortEdit;
    QComboBox *MntPntCombo;
    QLineEdit *UserNameEdit;
    QLineEdit *PasswordEdit;
    QLabel *KeychainLabel;
    QPushButton *OkButton;
    QPushButton *CancelButton;
};

#endif // TCPOPTDIALOG_H
