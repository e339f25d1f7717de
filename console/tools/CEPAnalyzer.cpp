/*
 * Runs one CEP pass on the worker thread. cepReadAll feeds the open log to a CepScanner built on
 * the reference and reports the bytes read as it goes. On a complete read, the count, both CEP
 * values and the marks for viewSize go into m_outcome before cepResultReady fires.
 */
#include "CEPAnalyzer.h"

#include <QFile>

void CEPAnalyzer::analyz(QFile *file, double refLat, double refLon, double refAlt, QSize viewSize)
{
    m_outcome = Outcome();
    const qint64 fileSize = file->size();
    int lastPercent = 0;
    CepScanner scanner(refLat, refLon, refAlt);
    const CepReadResult read = cepReadAll(*file, scanner, &m_stop, [&](qint64 readBytes) {
        // Percent of the file read: 512 of 2048 bytes gives 25, and an empty file counts as 100.
        // It is emitted only when it rises.
        const int percent = fileSize > 0 ? int(readBytes * 100 / fileSize) : 100;
        if (percent > lastPercent) {
            lastPercent = percent;
            emit updateRateOfProgress(percent);
        }
    });
    const QString readError = file->errorString();
    file->close();
    // Any other result leaves status at the Outcome default, Cancelled, with an empty plot.
    if (read == CepReadResult::Done) {
        m_outcome.status = Finished;
        m_outcome.plot.fixes = scanner.fixes();
        scanner.cep(m_outcome.plot.cep50, m_outcome.plot.cep95);
        m_outcome.plot.marks = cepMarks(scanner.east(), scanner.north(), m_outcome.plot.cep95,
                                        viewSize.width(), viewSize.height());
        m_outcome.skipped = scanner.skipped();
    } else if (read == CepReadResult::ReadError) {
        m_outcome.status = ReadFailed;
        m_outcome.error = readError;
    }
    emit cepResultReady(read == CepReadResult::Done);
}

void CEPAnalyzer::stop()
{
    m_stop = true;
}
