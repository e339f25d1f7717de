#pragma once

#include <QFont>
#include <QPainter>
#include <QWidget>

// A painter on an off-screen image that starts like one on the widget: its font, its text colour and
// its background brush.
inline void initPainterFrom(QPainter &painter, const QWidget *widget)
{
    painter.setFont(widget->font());
    painter.setPen(widget->palette().color(widget->foregroundRole()));
    painter.setBrush(widget->palette().brush(widget->backgroundRole()));
}

// Fonts asked for by name; the hint finds a stand-in where the family is missing.
inline QFont viewFont(const char *family, int pointSize)
{
    QFont font(QString::fromLatin1(family), pointSize, QFont::Normal);
    font.setStyleHint(QFont::SansSerif);
    return font;
}
