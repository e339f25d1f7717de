#include "GgaBuilder.h"

#include "Egm96.h"
#include "NmeaSum.h"

#include <QString>
#include <cmath>

namespace
{

// Degrees and minutes of |deg| as printed with 7 decimals; minutes that would print as 60.0000000
// become the next degree.
void degreesMinutes(double deg, double &whole, double &minutes)
{
    const double a = std::fabs(deg);
    whole = std::floor(a);
    minutes = std::round((a - whole) * 60.0 * 1e7) / 1e7;
    if (minutes >= 60.0) {
        whole += 1.0;
        minutes = 0.0;
    }
}

} // namespace

QByteArray GgaBuilder::build(double latDeg, double lonDeg, double h, const QDateTime &utc)
{
    // A fraction that would print as 1.000 s is the next whole second, carried through minute,
    // hour and day.
    QDateTime t = utc.toUTC();
    const int ms = t.time().msec();
    double seconds = t.time().second() + ms / 1000.0;
    if (ms >= 995) {
        t = t.addMSecs(1000 - ms);
        seconds = t.time().second();
    }
    double latWhole, latMin, lonWhole, lonMin;
    degreesMinutes(latDeg, latWhole, latMin);
    degreesMinutes(lonDeg, lonWhole, lonMin);
    const double geoid = Egm96::undulation(latDeg, lonDeg);

    // QString's formatting is the C locale's whatever the process locale is.
    QByteArray s =
        QString::asprintf(
            "$GPGGA,%02d%02d%06.3f,%02.0f%010.7f,%s,%03.0f%010.7f,%s,%d,%02d,%.1f,%.3f,M,%.3f,M,%.1f,",
            t.time().hour(), t.time().minute(), seconds, latWhole, latMin, latDeg < 0 ? "S" : "N", lonWhole,
            lonMin, lonDeg < 0 ? "W" : "E", 1, 0, 1.0, h - geoid, geoid, 0.0)
            .toLatin1();
    s += NmeaSum::suffixFor(s.constData() + 1, s.constData() + s.size());
    return s;
}
