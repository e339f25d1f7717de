/*
 * Builds the page area of the messages view: a resizable scroll area whose contents hold a stacked
 * widget with three help pages. Each page carries one rich-text, word-wrapped label. Pages go onto
 * the stack at indexes 0, 1 and 2 in the order NMEA, Brevant protocol, INS/ODO. retranslate fills
 * the labels at construction and again on every LanguageChange.
 */
#include "ScrollAreaWidget.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QStackedWidget>

ScrollAreaWidget::ScrollAreaWidget(QWidget *parent) : QScrollArea(parent)
{
    resize(596, 321);
    // With a resizable widget the contents follow the viewport size, so labels wrap to its width
    // and scroll only vertically.
    setWidgetResizable(true);
    auto *contents = new QWidget;
    contents->setObjectName("scrollAreaWidgetContents");
    auto *grid = new QGridLayout(contents);
    grid->setObjectName("gridLayout");
    stack = new QStackedWidget(contents);
    stack->setObjectName("stackedWidget");
    grid->addWidget(stack, 0, 0);
    // Names pair with pages and labels by index, and each page is added in the same order, so
    // page(i) is at stack index i.
    const char *const pageNames[3] = {"page1", "page2", "page3"};
    const char *const labelNames[3] = {"NMEALabel", "BREVANTLabel", "INSLabel"};
    for (int i = 0; i < 3; ++i) {
        pages[i] = new QWidget;
        pages[i]->setObjectName(pageNames[i]);
        auto *layout = new QGridLayout(pages[i]);
        labels[i] = new QLabel(pages[i]);
        labels[i]->setObjectName(labelNames[i]);
        labels[i]->setTextFormat(Qt::RichText);
        labels[i]->setWordWrap(true);
        labels[i]->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        layout->addWidget(labels[i], 0, 0);
        stack->addWidget(pages[i]);
    }
    // Set only after the layout is built; the scroll area takes ownership of the contents widget.
    setWidget(contents);
    retranslate();
}

void ScrollAreaWidget::changeEvent(QEvent *event)
{
    QScrollArea::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslate();
}

void ScrollAreaWidget::retranslate()
{
    setWindowTitle(tr("ScrollArea"));
    // The doubled backslashes put the characters \r\n into the label as visible text, not as line
    // breaks.
    labels[0]->setText(tr(
        "<h3>NMEA</h3><p>This section describes the Beidou-related extensions of NMEA 3.0 and NMEA 4.1; the "
        "version in use is selected by the nmeaVer setting of the NMEA configuration command (h30 or "
        "h51).</p>"
        "<p>Every sentence begins with '$' followed by the sentence name. Input may end with CR, LF or any "
        "combination of the two.</p><p>The talker is BD, GP or GL when only that system is used and GN when "
        "several systems are used, except for sentences such as GSV, which are sent per system.</p><p>The "
        "two "
        "characters after '*' are the checksum: the exclusive OR of all characters between '$' and '*', in "
        "hexadecimal.</p>"));
    labels[1]->setText(tr(
        "<h3>Brevant protocol</h3><p>Both input commands and output logs are called messages. Each is an "
        "ASCII "
        "string of the form <tt>$MSGNAME,data1,data2,data3,...[*CC]\\r\\n</tt>; name and data are separated "
        "by "
        "commas and the checksum after '*' is optional.</p><p>Input may end with CR, LF or any combination; "
        "output ends with CR LF. A message is at most 256 bytes long. Names, parameters and checksum are not "
        "case-sensitive.</p><p>Most message names serve both to set or query a configuration (input) and to "
        "report it (output).</p>"));
    labels[2]->setText(tr(
        "<h3>INS/ODO</h3><p>All statements of this section concern GNSS/INS/ODO integrated navigation: the "
        "initialisation status of the sensors (INS, ODO, installation angle), the sensor outputs (gyroscope, "
        "accelerometer, thermometer, odometer) and the related configuration.</p>"));
}
