// The sixteen named colours of the colour lists, sorted by name; values are 0x00BBGGRR.
#pragma once

#include <cstdint>
#include <cstring>
#include <strings.h>

// Marks the names for the dialog's translation; the core itself needs no Qt.
#ifndef QT_TRANSLATE_NOOP
#define QT_TRANSLATE_NOOP(scope, x) x
#endif

namespace vantrel
{

struct NamedColor {
    const char *name;
    uint32_t value;
};

constexpr NamedColor kNamedColors[16] = {
    {QT_TRANSLATE_NOOP("CColorComboBox", "Aqua"), 0xFFFF00},
    {QT_TRANSLATE_NOOP("CColorComboBox", "Black"), 0x000000},
    {QT_TRANSLATE_NOOP("CColorComboBox", "Blue"), 0xFF0000},
    {QT_TRANSLATE_NOOP("CColorComboBox", "Fushcia"), 0xFF00FF},
    {QT_TRANSLATE_NOOP("CColorComboBox", "Green"), 0x008000},
    {QT_TRANSLATE_NOOP("CColorComboBox", "Grey"), 0x808080},
    {QT_TRANSLATE_NOOP("CColorComboBox", "Lime"), 0x00FF00},
    {QT_TRANSLATE_NOOP("CColorComboBox", "Maroon"), 0x000080},
    {QT_TRANSLATE_NOOP("CColorComboBox", "Navy"), 0x800000},
    {QT_TRANSLATE_NOOP("CColorComboBox", "Olive"), 0x008080},
    {QT_TRANSLATE_NOOP("CColorComboBox", "Purple"), 0x800080},
    {QT_TRANSLATE_NOOP("CColorComboBox", "Red"), 0x0000FF},
    {QT_TRANSLATE_NOOP("CColorComboBox", "Silver"), 0xC0C0C0},
    {QT_TRANSLATE_NOOP("CColorComboBox", "Teal"), 0x808000},
    {QT_TRANSLATE_NOOP("CColorComboBox", "White"), 0xFFFFFF},
    {QT_TRANSLATE_NOOP("CColorComboBox", "Yellow"), 0x00FFFF},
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
