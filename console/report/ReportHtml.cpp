/*
 * Turns a finished EvaluationReport into one self-contained HTML page and writes it out with a
 * JSON copy of the figures. html assembles the page in a fixed order: a summary row per log, a
 * TTFF summary, the side-by-side comparison when the report has one, a section per log and a TTFF
 * section. Each plot is built on an off-screen QCustomPlot, drawn through QSvgGenerator and
 * embedded as inline SVG inside a figure, so the page needs no other files. Text from logs and
 * translations goes through esc before it enters the markup. write saves the HTML and the JSON
 * beside it through QSaveFile.
 */
#include "ReportHtml.h"

#include "CepCore.h"
#include "EvaluationReport.h"

#include <QBuffer>
#include <QDateTime>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSaveFile>
#include <QSvgGenerator>
#include <qcustomplot.h>

#include <cmath>

using namespace Report;

namespace
{

// The SVG canvas for the time plots, the histogram and the TTFF plot; the style sheet stretches
// figure SVGs to the page width.
constexpr int PlotWidth = 760;
constexpr int PlotHeight = 300;

// The sky view's constellation colours.
QColor systemColour(int system)
{
    // Constellations outside the five named ones are drawn grey.
    switch (system) {
    case Gps:
        return QColor(0, 200, 0);
    case Glonass:
        return QColor(51, 153, 255);
    case Galileo:
        return QColor(220, 205, 80);
    case Bds:
        return QColor(255, 153, 51);
    case Qzss:
        return QColor(160, 32, 240);
    default:
        return QColor(128, 128, 128);
    }
}

// Receivers side by side.
QColor receiverColour(size_t i)
{
    static const QColor colours[] = {QColor(31, 119, 180),  QColor(214, 39, 40), QColor(44, 160, 44),
                                     QColor(148, 103, 189), QColor(140, 86, 75), QColor(227, 119, 194)};
    // Cycles through six colours, so receiver 6 gets the same colour as receiver 0.
    return colours[i % (sizeof colours / sizeof colours[0])];
}

QString fmt(double v, int decimals)
{
    // NaN prints as an en dash. Other values go through EvaluationReport::rounded and are then
    // printed with exactly that many decimals.
    return std::isnan(v) ? QStringLiteral("–")
                         : QString::number(EvaluationReport::rounded(v, decimals), 'f', decimals);
}

QString esc(const QString &text)
{
    return text.toHtmlEscaped();
}

QVector<double> qv(const std::vector<double> &v)
{
    return QVector<double>(v.begin(), v.end());
}

// A plot drawn into SVG text, without the XML prologue so it sits inline.
QString svgOf(QCustomPlot &plot, int w, int h)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    // Size and view box are both w by h, so plot coordinates map one to one onto SVG units and the
    // CSS can scale the result.
    generator.setSize(QSize(w, h));
    generator.setViewBox(QRect(0, 0, w, h));
    QCPPainter painter;
    painter.begin(&generator);
    plot.toPainter(&painter, w, h);
    painter.end();
    const QByteArray svg = buffer.data();
    // Everything before "<svg", such as the XML declaration, is dropped; if the tag is not found,
    // the whole buffer is kept.
    const int start = svg.indexOf("<svg");
    return QString::fromUtf8(start >= 0 ? svg.mid(start) : svg);
}

void setUpPlot(QCustomPlot &plot, const QString &xLabel, const QString &yLabel)
{
    plot.setNoAntialiasingOnDrag(false);
    plot.xAxis->setLabel(xLabel);
    plot.yAxis->setLabel(yLabel);
    plot.legend->setVisible(true);
    // The legend sits at the top right with a mostly opaque white fill (alpha 210), so curves
    // under it stay faintly visible.
    plot.legend->setBrush(QColor(255, 255, 255, 210));
    plot.axisRect()->insetLayout()->setInsetAlignment(0, Qt::AlignTop | Qt::AlignRight);
}

void timeAxis(QCustomPlot &plot)
{
    QSharedPointer<QCPAxisTickerDateTime> ticker(new QCPAxisTickerDateTime);
    // X values are read as seconds since the epoch and shown as UTC clock times.
    ticker->setDateTimeSpec(Qt::UTC);
    ticker->setDateTimeFormat(QStringLiteral("hh:mm:ss"));
    plot.xAxis->setTicker(ticker);
}

struct Curve {
    QString name;
    QColor colour;
    // series holds parallel x and y vectors; dashed gives a dashed pen, which the in-view curves
    // use.
    Series series;
    bool dashed = false;
};

QString figure(const QString &svg, const QString &caption, bool square = false)
{
    // square adds the class that the style sheet narrows to 60% width; the scatter plot uses it.
    return QStringLiteral("<figure%1>%2<figcaption>%3</figcaption></figure>\n")
        .arg(square ? QStringLiteral(" class=\"square\"") : QString(), svg, esc(caption));
}

QString timePlot(const QString &caption, const QString &yLabel, const std::vector<Curve> &curves)
{
    QCustomPlot plot;
    setUpPlot(plot, ReportHtml::tr("UTC time (hh:mm:ss)"), yLabel);
    timeAxis(plot);
    for (const Curve &c : curves) {
        QCPGraph *g = plot.addGraph();
        g->setName(c.name);
        g->setPen(QPen(c.colour, 1.2, c.dashed ? Qt::DashLine : Qt::SolidLine));
        g->setData(qv(c.series.x), qv(c.series.y), true);
    }
    // Many curves: the legend in columns of three, with room above the data for it.
    const int legendRows = int(qMin<size_t>(3, curves.size()));
    if (curves.size() > 3) {
        // With wrap 3 and rows filled first, entries go down a column of three before starting the
        // next column.
        plot.legend->setWrap(3);
        plot.legend->setFillOrder(QCPLayoutGrid::foRowsFirst, true);
    }
    plot.rescaleAxes();
    const QCPRange y = plot.yAxis->range();
    // After the axes are fitted, the range is padded: 5% plus 0.5 below, and 24% of the span per
    // legend row plus 0.5 above. Data from 0 to 10 with three legend rows gives -1 to 17.7. Flat
    // data at 4 still gets 3.5 to 4.5.
    plot.yAxis->setRange(y.lower - 0.05 * y.size() - 0.5, y.upper + 0.24 * legendRows * y.size() + 0.5);
    return figure(svgOf(plot, PlotWidth, PlotHeight), caption);
}

QString table(const QStringList &head, const QList<QStringList> &rows, const QString &cls = QString())
{
    // cls adds a class attribute only when given, such as "wide" for the smaller font of the error
    // tables.
    QString t = QStringLiteral("<table%1><thead><tr>")
                    .arg(cls.isEmpty() ? QString() : QStringLiteral(" class=\"%1\"").arg(cls));
    for (const QString &h : head)
        t += QStringLiteral("<th>%1</th>").arg(esc(h));
    t += QStringLiteral("</tr></thead><tbody>");
    for (const QStringList &r : rows) {
        t += QStringLiteral("<tr>");
        for (int i = 0; i < r.size(); ++i)
            t += (i == 0 ? QStringLiteral("<th>%1</th>") : QStringLiteral("<td>%1</td>")).arg(esc(r[i]));
        t += QStringLiteral("</tr>");
    }
    return t + QStringLiteral("</tbody></table>\n");
}

std::vector<double> column(const EvaluationReport::LogResult &log, const std::function<double(size_t)> &get)
{
    // One value per epoch of the log, with the epoch index k passed to get.
    std::vector<double> v(log.data.epochs.size());
    for (size_t k = 0; k < v.size(); ++k)
        v[k] = get(k);
    return v;
}

double horizontalAt(const EvaluationReport::LogResult &log, size_t k)
{
    // Horizontal error of epoch k is the length of its east and north offsets; for example, 3 m
    // east and 4 m north give 5 m.
    return std::hypot(double(log.offsets.east[k]), double(log.offsets.north[k]));
}

QString fixName(int f)
{
    switch (f) {
    case NoFix:
        return ReportHtml::tr("No fix");
    case Single:
        return ReportHtml::tr("Single");
    case Dgnss:
        return ReportHtml::tr("DGNSS");
    case Float:
        return ReportHtml::tr("RTK float");
    default:
        // Any value past Float, not only the fixed class, is named RTK fixed.
        return ReportHtml::tr("RTK fixed");
    }
}

void errorRows(const ErrorStats &e, QList<QStringList> &rows, const QString &label)
{
    // One row of thirteen cells in errorHead's order. The vertical cells are dashes when
    // verticalCount is 0.
    rows.append({label, QString::number(e.count), fmt(e.p50, 3), fmt(e.p68, 3), fmt(e.p95, 3), fmt(e.p99, 3),
                 fmt(e.cep50, 3), fmt(e.cep95, 3), fmt(e.drms2, 3), fmt(e.max, 3),
                 e.verticalCount ? fmt(e.v50, 3) : QStringLiteral("–"),
                 e.verticalCount ? fmt(e.v95, 3) : QStringLiteral("–"),
                 e.verticalCount ? fmt(e.vmax, 3) : QStringLiteral("–")});
}

QStringList errorHead()
{
    return {ReportHtml::tr("Receiver"),         ReportHtml::tr("Fixes"),
            ReportHtml::tr("50% (m)"),          ReportHtml::tr("68% (m)"),
            ReportHtml::tr("95% (m)"),          ReportHtml::tr("99% (m)"),
            ReportHtml::tr("CEP50 (m)"),        ReportHtml::tr("CEP95 (m)"),
            ReportHtml::tr("2DRMS (m)"),        ReportHtml::tr("Max (m)"),
            ReportHtml::tr("Vertical 50% (m)"), ReportHtml::tr("Vertical 95% (m)"),
            ReportHtml::tr("Vertical max (m)")};
}

QString scatterPlot(const EvaluationReport::LogResult &log)
{
    QCustomPlot plot;
    setUpPlot(plot, ReportHtml::tr("East (m)"), ReportHtml::tr("North (m)"));
    const size_t n = log.scatterEast.size();
    QVector<double> x, y;
    // Only every scatterStride(n)-th fix is plotted.
    for (size_t k = 0; k < n; k += EvaluationReport::scatterStride(n)) {
        x.append(log.scatterEast[k]);
        y.append(log.scatterNorth[k]);
    }
    QCPGraph *g = plot.addGraph();
    g->setName(ReportHtml::tr("Fixes"));
    g->setLineStyle(QCPGraph::lsNone);
    g->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssDisc, QColor(31, 119, 180), 3));
    g->setData(x, y);
    const struct {
        double r;
        QString name;
        QColor colour;
    } circles[] = {
        {log.errors.cep50, ReportHtml::tr("CEP50 %1 m").arg(fmt(log.errors.cep50, 3)), QColor(44, 160, 44)},
        {log.errors.cep95, ReportHtml::tr("CEP95 %1 m").arg(fmt(log.errors.cep95, 3)), QColor(214, 39, 40)}};
    for (const auto &c : circles) {
        auto *circle = new QCPItemEllipse(&plot);
        // Each circle is centred on the reference at the origin, with the CEP as its radius; a
        // CEP95 of 2 m spans -2 to 2 on both axes.
        circle->topLeft->setCoords(-c.r, c.r);
        circle->bottomRight->setCoords(c.r, -c.r);
        circle->setPen(QPen(c.colour, 1.6));
        QCPGraph *key = plot.addGraph(); // legend entry only
        key->setName(c.name);
        key->setPen(QPen(c.colour, 1.6));
    }
    // Both axes get the same range from cepPlotRange, which, with the square 460 by 460 canvas,
    // keeps the circles round.
    const double range = cepPlotRange(log.errors.cep95);
    plot.xAxis->setRange(-range, range);
    plot.yAxis->setRange(-range, range);
    return figure(svgOf(plot, 460, 460),
                  ReportHtml::tr("%1: horizontal scatter around the reference with CEP50 and CEP95 circles")
                      .arg(log.label),
                  true);
}

QString cn0HistogramPlot(const EvaluationReport::LogResult &log)
{
    QCustomPlot plot;
    setUpPlot(plot, ReportHtml::tr("C/N0 (dB-Hz)"), ReportHtml::tr("Share of observations (%)"));
    for (const auto &h : log.data.cn0) {
        QVector<double> x, y;
        for (size_t v = 0; v < h.second.counts.size(); ++v) {
            x.append(double(v));
            // Bin index v is plotted as the C/N0 in dB-Hz, and its count as a percentage of the
            // signal's total. A total of 0 is divided as 1.
            y.append(100.0 * double(h.second.counts[v]) / double(qMax<quint64>(1, h.second.total)));
        }
        QCPGraph *g = plot.addGraph();
        g->setName(EvaluationReport::signalName(h.first));
        // The key's upper bits pick the constellation colour and its lowest bit dashes the line;
        // key 5 gets system 2's colour, dashed.
        QPen pen(systemColour(h.first >> 1), 1.4);
        if (h.first & 1)
            pen.setStyle(Qt::DashLine);
        g->setPen(pen);
        g->setLineStyle(QCPGraph::lsStepCenter);
        g->setData(x, y, true);
    }
    plot.rescaleAxes();
    // X is fixed at 0 to 60 dB-Hz, and y gets 15% plus 0.5 of headroom above the tallest bin.
    plot.xAxis->setRange(0, 60);
    plot.yAxis->setRange(0, plot.yAxis->range().upper * 1.15 + 0.5);
    return figure(svgOf(plot, PlotWidth, PlotHeight),
                  ReportHtml::tr("%1: C/N0 histogram per constellation and signal").arg(log.label));
}

QString logSection(const EvaluationReport::LogResult &log, size_t index)
{
    // The heading ids log0, log1 and so on follow the log's index in the report.
    QString s = QStringLiteral("<section><h2 id=\"log%1\">%2</h2>\n").arg(index).arg(esc(log.label));
    s += QStringLiteral("<p class=\"file\">%1</p>\n").arg(esc(log.path));
    const Availability &a = log.availability;
    const std::vector<double> t = EvaluationReport::times(log);
    const auto &ep = log.data.epochs;

    s += QStringLiteral("<h3>%1</h3>\n").arg(esc(ReportHtml::tr("Fix availability")));
    QList<QStringList> rows;
    for (int f = 0; f < FixClassCount; ++f)
        rows.append({fixName(f), QString::number(a.byFix[size_t(f)]),
                     fmt(a.epochs ? 100.0 * double(a.byFix[size_t(f)]) / double(a.epochs) : 0.0, 2)});
    rows.append(
        {ReportHtml::tr("Any fix"), QString::number(a.epochs - a.byFix[NoFix]), fmt(a.fixShare * 100.0, 2)});
    s += table({ReportHtml::tr("Quality"), ReportHtml::tr("Epochs"), ReportHtml::tr("Share (%)")}, rows);
    s +=
        QStringLiteral("<p>%1</p>\n")
            .arg(esc(ReportHtml::tr("%1 epochs over %2 s (one every %3 s); longest time without a fix: %4 s.")
                         .arg(a.epochs)
                         .arg(fmt(a.duration, 1), fmt(log.interval, 3), fmt(a.longestGap, 1))));

    s += QStringLiteral("<h3>%1</h3>\n").arg(esc(ReportHtml::tr("Satellites")));
    rows.clear();
    std::vector<Curve> used;
    for (int sys = 0; sys < SystemCount; ++sys) {
        double inView = 0, usedSum = 0;
        for (const Epoch &e : ep) {
            inView += e.inView[size_t(sys)];
            usedSum += e.used[size_t(sys)];
        }
        // Constellations that were never in view and never used get neither a table row nor
        // curves.
        if (inView == 0 && usedSum == 0)
            continue;
        // Sums become means per epoch; n is at least 1, so an empty log divides by 1.
        const double n = qMax<double>(1, double(ep.size()));
        rows.append({QString::fromLatin1(systemName(sys)), fmt(inView / n, 1), fmt(usedSum / n, 1)});
        // Two curves per constellation, both in its colour: used is solid and in view is dashed.
        used.push_back({ReportHtml::tr("%1 used").arg(QString::fromLatin1(systemName(sys))),
                        systemColour(sys),
                        decimate(t, column(log, [&](size_t k) { return double(ep[k].used[size_t(sys)]); }))});
        used.push_back(
            {ReportHtml::tr("%1 in view").arg(QString::fromLatin1(systemName(sys))), systemColour(sys),
             decimate(t, column(log, [&](size_t k) { return double(ep[k].inView[size_t(sys)]); })), true});
    }
    s += table({ReportHtml::tr("Constellation"), ReportHtml::tr("Mean in view"), ReportHtml::tr("Mean used")},
               rows);
    if (!used.empty())
        s += timePlot(ReportHtml::tr("%1: satellites in view and used per constellation").arg(log.label),
                      ReportHtml::tr("Satellites"), used);

    s += QStringLiteral("<h3>%1</h3>\n").arg(esc(ReportHtml::tr("Carrier-to-noise density")));
    rows.clear();
    for (const auto &h : log.data.cn0)
        rows.append({EvaluationReport::signalName(h.first), QString::number(h.second.total),
                     fmt(h.second.mean(), 1), fmt(h.second.percentile(50), 1),
                     fmt(h.second.percentile(10), 1), fmt(h.second.percentile(90), 1)});
    s += table({ReportHtml::tr("Signal"), ReportHtml::tr("Observations"), ReportHtml::tr("Mean (dB-Hz)"),
                ReportHtml::tr("Median (dB-Hz)"), ReportHtml::tr("10% (dB-Hz)"),
                ReportHtml::tr("90% (dB-Hz)")},
               rows);
    // The histogram and the four-strongest plot appear only when the log has C/N0 data.
    if (!log.data.cn0.empty()) {
        s += cn0HistogramPlot(log);
        s += timePlot(ReportHtml::tr("%1: mean C/N0 of the four strongest satellites").arg(log.label),
                      ReportHtml::tr("C/N0 (dB-Hz)"),
                      {{ReportHtml::tr("Four strongest"), QColor(31, 119, 180),
                        decimate(t, column(log, [&](size_t k) { return double(ep[k].top4); }))}});
    }

    s += QStringLiteral("<h3>%1</h3>\n").arg(esc(ReportHtml::tr("Dilution of precision")));
    s += timePlot(ReportHtml::tr("%1: HDOP and PDOP").arg(log.label), ReportHtml::tr("DOP"),
                  {{QStringLiteral("HDOP"), QColor(31, 119, 180),
                    decimate(t, column(log, [&](size_t k) { return double(ep[k].hdop); }))},
                   {QStringLiteral("PDOP"), QColor(214, 39, 40),
                    decimate(t, column(log, [&](size_t k) { return double(ep[k].pdop); }))}});
    // Speed is plotted only for logs marked as moving.
    if (log.moving) {
        s += QStringLiteral("<h3>%1</h3>\n").arg(esc(ReportHtml::tr("Speed")));
        s += timePlot(ReportHtml::tr("%1: speed over ground").arg(log.label), ReportHtml::tr("Speed (m/s)"),
                      {{ReportHtml::tr("Speed"), QColor(31, 119, 180),
                        decimate(t, column(log, [&](size_t k) { return double(ep[k].speed); }))}});
    }

    s += QStringLiteral("<h3>%1</h3>\n").arg(esc(ReportHtml::tr("Position error")));
    // Without error figures, the section gives a note in place of the table, the scatter and the
    // error plot.
    if (!log.hasErrors) {
        s += QStringLiteral("<p>%1</p>\n")
                 .arg(esc(ReportHtml::tr("A moving receiver without a reference: no error figures.")));
    } else {
        // Notes that the reference is the log's own median position, printed to eight decimals.
        if (log.medianReference)
            s += QStringLiteral("<p class=\"note\">%1</p>\n")
                     .arg(esc(
                         ReportHtml::tr("No reference given: errors are taken from the log's median position "
                                        "%1, %2 (static test).")
                             .arg(fmt(log.reference.lat, 8), fmt(log.reference.lon, 8))));
        rows.clear();
        errorRows(log.errors, rows, log.label);
        s += table(errorHead(), rows, QStringLiteral("wide"));
        s += scatterPlot(log);
        std::vector<Curve> curves{{ReportHtml::tr("Horizontal"), QColor(31, 119, 180),
                                   decimate(t, column(log, [&](size_t k) { return horizontalAt(log, k); }))}};
        // The vertical curve is added only when some fix had a vertical error.
        if (log.errors.verticalCount > 0)
            curves.push_back({ReportHtml::tr("Vertical"), QColor(214, 39, 40),
                              decimate(t, column(log, [&](size_t k) { return double(log.offsets.up[k]); }))});
        s += timePlot(ReportHtml::tr("%1: horizontal and vertical error").arg(log.label),
                      ReportHtml::tr("Error (m)"), curves);
    }
    return s + QStringLiteral("</section>\n");
}

QString comparisonSection(const EvaluationReport &report)
{
    // html calls this only after checking that comparison() is non-null.
    const EvaluationReport::Comparison &c = *report.comparison();
    const auto &logs = report.logs();
    QString s =
        QStringLiteral("<section><h2 id=\"compare\">%1</h2>\n").arg(esc(ReportHtml::tr("Side by side")));
    const QString span =
        c.alignment.count() > 0
            ? QStringLiteral("%1 – %2").arg(
                  QDateTime::fromMSecsSinceEpoch(qint64(c.spanStart * 1000), Qt::UTC).toString(Qt::ISODate),
                  QDateTime::fromMSecsSinceEpoch(qint64(c.spanEnd * 1000), Qt::UTC).toString(Qt::ISODate))
            : QStringLiteral("–");
    s += QStringLiteral("<p>%1</p>\n")
             .arg(esc(
                 (c.alignment.dated
                      ? ReportHtml::tr("%1 epochs aligned by UTC date and time; common span %2.")
                      : ReportHtml::tr(
                            "%1 epochs aligned by UTC time of day (no dates in the logs); common span %2."))
                     .arg(c.alignment.count())
                     .arg(span)));
    QList<QStringList> rows;
    for (size_t i = 0; i < logs.size(); ++i) {
        // c.rows is indexed by log, so it must hold a row for every log.
        const EvaluationReport::CommonRow &r = c.rows[i];
        rows.append({logs[i].label, fmt(r.availability.fixShare * 100.0, 2),
                     logs[i].hasErrors ? fmt(r.errors.p50, 3) : QStringLiteral("–"),
                     logs[i].hasErrors ? fmt(r.errors.p95, 3) : QStringLiteral("–"),
                     logs[i].hasErrors ? fmt(r.errors.max, 3) : QStringLiteral("–"), fmt(r.cn0.mean(), 1),
                     fmt(r.cn0.percentile(50), 1), fmt(r.top4Mean, 1)});
    }
    s += table({ReportHtml::tr("Receiver"), ReportHtml::tr("Any fix (%)"),
                ReportHtml::tr("Horizontal 50% (m)"), ReportHtml::tr("Horizontal 95% (m)"),
                ReportHtml::tr("Horizontal max (m)"), ReportHtml::tr("C/N0 mean (dB-Hz)"),
                ReportHtml::tr("C/N0 median (dB-Hz)"), ReportHtml::tr("Four strongest mean (dB-Hz)")},
               rows, QStringLiteral("wide"));

    std::vector<Curve> top4, herr;
    for (size_t i = 0; i < logs.size(); ++i) {
        const auto &log = logs[i];
        std::vector<double> t, v, e;
        // Only epochs aligned across the logs are used. alignment.rows[i] lists log i's epoch
        // indexes, and their times in ms become seconds for the time axis.
        for (qint32 k : c.alignment.rows[i]) {
            const Epoch &ep = log.data.epochs[size_t(k)];
            t.push_back(double(ep.timeMs) / 1000.0);
            v.push_back(ep.top4);
            if (log.hasErrors)
                e.push_back(horizontalAt(log, size_t(k)));
        }
        top4.push_back({log.label, receiverColour(i), decimate(t, v)});
        if (log.hasErrors)
            herr.push_back({log.label, receiverColour(i), decimate(t, e)});
    }
    // Both plots are skipped when no epoch was aligned; the error plot also needs at least one log
    // with errors.
    if (c.alignment.count() > 0) {
        s += timePlot(ReportHtml::tr("Mean C/N0 of the four strongest satellites, common span"),
                      ReportHtml::tr("C/N0 (dB-Hz)"), top4);
        if (!herr.empty())
            s += timePlot(ReportHtml::tr("Horizontal error, common span"), ReportHtml::tr("Error (m)"), herr);
    }
    s += QStringLiteral("<h3>%1</h3>\n").arg(esc(ReportHtml::tr("C/N0 difference to %1").arg(logs[0].label)));
    rows.clear();
    for (size_t i = 0; i < c.differences.size(); ++i)
        for (const Cn0Difference &d : c.differences[i])
            rows.append({logs[i + 1].label, EvaluationReport::satelliteName(d.key), fmt(d.mean, 2),
                         QString::number(d.count)});
    s += table({ReportHtml::tr("Receiver"), ReportHtml::tr("Satellite and signal"),
                ReportHtml::tr("Mean difference (dB)"), ReportHtml::tr("Epochs")},
               rows);
    return s + QStringLiteral("</section>\n");
}

QString ttffSection(const EvaluationReport &report)
{
    QString s =
        QStringLiteral("<section><h2 id=\"ttff\">%1</h2>\n").arg(esc(ReportHtml::tr("Time to first fix")));
    QCustomPlot plot;
    setUpPlot(plot, ReportHtml::tr("TTFF (s)"), ReportHtml::tr("Tests with a fix (%)"));
    // The legend moves to the bottom right, out of the way of the rising curves.
    plot.axisRect()->insetLayout()->setInsetAlignment(0, Qt::AlignBottom | Qt::AlignRight);
    double maxT = 1;
    for (size_t i = 0; i < report.ttff().size(); ++i) {
        const auto &series = report.ttff()[i];
        // Each CDF starts from a point at 0 s and 0%, so the step line rises from the origin.
        QVector<double> x{0}, y{0};
        for (const auto &p : series.cdf) {
            x.append(p.first);
            y.append(100.0 * p.second);
            // maxT starts at 1, so the x axis spans at least 0 to 1.05 s.
            maxT = qMax(maxT, p.first);
        }
        QCPGraph *g = plot.addGraph();
        g->setName(series.label);
        g->setPen(QPen(receiverColour(i), 1.6));
        g->setLineStyle(QCPGraph::lsStepLeft);
        g->setData(x, y, true);
    }
    plot.xAxis->setRange(0, maxT * 1.05);
    // Y runs to 105% so that a curve reaching 100% stays off the frame.
    plot.yAxis->setRange(0, 105);
    s += figure(svgOf(plot, PlotWidth, PlotHeight), ReportHtml::tr("Cumulative distribution of the TTFF"));
    return s + QStringLiteral("</section>\n");
}

// Print rules: A4 pages, each section on a new page, and tables, figures and headings kept from
// splitting.
const char Style[] = R"(
body{font-family:"DejaVu Sans","Noto Sans CJK SC",sans-serif;font-size:10.5pt;color:#222;max-width:190mm;margin:8mm auto}
h1{font-size:18pt;margin:0 0 2mm}h2{font-size:14pt;border-bottom:1px solid #888;margin-top:8mm}h3{font-size:11.5pt;margin:5mm 0 2mm}
table{border-collapse:collapse;margin:2mm 0;page-break-inside:avoid}th,td{border:1px solid #bbb;padding:1mm 2mm;text-align:right}
thead th{background:#eee;text-align:center}tbody th{text-align:left;font-weight:normal}
table.wide{font-size:8.5pt}figure{margin:3mm 0;page-break-inside:avoid}figure svg{width:100%;height:auto;display:block}figure.square svg{width:60%;margin:auto}
figcaption{font-size:9pt;color:#444;text-align:center}.file,.note{color:#555;font-size:9pt}
h2,h3{page-break-after:avoid}@page{size:A4;margin:12mm}@media print{body{margin:0;max-width:none}section{page-break-before:always}}
)";

} // namespace

QByteArray ReportHtml::html(const EvaluationReport &report)
{
    QString body;
    QList<QStringList> rows;
    for (const auto &log : report.logs()) {
        const Availability &a = log.availability;
        // One summary row per log; the CEP cells are dashes for logs without error figures.
        rows.append({log.label, QString::number(a.epochs), fmt(a.duration, 1), fmt(a.fixShare * 100.0, 2),
                     fmt(a.longestGap, 1), log.hasErrors ? fmt(log.errors.cep50, 3) : QStringLiteral("–"),
                     log.hasErrors ? fmt(log.errors.cep95, 3) : QStringLiteral("–"),
                     fmt(EvaluationReport::top4Mean(log), 1)});
    }
    body += QStringLiteral("<h2 id=\"summary\">%1</h2>\n").arg(esc(tr("Summary")));
    // The reference line uses the first log's reference, and appears only when the report has a
    // reference and at least one log.
    if (report.hasReference() && !report.logs().empty()) {
        const Reference &r = report.logs()[0].reference;
        body += QStringLiteral("<p>%1</p>\n")
                    .arg(esc(r.hasHeight ? tr("Reference position: %1, %2, %3 m above the ellipsoid.")
                                               .arg(fmt(r.lat, 8), fmt(r.lon, 8), fmt(r.h, 3))
                                         : tr("Reference position: %1, %2 (no height: no vertical figures).")
                                               .arg(fmt(r.lat, 8), fmt(r.lon, 8))));
    }
    if (!rows.isEmpty())
        body +=
            table({tr("Receiver"), tr("Epochs"), tr("Duration (s)"), tr("Any fix (%)"), tr("Longest gap (s)"),
                   tr("CEP50 (m)"), tr("CEP95 (m)"), tr("Four strongest mean (dB-Hz)")},
                  rows, QStringLiteral("summary"));
    rows.clear();
    for (const auto &t : report.ttff()) {
        // Apart from the test count and the success rate, the TTFF cells show dashes when no test
        // got a fix.
        const bool any = t.stats.successCount() > 0;
        rows.append({t.label, QString::number(t.stats.testsStarted()), fmt(t.stats.successRate(), 1),
                     any ? fmt(t.stats.mean(), 3) : QStringLiteral("–"),
                     any ? fmt(t.stats.median(), 3) : QStringLiteral("–"),
                     any ? fmt(t.stats.p95(), 3) : QStringLiteral("–"),
                     any ? fmt(t.stats.max(), 3) : QStringLiteral("–")});
    }
    if (!rows.isEmpty())
        body += table({tr("TTFF series"), tr("Tests"), tr("Success (%)"), tr("Mean (s)"), tr("Median (s)"),
                       tr("95% (s)"), tr("Max (s)")},
                      rows, QStringLiteral("summary-ttff"));
    if (report.comparison())
        body += comparisonSection(report);
    for (size_t i = 0; i < report.logs().size(); ++i)
        body += logSection(report.logs()[i], i);
    if (!report.ttff().empty())
        body += ttffSection(report);

    // The Content-Security-Policy lets the page load nothing beyond its inline style, and the
    // inline SVGs need no loads. The lang attribute comes from a translatable "en" marked as the
    // HTML language code.
    const QString page =
        QStringLiteral("<!DOCTYPE html>\n<html lang=\"%1\"><head><meta charset=\"utf-8\">"
                       "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; style-src "
                       "'unsafe-inline'\">"
                       "<title>%2</title><style>%3</style></head><body>\n<h1>%2</h1>\n<p "
                       "class=\"note\">%4</p>\n%5</body></html>\n")
            .arg(tr("en", "HTML language code"), esc(tr("Evaluation report")), QString::fromLatin1(Style),
                 esc(tr("Written %1 UTC; heights above the WGS-84 ellipsoid; percentiles by nearest rank as "
                        "the CEP analysis ranks.")
                         .arg(QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyy-MM-dd hh:mm")))),
                 body);
    // Returned as UTF-8, matching the charset meta.
    return page.toUtf8();
}

QString ReportHtml::jsonPath(const QString &htmlPath)
{
    const QFileInfo info(htmlPath);
    const QString suffix = info.suffix().toLower();
    // Only an html or htm suffix, in any letter case, is replaced: "out/r.HTML" gives
    // "out/r.json", while "r.txt" gives "r.txt.json".
    if (suffix == QLatin1String("html") || suffix == QLatin1String("htm"))
        return htmlPath.left(htmlPath.size() - info.suffix().size()) + QStringLiteral("json");
    return htmlPath + QStringLiteral(".json");
}

bool ReportHtml::write(const EvaluationReport &report, const QString &htmlPath, QString *error)
{
    // Both texts are built before any file is opened.
    const QByteArray page = html(report);
    const QByteArray json = QJsonDocument(report.json()).toJson(QJsonDocument::Indented);
    QSaveFile htmlFile(htmlPath), jsonFile(jsonPath(htmlPath));
    // Both files are opened before either is written, so a path that cannot be opened fails the
    // call before anything is committed.
    for (auto *f : {&htmlFile, &jsonFile}) {
        if (!f->open(QIODevice::WriteOnly)) {
            *error = tr("cannot write %1: %2").arg(f->fileName(), f->errorString());
            return false;
        }
    }
    htmlFile.write(page);
    jsonFile.write(json);
    // QSaveFile writes to a temporary file that commit moves into place. The JSON is committed
    // first, and a failure there cancels the HTML.
    if (!jsonFile.commit()) {
        *error = tr("cannot write %1: %2").arg(jsonFile.fileName(), jsonFile.errorString());
        htmlFile.cancelWriting();
        return false;
    }
    if (!htmlFile.commit()) {
        *error = tr("cannot write %1: %2").arg(htmlFile.fileName(), htmlFile.errorString());
        // If the HTML commit fails, the JSON that was just committed is deleted, so it does not
        // remain without its page.
        QFile::remove(jsonFile.fileName());
        return false;
    }
    return true;
}
