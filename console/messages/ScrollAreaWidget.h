#ifndef SCROLLAREAWIDGET_H
#define SCROLLAREAWIDGET_H

#include <QScrollArea>

class QLabel;
class QStackedWidget;

// The page area of the messages view: three help pages, then the message tables, in one stack.
class ScrollAreaWidget : public QScrollArea
{
    Q_OBJECT
public:
    explicit ScrollAreaWidget(QWidget *parent = nullptr);

    QStackedWidget *stackedWidget() const { return stack; }
    QWidget *page(int i) const { return pages[i]; }

protected:
    void changeEvent(QEvent *event) override;

private:
    void retranslate();

    QStackedWidget *stack;
    QWidget *pages[3];
    QLabel *labels[3];
};

#endif // SCROLLAREAWIDGET_H
