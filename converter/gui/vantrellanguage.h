// The converter's language: English unless the console that starts it is Chinese (it sets
// LANGUAGE=zh_CN, or en) or, started alone, the desktop's language is Chinese.
#pragma once

#include <QByteArray>
#include <QLocale>

class QCoreApplication;

namespace vantrel
{

// languageVariable: the LANGUAGE environment variable (a colon list, first entry first);
// systemLanguage: the desktop's language, asked only when the variable is empty.
bool speaksChinese(const QByteArray &languageVariable, QLocale::Language systemLanguage);

// Installs the built-in Chinese translation (":/language/vantrel_zh.qm") and Qt's own into app
// when speaksChinese says so for this process. True when the translation was installed.
bool installTranslation(QCoreApplication &app);

} // namespace vantrel
