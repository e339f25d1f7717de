#ifndef REPORTHTML_H
#define REPORTHTML_H

#include <QByteArray>
#include <QCoreApplication>
#include <QString>

class EvaluationReport;

// The evaluation report as one self-contained HTML page (plots as inline SVG drawn by QCustomPlot,
// no script, no outside resource, A4 print styles) with its JSON beside it. Plots are widgets drawn
// off screen: a QApplication must exist (the offscreen platform will do).
class ReportHtml
{
    Q_DECLARE_TR_FUNCTIONS(ReportHtml)
public:
    static QByteArray html(const EvaluationReport &report);
    // REPORT.html beside REPORT.json; the JSON's path for an HTML path.
    static QString jsonPath(const QString &htmlPath);
    // Writes both files whole or leaves no new file; false with a one-line reason.
    static bool write(const EvaluationReport &report, const QString &htmlPath, QString *error);
};

#endif // REPORTHTML_H
