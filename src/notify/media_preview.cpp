// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "notify/media_preview.h"

#include "platform/resolve_file_path.h"
#include "profiles/profile_file.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>

using namespace companion;

namespace {

// A blocking call that waits no longer than what is left of the press. No
// reply (an error, a timeout, no time left) is nothing. With sendLate the
// message still goes out when no time is left, only unanswered.
std::optional<QDBusMessage> callWithin(const QDBusConnection &bus, QDBusMessage message,
                                       const QDeadlineTimer &deadline, bool sendLate = false)
{
    qint64 remaining = deadline.remainingTime();
    if (remaining <= 0 && !sendLate)
        return std::nullopt;
    // A blocking call of 1 ms still puts the message on the wire.
    remaining = std::max<qint64>(remaining, 1);
    message.setAutoStartService(false);
    const QDBusMessage reply = bus.call(message, QDBus::Block, int(remaining));
    if (reply.type() != QDBusMessage::ReplyMessage)
        return std::nullopt;
    return reply;
}

bool companionAnswers(const QDBusConnection &bus, const QDeadlineTimer &deadline)
{
    QDBusMessage ask = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("NameHasOwner"));
    ask << Service;
    const std::optional<QDBusMessage> reply = callWithin(bus, ask, deadline);
    return reply && !reply->arguments().isEmpty() && reply->arguments().first().toBool();
}

// True only when the companion answered true.
bool callCompanion(const QDBusConnection &bus, const QString &method, const QVariantList &arguments,
                   const QDeadlineTimer &deadline, bool sendLate = false)
{
    QDBusMessage message = QDBusMessage::createMethodCall(Service, ObjectPath, Interface, method);
    message.setArguments(arguments);
    const std::optional<QDBusMessage> reply = callWithin(bus, message, deadline, sendLate);
    return reply && !reply->arguments().isEmpty() && reply->arguments().first().toBool();
}

} // namespace

qint16 PlayTheSoundFile(const QString &name)
{
    // One deadline for the whole press: however the companion behaves, the
    // window waits at most this long.
    const QDeadlineTimer deadline(PressTimeLimitMs);

    const QString path = ResolveFilePath(name);
    if (path.isEmpty())
        return 0;
    if (ReadProfileInt(QStringLiteral("kor.ini"), QStringLiteral("MM"), QStringLiteral("USEFILEMANAGER"), 0) == -1)
        return RunWithFileManager(path);

    const QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return 0;
    if (!companionAnswers(bus, deadline)) {
        const QString program = ResolveFilePath(ProgramName);
        if (program.isEmpty())
            return 0;
        QProcess::startDetached(program, {});
        // Asked once more at once; a companion still starting up misses
        // this press.
        if (!companionAnswers(bus, deadline))
            return 0;
    }

    for (const QString &command : Commands) {
        if (!callCompanion(bus, ExecuteMethod, {command}, deadline))
            return 0;
    }
    // The name as the caller gave it, not the resolved path: the companion
    // looks the file up itself. Its answer does not change the outcome, so
    // the name is sent even when the commands used up the time.
    callCompanion(bus, PokeMethod, {SoundItem, name}, deadline, true);
    return -1;
}

qint16 RunWithFileManager(const QString &path)
{
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (!opener.isEmpty()) {
        // An absolute path starts with '/', so no name is taken for an option.
        const QString absolute = QDir::isAbsolutePath(path) ? path : QDir::current().absoluteFilePath(path);
        QProcess::startDetached(opener, {absolute});
    }
    return -1;
}
