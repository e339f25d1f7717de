/*
 * Shows the messages window: a tree of entries on the left, and on the right a stacked page or
 * table above a raw-line pane. The window owns a MessageFeed and gives each table widget the
 * matching feed model. tableList, Captions and the feed's Table enum share one order, so an index
 * t names the same table in all three. feedData clears a bitmask of accepted tables, feeds the
 * chunk, and lets onAccepted set bits. It then refreshes only the tables that changed and brings
 * in the shown table's raw lines. initialise resets texts, expansion, selection and splitter
 * sizes, and runs again on a language change.
 */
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
// Group names are shown untranslated through fromLatin1; a click on one shows one of the scroll
// area's group pages.
const char *const TopLevel[4] = {"NMEA", "BREVANT", "DEBUG", "INS/ODO"};
// Tree entries in table order; each is also its table's caption.
const char *const Captions[15] = {
    QT_TRANSLATE_NOOP("MessagesView", "GGA (Global Positioning System Fix Data)"),
    QT_TRANSLATE_NOOP("MessagesView", "GLL (Geographic Positioning - Latitude/Longitude)"),
    QT_TRANSLATE_NOOP("MessagesView", "GSA (GNSS DOP and Active Satellites)"),
    QT_TRANSLATE_NOOP("MessagesView", "GSV (GNSS Satellites in View)"),
    QT_TRANSLATE_NOOP("MessagesView", "RMC (Recommended Minimum Specific GNSS Data)"),
    QT_TRANSLATE_NOOP("MessagesView", "VTG (Course Over Ground and Ground Speed)"),
    QT_TRANSLATE_NOOP("MessagesView", "DHV (Velocity of Navigation Information)"),
    QT_TRANSLATE_NOOP("MessagesView", "NAVPOS (Position of Navigation Information)"),
    QT_TRANSLATE_NOOP("MessagesView", "NAVVEL (Velocity of Navigation Information)"),
    QT_TRANSLATE_NOOP("MessagesView", "NAVTIME (Time of Navigation Information)"),
    QT_TRANSLATE_NOOP("MessagesView", "NAVACC (AccVelocity of Navigation Information)"),
    QT_TRANSLATE_NOOP("MessagesView", "PSTAT&PDATA (Channel raw status)"),
    QT_TRANSLATE_NOOP("MessagesView", "SNRSTAT (Initial Status)"),
    QT_TRANSLATE_NOOP("MessagesView", "GYOACC (Sensor Decode Data)"),
    QT_TRANSLATE_NOOP("MessagesView", "MAPFB (Map Feedback Information )"),
};
} // namespace

// The tree sits left of the inner splitter, which holds the scroll area above the raw pane.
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
    // The filter lets the raw pane pull in new lines when it is shown or resized, for example when
    // it is dragged open from zero height.
    rawBrowser->installEventFilter(this);
    // Only the scroll area takes extra height; the outer splitter gives extra width to the inner
    // side.
    inner->setStretchFactor(0, 1);
    addWidget(messageTree);
    addWidget(inner);
    setStretchFactor(1, 1);

    // The entries are indexed 0 to 3 in TopLevel order; onTreeItemClicked and initialise rely on
    // that order.
    for (int i = 0; i < 4; ++i)
        topItems[i] = new QTreeWidgetItem(messageTree, QStringList(QString::fromLatin1(TopLevel[i])));
    QTreeWidgetItem *const nmea = topItems[0];
    QTreeWidgetItem *const brevant = topItems[1];
    QTreeWidgetItem *const debug = topItems[2];
    QTreeWidgetItem *const ins = topItems[3];
    MessageFeed &f = *core;
    // Builds a FieldTable over feed model t with its definition and caption under the given group.
    auto field = [&](int t, const QString &caption, QTreeWidgetItem *top, const FieldTableDef &def) {
        return new FieldTable(this, caption, top, f.table(t), def);
    };
    // Tree order, which is also the feed's table order.
    tableList << field(MessageFeed::GGA, tr(Captions[0]), nmea, FieldTables::GGA)
              << field(MessageFeed::GLL, tr(Captions[1]), nmea, FieldTables::GLL)
              << new GSATable(this, tr(Captions[2]), nmea, f.table(MessageFeed::GSA))
              << new GSVTable(this, tr(Captions[3]), nmea, f.table(MessageFeed::GSV))
              << field(MessageFeed::RMC, tr(Captions[4]), nmea, FieldTables::RMC)
              << field(MessageFeed::VTG, tr(Captions[5]), nmea, FieldTables::VTG)
              << field(MessageFeed::DHV, tr(Captions[6]), nmea, FieldTables::DHV)
              << field(MessageFeed::NAVPOS, tr(Captions[7]), brevant, FieldTables::NAVPOS)
              << field(MessageFeed::NAVVEL, tr(Captions[8]), brevant, FieldTables::NAVVEL)
              << field(MessageFeed::NAVTIME, tr(Captions[9]), brevant, FieldTables::NAVTIME)
              << field(MessageFeed::NAVACC, tr(Captions[10]), brevant, FieldTables::NAVACC)
              << new DebugMsgView(this, tr(Captions[11]), debug, f.table(MessageFeed::Debug))
              << new SNRSTATTable(this, tr(Captions[12]), ins, f.table(MessageFeed::SNRSTAT))
              << new GYOACCTable(this, tr(Captions[13]), ins, f.table(MessageFeed::GYOACC))
              << field(MessageFeed::MAPFB, tr(Captions[14]), ins, FieldTables::MAPFB);
    // The stacked widget holds every table as a page, next to the scroll area's own group pages.
    for (MsgViewWidget *table : tableList)
        scrollArea->stackedWidget()->addWidget(table);

    // Index t comes from the feed and is used straight into tableList, so both lists must keep the
    // same order. A table's tree entry turns black when one of its lines arrives. The bit for t
    // fits in 32 bits for all 15 tables: GGA sets 0x1 and MAPFB sets 0x4000.
    f.onAccepted = [this](int t, const char *line, int length) {
        MsgViewWidget *table = tableList[t];
        table->treeEntry()->setForeground(0, Qt::black);
        table->appendRawLine(line, length);
        acceptedTables |= 1u << t;
    };

    connect(messageTree, &QTreeWidget::itemClicked, this, &MessagesView::onTreeItemClicked);
    // Starts on the first group page; initialise then selects an entry through a simulated click.
    scrollArea->stackedWidget()->setCurrentWidget(scrollArea->page(0));
    initialise();

    // Handle 1 separates the tree from the inner splitter and carries the button that collapses or
    // restores the tree.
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
    // A left arrow means the tree is open, and a right arrow means it is collapsed.
    resizeButton->setIcon(QIcon(sizes().value(0) != 0 ? ":/images/left.png" : ":/images/right.png"));
    connect(resizeButton, &QPushButton::clicked, this, &MessagesView::onResizeButtonClicked);
}

MessagesView::~MessagesView()
{
    // The tables use the feed's models; they go first.
    qDeleteAll(tableList);
    // Clearing leaves no freed pointers in the list for the rest of destruction.
    tableList.clear();
}

// savedTreeWidth is reset, so a restore click before any collapse gives the tree no width.
void MessagesView::initialise()
{
    savedTreeWidth = 0;
    // Retranslates each entry from Captions by index, which relies on tableList order.
    for (int t = 0; t < tableList.size(); ++t)
        tableList[t]->treeEntry()->setText(0, tr(Captions[t]));
    // index counts each group followed by its direct children. Only index 0, the first group, is
    // expanded. Index 4 is the first group's fourth child, which is selected and clicked so that
    // its table is shown.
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
    // The tree and the right side each get 256 pixels, and the raw pane starts at zero height.
    setSizes({256, 256});
    inner->setOrientation(Qt::Vertical);
    inner->setChildrenCollapsible(true);
    inner->setOpaqueResize(true);
    inner->setSizes({265, 0});
}

// Models always update; while the window is hidden, widgets are not refreshed, and showEvent
// refreshes all of them later.
void MessagesView::feedData(const char *data)
{
    // Cleared first so that the bits mark only the tables that took a line from this chunk.
    acceptedTables = 0;
    core->feed(data);
    if (!isVisible())
        return;
    // Tables copy what changed once per chunk; GSV also changes (cells and count) on lines it does
    // not take.
    for (int t = 0; t < tableList.size(); ++t) {
        MsgViewWidget *table = tableList[t];
        if ((acceptedTables & (1u << t)) || table->model().hasChanges() || t == MessageFeed::GSV)
            table->showChanges();
    }
    // The shown table's new raw lines reach the pane once per chunk, and only while it can be seen
    // (the pane starts collapsed); showing or opening it brings them in.
    const int shown =
        tableList.indexOf(qobject_cast<MsgViewWidget *>(scrollArea->stackedWidget()->currentWidget()));
    // shown is -1 on a group page, because its widget is not a MsgViewWidget, so no raw lines are
    // brought in there.
    if (shown >= 0 && (acceptedTables & (1u << shown)) && !rawBrowser->visibleRegion().isEmpty())
        showRawLines();
}

void MessagesView::showRawLines()
{
    // Returns early when the current page is a group page.
    auto *table = qobject_cast<MsgViewWidget *>(scrollArea->stackedWidget()->currentWidget());
    if (!table)
        return;
    // Only new lines move the pane; a resize alone leaves it where the user put it.
    const int revision = rawBrowser->document()->revision();
    // The pane is scrolled to its end only when the two revisions differ.
    if (table->rawDocument()->revision() != revision)
        scrollRawPaneToEnd();
}

void MessagesView::showEvent(QShowEvent *event)
{
    // Refreshes every table, since feedData skips all widget updates while the window is hidden.
    QSplitter::showEvent(event);
    for (MsgViewWidget *table : qAsConst(tableList))
        table->showChanges();
}

bool MessagesView::eventFilter(QObject *watched, QEvent *event)
{
    // The event is not consumed; the base filter still returns its own result.
    if (watched == rawBrowser && (event->type() == QEvent::Show || event->type() == QEvent::Resize))
        showRawLines();
    return QSplitter::eventFilter(watched, event);
}

void MessagesView::scrollRawPaneToEnd()
{
    // Shows the newest line at the bottom and scrolls back to the start of the lines.
    rawBrowser->verticalScrollBar()->setValue(rawBrowser->verticalScrollBar()->maximum());
    rawBrowser->horizontalScrollBar()->setValue(rawBrowser->horizontalScrollBar()->minimum());
}

QString MessagesView::currentEntry() const
{
    // Returns an empty string until an entry has been clicked.
    return lastClicked ? lastClicked->text(0) : QString();
}

void MessagesView::onTreeItemClicked(QTreeWidgetItem *item, int column)
{
    Q_UNUSED(column);
    // Only a table entry (one with a parent) is greyed when left; group entries keep their colour.
    if (lastClicked && lastClicked->parent())
        lastClicked->setForeground(0, Qt::gray);
    lastClicked = item;
    // Finds the table by its tree entry. When none matches, lastClicked is already updated and
    // nothing else changes.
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
    // The first group shows page 0 and the fourth shows page 2; the second and third groups share
    // page 1.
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
    // Collapse moves the tree's width to the right side and saves it: {256, 544} becomes {0, 800}
    // with 256 saved. Restore reverses this, back to {256, 544}.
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
    // A language change re-runs initialise, which also resets the selection and the splitter
    // sizes; that event is not passed to the base class.
    if (event->type() == QEvent::LanguageChange)
        initialise();
    else
        QSplitter::changeEvent(event);
}

void MessagesView::closeEvent(QCloseEvent *event)
{
    // Closing goes through hideInsteadOfClose, and windowHided is emitted after it on every close.
    hideInsteadOfClose(this, event);
    emit windowHided(5);
}
