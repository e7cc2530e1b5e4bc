// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolbars/split_off_field.h"
#include "toolbars/toolbar_file.h"

#include "test_support.h"

#include <QtTest>

#include <sys/stat.h>

using testsupport::fixture;
using testsupport::readBytes;
using testsupport::writeBytes;

// Checks how toolbar definition files are read into ToolbarArrays, saved back and listed, along
// with the helpers that collect edited slots, name a new toolbar and split text. Most tests write
// exact bytes to a file, call the reader and compare the arrays; several then save and compare the
// bytes on disk. QtTest runs a slot once per row of the slot with the same name plus _data, and
// QFETCH takes the values by column name. m_dir lives as long as the test object, so files there
// outlast a slot and each slot keeps to its own file names.
class TestToolbarFile : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    // Works on a copy of the fixture, so the save rewrites the copy and leaves the shared fixture
    // as it is.
    void windowsFileReadsAndWritesBackByteForByte()
    {
        const QString path = m_dir.filePath(QStringLiteral("host.def"));
        const QByteArray original = readBytes(fixture(QStringLiteral("windows_toolbar.def")));
        // An empty original would make the byte comparison at the end prove nothing.
        QVERIFY(!original.isEmpty());
        QVERIFY(writeBytes(path, original));

        ToolbarArrays a;
        ReadToolbarFile(path, a);
        // The accented letter and the euro sign must arrive as Unicode text here and return to the
        // same bytes in the save below.
        QCOMPARE(a.ToolbarHeader, (ToolbarHeaderTexts{"3", QStringLiteral("Caf\u00E9 \u20AC tools"), "-1", "0"}));
        // A definition stays one string: the comma inside the first help text is kept, and the
        // last entry may begin with an empty field.
        QCOMPARE(a.ButtonDefinitions,
                 (QStringList{QStringLiteral("1,H=/PGM1,Men\u00FC,Opens the \u20AC menu, then waits"),
                              "2,W=notepad.exe,Editor,Starts the editor", ",S=zulintro.wav,,"}));

        QVERIFY(WriteToolbarFile(path, a));
        QCOMPARE(readBytes(path), original);
    }

    // A definition that also holds a million short lines reads the same
    // buttons, quickly (one parse, then a lookup per key), and a save keeps
    // every one of those lines.
    void millionLineFileReadsEveryButton_data()
    {
        // The enum travels as an int, a type QtTest columns take without a metatype declaration,
        // and is cast back where the file is built.
        QTest::addColumn<int>("where");
        QTest::newRow("section before") << int(testsupport::ExtraLines::SectionBefore);
        QTest::newRow("junk before the keys") << int(testsupport::ExtraLines::BeforeTheKeys);
        QTest::newRow("section after") << int(testsupport::ExtraLines::SectionAfter);
    }
    void millionLineFileReadsEveryButton()
    {
        QFETCH(int, where);
        // The literal 1000 has to equal MaxToolbarButtons, which bounds the loop below; the header
        // comparison repeats it, so a new bound means changing all of them.
        QByteArray keys = "NUM=1000\r\nDESC=Big\r\nVISIBLE=0\r\nHELP=-1\r\n";
        QStringList expected;
        for (int i = 0; i < MaxToolbarButtons; ++i) {
            // Each definition carries its own index, so a swapped or skipped key shows. For i = 10
            // the line is "10=1,W=program10.exe,Tip 10,Help", as 10 % 9 is 1.
            const QByteArray definition = QByteArray::number(i % 9) + ",W=program" + QByteArray::number(i) + ".exe,Tip "
                                          + QByteArray::number(i) + ",Help";
            keys += QByteArray::number(i) + '=' + definition + "\r\n";
            expected.append(QString::fromLatin1(definition));
        }
        const QByteArray original = testsupport::withExtraLines(keys, 1'000'000, testsupport::ExtraLines(where));
        const QString path = m_dir.filePath(QStringLiteral("million.def"));
        QVERIFY(writeBytes(path, original));

        ToolbarArrays a;
        QElapsedTimer timer;
        // The clock covers the read alone; building and writing the large file happen before it
        // starts.
        timer.start();
        ReadToolbarFile(path, a);
        const qint64 ms = timer.elapsed();
        QCOMPARE(a.ToolbarHeader, (ToolbarHeaderTexts{"1000", "Big", "0", "-1"}));
        QCOMPARE(a.ButtonDefinitions, expected);
        // Comes after the content checks, so a wrong result is reported as such and not as a slow
        // read.
        QVERIFY2(ms < testsupport::looseBoundMs(), qPrintable(QStringLiteral("read took %1 ms").arg(ms)));

        QVERIFY(WriteToolbarFile(path, a));
        QCOMPARE(readBytes(path), original);
    }

    // A missing file is no error for the reader: the header falls back to empty texts with HELP at
    // "-1". The stale entry shows that the list is replaced, not appended to.
    void missingFileDefaults()
    {
        ToolbarArrays a;
        a.ButtonDefinitions = {"stale"};
        ReadToolbarFile(m_dir.filePath(QStringLiteral("absent.def")), a);
        QCOMPARE(a.ToolbarHeader, (ToolbarHeaderTexts{"", "", "", "-1"}));
        QVERIFY(a.ButtonDefinitions.isEmpty());
    }

    // NUM decides how many keys are read, whatever else the section holds: with NUM=2 the key
    // "2=c" stays in the file but out of the list.
    void shorterNumLeavesOldKeys()
    {
        const QString path = m_dir.filePath(QStringLiteral("shrink.def"));
        QVERIFY(writeBytes(path, "[TOOLBAR]\r\nNUM=2\r\nDESC=d\r\nVISIBLE=0\r\n0=a,H=,,\r\n1=b,H=,,\r\n2=c,H=,,\r\n"));
        ToolbarArrays a;
        ReadToolbarFile(path, a);
        QCOMPARE(a.ButtonDefinitions, (QStringList{"a,H=,,", "b,H=,,"}));
        QCOMPARE(a.ToolbarHeader.HELP, QStringLiteral("-1")); // no HELP key

        // Saves one button over a file that holds three keys.
        a.ToolbarHeader.NUM = QStringLiteral("1");
        a.ButtonDefinitions = {QStringLiteral("z,W=x.exe,,")};
        QVERIFY(WriteToolbarFile(path, a));
        // NUM and key 0 change in place, while keys 1 and 2 keep their lines although NUM no
        // longer covers them. HELP had no line, so its default from the read is added at the end
        // of the section.
        QCOMPARE(readBytes(path), QByteArray("[TOOLBAR]\r\nNUM=1\r\nDESC=d\r\nVISIBLE=0\r\n0=z,W=x.exe,,\r\n1=b,H=,,\r\n2=c,H=,,\r\nHELP=-1\r\n"));
    }

    // The count comes from the number at the start of NUM, held between 0 and MaxToolbarButtons.
    // Text without a leading number counts as 0.
    void badNumIsBounded_data()
    {
        QTest::addColumn<QByteArray>("num");
        QTest::addColumn<int>("buttons");
        QTest::newRow("negative") << QByteArray("-3") << 0;
        // Reading stops at the letter e, so "1e9" means 1 and not a billion.
        QTest::newRow("exponent is not read") << QByteArray("1e9") << 1;
        QTest::newRow("huge") << QByteArray("99999999") << MaxToolbarButtons;
        QTest::newRow("letters") << QByteArray("abc") << 0;
        QTest::newRow("empty") << QByteArray("") << 0;
        // A half goes to the even neighbour: 2.5 gives 2, where rounding halves up would give 3.
        QTest::newRow("fraction rounds to even") << QByteArray("2.5") << 2;
        QTest::newRow("leading number") << QByteArray("3 buttons") << 3;
    }
    void badNumIsBounded()
    {
        QFETCH(QByteArray, num);
        QFETCH(int, buttons);
        const QString path = m_dir.filePath(QStringLiteral("num.def"));
        // The file has key 0 alone, yet rows expect up to MaxToolbarButtons entries: a key missing
        // below NUM still takes its place in the list.
        QVERIFY(writeBytes(path, "[TOOLBAR]\r\nNUM=" + num + "\r\n0=1,H=a,,\r\n"));
        ToolbarArrays a;
        ReadToolbarFile(path, a);
        QCOMPARE(a.ButtonDefinitions.size(), buttons);
        // The header keeps the text as it stood in the file; the bound applies to the list. For
        // "99999999" the list stops at MaxToolbarButtons while NUM still reads "99999999".
        QCOMPARE(a.ToolbarHeader.NUM, QString::fromLatin1(num));
    }

    void brokenFilesReadAsDefaults_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QByteArray garbage;
        // A fixed seed gives the same garbage on every run, so a failure can be repeated. The
        // unsigned arithmetic wraps at 32 bits by definition, and the top byte is taken because
        // the low bits of such a generator repeat after short periods.
        quint32 x = 12345;
        for (int i = 0; i < 200000; ++i) {
            x = x * 1103515245u + 12345u;
            garbage.append(char(x >> 24));
        }
        QTest::newRow("binary garbage") << garbage;
        // Keys count only inside the [TOOLBAR] section, so this NUM=3 is not seen.
        QTest::newRow("no section") << QByteArray("NUM=3\r\n0=a,H=,,\r\n");
        QTest::newRow("5 MB line") << QByteArray("[TOOLBAR]\r\nDESC=") + QByteArray(5 * 1024 * 1024, 'x');
    }
    void brokenFilesReadAsDefaults()
    {
        QFETCH(QByteArray, bytes);
        const QString path = m_dir.filePath(QStringLiteral("broken.def"));
        QVERIFY(writeBytes(path, bytes));
        ToolbarArrays a;
        ReadToolbarFile(path, a);
        QVERIFY(a.ToolbarHeader.NUM.isEmpty());
        // A bound rather than an exact value, since one check serves all rows; the 5 MB line is
        // the one that would exceed it.
        QVERIFY(a.ToolbarHeader.DESC.size() <= 254);
        QVERIFY(a.ButtonDefinitions.isEmpty());
    }

    void pipesAndOversizedFilesNeitherHangNorGetReplaced()
    {
        const QString fifo = m_dir.filePath(QStringLiteral("pipe.def"));
        // Opening a pipe for reading waits until someone opens it for writing, and nobody does
        // here. That the next call returns at all is the main check; the default HELP shows it
        // read as a missing file does.
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        ToolbarArrays a;
        ReadToolbarFile(fifo, a); // would block forever if opened
        QCOMPARE(a.ToolbarHeader.HELP, QStringLiteral("-1"));

        const QString huge = m_dir.filePath(QStringLiteral("huge.def"));
        QByteArray bytes = "[TOOLBAR]\r\nNUM=1\r\n0=a,H=,,\r\n";
        // The file begins as a valid toolbar with one button and is then padded past 33 MB. An
        // empty list below therefore means the whole file was turned down, not just its tail.
        bytes += QByteArray(33 * 1024 * 1024, ';');
        QVERIFY(writeBytes(huge, bytes));
        ReadToolbarFile(huge, a);
        QVERIFY(a.ButtonDefinitions.isEmpty());
        // NUM 0 agrees with the empty list, so the refusal cannot come from a NUM above its
        // definitions.
        a.ToolbarHeader.NUM = QStringLiteral("0");
        QVERIFY(!WriteToolbarFile(huge, a));
        // The refused save must leave the large file in place instead of putting a short one
        // there.
        QCOMPARE(QFileInfo(huge).size(), bytes.size());
    }

    // Every value is read into room for 254 characters: longer ones lose
    // their end, header and button keys alike.
    void longValuesAreCutTo254_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("kept");
        QTest::newRow("254 fits") << 254 << 254;
        QTest::newRow("255 loses one") << 255 << 254;
        QTest::newRow("256 loses two") << 256 << 254;
        QTest::newRow("300") << 300 << 254;
    }
    void longValuesAreCutTo254()
    {
        QFETCH(int, length);
        QFETCH(int, kept);
        // A value whose every character tells its place, so a cut at the
        // wrong end or one character off shows.
        QByteArray value;
        // The letters repeat every 26 places. The character at index 253, the last one kept, is
        // 't' (253 % 26 = 19) and the next is 'u'; a cut at the front would make the text start
        // with 'b'.
        for (int i = 0; i < length; ++i)
            value.append(char('a' + i % 26));
        const QString path = m_dir.filePath(QStringLiteral("long.def"));
        // The same value goes under DESC and key 0, so one expected text checks both header and
        // button reads.
        QVERIFY(writeBytes(path, "[TOOLBAR]\r\nNUM=1\r\nDESC=" + value + "\r\n0=" + value + "\r\n"));
        ToolbarArrays a;
        ReadToolbarFile(path, a);
        const QString expected = QString::fromLatin1(value.left(kept));
        QCOMPARE(a.ButtonDefinitions, QStringList{expected});
        QCOMPARE(a.ToolbarHeader.DESC, expected);
    }

    // A file's NUM always names the keys written with it: a toolbar past the
    // bound, or a NUM above its definitions, is refused and the file stays.
    void writeKeepsNumAndKeysTogether_data()
    {
        QTest::addColumn<QString>("num");
        QTest::addColumn<int>("definitions");
        QTest::addColumn<bool>("written");
        QTest::newRow("at the bound") << "1000" << 1000 << true;
        QTest::newRow("one past the bound") << "1001" << 1001 << false;
        QTest::newRow("NUM above the definitions") << "3" << 2 << false;
        // Spare definitions do not stop a save; the file's NUM stays 1 and just the first
        // definition reads back.
        QTest::newRow("NUM below the definitions") << "1" << 2 << true;
    }
    void writeKeepsNumAndKeysTogether()
    {
        QFETCH(QString, num);
        QFETCH(int, definitions);
        QFETCH(bool, written);
        const QString path = m_dir.filePath(QStringLiteral("bound.def"));
        // The content a refused save must leave untouched, byte for byte.
        const QByteArray old = "[TOOLBAR]\r\nNUM=1\r\n0=old,H=,,\r\n";
        QVERIFY(writeBytes(path, old));
        ToolbarArrays a;
        a.ToolbarHeader = {num, "d", "0", "-1"};
        for (int i = 0; i < definitions; ++i)
            a.ButtonDefinitions << QStringLiteral("%1,H=k,,").arg(i);
        QString error;
        QCOMPARE(WriteToolbarFile(path, a, &error), written);
        if (!written) {
            // A refusal has to come with a message for the caller to show.
            QVERIFY(!error.isEmpty());
            QCOMPARE(readBytes(path), old);
            return;
        }
        ToolbarArrays back;
        ReadToolbarFile(path, back);
        QCOMPARE(back.ToolbarHeader.NUM, num);
        // Reading back yields NUM entries, so definitions past NUM are cut from the expected list:
        // with NUM 1 and two definitions, one is compared.
        QCOMPARE(back.ButtonDefinitions, a.ButtonDefinitions.mid(0, num.toInt()));
    }

    // The arrays are valid by themselves (NUM 1, one definition), which leaves the missing folder
    // as the reason for failure. The save must not create any part of the path either.
    void writeIntoMissingFolderFails()
    {
        ToolbarArrays a;
        a.ToolbarHeader = {"1", "d", "0", "-1"};
        a.ButtonDefinitions = {",,,"};
        QVERIFY(!WriteToolbarFile(m_dir.filePath(QStringLiteral("no/such/x.def")), a));
        QVERIFY(!QFileInfo::exists(m_dir.filePath(QStringLiteral("no"))));
    }

    void collectPanel_data()
    {
        QTest::addColumn<QStringList>("tags");
        QTest::addColumn<QStringList>("collected");
        QTest::addColumn<QString>("num");
        // The slot number in ":(0)" is cut, then commas are added until there are three: "2,W=x"
        // has one and becomes "2,W=x,,".
        QTest::newRow("suffixes cut, commas completed")
            << QStringList{"1,H=a,b,c:(0)", "2,W=x:(1)"} << QStringList{"1,H=a,b,c", "2,W=x,,"} << "2";
        QTest::newRow("blank first slot") << QStringList{""} << QStringList{",,,"} << "1";
        // An empty panel gives the same result as one blank slot, so the collected list has at
        // least one entry.
        QTest::newRow("no slots at all still one") << QStringList{} << QStringList{",,,"} << "1";
        // Three commas are a minimum, not a limit: further ones belong to the help text and stay.
        QTest::newRow("no suffix, full help keeps commas")
            << QStringList{"5,H=abc", "1,m=v,b,full, with, commas:(1)"}
            << QStringList{"5,H=abc,,", "1,m=v,b,full, with, commas"} << "2";
        // Just the closing ":(digits)" is a suffix. "sad :(:(0)" loses its last four characters,
        // and the ":(" in the middle of the second tag stays, so cutting at the first ":(" would
        // lose text.
        QTest::newRow("typed frown is no suffix") << QStringList{"3,H=x,b,sad :(:(0)", "4,m=Hi :(,b,c:(1)"}
                                                  << QStringList{"3,H=x,b,sad :(", "4,m=Hi :(,b,c"} << "2";
    }
    void collectPanel()
    {
        QFETCH(QStringList, tags);
        QFETCH(QStringList, collected);
        QFETCH(QString, num);
        ToolbarArrays a;
        // NUM starts at a wrong "7" to show that it is replaced by the number of collected
        // buttons, while the other three texts stay.
        a.EditHeader = {"7", "desc", "-1", "0"};
        CollectPanel(tags, a);
        QCOMPARE(a.EditButtons, collected);
        QCOMPARE(a.EditHeader, (ToolbarHeaderTexts{num, "desc", "-1", "0"}));
    }

    // The edit copies take the work arrays' values; the work arrays keep theirs.
    void copyWorkArrays()
    {
        ToolbarArrays a;
        a.ToolbarHeader = {"2", "d", "-1", "0"};
        a.ButtonDefinitions = {"a", "b"};
        a.EditHeader = {"9", "old", "0", "-1"};
        // Longer than the source list, so a copy that overwrote entries without shortening the
        // list would leave "z" behind.
        a.EditButtons = {"x", "y", "z"};
        CopyWorkArrays(a);
        QCOMPARE(a.EditHeader, (ToolbarHeaderTexts{"2", "d", "-1", "0"}));
        QCOMPARE(a.EditButtons, (QStringList{"a", "b"}));
        QCOMPARE(a.ToolbarHeader, (ToolbarHeaderTexts{"2", "d", "-1", "0"}));
        QCOMPARE(a.ButtonDefinitions, (QStringList{"a", "b"}));
    }

    void listingLabelsAndPaths()
    {
        // Listing takes in the whole folder, so the files other tests leave in m_dir would show up
        // there.
        QTemporaryDir dir;
        QVERIFY(writeBytes(dir.filePath(QStringLiteral("b.def")), "[TOOLBAR]\r\nDESC=Second\r\n"));
        QVERIFY(writeBytes(dir.filePath(QStringLiteral("a.x.def")), "[TOOLBAR]\r\nNUM=0\r\n"));
        QVERIFY(writeBytes(dir.filePath(QStringLiteral("c.bmp")), "BM"));
        // The suite keeps its tool-set catalogue among the toolbars: it is
        // not listed (a toolbar named so, with a [TOOLBAR] section, would be).
        QVERIFY(writeBytes(dir.filePath(QStringLiteral("TOOLSET.DEF")), "[TOOLSETS]\r\nNUM=1\r\n0=MINE.BMP,3,2,Mine\r\n"));
        ToolbarArrays a;
        a.ToolbarPaths = {"stale"};
        const QStringList labels = gettoolbardescs(dir.path(), a);
        // Without a DESC the label comes from the file name up to its first dot, so "a.x.def"
        // gives "a". The order follows the file names, and each label has the same index as its
        // path below.
        QCOMPARE(labels, (QStringList{"a", "Second"}));
        QCOMPARE(a.ToolbarPaths, (QStringList{dir.filePath("a.x.def"), dir.filePath("b.def")}));

        // A folder without definition files empties only the paths.
        QTemporaryDir empty;
        QVERIFY(gettoolbardescs(empty.path(), a).isEmpty());
        QVERIFY(a.ToolbarPaths.isEmpty());
        // A folder given with its final separator does not double it.
        gettoolbardescs(dir.path() + u'/', a);
        QCOMPARE(a.ToolbarPaths.first(), dir.filePath("a.x.def"));
    }

    // A save cut short after its marker (the old pair in place, the new
    // files hidden beside it, the marker naming them) is finished by every
    // reader before it reads: each shows the new pair, and nothing hidden is
    // left. Also when the toolbar's files are links into the folder where
    // that save did its work.
    void readersFinishAnInterruptedSave_data()
    {
        QTest::addColumn<QString>("reader");
        QTest::addColumn<bool>("linked");
        // Makes six rows, each reader once with plain files and once with links.
        for (const bool linked : {false, true}) {
            for (const char *reader : {"ReadToolbarFile", "ReadSelectedToolbar", "gettoolbardescs"})
                QTest::newRow(qPrintable(QStringLiteral("%1%2").arg(QLatin1String(reader), linked ? QStringLiteral(", linked") : QString())))
                    << QString::fromLatin1(reader) << linked;
        }
    }
    void readersFinishAnInterruptedSave()
    {
        QFETCH(QString, reader);
        QFETCH(bool, linked);
        QTemporaryDir dir;
        const QString shown = dir.filePath(QStringLiteral("toolbars"));
        // Without links the save's folder and the toolbar folder are the same one.
        const QString saved = linked ? dir.filePath(QStringLiteral("shared")) : shown;
        // Old and new texts differ in both files, so a half-finished pair would be noticed. The
        // marker lists the visible names, one to a line.
        const QMap<QString, QByteArray> interrupted = {
            {"t.def", "[TOOLBAR]\r\nNUM=1\r\nDESC=Old\r\n0=old,H=,,\r\n"},
            {"t.bmp", "old strip"},
            {".t.def.palix-new", "[TOOLBAR]\r\nNUM=1\r\nDESC=New\r\n0=new,H=,,\r\n"},
            {".t.bmp.palix-new", "new strip"},
            {".t.bmp.palix-commit", "t.bmp\nt.def\n"},
        };
        // Neither folder has been made yet; this step relies on writeBytes creating the parent
        // folder.
        for (auto it = interrupted.begin(); it != interrupted.end(); ++it)
            QVERIFY(writeBytes(saved + u'/' + it.key(), it.value()));
        const QString def = shown + QStringLiteral("/t.def");
        // The toolbar folder then holds nothing but two links. The hidden files lie beside the
        // link targets, so a reader has to follow the link to find the marker.
        if (linked) {
            QVERIFY(QDir().mkpath(shown));
            QVERIFY(QFile::link(QStringLiteral("../shared/t.def"), def));
            QVERIFY(QFile::link(QStringLiteral("../shared/t.bmp"), shown + QStringLiteral("/t.bmp")));
        }

        ToolbarArrays a;
        if (reader == u"ReadToolbarFile") {
            ReadToolbarFile(def, a);
        } else if (reader == u"ReadSelectedToolbar") {
            // ReadSelectedToolbar takes an index into ToolbarPaths, so the list must be filled
            // first.
            a.ToolbarPaths = {def};
            ReadSelectedToolbar(0, a);
        } else {
            // The label is what proves that listing finished the save: the ReadToolbarFile call
            // after it, needed to fill the arrays for the shared checks, would finish it too.
            QCOMPARE(gettoolbardescs(shown, a), QStringList{"New"});
            ReadToolbarFile(def, a);
        }
        QCOMPARE(a.ToolbarHeader.DESC, QStringLiteral("New"));
        QCOMPARE(a.ButtonDefinitions, QStringList{"new,H=,,"});
        QCOMPARE(readBytes(shown + QStringLiteral("/t.bmp")), QByteArray("new strip"));
        // Hidden files are included in this listing, so a leftover new file or marker would show.
        QCOMPARE(QDir(saved).entryList(QDir::Files | QDir::Hidden), (QStringList{"t.bmp", "t.def"}));
        // Finishing the save must replace the files the links point to and leave the links as
        // links.
        QCOMPARE(QFileInfo(def).isSymLink(), linked);
    }

    void newToolbarPath_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("expected");
        // The names are in text order, with 10 and 11 ahead of 2. Numbers must be compared as
        // numbers to find 3 as the first gap.
        QTest::newRow("gap at 3") << QStringList{"toolbar0.def", "toolbar1.def", "toolbar10.def", "toolbar11.def", "toolbar2.def"} << "toolbar3";
        QTest::newRow("none") << QStringList{} << "toolbar0";
        // Both names count as 0, and together they use up two numbers, so the result is 2 although
        // 1 is free.
        QTest::newRow("duplicates pass over a number") << QStringList{"toolbar.def", "Toolbar0.def"} << "toolbar2";
        // "main.def" has no number and takes up 0, which is why toolbar0 is not offered.
        QTest::newRow("other names count as 0") << QStringList{"main.def", "toolbar1.def"} << "toolbar2";
        QTest::newRow("first free") << QStringList{"toolbar1.def", "toolbar2.def"} << "toolbar0";
    }
    void newToolbarPath()
    {
        QFETCH(QStringList, names);
        QFETCH(QString, expected);
        QStringList paths;
        for (const QString &n : names)
            paths << QStringLiteral("/tb/") + n;
        QString desc;
        QCOMPARE(NewToolbarPath(QStringLiteral("/tb"), paths, &desc), QStringLiteral("/tb/") + expected + QStringLiteral(".def"));
        // "toolbar" has seven letters, so mid(7) leaves the number: "toolbar3" must give the
        // description "Toolbar 3".
        QCOMPARE(desc, QStringLiteral("Toolbar ") + expected.mid(7));
    }

    void splitOffField_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QStringList>("fields"); // successive results, then what remains
        QTest::newRow("a,b,c") << "a,b,c" << "," << QStringList{"a", "b,c"};
        // Without a separator the whole text is the field and the source ends up empty.
        QTest::newRow("no separator") << "abc" << "," << QStringList{"abc", ""};
        QTest::newRow("empty") << "" << "," << QStringList{"", ""};
        QTest::newRow("empty middle") << "a,,b" << "," << QStringList{"a", "", "b"};
        // A separator may be longer than one character and is removed whole.
        QTest::newRow("suffix") << "x:(3)" << ":(" << QStringList{"x", "3)"};
    }
    void splitOffField()
    {
        QFETCH(QString, source);
        QFETCH(QString, separator);
        QFETCH(QStringList, fields);
        // SplitOffField shortens source in place, so repeated calls walk through the text. A row
        // of three entries makes two calls: "a,,b" gives "a", then "", and leaves "b".
        for (qsizetype i = 0; i + 1 < fields.size(); ++i)
            QCOMPARE(SplitOffField(source, separator), fields[i]);
        QCOMPARE(source, fields.last());
    }
};

// Runs the tests under a QCoreApplication, so no display is needed. The moc include after it is
// required because a class with Q_OBJECT is defined in this source file.
QTEST_GUILESS_MAIN(TestToolbarFile)
#include "tst_toolbar_file.moc"
