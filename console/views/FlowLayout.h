#pragma once

#include <QLayout>
#include <QList>

// Lays its items out left to right and starts a new row where the next one does not fit, so a
// narrow window shows the same items in more rows instead of squeezing them over each other.
class FlowLayout : public QLayout
{
public:
    explicit FlowLayout(QWidget *parent = nullptr, int spacing = 6);
    ~FlowLayout() override;

    void addItem(QLayoutItem *item) override;
    int count() const override { return int(items.size()); }
    QLayoutItem *itemAt(int index) const override { return items.value(index); }
    QLayoutItem *takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return arrange(QRect(0, 0, width, 0), false); }
    void setGeometry(const QRect &rect) override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;

private:
    // Places the items in rect when place is set; returns the height the rows take.
    int arrange(const QRect &rect, bool place) const;

    QList<QLayoutItem *> items;
    int gap;
};
