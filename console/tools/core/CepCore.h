#ifndef CEPCORE_H
#define CEPCORE_H

#include "Wgs84.h"

#include <QIODevice>
#include <QPoint>
#include <QString>
#include <QVector>
#include <QtGlobal>

#include <atomic>
#include <functional>
#include <vector>

// CEP analysis of a recorded NMEA log: every valid RMC position becomes an east/north offset from
// a reference position; CEP50 and CEP95 are the horizontal errors of rank n/2 and floor(0.95 n).
//
// Lines are read from a byte stream in any pieces; a NUL is an ordinary byte. A line longer than
// MaxLine is judged on its last MaxLine bytes (so buffering stays bounded). In a line holding
// "RMC", the sentence starts at the first '$' followed by a talker and "RMC", so binary bytes in
// front of it do not hide it; its checksum must hold.
class CepScanner
{
public:
    static constexpr int MaxLine = 1 << 16;

    struct Skipped {
        quint64 noSentence = 0; // "RMC" but no "$xxRMC" sentence
        quint64 checksum = 0;   // no '*' with two digits after it, or the sum differs
        quint64 fields = 0;     // under 10 fields, or an empty or unreadable position
        quint64 status = 0;     // status not "A"
        quint64 overlong = 0;   // lines longer than MaxLine
    };

    CepScanner(double refLatDeg, double refLonDeg, double refH);

    void feed(const char *data, qint64 size);
    // The input ended: the last line without a line end is judged too.
    void finish();

    qint64 fixes() const { return qint64(m_error.size()); }
    const Skipped &skipped() const { return m_skipped; }
    const std::vector<float> &east() const { return m_east; }
    const std::vector<float> &north() const { return m_north; }
    // The accepted fixes' horizontal errors, m (in reading order until cep() ranks them).
    const std::vector<double> &errors() const { return m_error; }
    // Memory held per accepted fix.
    static constexpr int BytesPerFix = 2 * sizeof(float) + sizeof(double);

    // Ranks the errors (reorders the internal error list; east/north stay in reading order).
    // Both 0 without fixes.
    void cep(double &cep50, double &cep95);

private:
    void scanLines(const char *begin, const char *end);
    void appendCarry(const char *from, const char *to);
    void judgeCarry();
    void judge(const char *begin, const char *end);

    Wgs84::EnuFrame m_frame;
    std::vector<float> m_east, m_north;
    std::vector<double> m_error;
    Skipped m_skipped;
    std::vector<char> m_carry; // the unfinished line, at most MaxLine bytes
    bool m_carryOverlong = false;
};

// Reads a whole log into the scanner in large pieces, then finishes it. stop (may be null) is
// checked before every piece; progress (may be empty) gets the bytes read so far after each.
enum class CepReadResult { Done, Cancelled, ReadError };
CepReadResult cepReadAll(QIODevice &in, CepScanner &scanner, const std::atomic<bool> *stop,
                         const std::function<void(qint64)> &progress);

// A reference coordinate typed by the user: a number (C locale, surrounding blanks allowed)
// within [-limit, limit]. Text that is not a number is refused like a value out of range.
bool cepReference(const QString &text, double limit, double *value);

// The plot's marks: one per pixel of a w x h view, computed once for all fixes. The range
// is 2 x CEP95 metres across half the view less 20 pixels; 1 m when CEP95 is 0.
QVector<QPoint> cepMarks(const std::vector<float> &east, const std::vector<float> &north, double cep95, int w,
                         int h);
double cepPlotRange(double cep95);

#endif // CEPCORE_H
