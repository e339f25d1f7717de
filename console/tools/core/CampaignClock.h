#ifndef CAMPAIGNCLOCK_H
#define CAMPAIGNCLOCK_H

#include <QDateTime>
#include <QHash>
#include <QObject>

#include <functional>

// Time as a TTFF campaign sees it: monotonic milliseconds for every interval, the wall clock only
// for what is written down, and one-shot timers. The program uses SystemCampaignClock; tests drive
// a fake one, so a whole series runs in no time and to the millisecond.
class CampaignClock
{
public:
    virtual ~CampaignClock() = default;
    virtual qint64 monotonicMs() const = 0;
    virtual QDateTime wallTime() const = 0;
    // Runs `fire` once after `ms`; returns an id for cancel(). Ids are never reused.
    virtual int startOneShot(int ms, std::function<void()> fire) = 0;
    virtual void cancel(int id) = 0;
};

class SystemCampaignClock : public QObject, public CampaignClock
{
public:
    explicit SystemCampaignClock(QObject *parent = nullptr);
    qint64 monotonicMs() const override;
    QDateTime wallTime() const override;
    int startOneShot(int ms, std::function<void()> fire) override;
    void cancel(int id) override;

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    struct Pending {
        int id;
        std::function<void()> fire;
    };
    QHash<int, Pending> pending; // by Qt's timer id, which Qt reuses
    int lastId = 0;
};

#endif // CAMPAIGNCLOCK_H
