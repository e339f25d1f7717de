#include "MachineId.h"

#include <QNetworkInterface>

QString currentMachineId()
{
    QString id;
    const auto interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &netInterface : interfaces) {
        const auto flags = netInterface.flags();
        if (!flags.testFlag(QNetworkInterface::IsUp) || !flags.testFlag(QNetworkInterface::IsRunning) ||
            flags.testFlag(QNetworkInterface::IsLoopBack))
            continue;
        // Tunnels and some virtual links have no address, or an all-zero one; they say nothing
        // about the machine.
        const QString address = netInterface.hardwareAddress();
        if (address.isEmpty() || address == QLatin1String("00:00:00:00:00:00"))
            continue;
        id = address;
    }
    return id;
}
