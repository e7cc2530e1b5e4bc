// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The sound button of the window: a press hands the intro sound to the
// companion program on the session bus.

#include "editor_harness.h"
#include "notify/companion_process.h"

#include <QToolButton>

using namespace editortest;
using namespace companiontest;

class TestEditorMedia : public QObject
{
    Q_OBJECT

private slots:
    void soundButtonReachesTheCompanion_data()
    {
        QTest::addColumn<bool>("companionRunning");
        QTest::newRow("companion running") << true;
        QTest::newRow("no companion, none to start") << false;
    }
    void soundButtonReachesTheCompanion()
    {
        QFETCH(bool, companionRunning);
        EditorWorld world;
        QVERIFY(world.isValid());
        QVERIFY(writeToolbar(world.fallbackFolder() + QStringLiteral("/a.def"), QStringLiteral("Alpha"),
                             {QStringLiteral("1,H=,Alpha one,")}));
        QVERIFY(world.writeSettings());
        // The sound file is in the current folder; PATH holds no dodid.
        const QString here = world.path(QStringLiteral("here"));
        QVERIFY(testsupport::writeBytes(here + QStringLiteral("/zulintro.wav"), "RIFF"));
        QVERIFY(QDir().mkpath(world.path(QStringLiteral("bin"))));
        const testsupport::EnvironmentGuard path("PATH", world.path(QStringLiteral("bin")).toUtf8());
        const QString oldCurrent = QDir::currentPath();
        QVERIFY(QDir::setCurrent(here));
        struct Back
        {
            QString folder;
            ~Back() { QDir::setCurrent(folder); }
        } back{oldCurrent};

        const QString log = world.path(QStringLiteral("companion.log"));
        CompanionProcess companion;
        if (companionRunning)
            QVERIFY(companion.start(log));
        BoxAnswerer boxes;
        ToolBarForm *form = world.start();
        QVERIFY(form);

        auto *button = control<QToolButton>(form, "Command3D3");
        QVERIFY(button);
        QVERIFY(button->isEnabled());
        click(button);
        QCOMPARE(lines(log), companionRunning ? fullConversation(QStringLiteral("zulintro.wav")) : QStringList());
        // Nothing is shown either way.
        QTest::qWait(200);
        QCOMPARE(boxes.seen.size(), 0);
        QVERIFY(form->isActiveWindow());
    }
};

QTEST_MAIN(TestEditorMedia)
#include "tst_editor_media.moc"
