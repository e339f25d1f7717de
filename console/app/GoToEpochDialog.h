#ifndef GOTOEPOCHDIALOG_H
#define GOTOEPOCHDIALOG_H

#include <QDialog>

class QLineEdit;
class QPushButton;

// Asks for the epoch number to jump to in a replay.
class GoToEpochDialog : public QDialog
{
    Q_OBJECT
public:
    explicit GoToEpochDialog(QWidget *parent = nullptr);
    // The number typed, 0 when none.
    qint64 epoch() const;

private slots:
    void on_EpochEdit_textChanged(const QString &text);

private:
    QLineEdit *epochEdit = nullptr;
    QPushButton *okButton = nullptr;
};

#endif // GOTOEPOCHDIALOG_H
