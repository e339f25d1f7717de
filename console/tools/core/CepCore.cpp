/*
 * Turns a byte stream of NMEA text into accepted RMC fixes and ranks their errors. feed() splits
 * each piece into three parts: the bytes that finish the carried line, a run of complete lines
 * scanned in place, and a new carry. finish() judges a last line that has no '\n'. judge() finds
 * the sentence, checks its checksum, fields and status, converts the position and stores its east
 * and north offsets from the reference. cep() ranks the errors by selection, cepMarks() reduces
 * the offsets to plot pixels, and cepReadAll() drives feed() and finish() over a device.
 */
#include "CepCore.h"

#include "FieldScan.h"
#include "NmeaSum.h"

#include <algorithm>
#include <cmath>
#include <cstring>

CepScanner::CepScanner(double refLatDeg, double refLonDeg, double refH) : m_frame(refLatDeg, refLonDeg, refH)
{
}

void CepScanner::feed(const char *data, qint64 size)
{
    const char *p = data;
    const char *const end = data + size;
    if (p >= end)
        return;
    // A line is still open, so the bytes up to the first '\n' complete it. If the piece holds no
    // '\n', the whole piece joins the carry and nothing is judged yet.
    if (!m_carry.empty() || m_carryOverlong) {
        const char *nl = static_cast<const char *>(std::memchr(p, '\n', size_t(end - p)));
        appendCarry(p, nl ? nl : end);
        if (!nl)
            return;
        judgeCarry();
        p = nl + 1;
    }
    // Everything up to the last '\n' is whole lines, scanned without copying. The bytes after it
    // become the new carry, which may be empty.
    const char *last = p < end ? static_cast<const char *>(memrchr(p, '\n', size_t(end - p))) : nullptr;
    if (last) {
        scanLines(p, last + 1);
        p = last + 1;
    }
    appendCarry(p, end);
}

void CepScanner::appendCarry(const char *from, const char *to)
{
    // Only the last MaxLine bytes of a line are kept. Example with MaxLine 65536: a 70000-byte
    // piece drops the carry and keeps its own last 65536 bytes. A 60000-byte carry plus 10000 new
    // bytes erases the first 4464 carry bytes.
    if (to - from > MaxLine) {
        m_carryOverlong = true;
        m_carry.clear();
        from = to - MaxLine;
    } else if (qint64(m_carry.size()) + (to - from) > MaxLine) {
        m_carryOverlong = true;
        m_carry.erase(m_carry.begin(), m_carry.begin() + (qint64(m_carry.size()) + (to - from) - MaxLine));
    }
    m_carry.insert(m_carry.end(), from, to);
}

void CepScanner::judgeCarry()
{
    const char *b = m_carry.data();
    const char *e = b + m_carry.size();
    // An overlong line is counted only when its kept tail still holds "RMC", the same rule
    // scanLines applies.
    if (m_carryOverlong && memmem(b, m_carry.size(), "RMC", 3))
        ++m_skipped.overlong;
    judge(b, e);
    m_carry.clear();
    m_carryOverlong = false;
}

void CepScanner::finish()
{
    // Without this call a final line that lacks '\n' would never be judged.
    if (!m_carry.empty())
        judgeCarry();
    m_carry.clear();
    m_carryOverlong = false;
}

// Complete lines in [begin, end) (end is just past a '\n'). Only lines holding "RMC" matter, so
// the search runs over the whole block and each hit's line is then found around it.
void CepScanner::scanLines(const char *begin, const char *end)
{
    const char *p = begin;
    while (p < end) {
        const char *hit = static_cast<const char *>(memmem(p, size_t(end - p), "RMC", 3));
        if (!hit)
            return;
        // The line starts just after the last '\n' before the hit. Otherwise it starts at p, which
        // is always a line start: either the block start or just past a '\n'.
        const char *lineStart =
            hit > p ? static_cast<const char *>(memrchr(p, '\n', size_t(hit - p))) : nullptr;
        lineStart = lineStart ? lineStart + 1 : p;
        // end is just past a '\n', so a '\n' at or after the hit always exists.
        const char *lineEnd = static_cast<const char *>(std::memchr(hit, '\n', size_t(end - hit)));
        if (lineEnd - lineStart > MaxLine) {
            // Judged on its last MaxLine bytes, as a line read in pieces would be.
            const char *tail = lineEnd - MaxLine;
            if (memmem(tail, size_t(lineEnd - tail), "RMC", 3)) {
                ++m_skipped.overlong;
                judge(tail, lineEnd);
            }
        } else {
            judge(lineStart, lineEnd);
        }
        // The scan resumes after this line, so a line holding "RMC" several times is judged once.
        p = lineEnd + 1;
    }
}

void CepScanner::judge(const char *begin, const char *end)
{
    // Lines without "RMC" are ignored without being counted as skipped.
    if (!memmem(begin, size_t(end - begin), "RMC", 3))
        return;
    const char *dollar = nullptr;
    // In a line with a binary byte, then "$GPGGA…", then "$GNRMC,…", the first '$' fails the test
    // and the search goes on to "$GNRMC". The two talker bytes are not checked.
    for (const char *p = begin; p < end; ++p) {
        p = static_cast<const char *>(std::memchr(p, '$', size_t(end - p)));
        if (!p)
            break;
        if (end - p >= 6 && std::memcmp(p + 3, "RMC", 3) == 0) {
            dollar = p;
            break;
        }
    }
    if (!dollar) {
        ++m_skipped.noSentence;
        return;
    }
    if (!NmeaSum::holds(dollar, end)) {
        ++m_skipped.checksum;
        return;
    }
    // holds() succeeded, so this '*' has two bytes after it and stop = star + 3 stays inside the
    // line.
    const char *star = static_cast<const char *>(std::memchr(dollar, '*', size_t(end - dollar)));
    // Fields at ',' of the text up to the checksum; the last one holds "*HH".
    const char *field[13];
    const char *fieldEnd[13];
    int count = 0;
    const char *f = dollar;
    const char *const stop = star + 3;
    // Fields split at commas, at most 13 recorded. For "$GPRMC,123519,A,4807.038,N,01131.000,E,…"
    // field 2 is the status, 3 and 4 the latitude and its hemisphere, and 5 and 6 the longitude
    // and its hemisphere.
    while (count < 13) {
        const char *comma = static_cast<const char *>(std::memchr(f, ',', size_t(stop - f)));
        field[count] = f;
        fieldEnd[count] = comma ? comma : stop;
        ++count;
        if (!comma)
            break;
        f = comma + 1;
    }
    if (count < 10 || field[3] == fieldEnd[3] || field[5] == fieldEnd[5]) {
        ++m_skipped.fields;
        return;
    }
    // The status passes when its field contains an 'A' anywhere.
    if (!std::memchr(field[2], 'A', size_t(fieldEnd[2] - field[2]))) {
        ++m_skipped.status;
        return;
    }
    bool latOk = false, lonOk = false;
    const double latRaw = FieldScan::partToDouble(field[3], fieldEnd[3], &latOk);
    const double lonRaw = FieldScan::partToDouble(field[5], fieldEnd[5], &lonOk);
    if (!latOk || !lonOk) {
        ++m_skipped.fields;
        return;
    }
    // Positions come as ddmm.mmmm. For example, 4807.038 gives 48 degrees plus 7.038/60, which is
    // 48.1173 degrees.
    const double latDeg = std::floor(latRaw / 100.0);
    const double lonDeg = std::floor(lonRaw / 100.0);
    double lat = latDeg + (latRaw - latDeg * 100.0) / 60.0;
    double lon = lonDeg + (lonRaw - lonDeg * 100.0) / 60.0;
    if (std::memchr(field[4], 'S', size_t(fieldEnd[4] - field[4])))
        lat = -lat;
    if (std::memchr(field[6], 'W', size_t(fieldEnd[6] - field[6])))
        lon = -lon;
    // The fix is placed at height 0. Its east and north offsets from the reference give the
    // horizontal error.
    const Wgs84::Enu d = m_frame.offset(Wgs84::toEcef(lat, lon, 0.0));
    const double error = std::sqrt(d.east * d.east + d.north * d.north);
    if (!std::isfinite(error)) {
        ++m_skipped.fields; // digits beyond any coordinate
        return;
    }
    // East and north are kept as float to save memory (see BytesPerFix). The error stays double
    // for ranking.
    m_east.push_back(float(d.east));
    m_north.push_back(float(d.north));
    m_error.push_back(error);
}

void CepScanner::cep(double &cep50, double &cep95)
{
    cep50 = cep95 = 0.0;
    const size_t n = m_error.size();
    if (n == 0)
        return;
    // With n = 10, i50 is 5 and i95 is 9. With n = 1 both are 0. i95 is never below i50 and always
    // below n, so both selections stay in range.
    const size_t i50 = n / 2;
    const size_t i95 = n * 95 / 100;
    std::nth_element(m_error.begin(), m_error.begin() + i50, m_error.end());
    cep50 = m_error[i50];
    // Everything after rank n/2 is not smaller, so the second selection needs only that part.
    std::nth_element(m_error.begin() + i50, m_error.begin() + i95, m_error.end());
    cep95 = m_error[i95];
}

double cepPlotRange(double cep95)
{
    // The 1 m fallback keeps cepMarks from dividing by 0 when there are no fixes or every error is
    // 0.
    return cep95 > 0.0 ? 2.0 * cep95 : 1.0;
}

QVector<QPoint> cepMarks(const std::vector<float> &east, const std::vector<float> &north, double cep95, int w,
                         int h)
{
    QVector<QPoint> marks;
    if (w <= 0 || h <= 0)
        return marks;
    const int cx = w / 2, cy = h / 2;
    const double range = cepPlotRange(cep95);
    // Example: a 400 x 300 view has its centre at (200, 150) and spans 180 x 130 pixels for the
    // range. With CEP95 5 m the range is 10 m, so a fix 10 m east lands at x = 380.
    const double gx = cx - 20, gy = cy - 20;
    // One flag per pixel, so a pixel gets at most one mark however many fixes fall on it.
    std::vector<bool> seen(size_t(w) * size_t(h), false);
    for (size_t i = 0; i < east.size(); ++i) {
        const double x = cx + east[i] / range * gx;
        const double y = cy - north[i] / range * gy;
        // Testing in double first keeps NaN and huge values away from the int conversion. A value
        // in (-1, 0) truncates to pixel 0.
        if (!(x > -1.0 && x < w && y > -1.0 && y < h))
            continue; // off the view (or not a number)
        const int px = int(x), py = int(y);
        if (px < 0 || py < 0)
            continue;
        const size_t k = size_t(py) * size_t(w) + size_t(px);
        if (!seen[k]) {
            seen[k] = true;
            marks.append(QPoint(px, py));
        }
    }
    return marks;
}

bool cepReference(const QString &text, double limit, double *value)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    // isfinite refuses infinities or NaN should the conversion yield them.
    if (!ok || !std::isfinite(v) || v < -limit || v > limit)
        return false;
    *value = v;
    return true;
}

CepReadResult cepReadAll(QIODevice &in, CepScanner &scanner, const std::atomic<bool> *stop,
                         const std::function<void(qint64)> &progress)
{
    // The device is read in 8 MiB pieces, so stop is checked at least once per 8 MiB.
    constexpr qint64 Piece = 8 << 20;
    std::vector<char> buffer(Piece);
    qint64 total = 0;
    for (;;) {
        if (stop && stop->load(std::memory_order_relaxed))
            return CepReadResult::Cancelled;
        const qint64 got = in.read(buffer.data(), Piece);
        // A read error returns without finish(), so the carried line is not judged.
        if (got < 0)
            return CepReadResult::ReadError;
        // A read of 0 bytes ends the loop, and finish() then judges the last line.
        if (got == 0)
            break;
        scanner.feed(buffer.data(), got);
        total += got;
        if (progress)
            progress(total);
    }
    scanner.finish();
    return CepReadResult::Done;
}
