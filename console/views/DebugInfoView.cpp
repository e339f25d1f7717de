/*
 * Builds a fixed grid of ChannelCount rows by ColumnCount columns once, with one centred item in
 * every cell. Later updates only change cell texts, taken from the newest epoch in
 * DebugEpochHistory through channelRowTexts, one string per column. Closing the window only hides
 * it and reports id 2 through windowHided.
 */
#include "DebugInfoView.h"

#include "ChannelRowTexts.h"
#include "ReceiverState.h"
#include "WindowProtocol.h"

#include <QHeaderView>

DebugInfoView::DebugInfoView(QWidget *parent) : QTableWidget(parent)
{
    setObjectName("DebugView");
    columnTitles << "Channel"
                 << "Sat ID"
                 << "Freq ID"
                 << "Carr Freq"
                 << "Carr NCO"
                 << "Carr Cnt"
                 << "Code Cnt"
                 << "Code Freq"
                 << "Code NCO"
                 << "NCO Rate"
                 << "Status"
                 << "PLLLock"
                 << "CN0"
                 << "AccumI";
    // Fourteen named columns plus Debug0 to Debug5 make the twenty that ColumnCount and the width
    // table expect.
    for (int i = 0; i < 6; ++i)
        columnTitles << QString("Debug%1").arg(i);

    setRowCount(ChannelCount);
    setColumnCount(ColumnCount);
    setHorizontalHeaderLabels(columnTitles);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    verticalHeader()->hide();
    // The main window sizes the columns from the area; narrow areas must not be overridden.
    horizontalHeader()->setMinimumSectionSize(0);
    // A width of 0 hides Carr NCO, Carr Cnt, Code Cnt, Code NCO and NCO Rate at start, which the
    // zero minimum section size permits.
    static const int widths[ColumnCount] = {70, 70, 70, 80, 0,  0,  0,  80, 0,  0,
                                            80, 80, 80, 80, 80, 80, 80, 80, 80, 80};
    for (int c = 0; c < ColumnCount; ++c)
        setColumnWidth(c, widths[c]);
    // Every cell gets its item here, so updateChannels can use item(r, c) without a null check.
    for (int r = 0; r < ChannelCount; ++r) {
        setRowHeight(r, 20);
        for (int c = 0; c < ColumnCount; ++c) {
            auto *item = new QTableWidgetItem;
            item->setTextAlignment(Qt::AlignCenter);
            setItem(r, c, item);
        }
    }
}

void DebugInfoView::updateChannels()
{
    const DebugEpoch &epoch = DebugEpochHistory.newest();
    for (int r = 0; r < ChannelCount; ++r) {
        // The inner loop indexes texts up to ColumnCount - 1, so channelRowTexts must return at
        // least twenty strings, and epoch.channels must hold at least ChannelCount entries.
        const QStringList texts = channelRowTexts(epoch.channels[r]);
        for (int c = 0; c < ColumnCount; ++c) {
            // Items are reused; an unchanged cell is not touched, so the view repaints only what moved.
            QTableWidgetItem *cell = item(r, c);
            if (cell->text() != texts[c])
                cell->setText(texts[c]);
        }
    }
}

void DebugInfoView::closeEvent(QCloseEvent *event)
{
    // The event is handed to hideInsteadOfClose, and windowHided(2) then reports this view's
    // sub-window id.
    hideInsteadOfClose(this, event);
    emit windowHided(2);
}
