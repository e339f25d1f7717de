/*
 * Decides from the LANGUAGE variable, or else from the system locale, whether the user wants
 * Chinese, and if so installs the embedded translation together with Qt's own.
 */
#include "vantrellanguage.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

// Outside any namespace, as the resource's own initialiser is.
static void initLanguageResource()
{
    Q_INIT_RESOURCE(vantrel_language);
}

namespace vantrel
{

bool speaksChinese(const QByteArray &languageVariable, QLocale::Language systemLanguage)
{
    // Only the first colon-separated entry counts, so "zh_CN:en" picks Chinese and "en:zh" does
    // not; an empty variable leaves the choice to the system language.
    const QByteArray first = languageVariable.split(':').first().trimmed();
    if (!first.isEmpty())
        return first == "zh" || first.startsWith("zh_");
    return systemLanguage == QLocale::Chinese;
}

bool installTranslation(QCoreApplication &app)
{
    initLanguageResource();
    if (!speaksChinese(qgetenv("LANGUAGE"), QLocale::system().language()))
        return false;
    auto *own = new QTranslator(&app);
    if (!own->load(QStringLiteral(":/language/vantrel_zh.qm"))) {
        delete own;
        return false;
    }
    // Qt's own translation is optional: if it fails to load, it is dropped and the application's
    // translation is still installed.
    auto *qt = new QTranslator(&app);
    if (qt->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::location(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qt);
    else
        delete qt;
    QCoreApplication::installTranslator(own);
    return true;
}

} // namespace vantrel
