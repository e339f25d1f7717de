#ifndef CCT_H
#define CCT_H

// PROJ's cct as the reference for geodesy: runs it on a list of "lon lat h" rows and returns
// its output rows. Tests that use it skip when cct is missing, except under CI.

#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QVector>

#include <array>

using CctRow = std::array<double, 3>;

inline QString cctPath()
{
    return QStandardPaths::findExecutable(QStringLiteral("cct"));
}

// Empty on failure. args are the pipeline after the program name, e.g. {"+proj=cart", "+ellps=WGS84"}.
inline QVector<CctRow> runCct(const QStringList &args, const QVector<CctRow> &rows)
{
    QVector<CctRow> out;
    QProcess p;
    p.start(cctPath(), QStringList{"-d", "9"} + args);
    if (!p.waitForStarted(5000))
        return out;
    QByteArray input;
    for (const CctRow &r : rows)
        input += QByteArray::number(r[0], 'f', 12) + ' ' + QByteArray::number(r[1], 'f', 12) + ' ' +
                 QByteArray::number(r[2], 'f', 6) + " 0\n";
    p.write(input);
    p.closeWriteChannel();
    if (!p.waitForFinished(60000))
        return out;
    for (const QByteArray &line : p.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> f = line.simplified().split(' ');
        if (f.size() >= 3)
            out.append({f[0].toDouble(), f[1].toDouble(), f[2].toDouble()});
    }
    if (out.size() != rows.size())
        out.clear();
    return out;
}

#define SKIP_WITHOUT_CCT()                                                                                   \
    do {                                                                                                     \
        if (cctPath().isEmpty()) {                                                                           \
            if (qgetenv("CI") == "true")                                                                     \
                QFAIL("cct (proj-bin) is missing");                                                          \
            QSKIP("cct (proj-bin) is not installed");                                                        \
        }                                                                                                    \
    } while (0)

#endif // CCT_H
