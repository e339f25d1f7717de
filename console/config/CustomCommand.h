#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// Edits the three reset sentences the main window's quick reset actions send, kept in their own
// INI file. Reloaded on every show, so unsaved typing is discarded.
class CustomCommand : public QDialog
{
    Q_OBJECT
public:
    explicit CustomCommand(const QString &filePath, QWidget *parent = nullptr);

    // Type 0 hot, 1 warm, 2 cold: the stored sentence, or the default when absent or empty.
    static QString resetSentence(const QString &filePath, int type);

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private slots:
    void saveCustomCommand();

private:
    void load();
    void retranslate();

    QString path;
    QLabel *labels[3];
    QLineEdit *le_hotcmd;
    QLineEdit *le_warmcmd;
    QLineEdit *le_coldcmd;
    QPushButton *pb_save;
    QLabel *lb_status;
};
