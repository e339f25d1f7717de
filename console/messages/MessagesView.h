#pragma once

#include <QSplitter>

// Message tables chosen from a tree, fed with every chunk of received text. Sub-window id 5.
class MessagesView : public QSplitter
{
    Q_OBJECT
public:
    explicit MessagesView(QWidget *parent = nullptr);

    // A NUL-terminated chunk of received text.
    void feedData(const char *data);

signals:
    void windowHided(int id);
    void sendCmdRequest(QString cmd);

protected:
    void closeEvent(QCloseEvent *event) override;
};
