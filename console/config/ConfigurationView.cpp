/*
 * Builds the configuration window as a splitter. The keyword tree sits on the left, and on the
 * right a scroll area holds a stack of fourteen pages. Clicking a tree item shows the page whose
 * treeItem is that item and appends the keyword to the title. Commands from any page are passed up
 * through this view's sendCommand, and received text goes only to the page on display. Closing
 * goes through hideInsteadOfClose and then reports id 7 through windowHided.
 */
#include "ConfigurationView.h"

#include "CfgBaseWidget.h"
#include "CfgInsPages.h"
#include "CfgPortPages.h"
#include "CfgSystemPages.h"
#include "WindowProtocol.h"

#include <QCoreApplication>
#include <QEvent>
#include <QStackedWidget>
#include <QTreeWidget>

ScrollArea::ScrollArea(QWidget *parent) : QScrollArea(parent), stackedWidget(new QStackedWidget)
{
    // With a resizable widget, the stack stretches to the viewport when it is smaller, and scroll
    // bars appear only when the shown page's hint is larger.
    setWidgetResizable(true);
    setWidget(stackedWidget);
    // Each page switch reapplies the size policies, so the scroll range follows the page on
    // display.
    connect(stackedWidget, &QStackedWidget::currentChanged, this, &ScrollArea::fitToCurrentPage);
}

// A stack takes the size of its largest page, so every page scrolled sideways as far as the widest
// one and the Send button of a narrow page sat out of sight.
void ScrollArea::fitToCurrentPage()
{
    for (int i = 0; i < stackedWidget->count(); ++i) {
        // For example, with page 3 of 14 shown, pages 0–2 and 4–13 get Ignored and drop out of the
        // stack's size hint. Only page 3 counts.
        const QSizePolicy::Policy p =
            i == stackedWidget->currentIndex() ? QSizePolicy::Preferred : QSizePolicy::Ignored;
        stackedWidget->widget(i)->setSizePolicy(p, p);
    }
    // This makes the scroll area take up the new hint at once instead of at the next layout pass.
    stackedWidget->updateGeometry();
}

ConfigurationView::ConfigurationView(QWidget *parent) : QSplitter(Qt::Horizontal, parent)
{
    setObjectName("ConfigurationView");
    tree = new QTreeWidget(this);
    tree->setObjectName("commandTree");
    tree->setHeaderHidden(true);
    tree->setColumnCount(1);
    tree->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    tree->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    // The order here is the stack order, so PDTINFO at index 0 is the first page shown.
    pageList = {new PDTInfoWidget(this, "PDTINFO", tree), new ResetWidget(this, "RESET", tree),
                new CFGSaveWidget(this, "CFGSAVE", tree), new CFGClearWidget(this, "CFGCLR", tree),
                new CFGPrtWidget(this, "CFGPRT", tree),   new CFGNmeaWidget(this, "CFGNMEA", tree),
                new CFGMsgWidget(this, "CFGMSG", tree),   new AntstatWidget(this, "ANTSTAT", tree),
                new CFGSysWidget(this, "CFGSYS", tree),   new CFGnavWidget(this, "CFGNAV", tree),
                new CFGInsWidget(this, "CFGINS", tree),   new CFGRotatWidget(this, "CFGROTAT", tree),
                new CFGLarmWidget(this, "CFGLARM", tree), new CFGOdofwdWidget(this, "CFGODOFWD", tree)};

    pageArea = new ScrollArea(this);
    pageArea->setObjectName("ScrollArea");
    pageArea->stackedWidget->setObjectName("stackedWidget");
    for (CfgBaseWidget *page : pageList) {
        pageArea->stackedWidget->addWidget(page);
        // Each page's command passes through onSendCmd into this view's own sendCommand, so a
        // single connection to the port is enough.
        connect(page, &CfgBaseWidget::sendCommand, this, &ConfigurationView::onSendCmd);
    }
    pageArea->stackedWidget->setCurrentIndex(0);
    // The explicit call is needed because the first addWidget already made index 0 current while
    // only one page existed. setCurrentIndex(0) then changes nothing and emits no currentChanged.
    pageArea->fitToCurrentPage();
    addWidget(tree);
    addWidget(pageArea);
    // The stretch factors share out later resizes in the ratio 32:68.
    setStretchFactor(0, 32);
    setStretchFactor(1, 68);
    connect(tree, &QTreeWidget::itemClicked, this, &ConfigurationView::onShowCfgContext);
    resize(700, 800);
    // Size hints would give the tree nearly all the width at first.
    setSizes({700 * 32 / 100, 700 * 68 / 100});
    updateTitle();
}

CfgBaseWidget *ConfigurationView::currentPage() const
{
    // The result is null when the stack is empty or the widget is not a CfgBaseWidget.
    return qobject_cast<CfgBaseWidget *>(pageArea->stackedWidget->currentWidget());
}

void ConfigurationView::updateTitle()
{
    // The same title the main window gives the sub-window, with the same translation.
    QString title = QCoreApplication::translate("bvAppClass", "MSG Config View");
    // Before any click the title is only the translated text. After choosing CFGNAV it reads "MSG
    // Config View - CFGNAV".
    if (!currentKeyword.isEmpty())
        title += QStringLiteral(" - ") + currentKeyword;
    setWindowTitle(title);
}

void ConfigurationView::onShowCfgContext(QTreeWidgetItem *item, int column)
{
    Q_UNUSED(column);
    // This is a linear search. An item that no page owns leaves both the page and the title
    // unchanged.
    for (CfgBaseWidget *page : qAsConst(pageList)) {
        if (page->treeItem != item)
            continue;
        // The previous page is hidden by this, which ends any request it had
        // pending.
        pageArea->stackedWidget->setCurrentWidget(page);
        // The keyword comes from the item's column 0, not from the page.
        currentKeyword = item->text(0);
        updateTitle();
        return;
    }
}

void ConfigurationView::onSendCmd(QString cmd)
{
    emit sendCommand(cmd);
}

void ConfigurationView::dispatchReceivedText(const char *text)
{
    // A null page means the text is dropped.
    if (CfgBaseWidget *page = currentPage())
        page->receiveText(text);
}

void ConfigurationView::closeEvent(QCloseEvent *event)
{
    hideInsteadOfClose(this, event);
    emit windowHided(7);
}

void ConfigurationView::changeEvent(QEvent *event)
{
    QSplitter::changeEvent(event);
    // The base handler runs first. The keyword part of the title stays untranslated.
    if (event->type() == QEvent::LanguageChange)
        updateTitle();
}
