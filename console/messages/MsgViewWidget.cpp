/*
 * Implements the base message widget and the four-column field table built on it. The base widget
 * keeps a tree entry and a raw-line document. appendRawLine queues lines, trimmed of line ends and
 * capped at RawLines, and they reach the document only when rawDocument is called, in one edit
 * block. FieldTable builds its form from a FieldTableDef and translates parameter and description
 * texts in the def's class context. On showChanges it copies only the model's changed cells into
 * its value column. Language changes reach retranslate through changeEvent.
 */
#include "MsgViewWidget.h"

#include "FieldTables.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFont>
#include <QGridLayout>
#include <QHeaderView>
#include <QTableWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTreeWidgetItem>

namespace
{
QFont rawFont()
{
    QFont f("Lucida Console", 8);
    f.setStyleHint(QFont::Monospace);
    return f;
}
} // namespace

MsgViewWidget::MsgViewWidget(QWidget *parent, const QString &caption, QTreeWidgetItem *parentItem,
                             MsgTableModel &model)
    : QWidget(parent), entry(new QTreeWidgetItem(parentItem, QStringList(caption))),
      document(new QTextDocument(this)), cells(model)
{
    entry->setForeground(0, Qt::gray);
    // The document keeps at most RawLines blocks, one per line, so the oldest lines drop as newer
    // ones arrive.
    document->setMaximumBlockCount(RawLines);
    document->setDefaultFont(rawFont());
    setObjectName(QString::fromLatin1(model.className()));
}

MsgViewWidget::~MsgViewWidget()
{
    // The entry is not a QObject child, so it is deleted here, which also takes it out of the
    // tree.
    delete entry;
}

void MsgViewWidget::appendRawLine(const char *line, int length)
{
    // Strips any run of trailing CR and LF, so "...*5C\r\n" is kept without its last two
    // characters.
    while (length > 0 && (line[length - 1] == '\n' || line[length - 1] == '\r'))
        --length;
    pendingLines.append(QString::fromLatin1(line, length));
    // The queue never holds more than RawLines: a 513th queued line pushes out the oldest queued
    // one.
    if (pendingLines.size() > RawLines)
        pendingLines.removeFirst();
}

QTextDocument *MsgViewWidget::rawDocument()
{
    if (pendingLines.isEmpty())
        return document;
    // A full set of new lines replaces every older one.
    if (pendingLines.size() == RawLines)
        document->clear();
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    cursor.movePosition(QTextCursor::End);
    for (const QString &line : qAsConst(pendingLines)) {
        // Each line is one block; the first line fills the document's empty first block.
        if (!document->isEmpty())
            cursor.insertBlock();
        cursor.insertText(line);
    }
    // The document's block ceiling drops the oldest lines once, at the end of the edit.
    cursor.endEditBlock();
    // Emptied so the next call returns the document unchanged.
    pendingLines.clear();
    return document;
}

void MsgViewWidget::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslate();
}

FieldTable::FieldTable(QWidget *parent, const QString &caption, QTreeWidgetItem *parentItem,
                       MsgTableModel &model, const FieldTableDef &def)
    : MsgViewWidget(parent, caption, parentItem, model), def(def), tableWidget(new QTableWidget(this))
{
    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(3, 3, 3, 3);
    layout->addWidget(tableWidget, 0, 0);
    setUpForm(tableWidget, def);
    // The value column's fixed width is set after fitting to contents, which would otherwise
    // overwrite it.
    tableWidget->resizeColumnsToContents();
    tableWidget->setColumnWidth(1, def.valueWidth);
}

void FieldTable::setUpForm(QTableWidget *table, const FieldTableDef &def)
{
    table->setObjectName("tableWidget");
    table->setColumnCount(4);
    table->setRowCount(def.rowCount);
    QFont bold;
    bold.setWeight(75);
    // Parameter left, Value and Unit right, Description left, in column order.
    const Qt::Alignment aligns[4] = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignRight, Qt::AlignLeft};
    for (int c = 0; c < 4; ++c) {
        auto *header = new QTableWidgetItem;
        header->setFont(bold);
        header->setTextAlignment(aligns[c] | Qt::AlignVCenter);
        table->setHorizontalHeaderItem(c, header);
    }
    table->setFrameShape(QFrame::WinPanel);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->horizontalHeader()->setStretchLastSection(true);
    table->verticalHeader()->setVisible(false);
    for (int r = 0; r < def.rowCount; ++r) {
        table->setItem(r, 0, new QTableWidgetItem);
        // Units are set once from UTF-8 and are never translated; parameter and description texts
        // come from translateRows.
        auto *unit = new QTableWidgetItem(QString::fromUtf8(def.rows[r].unit));
        unit->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        table->setItem(r, 2, unit);
        table->setItem(r, 3, new QTableWidgetItem);
        auto *value = new QTableWidgetItem;
        value->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        table->setItem(r, 1, value);
    }
    // Runs last because it writes into the header and row items created above.
    translateRows(table, def);
}

void FieldTable::translateRows(QTableWidget *table, const FieldTableDef &def)
{
    // QT_TR_NOOP only marks the titles; tr translates them on every call, so a language change
    // rewrites the headers.
    static const char *const titles[4] = {QT_TR_NOOP("Parameter"), QT_TR_NOOP("Value"), QT_TR_NOOP("Unit"),
                                          QT_TR_NOOP("Description")};
    for (int c = 0; c < 4; ++c)
        table->horizontalHeaderItem(c)->setText(tr(titles[c]));
    for (int r = 0; r < def.rowCount; ++r) {
        table->item(r, 0)->setText(QCoreApplication::translate(def.className, def.rows[r].parameter));
        const char *d = def.rows[r].description;
        // A description with no characters leaves column 3 empty without a translation lookup.
        table->item(r, 3)->setText(*d ? QCoreApplication::translate(def.className, d) : QString());
    }
}

void FieldTable::copyValues(QTableWidget *table, MsgTableModel &model)
{
    // Each change index is used directly as the row, with the value read from the model's column
    // 0.
    for (int i : model.takeChanges())
        table->item(i, 1)->setText(QString::fromLatin1(model.cell(i, 0)));
}

void FieldTable::showChanges()
{
    copyValues(tableWidget, model());
}

void FieldTable::retranslate()
{
    translateRows(tableWidget, def);
}
