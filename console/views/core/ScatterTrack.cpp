/*
 * Collects GGA fixes from a raw NMEA byte stream into fixed-size ring buffers of latitude and
 * longitude, both in arc-seconds. It also keeps a view centre and a metres-per-division scale that
 * zoom in 1-2.5-5 steps. points() projects the stored fixes into pixel offsets from the centre for
 * a plot d pixels across, dropping anything beyond ±2.9 divisions. Text helpers format the newest
 * fix as degrees, minutes and seconds.
 */
#include "ScatterTrack.h"

#include <QList>

#include <cmath>
#include <cstring>

ScatterTrack::ScatterTrack() : latitudes(Capacity, 0.0), longitudes(Capacity, 0.0) {}

bool ScatterTrack::feed(const char *data, int size)
{
    if (size <= 0)
        return false;
    // Partial lines stay buffered until a later feed completes them.
    lines.text().append(data, size);
    bool sawGga = false;
    lines.takeLines([&](const char *line, int length) { sawGga |= takeLine(line, length); });
    return sawGga;
}

bool ScatterTrack::takeLine(const char *line, int size)
{
    // The sentence type sits after a two-letter talker, so "$GPGGA" and "$GNGGA" both match.
    if (size < 6 || std::memcmp(line + 3, "GGA", 3) != 0)
        return false;
    const QList<QByteArray> parts = QByteArray::fromRawData(line, size).split(',');
    // A malformed GGA still counts as seen, which is why these returns are true even though
    // nothing is stored.
    if (parts.size() != 15 && parts.size() != 16)
        return true;
    if (parts[6].toInt() <= 0)
        return true;
    // Degrees and minutes become arc-seconds: "4000.1200" gives 40*3600 + 0.12*60 = 144007.2.
    double latitude = parts[2].left(2).toInt() * 3600 + parts[2].mid(2).toDouble() * 60;
    if (parts[3] == "S")
        latitude = -latitude;
    double longitude = parts[4].left(3).toInt() * 3600 + parts[4].mid(3).toDouble() * 60;
    if (parts[5] == "W")
        longitude = -longitude;
    addFix(latitude, longitude);
    return true;
}

int ScatterTrack::newestIndex() const
{
    return writePos > 0 ? writePos - 1 : Capacity - 1;
}

bool ScatterTrack::addFix(double latitude, double longitude)
{
    // A fix that moved east or west only is a new position too.
    if (count() > 0 && latitudes[newestIndex()] == latitude && longitudes[newestIndex()] == longitude)
        return false;
    latitudes[writePos] = latitude;
    longitudes[writePos] = longitude;
    // Once the write position has wrapped, count() is taken to be the full Capacity and the oldest
    // fix sits at writePos.
    if (++writePos == Capacity) {
        writePos = 0;
        wrapped = true;
    }
    return true;
}

// Leading digit group of the scale: divided by 10 while above 9.
static double leadingPart(double scale)
{
    double m = scale;
    while (m > 9)
        m /= 10;
    return m;
}

void ScatterTrack::zoomIn()
{
    if (metresPerDivision <= 1)
        return;
    // Step down along 5, 2.5, 1: a leading part of 5 halves to 2.5, 2.5 divides by 2.5 to 1, and 1
    // halves to 0.5 of the next decade.
    switch (int(leadingPart(metresPerDivision) / 2)) {
    case 0:
        metresPerDivision /= 2;
        break;
    case 1:
        metresPerDivision /= 2.5;
        break;
    case 2:
        metresPerDivision /= 2;
        break;
    default:
        break;
    }
}

void ScatterTrack::zoomOut()
{
    if (metresPerDivision >= MaxScale)
        return;
    // The reverse of zoomIn: 10 becomes 25, 25 becomes 50, and 50 becomes 100.
    if (int(leadingPart(metresPerDivision) / 2) == 0)
        metresPerDivision *= 2.5;
    else
        metresPerDivision *= 2;
}

void ScatterTrack::viewAll()
{
    // Finds the largest east or north distance from the centre in metres, divided by 3 divisions,
    // with a floor of 1 m.
    double a = 1;
    for (int i = 0, n = count(); i < n; ++i) {
        a = qMax(a, std::fabs(latitudes[i] - centreLat) * MetresPerArcSecond / 3);
        a = qMax(a, std::fabs(longitudes[i] - centreLon) * MetresPerArcSecond / 3);
    }
    if (a > MaxScale)
        return;
    int p = 0;
    double m = a;
    while (m > 9) {
        m /= 10;
        ++p;
    }
    // Rounds up to 1, 2.5, 5 or 10 times the power of ten: an a of 3700 gives m 3.7 and p 3, so
    // the scale becomes 5000.
    const double power = std::pow(10.0, p);
    // Between 9 and 10 the leading part drops below 1: one whole power of ten covers it.
    if (m <= 1)
        metresPerDivision = power;
    else if (m <= 2.5)
        metresPerDivision = 2.5 * power;
    else if (m <= 5)
        metresPerDivision = 5 * power;
    else
        metresPerDivision = 10 * power;
}

void ScatterTrack::centreOnNewest()
{
    if (count() == 0)
        return;
    centreLat = latitudes[newestIndex()];
    centreLon = longitudes[newestIndex()];
}

void ScatterTrack::clear()
{
    // Only the fixes are dropped; the centre and the scale keep their values.
    writePos = 0;
    wrapped = false;
    latitudes.fill(0.0);
    longitudes.fill(0.0);
}

QString ScatterTrack::scaleText() const
{
    if (metresPerDivision < 1000)
        return QString::number(metresPerDivision, 'f', 1) + "m";
    return QString::number(metresPerDivision / 1000, 'f', 1) + "km";
}

bool ScatterTrack::offsetOf(double latitude, double longitude, int d, QPoint *offset) const
{
    // Judged in divisions before any conversion to int, so far points cannot overflow.
    const double east = (longitude - centreLon) * MetresPerArcSecond / metresPerDivision;
    const double north = (latitude - centreLat) * MetresPerArcSecond / metresPerDivision;
    // The negated comparison also rejects NaN offsets.
    if (!(std::fabs(east) < 2.9) || !(std::fabs(north) < 2.9))
        return false;
    // Three divisions fill d pixels, and north is negated because pixel y grows downwards.
    const int division = d / 3;
    *offset = QPoint(int(division * east), -int(division * north));
    return true;
}

QVector<ScatterTrack::Point> ScatterTrack::points(int d) const
{
    QVector<Point> result;
    const int n = count();
    if (n == 0)
        return result;
    const int newest = newestIndex();
    QPoint offset;
    if (!history) {
        if (offsetOf(latitudes[newest], longitudes[newest], d, &offset))
            result.append({offset, Newest});
        return result;
    }
    // age 0 is the newest
    const int first = wrapped ? writePos : 0;
    // Walks from the oldest fix to the newest, so later points are painted over earlier ones.
    for (int k = 0; k < n; ++k) {
        const int index = (first + k) % Capacity;
        const int age = n - 1 - k;
        if (!offsetOf(latitudes[index], longitudes[index], d, &offset))
            continue;
        result.append({offset, age == 0 ? Newest : age < RecentCount ? Recent : History});
    }
    return result;
}

QString ScatterTrack::angleText(double arcSeconds, char positive, char negative)
{
    // Whole micro-arc-seconds first, so the seconds never round up to "60.000000".
    const qint64 micro = qint64(std::llround(std::fabs(arcSeconds) * 1e6));
    // For example, 144007.2 arc-seconds becomes 144007200000 micro-units, which formats as "N
    // 40°0'7.200000"".
    const qint64 degrees = micro / 3600000000LL;
    const qint64 minutes = micro % 3600000000LL / 60000000LL;
    const qint64 seconds = micro % 60000000LL;
    return QString("%1 %2°%3'%4.%5\"")
        .arg(QChar(arcSeconds < 0 ? negative : positive))
        .arg(degrees)
        .arg(minutes)
        .arg(seconds / 1000000)
        .arg(seconds % 1000000, 6, 10, QChar('0'));
}

QString ScatterTrack::latitudeText() const
{
    return count() ? "Lat:  " + angleText(latitudes[newestIndex()], 'N', 'S') : QString();
}

QString ScatterTrack::longitudeText() const
{
    return count() ? "Lon: " + angleText(longitudes[newestIndex()], 'E', 'W') : QString();
}
