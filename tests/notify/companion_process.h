// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Runs the stand-in companion for a test, reads what it recorded, and writes
// the small programs a test puts on PATH in place of dodid and xdg-open.

#include "notify/media_preview.h"

#include "test_support.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QFile>
#include <QProcess>
#include <QStringList>

#include <csignal>

class CompanionProcess
{
public:
    // options: "--refuse", "--hang" or "--slow" and milliseconds, or nothing.
    bool start(const QString &logFile, const QStringList &options = {})
    {
        m_log = logFile;
        m_process.start(QStringLiteral(STAND_IN_COMPANION), QStringList{logFile} + options);
        return m_process.waitForStarted(5000) && m_process.waitForReadyRead(5000)
               && m_process.readAllStandardOutput().contains("ready");
    }
    ~CompanionProcess()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

private:
    QProcess m_process;
    QString m_log;
};

namespace companiontest {

inline QStringList lines(const QString &log)
{
    QFile f(log);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

// What a press that reached the companion leaves in its log.
inline QStringList fullConversation(const QString &name)
{
    return {QStringLiteral("Execute [LOAD kor]"), QStringLiteral("Execute [FLOAT=TRUE]"),
            QStringLiteral("Execute [RECORDOPTION=TRUE]"), QStringLiteral("Poke SoundFile ") + name};
}

// The process id of whoever owns the companion's service; 0 for nobody.
inline uint serviceOwnerPid()
{
    QDBusMessage ask = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetConnectionUnixProcessID"));
    ask << companion::Service;
    const QDBusMessage reply = QDBusConnection::sessionBus().call(ask, QDBus::Block, 5000);
    return reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()
               ? reply.arguments().first().toUInt()
               : 0;
}

// Ends a companion the program started on its own (it is not our child).
inline void endServiceOwner()
{
    if (const uint pid = serviceOwnerPid())
        ::kill(pid_t(pid), SIGKILL);
}

inline bool writeScript(const QString &path, const QByteArray &body)
{
    return testsupport::writeBytes(path, "#!/bin/sh\n" + body)
           && QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner | QFile::ExeGroup
                                              | QFile::ExeOther);
}

// An xdg-open that records its arguments, each followed by a NUL byte, in
// log (written whole, so that a reader never sees half of it).
inline bool writeXdgOpen(const QString &folder, const QString &log)
{
    const QByteArray quoted = '\'' + log.toUtf8() + '\'';
    return writeScript(folder + QStringLiteral("/xdg-open"),
                       "log=" + quoted + "\n: > \"$log.part\"\n"
                       "for a in \"$@\"; do printf '%s\\0' \"$a\" >> \"$log.part\"; done\n"
                       "/bin/mv \"$log.part\" \"$log\"\n");
}

// A dodid that starts the stand-in companion after a short pause (so that
// it cannot own the service before the press asks again), recording into log.
inline bool writeDodid(const QString &folder, const QString &log)
{
    return writeScript(folder + QStringLiteral("/dodid"),
                       "/bin/sleep 0.5\nexec '" STAND_IN_COMPANION "' '" + log.toUtf8() + "' >/dev/null\n");
}

inline QStringList recordedArguments(const QString &log)
{
    QFile f(log);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList args;
    const QList<QByteArray> parts = f.readAll().split('\0');
    for (qsizetype i = 0; i + 1 < parts.size(); ++i) // the last part follows the final NUL
        args << QString::fromUtf8(parts[i]);
    return args;
}

} // namespace companiontest
