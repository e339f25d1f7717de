#ifndef LANGUAGEDIALOG_H
#define LANGUAGEDIALOG_H

#include <QDialog>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

// Asks for the console's language: index 0 Chinese, 1 English. OK emits settingOK with the
// chosen index and accepts; Cancel rejects.
class LanguageDialog : public QDialog
{
    Q_OBJECT
public:
    explicit LanguageDialog(QWidget *parent = nullptr);

signals:
    void settingOK(int type);

private slots:
    void on_okButton_clicked();

private:
    QGroupBox *groupBox = nullptr;
    QLabel *label = nullptr;
    QComboBox *comboBox = nullptr;
    QPushButton *okButton = nullptr;
    QPushButton *cancelButton = nullptr;
};

#endif // LANGUAGEDIALOG_H
