// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The folder check: each fixture toolbar gives exactly its problems, the
// default data gives none, and checking changes nothing on disk.

#include "doctor/folder_check.h"
#include "doctor/toolbar_check.h"
#include "doctor_fixture.h"
#include "toolbars/artwork.h"
#include "toolbars/button_definition.h"
#include "toolbars/tool_set_catalogue.h"

#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace doctortest;
using testsupport::writeBytes;

class TestFolderCheck : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_toolbars;
    // Filled once in initTestCase(). The loops go through std::as_const, which keeps a range-for
    // from detaching the shared list.
    QList<Problem> m_problems;

private slots:
    // If a check in here fails, Qt Test runs none of the test functions, so they can rely on
    // m_problems being filled.
    void initTestCase()
    {
        m_toolbars = m_dir.filePath(QStringLiteral("toolbars"));
        QVERIFY(copyFolder(fixtureFolder(QStringLiteral("toolbars")), m_toolbars));
        // Taken after the copying and before the check, so that only changes made by the check can
        // show up.
        const auto before = snapshot(m_toolbars);
        // The braces matter: with round brackets, DoctorRun run(StartupValues()) would declare a
        // function instead of an object.
        DoctorRun run{StartupValues()};
        m_problems = CheckFolder(run, m_toolbars);
        // Reading a folder (with the leftovers of a save in it) changes nothing.
        QCOMPARE(changedFiles(before, snapshot(m_toolbars)), QStringList());
    }

    // Lines: 1 [TOOLBAR], 2 NUM, 3 DESC, 4 VISIBLE, 5 HELP, 6 key 0, 7 key 1.
    void eachToolbarGivesItsProblems_data()
    {
        QTest::addColumn<QString>("toolbar");
        QTest::addColumn<QStringList>("expected"); // "id@line#button"
        // The lists are compared element by element, so the expected forms are put in string order
        // here; a row may name them in any order.
        const auto row = [](const char *name, QStringList expected) {
            std::sort(expected.begin(), expected.end());
            QTest::newRow(name) << QString::fromLatin1(name) << expected;
        };
        row("clean", {});
        row("section-missing", {"section-missing@0"});
        row("section-duplicate", {"section-duplicate@8"});
        row("key-duplicate", {"key-duplicate@8#1"});
        // NUM read as 0: the strip's two pictures are then more than needed.
        row("num-missing", {"num-missing@0", "strip-extra-cells@0#0"});
        row("num-not-a-number", {"num-not-a-number@2"});
        row("num-negative", {"num-negative@2", "strip-extra-cells@0#0"});
        // Read as 1000 buttons, of which only two have keys and pictures.
        row("num-too-large", {"num-too-large@2", "num-beyond-keys@2#2", "strip-too-narrow@0#2"});
        // The button given is the first one without a key, and the line is that of NUM, since an
        // absent key has no line.
        row("num-beyond-keys", {"num-beyond-keys@2#2"});
        row("key-missing", {"key-missing@2#1"});
        row("key-beyond-num", {"key-beyond-num@8#2"});
        row("flag-value", {"flag-value@4"});
        // This row and the next are the two sides of the length limit: a value exactly at it gives
        // a different problem from one beyond it.
        row("value-at-limit", {"value-at-limit@7#1"});
        row("value-too-long", {"value-too-long@7#1"});
        row("utf8-mark", {"utf8-mark@1"});
        row("utf16-mark", {"utf16-mark@1"});
        row("undecodable-text", {"undecodable-text@3"});
        row("utf8-text", {"utf8-text@3"});
        row("save-unfinished", {"save-unfinished@0"});
        row("save-leftover", {"save-leftover@0"});
        row("definition-unparsable", {"definition-unparsable@7#1"});
        row("action-unknown", {"action-unknown@7#1"});
        row("value-empty", {"value-empty@7#1"});
        row("group-not-a-number", {"group-not-a-number@7#1"});
        row("position-suffix", {"position-suffix@7#1"});
        row("program-not-found", {"program-not-found@7#1"});
        row("media-not-found", {"media-not-found@7#1"});
        row("strip-missing", {"strip-missing@0"});
        row("strip-unreadable", {"strip-unreadable@0"});
        // Two buttons need 36 pixels, so 18 each. The strip has 19: button 0 fits, and button 1 is
        // the first that does not.
        row("strip-too-narrow", {"strip-too-narrow@0#1"});
        row("strip-too-low", {"strip-too-low@0"});
        // The first picture that is not needed: 2 here, but 0 in the rows where NUM counts as 0.
        row("strip-extra-cells", {"strip-extra-cells@0#2"});
        row("description-duplicate", {"description-duplicate@3"});
        row("entry-skipped", {"entry-skipped@0"});
    }
    void eachToolbarGivesItsProblems()
    {
        QFETCH(QString, toolbar);
        QFETCH(QStringList, expected);
        QList<Problem> own;
        // Picks by the file a problem is about. A problem whose file fits no row would go unseen
        // here; noOtherProblems() catches it.
        for (const Problem &p : std::as_const(m_problems)) {
            if (toolbarOf(p.file) == toolbar)
                own.append(p);
        }
        QCOMPARE(shortForms(own), expected);
        // A strip's problems belong to its toolbar too; a skipped entry is
        // no toolbar.
        const QString definition = toolbar == u"entry-skipped" ? QString() : m_toolbars + u'/' + toolbar + QStringLiteral(".def");
        for (const Problem &p : std::as_const(own)) {
            // Looks for a placeholder that was never filled in, such as a "%2" left over when a
            // text with two places got only one value.
            QVERIFY2(!QRegularExpression(QStringLiteral("%[1-9]")).match(p.message).hasMatch(), qPrintable(p.message));
            QVERIFY2(p.file.startsWith(m_toolbars + u'/'), qPrintable(p.file));
            QCOMPARE(p.toolbar, definition);
        }
    }

    // Progress comes after each toolbar, in list order, counting up to all
    // of them; a stop asked for during the check ends it before the next
    // toolbar, with what was found so far and without the folder's own
    // problems. A check without a progress finds the same.
    void progressAndStop_data()
    {
        QTest::addColumn<int>("stopAfter"); // toolbars; -1: never
        QTest::newRow("runs to the end") << -1;
        QTest::newRow("stopped before the first") << 0;
        QTest::newRow("stopped after three") << 3;
    }
    void progressAndStop()
    {
        QFETCH(int, stopAfter);
        // Notes down each call and can ask for a stop from inside one, while the check is still
        // running.
        struct Recorder : CheckProgress
        {
            int stopAfter = -1;
            QStringList toolbars;
            QList<std::pair<int, int>> counts;
            void toolbarChecked(const CheckedToolbar &toolbar, int done, int total) override
            {
                toolbars.append(QFileInfo(toolbar.definitionPath).fileName() + u'=' + toolbar.listLabel);
                counts.append({done, total});
                // done counts from 1, so neither -1 nor 0 ever matches. With 3, the request comes
                // in the third call and the fourth toolbar is not checked.
                if (done == stopAfter)
                    requestStop();
            }
        } progress;
        progress.stopAfter = stopAfter;
        // A stop before the first toolbar cannot come from the callback, which runs only after a
        // toolbar is checked.
        if (stopAfter == 0)
            progress.requestStop();
        DoctorRun run{StartupValues()};
        const QList<Problem> problems = CheckFolder(run, m_toolbars, &progress);

        // Lists the files independently of the check. Without QDir::Hidden, names that start with
        // a dot are left out, as the check does.
        QStringList definitions = QDir(m_toolbars).entryList({QStringLiteral("*.def")}, QDir::Files, QDir::Name);
        const int total = int(definitions.size());
        // With three toolbars or fewer, "stopped after three" would not cut anything short.
        QVERIFY(total > 3);
        const int done = stopAfter < 0 ? total : stopAfter;
        QCOMPARE(progress.stopped, stopAfter >= 0);
        // Also keeps the loop below within the list.
        QCOMPARE(progress.counts.size(), done);
        for (int i = 0; i < done; ++i)
            QCOMPARE(progress.counts[i], std::pair(i + 1, total));
        // Each toolbar by its file and the label the toolbar list shows.
        QCOMPARE(progress.toolbars.mid(0, 2), (QStringList{"action-unknown.def=action-unknown", "clean.def=clean"}).mid(0, done));

        QList<Problem> expected;
        for (const Problem &p : std::as_const(m_problems)) {
            // A problem of the folder itself has an empty toolbar path and so an empty file name,
            // which is never in the list. That drops it from the result of a stopped check.
            if (definitions.mid(0, done).contains(QFileInfo(p.toolbar).fileName()))
                expected.append(p);
        }
        // A full run includes the folder's own problems, which the loop above left out.
        if (stopAfter < 0)
            expected = m_problems;
        QCOMPARE(shortForms(problems), shortForms(expected));
        // Holds for the stop after three because action-unknown.def, the first in the list,
        // already has a problem.
        QCOMPARE(problems.isEmpty(), done == 0);
    }

    // No problem belongs to a file the table does not know.
    void noOtherProblems()
    {
        QStringList strays;
        for (const Problem &p : std::as_const(m_problems)) {
            // Known means that a definition file exists among the fixtures, so a new fixture still
            // needs its own row in eachToolbarGivesItsProblems_data().
            if (!QFile::exists(fixtureFolder(QStringLiteral("toolbars/")) + toolbarOf(p.file) + QStringLiteral(".def"))
                && toolbarOf(p.file) != QStringLiteral("entry-skipped"))
                strays.append(p.file + u' ' + p.id);
        }
        QCOMPARE(strays, QStringList());
    }

    // The messages say what the file says, in the program's words.
    void messagesNameWhatTheyAreAbout()
    {
        const auto message = [&](const QString &toolbar, const QString &id) {
            for (const Problem &p : std::as_const(m_problems)) {
                if (toolbarOf(p.file) == toolbar && p.id == id)
                    return p.message;
            }
            return QString();
        };
        QCOMPARE(message(QStringLiteral("num-beyond-keys"), QStringLiteral("num-beyond-keys")),
                 QStringLiteral("NUM counts 3 buttons, but there is no key for button 3 (key 2), so the toolbar shows "
                                "blank buttons there."));
        QCOMPARE(message(QStringLiteral("action-unknown"), QStringLiteral("action-unknown")),
                 QStringLiteral("Button 2 (key 1): the action code \"X\" is not one the toolbar knows; the editor "
                                "shows it as Host."));
        QCOMPARE(message(QStringLiteral("strip-too-narrow"), QStringLiteral("strip-too-narrow")),
                 QStringLiteral("The strip is 19 pixels wide, and 2 buttons need 36: the pictures of button 2 (key 1) "
                                "come out white."));
        QCOMPARE(message(QStringLiteral("utf8-text"), QStringLiteral("utf8-text")),
                 QStringLiteral("The file looks like UTF-8 text without a mark: the toolbar manager reads it as "
                                "Windows-1252 and shows \"CafÃ©\"."));
        QCOMPARE(message(QStringLiteral("description-duplicate"), QStringLiteral("description-duplicate")),
                 QStringLiteral("The description \"clean\" is also that of %1: the toolbar list shows both alike.")
                     .arg(m_toolbars + QStringLiteral("/clean.def")));
        QVERIFY(message(QStringLiteral("strip-unreadable"), QStringLiteral("strip-unreadable"))
                    .contains(QStringLiteral("not a picture in a known format")));
    }

    // A translation in the message pool replaces the English text.
    void messagesComeFromThePool()
    {
        QTemporaryDir dir;
        const QString pool = dir.filePath(QStringLiteral("mp-DE.ini"));
        QVERIFY(writeBytes(pool, "[PALIX]\r\nTBMD00010=NUM z\xe4hlt %1 Kn\xf6pfe; ohne Schl\xfcssel: %2.\r\n"
                                 "TBMD00610=Knopf %1 (Schl\xfcssel %2)\r\n"));
        StartupValues values;
        values.MessagePoolFile = pool;
        values.MessagePoolFound = true;
        DoctorRun run(values);
        const QList<Problem> problems = CheckPath(run, m_toolbars + QStringLiteral("/num-beyond-keys.def"));
        QCOMPARE(problems.size(), 1);
        QCOMPARE(problems[0].message, QStringLiteral("NUM zählt 3 Knöpfe; ohne Schlüssel: Knopf 3 (Schlüssel 2)."));
    }

    // ".def" entries the listing leaves out, each with its reason.
    void skippedEntries_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("hidden") << "hidden" << "starts with a dot";
        QTest::newRow("pipe") << "pipe" << "not a regular file";
        QTest::newRow("dangling link") << "link" << "link to nothing";
        QTest::newRow("folder") << "folder" << "is a folder";
    }
    void skippedEntries()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString entry = dir.filePath(kind == u"hidden" ? QStringLiteral(".x.def") : QStringLiteral("x.def"));
        if (kind == u"hidden")
            QVERIFY(writeBytes(entry, "[TOOLBAR]\r\nNUM=0\r\n"));
        else if (kind == u"pipe")
            QCOMPARE(::mkfifo(QFile::encodeName(entry).constData(), 0600), 0);
        else if (kind == u"link")
            QVERIFY(QFile::link(dir.filePath(QStringLiteral("gone.def")), entry));
        else
            QVERIFY(QDir().mkpath(entry));
        DoctorRun run{StartupValues()};
        QList<Problem> problems = CheckFolder(run, dir.path());
        // The folder holds no toolbar, and says so.
        QCOMPARE(shortForms(problems), (QStringList{"entry-skipped@0", "folder-empty@0"}));
        problems.removeIf([](const Problem &p) { return p.id != u"entry-skipped"; });
        QCOMPARE(problems[0].file, entry);
        QVERIFY2(problems[0].message.contains(reason), qPrintable(problems[0].message));
    }

    // A toolbar of three buttons (lines: 1 [TOOLBAR], 2 NUM, 3 DESC,
    // 4 VISIBLE, 5 HELP, 6-8 keys 0-2) whose definition or strip is changed
    // as the row says: what the check finds, and a text its message holds.
    void truthAboutEachFile_data()
    {
        QTest::addColumn<QByteArray>("definition");
        QTest::addColumn<QByteArray>("strip");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QString>("said");
        const QByteArray def = "[TOOLBAR]\r\nNUM=3\r\nDESC=t\r\nVISIBLE=-1\r\nHELP=-1\r\n0=1,H=/A,A,a\r\n"
                               "1=1,H=/B,B,b\r\n2=1,T=HIDE,Hide,c\r\n";
        const QByteArray bmp = testsupport::readBytes(fixtureFolder(QStringLiteral("toolbars/clean.bmp")));
        QCOMPARE(bmp.size(), 54 + 23 * 168); // 55 x 23, 24 bits; its pixels end 3 bytes before its last row does
        const auto header = [&](quint32 size) {
            // Another header size, the pixels after it where the file says.
            QByteArray b = bmp.left(54) + QByteArray(int(size) - 40, '\0') + bmp.mid(54);
            for (int i = 0; i < 4; ++i) {
                b[14 + i] = char((size >> (8 * i)) & 0xFF);
                b[10 + i] = char(((14 + size) >> (8 * i)) & 0xFF);
            }
            return b;
        };
        QByteArray planes = bmp;
        planes[26] = 2;
        QTest::newRow("whole") << def << bmp << QStringList{} << QString();
        // Bottom-up: a strip cut short loses its top rows, in every picture.
        QTest::newRow("strip cut to half") << def << bmp.left(bmp.size() / 2) << QStringList{"strip-truncated@0#0"}
                                           << "the file ends after 1905 bytes of pixels, where its header needs at "
                                              "least 3861, so the pictures of buttons 1-3 (keys 0-2) lose pixels";
        QTest::newRow("strip cut to 200 bytes") << def << bmp.left(200) << QStringList{"strip-truncated@0#0"}
                                                << "buttons 1-3 (keys 0-2)";
        QTest::newRow("strip cut to its header and 60 bytes")
            << def << bmp.left(54 + 60) << QStringList{"strip-truncated@0#0"} << "ends after 60 bytes of pixels";
        QTest::newRow("strip of its header alone") << def << bmp.left(54) << QStringList{"strip-unreadable@0"}
                                                   << "ends before the first byte of its pixels";
        QTest::newRow("52-byte header") << def << header(52) << QStringList{"strip-unreadable@0"}
                                        << "header is 52 bytes long, a kind Windows does not read";
        QTest::newRow("56-byte header") << def << header(56) << QStringList{"strip-unreadable@0"} << "56 bytes";
        QTest::newRow("OS/2 2.x header") << def << header(64) << QStringList{"strip-unreadable@0"} << "OS/2 2.x";
        QTest::newRow("two planes") << def << planes << QStringList{"strip-unreadable@0"} << "2 colour planes";
        QByteArray noVisible = def;
        noVisible.replace("VISIBLE=-1\r\n", "");
        QTest::newRow("no VISIBLE") << noVisible << bmp << QStringList{"visible-missing@0"} << "not shown";
        QByteArray function = def;
        function.replace("T=HIDE", "T=HIDDEN");
        QTest::newRow("unknown toolbar function") << function << bmp << QStringList{"function-unknown@8#2"}
                                                  << "Button 3 (key 2): \"HIDDEN\" is not a toolbar function";
        QByteArray lower = def;
        lower.replace("T=HIDE", "T=show");
        QTest::newRow("toolbar function in lower case") << lower << bmp << QStringList{} << QString();
    }
    void truthAboutEachFile()
    {
        QFETCH(QByteArray, definition);
        QFETCH(QByteArray, strip);
        QFETCH(QStringList, expected);
        QFETCH(QString, said);
        QTemporaryDir dir;
        QVERIFY(writeBytes(dir.filePath(QStringLiteral("t.def")), definition));
        QVERIFY(writeBytes(dir.filePath(QStringLiteral("t.bmp")), strip));
        DoctorRun run{StartupValues()};
        const QList<Problem> problems = CheckFolder(run, dir.path());
        QCOMPARE(shortForms(problems), expected);
        if (!said.isEmpty())
            QVERIFY2(problems[0].message.contains(said), qPrintable(problems[0].message));
    }

    // t.def and T.DEF read one strip (t.bmp, by the letter-case lookup):
    // both are told, and neither is told that the other's pictures are never
    // shown. The same when each is checked alone.
    void definitionsSharingAStrip()
    {
        QTemporaryDir dir;
        QByteArray def = testsupport::readBytes(fixtureFolder(QStringLiteral("toolbars/clean.def")));
        // One button, where the other has three.
        const QByteArray one = "[TOOLBAR]\r\nNUM=1\r\nDESC=one\r\nVISIBLE=-1\r\nHELP=-1\r\n0=1,H=/A,A,a\r\n";
        QVERIFY(writeBytes(dir.filePath(QStringLiteral("t.def")), one));
        QVERIFY(writeBytes(dir.filePath(QStringLiteral("T.DEF")), def.replace("DESC=clean", "DESC=other")));
        QVERIFY(QFile::copy(fixtureFolder(QStringLiteral("toolbars/clean.bmp")), dir.filePath(QStringLiteral("t.bmp"))));
        DoctorRun run{StartupValues()};
        const QList<Problem> problems = CheckFolder(run, dir.path());
        QCOMPARE(shortForms(problems), (QStringList{"strip-shared@0", "strip-shared@0"}));
        QCOMPARE(problems[0].file, dir.filePath(QStringLiteral("T.DEF")));
        QVERIFY2(problems[0].message.contains(dir.filePath(QStringLiteral("t.def"))), qPrintable(problems[0].message));
        QCOMPARE(problems[1].file, dir.filePath(QStringLiteral("t.def")));
        QCOMPARE(shortForms(CheckPath(run, dir.filePath(QStringLiteral("t.def")))), QStringList{"strip-shared@0"});
        // Each with a strip of its own: nothing to say.
        QVERIFY(QFile::copy(fixtureFolder(QStringLiteral("toolbars/clean.bmp")), dir.filePath(QStringLiteral("T.BMP"))));
        QCOMPARE(shortForms(CheckFolder(run, dir.path())), QStringList{"strip-extra-cells@0#1"});
    }

    // A name that is not UTF-8 keeps its bytes and is told apart from a
    // missing file; a name with a line break is checked as any other.
    void namesAsTheyAre()
    {
        QTemporaryDir dir;
        QByteArray def = testsupport::readBytes(fixtureFolder(QStringLiteral("toolbars/clean.def")));
        const QByteArray bmp = testsupport::readBytes(fixtureFolder(QStringLiteral("toolbars/clean.bmp")));
        const QByteArray folder = QFile::encodeName(dir.path());
        const auto writeRaw = [&](const QByteArray &name, const QByteArray &bytes) {
            // Qt cannot name a file that is not UTF-8: open it by its bytes.
            const int fd = ::open((folder + '/' + name).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            return fd >= 0 && ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size() && ::close(fd) == 0;
        };
        QVERIFY(writeRaw("bad\xff\xfe.def", def));
        QVERIFY(writeRaw("new\nline.def", def.replace("DESC=clean", "DESC=line")));
        QVERIFY(writeRaw("new\nline.bmp", bmp));
        // Qt cannot remove a file it cannot name: the test does.
        const auto removeRaw = qScopeGuard([&] { ::unlink((folder + "/bad\xff\xfe.def").constData()); });
        DoctorRun run{StartupValues()};
        const QList<Problem> problems = CheckFolder(run, dir.path());
        QCOMPARE(shortForms(problems), QStringList{"entry-skipped@0"});
        QCOMPARE(BytesOfName(problems[0].file), folder + "/bad\xff\xfe.def");
        QVERIFY2(problems[0].message.contains(QStringLiteral("not UTF-8")), qPrintable(problems[0].message));
        QCOMPARE(run.toolbarsChecked(), 1);
    }

    // A definition file the reader would take for no file at all.
    void definitionTooLargeToRead()
    {
        QTemporaryDir dir;
        QFile big(dir.filePath(QStringLiteral("big.def")));
        QVERIFY(big.open(QIODevice::WriteOnly));
        QVERIFY(big.resize(33 * 1024 * 1024)); // sparse: costs no disk
        big.close();
        DoctorRun run{StartupValues()};
        const QList<Problem> problems = CheckFolder(run, dir.path());
        // The file counts as unreadable and not as empty, which would bring problems such as
        // section-missing instead.
        QCOMPARE(shortForms(problems), QStringList{"definition-unreadable@0"});
        QVERIFY(problems[0].message.contains(QStringLiteral("larger")));
    }

    void unusablePaths_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing folder") << "gone" << "does not exist";
        QTest::newRow("missing definition") << "gone.def" << "does not exist";
        QTest::newRow("pipe") << "pipe.def" << "not a regular file";
        QTest::newRow("strip") << "a.bmp" << "not a toolbar definition file";
        // What a shell passes of a name whose bytes are not UTF-8.
        QTest::newRow("name not UTF-8") << QStringLiteral("bad\uFFFD.def") << "not UTF-8";
        QTest::newRow("folder not UTF-8") << QStringLiteral("d\uFFFD") << "not UTF-8";
    }
    void unusablePaths()
    {
        QFETCH(QString, name);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("pipe.def"))).constData(), 0600), 0);
        QVERIFY(writeBytes(dir.filePath(QStringLiteral("a.bmp")), "BM"));
        DoctorRun run{StartupValues()};
        const QList<Problem> problems = CheckPath(run, dir.filePath(name));
        QCOMPARE(shortForms(problems), QStringList{"path-unusable@0"});
        QVERIFY2(problems[0].message.contains(reason), qPrintable(problems[0].message));
    }

    // A single definition file gets its own problems and leftovers, nothing
    // of its neighbours'.
    void singleDefinitionFile()
    {
        // One DoctorRun serves both checks: the second must not bring back what the first one
        // found.
        DoctorRun run{StartupValues()};
        QCOMPARE(shortForms(CheckPath(run, m_toolbars + QStringLiteral("/save-unfinished.def"))),
                 QStringList{"save-unfinished@0"});
        QCOMPARE(shortForms(CheckPath(run, m_toolbars + QStringLiteral("/clean.def"))), QStringList());
    }

    // Every action that names a sound, video or picture file gives one
    // note when the file is not found, naming the action; the others give
    // none (a program is a problem of its own).
    void mediaNotesForEveryMediaCode()
    {
        QTemporaryDir dir;
        const QString codes = QStringLiteral("HWSsVvoIGmpqeiT");
        QByteArray text = "[TOOLBAR]\r\nNUM=" + QByteArray::number(codes.size()) + "\r\nDESC=Media\r\nVISIBLE=-1\r\nHELP=-1\r\n";
        for (int i = 0; i < codes.size(); ++i)
            text += QByteArray::number(i) + "=1," + codes[i].toLatin1() + "=palix-doctor-no-such-file-" + QByteArray::number(i)
                    + ".wav,B,\r\n";
        const QString definition = dir.filePath(QStringLiteral("media.def"));
        QVERIFY(writeBytes(definition, text));
        DoctorRun run{StartupValues()};
        QStringList notes;
        for (const Problem &p : CheckPath(run, definition)) {
            if (p.id == u"media-not-found" || p.id == u"program-not-found")
                notes << shortForm(p) + u' ' + p.message;
        }
        // Lines: 6 is key 0.
        QStringList expected;
        expected << QStringLiteral("program-not-found@7#1 Button 2 (key 1): the program \"palix-doctor-no-such-file-1.wav\" "
                                   "is not found on this machine.");
        for (int i = 2; i <= 8; ++i) {
            QString type;
            for (const ActionType &t : ActionTypes)
                if (QChar(t.code) == codes[i])
                    type = QString::fromUtf16(t.listName);
            expected << QStringLiteral("media-not-found@%1#%2 Button %4 (key %2): the %3 file "
                                       "\"palix-doctor-no-such-file-%2.wav\" is not found on this machine.")
                            .arg(6 + i)
                            .arg(i)
                            .arg(type)
                            .arg(i + 1);
        }
        QCOMPARE(notes, expected);
    }

    // Lines: 1 [TOOLSETS], 2 NUM, 3 entry 0 (fine), 4 gone, 5 short, 6 broken.
    void catalogueEntries()
    {
        QTemporaryDir dir;
        QVERIFY(copyFolder(fixtureFolder(QStringLiteral("catalogue")), dir.path()));
        DoctorRun run{StartupValues()};
        const QList<Problem> problems = CheckFolder(run, dir.path());
        QCOMPARE(shortForms(problems),
                 (QStringList{"toolset-bitmap-missing@4", "toolset-bitmap-unreadable@6", "toolset-too-few-tools@5"}));
        // A bitmap's problem is reported at the catalogue entry that names it, not at the bitmap
        // file.
        for (const Problem &p : problems)
            QCOMPARE(p.file, dir.filePath(QStringLiteral("toolset.def")));
    }

    // What a first start installs, and the default catalogue with its
    // tool sets, on a machine that has the programs and media files the
    // sample toolbar names.
    void defaultDataIsClean()
    {
        QTemporaryDir dir;
        const QString data = dir.filePath(QStringLiteral("QNS"));
        const QString toolbarFolder = data + QStringLiteral("/toolbar");
        const QString sample = toolbarFolder + QStringLiteral("/zevuvu");
        QVERIFY(QDir().mkpath(sample));
        QVERIFY(WriteDefaultCatalogue(toolbarFolder));
        for (const char *name : {"sample.def", "sample.bmp"})
            QVERIFY(QFile::copy(ArtworkFile(QStringLiteral("sample/") + QLatin1String(name)),
                                sample + u'/' + QLatin1String(name)));
        // The machine: the programs on PATH, the media files in the current folder.
        const QString machine = dir.filePath(QStringLiteral("machine"));
        // One byte is no real sound or picture, so the check can go only by the files being there.
        for (const char *name : {"gtk-launch", "xdg-open", "zulintro.wav", "wndsurf1.wav", "pellow.dib"})
            QVERIFY(writeBytes(machine + u'/' + QLatin1String(name), "x"));
        // PATH holds just this folder, so the result does not depend on what is installed where
        // the test runs.
        testsupport::EnvironmentGuard path("PATH", QFile::encodeName(machine));
        const QString oldCurrent = QDir::currentPath();
        // The current folder belongs to the whole process, so it has to be set back for the tests
        // that follow.
        QVERIFY(QDir::setCurrent(machine));

        StartupValues values;
        values.DataPath = data;
        // Spelled with a capital T, while the folder made above is "toolbar". Where the file
        // system tells case apart these are two names, and the check must still find nothing
        // wrong.
        values.ToolbarFolder = data + QStringLiteral("/Toolbar");
        values.ActiveToolbarPath = sample + QStringLiteral("/sample.def");
        DoctorRun run(values);
        const QList<Problem> problems = CheckShownFolder(run);
        // Comes before the comparisons, because a failed one leaves the test at once and the
        // process would stay in a folder that is then deleted.
        QVERIFY(QDir::setCurrent(oldCurrent));
        QStringList lines;
        // Keeps the full message, so that a failure shows what was found and not just a count.
        for (const Problem &p : problems)
            lines.append(p.file + u' ' + p.id + u' ' + p.message);
        QCOMPARE(lines, QStringList());
        // The shown folder is the one that holds the active toolbar, not the toolbar folder above
        // it.
        QCOMPARE(ShownFolder(values), sample);
    }

    // The host's active toolbar named in the settings, and missing: reported
    // at the settings' line, whether or not its folder exists.
    void activeToolbarMissing_data()
    {
        QTest::addColumn<QString>("active"); // below the data folder
        QTest::newRow("folder exists") << "toolbar/gone.def";
        QTest::newRow("folder missing") << "elsewhere/gone.def";
    }
    void activeToolbarMissing()
    {
        QFETCH(QString, active);
        QTemporaryDir dir;
        const QString settings = dir.filePath(QStringLiteral("zorel.ini"));
        const QString activePath = dir.filePath(QStringLiteral("QNS/") + active);
        QVERIFY(writeBytes(settings, "[GENERAL]\r\nlanguagecode=EN\r\n[RIREV]\r\nToolBarName=" + activePath.toUtf8() + "\r\n"));
        QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("QNS/toolbar"))));
        StartupValues values;
        values.SettingsFile = settings;
        values.DataPath = dir.filePath(QStringLiteral("QNS"));
        values.ToolbarFolder = values.DataPath + QStringLiteral("/Toolbar");
        values.ActiveToolbarPath = activePath;
        DoctorRun run(values);
        QList<Problem> problems = CheckShownFolder(run);
        // The shown folder (the toolbar folder) is empty too.
        QCOMPARE(shortForms(problems), (QStringList{"active-toolbar-missing@4", "folder-empty@0"}));
        problems.removeIf([](const Problem &p) { return p.id != u"active-toolbar-missing"; });
        QCOMPARE(problems[0].file, settings);
        QVERIFY(problems[0].message.contains(activePath));
    }
};

QTEST_GUILESS_MAIN(TestFolderCheck)
#include "tst_folder_check.moc"
