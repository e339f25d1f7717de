/*
 * Builds the About box on its own and inside a fresh main window, and checks what a user sees and
 * can do. Its labels are sorted into screen order and matched one by one against a list of
 * patterns. Its link is handed to a recorder: handleUrl is set as the https handler, so the click
 * is recorded in m_opened instead of opening a browser. The About action is triggered twice, and
 * each box it makes must be non-modal and deleted once its OK button is clicked.
 */
#include "AboutDialog.h"
#include "SettingsCheck.h"
#include "bvApp.h"

#include <QAction>
#include <QDesktopServices>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QUrl>

// The About box: its texts top to bottom, its link handed to the desktop, and one new box per
// menu click that goes away when closed.
class TestAboutDialog : public QObject
{
    Q_OBJECT

public slots:
    // QDesktopServices calls this slot by name for each https URL opened while it is registered;
    // the slot only records the URL.
    void handleUrl(const QUrl &url) { m_opened << url; }

private slots:
    void textsInOrder();
    void linkGoesToTheDesktopHandler();
    void eachAboutIsNewAndDeletedWhenClosed();

private:
    // Holds URLs in the order handleUrl got them. The link test compares the whole list, so any
    // extra open makes it fail.
    QList<QUrl> m_opened;
};

void TestAboutDialog::textsInOrder()
{
    AboutDialog dialog;
    dialog.show();
    // Waits for the window system, so the size and visibility read below are final.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(dialog.windowTitle(), QString("Abuout Nivaro"));
    QCOMPARE(dialog.size(), QSize(443, 302));
    QVERIFY(!(dialog.windowFlags() & Qt::WindowContextHelpButtonHint));

    // Reading order: by line, then left to right.
    QList<QLabel *> labels = dialog.findChildren<QLabel *>();
    // Each label is keyed by its left edge at half its height, mapped into the dialog. Centres 4
    // pixels apart or less count as one line and are ordered by x. Labels centred at y 40 and 43
    // sort left to right, and one at y 50 goes after both.
    std::sort(labels.begin(), labels.end(), [&](QLabel *a, QLabel *b) {
        const QPoint pa = a->mapTo(&dialog, QPoint(0, a->height() / 2));
        const QPoint pb = b->mapTo(&dialog, QPoint(0, b->height() / 2));
        return qAbs(pa.y() - pb.y()) > 4 ? pa.y() < pb.y() : pa.x() < pb.x();
    });
    QStringList texts;
    for (QLabel *l : labels) {
        QVERIFY2(l->isVisible(), qPrintable(l->objectName()));
        // A label that shows a pixmap is recorded as <picture>, so the logo is matched like any
        // text.
        texts << (l->pixmap(Qt::ReturnByValue).isNull() ? l->text() : QStringLiteral("<picture>"));
    }
    // Patterns are anchored where the whole text is fixed; the notice and the statement only have
    // to contain the name.
    const QList<QRegularExpression> expected = {
        QRegularExpression("^<picture>$"),   QRegularExpression("^Brevant GNSS visual evaluation software$"),
        QRegularExpression("Brevant"), // the notice
        QRegularExpression("^Version:$"),    QRegularExpression("^R3\\.0\\.0 Build2100$"),
        QRegularExpression("^-{10,}$"),
        QRegularExpression("Brevant"), // the statement
        QRegularExpression("^Contact us:$"), QRegularExpression("href=\"https://[a-z.]*example\\.com/"),
    };
    // Counts are compared first, so an extra or missing label fails here rather than shifting
    // every match after it.
    QCOMPARE(texts.size(), expected.size());
    for (int i = 0; i < texts.size(); ++i)
        QVERIFY2(expected.at(i).match(texts.at(i)).hasMatch(),
                 qPrintable(QString("%1: %2").arg(i).arg(texts.at(i))));
    QCOMPARE(dialog.findChild<QPushButton *>("okButton")->text(), QString("OK"));
}

void TestAboutDialog::linkGoesToTheDesktopHandler()
{
    // Registered just before the click and removed right after, so only this test's https opens
    // reach handleUrl.
    QDesktopServices::setUrlHandler("https", this, "handleUrl");
    AboutDialog dialog;
    dialog.show();
    auto *link = dialog.findChild<QLabel *>("linkLabel");
    QVERIFY(link);
    // Takes the first href value from the label's rich text.
    const QString href = QRegularExpression("href=\"([^\"]+)\"").match(link->text()).captured(1);
    QCOMPARE(href, AboutDialog::webAddress());
    // Emitting linkActivated acts as a click on the link; the dialog must pass the URL on to
    // QDesktopServices.
    emit link->linkActivated(href);
    QDesktopServices::unsetUrlHandler("https");
    QCOMPARE(m_opened, QList<QUrl>{QUrl(AboutDialog::webAddress())});
}

void TestAboutDialog::eachAboutIsNewAndDeletedWhenClosed()
{
    // Starts the main window from default settings, and removes the file again at the end so later
    // tests never read this run's state.
    QFile::remove(mainSettingsFilePath());
    // The QPointer turns null when the window deletes itself after close, which the final
    // QTRY_VERIFY waits for.
    QPointer<bvApp> app = new bvApp;
    app->show();
    QAction *about = app->findChild<QAction *>("action_About");
    about->trigger();
    about->trigger();
    // Both boxes are children of the main window. Two triggers giving two boxes shows that no box
    // is reused.
    const QList<AboutDialog *> dialogs = app->findChildren<AboutDialog *>();
    QCOMPARE(dialogs.size(), 2);
    QPointer<AboutDialog> first = dialogs.at(0);
    for (AboutDialog *d : dialogs) {
        QVERIFY(d->isVisible());
        QVERIFY(!d->isModal());
    }
    first->findChild<QPushButton *>("okButton")->click();
    // Deletion may happen only after pending events run, so the check retries until the pointer
    // clears.
    QTRY_VERIFY(first.isNull());
    QCOMPARE(app->findChildren<AboutDialog *>().size(), 1);
    app->close();
    QTRY_VERIFY(app.isNull());
    QFile::remove(mainSettingsFilePath());
}

QTEST_MAIN(TestAboutDialog)
#include "tst_aboutdialog.moc"
