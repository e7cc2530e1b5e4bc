// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Runs the stand-in toolbar manager for a test and reads what it recorded.

#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusReply>
#include <QFile>
#include <QProcess>
#include <QStringList>

class ManagerProcess
{
public:
    bool start(const QString &logFile, const QStringList &watched)
    {
        m_log = logFile;
        m_process.start(QStringLiteral(STAND_IN_MANAGER), QStringList{logFile} + watched);
        return m_process.waitForStarted(5000) && m_process.waitForReadyRead(5000)
               && m_process.readAllStandardOutput().contains("ready");
    }
    ~ManagerProcess()
    {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
    // The number of messages received, asked after everything sent before.
    int receivedCount() const
    {
        QDBusInterface manager(QStringLiteral("com.quenmark.DIREROZODOVOV"), QStringLiteral("/DOVEREVU"),
                               QStringLiteral("com.quenmark.ToolbarManager"));
        const QDBusReply<int> reply = manager.call(QStringLiteral("ReceivedCount"));
        return reply.isValid() ? reply.value() : -1;
    }
    QStringList lines() const
    {
        QFile f(m_log);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }

private:
    QProcess m_process;
    QString m_log;
};
