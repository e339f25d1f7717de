#pragma once

#include <QSplitter>

// Query and set the receiver through command sentences. Sub-window id 7; its sendCommand is
// connected to the port only while the window is shown.
class ConfigurationView : public QSplitter
{
    Q_OBJECT
public:
    explicit ConfigurationView(QWidget *parent = nullptr);

    // A NUL-terminated chunk of received text, handed on while the window is visible.
    void dispatchReceivedText(const char *text);

signals:
    void windowHided(int id);
    void sendCommand(QString cmd);

protected:
    void closeEvent(QCloseEvent *event) override;
};
