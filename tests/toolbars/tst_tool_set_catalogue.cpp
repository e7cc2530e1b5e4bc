// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "profiles/profile_document.h"
#include "startup/startup.h"
#include "toolbars/artwork.h"
#include "toolbars/default_data.h"
#include "toolbars/button_definition.h"
#include "toolbars/tool_set_catalogue.h"
#include "toolbars/toolbar_strip.h"

#include "test_support.h"

#include <QtTest>

using testsupport::readBytes;
using testsupport::writeBytes;

namespace {

// The keys of the TOOLSETS section, in file order.
QStringList catalogueKeys(const QString &path)
{
    QStringList keys;
    bool inSection = false;
    // Splitting on the line feed alone is enough, because trimmed() also drops the carriage return
    // that Windows line ends leave behind.
    for (const QByteArray &line : readBytes(path).split('\n')) {
        // Each header line switches the flag on or off, so keys of a later section are not
        // collected. A key is the text before the first '=', so "0=a.bmp,3" gives "0".
        const QByteArray t = line.trimmed();
        if (t.startsWith('['))
            inSection = t == "[TOOLSETS]";
        else if (inSection && t.contains('='))
            keys.append(QString::fromLatin1(t.left(t.indexOf('='))));
    }
    return keys;
}

} // namespace

// Qt Test runs the private slots in the order they are declared, and calls a slot once per row
// when a slot of the same name ending in _data exists. The tests share only the temporary folder
// and the counter.
class TestToolSetCatalogue : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    // Raised before use, so the first data folder is data1. It also grows with each data row, so
    // no row finds files left by an earlier one.
    int m_case = 0;

    // Only builds the paths: neither folder exists yet, and a test that needs files in them writes
    // them first. ToolbarFolder starts with a capital T, which lets the tests see how getfilelist
    // settles the letter case.
    StartupValues freshValues()
    {
        StartupValues v;
        v.DataPath = m_dir.filePath(QStringLiteral("data%1").arg(++m_case));
        v.ToolbarFolder = v.DataPath + QStringLiteral("/Toolbar");
        return v;
    }

private slots:
    // With no data folder at all, getfilelist has to create the toolbar folder, the catalogue and
    // the bitmaps, and report the folder it really used through its last argument.
    void firstStartWritesTheDefaults()
    {
        StartupValues v = freshValues();
        QStringList toolSets;
        const QStringList items = getfilelist(v.DataPath, toolSets, &v.ToolbarFolder);

        // The capital T set by freshValues is gone: getfilelist rewrote the path. Every later path
        // here is therefore built from v.ToolbarFolder.
        QCOMPARE(v.ToolbarFolder, v.DataPath + QStringLiteral("/toolbar"));
        const QString catalogue = v.ToolbarFolder + QStringLiteral("/toolset.def");
        // NUM comes first, then the keys 0 to 13, so the order in the file is checked as well as
        // the set of keys.
        QStringList expectedKeys{QStringLiteral("NUM")};
        for (int k = 0; k < 14; ++k)
            expectedKeys.append(QString::number(k));
        QCOMPARE(catalogueKeys(catalogue), expectedKeys);
        QCOMPARE(ProfileDocument::load(catalogue).readString("TOOLSETS", "NUM", "", 255), QStringLiteral("14"));

        QCOMPARE(toolSets.size(), 15); // one spare position
        QCOMPARE(toolSets[4], DefaultToolSetEntry(4));
        QVERIFY(toolSets[14].isEmpty());
        // Sorted by name, each with its entry number out of sight.
        QStringList expectedItems;
        // The number in each pair is the entry's place in the catalogue, not in the list.
        // "expansion" is second in the list but entry 3, so its item is "expansion.bmp", five tabs
        // and "<=>3".
        for (const auto &[name, k] : std::initializer_list<std::pair<const char *, int>>{
                 {"companion", 0}, {"expansion", 3}, {"fkeys", 4}, {"primary", 5}, {"recorder", 6},
                 {"screen", 1}, {"screenmod", 2}, {"wpdocfmt", 7}, {"wpedit", 8}, {"wpfile", 9},
                 {"wpformat", 10}, {"wpinsert", 11}, {"wptools", 12}, {"wpview", 13}})
            expectedItems << QStringLiteral("%1.bmp\t\t\t\t\t<=>%2").arg(QLatin1String(name)).arg(k);
        QCOMPARE(items, expectedItems);

        // Every default bitmap is copied beside the catalogue and holds at
        // least its tool count of cells.
        for (int k = 0; k < 14; ++k) {
            // Looks entries up by catalogue number directly, without going through the sorted
            // items.
            const ToolSetChoice choice = ToolSetOfEntry(toolSets, k, v.ToolbarFolder);
            QCOMPARE(choice.toolCount, DefaultToolSets[k].toolCount);
            const QImage strip = ReadStrip(choice.bitmapPath);
            QVERIFY2(!strip.isNull(), qPrintable(choice.bitmapPath));
            QVERIFY(strip.width() >= 24 * choice.toolCount);
            QVERIFY(strip.height() >= 22);
        }
    }

    // NUM=0 counts as having no catalogue: entries 0 to 13 are written anew, and the user's entry
    // 0 is lost. Key 14 lies outside that range and must survive in the file.
    void zeroCountIsReplacedAndOtherKeysStay()
    {
        StartupValues v = freshValues();
        const QString folder = v.DataPath + QStringLiteral("/Toolbar"); // other letter case
        // Nothing has created the folder yet, so this relies on writeBytes to make the missing
        // parents.
        QVERIFY(writeBytes(folder + QStringLiteral("/TOOLSET.DEF"),
                           "[TOOLSETS]\r\nNUM=0\r\n0=mine.bmp,3,2,Mine\r\n14=extra.bmp,2,2,Extra\r\n"));
        QVERIFY(writeBytes(folder + QStringLiteral("/FKeys.bmp"), "the user's own file"));
        QStringList toolSets;
        const QStringList items = getfilelist(v.DataPath, toolSets, &v.ToolbarFolder);

        // The catalogue holds 15 numbered keys now, but NUM is 14, so entry 14 stays in the file
        // without being listed.
        QCOMPARE(items.size(), 14);
        QCOMPARE(toolSets[0], DefaultToolSetEntry(0));
        const QString written = folder + QStringLiteral("/TOOLSET.DEF");
        QCOMPARE(ProfileDocument::load(written).readString("TOOLSETS", "14", "", 255),
                 QStringLiteral("extra.bmp,2,2,Extra"));
        for (const QString &item : items)
            QVERIFY(!item.startsWith(QStringLiteral("extra.bmp")));
        // These checks need a file system that tells letter case apart. On one that does not,
        // toolset.def and fkeys.bmp would be found as the files written above, and the test would
        // fail.
        QVERIFY(!QFileInfo::exists(folder + QStringLiteral("/toolset.def"))); // no second catalogue
        QCOMPARE(readBytes(folder + QStringLiteral("/FKeys.bmp")), QByteArray("the user's own file"));
        QVERIFY(!QFileInfo::exists(folder + QStringLiteral("/fkeys.bmp")));
    }

    void entriesAsTheUserWroteThem_data()
    {
        // Each entry is the text after "0=". The expected tool count comes from its second field,
        // and anything that gives no usable number counts as 0.
        QTest::addColumn<QByteArray>("entry");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("tools");
        // The comma inside the last field must not disturb the fields before it.
        QTest::newRow("plain") << QByteArray("a.bmp,12,3,Some, tools") << "a.bmp" << 12;
        QTest::newRow("count 0") << QByteArray("b.bmp,0,3,x") << "b.bmp" << 0;
        QTest::newRow("count not a number") << QByteArray("c.bmp,many,3") << "c.bmp" << 0;
        QTest::newRow("count missing") << QByteArray("d.bmp") << "d.bmp" << 0;
        QTest::newRow("fraction rounds") << QByteArray("e.bmp,4.6,3") << "e.bmp" << 5;
        QTest::newRow("absurd count is bounded") << QByteArray("f.bmp,99999999,3") << "f.bmp" << MaxToolsPerSet;
        QTest::newRow("negative") << QByteArray("g.bmp,-4,3") << "g.bmp" << 0;
        // The item text is the name, five tabs and "<=>0", so it holds two markers.
        // EntryNumberOfItem has to take the last one: reading 7 would look up an entry that does
        // not exist and give no tools.
        QTest::newRow("name holding the list's marker") << QByteArray("h\t<=>7.bmp,6,3") << "h\t<=>7.bmp" << 6;
    }
    void entriesAsTheUserWroteThem()
    {
        QFETCH(QByteArray, entry);
        QFETCH(QString, name);
        QFETCH(int, tools);
        StartupValues v = freshValues();
        QVERIFY(writeBytes(v.DataPath + QStringLiteral("/toolbar/toolset.def"),
                           "[TOOLSETS]\r\nNUM=1\r\n0=" + entry + "\r\n"));
        QStringList toolSets;
        const QStringList items = getfilelist(v.DataPath, toolSets, &v.ToolbarFolder);
        QCOMPARE(items, QStringList{name + QStringLiteral("\t\t\t\t\t<=>0")});
        // Goes the whole way from list item to entry number to catalogue entry, as choosing an
        // item in the list needs.
        const ToolSetChoice choice = ToolSetOfEntry(toolSets, EntryNumberOfItem(items[0]), v.ToolbarFolder);
        QCOMPARE(choice, (ToolSetChoice{v.ToolbarFolder + u'/' + name, tools}));
    }

    // Two entries may name one bitmap with different tool counts, so the name cannot identify an
    // entry. Only the number hidden in the item can.
    void sameBitmapTwiceKeepsEachEntry()
    {
        StartupValues v = freshValues();
        QVERIFY(writeBytes(v.DataPath + QStringLiteral("/toolbar/toolset.def"),
                           "[TOOLSETS]\r\nNUM=12\r\n0=zeta.bmp,3,2\r\n10=same.bmp,5,2\r\n11=same.bmp,7,2\r\n"));
        QStringList toolSets;
        const QStringList items = getfilelist(v.DataPath, toolSets, &v.ToolbarFolder);
        // A trusted NUM: missing keys list with an empty name, first in order.
        QCOMPARE(items.size(), 12);
        // Keys 1 to 9 are missing, which makes nine items with an empty name at positions 0 to 8.
        // The two same.bmp items follow at 9 and 10, in entry order, and zeta.bmp, entry 0, comes
        // last.
        QCOMPARE(items.first(), QStringLiteral("\t\t\t\t\t<=>1"));
        QCOMPARE(items[9], QStringLiteral("same.bmp\t\t\t\t\t<=>10"));
        QCOMPARE(items[10], QStringLiteral("same.bmp\t\t\t\t\t<=>11"));
        QCOMPARE(items[11], QStringLiteral("zeta.bmp\t\t\t\t\t<=>0"));
        QCOMPARE(ToolSetOfEntry(toolSets, EntryNumberOfItem(items[9]), v.ToolbarFolder).toolCount, 5);
        QCOMPARE(ToolSetOfEntry(toolSets, EntryNumberOfItem(items[10]), v.ToolbarFolder).toolCount, 7);
        QCOMPARE(ToolSetOfEntry(toolSets, EntryNumberOfItem(items.first()), v.ToolbarFolder).toolCount, 0);
        // No selection (an empty text) is entry 0; a number beyond the
        // entries is an empty entry.
        QCOMPARE(EntryNumberOfItem(QString()), 0);
        // The list holds 13 strings here, 12 entries and the spare one, so 40 is well past its
        // end.
        QCOMPARE(ToolSetOfEntry(toolSets, 40, v.ToolbarFolder).toolCount, 0);
    }

    // 2000000000 still fits a signed 32-bit number, so it is the upper bound that is tested here
    // and not a failed conversion. Without the bound, the list would get an item for every missing
    // key.
    void hugeCountIsBounded()
    {
        StartupValues v = freshValues();
        QVERIFY(writeBytes(v.DataPath + QStringLiteral("/toolbar/toolset.def"),
                           "[TOOLSETS]\r\nNUM=2000000000\r\n"));
        QStringList toolSets;
        QCOMPARE(getfilelist(v.DataPath, toolSets, &v.ToolbarFolder).size(), MaxToolSetEntries);
        QCOMPARE(toolSets.size(), MaxToolSetEntries + 1); // and the spare position
    }

    void unwritableDataFolderGivesNoEntries()
    {
        StartupValues v = freshValues();
        // A plain file takes the data folder's path, so no folder can be created at it or below
        // it.
        QVERIFY(writeBytes(v.DataPath, "a file where the data folder should be"));
        QStringList toolSets;
        QVERIFY(getfilelist(v.DataPath, toolSets, &v.ToolbarFolder).isEmpty());
        // The spare position is there even with no entries: 0 + 1 strings, the one being empty.
        QCOMPARE(toolSets, QStringList{QString()});
    }

    void newDataFolderGetsTheSampleToolbar()
    {
        StartupValues v = freshValues();
        QString error;
        QVERIFY2(InstallDefaultData(v.DataPath, &error), qPrintable(error));
        const QString folder = v.DataPath + QStringLiteral("/toolbar/zevuvu/");
        QVERIFY(QFileInfo::exists(folder + QStringLiteral("sample.def")));

        // Start-up's fallback finds it and reads a dozen buttons with a strip
        // that has a cell for each.
        v.LoadedToolbarPath = StartupMarker;
        // This file does not exist, so no saved setting can name a toolbar and the fallback has to
        // choose one.
        v.SettingsFile = m_dir.filePath(QStringLiteral("no-settings.ini"));
        ToolbarArrays arrays;
        LoadActiveToolbar(v, arrays, -1);
        QCOMPARE(v.LoadedToolbarPath, folder + QStringLiteral("sample.def"));
        QCOMPARE(arrays.ButtonDefinitions.size(), 12);
        QCOMPARE(arrays.ToolbarHeader.NUM, QStringLiteral("12"));
        // Twelve cells of 18 pixels and one closing pixel column make 217 by 23.
        QCOMPARE(ReadStrip(v.ToolbarBitmapPath).size(), QSize(18 * 12 + 1, 23));
        QSet<QString> types;
        // Takes the second comma field up to its '=', so "1,H=text,," gives "H". The set then
        // counts the different action codes.
        for (const QString &definition : arrays.ButtonDefinitions)
            types.insert(definition.section(u',', 1, 1).section(u'=', 0, 0));
        QVERIFY(types.size() >= 6);

        // Every sample button is one the host runs as written: a known code;
        // a toolbar function that exists; a program with a dot in it (the
        // host adds ".exe" to a name without one).
        const QStringList functions = {"MAINTAIN", "HIDE", "SHOW", "HELP", "NOHELP", "MINIMIZE", "RESTORE"};
        for (const QString &definition : arrays.ButtonDefinitions) {
            const ButtonAttributes a = ParseButtonDefinition(definition);
            // contains() alone would also accept an empty code or a run such as "HW", so the
            // length is checked too.
            QVERIFY2(QStringLiteral("HWSsVvoIGmpqeiT").contains(a.actionCode) && a.actionCode.size() == 1,
                     qPrintable(definition));
            QVERIFY2(!a.returnValue.trimmed().isEmpty(), qPrintable(definition));
            if (a.actionCode == u"T")
                QVERIFY2(functions.contains(a.returnValue), qPrintable(definition));
            if (a.actionCode == u"W")
                QVERIFY2(a.returnValue.contains(u'.'), qPrintable(definition));
        }

        // A second start leaves the folder as the user left it.
        QVERIFY(QFile::remove(folder + QStringLiteral("sample.bmp")));
        // Finding the folder already there is a success, not an error, even though nothing is
        // copied.
        QVERIFY(InstallDefaultData(v.DataPath, &error));
        QVERIFY(!QFileInfo::exists(folder + QStringLiteral("sample.bmp")));
    }

    // Where getfilelist only returns an empty list for this case, InstallDefaultData has to return
    // false and give a text that can be shown.
    void unwritableDataFolderIsReported()
    {
        StartupValues v = freshValues();
        QVERIFY(writeBytes(v.DataPath, "a file"));
        QString error;
        QVERIFY(!InstallDefaultData(v.DataPath, &error));
        QVERIFY(error.contains(QStringLiteral("could not be created")));
    }

    void shippedPicturesAreThere_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QSize>("size");
        for (const char *name : {"icon-stop", "icon-question", "icon-exclamation", "icon-information",
                                 "trash", "trash-open", "trash-fire"})
            QTest::newRow(name) << QStringLiteral("images/%1.png").arg(QLatin1String(name)) << QSize(32, 32);
        QTest::newRow("default") << QStringLiteral("images/default.bmp") << QSize(24, 22);
    }
    void shippedPicturesAreThere()
    {
        QFETCH(QString, file);
        QFETCH(QSize, size);
        // A null QImage measures 0 by 0, so the size check also catches an image that came back
        // empty.
        QCOMPARE(ArtworkImage(file).size(), size);
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so the generated .moc file has to be included
// after it.
QTEST_MAIN(TestToolSetCatalogue)
#include "tst_tool_set_catalogue.moc"
