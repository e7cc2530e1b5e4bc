#include "platform/file_names.h"

#include "test_support.h"

#include <QtTest>

using testsupport::writeBytes;

class TestFileNames : public QObject
{
    Q_OBJECT
private slots:
    void wildcard_data()
    {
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
        QTest::newRow("star dot star, no dot") << "README" << "*.*" << true;
        QTest::newRow("star dot star, dot") << "a.b" << "*.*" << true;
        QTest::newRow("pool pattern") << "mp-EN.ini" << "mp-EN*.*" << true;
        QTest::newRow("pool pattern other case") << "MP-en2.txt" << "mp-EN*.*" << true;
        QTest::newRow("pool pattern no extension") << "mp-EN" << "mp-EN*.*" << true;
        QTest::newRow("pool pattern other language") << "mp-DE.ini" << "mp-EN*.*" << false;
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
        for (const char *n : {"a~b.def", "a_b.def", "aab.def", "B.def", "ab.DEF", "AB.def",
                              "x.deff", "notes.txt"})
            QVERIFY(writeBytes(dir.filePath(QString::fromLatin1(n)), "[TOOLBAR]\r\n"));
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder.def")));

        const QStringList names = listMatchingFiles(dir.path(), QStringLiteral("*.def"));
        // Upper-cased names first ("AAB" < "AB" < "A_B" < "A~B" < "B"), then bytewise.
        QCOMPARE(names, (QStringList{"aab.def", "AB.def", "ab.DEF", "a_b.def", "a~b.def", "B.def"}));
        QCOMPARE(firstMatchingFile(dir.path(), QStringLiteral("*.txt")), QStringLiteral("notes.txt"));
    }

    void missingFolderListsNothing()
    {
        QTemporaryDir dir;
        QVERIFY(listMatchingFiles(dir.filePath(QStringLiteral("nope")), QStringLiteral("*.*")).isEmpty());
        QVERIFY(firstMatchingFile(dir.filePath(QStringLiteral("nope")), QStringLiteral("*.*")).isEmpty());
    }

    void caseInsensitivePaths()
    {
        QTemporaryDir dir;
        const QString base = dir.path();
        QVERIFY(writeBytes(base + QStringLiteral("/toolbar/zevuvu/Main.DEF"), "x"));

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
    }
};

QTEST_GUILESS_MAIN(TestFileNames)
#include "tst_file_names.moc"
