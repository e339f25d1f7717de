#ifndef EVENTCOUNTER_H
#define EVENTCOUNTER_H

#include <QEvent>
#include <QObject>

// Counts the events of one type that reach the objects it is installed on.
class EventCounter : public QObject
{
public:
    explicit EventCounter(QEvent::Type type) : m_type(type) {}
    int count() const { return m_count; }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        m_count += event->type() == m_type;
        return false;
    }

private:
    QEvent::Type m_type;
    int m_count = 0;
};

#endif // EVENTCOUNTER_H
