// Drop-down list of the sixteen named colours, each drawn with its swatch.
#pragma once

#include <QComboBox>
#include <cstdint>

class CColorComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit CColorComboBox(QWidget *parent = nullptr);

    // 0x00BBGGRR of the selected entry; 0 when none is selected.
    uint32_t selectedColor() const;

    static QColor toQColor(uint32_t bgr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
