// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "notify/toolbar_manager.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>

using namespace toolbarmanager;

bool NotifyToolbarManager()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface())
        return false;
    if (!bus.interface()->isServiceRegistered(Service).value())
        return false;

    QDBusMessage message = QDBusMessage::createMethodCall(Service, ObjectPath, Interface, Method);
    message << ReloadCode << MainAtom;
    message.setAutoStartService(false);
    if (!bus.send(message))
        return false;
    // send() only queues the message; a blocking round trip to the bus makes
    // sure it has left before the program may exit.
    bus.interface()->isServiceRegistered(Service);
    return true;
}
