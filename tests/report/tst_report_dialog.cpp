/*
 * Drives the report dialog in the test's own process. A file URL handler installed in initTestCase
 * records the page the dialog opens. Each test fills the logs, reference and output, clicks
 * writeButton, then waits for the reportWritten signal or for the button to be enabled again. The
 * button being enabled again marks the end of any run, whether it succeeded, was rejected or was
 * cancelled.
 */
#include "EvaluationReportDialog.h"

#include <QDesktopServices>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

// Catches what the dialog hands to the desktop, so no browser opens.
class OpenedUrls : public QObject
{
    Q_OBJECT
public:
    // Urls in the order the dialog opened them.
    QList<QUrl> urls;
public slots:
    void open(const QUrl &url) { urls.append(url); }
};

class TestReportDialog : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Every file: URL passed to QDesktopServices::openUrl now reaches opened's open slot,
        // which is invoked by name and so must stay a slot.
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &opened, "open");
        if (!QFile::exists(log())) {
            if (qgetenv("CI") == "true")
                QFAIL("real logs missing");
            QSKIP("real logs not found beside the checkout");
        }
    }

    // The worker writes the report, the page is opened with the desktop's handler.
    void writesAndOpens()
    {
        QTemporaryDir dir;
        EvaluationReportDialog dialog;
        dialog.addLogs({log()});
        dialog.setReference(QStringLiteral("47.66196,-122.32637,56"));
        const QString out = dir.filePath("report.html");
        dialog.setOutput(out);
        // Without a label, the log's file name is used.
        QCOMPARE(dialog.request().logs.value(0).label, QStringLiteral("quectel-l76k-dual.log"));
        QSignalSpy written(&dialog, &EvaluationReportDialog::reportWritten);
        dialog.findChild<QPushButton *>("writeButton")->click();
        // The button is disabled right after the click, while the report is written in the
        // background.
        QVERIFY(!dialog.findChild<QPushButton *>("writeButton")->isEnabled());
        QVERIFY(written.wait(60000));
        QVERIFY(QFile::exists(out));
        QVERIFY(QFile::exists(dir.filePath("report.json")));
        QCOMPARE(opened.urls.value(0), QUrl::fromLocalFile(out));
        QVERIFY(dialog.findChild<QPushButton *>("writeButton")->isEnabled());
    }

    // A bad reference shows the CEP window's text and writes nothing.
    void badReferenceWritesNothing()
    {
        QTemporaryDir dir;
        EvaluationReportDialog dialog;
        dialog.addLogs({log()});
        // 95 lies outside the latitude range of -90 to 90.
        dialog.setReference(QStringLiteral("95,10"));
        dialog.setOutput(dir.filePath("report.html"));
        dialog.findChild<QPushButton *>("writeButton")->click();
        QTRY_VERIFY(dialog.findChild<QPushButton *>("writeButton")->isEnabled());
        QCOMPARE(dialog.findChild<QLabel *>("statusLabel")->text(),
                 QStringLiteral("The ref is invalid! please input valid ref coordinates"));
        QVERIFY(!QFile::exists(dir.filePath("report.html")));
    }

    // Cancel while reading: nothing written, the dialog ready again.
    void cancelStops()
    {
        QTemporaryDir dir;
        EvaluationReportDialog dialog;
        QStringList logs;
        // Forty copies of the same log keep the work running long enough for the cancel click to
        // arrive first.
        for (int i = 0; i < 40; ++i)
            logs << QStringLiteral(NIVARO_SHARED_DATA "/nmea/ublox-zed-f9p_hpg1.11.log");
        dialog.addLogs(logs);
        dialog.setOutput(dir.filePath("report.html"));
        dialog.findChild<QPushButton *>("writeButton")->click();
        dialog.findChild<QPushButton *>("cancelButton")->click();
        QTRY_VERIFY(dialog.findChild<QPushButton *>("writeButton")->isEnabled());
        QCOMPARE(dialog.findChild<QLabel *>("statusLabel")->text(), QStringLiteral("Cancelled"));
        QVERIFY(!QFile::exists(dir.filePath("report.html")));
    }

private:
    static QString log() { return QStringLiteral(NIVARO_SHARED_DATA "/nmea/quectel-l76k-dual.log"); }
    // A member, so the handler lives as long as the registration made in initTestCase.
    OpenedUrls opened;
};

QTEST_MAIN(TestReportDialog)
#include "tst_report_dialog.moc"
