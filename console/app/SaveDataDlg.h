#ifndef SAVEDATADLG_H
#define SAVEDATADLG_H

#include <QDialog>

class QButtonGroup;
class QLineEdit;

// Chooses the recording file and how it is split. Remembers the last folder and file in the
// user's native settings store (group "LogSave").
class SaveDataDlg : public QDialog
{
    Q_OBJECT
public:
    explicit SaveDataDlg(QWidget *parent = nullptr);

    QString filePath() const;
    // 0 one file, 1 by epoch number, 2 by file size.
    int mode() const;
    // The number of the chosen split mode; 0 in mode 0 or when it is not a number.
    qint64 limit() const;

    // ".log" is added to a chosen name without an extension, as the save dialogs of other
    // systems do by themselves.
    static QString withLogSuffix(const QString &path);

private slots:
    void chooseSavePath();

private:
    QButtonGroup *modeGroup = nullptr;
    QLineEdit *tagEdit = nullptr;
    QLineEdit *sizeEdit = nullptr;
    QLineEdit *pathEdit = nullptr;
};

#endif // SAVEDATADLG_H
