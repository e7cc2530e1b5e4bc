// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/default_application.h"

#include "test_support.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

using testsupport::EnvironmentGuard;
using testsupport::writeBytes;

namespace {

QByteArray entry(const QByteArray &name, const QByteArray &exec, const QByteArray &extra = {})
{
    return "[Desktop Entry]\nType=Application\nName=" + name + "\nExec=" + exec + "\n" + extra;
}

QStringList linesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts) : QStringList();
}

// The XDG variables that name where associations and entries are looked up,
// each a folder below root.
void pointXdgAt(const QString &root, const std::function<void(const char *, const QString &)> &set)
{
    set("XDG_CONFIG_HOME", root + QStringLiteral("/config"));
    set("XDG_CONFIG_DIRS", root + QStringLiteral("/sysconfig"));
    set("XDG_DATA_HOME", root + QStringLiteral("/data"));
    set("XDG_DATA_DIRS", root + QStringLiteral("/sysdata"));
}

} // namespace

class TestDefaultApplication : public QObject
{
    Q_OBJECT
    // This process's own XDG folders. GIO takes their names from the
    // environment once, at its first lookup, so they are set before it and
    // never changed; the lookups of the table below run in processes of
    // their own.
    QTemporaryDir m_xdg;
    std::vector<std::unique_ptr<EnvironmentGuard>> m_env;

    QString xdg(const QString &relative) const { return m_xdg.filePath(relative); }

    // Makes id the default for image/bmp here, and waits until this
    // process's lookups give it: GIO sees a change a moment after it is made.
    std::optional<ApplicationLaunch> registerDefault(const QByteArray &id, const QByteArray &entryText)
    {
        if (!writeBytes(xdg(QStringLiteral("sysdata/applications/") + QString::fromUtf8(id)), entryText)
            || !writeBytes(xdg(QStringLiteral("config/mimeapps.list")), "[Default Applications]\nimage/bmp=" + id + "\n"))
            return std::nullopt;
        auto launch = settled(QString::fromUtf8(id));
        if (!launch || launch->desktopId != QString::fromUtf8(id))
            return std::nullopt;
        return launch;
    }

    // The lookup once it gives id (nothing for an empty id), within 5 s.
    std::optional<ApplicationLaunch> settled(const QString &id)
    {
        QElapsedTimer clock;
        clock.start();
        for (;;) {
            auto launch = DefaultApplicationFor(QStringLiteral("image/bmp"), xdg(QStringLiteral("work.bmp")));
            if ((launch ? launch->desktopId : QString()) == id || clock.elapsed() > 5000)
                return launch;
            QTest::qWait(5);
        }
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_xdg.isValid());
        pointXdgAt(m_xdg.path(), [this](const char *name, const QString &value) {
            m_env.push_back(std::make_unique<EnvironmentGuard>(name, value.toUtf8()));
            QVERIFY(QDir().mkpath(value));
        });
        m_env.push_back(std::make_unique<EnvironmentGuard>("XDG_CURRENT_DESKTOP"));
        m_env.back()->unset();
    }

    // Which application is the default for image/bmp, given the files (path
    // relative to a fresh XDG world, then content, in pairs): "id<TAB>name",
    // empty when there is none. Each lookup runs in a process of its own on
    // that world alone, so the machine's own registrations play no part.
    void chooses_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("expected");

        const QStringList abc{"sysdata/applications/a.desktop", entry("A", "true %f"),
                              "sysdata/applications/b.desktop", entry("B", "true %f"),
                              "sysdata/applications/c.desktop", entry("C", "true %f")};
        const QString hidden = entry("X", "true %f", "Hidden=true\n");

        QTest::newRow("the user's list before the system's")
            << abc
                   + QStringList{"config/mimeapps.list", "[Default Applications]\nimage/bmp=b.desktop\n",
                                 "sysdata/applications/mimeapps.list", "[Default Applications]\nimage/bmp=a.desktop\n"}
            << "b.desktop\tB";
        QTest::newRow("what installed entries say they open")
            << abc + QStringList{"sysdata/applications/mimeinfo.cache", "[MIME Cache]\nimage/bmp=c.desktop;\n"}
            << "c.desktop\tC";
        QTest::newRow("an application of the type's parent")
            << abc
                   + QStringList{"sysdata/mime/subclasses", "image/bmp image/x-palix-parent\n", "config/mimeapps.list",
                                 "[Default Applications]\nimage/x-palix-parent=c.desktop\n"}
            << "c.desktop\tC";
        QTest::newRow("a hidden default: the next application of the type")
            << abc
                   + QStringList{"sysdata/applications/x.desktop", hidden, "config/mimeapps.list",
                                 "[Default Applications]\nimage/bmp=x.desktop\n[Added Associations]\nimage/bmp=c.desktop\n"}
            << "c.desktop\tC";
        QTest::newRow("a hidden default alone: none")
            << abc
                   + QStringList{"sysdata/applications/x.desktop", hidden, "config/mimeapps.list",
                                 "[Default Applications]\nimage/bmp=x.desktop\n"}
            << "";
        QTest::newRow("the user's hidden copy hides the system's entry")
            << abc
                   + QStringList{"data/applications/x.desktop", hidden, "sysdata/applications/x.desktop",
                                 entry("X", "true %f"), "config/mimeapps.list",
                                 "[Default Applications]\nimage/bmp=x.desktop\n[Added Associations]\nimage/bmp=b.desktop\n"}
            << "b.desktop\tB";
        QTest::newRow("the user's copy of an entry wins")
            << abc
                   + QStringList{"data/applications/x.desktop", entry("Mine", "true %f"),
                                 "sysdata/applications/x.desktop", entry("X", "true %f"), "config/mimeapps.list",
                                 "[Default Applications]\nimage/bmp=x.desktop\n"}
            << "x.desktop\tMine";
        QTest::newRow("a program that is not there: the next default")
            << abc
                   + QStringList{"sysdata/applications/x.desktop", entry("X", "/nonexistent/paint %f"),
                                 "config/mimeapps.list", "[Default Applications]\nimage/bmp=x.desktop;b.desktop\n"}
            << "b.desktop\tB";
        QTest::newRow("an application of another type only: none")
            << abc + QStringList{"config/mimeapps.list", "[Default Applications]\nimage/png=a.desktop\n"} << "";
    }
    void chooses()
    {
        QFETCH(QStringList, files);
        QFETCH(QString, expected);
        QTemporaryDir world;
        QVERIFY(world.isValid());
        QCOMPARE(files.size() % 2, 0);
        for (int i = 0; i < files.size(); i += 2)
            QVERIFY(writeBytes(world.filePath(files[i]), files[i + 1].toUtf8()));

        QProcess probe;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        pointXdgAt(world.path(), [&env](const char *name, const QString &value) { env.insert(name, value); });
        env.remove(QStringLiteral("XDG_CURRENT_DESKTOP"));
        probe.setProcessEnvironment(env);
        probe.start(QStringLiteral(PROBE), {QStringLiteral("image/bmp")});
        QVERIFY(probe.waitForFinished(30000));
        QCOMPARE(probe.exitCode(), 0);
        QCOMPARE(QString::fromUtf8(probe.readAllStandardOutput()).trimmed(), expected);
    }

    // The program starts on the file as one argument, whatever its name
    // holds, with the entry's quoted arguments, and is reported ended when
    // it ends.
    void startsOnTheFileAsOneArgument()
    {
        QVERIFY(QDir().mkpath(xdg(QStringLiteral("my editors"))));
        const QString program = xdg(QStringLiteral("my editors/paint it"));
        QVERIFY(QFile::link(QStringLiteral(STAND_IN_EDITOR), program));
        const QString log = xdg(QStringLiteral("editor log.txt"));
        const QString picture = xdg(QStringLiteral("it's \"100%\" $HOME.bmp"));
        QVERIFY(writeBytes(picture, "BM"));
        const auto launch = registerDefault(
            "quoted.desktop",
            entry("Quoted", "\"" + program.toUtf8() + "\" --log \"" + log.toUtf8() + "\" --mode slow-quit --delay 400 %f"));
        QVERIFY(launch);
        QCOMPARE(launch->name, QStringLiteral("Quoted"));
        ApplicationLaunch onPicture = *launch;
        onPicture.file = picture;

        QElapsedTimer clock;
        clock.start();
        QString error;
        std::unique_ptr<LaunchedApplication> running(StartApplication(onPicture, nullptr, &error));
        QVERIFY2(running, qPrintable(error));
        QVERIFY(running->isRunning());
        QSignalSpy finished(running.get(), &LaunchedApplication::finished);
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 10000);
        QVERIFY2(clock.elapsed() >= 400, "reported ended before the program ended");
        QVERIFY(!running->isRunning());
        QCOMPARE(linesOf(log), (QStringList{"slow-quit", "arg:" + picture}));
    }

    // A program that cannot be started (its entry's working folder is not
    // there) gives GIO's reason, and nothing to watch.
    void failureToStartIsReported()
    {
        const auto launch = registerDefault(
            "nowhere.desktop", entry("Nowhere", "true %f", "Path=" + xdg(QStringLiteral("no such folder")).toUtf8() + "\n"));
        QVERIFY(launch);
        QString error;
        QObject owner;
        QCOMPARE(StartApplication(*launch, &owner, &error), nullptr);
        QVERIFY2(error.contains(QStringLiteral("no such folder")), qPrintable(error));
        QVERIFY(owner.children().isEmpty());
    }

    // A running program sees the user change the default: a new list, a new
    // entry in a folder GIO has read already, a removed entry.
    void registrationChangesAreSeen()
    {
        QVERIFY(registerDefault("first.desktop", entry("First", "true %f")));
        QVERIFY(writeBytes(xdg(QStringLiteral("data/applications/second.desktop")), entry("Second", "true %f")));
        QVERIFY(writeBytes(xdg(QStringLiteral("config/mimeapps.list")),
                           "[Default Applications]\nimage/bmp=second.desktop;first.desktop\n"));
        const auto second = settled(QStringLiteral("second.desktop"));
        QVERIFY(second);
        QCOMPARE(second->desktopId, QStringLiteral("second.desktop"));
        QVERIFY(QFile::remove(xdg(QStringLiteral("data/applications/second.desktop"))));
        const auto first = settled(QStringLiteral("first.desktop"));
        QVERIFY(first);
        QCOMPARE(first->desktopId, QStringLiteral("first.desktop"));
    }
};

QTEST_GUILESS_MAIN(TestDefaultApplication)
#include "tst_default_application.moc"
