#pragma once

#include <QDialog>

class QSettings;

// Time-to-first-fix test tool. Sub-window id 10. While a test runs it asks the main window for the
// decoder's NMEAMessageReceived through sendBuildConnect.
class TTFFMeter : public QDialog
{
    Q_OBJECT
public:
    explicit TTFFMeter(QSettings *settings, QWidget *parent = nullptr);

    bool mainPortIsOpen() const { return mainPortOpen; }

signals:
    void sendCommand(QString cmd);
    void sendComState(bool isOpen);
    void sendBuildConnect(bool isConnect);
    void windowHided(int id);

public slots:
    void onGetMainComState(bool isOpen);
    void onNMEAReceived();

protected:
    void closeEvent(QCloseEvent *event) override;
    // Escape would only hide the dialog inside its sub-window, leaving an empty frame.
    void reject() override;

private:
    QSettings *settings;
    bool mainPortOpen = false;
};
