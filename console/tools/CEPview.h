#ifndef CEPVIEW_H
#define CEPVIEW_H

#include <QPoint>
#include <QVector>
#include <QWidget>

// The CEP scatter plot: axes, the CEP50 and CEP95 circles, one mark per pixel that holds a fix.
// The analysis hands over its finished picture; painting never walks the fixes.
class CEPview : public QWidget
{
    Q_OBJECT
public:
    struct Plot {
        qint64 fixes = 0;
        double cep50 = 0.0;
        double cep95 = 0.0;
        QVector<QPoint> marks; // pixels of this view's size
    };

    explicit CEPview(QWidget *parent = nullptr);

    void setPlot(const Plot &plot);
    void clear();
    const Plot &plot() const { return m_plot; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Plot m_plot;
};

#endif // CEPVIEW_H
