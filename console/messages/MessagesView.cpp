#include "MessagesView.h"

#include "DebugMsgView.h"
#include "FieldTables.h"
#include "MessageFeed.h"
#include "MsgViewWidget.h"
#include "NmeaTables.h"
#include "ScrollAreaWidget.h"
#include "SensorTables.h"
#include "WindowProtocol.h"

#include <QEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitterHandle>
#include <QStackedWidget>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace
{
const char *const TopLevel[4] = {"NMEA", "BREVANT", "DEBUG", "INS/ODO"};
}

MessagesView::MessagesView(QWidget *parent)
    : QSplitter(Qt::Horizontal, parent), inner(new QSplitter(Qt::Vertical)), messageTree(new QTreeWidget),
      rawBrowser(new QTextBrowser), scrollArea(new ScrollAreaWidget), core(new MessageFeed)
{
    setObjectName("MessageView");
    resize(800, 400);
    messageTree->setColumnCount(1);
    messageTree->setHeaderHidden(true);
    messageTree->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    messageTree->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    QFont rawFont("Lucida Console", 8);
    rawFont.setStyleHint(QFont::Monospace);
    rawBrowser->setCurrentFont(rawFont);
    rawBrowser->setLineWrapMode(QTextEdit::NoWrap);
    inner->addWidget(scrollArea);
    inner->addWidget(rawBrowser);
    inner->setStretchFactor(0, 1);
    addWidget(messageTree);
    addWidget(inner);
    setStretchFactor(1, 1);

    for (int i = 0; i < 4; ++i)
        topItems[i] = new QTreeWidgetItem(messageTree, QStringList(QString::fromLatin1(TopLevel[i])));
    QTreeWidgetItem *const nmea = topItems[0];
    QTreeWidgetItem *const brevant = topItems[1];
    QTreeWidgetItem *const debug = topItems[2];
    QTreeWidgetItem *const ins = topItems[3];
    MessageFeed &f = *core;
    auto field = [&](int t, const char *caption, QTreeWidgetItem *top, const FieldTableDef &def) {
        return new FieldTable(this, QString::fromLatin1(caption), top, f.table(t), def);
    };
    // Tree order, which is also the feed's table order.
    tableList << field(MessageFeed::GGA, "GGA (Global Positioning System Fix Data)", nmea, FieldTables::GGA)
              << field(MessageFeed::GLL, "GLL (Geographic Positioning - Latitude/Longitude)", nmea,
                       FieldTables::GLL)
              << new GSATable(this, "GSA (GNSS DOP and Active Satellites)", nmea, f.table(MessageFeed::GSA))
              << new GSVTable(this, "GSV (GNSS Satellites in View)", nmea, f.table(MessageFeed::GSV))
              << field(MessageFeed::RMC, "RMC (Recommended Minimum Specific GNSS Data)", nmea,
                       FieldTables::RMC)
              << field(MessageFeed::VTG, "VTG (Course Over Ground and Ground Speed)", nmea, FieldTables::VTG)
              << field(MessageFeed::DHV, "DHV (Velocity of Navigation Information)", nmea, FieldTables::DHV)
              << field(MessageFeed::NAVPOS, "NAVPOS (Position of Navigation Information)", brevant,
                       FieldTables::NAVPOS)
              << field(MessageFeed::NAVVEL, "NAVVEL (Velocity of Navigation Information)", brevant,
                       FieldTables::NAVVEL)
              << field(MessageFeed::NAVTIME, "NAVTIME (Time of Navigation Information)", brevant,
                       FieldTables::NAVTIME)
              << field(MessageFeed::NAVACC, "NAVACC (AccVelocity of Navigation Information)", brevant,
                       FieldTables::NAVACC)
              << new DebugMsgView(this, "PSTAT&PDATA (Channel raw status)", debug,
                                  f.table(MessageFeed::Debug))
              << new SNRSTATTable(this, "SNRSTAT (Initial Status)", ins, f.table(MessageFeed::SNRSTAT))
              << new GYOACCTable(this, "GYOACC (Sensor Decode Data)", ins, f.table(MessageFeed::GYOACC))
              << field(MessageFeed::MAPFB, "MAPFB (Map Feedback Information )", ins, FieldTables::MAPFB);
    for (MsgViewWidget *table : tableList)
        scrollArea->stackedWidget()->addWidget(table);

    f.onAccepted = [this](int t, const char *line, int length) {
        MsgViewWidget *table = tableList[t];
        table->treeEntry()->setForeground(0, Qt::black);
        table->appendRawLine(line, length);
        acceptedTables |= 1u << t;
        if (rawBrowser->document() == table->rawDocument())
            scrollRawPaneToEnd();
    };

    connect(messageTree, &QTreeWidget::itemClicked, this, &MessagesView::onTreeItemClicked);
    scrollArea->stackedWidget()->setCurrentWidget(scrollArea->page(0));
    initialise();

    QSplitterHandle *handle = this->handle(1);
    setHandleWidth(12);
    handle->setCursor(Qt::ArrowCursor);
    auto *box = new QVBoxLayout(handle);
    box->setSpacing(0);
    box->setContentsMargins(0, 0, 0, 0);
    resizeButton = new QPushButton(handle);
    resizeButton->resize(15, 15);
    resizeButton->setIconSize(QSize(12, 12));
    box->addWidget(resizeButton);
    resizeButton->setIcon(QIcon(sizes().value(0) != 0 ? ":/images/left.png" : ":/images/right.png"));
    connect(resizeButton, &QPushButton::clicked, this, &MessagesView::onResizeButtonClicked);
}

MessagesView::~MessagesView()
{
    // The tables use the feed's models; they go first.
    qDeleteAll(tableList);
    tableList.clear();
}

void MessagesView::initialise()
{
    savedTreeWidth = 0;
    int index = 0;
    for (QTreeWidgetItem *top : topItems) {
        QList<QTreeWidgetItem *> items{top};
        for (int i = 0; i < top->childCount(); ++i)
            items << top->child(i);
        for (QTreeWidgetItem *item : items) {
            item->setExpanded(index == 0);
            if (index == 4) {
                messageTree->setCurrentItem(item);
                emit messageTree->itemClicked(item, 0);
            }
            ++index;
        }
    }
    setOrientation(Qt::Horizontal);
    setChildrenCollapsible(true);
    setOpaqueResize(true);
    setSizes({256, 256});
    inner->setOrientation(Qt::Vertical);
    inner->setChildrenCollapsible(true);
    inner->setOpaqueResize(true);
    inner->setSizes({265, 0});
}

void MessagesView::feedData(const char *data)
{
    acceptedTables = 0;
    core->feed(data);
    // Tables copy what changed once per chunk; GSV also changes (cells and count) on lines it does
    // not take.
    for (int t = 0; t < tableList.size(); ++t) {
        if ((acceptedTables & (1u << t)) || tableList[t]->model().hasChanges() || t == MessageFeed::GSV)
            tableList[t]->showChanges();
    }
}

void MessagesView::scrollRawPaneToEnd()
{
    rawBrowser->verticalScrollBar()->setValue(rawBrowser->verticalScrollBar()->maximum());
    rawBrowser->horizontalScrollBar()->setValue(rawBrowser->horizontalScrollBar()->minimum());
}

void MessagesView::onTreeItemClicked(QTreeWidgetItem *item, int column)
{
    Q_UNUSED(column);
    if (lastClicked && lastClicked->parent())
        lastClicked->setForeground(0, Qt::gray);
    lastClicked = item;
    if (item->parent()) {
        MsgViewWidget *table = nullptr;
        for (MsgViewWidget *t : tableList) {
            if (t->treeEntry() == item)
                table = t;
        }
        if (!table)
            return;
        scrollArea->stackedWidget()->setCurrentWidget(table);
        setWindowTitle(tr("Message Parse") + " - " + item->text(0));
        rawBrowser->setDocument(table->rawDocument());
        scrollRawPaneToEnd();
        return;
    }
    const int page = item == topItems[0] ? 0 : item == topItems[3] ? 2 : 1;
    scrollArea->stackedWidget()->setCurrentWidget(scrollArea->page(page));
    setWindowTitle(tr("Message Parse") + " - " + item->text(0));
    // The shown table's document stays with its table.
    rawBrowser->setDocument(nullptr);
    rawBrowser->setPlainText(QString());
}

void MessagesView::onResizeButtonClicked()
{
    QList<int> s = sizes();
    if (s.value(0) != 0) {
        savedTreeWidth = s[0];
        s[1] += s[0];
        s[0] = 0;
        resizeButton->setIcon(QIcon(":/images/right.png"));
    } else {
        s[0] = savedTreeWidth;
        s[1] -= savedTreeWidth;
        resizeButton->setIcon(QIcon(":/images/left.png"));
    }
    setSizes(s);
}

void MessagesView::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        initialise();
    else
        QSplitter::changeEvent(event);
}

void MessagesView::closeEvent(QCloseEvent *event)
{
    hideInsteadOfClose(this, event);
    emit windowHided(5);
}
