// The CEP window's analysis timed offscreen, for bench/cep: the dialog, its worker thread and the
// hand-over of the plot, as a user's click on "Process" runs them.
//
//   cep-dialog-run LOG LAT LON     prints "seconds fixes cep50 cep95"
#include "CEPDialog.h"
#include "CEPview.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>

#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc != 4) {
        std::fputs("usage: cep-dialog-run LOG LAT LON\n", stderr);
        return 2;
    }
    CEPDialog dialog;
    dialog.findChild<QLineEdit *>("LoadFileName")->setText(QString::fromLocal8Bit(argv[1]));
    dialog.findChild<QLineEdit *>("refLat")->setText(QString::fromLocal8Bit(argv[2]));
    dialog.findChild<QLineEdit *>("refLon")->setText(QString::fromLocal8Bit(argv[3]));
    QElapsedTimer clock;
    clock.start();
    dialog.PrecisionView();
    if (!dialog.isRunning())
        return 1;
    while (dialog.isRunning())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    const CEPview::Plot &plot = dialog.findChild<CEPview *>("cepView")->plot();
    std::printf("%.2f %lld %.4f %.4f\n", clock.elapsed() / 1000.0, static_cast<long long>(plot.fixes),
                plot.cep50, plot.cep95);
    return 0;
}
