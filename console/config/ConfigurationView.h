#pragma once

#include <QList>
#include <QScrollArea>
#include <QSplitter>

class CfgBaseWidget;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;

// The page area: a scroll area whose content resizes with it.
class ScrollArea : public QScrollArea
{
    Q_OBJECT
public:
    explicit ScrollArea(QWidget *parent = nullptr);
    QStackedWidget *stackedWidget;

    // Only the shown page sets the size the area scrolls over.
    void fitToCurrentPage();
};

// Query and set the receiver through command sentences: a tree of keywords on
// the left, the chosen page on the right. Sub-window id 7; its sendCommand is
// connected to the port only while the window is shown.
class ConfigurationView : public QSplitter
{
    Q_OBJECT
public:
    explicit ConfigurationView(QWidget *parent = nullptr);

    // A NUL-terminated chunk of received text, handed on while the window is
    // visible; only the page on display sees it.
    void dispatchReceivedText(const char *text);

    QTreeWidget *commandTree() const { return tree; }
    const QList<CfgBaseWidget *> &pages() const { return pageList; }
    CfgBaseWidget *currentPage() const;
    // Keyword of the page chosen in the tree; empty before any choice.
    QString currentEntry() const { return currentKeyword; }

signals:
    void windowHided(int id);
    void sendCommand(QString cmd);

public slots:
    void onShowCfgContext(QTreeWidgetItem *item, int column);
    void onSendCmd(QString cmd);

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void updateTitle();

    QTreeWidget *tree;
    ScrollArea *pageArea;
    QList<CfgBaseWidget *> pageList;
    QString currentKeyword;
};
