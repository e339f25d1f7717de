/*
 * Shows two message models as widgets. SNRSTATTable draws four rows, each with a title, a colour
 * image and a status text. Its showChanges reads each changed row's state from the model and
 * stores it, so that retranslate can draw the text again in another language. GYOACCTable has one
 * tab for the raw field table and one for a three-graph plot. Its showChanges copies the field
 * values and queues at most one replot at a time through the addPlot signal. The combo box picks
 * the plot mode, and lastMode keeps the series of graphs that stay hidden in pulse mode.
 */
#include "SensorTables.h"

#include "SensorModels.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <qcustomplot.h>

SNRSTATTable::SNRSTATTable(QWidget *parent, const QString &caption, QTreeWidgetItem *parentItem,
                           MsgTableModel &model)
    : MsgViewWidget(parent, caption, parentItem, model)
{
    resize(665, 376);
    auto *grid = new QGridLayout(this);
    const char *const imageNames[4] = {"INSStatusLabel", "OdoStatusLabel", "InstallStatusLabel",
                                       "MapStatusLabel"};
    const char *const instructionNames[4] = {"INSStatusInstruction", "OdoStatusInstruction",
                                             "InstallStatusInstruction", "MapStatusInstruction"};
    for (int i = 0; i < SNRSTATModel::StateCount; ++i)
        pixmaps[i] = QPixmap(QString(":/MessagesView/image/%1.png").arg(SNRSTATModel::ImageNames[i]));
    for (int row = 0; row < 4; ++row) {
        auto *line = new QHBoxLayout;
        titles[row] = new QLabel(this);
        titles[row]->setFixedWidth(100);
        titles[row]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        images[row] = new QLabel(this);
        images[row]->setObjectName(imageNames[row]);
        // White, the same as the model's starting image for every row.
        images[row]->setPixmap(pixmaps[1]);
        instructions[row] = new QLabel(this);
        instructions[row]->setObjectName(instructionNames[row]);
        instructions[row]->setMinimumWidth(320);
        line->addWidget(titles[row]);
        line->addWidget(images[row]);
        line->addWidget(instructions[row]);
        line->addStretch();
        grid->addLayout(line, row + 1, 0);
    }
    // Empty stretching labels in grid rows 0 and 5 keep the four status lines in rows 1 to 4
    // centred vertically.
    grid->addWidget(new QLabel(this), 0, 0);
    grid->addWidget(new QLabel(this), 5, 0);
    grid->setRowStretch(0, 1);
    grid->setRowStretch(5, 1);
    retranslate();
}

void SNRSTATTable::retranslate()
{
    titles[0]->setText(tr("INS Status:"));
    titles[1]->setText(tr("ODO Status:"));
    titles[2]->setText(tr("Install State:"));
    titles[3]->setText(tr("Map Feedback:"));
    // Status texts follow the language too, not only the one of construction.
    for (int row = 0; row < 4; ++row)
        showStatusText(row);
}

void SNRSTATTable::showStatusText(int row)
{
    const int state = shownStates[row];
    // A row still at -1 shows an empty label. tr looks the text up at call time in this class's
    // "SNRSTATTable" context, which is the context the model's texts were marked in.
    const char *text = state >= 0 ? SNRSTATModel::Texts[row][state] : nullptr;
    instructions[row]->setText(text ? tr(text) : QString());
}

void SNRSTATTable::showChanges()
{
    auto &m = static_cast<SNRSTATModel &>(model());
    for (int i : m.takeChanges()) {
        // The row is the change index divided by 2, so indexes 4 and 5 both map to row 2.
        const int row = i / 2;
        const int state = m.state(row);
        // Rows that were never parsed keep -1 and are left as they are.
        if (state < 0)
            continue;
        images[row]->setPixmap(pixmaps[state]);
        shownStates[row] = state;
        showStatusText(row);
    }
}

GYOACCTable::GYOACCTable(QWidget *parent, const QString &caption, QTreeWidgetItem *parentItem,
                         MsgTableModel &model)
    : MsgViewWidget(parent, caption, parentItem, model), tabWidget(new QTabWidget(this)),
      tableWidget(new QTableWidget), optionLabel(new QLabel), comboBox(new QComboBox),
      plotWidget(new QCustomPlot)
{
    resize(595, 427);
    auto *layout = new QGridLayout(this);
    layout->addWidget(tabWidget, 0, 0);
    tabWidget->setObjectName("tabWidget");

    auto *rawTab = new QWidget;
    rawTab->setObjectName("RawDataTab");
    auto *rawLayout = new QGridLayout(rawTab);
    rawLayout->setContentsMargins(3, 3, 3, 3);
    rawLayout->addWidget(tableWidget, 0, 0);
    // The model must be a GYOACCModel; the static_cast does not check this.
    const FieldTableDef &def = static_cast<GYOACCModel &>(model).definition();
    FieldTable::setUpForm(tableWidget, def);
    tableWidget->resizeColumnsToContents();
    for (int c = 0; c < 3; ++c)
        tableWidget->setColumnWidth(c, 80);
    tableWidget->resizeRowsToContents();

    auto *graphTab = new QWidget;
    graphTab->setObjectName("GraphTab");
    auto *graphLayout = new QVBoxLayout(graphTab);
    auto *options = new QHBoxLayout;
    comboBox->setObjectName("comboBox_plot");
    // Three blank items that retranslate fills in. Their indexes 0 to 2 are the PlotMode values
    // passed to onChangePlot.
    comboBox->addItems({QString(), QString(), QString()});
    options->addStretch();
    options->addWidget(optionLabel);
    options->addWidget(comboBox);
    options->addStretch();
    const char *const boxNames[3] = {"V1CheckBox", "V2CheckBox", "V3CheckBox"};
    for (int i = 0; i < 3; ++i) {
        checkBoxes[i] = new QCheckBox;
        checkBoxes[i]->setObjectName(boxNames[i]);
        checkBoxes[i]->setMinimumWidth(60);
        options->addWidget(checkBoxes[i]);
        connect(checkBoxes[i], &QCheckBox::clicked, this, &GYOACCTable::onGraphVisible);
    }
    options->addStretch();
    graphLayout->addLayout(options);
    plotWidget->setObjectName("CPlotWidget");
    graphLayout->addWidget(plotWidget, 1);

    tabWidget->addTab(rawTab, QString());
    tabWidget->addTab(graphTab, QString());
    tabWidget->setCurrentIndex(1);
    // Runs before the graphs exist; its graphCount check keeps it from calling onChangePlot yet.
    retranslate();

    // A full box of axes whose top and right axes follow the bottom and left ones.
    plotWidget->axisRect()->setupFullAxesBox(false);
    connect(plotWidget->xAxis, qOverload<const QCPRange &>(&QCPAxis::rangeChanged), plotWidget->xAxis2,
            qOverload<const QCPRange &>(&QCPAxis::setRange));
    connect(plotWidget->yAxis, qOverload<const QCPRange &>(&QCPAxis::rangeChanged), plotWidget->yAxis2,
            qOverload<const QCPRange &>(&QCPAxis::setRange));
    const QColor colours[3] = {Qt::darkGreen, Qt::blue, Qt::red};
    const QCPScatterStyle::ScatterShape shapes[3] = {QCPScatterStyle::ssCircle, QCPScatterStyle::ssStar,
                                                     QCPScatterStyle::ssTriangle};
    for (int g = 0; g < 3; ++g) {
        QCPGraph *graph = plotWidget->addGraph();
        graph->setPen(QPen(colours[g]));
        graph->setLineStyle(QCPGraph::lsLine);
        graph->setScatterStyle(QCPScatterStyle(shapes[g], colours[g], Qt::white, 5));
    }
    // Samples may arrive at 100 Hz; the plot is drawn once per turn of the event loop.
    connect(this, &GYOACCTable::addPlot, this, &GYOACCTable::onPlotGraph, Qt::QueuedConnection);
    connect(comboBox, qOverload<int>(&QComboBox::currentIndexChanged), this, &GYOACCTable::onChangePlot);
    // The combo box was already at index 0 when it was connected, so no change signal comes. The
    // first setup of the angular velocity graphs is therefore done here.
    onChangePlot(0);
}

GYOACCModel &GYOACCTable::samples() const
{
    return static_cast<GYOACCModel &>(model());
}

void GYOACCTable::retranslate()
{
    FieldTable::translateRows(tableWidget, samples().definition());
    tabWidget->setTabText(0, tr("Measurement Data"));
    tabWidget->setTabText(1, tr("Graph"));
    optionLabel->setText(tr("Draw option"));
    comboBox->setItemText(0, tr("Angular velocity"));
    comboBox->setItemText(1, tr("Acceleration"));
    comboBox->setItemText(2, tr("Pulses number"));
    // Reapplies the mode so that graph names, check boxes and the axis label follow the language.
    // It is skipped while the constructor has not yet added the three graphs.
    if (plotWidget->graphCount() == 3)
        onChangePlot(mode);
}

void GYOACCTable::showChanges()
{
    FieldTable::copyValues(tableWidget, model());
    // A replot is queued only when samples were taken since the last one and none is pending. For
    // example, five lines parsed before the event loop turns queue a single replot.
    if (samples().samplesTaken() != samplesShown && !replotQueued) {
        samplesShown = samples().samplesTaken();
        replotQueued = true;
        emit addPlot();
    }
}

void GYOACCTable::setYRange()
{
    double lower, upper;
    samples().yRange(mode, &lower, &upper);
    plotWidget->yAxis->setRange(lower, upper);
}

void GYOACCTable::onChangePlot(int type)
{
    // Clamped to 0..2, so an index of -1 from an emptied combo box becomes angular velocity.
    mode = qBound(0, type, 2);
    if (mode != GYOACCModel::PulseNumber)
        lastMode = mode;
    const bool pulses = mode == GYOACCModel::PulseNumber;
    QStringList names;
    if (mode == GYOACCModel::AngularVelocity) {
        names = QStringList{tr("Gyro X"), tr("Gyro Y"), tr("Gyro Z")};
        plotWidget->yAxis->setLabel(tr("*10^-3 rad/s"));
    } else if (mode == GYOACCModel::Acceleration) {
        names = QStringList{tr("Acc X"), tr("Acc Y"), tr("Acc Z")};
        plotWidget->yAxis->setLabel(tr("m/s^2"));
    } else {
        names = QStringList{QString(), tr("Pulse"), QString()};
        plotWidget->yAxis->setLabel(tr("Pulse Numer"));
    }
    for (int g = 0; g < 3; ++g) {
        const bool shown = !pulses || g == 1;
        if (shown) {
            plotWidget->graph(g)->setName(names[g]);
            checkBoxes[g]->setText(names[g]);
            // Each mode switch shows all of that mode's graphs again.
            checkBoxes[g]->setChecked(true);
        }
        plotWidget->graph(g)->setVisible(shown);
        checkBoxes[g]->setHidden(!shown);
    }
    plotWidget->legend->setVisible(!pulses);
    // The x axis spans the 60 sample indexes that one cycle can hold.
    plotWidget->xAxis->setRange(0, 60);
    setYRange();
    onPlotGraph();
}

void GYOACCTable::onGraphVisible()
{
    for (int g = 0; g < 3; ++g)
        plotWidget->graph(g)->setVisible(!checkBoxes[g]->isHidden() && checkBoxes[g]->isChecked());
    onPlotGraph();
}

void GYOACCTable::onPlotGraph()
{
    // Cleared first so that showChanges can queue the next redraw.
    replotQueued = false;
    const GYOACCModel &m = samples();
    // Returns before touching the graphs or replotting.
    if (m.sampleCount() == 0)
        return;
    setYRange();
    const QVector<double> &keys = m.values(GYOACCModel::SampleIndex);
    for (int g = 0; g < 3; ++g)
        plotWidget->graph(g)->setData(keys, m.values(GYOACCModel::seriesOf(mode, g, lastMode)), true);
    plotWidget->replot();
}

void GYOACCTable::onResetPlot()
{
    samples().clearSamples();
    // Clearing sets the model's restart flag, so the next sample is plotted at x = 0.
    onPlotGraph();
}
