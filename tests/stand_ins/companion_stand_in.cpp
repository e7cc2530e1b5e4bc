// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A stand-in for the suite's companion multimedia program, for tests: owns
// the companion's service on the session bus and records every request.
//
//   companion_stand_in LOGFILE [--refuse | --hang | --slow MS]
//
// Each Execute appends "Execute <command>" to LOGFILE and each Poke
// "Poke <item> <data>", before the answer is sent. The answer is true;
// with --refuse it is false; with --hang no answer is ever sent; with --slow
// every answer (true) comes MS milliseconds late. Prints "ready" once the
// service is owned.

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusError>
#include <QDBusMessage>
#include <QFile>
#include <QTimer>

#include <cstdio>

class StandInCompanion : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.quenmark.Dde")
public:
    enum class Answer { Yes, No, Never, Late };
    StandInCompanion(QString log, Answer answer, int delayMs = 0)
        : m_log(std::move(log)), m_answer(answer), m_delayMs(delayMs)
    {
    }

public slots:
    bool Execute(const QString &command) { return answer(QStringLiteral("Execute ") + command); }
    bool Poke(const QString &item, const QString &data)
    {
        return answer(QStringLiteral("Poke ") + item + u' ' + data);
    }

private:
    bool answer(const QString &line)
    {
        QFile log(m_log);
        if (log.open(QIODevice::Append))
            log.write(line.toUtf8() + '\n');
        log.close();
        if (m_answer == Answer::Never)
            setDelayedReply(true); // and never reply
        if (m_answer == Answer::Late) {
            setDelayedReply(true);
            const QDBusMessage reply = message().createReply(true);
            QDBusConnection bus = connection();
            QTimer::singleShot(m_delayMs, this, [bus, reply]() mutable { bus.send(reply); });
        }
        return m_answer == Answer::Yes;
    }

    QString m_log;
    Answer m_answer;
    int m_delayMs;
};

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty()) {
        std::fprintf(stderr, "usage: companion_stand_in LOGFILE [--refuse | --hang | --slow MS]\n");
        return 2;
    }
    const QString log = args.takeFirst();
    StandInCompanion::Answer answer = StandInCompanion::Answer::Yes;
    if (args.contains(QStringLiteral("--refuse")))
        answer = StandInCompanion::Answer::No;
    if (args.contains(QStringLiteral("--hang")))
        answer = StandInCompanion::Answer::Never;
    int delayMs = 0;
    if (const qsizetype slow = args.indexOf(QStringLiteral("--slow")); slow >= 0 && slow + 1 < args.size()) {
        answer = StandInCompanion::Answer::Late;
        delayMs = args[slow + 1].toInt();
    }
    StandInCompanion companion(log, answer, delayMs);
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.registerObject(QStringLiteral("/System"), &companion, QDBusConnection::ExportAllSlots)
        || !bus.registerService(QStringLiteral("com.quenmark.DODID"))) {
        std::fprintf(stderr, "cannot own the companion's service: %s\n", qPrintable(bus.lastError().message()));
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    return app.exec();
}

#include "companion_stand_in.moc"
