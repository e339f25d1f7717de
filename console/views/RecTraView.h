#pragma once

#include <QWidget>

// Scatter plot of recent fixes, fed with the raw received text. Sub-window id 6.
class RecTraView : public QWidget
{
    Q_OBJECT
public:
    explicit RecTraView(QWidget *parent = nullptr);

    void feedData(const char *data);

public slots:
    void onClearAllTrack();

signals:
    void windowHided(int id);

protected:
    void closeEvent(QCloseEvent *event) override;
};
