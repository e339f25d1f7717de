// The messages view and its table widgets, offscreen.

#include "DebugMsgView.h"
#include "MessageFeed.h"
#include "MessagesView.h"
#include "MsgViewWidget.h"
#include "NmeaText.h"
#include "ScrollAreaWidget.h"
#include "SensorTables.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTreeWidget>
#include <QtTest>
#include <qcustomplot.h>

namespace
{
// Tree entry of the table at index "table" in the view's table list.
QTreeWidgetItem *entry(MessagesView &v, int table)
{
    return v.tables()[table]->treeEntry();
}
// The view marks entries that received data with a black foreground; this checks column 0 of the
// item.
bool isBlack(QTreeWidgetItem *item)
{
    return item->foreground(0).color() == Qt::black;
}
// Emits the tree's itemClicked signal directly, so the view's handler runs with no mouse event and
// no shown window.
void click(MessagesView &v, QTreeWidgetItem *item)
{
    emit v.tree()->itemClicked(item, 0);
}
} // namespace

class TestMessagesView : public QObject
{
    Q_OBJECT
private slots:
    // Checks the view before any data: the GSV entry and page are current, the first group is
    // expanded, the raw pane is collapsed and no entry is black.
    void startState()
    {
        MessagesView v;
        QCOMPARE(v.windowTitle(), QStringLiteral("Message Parse - GSV (GNSS Satellites in View)"));
        QCOMPARE(v.tree()->currentItem(), entry(v, MessageFeed::GSV));
        QCOMPARE(v.pageArea()->stackedWidget()->currentWidget(), v.tables()[MessageFeed::GSV]);
        QVERIFY(v.tree()->topLevelItem(0)->isExpanded());
        QVERIFY(!v.tree()->topLevelItem(1)->isExpanded());
        QCOMPARE(v.innerSplitter()->sizes().value(1), 0);
        QCOMPARE(v.tables().size(), 15);
        // The first child of the third top-level item is expected to carry the channel status
        // title.
        QCOMPARE(v.tree()->topLevelItem(2)->child(0)->text(0),
                 QStringLiteral("PSTAT&PDATA (Channel raw status)"));
        for (MsgViewWidget *t : v.tables())
            QVERIFY(!isBlack(t->treeEntry()));
    }

    void entryColoursAndRawLines()
    {
        MessagesView v;
        const QByteArray gga =
            nmeaLine("GPGGA,123519.00,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,,1.2");
        // The first 20 bytes hold no line end, so GGA must not be marked yet.
        v.feedData(gga.left(20).constData());
        QVERIFY(!isBlack(entry(v, MessageFeed::GGA)));
        v.feedData(gga.mid(20).constData());
        QVERIFY(isBlack(entry(v, MessageFeed::GGA)));
        // Of all 15 entries, only GGA may be black after this one line.
        for (int t = 0; t < 15; ++t)
            QCOMPARE(isBlack(entry(v, t)), t == MessageFeed::GGA);
        // The raw document holds the line without its CR LF.
        QCOMPARE(v.tables()[MessageFeed::GGA]->rawDocument()->toPlainText(),
                 QString::fromLatin1(gga.trimmed()));
        v.show();
        QVERIFY(QTest::qWaitForWindowExposed(&v));
        // The table widget is read only after the view is shown: names in column 0, values in
        // column 1.
        auto *table = v.tables()[MessageFeed::GGA]->findChild<QTableWidget *>("tableWidget");
        QCOMPARE(table->item(0, 1)->text(), QStringLiteral("123519.00"));
        QCOMPARE(table->item(0, 0)->text(), QStringLiteral("UTC Time"));

        click(v, entry(v, MessageFeed::GGA));
        // Clicking an entry puts that table's own raw document into the shared pane and sets the
        // title.
        QCOMPARE(v.rawPane()->document(), v.tables()[MessageFeed::GGA]->rawDocument());
        QCOMPARE(v.windowTitle(), QStringLiteral("Message Parse - GGA (Global Positioning System Fix Data)"));
        click(v, entry(v, MessageFeed::GLL));
        // Choosing another entry turns GGA's entry back from black.
        QVERIFY(!isBlack(entry(v, MessageFeed::GGA)));

        // The raw document keeps the newest 512 lines.
        for (int i = 0; i < 600; ++i)
            v.feedData(nmeaLine("GPGGA," + QByteArray::number(i) + ",,,,,0,,,,,,,,").constData());
        // 600 lines fed, 512 kept, and the last block is the line with time field 599.
        QCOMPARE(v.tables()[MessageFeed::GGA]->rawDocument()->blockCount(), 512);
        QVERIFY(v.tables()[MessageFeed::GGA]->rawDocument()->lastBlock().text().startsWith("$GPGGA,599,"));
    }

    void rawPaneWhileHiddenAndShown()
    {
        MessagesView v;
        v.resize(800, 400);
        // Gives the raw pane a height so that it is open when the view is shown.
        v.innerSplitter()->setSizes({200, 200});
        click(v, entry(v, MessageFeed::GGA));
        QByteArray lines[3];
        for (int i = 0; i < 3; ++i)
            lines[i] = nmeaLine("GPGGA," + QByteArray::number(i) + ",,,,,0,,,,,,,,");
        v.feedData(lines[0].constData());
        v.show();
        QVERIFY(QTest::qWaitForWindowExposed(&v));
        QCOMPARE(v.rawPane()->toPlainText(), QString::fromLatin1(lines[0].trimmed()));
        for (int i = 0; i < 40; ++i)
            v.feedData(lines[1].constData());
        v.feedData(lines[2].constData());
        // 1 + 40 + 1 lines give 42 blocks.
        QCOMPARE(v.rawPane()->document()->blockCount(), 42);
        QCOMPARE(v.rawPane()->document()->lastBlock().text(), QString::fromLatin1(lines[2].trimmed()));
        QScrollBar *bar = v.rawPane()->verticalScrollBar();
        QVERIFY(bar->maximum() > 0);
        // The pane's scroll bar follows the newest line.
        QCOMPARE(bar->value(), bar->maximum());
        v.hide();
        // This line arrives while the view is hidden; QTRY_COMPARE then waits for it to reach the
        // pane after the view is shown again.
        v.feedData(lines[0].constData());
        v.show();
        QTRY_COMPARE(v.rawPane()->document()->lastBlock().text(), QString::fromLatin1(lines[0].trimmed()));
        // Collapsed, then opened again.
        v.innerSplitter()->setSizes({400, 0});
        // This line arrives while the raw pane is collapsed; it must show up, and the bar must
        // reach the bottom, after the pane is opened again.
        v.feedData(lines[2].constData());
        v.innerSplitter()->setSizes({200, 200});
        QTRY_COMPARE(v.rawPane()->document()->lastBlock().text(), QString::fromLatin1(lines[2].trimmed()));
        QTRY_COMPARE(bar->value(), bar->maximum());
    }

    // Maps each top-level tree row to the object name of the page it shows; rows 1 and 2 share
    // "page2".
    void topLevelPages_data()
    {
        QTest::addColumn<int>("top");
        QTest::addColumn<QString>("page");
        QTest::newRow("NMEA") << 0 << "page1";
        QTest::newRow("BREVANT") << 1 << "page2";
        QTest::newRow("DEBUG") << 2 << "page2";
        QTest::newRow("INS/ODO") << 3 << "page3";
    }
    // Clicking a top-level item shows its page, titles the window with the item's text and leaves
    // the raw pane empty.
    void topLevelPages()
    {
        QFETCH(int, top);
        QFETCH(QString, page);
        MessagesView v;
        QTreeWidgetItem *item = v.tree()->topLevelItem(top);
        click(v, item);
        QCOMPARE(v.pageArea()->stackedWidget()->currentWidget()->objectName(), page);
        QCOMPARE(v.windowTitle(), "Message Parse - " + item->text(0));
        QVERIFY(v.rawPane()->toPlainText().isEmpty());
    }

    void collapseTwiceAndLanguageChange()
    {
        MessagesView v;
        v.resize(800, 400);
        v.show();
        QVERIFY(QTest::qWaitForWindowExposed(&v));
        // sizes() reports the outer split; the collapse button sets the tree's width to 0 and then
        // restores the earlier width.
        const int width = v.sizes()[0];
        QVERIFY(width > 0);
        v.collapseButton()->click();
        QCOMPARE(v.sizes()[0], 0);
        v.collapseButton()->click();
        QCOMPARE(v.sizes()[0], width);

        click(v, entry(v, MessageFeed::NAVPOS));
        v.innerSplitter()->setSizes({100, 100});
        // A language change puts the GSV page back and collapses the raw pane, even after NAVPOS
        // was chosen and the pane opened.
        QEvent change(QEvent::LanguageChange);
        QApplication::sendEvent(&v, &change);
        QCOMPARE(v.pageArea()->stackedWidget()->currentWidget(), v.tables()[MessageFeed::GSV]);
        QCOMPARE(v.tree()->currentItem(), entry(v, MessageFeed::GSV));
        QCOMPARE(v.innerSplitter()->sizes().value(1), 0);
    }

    void gsvAndSnrstatWidgets()
    {
        MessagesView v;
        v.feedData(nmeaLine("GPGSV,1,1,02,05,12,083,46,12,07,344,39").constData());
        v.feedData(nmeaLine("GBGSV,1,1,01,07,12,083,46").constData());
        v.feedData(nmeaLine("SNRSTAT,3,3,3,2").constData());
        QWidget *gsv = v.tables()[MessageFeed::GSV];
        // Hidden, the view leaves its widgets alone; shown, it brings in what changed meanwhile.
        QVERIFY(gsv->findChild<QLineEdit *>("SatSumEdit")->text().isEmpty());
        v.show();
        QVERIFY(QTest::qWaitForWindowExposed(&v));
        // Two GPS satellites and one BDS satellite give 3.
        QCOMPARE(gsv->findChild<QLineEdit *>("SatSumEdit")->text(), QStringLiteral("3"));
        auto *table = gsv->findChild<QTableWidget *>("tableWidget");
        QCOMPARE(table->item(2, 0)->text(), QStringLiteral("BDS"));
        // 255,222,189 is the ffdebd that GSVModel gives BDS rows.
        QCOMPARE(table->item(2, 3)->background().color(), QColor(255, 222, 189));
        // Only three satellites were sent, so row 3 is empty.
        QVERIFY(table->item(3, 0)->text().isEmpty());
        QWidget *snr = v.tables()[MessageFeed::SNRSTAT];
        // The map value 2 gives this text and a non-null status image.
        QCOMPARE(snr->findChild<QLabel *>("MapStatusInstruction")->text(), QStringLiteral("Map Data Used"));
        QVERIFY(!snr->findChild<QLabel *>("MapStatusLabel")->pixmap(Qt::ReturnByValue).isNull());
    }

    void plotModes()
    {
        MessagesView v;
        v.show();
        QVERIFY(QTest::qWaitForWindowExposed(&v));
        auto *gyo = static_cast<GYOACCTable *>(v.tables()[MessageFeed::GYOACC]);
        // Three samples whose twelfth field is 0, 1 and 2; the gyro X field 0.0123 is drawn as
        // 12.3.
        for (int i = 0; i < 3; ++i)
            v.feedData(nmeaLine("GYOACC,1,2,0.0123,0.002,-0.001,100,1,2,3,100,35," + QByteArray::number(i) +
                                ",100,0")
                           .constData());
        // QTRY_COMPARE, because the plot picks up new samples only after events are processed.
        QTRY_COMPARE(gyo->plot()->graph(0)->dataCount(), 3);
        QCOMPARE(gyo->plot()->graph(0)->data()->at(0)->value, 12.3);
        auto *combo = gyo->findChild<QComboBox *>("comboBox_plot");
        QCheckBox *boxes[3] = {gyo->findChild<QCheckBox *>("V1CheckBox"),
                               gyo->findChild<QCheckBox *>("V2CheckBox"),
                               gyo->findChild<QCheckBox *>("V3CheckBox")};
        // Mode 2 shows only graph 1, hides the legend, renames the middle box to "Pulse" and hides
        // the other two boxes.
        combo->setCurrentIndex(2);
        QVERIFY(!gyo->plot()->graph(0)->visible());
        QVERIFY(gyo->plot()->graph(1)->visible());
        QVERIFY(!gyo->plot()->graph(2)->visible());
        QVERIFY(!gyo->plot()->legend->visible());
        QCOMPARE(boxes[1]->text(), QStringLiteral("Pulse"));
        QVERIFY(boxes[0]->isHidden() && boxes[2]->isHidden());
        QCOMPARE(gyo->plot()->graph(1)->data()->at(2)->value, 2.0);
        // The largest pulse value is 2, plus a margin of 1, which gives 3.
        QCOMPARE(gyo->plot()->yAxis->range().upper, 3.0);

        combo->setCurrentIndex(0);
        QVERIFY(gyo->plot()->legend->visible());
        // Back in mode 0, unchecking the middle box hides graph 1, and it stays hidden when a new
        // sample arrives.
        boxes[1]->click(); // "Gyro Y" off
        QCOMPARE(boxes[1]->text(), QStringLiteral("Gyro Y"));
        QVERIFY(!gyo->plot()->graph(1)->visible());
        v.feedData(nmeaLine("GYOACC,1,2,0.0123,0.002,-0.001,100,1,2,3,100,35,9,100,0").constData());
        QTRY_COMPARE(gyo->plot()->graph(0)->dataCount(), 4);
        QVERIFY(!gyo->plot()->graph(1)->visible());
        combo->setCurrentIndex(1);
        // Switching to mode 1 shows graph 1 again and labels the axis in m/s^2.
        QVERIFY(gyo->plot()->graph(1)->visible());
        QCOMPARE(gyo->plot()->yAxis->label(), QStringLiteral("m/s^2"));
    }

    void debugTableAndSampleRate()
    {
        MessagesView v;
        v.show();
        QVERIFY(QTest::qWaitForWindowExposed(&v));
        auto *debug = static_cast<DebugMsgView *>(v.tables()[MessageFeed::Debug]);
        auto *product = debug->findChild<QComboBox *>("productCombo");
        auto *rate = debug->findChild<QLineEdit *>("sampleRateEdit");
        // The default rate is 4.125 MHz and cannot be edited.
        QCOMPARE(rate->text(), QStringLiteral("4.125"));
        QVERIFY(rate->isReadOnly());

        // No stored rate: the warning comes up without blocking and 4.125 MHz is restored and stored.
        product->setCurrentIndex(1);
        // The box is found as a child of the debug view; the test goes on without closing it
        // first, so it does not block.
        QMessageBox *box = debug->findChild<QMessageBox *>();
        QVERIFY(box);
        QCOMPARE(box->windowTitle(), QStringLiteral("Sample rate setting"));
        box->close();
        QCOMPARE(rate->text(), QStringLiteral("4.125"));
        QVERIFY(!rate->isReadOnly());
        QCOMPARE(v.feed().channelStatus().sampleRate(), 4125000.0);

        // Editing the text takes effect at once: 8.25 MHz gives 8250000 Hz.
        rate->setText("8.25");
        QCOMPARE(v.feed().channelStatus().sampleRate(), 8250000.0);
        v.feedData("$PSTAT,1,8,0,1073741824,0,0,0,0,0,0,0,0,0,0,0,0,0\r\n$PMEND,1,2,3\r\n");
        // The channel status cell gives the same 2574000 as the model test with this rate.
        QCOMPARE(debug->table()->item(0, 3)->text(), QStringLiteral("2574000.000"));
        QVERIFY(isBlack(entry(v, MessageFeed::Debug)));

        // Going back to product 0 makes the field read-only again and sets 4125000, but the stored
        // 8.25 is kept.
        product->setCurrentIndex(0);
        QVERIFY(rate->isReadOnly());
        QCOMPARE(v.feed().channelStatus().sampleRate(), 4125000.0);
        // Opens the same settings location the view writes to, here under the temporary
        // configuration directory.
        QSettings settings(QSettings::NativeFormat, QSettings::UserScope, "Brevant", "Nivaro");
        QCOMPARE(settings.value("DebugMsgView/SampleRate").toString(), QStringLiteral("8.25"));

        // The stored rate takes effect when "Custom" is chosen again.
        product->setCurrentIndex(1);
        QCOMPARE(rate->text(), QStringLiteral("8.25"));
        QCOMPARE(v.feed().channelStatus().sampleRate(), 8250000.0);
    }
};

int main(int argc, char **argv)
{
    // The native settings store of this run only.
    QTemporaryDir config;
    // This is set before QApplication, so QSettings in this run resolves to the temporary
    // directory, which QTemporaryDir removes when main returns.
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    QApplication app(argc, argv);
    // Keeps the view's debug output out of the test log.
    QLoggingCategory::setFilterRules("default.debug=false");
    TestMessagesView test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_messages_view.moc"
