/*
 * Lower-cases the renderer string and looks for any of five names of software rasterizers.
 */
#include "GlRenderer.h"

bool isSoftwareRasterizer(const QByteArray &renderer)
{
    const QByteArray name = renderer.toLower();
    for (const char *software : {"llvmpipe", "softpipe", "swrast", "swiftshader", "software rasterizer"}) {
        if (name.contains(software))
            return true;
    }
    return false;
}
