// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A stand-in for the host's toolbar manager, for tests: owns the manager's
// service on the session bus and records every message it receives.
//
//   toolbar_manager_stand_in LOGFILE [WATCHED_FILE ...]
//
// Each message appends one line to LOGFILE: the code, the atom text, then for
// each watched file the SHA-1 of its bytes at the moment the message arrived
// ("missing" when absent). Prints "ready" once the service is owned.

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDBusConnection>
#include <QDBusError>
#include <QFile>
#include <QTextStream>

#include <cstdio>

class StandInManager : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.quenmark.ToolbarManager")
public:
    StandInManager(QString log, QStringList watched) : m_log(std::move(log)), m_watched(std::move(watched)) {}

public slots:
    void QuenmarkMGRMessage(int wParam, const QString &atom)
    {
        QStringList fields{QString::number(wParam), atom};
        for (const QString &path : m_watched) {
            QFile f(path);
            fields << (f.open(QIODevice::ReadOnly)
                           ? QString::fromLatin1(QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1).toHex())
                           : QStringLiteral("missing"));
        }
        QFile log(m_log);
        if (log.open(QIODevice::Append)) {
            log.write(fields.join(u' ').toUtf8() + '\n');
        }
        ++m_count;
    }
    // Answered in order after every message sent before it by the same peer.
    int ReceivedCount() const { return m_count; }

private:
    QString m_log;
    QStringList m_watched;
    int m_count = 0;
};

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty()) {
        std::fprintf(stderr, "usage: toolbar_manager_stand_in LOGFILE [WATCHED_FILE ...]\n");
        return 2;
    }
    const QString log = args.takeFirst();
    StandInManager manager(log, args);
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.registerObject(QStringLiteral("/DOVEREVU"), &manager, QDBusConnection::ExportAllSlots)
        || !bus.registerService(QStringLiteral("com.quenmark.DIREROZODOVOV"))) {
        std::fprintf(stderr, "cannot own the manager's service: %s\n",
                     qPrintable(bus.lastError().message()));
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    return app.exec();
}

#include "toolbar_manager_stand_in.moc"
