// vantrel: with arguments a batch conversion, without them the dialog.
#include "vantrelcli.h"

#include <cstdio>

#ifdef VANTREL_WITH_DIALOG
#include "vantreldlg.h"
#include "vantrellanguage.h"
#include <QApplication>
#endif

int main(int argc, char **argv)
{
    if (argc > 1)
        return vantrel::runCommandLine(argc, argv, vantrel::executableFolder());
#ifdef VANTREL_WITH_DIALOG
    QApplication app(argc, argv);
    // The window's WM_CLASS class: desktops tie the window to vantrel.desktop's StartupWMClass.
    QCoreApplication::setApplicationName(QStringLiteral("Vantrel"));
    QGuiApplication::setDesktopFileName(QStringLiteral("vantrel"));
    vantrel::installTranslation(app);
    CVantrelIIDlg dlg(QString::fromStdString(vantrel::executableFolder()));
    dlg.show();
    return app.exec();
#else
    fputs("vantrel: this build has no dialog; give a log to convert (vantrel --help)\n", stderr);
    return 2;
#endif
}
