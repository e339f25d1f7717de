// The sixteen named colours of the colour lists, sorted by name; values are 0x00BBGGRR.
#pragma once

#include <cstdint>
#include <cstring>
#include <strings.h>

namespace vantrel
{

struct NamedColor {
    const char *name;
    uint32_t value;
};

constexpr NamedColor kNamedColors[16] = {
    {"Aqua", 0xFFFF00},   {"Black", 0x000000}, {"Blue", 0xFF0000},   {"Fushcia", 0xFF00FF},
    {"Green", 0x008000},  {"Grey", 0x808080},  {"Lime", 0x00FF00},   {"Maroon", 0x000080},
    {"Navy", 0x800000},   {"Olive", 0x008080}, {"Purple", 0x800080}, {"Red", 0x0000FF},
    {"Silver", 0xC0C0C0}, {"Teal", 0x808000},  {"White", 0xFFFFFF},  {"Yellow", 0x00FFFF},
};

// Index of a colour by name, any letter case; -1 when unknown.
inline int namedColorIndex(const char *name)
{
    for (int i = 0; i < 16; ++i) {
        if (strcasecmp(kNamedColors[i].name, name) == 0)
            return i;
    }
    return -1;
}

// KML colour (aabbggrr) of a list value: opaque.
inline uint32_t kmlColor(uint32_t listValue)
{
    return listValue | 0xff000000u;
}

} // namespace vantrel
