// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/file_names.h"

#include "test_support.h"

#include <QtTest>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

using testsupport::writeBytes;

// Checks wildcard matching, folder listing and case-insensitive path lookup, the last two against
// real files. Qt Test runs each private slot as a test of its own, and wildcard() once for each
// row of wildcard_data(). Tests that touch the disk build their own QTemporaryDir, so nothing
// passes from one to the next and their order does not matter. QVERIFY and QCOMPARE leave the
// function at the first failure; the local folder is still removed then.
class TestFileNames : public QObject
{
    Q_OBJECT
private slots:
    void wildcard_data()
    {
        // The names and types here must agree with the QFETCH lines in wildcard(); a mismatch
        // shows only at run time.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<bool>("matches");
        QTest::newRow("upper-case extension") << "X.DEF" << "*.def" << true;
        QTest::newRow("two dots") << "m.n.def" << "*.def" << true;
        QTest::newRow("longer extension") << "x.deff" << "*.def" << false;
        QTest::newRow("backup tilde") << "x.def~" << "*.def" << false;
        QTest::newRow("second extension") << "c.def.bak" << "*.def" << false;
        QTest::newRow("defx") << "a.defx" << "*.def" << false;
        QTest::newRow("question one char") << "abc" << "a?c" << true;
        QTest::newRow("question needs a char") << "ac" << "a?c" << false;
        // The dot in "*.*" is not taken literally, or a name without an extension would fail here.
        QTest::newRow("star dot star, no dot") << "README" << "*.*" << true;
        QTest::newRow("star dot star, dot") << "a.b" << "*.*" << true;
        QTest::newRow("pool pattern") << "mp-EN.ini" << "mp-EN*.*" << true;
        QTest::newRow("pool pattern other case") << "MP-en2.txt" << "mp-EN*.*" << true;
        QTest::newRow("pool pattern no extension") << "mp-EN" << "mp-EN*.*" << true;
        QTest::newRow("pool pattern other language") << "mp-DE.ini" << "mp-EN*.*" << false;
        // Both sides mix upper and lower case, so folding only one side, or only ASCII letters,
        // would not match.
        QTest::newRow("non-ascii letters fold") << QStringLiteral("\u00C9t\u00E9.def")
                                               << QStringLiteral("\u00E9T\u00C9.DEF") << true;
    }
    void wildcard()
    {
        QFETCH(QString, name);
        QFETCH(QString, pattern);
        QFETCH(bool, matches);
        QCOMPARE(wildcardMatch(name, pattern), matches);
    }

    void listingOrderAndFilter()
    {
        QTemporaryDir dir;
        // The characters between the letters fix the folding direction: '_' sorts after 'B' but
        // before 'b', so lower-casing would put "a_b" ahead of "aab". "AB.def" and "ab.DEF" are
        // equal once folded, and the bytes decide: 'A' comes before 'a'.
        for (const char *n : {"a~b.def", "a_b.def", "aab.def", "B.def", "ab.DEF", "AB.def",
                              "x.deff", "notes.txt"})
            QVERIFY(writeBytes(dir.filePath(QString::fromLatin1(n)), "[TOOLBAR]\r\n"));
        // The name fits the pattern, so only its being a folder keeps it out of the list.
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder.def")));

        const QStringList names = listMatchingFiles(dir.path(), QStringLiteral("*.def"));
        // Upper-cased names first ("AAB" < "AB" < "A_B" < "A~B" < "B"), then bytewise.
        QCOMPARE(names, (QStringList{"aab.def", "AB.def", "ab.DEF", "a_b.def", "a~b.def", "B.def"}));
        QCOMPARE(firstMatchingFile(dir.path(), QStringLiteral("*.txt")), QStringLiteral("notes.txt"));
    }

    // Only regular files and links to them are toolbars: an editor's lock file
    // (a dangling link named ".#..."), other hidden names, dangling links,
    // pipes, sockets, devices and folders are left out, wherever they sort.
    void listingTakesNormalFilesOnly()
    {
        QTemporaryDir dir;
        const auto at = [&](const char *n) { return dir.filePath(QString::fromLatin1(n)); };
        QVERIFY(writeBytes(at("good.def"), "[TOOLBAR]\r\n"));
        QVERIFY(writeBytes(at(".hidden.def"), "[TOOLBAR]\r\n"));
        // The two links sort on either side of good.def, which the check of link flags below
        // relies on.
        QVERIFY(QFile::link(at("good.def"), at("link.def")));
        QVERIFY(QFile::link(at("good.def"), at("alink.def")));
        // The target is mere text that names no file, so the link dangles.
        QVERIFY(QFile::link(QStringLiteral("user@host.1234:1700000000"), at(".#sample.def")));
        QVERIFY(QFile::link(at("missing.def"), at("dangling.def")));
        // This link does resolve, but to a character device: following links is not enough, the
        // target's kind counts too.
        QVERIFY(QFile::link(QStringLiteral("/dev/null"), at("device.def")));
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder.def")));
        QVERIFY(QFile::link(at("folder.def"), at("folderlink.def")));
        QCOMPARE(::mkfifo(QFile::encodeName(at("fifo.def")).constData(), 0600), 0);

        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        QVERIFY(fd >= 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        const QByteArray socketPath = QFile::encodeName(at("socket.def"));
        // sun_path is a fixed array. The strict comparison leaves room for the closing zero, which
        // the zeroed addr already holds, and a long temporary path fails here instead of
        // overrunning the copy.
        QVERIFY(size_t(socketPath.size()) < sizeof(addr.sun_path));
        std::memcpy(addr.sun_path, socketPath.constData(), socketPath.size());
        // Binding creates the socket's entry in the folder, and closing the descriptor does not
        // remove it. The result is checked only after the close, since a failing QCOMPARE would
        // return with the descriptor open.
        const int bound = ::bind(fd, reinterpret_cast<const sockaddr *>(&addr), sizeof(addr));
        ::close(fd);
        QCOMPARE(bound, 0);

        const QStringList expected{QStringLiteral("alink.def"), QStringLiteral("good.def"), QStringLiteral("link.def")};
        QCOMPARE(listMatchingFiles(dir.path(), QStringLiteral("*.def")), expected);
        // The wider pattern must not let in the hidden names or special entries either.
        QCOMPARE(listMatchingFiles(dir.path(), QStringLiteral("*.*")), expected);
        QCOMPARE(firstMatchingFile(dir.path(), QStringLiteral("g*.def")), QStringLiteral("good.def"));
        // Each name keeps its own kind through the sort.
        QList<bool> links;
        // In sorted order alink.def is a link, good.def is not and link.def is, hence true, false,
        // true.
        for (const MatchingFile &file : listMatchingEntries(dir.path(), QStringLiteral("*.def")))
            links << file.link;
        QCOMPARE(links, (QList<bool>{true, false, true}));
        // fifo.def, folder.def and folderlink.def all fit this pattern, but none is a regular
        // file, so there is no first match.
        QVERIFY(firstMatchingFile(dir.path(), QStringLiteral("f*.*")).isEmpty());
    }

    void missingFolderListsNothing()
    {
        // The temporary folder exists but "nope" inside it does not; the answer is an empty
        // result.
        QTemporaryDir dir;
        QVERIFY(listMatchingFiles(dir.filePath(QStringLiteral("nope")), QStringLiteral("*.*")).isEmpty());
        QVERIFY(firstMatchingFile(dir.filePath(QStringLiteral("nope")), QStringLiteral("*.*")).isEmpty());
    }

    void caseInsensitivePaths()
    {
        QTemporaryDir dir;
        const QString base = dir.path();
        QVERIFY(writeBytes(base + QStringLiteral("/toolbar/zevuvu/Main.DEF"), "x"));

        // Each part is matched by itself: Toolbar becomes toolbar, ZEVUVU becomes zevuvu and
        // main.def becomes Main.DEF.
        QCOMPARE(resolveCasePath(base + QStringLiteral("/Toolbar/ZEVUVU/main.def")),
                 base + QStringLiteral("/toolbar/zevuvu/Main.DEF"));
        // A missing file in an existing folder keeps its spelling; the folder resolves.
        QCOMPARE(resolveCasePath(base + QStringLiteral("/Toolbar/New.def")),
                 base + QStringLiteral("/toolbar/New.def"));
        // Missing folders stay as spelled, with everything below them.
        QCOMPARE(resolveCasePath(base + QStringLiteral("/Other/Toolbar")),
                 base + QStringLiteral("/Other/Toolbar"));
        // Listing through a wrongly cased folder finds the files.
        QCOMPARE(listMatchingFiles(base + QStringLiteral("/TOOLBAR/Zevuvu"), QStringLiteral("*.def")),
                 QStringList{QStringLiteral("Main.DEF")});
        // A doubled separator is accepted.
        QCOMPARE(listMatchingFiles(base + QStringLiteral("//Toolbar/zevuvu"), QStringLiteral("*.def")).size(), 1);

        // One file in two spellings, and through a relative path, is one file;
        // another name, or no name, is not.
        const QString main = base + QStringLiteral("/toolbar/zevuvu/Main.DEF");
        QVERIFY(sameFilePath(base + QStringLiteral("/TOOLBAR/Zevuvu/main.def"), main));
        // The relative form holds only for the current folder of this process, so both sides must
        // be resolved before they are compared.
        QVERIFY(sameFilePath(QDir::current().relativeFilePath(main), main));
        QVERIFY(!sameFilePath(base + QStringLiteral("/toolbar/zevuvu/Other.def"), main));
        QVERIFY(!sameFilePath(QString(), main));
        // Two empty names are equal as strings, so a plain comparison would wrongly call them one
        // file.
        QVERIFY(!sameFilePath(QString(), QString()));
    }
};

// Runs with a QCoreApplication only, so no display is needed.
QTEST_GUILESS_MAIN(TestFileNames)
#include "tst_file_names.moc"
