/*
 * Shows the named colours in a combo box with a swatch beside each name, both in the open list and
 * in the closed box. Each entry stores its colour as 0x00BBGGRR under Qt::UserRole. The item
 * delegate paints list rows and paintEvent paints the closed box, both through drawEntry. toQColor
 * turns the stored value into a QColor for either.
 */
#include "colorcombobox.h"

#include "colors.h"

#include <QPainter>
#include <QStylePainter>
#include <QStyledItemDelegate>

namespace
{

// Swatch in the left quarter, inset by 2 pixels and framed in black; the name 2 pixels right of it.
void drawEntry(QPainter *p, const QRect &rect, const QString &name, const QColor &color,
               const QColor &textColor)
{
    // Example: a 200x20 rect gives quarter 50, a 46x16 swatch at (2,2) and text from x 52. The
    // swatch is drawn one pixel smaller because drawRect with a pen covers one pixel more on the
    // right and bottom. save and restore hand the painter back unchanged.
    const int quarter = rect.width() / 4;
    const QRect swatch(rect.left() + 2, rect.top() + 2, quarter - 4, rect.height() - 4);
    p->save();
    p->setPen(Qt::black);
    p->setBrush(color);
    p->drawRect(swatch.adjusted(0, 0, -1, -1));
    p->setPen(textColor);
    const QRect text(rect.left() + quarter + 2, rect.top() + 2, rect.width() - quarter - 2,
                     rect.height() - 2);
    p->drawText(text, Qt::AlignLeft | Qt::AlignTop, name);
    p->restore();
}

class ColorItemDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const bool selected = option.state & QStyle::State_Selected;
        const QPalette &pal = option.palette;
        p->fillRect(option.rect, selected ? pal.highlight() : pal.base());
        QColor text = selected ? pal.highlightedText().color() : pal.text().color();
        QColor swatch = CColorComboBox::toQColor(index.data(Qt::UserRole).toUInt());
        // A disabled entry paints its swatch in the disabled text colour too, so no colour stands
        // out.
        if (!(option.state & QStyle::State_Enabled)) {
            text = pal.color(QPalette::Disabled, QPalette::WindowText);
            swatch = text;
        }
        drawEntry(p, option.rect, index.data(Qt::DisplayRole).toString(), swatch, text);
        if (option.state & QStyle::State_HasFocus) {
            p->save();
            p->setPen(QPen(text, 1, Qt::DotLine));
            p->drawRect(option.rect.adjusted(0, 0, -1, -1));
            p->restore();
        }
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QSize s = QStyledItemDelegate::sizeHint(option, index);
        // A height of at least the font height plus 4 leaves room for the 2-pixel insets above and
        // below.
        s.setHeight(qMax(s.height(), option.fontMetrics.height() + 4));
        return s;
    }
};

} // namespace

CColorComboBox::CColorComboBox(QWidget *parent) : QComboBox(parent)
{
    setItemDelegate(new ColorItemDelegate(this));
    for (const vantrel::NamedColor &c : vantrel::kNamedColors)
        addItem(tr(c.name), QVariant::fromValue<uint>(c.value));
    setCurrentIndex(0);
    // The minimum width is twice the width of that name plus 24 pixels, leaving room for the name
    // beside the quarter taken by the swatch.
    setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("Fushcia")) * 2 + 24);
}

uint32_t CColorComboBox::selectedColor() const
{
    return currentIndex() < 0 ? 0u : currentData().toUInt();
}

QColor CColorComboBox::toQColor(uint32_t bgr)
{
    // The low byte is red: 0x0000FF00 gives pure green.
    return QColor(bgr & 0xff, (bgr >> 8) & 0xff, (bgr >> 16) & 0xff);
}

void CColorComboBox::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    // Clearing the text lets the style draw only the frame and arrow; drawEntry then puts the
    // swatch and name into the edit field.
    opt.currentText.clear();
    painter.drawComplexControl(QStyle::CC_ComboBox, opt);
    if (currentIndex() < 0)
        return;
    const QRect field =
        style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this);
    QColor text = palette().color(QPalette::Text);
    QColor swatch = toQColor(selectedColor());
    if (!isEnabled()) {
        text = palette().color(QPalette::Disabled, QPalette::WindowText);
        swatch = text;
    }
    drawEntry(&painter, field, currentText(), swatch, text);
}
