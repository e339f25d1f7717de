/*
 * Checks isSoftwareRasterizer against renderer strings: true for processor rasterizers, false for
 * hardware drivers.
 */
#include "GlRenderer.h"

#include <QTest>

// Renderer strings as drivers report them: the ones drawn on the processor choose the map page's
// software path.
class TestGlRenderer : public QObject
{
    Q_OBJECT

private slots:
    void softwareRasterizers_data()
    {
        QTest::addColumn<QByteArray>("renderer");
        QTest::addColumn<bool>("software");
        QTest::newRow("Mesa llvmpipe") << QByteArray("llvmpipe (LLVM 15.0.6, 256 bits)") << true;
        QTest::newRow("Mesa softpipe") << QByteArray("softpipe") << true;
        QTest::newRow("Mesa swrast (X server GLX)") << QByteArray("Software Rasterizer") << true;
        QTest::newRow("SwiftShader") << QByteArray("Google SwiftShader") << true;
        // Hardware strings also contain "Mesa", "LLVM" or a vendor name inside a virtual GPU's
        // text, so none of these alone may mark a renderer as software.
        QTest::newRow("Intel") << QByteArray("Mesa Intel(R) UHD Graphics 620 (KBL GT2)") << false;
        QTest::newRow("AMD") << QByteArray("AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49)") << false;
        QTest::newRow("NVIDIA") << QByteArray("NVIDIA GeForce GTX 1650/PCIe/SSE2") << false;
        QTest::newRow("virtio GPU") << QByteArray("virgl (Intel(R) HD Graphics 530)") << false;
    }
    void softwareRasterizers()
    {
        QFETCH(QByteArray, renderer);
        QFETCH(bool, software);
        QCOMPARE(isSoftwareRasterizer(renderer), software);
    }
};

// The checked function needs no application object, so the test runs without one.
QTEST_APPLESS_MAIN(TestGlRenderer)
#include "tst_gl_renderer.moc"
