#ifndef CEPDIALOG_H
#define CEPDIALOG_H

#include <QDialog>
#include <QSize>
#include <QThread>

class CEPAnalyzer;
class CEPview;
class QFile;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

// The CEP window: a log, a reference position, and the scatter of the log's fixes around it with
// CEP50 and CEP95. The analysis runs on a worker thread owned by the dialog and can be cancelled.
class CEPDialog : public QDialog
{
    Q_OBJECT
public:
    explicit CEPDialog(QWidget *parent = nullptr);
    ~CEPDialog() override;

    bool isRunning() const { return analyzer != nullptr; }

signals:
    void startAnalyz(QFile *file, double refLat, double refLon, double refAlt, QSize viewSize);
    void stopAnalyz();

public slots:
    void LoadFile();
    void PrecisionView();
    void onCancel();

private slots:
    void onAnalyzFinished();
    void onCEPResultReady(bool finished);
    void onUpdateRateOfProgress(int r);

protected:
    void changeEvent(QEvent *event) override;

private:
    void retranslate();

    CEPview *cepView;
    QLabel *lb_status;
    QLineEdit *LoadFileName;
    QPushButton *LoadFileButton;
    QLabel *label, *label_2, *label_3, *label_4, *label_5;
    QLineEdit *refLat, *refLon;
    QPushButton *ProcessButton;
    QProgressBar *progressBar;
    QPushButton *CancelButton;

    QThread worker;
    QFile *file = nullptr;
    CEPAnalyzer *analyzer = nullptr;
    QString resultText; // what lb_status shows when the run is over
};

#endif // CEPDIALOG_H
