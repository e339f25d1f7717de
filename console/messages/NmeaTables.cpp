/*
 * Builds the GSA and GSV table widgets and copies their models' changes into them. Each
 * constructor lays out its table, sets the headers through retranslate, and then puts an empty
 * item in every cell, so showChanges can set texts by index without creating items. showChanges
 * splits each change index into row and column by the model's width: 4 for GSA, 6 for GSV. GSV
 * also paints the row background from the model's colour and updates the satellite count field.
 */
#include "NmeaTables.h"

#include "SatelliteModels.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>

namespace
{

// Empty centred items in every cell, made once.
void fillItems(QTableWidget *table)
{
    // Needed before showChanges, which calls item(r, c) and would get null for a cell without an
    // item.
    for (int r = 0; r < table->rowCount(); ++r) {
        for (int c = 0; c < table->columnCount(); ++c) {
            auto *item = new QTableWidgetItem;
            item->setTextAlignment(Qt::AlignCenter);
            table->setItem(r, c, item);
        }
    }
}

void setBoldHeaders(QTableWidget *table, const QStringList &titles)
{
    QFont bold;
    bold.setWeight(75);
    for (int c = 0; c < titles.size(); ++c) {
        // Headers are created on the first call only; later calls just replace their texts, so the
        // bold font stays.
        auto *header = table->horizontalHeaderItem(c);
        if (!header) {
            header = new QTableWidgetItem;
            header->setFont(bold);
            table->setHorizontalHeaderItem(c, header);
        }
        header->setText(titles[c]);
    }
}

} // namespace

GSATable::GSATable(QWidget *parent, const QString &caption, QTreeWidgetItem *parentItem, MsgTableModel &model)
    : MsgViewWidget(parent, caption, parentItem, model),
      tableWidget(new QTableWidget(GSAModel::RowCount, 4, this))
{
    resize(400, 298);
    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(3, 3, 3, 3);
    layout->addWidget(tableWidget, 0, 0);
    tableWidget->setObjectName("tableWidget");
    tableWidget->horizontalHeader()->setDefaultSectionSize(100);
    tableWidget->horizontalHeader()->setMinimumSectionSize(21);
    tableWidget->verticalHeader()->setHighlightSections(true);
    tableWidget->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tableWidget->setFrameShape(QFrame::WinPanel);
    retranslate();
    fillItems(tableWidget);
    for (int c = 0; c < 4; ++c)
        tableWidget->setColumnWidth(c, 120);
    for (int r = 0; r < GSAModel::RowCount; ++r)
        tableWidget->setRowHeight(r, 30);
}

void GSATable::retranslate()
{
    // Titles follow GSAModel's column order: GPS, BDS, GLONASS, Galileo.
    setBoldHeaders(tableWidget, {tr("GPS SVID"), tr("BDS SVID"), tr("GLONASS SVID"), tr("GALILEO SVID")});
}

void GSATable::showChanges()
{
    MsgTableModel &m = model();
    for (int i : m.takeChanges())
        tableWidget->item(i / 4, i % 4)->setText(QString::fromLatin1(m.cell(i / 4, i % 4)));
}

GSVTable::GSVTable(QWidget *parent, const QString &caption, QTreeWidgetItem *parentItem, MsgTableModel &model)
    : MsgViewWidget(parent, caption, parentItem, model), countLabel(new QLabel(this)),
      satSumEdit(new QLineEdit(this)), tableWidget(new QTableWidget(GSVModel::RowCount, 6, this))
{
    resize(866, 503);
    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(3, 3, 3, 3);
    auto *top = new QHBoxLayout;
    countLabel->setObjectName("label_2");
    countLabel->setTextFormat(Qt::RichText);
    QFont labelFont(QString::fromUtf8("宋体"), 11);
    labelFont.setStyleHint(QFont::SansSerif);
    countLabel->setFont(labelFont);
    satSumEdit->setObjectName("SatSumEdit");
    satSumEdit->setReadOnly(true);
    satSumEdit->setFixedSize(90, 20);
    satSumEdit->setAlignment(Qt::AlignCenter);
    top->addWidget(countLabel);
    top->addWidget(satSumEdit);
    top->addStretch();
    layout->addLayout(top, 0, 0);
    layout->addWidget(tableWidget, 1, 0);
    tableWidget->setObjectName("tableWidget");
    tableWidget->verticalHeader()->setVisible(false);
    tableWidget->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tableWidget->setFrameShape(QFrame::WinPanel);
    retranslate();
    fillItems(tableWidget);
    for (int r = 0; r < GSVModel::RowCount; ++r)
        tableWidget->setRowHeight(r, 20);
}

void GSVTable::retranslate()
{
    countLabel->setText(tr("Number of satellites Viewed:"));
    setBoldHeaders(tableWidget, {tr("constellation"), tr("sv"), tr("elv"), tr("az"), tr("C/N0"), tr("C/N0")});
}

void GSVTable::showChanges()
{
    auto &m = static_cast<GSVModel &>(model());
    for (int i : m.takeChanges()) {
        const int r = i / 6;
        QTableWidgetItem *item = tableWidget->item(r, i % 6);
        item->setText(QString::fromLatin1(m.cell(r, i % 6)));
        // The row colour is applied to each changed cell; setRowColour in the model touches all
        // six cells of a row when its colour changes, so a colour change alone repaints the whole
        // row.
        item->setBackground(QColor(QRgb(m.rowColour(r))));
    }
    // The count field stays blank until a nonzero count first appears: with shownCount at -1 a
    // count of 0 is skipped, but once 8 has been shown a later 0 is written.
    if (m.satelliteCount() != shownCount && (shownCount >= 0 || m.satelliteCount() != 0)) {
        shownCount = m.satelliteCount();
        satSumEdit->setText(QString::number(shownCount));
    }
}
