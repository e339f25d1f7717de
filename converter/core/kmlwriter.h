// KML writer of the converter: header, one Document per plotted epoch, footer.
#pragma once

#include "nemadecoder.h"

#include <cstdint>
#include <cstdio>
#include <string>

namespace vantrel
{

// Google Earth's standard icon set, and the outside sky-plot service the descriptions link to.
constexpr const char *kMarkerIconHref = "http://maps.google.com/mapfiles/kml/paddle/wht-blank.png";
constexpr const char *kTrackArrowHref =
    "http://earth.google.com/images/kml-icons/track-directional/track-0.png";
constexpr const char *kSkyPlotPageUrl = "https://skyplot.example.com/skyplot.html";
constexpr const char *kSkyPlotImageUrl = "https://skyplot.example.com/skyplot.png";

// Relative icon references; the images live in the archive's "ICONS/" folder.
constexpr const char *kIconsFolder = "ICONS";
constexpr int kMaxIconCount = 99;

struct PlotOptions {
    std::string title;
    uint32_t lineColor = 0xffffff00; // aabbggrr
    uint32_t iconColor = 0xffffff00;
    unsigned lineSize = 2;
    bool gps = true;
    bool glonass = true;
    bool bd2 = true;
    bool galileo = false;
    bool cn0Table = true;
    bool satInView = true;
    bool course = false;
    bool replay = false;
    bool span = false;
};

class CKmlWriter
{
public:
    explicit CKmlWriter(const PlotOptions &options) : m_opt(options) {}

    std::string headerText() const;
    // The end marker sits at the last plotted epoch; without one it has no position.
    std::string footerText(const NemaEpoch *lastPlotted) const;

    // Appends one epoch's KML to the staging text; returns the characters added.
    size_t writeEpoch(std::string &staging, const NemaEpoch &current, const NemaEpoch &previous, bool first);

    int tagNumber() const { return m_tag; }

    static uint32_t dim(uint32_t color, double factor);

private:
    void iconLines(std::string &out, const char *scale, int quality, int sats, double course,
                   uint32_t iconColor) const;

    PlotOptions m_opt;
    int m_tag = 0;
};

// Direct file forms; false when the file reports a write error.
bool writeKmlHeader(FILE *file, const PlotOptions &options);
bool writeKmlFooter(FILE *file, const PlotOptions &options, const NemaEpoch *lastPlotted);

// The text of printf's "%.<precision>f", made without printf.
std::string formatFixed(double value, int precision);

// Text safe inside an XML element.
std::string xmlEscaped(const std::string &text);

} // namespace vantrel
