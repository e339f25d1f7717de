/*
 * Probes OpenGL with a short-lived offscreen context. When none can be made, or its renderer is a
 * software rasterizer, it switches Qt Quick and the web engine to software drawing.
 */
#include "MapRendering.h"

#include "GlRenderer.h"

#include <QByteArray>
#include <QDebug>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QQuickWindow>

namespace MapRendering
{

void setUp()
{
    if (!qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"))
        return;
    bool made = false;
    QByteArray renderer;
    {
        QOffscreenSurface surface;
        surface.create();
        QOpenGLContext context;
        if (context.create() && surface.isValid() && context.makeCurrent(&surface)) {
            made = true;
            // The renderer string is copied into the QByteArray while the context is current, the
            // only time it can be read.
            renderer = reinterpret_cast<const char *>(context.functions()->glGetString(GL_RENDERER));
            context.doneCurrent();
        }
    }
    if (made && !isSoftwareRasterizer(renderer))
        return;
    QQuickWindow::setSceneGraphBackend(QSGRendererInterface::Software);
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    // --disable-gpu is added only when it is missing, so flags the user already set are kept and
    // the switch is not repeated.
    if (!flags.contains("--disable-gpu"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", (flags + " --disable-gpu").trimmed());
    if (made)
        qInfo().noquote() << "OpenGL is drawn by" << renderer
                          << "on the processor: the map page is drawn in software";
    else
        qWarning() << "No OpenGL context can be made: the map page is drawn in software";
}

} // namespace MapRendering
