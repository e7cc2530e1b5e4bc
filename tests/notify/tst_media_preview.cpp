// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "notify/media_preview.h"
#include "notify/companion_process.h"

#include "test_support.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

using namespace companiontest;
using testsupport::EnvironmentGuard;
using testsupport::writeBytes;

// Runs inside its own session bus (dbus-run-session). Each test has its own
// folder: "here" is the current folder and holds zulintro.wav, "bin" is all
// of PATH, "data" is XDG_DATA_HOME (where kor.ini is read).
class TestMediaPreview : public QObject
{
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<EnvironmentGuard> m_path;
    std::unique_ptr<EnvironmentGuard> m_dataHome;
    QString m_oldCurrent;
    QString m_here, m_bin, m_companionLog, m_openerLog;

    bool writeKorIni(const QByteArray &bytes) const
    {
        return writeBytes(m_dir->filePath(QStringLiteral("data/kor.ini")), bytes);
    }

    bool serviceOwned() const { return serviceOwnerPid() != 0; }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_here = m_dir->filePath(QStringLiteral("here"));
        m_bin = m_dir->filePath(QStringLiteral("bin"));
        m_companionLog = m_dir->filePath(QStringLiteral("companion.log"));
        m_openerLog = m_dir->filePath(QStringLiteral("xdg-open.args"));
        QVERIFY(QDir().mkpath(m_bin));
        QVERIFY(QDir().mkpath(m_dir->filePath(QStringLiteral("data"))));
        QVERIFY(writeBytes(m_here + QStringLiteral("/zulintro.wav"), "RIFF"));
        m_oldCurrent = QDir::currentPath();
        QVERIFY(QDir::setCurrent(m_here));
        m_path = std::make_unique<EnvironmentGuard>("PATH", m_bin.toUtf8());
        m_dataHome = std::make_unique<EnvironmentGuard>("XDG_DATA_HOME", m_dir->filePath(QStringLiteral("data")).toUtf8());
        QVERIFY(!serviceOwned());
    }
    void cleanup()
    {
        endServiceOwner();
        QTRY_VERIFY(!serviceOwned());
        m_path.reset();
        m_dataHome.reset();
        QDir::setCurrent(m_oldCurrent);
        m_dir.reset();
    }

    // The name goes to the companion as the caller spelled it, wherever and
    // in whatever case the file was found.
    void companionGetsCommandsThenName_data()
    {
        QTest::addColumn<QString>("onPath"); // a file put in the PATH folder, or none
        QTest::addColumn<QString>("name");
        QTest::newRow("in the current folder") << QString() << "zulintro.wav";
        QTest::newRow("on PATH in another case") << "ZulIntro.WAV" << "zulIntro.Wav";
    }
    void companionGetsCommandsThenName()
    {
        QFETCH(QString, onPath);
        QFETCH(QString, name);
        if (!onPath.isEmpty()) {
            QVERIFY(QFile::remove(m_here + QStringLiteral("/zulintro.wav")));
            QVERIFY(writeBytes(m_bin + u'/' + onPath, "RIFF"));
        }
        CompanionProcess companion;
        QVERIFY(companion.start(m_companionLog));
        QCOMPARE(PlayTheSoundFile(name), qint16(-1));
        QCOMPARE(lines(m_companionLog), fullConversation(name));
        // Every press has a conversation of its own.
        QCOMPARE(PlayTheSoundFile(name), qint16(-1));
        QCOMPARE(lines(m_companionLog), fullConversation(name) + fullConversation(name));
    }

    // A command the companion refuses ends the press: nothing more is sent.
    void refusedCommandEndsThePress()
    {
        CompanionProcess companion;
        QVERIFY(companion.start(m_companionLog, {QStringLiteral("--refuse")}));
        QCOMPARE(PlayTheSoundFile(QStringLiteral("zulintro.wav")), qint16(0));
        QCOMPARE(lines(m_companionLog), QStringList{QStringLiteral("Execute [LOAD kor]")});
    }

    // One time limit for the whole press, not one per call: a companion that
    // answers each call in 0.8 s has used it up by the third command.
    void slowCompanionFreezesAtMostTwoSeconds_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<int>("received");
        QTest::newRow("never answers") << QStringList{"--hang"} << 1;
        QTest::newRow("answers late") << QStringList{"--slow", "800"} << 3;
    }
    void slowCompanionFreezesAtMostTwoSeconds()
    {
        QFETCH(QStringList, options);
        QFETCH(int, received);
        CompanionProcess companion;
        QVERIFY(companion.start(m_companionLog, options));
        QElapsedTimer timer;
        timer.start();
        const qint16 result = PlayTheSoundFile(QStringLiteral("zulintro.wav"));
        const qint64 elapsed = timer.elapsed();
        qInfo("the press took %lld ms", elapsed);
        QCOMPARE(result, qint16(0));
        QVERIFY2(elapsed < 2500, qPrintable(QString::number(elapsed)));
        QCOMPARE(lines(m_companionLog), fullConversation(QStringLiteral("zulintro.wav")).mid(0, received));
    }

    void noCompanionAndNoneToStart()
    {
        QCOMPARE(PlayTheSoundFile(QStringLiteral("zulintro.wav")), qint16(0));
        QVERIFY(!serviceOwned());
        QVERIFY(!QFile::exists(m_companionLog));
    }

    // Nobody owns the service: dodid is started and asked again at once; it
    // is not ready yet, so this press does nothing, and the next one plays.
    void companionStartedWhenNobodyAnswers()
    {
        QVERIFY(writeDodid(m_bin, m_companionLog));
        QElapsedTimer timer;
        timer.start();
        QCOMPARE(PlayTheSoundFile(QStringLiteral("zulintro.wav")), qint16(0));
        QVERIFY2(timer.elapsed() < 500, "the press waited for the companion to start");
        QTRY_VERIFY_WITH_TIMEOUT(serviceOwned(), 10000);
        QCOMPARE(lines(m_companionLog), QStringList());
        QCOMPARE(PlayTheSoundFile(QStringLiteral("zulintro.wav")), qint16(-1));
        QCOMPARE(lines(m_companionLog), fullConversation(QStringLiteral("zulintro.wav")));
    }

    // Only USEFILEMANAGER = -1 in [MM] of kor.ini selects the file opener.
    void routeBySetting_data()
    {
        QTest::addColumn<QByteArray>("korIni"); // empty: no kor.ini at all
        QTest::addColumn<bool>("fileManager");
        QTest::newRow("no kor.ini") << QByteArray() << false;
        QTest::newRow("-1") << QByteArray("[MM]\r\nUSEFILEMANAGER=-1\r\n") << true;
        QTest::newRow("-1 among others")
            << QByteArray("[GENERAL]\r\nX=1\r\n[mm]\r\nother=2\r\nusefilemanager = -1 ; yes\r\n") << true;
        QTest::newRow("0") << QByteArray("[MM]\r\nUSEFILEMANAGER=0\r\n") << false;
        QTest::newRow("1") << QByteArray("[MM]\r\nUSEFILEMANAGER=1\r\n") << false;
        QTest::newRow("text") << QByteArray("[MM]\r\nUSEFILEMANAGER=TRUE\r\n") << false;
        QTest::newRow("other section") << QByteArray("[MEDIA]\r\nUSEFILEMANAGER=-1\r\n") << false;
    }
    void routeBySetting()
    {
        QFETCH(QByteArray, korIni);
        QFETCH(bool, fileManager);
        if (!korIni.isEmpty())
            QVERIFY(writeKorIni(korIni));
        QVERIFY(writeXdgOpen(m_bin, m_openerLog));
        CompanionProcess companion;
        QVERIFY(companion.start(m_companionLog));

        QCOMPARE(PlayTheSoundFile(QStringLiteral("zulintro.wav")), qint16(-1));
        if (fileManager) {
            QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(m_openerLog), 10000);
            QCOMPARE(recordedArguments(m_openerLog), QStringList{QDir::currentPath() + QStringLiteral("/zulintro.wav")});
            QCOMPARE(lines(m_companionLog), QStringList());
        } else {
            QCOMPARE(lines(m_companionLog), fullConversation(QStringLiteral("zulintro.wav")));
            QTest::qWait(300);
            QVERIFY(!QFile::exists(m_openerLog));
        }
    }

    // Whatever the name holds, xdg-open gets the resolved path as its one
    // argument, unchanged, and it starts with '/'.
    void fileOpenerGetsThePathAsOneArgument_data()
    {
        QTest::addColumn<QString>("name");
        for (const char *name : {"zul~intro.wav", "a+b.wav", "c^d.wav", "100%.wav", "%f.wav", "{braces}.wav",
                                 "(paren).wav", "it's.wav", "say \"hi\".wav", "with  blanks.wav", "-lead.wav",
                                 "--help", "$HOME.wav", "semi;colon&amp.wav", "back\\slash.wav", "new\nline.wav"})
            QTest::newRow(QByteArray(name).replace('\n', "\\n").constData()) << QString::fromUtf8(name);
    }
    void fileOpenerGetsThePathAsOneArgument()
    {
        QFETCH(QString, name);
        QVERIFY(writeKorIni("[MM]\r\nUSEFILEMANAGER=-1\r\n"));
        QVERIFY(writeXdgOpen(m_bin, m_openerLog));
        QVERIFY(writeBytes(m_here + u'/' + name, "RIFF"));
        QCOMPARE(PlayTheSoundFile(name), qint16(-1));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(m_openerLog), 10000);
        const QStringList args = recordedArguments(m_openerLog);
        QCOMPARE(args, QStringList{QDir::currentPath() + u'/' + name});
        QVERIFY(args.first().startsWith(u'/'));
    }

    void relativePathToFileOpenerIsMadeAbsolute()
    {
        QVERIFY(writeXdgOpen(m_bin, m_openerLog));
        QCOMPARE(RunWithFileManager(QStringLiteral("-x.wav")), qint16(-1));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(m_openerLog), 10000);
        QCOMPARE(recordedArguments(m_openerLog), QStringList{QDir::currentPath() + QStringLiteral("/-x.wav")});
    }

    // A sound file found nowhere: 0, and nothing is started or sent on
    // either route.
    void missingSoundDoesNothing_data()
    {
        QTest::addColumn<bool>("fileManager");
        QTest::addColumn<bool>("companionRunning");
        QTest::newRow("companion running") << false << true;
        QTest::newRow("companion to be started") << false << false;
        QTest::newRow("file manager") << true << false;
    }
    void missingSoundDoesNothing()
    {
        QFETCH(bool, fileManager);
        QFETCH(bool, companionRunning);
        QVERIFY(QFile::remove(m_here + QStringLiteral("/zulintro.wav")));
        if (fileManager)
            QVERIFY(writeKorIni("[MM]\r\nUSEFILEMANAGER=-1\r\n"));
        QVERIFY(writeXdgOpen(m_bin, m_openerLog));
        QVERIFY(writeDodid(m_bin, m_companionLog));
        CompanionProcess companion;
        if (companionRunning)
            QVERIFY(companion.start(m_companionLog));

        QCOMPARE(PlayTheSoundFile(QStringLiteral("zulintro.wav")), qint16(0));
        QTest::qWait(1000); // longer than dodid's pause before it would own the service
        QVERIFY(!QFile::exists(m_openerLog));
        QCOMPARE(lines(m_companionLog), QStringList());
        QCOMPARE(serviceOwned(), companionRunning);
    }
};

QTEST_GUILESS_MAIN(TestMediaPreview)
#include "tst_media_preview.moc"
