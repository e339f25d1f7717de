#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

// Every text the sources mark for translation has a finished Chinese translation that keeps its
// placeholders and its accelerator. lupdate gathers the texts into a copy of each .ts file, so a
// text added or changed without its translation fails here, and the tree is left as it is.
class TestTranslations : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void everyTextTranslated_data();
    void everyTextTranslated();

private:
    QString m_lupdate;
};

namespace
{

QStringList placeholders(const QString &text)
{
    static const QRegularExpression arg(QStringLiteral("%\\d+"));
    QStringList found;
    for (auto it = arg.globalMatch(text); it.hasNext();)
        found << it.next().captured();
    found.sort();
    return found;
}

// The mnemonic letter of "&F" ("&&" is a literal ampersand), or a null character.
QChar accelerator(const QString &text)
{
    static const QRegularExpression amp(QStringLiteral("&(&|[^&\\s])"));
    for (auto it = amp.globalMatch(text); it.hasNext();) {
        const QString c = it.next().captured(1);
        if (c != QLatin1String("&"))
            return c.at(0).toUpper();
    }
    return QChar();
}

// Texts whose "&" is no accelerator: a label without a buddy prints it as it is, so the
// translation leaves it out.
const struct {
    const char *context;
    const char *source;
} PrintedAmpersand[] = {
    {"CFGSysWidget", "Satellite System&frequency"}, // a column heading of the system page
};

bool printedAmpersand(const QString &context, const QString &source)
{
    for (const auto &p : PrintedAmpersand) {
        if (context == QLatin1String(p.context) && source == QLatin1String(p.source))
            return true;
    }
    return false;
}

// "context: source: what is wrong" for every message that would show English or break its text.
QStringList problems(QFile &ts)
{
    QStringList found;
    QXmlStreamReader xml(&ts);
    QString context, source;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (xml.name() == QLatin1String("source")) {
            source = xml.readElementText();
        } else if (xml.name() == QLatin1String("translation")) {
            const bool unfinished = !xml.attributes().value(QLatin1String("type")).isEmpty();
            const QString translation = xml.readElementText();
            const QString where = context + QStringLiteral(": \"") + source + QStringLiteral("\": ");
            if (unfinished || translation.isEmpty())
                found << where + QStringLiteral("no finished translation");
            else if (placeholders(translation) != placeholders(source))
                found << where + QStringLiteral("placeholders differ in \"%1\"").arg(translation);
            else if (accelerator(translation) != accelerator(source) && !printedAmpersand(context, source))
                found << where + QStringLiteral("accelerator differs in \"%1\"").arg(translation);
        }
    }
    if (xml.hasError())
        found << ts.fileName() + QStringLiteral(": ") + xml.errorString();
    return found;
}

} // namespace

void TestTranslations::initTestCase()
{
    const QString beside = QLibraryInfo::location(QLibraryInfo::BinariesPath) + QStringLiteral("/lupdate");
    m_lupdate = QFile::exists(beside) ? beside : QStandardPaths::findExecutable(QStringLiteral("lupdate"));
    if (m_lupdate.isEmpty())
        QSKIP("lupdate is not installed (scripts/setup installs it)");
}

void TestTranslations::everyTextTranslated_data()
{
    QTest::addColumn<QString>("sources");
    QTest::addColumn<QString>("tsFile");
    QTest::newRow("console") << "console"
                             << "console/resources/nivaro_zh.ts";
    QTest::newRow("converter") << "converter"
                               << "converter/vantrel_zh.ts";
}

void TestTranslations::everyTextTranslated()
{
    QFETCH(QString, sources);
    QFETCH(QString, tsFile);
    const QDir root(QStringLiteral(NIVARO_SOURCE_DIR));
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString copy = dir.filePath(QStringLiteral("copy.ts"));
    QVERIFY(QFile::copy(root.filePath(tsFile), copy));
    QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);

    QProcess lupdate;
    lupdate.setProcessChannelMode(QProcess::MergedChannels);
    lupdate.start(m_lupdate,
                  {QStringLiteral("-silent"), QStringLiteral("-locations"), QStringLiteral("none"),
                   QStringLiteral("-no-obsolete"), root.filePath(sources), QStringLiteral("-ts"), copy});
    QVERIFY(lupdate.waitForFinished(120000));
    QVERIFY2(lupdate.exitStatus() == QProcess::NormalExit && lupdate.exitCode() == 0,
             lupdate.readAll().constData());

    QFile ts(copy);
    QVERIFY(ts.open(QIODevice::ReadOnly));
    const QStringList found = problems(ts);
    QVERIFY2(found.isEmpty(), qPrintable(QStringLiteral("%1 text(s) of %2 (run the lupdate target, then "
                                                        "translate):\n")
                                             .arg(found.size())
                                             .arg(tsFile) +
                                         found.join(QLatin1Char('\n'))));
}

QTEST_GUILESS_MAIN(TestTranslations)
#include "tst_translations.moc"
