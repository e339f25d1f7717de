#ifndef MACHINEID_H
#define MACHINEID_H

#include <QString>

// Hardware address of the last network interface that is up, running, not a loopback and
// has a hardware address; empty when there is none. Settings written on another machine are
// recognised by it.
QString currentMachineId();

#endif // MACHINEID_H
