#ifndef EXITSIGNALS_H
#define EXITSIGNALS_H

#include <QObject>

class QSocketNotifier;

// SIGINT and SIGTERM (Ctrl+C, kill, the end of a desktop session) delivered as a Qt signal in the
// event loop, so the console can close its window as Exit does instead of dying unsaved. One
// instance at a time; its destruction restores the default actions.
class ExitSignals : public QObject
{
    Q_OBJECT
public:
    explicit ExitSignals(QObject *parent = nullptr);
    ~ExitSignals() override;

signals:
    void received(int signalNumber);

private slots:
    void onReadable();

private:
    QSocketNotifier *notifier = nullptr;
};

#endif // EXITSIGNALS_H
