#pragma once

#include <QStringList>
#include <QTableWidget>

// One row per receiver channel, from the newest diagnostic epoch. Sub-window id 2.
class DebugInfoView : public QTableWidget
{
    Q_OBJECT
public:
    explicit DebugInfoView(QWidget *parent = nullptr);

    static constexpr int ChannelCount = 128;
    static constexpr int ColumnCount = 20;

    // Redraws the rows from the newest diagnostic epoch.
    void updateChannels();

signals:
    void windowHided(int id);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QStringList columnTitles;
};
