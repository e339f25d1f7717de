#pragma once

#include <QWidget>

class QSettings;

// Relays differential corrections into the receiver. Sub-window id 9. The main window raises
// sendComState on every port open and close and writes sendCommand's text raw to the port.
class DGNSSClientWdt : public QWidget
{
    Q_OBJECT
public:
    explicit DGNSSClientWdt(QSettings *settings, QWidget *parent = nullptr);

    // True while the corrections go out through the main receiver port; the main window then
    // hands every received block to forwardReceiverGga.
    bool usesMainPort() const { return mainPortRoute; }
    void forwardReceiverGga(const QString &text);

    bool mainPortIsOpen() const { return mainPortOpen; }

signals:
    void windowHided(int id);
    void sendCommand(QString cmd);
    void sendComState(bool isOpen);
    void sendCmdByte(int size);

private slots:
    void onGetComState(bool isOpen);
    void onGetSendCmdSize(int size);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QSettings *settings;
    bool mainPortOpen = false;
    bool mainPortRoute = false;
};
