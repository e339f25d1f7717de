#pragma once

#include <QList>
#include <QSplitter>

#include <memory>

class MessageFeed;
class MsgViewWidget;
class QPushButton;
class QTextBrowser;
class QTreeWidget;
class QTreeWidgetItem;
class ScrollAreaWidget;

// Message tables chosen from a tree, fed with every chunk of received text. Sub-window id 5.
class MessagesView : public QSplitter
{
    Q_OBJECT
public:
    explicit MessagesView(QWidget *parent = nullptr);
    ~MessagesView() override;

    // A NUL-terminated chunk of received text. While the view is hidden its tables keep what
    // changed in their models and show it when the view is shown.
    void feedData(const char *data);

    // The tables in tree order, and the parts tests look at.
    const QList<MsgViewWidget *> &tables() const { return tableList; }
    QTreeWidget *tree() const { return messageTree; }
    QTextBrowser *rawPane() const { return rawBrowser; }
    ScrollAreaWidget *pageArea() const { return scrollArea; }
    QSplitter *innerSplitter() const { return inner; }
    QPushButton *collapseButton() const { return resizeButton; }
    MessageFeed &feed() const { return *core; }
    // Text of the tree entry last chosen; empty before any choice.
    QString currentEntry() const;

public slots:
    void onTreeItemClicked(QTreeWidgetItem *item, int column);
    void onResizeButtonClicked();

signals:
    void windowHided(int id);
    void sendCmdRequest(QString cmd);

protected:
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void initialise();
    void scrollRawPaneToEnd();
    void showRawLines();

    QSplitter *inner;
    QTreeWidget *messageTree;
    QTextBrowser *rawBrowser;
    ScrollAreaWidget *scrollArea;
    std::unique_ptr<MessageFeed> core;
    QList<MsgViewWidget *> tableList;
    QTreeWidgetItem *lastClicked = nullptr;
    QTreeWidgetItem *topItems[4];
    QPushButton *resizeButton;
    int savedTreeWidth = 0;
    quint32 acceptedTables = 0; // tables that took a line of the chunk being fed
};
