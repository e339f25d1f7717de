// The converter's dialog: choose a log, styles and contents, then convert on a worker thread.
#pragma once

#include "convertworker.h"

#include <QDialog>
#include <QElapsedTimer>
#include <atomic>

class QCheckBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QThread;
class CColorComboBox;

// Collects the log and KMZ paths, the icon and line styles and the contents to write, then runs
// the conversion on a separate thread while reporting progress through convertProgress.
class CVantrelIIDlg : public QDialog
{
    Q_OBJECT
public:
    explicit CVantrelIIDlg(const QString &appFolder, QWidget *parent = nullptr);
    ~CVantrelIIDlg() override;

    bool isConverting() const;
    // Outcome of the last conversion.
    const vantrel::ConvertResult &lastResult() const { return m_result; }

signals:
    // Emitted on the worker thread, delivered on the dialog's.
    void convertProgress(bool done, quint64 bytesRead, quint64 logSize);
    void conversionFinished();

public slots:
    void onProcess();
    void onClose();

private slots:
    void onOpenLog();
    void onSaveKmz();
    void onIconColorChanged(int index);
    // Runs on the dialog's thread, the only thread on which Qt allows the progress bar and status
    // label to be updated.
    void onConvertProgress(bool done, quint64 bytesRead, quint64 logSize);
    void onWorkerFinished();

protected:
    void closeEvent(QCloseEvent *event) override;
    // QDialog calls reject rather than closeEvent when Escape is pressed, so both are overridden
    // to handle Escape as well as the window's close button.
    void reject() override;

private:
    void setLogPath(const QString &path);

    QString m_appFolder;
    QString m_iconsSourceFolder;

    QLineEdit *m_logPath;
    QPushButton *m_openLog;
    QLineEdit *m_kmzPath;
    QPushButton *m_saveKmz;
    QDoubleSpinBox *m_iconSize;
    CColorComboBox *m_iconColor;
    QCheckBox *m_course;
    QCheckBox *m_replay;
    QSpinBox *m_lineSize;
    CColorComboBox *m_lineColor;
    QCheckBox *m_lineOnly;
    QCheckBox *m_invokeGE;
    QCheckBox *m_span;
    QCheckBox *m_gps;
    QCheckBox *m_bd2;
    QCheckBox *m_glonass;
    QCheckBox *m_galileo;
    QCheckBox *m_satInView;
    QCheckBox *m_cn0Table;
    QCheckBox *m_date;
    QCheckBox *m_brevantInfo;
    QLineEdit *m_kbField;
    QLineEdit *m_msField;
    QProgressBar *m_progress;
    QLabel *m_status;
    QPushButton *m_processButton;
    QPushButton *m_closeButton;

    // Null until a worker thread is created.
    QThread *m_worker = nullptr;
    // Atomic so it can be set on the dialog's thread while the worker thread is running.
    std::atomic<bool> m_stopRequested{false};
    QElapsedTimer m_startTick;
    vantrel::ConvertJob m_job;
    vantrel::ConvertResult m_result;
    bool m_closing = false;
};
