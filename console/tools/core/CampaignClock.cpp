/*
 * Runs one-shot timers on Qt's event loop. Each timer is a precise QObject timer whose Qt id maps
 * to an increasing id of its own and a callback.
 */
#include "CampaignClock.h"

#include "ReceiverState.h"

#include <QTimerEvent>

SystemCampaignClock::SystemCampaignClock(QObject *parent) : QObject(parent) {}

qint64 SystemCampaignClock::monotonicMs() const
{
    return ::monotonicMs();
}

QDateTime SystemCampaignClock::wallTime() const
{
    return QDateTime::currentDateTime();
}

int SystemCampaignClock::startOneShot(int ms, std::function<void()> fire)
{
    const int timer = startTimer(ms, Qt::PreciseTimer);
    pending.insert(timer, {++lastId, std::move(fire)});
    return lastId;
}

void SystemCampaignClock::cancel(int id)
{
    // Searches by its own id. An unknown id, or one that has already fired, does nothing.
    for (auto it = pending.begin(); it != pending.end(); ++it) {
        if (it->id == id) {
            killTimer(it.key());
            pending.erase(it);
            return;
        }
    }
}

void SystemCampaignClock::timerEvent(QTimerEvent *event)
{
    const int timer = event->timerId();
    // The timer is killed and taken out of the map before fire() runs, because Qt may reuse the id
    // for a timer that fire() itself starts.
    killTimer(timer);
    const Pending p = pending.take(timer);
    if (p.fire)
        p.fire();
}
