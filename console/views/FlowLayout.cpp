/*
 * Places items left to right in rows and wraps when the next item would cross the right edge, with
 * gap pixels between items and between rows. arrange serves both setGeometry, which moves the
 * items, and heightForWidth, which only measures. The height the parent reserves therefore matches
 * the rows actually drawn.
 */
#include "FlowLayout.h"

#include <QWidget>

FlowLayout::FlowLayout(QWidget *parent, int spacing) : QLayout(parent), gap(spacing) {}

FlowLayout::~FlowLayout()
{
    // The layout deletes every item still in its list; takeAt removes an item's pointer, so the
    // caller then owns that item.
    qDeleteAll(items);
}

void FlowLayout::addItem(QLayoutItem *item)
{
    items.append(item);
}

QLayoutItem *FlowLayout::takeAt(int index)
{
    // An out-of-range index returns nullptr, which callers that drain the layout with takeAt(0)
    // rely on to stop.
    return index >= 0 && index < items.size() ? items.takeAt(index) : nullptr;
}

void FlowLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

QSize FlowLayout::sizeHint() const
{
    // All in one row.
    int width = 0;
    int height = 0;
    for (const QLayoutItem *item : items) {
        const QSize hint = item->sizeHint();
        // The gap is added only between items, so three items 50 wide with gap 6 give 162.
        width += hint.width() + (width ? gap : 0);
        height = qMax(height, hint.height());
    }
    const QMargins m = contentsMargins();
    return QSize(width + m.left() + m.right(), height + m.top() + m.bottom());
}

QSize FlowLayout::minimumSize() const
{
    // The widest item alone in a row.
    QSize size;
    for (const QLayoutItem *item : items)
        size = size.expandedTo(item->minimumSize());
    const QMargins m = contentsMargins();
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

int FlowLayout::arrange(const QRect &rect, bool place) const
{
    const QRect area = rect.marginsRemoved(contentsMargins());
    int x = area.x();
    int y = area.y();
    int rowHeight = 0;
    for (QLayoutItem *item : items) {
        if (item->isEmpty())
            continue;
        const QSize size = item->sizeHint();
        // A new row starts only when the current row already holds an item, so an item wider than
        // the area sits alone on its row and overflows it. area.right() + 1 is the first pixel
        // past the area: with width 100, an item of 50 at x = 56 wraps.
        if (x > area.x() && x + size.width() > area.right() + 1) {
            x = area.x();
            y += rowHeight + gap;
            rowHeight = 0;
        }
        if (place)
            item->setGeometry(QRect(QPoint(x, y), size));
        x += size.width() + gap;
        rowHeight = qMax(rowHeight, size.height());
    }
    const QMargins m = contentsMargins();
    // The height is measured from rect's top and includes both margins, so one row 20 high with
    // margins of 5 gives 30.
    return y + rowHeight - rect.y() + m.bottom();
}
