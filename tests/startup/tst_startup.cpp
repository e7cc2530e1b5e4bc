// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "startup/startup.h"

#include "test_support.h"

#include <QtTest>

using testsupport::writeBytes;

// Each case gets its own XDG_DATA_HOME, so the settings file lives in a
// temporary folder: <tmp>/Quenmark Software/zorel.ini.
class TestStartup : public QObject
{
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_home;
    // XDG_DATA_HOME points into m_home during each test and is put back after it.
    std::optional<testsupport::EnvironmentGuard> m_xdgDataHome;

    // Built from m_home on every call, because init() replaces that folder before each test.
    // Calling writeBytes on this path also creates the "Quenmark Software" folder.
    QString settingsFile() const { return m_home->path() + QStringLiteral("/Quenmark Software/zorel.ini"); }
    QString root() const { return m_home->path(); }

private slots:
    // Runs before every test and every data row, so no settings or toolbar files carry over. The
    // folder has to exist before the guard is made, since its path becomes the variable's value.
    void init()
    {
        m_home = std::make_unique<QTemporaryDir>();
        m_xdgDataHome.emplace("XDG_DATA_HOME", m_home->path().toLocal8Bit());
    }
    // Puts the variable back but leaves m_home alone; the folder is deleted when the next init()
    // replaces it or the test object goes away.
    void cleanup() { m_xdgDataHome.reset(); }

    // With no settings file at all, reading still succeeds and each value falls back to a default
    // below the common data folder.
    void withoutSettings()
    {
        StartupValues v;
        QVERIFY(ReadStartupValues(v));
        const QString common = root() + QStringLiteral("/Quenmark Software");
        QCOMPARE(v.CommonDataFolder, common);
        QCOMPARE(v.SettingsFile, common + QStringLiteral("/zorel.ini"));
        QCOMPARE(v.DataPath, common + QStringLiteral("/QNS"));
        QCOMPARE(v.LanguageCode, QStringLiteral("EN"));
        QVERIFY(!v.MessagePoolFound);
        QVERIFY(v.MessagePoolFile.isEmpty());
        // Before any load this field holds the plain word "startup", not a path.
        QCOMPARE(v.LoadedToolbarPath, QStringLiteral("startup"));
        QCOMPARE(v.ToolbarFolder, common + QStringLiteral("/QNS/Toolbar"));
        QCOMPARE(v.ToolbarDirectory, v.ToolbarFolder);

        ToolbarArrays a;
        // An index of -1 asks for the first load, which picks the toolbar from the start-up
        // values; 0 and up selects an entry of ToolbarPaths. Here there is neither a configured
        // toolbar nor a fallback folder, so CurrentToolbarIndex stays -1 and no buttons are
        // loaded, yet ToolbarDirectory already points at the fallback folder.
        LoadActiveToolbar(v, a, -1);
        QCOMPARE(v.CurrentToolbarIndex, qint16(-1));
        QVERIFY(v.ActiveToolbarPath.isEmpty());
        QCOMPARE(v.ToolbarDirectory, v.ToolbarFolder + QStringLiteral("/zevuvu"));
        QVERIFY(a.ButtonDefinitions.isEmpty());
    }

    void languageCode_data()
    {
        QTest::addColumn<QByteArray>("line"); // empty: no key
        QTest::addColumn<QString>("code");
        QTest::newRow("de") << QByteArray("languagecode=de") << "de";
        // The code is cut to its first two characters: "ENG" gives "EN". Letter case is kept, as
        // the "de" row shows.
        QTest::newRow("three letters") << QByteArray("languagecode=ENG") << "EN";
        // The quotes keep the leading blank. Cutting comes before trimming: " fr" is cut to " f",
        // then trimmed to "f". The other order would give "fr".
        QTest::newRow("blank trimmed") << QByteArray("languagecode=\" fr\"") << "f";
        QTest::newRow("missing key") << QByteArray() << "EN";
    }
    void languageCode()
    {
        QFETCH(QByteArray, line);
        QFETCH(QString, code);
        QVERIFY(writeBytes(settingsFile(), "[GENERAL]\r\n" + line + "\r\n"));
        StartupValues v;
        QVERIFY(ReadStartupValues(v));
        QCOMPARE(v.LanguageCode, code);
    }

    // Both mp-de2.ini and mp-de.ini start with the configured language. The one that sorts first
    // wins ('.' comes before '2'), although mp-de2.ini is created first; mp-en.ini is for another
    // language.
    void messagePoolFirstInListingOrder()
    {
        const QString data = root() + QStringLiteral("/data");
        QVERIFY(writeBytes(settingsFile(), "[GENERAL]\r\ndatapath=" + data.toLocal8Bit() + "\r\nlanguagecode=de\r\n"));
        QVERIFY(writeBytes(data + QStringLiteral("/messagepool/mp-de2.ini"), "x"));
        QVERIFY(writeBytes(data + QStringLiteral("/messagepool/mp-de.ini"), "x"));
        QVERIFY(writeBytes(data + QStringLiteral("/messagepool/mp-en.ini"), "x"));
        StartupValues v;
        QVERIFY(ReadStartupValues(v));
        QCOMPARE(v.DataPath, data);
        QVERIFY(v.MessagePoolFound);
        QCOMPARE(v.MessagePoolFile, data + QStringLiteral("/messagepool/mp-de.ini"));
    }

    void configuredActiveToolbar()
    {
        const QString tb = root() + QStringLiteral("/tb/");
        QVERIFY(writeBytes(tb + QStringLiteral("main.def"), "[TOOLBAR]\r\nNUM=2\r\nDESC=Main\r\n0=1,H=a,b,c\r\n1=2,W=x,y,z\r\n"));
        // This file sorts before main.def in the same folder, so a load that took the first file
        // there instead of the configured one would fail the checks below.
        QVERIFY(writeBytes(tb + QStringLiteral("aaa.def"), "[TOOLBAR]\r\nNUM=0\r\n"));
        QVERIFY(writeBytes(settingsFile(), "[RIREV]\r\nToolBarName=" + (tb + QStringLiteral("main.def")).toLocal8Bit() + "\r\n"));
        StartupValues v;
        QVERIFY(ReadStartupValues(v));
        ToolbarArrays a;
        LoadActiveToolbar(v, a, -1);
        QCOMPARE(v.CurrentToolbarIndex, qint16(0));
        QCOMPARE(v.ToolbarDirectory, tb); // with the final separator
        QCOMPARE(v.ActiveToolbarPath, tb + QStringLiteral("main.def"));
        QCOMPARE(v.LoadedToolbarPath, tb + QStringLiteral("main.def"));
        // The strip's path is the definition's path with its suffix changed to .bmp. No such file
        // exists here, so the path is set without one.
        QCOMPARE(v.ToolbarBitmapPath, tb + QStringLiteral("main.bmp"));
        QCOMPARE(a.ToolbarHeader.DESC, QStringLiteral("Main"));
        // NUM gives the number of buttons, and each entry is the text after the first "=": the
        // line "0=1,H=a,b,c" is stored as "1,H=a,b,c".
        QCOMPARE(a.ButtonDefinitions, (QStringList{"1,H=a,b,c", "2,W=x,y,z"}));

        // Later calls take the list's selected entry and keep the index.
        a.ToolbarPaths = {tb + QStringLiteral("aaa.def"), tb + QStringLiteral("main.def")};
        // Set to 1 while entry 0 is loaded, so the check below can tell that the load leaves this
        // field as it was.
        v.CurrentToolbarIndex = 1;
        LoadActiveToolbar(v, a, 0);
        QCOMPARE(v.LoadedToolbarPath, tb + QStringLiteral("aaa.def"));
        QCOMPARE(v.ToolbarBitmapPath, tb + QStringLiteral("aaa.bmp"));
        QCOMPARE(v.CurrentToolbarIndex, qint16(1));
        QCOMPARE(v.ActiveToolbarPath, tb + QStringLiteral("main.def"));
        // aaa.def has NUM=0, so the two buttons from the first load must be cleared, not left
        // over.
        QVERIFY(a.ButtonDefinitions.isEmpty());
    }

    // A toolbar named on the command line is what the first load shows, in
    // its own folder, whether or not the settings name an active toolbar; the
    // active toolbar (the one whose save notifies the host) stays the
    // configured one, and the settings file is not touched.
    void commandLineToolbar_data()
    {
        QTest::addColumn<bool>("configured");
        QTest::newRow("settings name an active toolbar") << true;
        QTest::newRow("no active toolbar configured") << false;
    }
    void commandLineToolbar()
    {
        QFETCH(bool, configured);
        const QString active = root() + QStringLiteral("/active/main.def");
        const QString other = root() + QStringLiteral("/other/");
        QVERIFY(writeBytes(active, "[TOOLBAR]\r\nNUM=1\r\nDESC=Main\r\n0=1,H=a,b,c\r\n"));
        QVERIFY(writeBytes(other + QStringLiteral("given.def"), "[TOOLBAR]\r\nNUM=1\r\nDESC=Given\r\n0=7,W=g,h,i\r\n"));
        // A file the first load would fall back to when no active toolbar is configured. Its
        // presence makes the second row show that the command line comes before the fallback too.
        QVERIFY(writeBytes(root() + QStringLiteral("/d/toolbar/zevuvu/fallback.def"), "[TOOLBAR]\r\nNUM=0\r\n"));
        QByteArray settings = "[GENERAL]\r\ndatapath=" + (root() + QStringLiteral("/d")).toLocal8Bit() + "\r\n";
        if (configured)
            settings += "[RIREV]\r\nToolBarName=" + active.toLocal8Bit() + "\r\n";
        QVERIFY(writeBytes(settingsFile(), settings));

        StartupValues v;
        QVERIFY(ReadStartupValues(v));
        // Set between reading the settings and the first load, the call that makes use of it.
        v.CommandLineToolbarPath = other + QStringLiteral("given.def");
        ToolbarArrays a;
        LoadActiveToolbar(v, a, -1);
        QCOMPARE(v.CurrentToolbarIndex, qint16(0));
        QCOMPARE(v.LoadedToolbarPath, other + QStringLiteral("given.def"));
        QCOMPARE(v.ToolbarDirectory, other);
        QCOMPARE(v.ToolbarBitmapPath, other + QStringLiteral("given.bmp"));
        QCOMPARE(a.ToolbarHeader.DESC, QStringLiteral("Given"));
        QCOMPARE(a.ButtonDefinitions, QStringList{QStringLiteral("7,W=g,h,i")});
        // The shown and the active toolbar part ways here: LoadedToolbarPath is the given file,
        // while this stays the configured one, or empty without one.
        QCOMPARE(v.ActiveToolbarPath, configured ? active : QString());
        QCOMPARE(testsupport::readBytes(settingsFile()), settings);

        // Later loads take the list's entry, as without a command line.
        a.ToolbarPaths = {active};
        // CommandLineToolbarPath is still set at this point; an index of 0 takes the list's entry
        // all the same.
        LoadActiveToolbar(v, a, 0);
        QCOMPARE(v.LoadedToolbarPath, active);
        QCOMPARE(a.ToolbarHeader.DESC, QStringLiteral("Main"));
    }

    void configuredToolbarThatDoesNotExist()
    {
        QVERIFY(writeBytes(settingsFile(), "[RIREV]\r\nToolBarName=/nowhere/gone.def\r\n"));
        StartupValues v;
        QVERIFY(ReadStartupValues(v));
        ToolbarArrays a;
        LoadActiveToolbar(v, a, -1);
        // The index becomes 0 because a toolbar is configured, even though its file is missing. It
        // does not tell whether anything was loaded; the header's HELP of "-1" and the empty
        // button list show that nothing was.
        QCOMPARE(v.CurrentToolbarIndex, qint16(0));
        QCOMPARE(a.ToolbarHeader.HELP, QStringLiteral("-1"));
        QVERIFY(a.ButtonDefinitions.isEmpty());
    }

    void fallbackFolder_data()
    {
        QTest::addColumn<QString>("suffix");
        QTest::newRow("plain data path") << "";
        QTest::newRow("data path with final separator") << "/";
    }
    void fallbackFolder()
    {
        QFETCH(QString, suffix);
        const QString data = root() + QStringLiteral("/d");
        QVERIFY(writeBytes(settingsFile(), "[GENERAL]\r\ndatapath=" + (data + suffix).toLocal8Bit() + "\r\n"));
        // The folder exists as "toolbar"; the settings name it "Toolbar".
        QVERIFY(writeBytes(data + QStringLiteral("/toolbar/zevuvu/second.def"), "[TOOLBAR]\r\nNUM=1\r\n0=2,H=b,,\r\n"));
        // Written after second.def but expected to load, so the choice goes by name, not by
        // creation order.
        QVERIFY(writeBytes(data + QStringLiteral("/toolbar/zevuvu/First.def"), "[TOOLBAR]\r\nNUM=1\r\n0=1,H=a,,\r\n"));
        StartupValues v;
        QVERIFY(ReadStartupValues(v));
        ToolbarArrays a;
        LoadActiveToolbar(v, a, -1);
        QCOMPARE(v.CurrentToolbarIndex, qint16(0));
        // The folder is joined as text and not tidied: a data path ending in "/" gives
        // "d//Toolbar/zevuvu". It also keeps the spelling "Toolbar", while the loaded path below
        // has the folder's name as it is on disk.
        QCOMPARE(v.ToolbarDirectory, data + suffix + QStringLiteral("/Toolbar/zevuvu"));
        QVERIFY(v.LoadedToolbarPath.endsWith(QStringLiteral("/toolbar/zevuvu/First.def")));
        // A toolbar found in the fallback folder is shown but does not become the active one, even
        // though the index is 0.
        QVERIFY(v.ActiveToolbarPath.isEmpty());
        QCOMPARE(a.ButtonDefinitions, QStringList{QStringLiteral("1,H=a,,")});
    }

    void specialFolder()
    {
        // The guard puts HOME back when this test returns, also when a check fails part-way.
        const testsupport::EnvironmentGuard home("HOME", m_home->path().toLocal8Bit());
        // The XDG rules call for an absolute path, so a relative value is ignored and the folder
        // below HOME is used, with a final separator.
        m_xdgDataHome->set("relative/path");
        QCOMPARE(GetSpecialFolder(SpecialFolder::CommonAppData), m_home->path() + QStringLiteral("/.local/share/"));
        m_xdgDataHome->unset();
        // With both variables unset there is no place left to derive the folder from: the result
        // is empty, and ReadStartupValues reports failure instead of going on with a relative
        // path.
        home.unset();
        QVERIFY(GetSpecialFolder(SpecialFolder::CommonAppData).isEmpty());
        StartupValues v;
        QVERIFY(!ReadStartupValues(v));
    }
};

QTEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"
