// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The name a new toolbar takes in a folder: numbered after the toolbars
// there and those the caller lists, and free of every file a toolbar of that
// name can have (definition, strip, and their removed copies), in any letter
// case.

#include "toolbars/toolbar_names.h"

#include "test_support.h"

#include <QtTest>

using testsupport::writeBytes;

// Each data row describes a folder, the paths its caller lists besides, and the file name expected
// back. freePath builds that folder for real, asks FreeNewToolbarPath for a path, then checks that
// ToolbarNameFree agrees and that asking left the folder's entries as they were.
class TestToolbarNames : public QObject
{
    Q_OBJECT

private slots:
    void freePath_data()
    {
        // An entry ending in a slash becomes a folder; one with no mark becomes a plain file.
        QTest::addColumn<QStringList>("present"); // entries of the folder; "name->" is a dangling link
        QTest::addColumn<QStringList>("listed");  // paths the caller lists besides, in the folder
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty folder") << QStringList{} << QStringList{} << "toolbar0.def";
        QTest::newRow("after the numbered ones")
            << QStringList{"toolbar0.def", "toolbar1.def"} << QStringList{} << "toolbar2.def";
        // Numbers 0 and 2 are taken, so the answer is 1: neither the count of definitions (2) nor
        // the highest number plus one (3).
        QTest::newRow("the first gap")
            << QStringList{"toolbar0.def", "toolbar2.def"} << QStringList{} << "toolbar1.def";
        QTest::newRow("a stray strip") << QStringList{"toolbar0.def", "toolbar1.bmp"} << QStringList{}
                                       << "toolbar2.def";
        // Where file names are case-sensitive, looking only for toolbar1.bmp would miss this file.
        QTest::newRow("a stray strip in capitals")
            << QStringList{"toolbar0.def", "TOOLBAR1.BMP"} << QStringList{} << "toolbar2.def";
        QTest::newRow("a removed definition")
            << QStringList{"toolbar0.def", "Toolbar1.Del"} << QStringList{} << "toolbar2.def";
        QTest::newRow("a removed strip") << QStringList{"toolbar0.def", "toolbar1.BMD"} << QStringList{}
                                         << "toolbar2.def";
        QTest::newRow("a definition in capitals, beside strays")
            << QStringList{"TOOLBAR0.DEF", "toolbar1.bmd", "toolbar2.bmp"} << QStringList{} << "toolbar3.def";
        // The link's target does not exist, so a check that follows links would report the name as
        // unused.
        QTest::newRow("a dangling link") << QStringList{"toolbar0.bmp->"} << QStringList{} << "toolbar1.def";
        QTest::newRow("a folder of that name") << QStringList{"toolbar0.def/"} << QStringList{} << "toolbar1.def";
        QTest::newRow("listed, its files gone")
            << QStringList{"toolbar0.def"} << QStringList{"toolbar1.def"} << "toolbar2.def";
        // TOOLBAR1.DEF and toolbar1.def are one toolbar: the four entries stand for numbers 0 and
        // 1, so 2 comes next.
        QTest::newRow("listed and present count once")
            << QStringList{"toolbar0.def", "toolbar1.def"} << QStringList{"toolbar0.def", "TOOLBAR1.DEF"}
            << "toolbar2.def";
        // No toolbar0 file exists here, yet the answer is toolbar1.def, unlike in the empty
        // folder.
        QTest::newRow("other names count as number 0")
            << QStringList{"main.def", "main.bmp"} << QStringList{} << "toolbar1.def";
    }
    void freePath()
    {
        QFETCH(QStringList, present);
        QFETCH(QStringList, listed);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        for (const QString &entry : present) {
            if (entry.endsWith(u'/'))
                QVERIFY(QDir(dir.path()).mkdir(entry.chopped(1)));
            else if (entry.endsWith(QLatin1String("->")))
                QVERIFY(QFile::link(dir.filePath(QStringLiteral("nowhere")), dir.filePath(entry.chopped(2))));
            else
                QVERIFY(writeBytes(dir.filePath(entry), "present"));
        }
        QStringList paths;
        // Listed paths are only passed on, never created, so a row can list a toolbar that has no
        // files.
        for (const QString &name : listed)
            paths << dir.filePath(name);
        // QDir::System makes the listing include broken links, which it would otherwise leave out.
        const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
        QCOMPARE(FreeNewToolbarPath(dir.path(), paths), dir.filePath(expected));
        QVERIFY(ToolbarNameFree(dir.filePath(expected)));
        // Finding a name must not reserve it by creating a file.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot), before);
    }
};

QTEST_MAIN(TestToolbarNames)
#include "tst_toolbar_names.moc"
