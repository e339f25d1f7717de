/*
 * Tests the language choice on the main window through its settings file. Each case starts with no
 * file; writeSettings writes a machine id, a version and, if given, Language/type, and storedType
 * reads the type back after a close. languageCases walks each row through start, answer, close and
 * a second start. The other cases switch language while running by invoking onChangeLanguage, then
 * check sub-window titles, the fallback to English when the translation resource cannot be loaded,
 * and every text of every window against the translation source file. cleanup closes the window
 * and deletes the file again.
 */
#include "CfgBaseWidget.h"
#include "ConfigurationView.h"
#include "GoToEpochDialog.h"
#include "LanguageDialog.h"
#include "MachineId.h"
#include "MessagesView.h"
#include "SaveDataDlg.h"
#include "SerialOptDialog.h"
#include "SettingsCheck.h"
#include "bvApp.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTreeWidget>
#include <QXmlStreamReader>

// Choosing and switching the language on the real main window, each case from fresh settings:
// what is asked at start, what a choice changes at once, what the close writes, and what the
// next start does with it.
class TestLanguage : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void languageCases_data();
    void languageCases();
    void shownSubWindowKeepsItsTitle();
    void missingTranslationKeepsEnglish();
    void everyWindowInTheChosenLanguage_data();
    void everyWindowInTheChosenLanguage();

private:
    static void writeSettings(const QVariant &type, const QString &machineId);
    static QVariant storedType();
    void closeWindow();
    QPointer<bvApp> m_app;
};

void TestLanguage::writeSettings(const QVariant &type, const QString &machineId)
{
    // Whether the settings count as this machine's depends on the id written here; the version
    // string is written as given.
    QSettings s(mainSettingsFilePath(), QSettings::IniFormat);
    s.setValue("Machine/macID", machineId);
    s.setValue("Machine/version", "2100");
    if (type.isValid())
        s.setValue("Language/type", type);
}

QVariant TestLanguage::storedType()
{
    // Gives an invalid QVariant when no type is stored, which toInt turns into 0.
    return QSettings(mainSettingsFilePath(), QSettings::IniFormat).value("Language/type");
}

void TestLanguage::closeWindow()
{
    // Waits until the window is deleted, so whatever it writes at close is in the file before the
    // test reads it.
    if (m_app) {
        m_app->close();
        QTRY_VERIFY(m_app.isNull());
    }
}

void TestLanguage::init()
{
    QFile::remove(mainSettingsFilePath());
}

void TestLanguage::cleanup()
{
    closeWindow();
    QFile::remove(mainSettingsFilePath());
}

// How a row answers: choose a language and press OK, press cancel, trigger the clear action, or do
// nothing.
enum Answer { NoAnswer, Chinese, English, Cancel, ClearConfig };
Q_DECLARE_METATYPE(Answer)

void TestLanguage::languageCases_data()
{
    QTest::addColumn<QVariant>("stored");  // Language/type before the start; invalid: none
    QTest::addColumn<bool>("sameMachine"); // false: settings from another machine
    QTest::addColumn<bool>("asked");       // the dialog is shown at start
    QTest::addColumn<bool>("chineseAtStart");
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<bool>("chineseAfter"); // main window texts after the answer
    QTest::addColumn<int>("typeAtClose");
    QTest::addColumn<bool>("askedNext");
    QTest::addColumn<bool>("chineseNext");

    // As the rows use them, type 0 goes with Chinese texts and 1 with English, and the clear
    // action stores 2; a stored "x" or 2 makes the window ask again.
    const QVariant none;
    QTest::newRow("first start, unanswered")
        << none << true << true << false << NoAnswer << false << 0 << false << true;
    QTest::newRow("OK 中文") << none << true << true << false << Chinese << true << 0 << false << true;
    // Example: with nothing stored, the window asks, English is chosen, the texts turn English, 1
    // is written at close, and the next start asks nothing and stays English.
    QTest::newRow("OK English") << none << true << true << false << English << false << 1 << false << false;
    QTest::newRow("cancel") << none << true << true << false << Cancel << false << 0 << false << true;
    QTest::newRow("stored English") << QVariant(1) << true << false << false << NoAnswer << false << 1
                                    << false << false;
    QTest::newRow("stored Chinese") << QVariant(0) << true << false << true << NoAnswer << true << 0 << false
                                    << true;
    QTest::newRow("stored x") << QVariant("x") << true << true << false << NoAnswer << false << 0 << false
                              << true;
    QTest::newRow("stored 2") << QVariant(2) << true << true << false << NoAnswer << false << 0 << false
                              << true;
    // A stored type from another machine is ignored: the window asks, and when left unanswered it
    // writes 0, so the next start is Chinese without asking.
    QTest::newRow("another machine") << QVariant(1) << false << true << false << NoAnswer << false << 0
                                     << false << true;
    QTest::newRow("Clear Language Config")
        << QVariant(1) << true << false << false << ClearConfig << false << 2 << true << false;
}

void TestLanguage::languageCases()
{
    QFETCH(QVariant, stored);
    QFETCH(bool, sameMachine);
    QFETCH(bool, asked);
    QFETCH(bool, chineseAtStart);
    QFETCH(Answer, answer);
    QFETCH(bool, chineseAfter);
    QFETCH(int, typeAtClose);
    QFETCH(bool, askedNext);
    QFETCH(bool, chineseNext);

    // A file is written only when there is a type to store or a foreign machine id is needed;
    // otherwise the start finds no file at all.
    if (stored.isValid() || !sameMachine)
        writeSettings(stored, sameMachine ? currentMachineId() : QStringLiteral("00:00:5E:00:53:FF"));

    // A new translation reaches the widgets as posted events.
    auto connectText = [&]() {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        // The connect action's text is the probe for which language is active.
        return m_app->findChild<QAction *>("action_Port")->text();
    };
    m_app = new bvApp;
    // QPointer because, after OK or cancel, the dialog must go away, which the test waits for
    // further down.
    QPointer<LanguageDialog> dialog = m_app->findChild<LanguageDialog *>();
    QCOMPARE(dialog && dialog->isVisible(), asked);
    QCOMPARE(connectText(), chineseAtStart ? QString("连接串口") : QString("Connect SerialPort"));

    switch (answer) {
    case Chinese:
    case English:
        // Combo index 0 picks Chinese and 1 picks English.
        dialog->findChild<QComboBox *>("comboBox")->setCurrentIndex(answer == Chinese ? 0 : 1);
        dialog->findChild<QPushButton *>("okButton")->click();
        break;
    case Cancel:
        dialog->findChild<QPushButton *>("cancelButton")->click();
        break;
    case ClearConfig:
        m_app->findChild<QAction *>("action_ClearLanguage")->trigger();
        QCOMPARE(storedType().toInt(), 2); // in the file before any close
        break;
    case NoAnswer:
        break;
    }
    // Only an answered dialog goes away; a dialog with no answer, or one during the clear case, is
    // left as it is.
    if (answer == Chinese || answer == English || answer == Cancel)
        QTRY_VERIFY(dialog.isNull());
    QCOMPARE(connectText(), chineseAfter ? QString("连接串口") : QString("Connect SerialPort"));

    closeWindow();
    QCOMPARE(storedType().toInt(), typeAtClose);

    m_app = new bvApp;
    QCOMPARE(m_app->findChild<LanguageDialog *>() != nullptr, askedNext);
    QCOMPARE(connectText(), chineseNext ? QString("连接串口") : QString("Connect SerialPort"));
}

void TestLanguage::shownSubWindowKeepsItsTitle()
{
    writeSettings(1, currentMachineId());
    m_app = new bvApp;
    QMdiSubWindow *shown = m_app->subWindow(bvApp::SatDisId);
    QMdiSubWindow *hidden = m_app->subWindow(bvApp::OutputId);
    // After these triggers, one window is shown and the other was shown once and then hidden; both
    // titles must switch, and the hidden one must keep its new title when it is shown again.
    m_app->windowAction(bvApp::OutputId)->trigger(); // shown once, then hidden again
    m_app->windowAction(bvApp::OutputId)->trigger();
    m_app->windowAction(bvApp::SatDisId)->trigger();
    QVERIFY(shown->isVisible() && !hidden->isVisible());

    // Calls the slot by name as the dialog would; 0 picks Chinese.
    QMetaObject::invokeMethod(m_app, "onChangeLanguage", Q_ARG(int, 0));
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    QCOMPARE(shown->windowTitle(), QString("卫星视图"));
    QCOMPARE(hidden->windowTitle(), QString("NMEA 视图"));
    m_app->windowAction(bvApp::OutputId)->trigger();
    QCOMPARE(hidden->windowTitle(), QString("NMEA 视图"));

    // The shown window's geometry is saved at close, not skipped for a blank title.
    shown->move(40, 30);
    closeWindow();
    QSettings s(mainSettingsFilePath(), QSettings::IniFormat);
    // The position set before the close has to be read back from the file.
    QCOMPARE(s.value("SatDisView/pos").toPoint(), QPoint(40, 30));
}

void TestLanguage::missingTranslationKeepsEnglish()
{
    writeSettings(1, currentMachineId());
    m_app = new bvApp;
    // Each window registers the embedded translation once more; take every copy away.
    int registered = 0;
    // Stops after 100 removals in case the file never goes away; the same number is registered
    // again afterwards, so later cases still find the resource.
    for (; QFile::exists(":/language/nivaro_zh.qm") && registered < 100; ++registered)
        Q_CLEANUP_RESOURCE(language);
    // The failed load has to print exactly this debug message; ignoreMessage also fails the case
    // if it never appears.
    QTest::ignoreMessage(QtDebugMsg, "load language qm file fail!");
    QMetaObject::invokeMethod(m_app, "onChangeLanguage", Q_ARG(int, 0));
    for (int i = 0; i < registered; ++i)
        Q_INIT_RESOURCE(language);
    QCoreApplication::sendPostedEvents();
    // Once loading fails, the connect action keeps its English text.
    QCOMPARE(m_app->findChild<QAction *>("action_Port")->text(), QString("Connect SerialPort"));
}

namespace
{

// Source texts whose Chinese translation differs from them: shown as they are, they are English
// left behind by a window that did not set its texts again.
QSet<QString> translatedSources()
{
    // An unreadable file gives an empty set; the test that uses the set requires "Connect
    // SerialPort" to be in it.
    QSet<QString> sources;
    QFile ts(QStringLiteral(NIVARO_SOURCE_DIR "/console/resources/nivaro_zh.ts"));
    if (!ts.open(QIODevice::ReadOnly))
        return sources;
    QXmlStreamReader xml(&ts);
    QString source;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        // Each source element is remembered, and a translation element whose text differs adds the
        // source most recently read.
        if (xml.name() == QLatin1String("source"))
            source = xml.readElementText();
        else if (xml.name() == QLatin1String("translation") && xml.readElementText() != source)
            sources.insert(source);
    }
    return sources;
}

// Texts that stay English although the same words are translated elsewhere.
const struct {
    // Matched as a substring of the widget's path.
    const char *widget;
    const char *text;
    const char *reason;
} Kept[] = {
    {"/DebugView", "Status", "the channel-information column titles are fixed"},
    {"/DebugMsgView/", "Status", "the channel-information column titles are fixed"},
    {"/CFGInsWidget/", "Mode", "a fixed label of the integrated-navigation page"},
};

bool kept(const QString &path, const QString &text)
{
    // A text is excused only if it equals an entry's text exactly and the path contains that
    // entry's widget part.
    for (const auto &k : Kept) {
        if (text == QLatin1String(k.text) && path.contains(QLatin1String(k.widget)))
            return true;
    }
    return false;
}

QString pathOf(const QObject *o)
{
    // Names run from the top-level ancestor down to the widget, with the class name standing in
    // for an empty object name, for example "bvApp/QWidget/statusLabel".
    QStringList names;
    for (; o; o = o->parent())
        names.prepend(o->objectName().isEmpty() ? QString::fromLatin1(o->metaObject()->className())
                                                : o->objectName());
    return names.join(QLatin1Char('/'));
}

// Every text a user can read on the widget: titles, labels, buttons, entries, headers, items,
// actions and tool tips.
QStringList shownTexts(QWidget *w)
{
    // Window title and tool tip are taken from every widget, even when they are empty.
    QStringList texts{w->windowTitle(), w->toolTip()};
    if (auto *label = qobject_cast<QLabel *>(w))
        texts << label->text();
    if (auto *button = qobject_cast<QAbstractButton *>(w))
        texts << button->text();
    if (auto *box = qobject_cast<QGroupBox *>(w))
        texts << box->title();
    if (auto *menu = qobject_cast<QMenu *>(w))
        texts << menu->title();
    if (auto *combo = qobject_cast<QComboBox *>(w)) {
        for (int i = 0; i < combo->count(); ++i)
            texts << combo->itemText(i);
    }
    if (auto *tabs = qobject_cast<QTabWidget *>(w)) {
        for (int i = 0; i < tabs->count(); ++i)
            texts << tabs->tabText(i);
    }
    // Every cell of every column is taken, with an empty string where an item is absent.
    if (auto *table = qobject_cast<QTableWidget *>(w)) {
        for (int c = 0; c < table->columnCount(); ++c) {
            if (table->horizontalHeaderItem(c))
                texts << table->horizontalHeaderItem(c)->text();
            for (int r = 0; r < table->rowCount(); ++r)
                texts << (table->item(r, c) ? table->item(r, c)->text() : QString());
        }
    }
    if (auto *tree = qobject_cast<QTreeWidget *>(w)) {
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            texts << (*it)->text(0);
    }
    // Also includes the actions attached to the widget, with their tool tips.
    for (const QAction *action : w->actions())
        texts << action->text() << action->toolTip();
    return texts;
}

// What a user reads on a shown widget: label and button texts, group titles, tab texts, shown
// header sections, and the names Qt gives a tab bar's scroll buttons.
QStringList visibleTexts(QWidget *w)
{
    QStringList texts;
    auto plain = [](const QString &text) {
        // Rich text becomes plain text, "&" marks are removed and whitespace is squeezed, so
        // "&Open  file" gives "Open file".
        QString t = Qt::mightBeRichText(text) ? QTextDocumentFragment::fromHtml(text).toPlainText() : text;
        return t.remove(QLatin1Char('&')).simplified();
    };
    if (auto *label = qobject_cast<QLabel *>(w))
        texts << plain(label->text());
    if (auto *button = qobject_cast<QAbstractButton *>(w)) {
        texts << plain(button->text());
        // For a button inside a tab bar, its accessible name is also read.
        if (qobject_cast<QTabBar *>(w->parentWidget()))
            texts << button->accessibleName();
    }
    if (auto *box = qobject_cast<QGroupBox *>(w))
        texts << plain(box->title());
    if (auto *tabs = qobject_cast<QTabBar *>(w)) {
        for (int i = 0; i < tabs->count(); ++i)
            texts << plain(tabs->tabText(i));
    }
    if (auto *header = qobject_cast<QHeaderView *>(w); header && header->model()) {
        for (int i = 0; i < header->count(); ++i) {
            // Only sections shown with a nonzero width count, so hidden columns are never flagged.
            if (!header->isSectionHidden(i) && header->sectionSize(i) > 0)
                texts << plain(header->model()->headerData(i, header->orientation()).toString());
        }
    }
    return texts;
}

// Shown texts that stay as they are in a Chinese start, and why.
const struct {
    const char *where;   // part of the widget's path; empty: anywhere
    const char *pattern; // matches the whole text
    const char *reason;
} KeptTerms[] = {
    {"", "[A-Z0-9]{2,}[A-Z0-9/_-]*", "sentence, command and message names are the receiver's own words"},
    {"", "(GPS|BDS|BD2|BD3|GLO|GAL|QZSS|GLONASS|Galileo|SBAS)",
     "satellite system names as receivers print them"},
    {"", "https?://\\S+", "a web address"},
    {"/AboutDialog/versionLabel", "R\\d+(\\.\\d+)+ Build\\d+", "the version and build number"},
    {"/DebugView/QHeaderView", ".+", "the channel table's columns are the receiver's diagnostic field names"},
    {"/QStatusBar/statusLabel", "(GP|BD)fifo", "the diagnostic FIFO counters' names, until the first epoch"},
    {"/CFGInsWidget/", "Mode|ImuSrcType|OdoSrcType|MapSrcType",
     "fixed labels of the integrated-navigation page, the receiver manual's parameter names"},
    {"/CFGLarmWidget/", "[LG][xyz]", "fixed labels of the lever-arm page, the receiver manual's symbols"},
    {"/TTFFMeter/AssitGroupBox/NetGroupBox/", "(URL|cId|mId|dId)：",
     "the assistance service's own names of its address and account fields"},
};

bool keptTerm(const QString &path, const QString &text)
{
    for (const auto &k : KeptTerms) {
        if (!path.contains(QLatin1String(k.where)))
            continue;
        // Each pattern is wrapped in \A(?:...)\z so it has to match the whole text: "GPS" is kept,
        // "GPS signal" is not.
        if (QRegularExpression(QStringLiteral("\\A(?:%1)\\z").arg(QString::fromUtf8(k.pattern)))
                .match(text)
                .hasMatch())
            return true;
    }
    return false;
}

// A text in Latin letters that no translation changed.
bool untranslated(const QString &path, const QString &text)
{
    static const QRegularExpression han(QStringLiteral("\\p{Han}"));
    static const QRegularExpression letters(QStringLiteral("[A-Za-z]{2,}"));
    // A text is flagged only if it has no Han character, has at least two Latin letters in a row,
    // and is not an allowed term; "Port" is flagged, "3 m" is not.
    return !text.contains(han) && text.contains(letters) && !keptTerm(path, text);
}

} // namespace

void TestLanguage::everyWindowInTheChosenLanguage_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<bool>("switchLive"); // English start, then 中文 chosen while running
    QTest::addColumn<bool>("chinese");
    // Rows: a Chinese start, an English start switched to Chinese while running, and English,
    // where no Han text may appear anywhere.
    QTest::newRow("Chinese start") << QVariant(0) << false << true;
    QTest::newRow("switched while running") << QVariant(1) << true << true;
    QTest::newRow("English") << QVariant(1) << false << false;
}

void TestLanguage::everyWindowInTheChosenLanguage()
{
    QFETCH(QVariant, stored);
    QFETCH(bool, switchLive);
    QFETCH(bool, chinese);
    const QSet<QString> translated = translatedSources();
    // Ensures the source file was actually read, since an empty set would let the Chinese check
    // pass without testing anything.
    QVERIFY(translated.contains("Connect SerialPort"));
    writeSettings(stored, currentMachineId());
    m_app = new bvApp;
    m_app->show();
    // Status texts shown before a switch follow it too.
    if (!m_app->subWindow(bvApp::MessagesId)->isVisible())
        m_app->windowAction(bvApp::MessagesId)->trigger();
    // One status sentence makes the status label show text before any switch, so that text is
    // checked too.
    m_app->findChild<MessagesView *>()->feedData("$SNRSTAT,3,3,3,2*00\r\n");
    QVERIFY(m_app->findChild<QLabel *>("INSStatusInstruction")->text().size() > 2);
    // Called by name with state 5; the call returns false, and the case fails, if no such
    // invokable method exists.
    QVERIFY(QMetaObject::invokeMethod(m_app->findChild<QWidget *>("TTFFMeter"), "onRXNStateUpdate",
                                      Q_ARG(int, 5)));
    if (switchLive)
        QMetaObject::invokeMethod(m_app, "onChangeLanguage", Q_ARG(int, 0));
    // Every window the console opens: the sub-windows, the tool windows and the About box.
    for (int id : {bvApp::SatDisId, bvApp::OutputId, bvApp::DebugInfoId, bvApp::TrackId, bvApp::SatCN0Id,
                   bvApp::MessagesId, bvApp::RecTraId, bvApp::ConfigId, bvApp::DGNSSId, bvApp::TTFFId}) {
        // An action toggles its window, so it is triggered only when the window is hidden.
        if (!m_app->subWindow(id)->isVisible())
            m_app->windowAction(id)->trigger();
    }
    for (const char *action : {"action_CustomCommand", "action_CEP", "action_EvaluationReport", "action_About"})
        m_app->findChild<QAction *>(action)->trigger();
    // Dialogs made when needed, after the language was chosen.
    QSettings settings(mainSettingsFilePath(), QSettings::IniFormat);
    // Created after the language choice and parented to the window, so they go away with it; they
    // must come up in the chosen language as well.
    new SaveDataDlg(m_app);
    new GoToEpochDialog(m_app);
    new SerialOptDialog(&settings, m_app);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();

    static const QRegularExpression han(QStringLiteral("\\p{Han}"));
    QStringList wrong;
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        QWidgetList widgets = window->findChildren<QWidget *>();
        widgets.prepend(window);
        for (QWidget *w : widgets) {
            for (const QString &text : shownTexts(w)) {
                const QString path = pathOf(w);
                // In a Chinese run, a text is wrong if a translated source is still shown as it is
                // and not excused; in English, any Han character is wrong.
                if (chinese ? translated.contains(text) && !kept(path, text) : text.contains(han))
                    wrong << path + QStringLiteral(": ") + text;
            }
        }
    }
    // The same widget text can be reached more than once, so repeats are dropped before the list
    // is printed.
    wrong.removeDuplicates();
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char('\n'))));

    // In a Chinese start, a shown text that was never marked for translation is caught too.
    if (!chinese || switchLive)
        return;
    QStringList english;
    auto collect = [&english](QWidget *root) {
        QWidgetList widgets = root->findChildren<QWidget *>();
        widgets.prepend(root);
        for (QWidget *w : widgets) {
            // Only visible widgets count here, unlike the first check, which looked at every
            // widget.
            if (!w->isVisible())
                continue;
            const QString path = pathOf(w);
            for (const QString &text : visibleTexts(w)) {
                if (untranslated(path, text))
                    english << path + QStringLiteral(": ") + text;
            }
        }
    };
    // Matches accelerators written as "(&X)" inside a text.
    static const QRegularExpression accelerator(QStringLiteral("\\(&\\w\\)"));
    for (QWidget *window : windows) {
        // A label without a buddy prints an accelerator's "&" as it is.
        for (QLabel *label : window->findChildren<QLabel *>()) {
            // Checks every label of each top-level window, visible or not.
            if (!label->buddy() && label->text().contains(accelerator))
                english << pathOf(label) + QStringLiteral(": ") + label->text();
        }
        if (window->isVisible())
            collect(window);
    }
    // Each configuration page as it is chosen.
    auto *config = m_app->findChild<ConfigurationView *>();
    for (CfgBaseWidget *page : config->pages()) {
        // Selecting a page through its tree item shows it, so its texts are visible when they are
        // collected.
        emit config->commandTree()->itemClicked(page->treeItem, 0);
        QCoreApplication::processEvents();
        collect(page);
    }
    english.removeDuplicates();
    // Each line is printed as a warning, since the failure message only points to this list.
    for (const QString &line : qAsConst(english))
        qWarning().noquote() << "not translated:" << line;
    QVERIFY2(english.isEmpty(), "shown texts left English (listed above)");
}

QTEST_MAIN(TestLanguage)
#include "tst_language.moc"
