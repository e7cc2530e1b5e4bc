// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "messages/message_pool.h"
#include "startup/startup.h"

#include "test_support.h"

#include <QtTest>

using testsupport::fixture;
using testsupport::writeBytes;

// Checks how a message id becomes text: GetMessageText takes the start-up values, an id and an
// English default, and gives the pool's translation or, when there is none, that default. Most
// tests build the start-up values by hand through withPool and point them at a fixture or at a
// file in a temporary folder. The last test lets ReadStartupValues fill them from a temporary data
// folder and hands the result to the same lookup. Each test makes its own values, so none depends
// on another having run.
class TestMessagePool : public QObject
{
    Q_OBJECT

    static StartupValues withPool(const QString &file)
    {
        StartupValues v;
        v.MessagePoolFile = file;
        // The flag follows from the name alone, not from the disk. A path to nothing still counts
        // as found, so the rows with a missing file or a folder stand for a pool that was found
        // but cannot be read.
        v.MessagePoolFound = !file.isEmpty();
        return v;
    }

private slots:
    void lookup_data()
    {
        QTest::addColumn<QString>("pool"); // empty: no pool was found
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("expected");

        const QString def = QStringLiteral("English default");
        QTest::newRow("no pool") << QString() << "TBMM00001" << def;
        QTest::newRow("translated") << fixture("pool-de.ini") << "TBMM00001"
                                    << "Symbolleiste speichern";
        QTest::newRow("windows-1252 text") << fixture("pool-de.ini") << "TBMM00012"
                                           << QStringLiteral("Die Symbolleiste wurde ge\u00e4ndert.");
        QTest::newRow("error family") << fixture("pool-de.ini") << "TBMX00002"
                                      << "Datei nicht gefunden";
        // A key with nothing after its equals sign counts as untranslated and gives the default,
        // not a blank message.
        QTest::newRow("empty value") << fixture("pool-de.ini") << "TBMM00002" << def;
        QTest::newRow("missing key") << fixture("pool-de.ini") << "TBMM00009" << def;
        QTest::newRow("key of another section") << fixture("pool-de.ini") << "TBMM00003" << def;
        QTest::newRow("only other sections") << fixture("pool-other-section.ini") << "TBMM00001"
                                             << def;
        QTest::newRow("pool file gone") << fixture("pool-missing.ini") << "TBMM00001" << def;
        QTest::newRow("pool is a folder") << QStringLiteral(PALIX_FIXTURES) << "TBMM00001" << def;
    }
    void lookup()
    {
        QFETCH(QString, pool);
        QFETCH(QString, id);
        QFETCH(QString, expected);
        QCOMPARE(GetMessageText(withPool(pool), id, QStringLiteral("English default")), expected);
    }

    void longValueIsCut()
    {
        const QString text = GetMessageText(withPool(fixture("pool-long-value.ini")),
                                            QStringLiteral("TBMM00012"), QStringLiteral("x"));
        QCOMPARE(text.size(), 254);
        QVERIFY(text.startsWith(QStringLiteral("abcdefghijklmnopqrstuvwxyzabc")));
        // The value repeats the alphabet. The last of 254 characters has index 253, and 253 % 26 =
        // 19 makes it a "t".
        QCOMPARE(text.back(), QChar(u'a' + 253 % 26));
    }

    // A binary or garbage file reads as a pool without translations; a key
    // outside the section "PALIX" is not one.
    void brokenPoolGivesDefault()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("mp-EN.ini"));
        QByteArray junk(4096, '\0');
        // 151 is odd, so the product runs through all 256 byte values before it repeats, 16 times
        // in 4096 bytes; zero bytes and stray line breaks are among them.
        for (int i = 0; i < junk.size(); ++i)
            junk[i] = char((i * 151) & 0xff);
        QVERIFY(writeBytes(file, junk + "\r\nTBMM00001=half\r\n"));
        QCOMPARE(GetMessageText(withPool(file), QStringLiteral("TBMM00001"), QStringLiteral("Save")),
                 QStringLiteral("Save"));
    }

    // Every call reads the file: a change between calls is seen at once.
    void changedPoolIsSeen()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("mp-EN.ini"));
        // Made once, before the file exists, and used for every call below, so a different answer
        // can only come from the file.
        const StartupValues v = withPool(file);
        const QString id = QStringLiteral("TBMM00013");
        QVERIFY(writeBytes(file, "[PALIX]\r\nTBMM00013=First\r\n"));
        QCOMPARE(GetMessageText(v, id, QStringLiteral("Update?")), QStringLiteral("First"));
        QVERIFY(writeBytes(file, "[PALIX]\r\nTBMM00013=Second\r\n"));
        QCOMPARE(GetMessageText(v, id, QStringLiteral("Update?")), QStringLiteral("Second"));
        QVERIFY(writeBytes(file, "[PALIX]\r\nTBMM00013=\r\n"));
        QCOMPARE(GetMessageText(v, id, QStringLiteral("Update?")), QStringLiteral("Update?"));
        // The start-up values still say that a pool was found; the lookup has to cope with the
        // file having gone since.
        QVERIFY(QFile::remove(file));
        QCOMPARE(GetMessageText(v, id, QStringLiteral("Update?")), QStringLiteral("Update?"));
    }

    // From the settings to the text: start-up finds the pool by its name
    // pattern in the data folder, and the lookup uses what it found.
    void poolFoundAtStartup_data()
    {
        QTest::addColumn<QByteArray>("settings"); // empty: no settings file
        QTest::addColumn<QString>("poolName");    // below <data>/messagepool/
        QTest::addColumn<bool>("found");
        QTest::addColumn<QString>("expected");

        // The prefix matches in capitals, and more text after the language code and another
        // extension are accepted.
        QTest::newRow("default data path and language")
            << QByteArray() << "MP-en_v2.lng" << true << "Symbolleiste speichern";
        QTest::newRow("configured language")
            << QByteArray("[GENERAL]\r\nlanguagecode=de\r\n") << "mp-de.ini" << true
            << "Symbolleiste speichern";
        QTest::newRow("pool of another language")
            << QByteArray("[GENERAL]\r\nlanguagecode=de\r\n") << "mp-fr.ini" << false
            << "Save Toolbar";
        QTest::newRow("name without the prefix")
            << QByteArray() << "en.ini" << false << "Save Toolbar";
    }
    void poolFoundAtStartup()
    {
        QFETCH(QByteArray, settings);
        QFETCH(QString, poolName);
        QFETCH(bool, found);
        QFETCH(QString, expected);

        QTemporaryDir home;
        // Has to be set before ReadStartupValues runs, so that it searches the temporary folder.
        // Declared after the folder, the guard is also destroyed before it.
        const testsupport::EnvironmentGuard dataHome("XDG_DATA_HOME", home.path().toLocal8Bit());
        const QString common = home.path() + QStringLiteral("/Quenmark Software");
        if (!settings.isEmpty())
            QVERIFY(writeBytes(common + QStringLiteral("/zorel.ini"), settings));
        // The same German pool is copied under each row's name, so the name alone decides between
        // translation and default, even where the language is English.
        QFile pool(fixture("pool-de.ini"));
        QVERIFY(pool.open(QIODevice::ReadOnly));
        QVERIFY(writeBytes(common + QStringLiteral("/QNS/messagepool/") + poolName, pool.readAll()));

        StartupValues v;
        QVERIFY(ReadStartupValues(v));
        QCOMPARE(v.MessagePoolFound, found);
        QCOMPARE(GetMessageText(v, QStringLiteral("TBMM00001"), QStringLiteral("Save Toolbar")),
                 expected);
    }
};

// The lookup needs no window, so a main without a GUI application is enough.
QTEST_GUILESS_MAIN(TestMessagePool)
#include "tst_message_pool.moc"
