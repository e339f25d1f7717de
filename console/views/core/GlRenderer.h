#pragma once

#include <QByteArray>

// Whether an OpenGL renderer string (GL_RENDERER) names a rasterizer that draws on the processor:
// Mesa's llvmpipe, softpipe and swrast, SwiftShader. Behind a virtual X server or a remote
// session without a graphics card, Qt's own raster path draws a web page for less than they do.
bool isSoftwareRasterizer(const QByteArray &renderer);
