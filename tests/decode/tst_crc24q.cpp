#include "Crc24q.h"

#include <QDir>
#include <QFile>
#include <QtTest>

class TestCrc24q : public QObject
{
    Q_OBJECT

private slots:
    void checkValue();
    void rtcmCaptures_data();
    void rtcmCaptures();
};

void TestCrc24q::checkValue()
{
    // The catalogued check value of this CRC (CRC-24/LTE-A), and the empty message.
    const QByteArray text("123456789");
    QCOMPARE(crc24q(reinterpret_cast<const unsigned char *>(text.constData()), text.size()), 0xCDE703u);
    QCOMPARE(crc24q(nullptr, 0), 0u);
}

void TestCrc24q::rtcmCaptures_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("frames");
    // Frame counts as catalogued with the captures.
    QTest::newRow("rtcm3-2") << "rtcm3-2.log" << 199;
    QTest::newRow("rtcm3.2") << "rtcm3.2.log" << 192;
    QTest::newRow("ublox-zed-f9t") << "ublox-zed-f9t-rtcm3.log" << 182;
}

// Scans a capture for RTCM 3 frames (0xD3, 6 zero bits, 10-bit length, payload, CRC-24Q) and checks
// every one: the stored CRC matches, and the CRC over the whole frame, CRC included, is zero.
void TestCrc24q::rtcmCaptures()
{
    QFETCH(QString, file);
    QFETCH(int, frames);

    const QDir dir(QStringLiteral(NIVARO_SHARED_DATA "/rtcm"));
    if (!dir.exists()) {
        if (qgetenv("CI") == "true")
            QFAIL("real RTCM 3 captures missing under " NIVARO_SHARED_DATA);
        QSKIP("real RTCM 3 captures not found under " NIVARO_SHARED_DATA);
    }
    QFile capture(dir.filePath(file));
    QVERIFY2(capture.open(QIODevice::ReadOnly), qPrintable(capture.fileName()));
    const QByteArray bytes = capture.readAll();
    const auto *data = reinterpret_cast<const unsigned char *>(bytes.constData());

    int found = 0;
    for (int i = 0; i + 6 <= bytes.size();) {
        if (data[i] != 0xD3 || (data[i + 1] & 0xFC) != 0) {
            ++i;
            continue;
        }
        const int length = ((data[i + 1] & 0x03) << 8) | data[i + 2];
        if (i + length + 6 > bytes.size()) {
            ++i;
            continue;
        }
        const quint32 sent = (quint32(data[i + length + 3]) << 16) | (quint32(data[i + length + 4]) << 8) |
                             data[i + length + 5];
        if (crc24q(data + i, length + 3) != sent) {
            ++i;
            continue;
        }
        QCOMPARE(crc24q(data + i, length + 6), 0u);
        ++found;
        i += length + 6;
    }
    QCOMPARE(found, frames);
}

QTEST_GUILESS_MAIN(TestCrc24q)
#include "tst_crc24q.moc"
