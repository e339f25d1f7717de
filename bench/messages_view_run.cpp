// The whole messages view timed offscreen, for bench/messages: the file goes through the text
// routing in reads of one read-timer tick at 230400 baud (2304 bytes) by default, each block into
// the shown view, and the events (repaints, queued replots) run after every read as in the console.
//
//   messages-view-run LOG [READ_BYTES]     prints "seconds bytes"
#include "MessagesView.h"
#include "TextRouter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>

#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 2 || argc > 3) {
        std::fputs("usage: messages-view-run LOG [READ_BYTES]\n", stderr);
        return 2;
    }
    const int readSize = argc == 3 ? std::atoi(argv[2]) : 2304;
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (readSize < 1 || !file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "messages-view-run: cannot read %s\n", argv[1]);
        return 1;
    }
    MessagesView view;
    view.resize(1200, 700);
    view.show();
    TextRouter router;
    QObject::connect(&router, &TextRouter::rawTextReceived,
                     [&view](const QByteArray &block) { view.feedData(block.constData()); });
    QCoreApplication::processEvents();

    QElapsedTimer clock;
    clock.start();
    QByteArray chunk(readSize, Qt::Uninitialized);
    qint64 total = 0;
    for (qint64 got; (got = file.read(chunk.data(), readSize)) > 0; total += got) {
        router.readBlock(chunk.constData(), int(got));
        QCoreApplication::processEvents();
    }
    router.flushTranslator();
    QCoreApplication::processEvents();
    std::printf("%.2f %lld\n", clock.elapsed() / 1000.0, static_cast<long long>(total));
    return 0;
}
