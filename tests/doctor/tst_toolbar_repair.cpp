// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The repairs, each on a copy of its fixture toolbar: the result reads back
// without the problem, the files it should change hold what they should,
// and every other file is unchanged byte for byte.

#include "doctor/folder_check.h"
#include "doctor/toolbar_repair.h"
#include "doctor_fixture.h"
#include "platform/file_group.h"
#include "toolbars/bmp_file.h"
#include "toolbars/toolbar_strip.h"

#include "platform/file_group.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using namespace doctortest;
using testsupport::readBytes;
using testsupport::writeBytes;

namespace {

// Names come in the order the repairs were recorded, repeats included, so comparing the list with
// the asked names also checks order and count.
QStringList doneNames(const RepairOutcome &outcome)
{
    QStringList names;
    for (const RepairDone &d : outcome.done)
        names.append(QLatin1String(InfoOf(d.kind).name));
    return names;
}

// Turns the names in a test row into the set that RepairToolbar takes. Each name must be one
// RepairKindNamed knows, because its result is dereferenced directly.
QSet<RepairKind> kinds(const QStringList &names)
{
    QSet<RepairKind> set;
    for (const QString &name : names)
        set.insert(*RepairKindNamed(name));
    return set;
}

} // namespace

class TestToolbarRepair : public QObject
{
    Q_OBJECT

private slots:
    // Each repair on its toolbar: what it does to the definition (the bytes
    // exactly) and the strip (picture by picture), and what a check finds
    // afterwards (notes that stay on purpose, such as pictures kept beyond
    // NUM).
    void repairsItsToolbar_data()
    {
        QTest::addColumn<QString>("toolbar");
        QTest::addColumn<QStringList>("asked");
        // A non-empty text must occur exactly once in the fixture's definition, which the test
        // checks before replacing it.
        QTest::addColumn<QByteArray>("fromDefinition"); // replaced in the definition; empty: unchanged
        QTest::addColumn<QByteArray>("toDefinition");
        QTest::addColumn<QList<int>>("cells"); // strip picture i comes from old picture cells[i]; -1 the default
        QTest::addColumn<QStringList>("after"); // the check afterwards

        // There is no old strip to take pictures from, so both entries are -1 and two default
        // pictures are expected.
        QTest::newRow("make-strip") << "strip-missing" << QStringList{"make-strip"} << QByteArray() << QByteArray()
                                    << QList<int>{-1, -1} << QStringList{};
        // The picture already there must survive as picture 0; only the added one is the default.
        QTest::newRow("grow-strip") << "strip-too-narrow" << QStringList{"grow-strip"} << QByteArray() << QByteArray()
                                    << QList<int>{0, -1} << QStringList{};
        // NUM drops to 2 while the strip keeps its three pictures, so the check afterwards still
        // reports strip-extra-cells.
        QTest::newRow("set-num, keys end early") << "num-beyond-keys" << QStringList{"set-num"}
                                                 << QByteArray("NUM=3") << QByteArray("NUM=2") << QList<int>{0, 1, 2}
                                                 << QStringList{"strip-extra-cells@0#2"};
        // With no NUM line to replace, the last key line serves as the anchor: the new line must
        // come directly after it.
        QTest::newRow("set-num, missing") << "num-missing" << QStringList{"set-num"}
                                          << QByteArray("1=1,H=/B,B,second\r\n")
                                          << QByteArray("1=1,H=/B,B,second\r\nNUM=2\r\n") << QList<int>{0, 1}
                                          << QStringList{};
        QTest::newRow("set-num, too large") << "num-too-large" << QStringList{"set-num"} << QByteArray("NUM=1001")
                                            << QByteArray("NUM=2") << QList<int>{0, 1} << QStringList{};
        QTest::newRow("set-num, not a number") << "num-not-a-number" << QStringList{"set-num"}
                                               << QByteArray("NUM=2x") << QByteArray("NUM=2") << QList<int>{0, 1}
                                               << QStringList{};
        // Key 2 becomes key 1, its picture with it; the picture of the button
        // that had no key moves beyond NUM.
        QTest::newRow("renumber") << "key-missing" << QStringList{"renumber"}
                                  << QByteArray("NUM=3\r\nDESC=key-missing\r\nVISIBLE=-1\r\nHELP=-1\r\n0=1,H=/A,A,first\r\n2=")
                                  << QByteArray("NUM=2\r\nDESC=key-missing\r\nVISIBLE=-1\r\nHELP=-1\r\n0=1,H=/A,A,first\r\n1=")
                                  << QList<int>{0, 2, 1} << QStringList{"strip-extra-cells@0#2"};
    }
    void repairsItsToolbar()
    {
        QFETCH(QString, toolbar);
        QFETCH(QStringList, asked);
        QFETCH(QByteArray, fromDefinition);
        QFETCH(QByteArray, toDefinition);
        QFETCH(QList<int>, cells);
        QFETCH(QStringList, after);

        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("toolbars"));
        // The two other toolbars are neighbours the repair has no business with; the comparison of
        // changed files further down shows whether it touched them.
        QVERIFY(copyToolbars(fixtureFolder(QStringLiteral("toolbars")), folder,
                             {toolbar, QStringLiteral("clean"), QStringLiteral("strip-extra-cells")}));
        const QString definition = folder + u'/' + toolbar + QStringLiteral(".def");
        const QString strip = StripPathOfDefinition(definition);
        // The old definition, strip and snapshot must be taken before RepairToolbar runs, since it
        // writes to these same paths. For strip-missing the old strip is never used, as that row's
        // cells are all -1.
        const QByteArray oldDefinition = readBytes(definition);
        const QImage oldStrip = ReadStrip(strip);
        const auto before = snapshot(folder);

        DoctorRun run{StartupValues()};
        const RepairOutcome outcome = RepairToolbar(run, definition, kinds(asked));
        QCOMPARE(outcome.failures.size(), 0);
        // Asks for exactly the requested repairs, so an additional one made along the way fails
        // here too.
        QCOMPARE(doneNames(outcome), asked);

        // With an empty fromDefinition this stays the old bytes, so the comparison below then
        // demands an untouched definition.
        QByteArray expected = oldDefinition;
        if (!fromDefinition.isEmpty()) {
            // QByteArray::replace changes every occurrence, so a text found twice would alter more
            // of the expected bytes than the row means.
            QCOMPARE(expected.count(fromDefinition), 1);
            expected.replace(fromDefinition, toDefinition);
        }
        QCOMPARE(readBytes(definition), expected);
        const QImage newStrip = ReadStrip(strip);
        // Only a lower limit: three cells need at least three button widths, and a wider strip
        // passes as well.
        QVERIFY(newStrip.width() >= ButtonImageWidth * int(cells.size()));
        for (int i = 0; i < cells.size(); ++i) {
            // In the renumber row cells[1] is 2, so new picture 1 must equal old picture 2.
            // QImage's comparison also takes the pixel format into account, hence the conversion
            // of the wanted picture to RGB32.
            const QImage want = cells[i] < 0 ? DefaultButtonImage() : ButtonImageOfStrip(oldStrip, cells[i]);
            QVERIFY2(ButtonImageOfStrip(newStrip, i) == want.convertToFormat(QImage::Format_RGB32),
                     qPrintable(QStringLiteral("picture %1").arg(i)));
        }

        // The toolbar's own two files were compared above and are taken off the list; any name
        // still on it is a file the repair should have left alone.
        QStringList changed = changedFiles(before, snapshot(folder));
        changed.removeAll(toolbar + QStringLiteral(".def"));
        changed.removeAll(toolbar + QStringLiteral(".bmp"));
        QCOMPARE(changed, QStringList());
        QCOMPARE(shortForms(CheckPath(run, definition)), after);
    }

    // A grown strip says exactly what it did to a last picture it holds part
    // of: its columns kept (more than half held) or replaced (less).
    void growStripSaysWhatItDid_data()
    {
        QTest::addColumn<int>("width");  // of the strip; NUM is 4
        QTest::addColumn<QString>("said");
        QTest::addColumn<int>("keptColumns"); // of the picture of key 2
        QTest::newRow("10 columns kept") << 46 << "The strip got the default picture for button 4 (key 3). Button 3 "
                                                  "(key 2) kept the 10 columns of its picture that the strip held and "
                                                  "got the default picture's other 8."
                                         << 10;
        QTest::newRow("5 columns replaced") << 41 << "The strip got the default picture for buttons 3-4 (keys 2-3). "
                                                     "Button 3 (key 2) had only 5 of its picture's 18 columns in the "
                                                     "strip: the default picture replaced them."
                                            << 0;
        QTest::newRow("whole pictures only") << 36 << "The strip got the default picture for buttons 3-4 (keys 2-3)."
                                             << 0;
    }
    void growStripSaysWhatItDid()
    {
        QFETCH(int, width);
        QFETCH(QString, said);
        QFETCH(int, keptColumns);
        QTemporaryDir dir;
        const QString definition = dir.filePath(QStringLiteral("t.def"));
        QVERIFY(writeBytes(definition, "[TOOLBAR]\r\nNUM=4\r\nDESC=t\r\nVISIBLE=-1\r\nHELP=-1\r\n0=1,H=/A,A,a\r\n"
                                       "1=1,H=/A,A,a\r\n2=1,H=/A,A,a\r\n3=1,H=/A,A,a\r\n"));
        QImage old(width, 23, QImage::Format_RGB32);
        old.fill(qRgb(10, 200, 30));
        QVERIFY(writeBytes(dir.filePath(QStringLiteral("t.bmp")), EncodeBmp24(old)));
        DoctorRun run{StartupValues()};
        const RepairOutcome outcome = RepairToolbar(run, definition, {RepairKind::GrowStrip});
        QCOMPARE(outcome.failures.size(), 0);
        QCOMPARE(outcome.done.size(), 1);
        QCOMPARE(outcome.done[0].message, said);
        const QImage grown = ReadStrip(dir.filePath(QStringLiteral("t.bmp")));
        const QImage picture = ButtonImageOfStrip(grown, 2);
        const QImage fallback = DefaultButtonImage().convertToFormat(QImage::Format_RGB32);
        for (int x = 0; x < ButtonImageWidth; ++x) {
            const bool kept = x < keptColumns;
            for (int y = 0; y < ButtonImageHeight; ++y)
                QCOMPARE(picture.pixel(x, y), kept ? qRgb(10, 200, 30) : fallback.pixel(x, y));
        }
    }

    // No repair writes over a strip that is cut short (its lost pixels would
    // turn white for good) or one another definition reads too: the repair
    // fails, says why, and both files stay as they were.
    void stripsNotToWrite_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("repair");
        QTest::addColumn<QString>("said");
        QTest::newRow("grow a strip cut short") << "cut" << "grow-strip" << "cut short (buttons 1-3 (keys 0-2) lose pixels)";
        QTest::newRow("renumber a strip cut short") << "cut" << "renumber" << "cut short";
        QTest::newRow("renumber a shared strip") << "shared" << "renumber" << "is also the strip of";
        QTest::newRow("grow a shared strip") << "shared" << "grow-strip" << "is also the strip of";
        QTest::newRow("make a strip both would read") << "shared, missing" << "make-strip" << "is also the strip of";
    }
    void stripsNotToWrite()
    {
        QFETCH(QString, setup);
        QFETCH(QString, repair);
        QFETCH(QString, said);
        QTemporaryDir dir;
        // NUM 4 with keys 0 and 2: both renumber and grow-strip have work.
        const QString definition = dir.filePath(QStringLiteral("T.DEF"));
        QVERIFY(writeBytes(definition, "[TOOLBAR]\r\nNUM=4\r\nDESC=t\r\nVISIBLE=-1\r\nHELP=-1\r\n0=1,H=/A,A,a\r\n"
                                       "2=1,H=/A,A,a\r\n3=1,H=/A,A,a\r\n"));
        QImage picture(repair == u"renumber" ? 73 : 37, 23, QImage::Format_RGB32);
        picture.fill(qRgb(1, 2, 3));
        QByteArray strip = EncodeBmp24(picture);
        if (setup == u"cut")
            strip = strip.left(strip.size() / 2);
        if (setup != u"shared, missing")
            QVERIFY(writeBytes(dir.filePath(QStringLiteral("t.bmp")), strip));
        if (setup.startsWith(u"shared"))
            QVERIFY(writeBytes(dir.filePath(QStringLiteral("t.def")), "[TOOLBAR]\r\nNUM=1\r\nDESC=u\r\n0=1,H=/A,A,a\r\n"));
        const auto before = snapshot(dir.path());
        DoctorRun run{StartupValues()};
        const RepairOutcome outcome = RepairToolbar(run, definition, kinds({repair}));
        QCOMPARE(outcome.done.size(), 0);
        QCOMPARE(outcome.failures.size(), 1);
        QCOMPARE(outcome.failures[0].id, QStringLiteral("repair-failed"));
        QVERIFY2(outcome.failures[0].message.contains(said), qPrintable(outcome.failures[0].message));
        QCOMPARE(changedFiles(before, snapshot(dir.path())), QStringList());
    }

    // Another program writes one file of the pair, or both, while a repair
    // writes them: its work stays and the repair says it wrote nothing.
    void anotherProgramWritesMeanwhile_data()
    {
        QTest::addColumn<QStringList>("theirs"); // the files the other program writes
        QTest::newRow("the strip") << QStringList{"strip-too-narrow.bmp"};
        QTest::newRow("the definition") << QStringList{"strip-too-narrow.def"};
        QTest::newRow("both") << QStringList{"strip-too-narrow.def", "strip-too-narrow.bmp"};
    }
    void anotherProgramWritesMeanwhile()
    {
        QFETCH(QStringList, theirs);
        QTemporaryDir dir;
        QVERIFY(copyToolbars(fixtureFolder(QStringLiteral("toolbars")), dir.path(), {QStringLiteral("strip-too-narrow")}));
        const QByteArray other = EncodeBmp24(QImage(90, 23, QImage::Format_RGB32));
        // After the repair's look at the disk, just before it replaces.
        SetReplaceHookForTests([&](ReplaceStage stage, const QString &) {
            if (stage != ReplaceStage::AfterLook)
                return;
            for (const QString &name : theirs)
                QVERIFY(writeBytes(dir.filePath(name), name.endsWith(u".bmp") ? other : QByteArray("[TOOLBAR]\r\nNUM=0\r\n")));
        });
        DoctorRun run{StartupValues()};
        const RepairOutcome outcome =
            RepairToolbar(run, dir.filePath(QStringLiteral("strip-too-narrow.def")), {RepairKind::GrowStrip});
        SetReplaceHookForTests({});
        QCOMPARE(outcome.done.size(), 0);
        QCOMPARE(outcome.failures.size(), 1);
        QVERIFY2(outcome.failures[0].message.contains(QStringLiteral("changed while it was repaired")),
                 qPrintable(outcome.failures[0].message));
        for (const QString &name : theirs)
            QCOMPARE(readBytes(dir.filePath(name)),
                     name.endsWith(u".bmp") ? other : QByteArray("[TOOLBAR]\r\nNUM=0\r\n"));
    }

    // An interrupted save: finished when its marker says its new files were
    // complete, undone when not; either way no leftover stays.
    void recoverSave_data()
    {
        QTest::addColumn<QString>("toolbar");
        QTest::addColumn<bool>("finished");
        QTest::newRow("marker: finished") << "save-unfinished" << true;
        QTest::newRow("no marker: undone") << "save-leftover" << false;
    }
    void recoverSave()
    {
        QFETCH(QString, toolbar);
        QFETCH(bool, finished);
        QTemporaryDir dir;
        QVERIFY(copyToolbars(fixtureFolder(QStringLiteral("toolbars")), dir.path(), {toolbar, QStringLiteral("clean")}));
        const QString definition = dir.filePath(toolbar + QStringLiteral(".def"));
        // Read before the repair, which leaves no such pending file behind; these are the bytes
        // the finished save must put in place.
        const QByteArray newDefinition = readBytes(dir.filePath(u'.' + toolbar + QStringLiteral(".def.palix-new")));
        const QByteArray oldDefinition = readBytes(definition);
        const auto before = snapshot(dir.path());

        DoctorRun run{StartupValues()};
        // Unlike the tests that call RepairToolbar, this one goes in through RepairPath, with
        // recover-save as the only repair allowed.
        const RepairOutcome outcome = RepairPath(run, definition, {RepairKind::RecoverSave});
        QCOMPARE(outcome.failures.size(), 0);
        QCOMPARE(doneNames(outcome), QStringList{"recover-save"});
        // Indexing the first entry relies on the comparison above, which ends the test unless
        // exactly one repair was made. The repair is reported under the definition, not under the
        // pending file.
        QCOMPARE(outcome.done[0].file, definition);
        QCOMPARE(readBytes(definition), finished ? newDefinition : oldDefinition);
        QCOMPARE(shortForms(CheckPath(run, definition)), QStringList());
        // Compares the toolbar each changed file belongs to, not its name, so the test leaves open
        // which of that toolbar's files change.
        for (const QString &file : changedFiles(before, snapshot(dir.path())))
            QCOMPARE(toolbarOf(file), toolbar);
    }

    // The safe repairs over a whole folder: only those are made, and only
    // the files of the toolbars they name change.
    void safeRepairsOfAFolder()
    {
        QTemporaryDir dir;
        QVERIFY(copyFolder(fixtureFolder(QStringLiteral("toolbars")), dir.path()));
        const auto before = snapshot(dir.path());
        DoctorRun run{StartupValues()};
        const RepairOutcome outcome = RepairFolder(run, dir.path(), SafeRepairs());
        // Each entry pairs a toolbar with a repair, as in "strip-missing make-strip". Sorting
        // makes the result independent of the order in which the folder is worked through.
        QStringList done;
        for (const RepairDone &d : outcome.done)
            done.append(toolbarOf(d.file) + u' ' + QLatin1String(InfoOf(d.kind).name));
        std::sort(done.begin(), done.end());
        // The folder also holds num-missing and key-missing, which set-num and renumber would
        // change; their absence here shows that those repairs are not made as safe ones.
        QCOMPARE(done, (QStringList{"save-leftover recover-save", "save-unfinished recover-save",
                                    "strip-missing make-strip", "strip-too-narrow grow-strip"}));
        QCOMPARE(outcome.failures.size(), 0);

        QStringList touched;
        for (const QString &file : changedFiles(before, snapshot(dir.path())))
            touched.append(toolbarOf(file));
        // A toolbar with several changed files would otherwise be listed once for each of them.
        touched.removeDuplicates();
        std::sort(touched.begin(), touched.end());
        // Not num-too-large, whose strip is narrower than the 1000 buttons NUM
        // is read as: a strip is made or grown only for a NUM that is a
        // plain count.
        QCOMPARE(touched, (QStringList{"save-leftover", "save-unfinished", "strip-missing", "strip-too-narrow"}));
    }

    // Repairs that cannot be made write nothing and say why.
    void refusedRepairsWriteNothing_data()
    {
        QTest::addColumn<QString>("toolbar");
        QTest::addColumn<QStringList>("asked");
        // Picks the branch of the test that prepares the folder. The text must match that branch
        // exactly, otherwise the fixture stays as copied.
        QTest::addColumn<QString>("setup");
        // A part of the failure message, not the whole of it.
        QTest::addColumn<QString>("reason");
        QTest::newRow("pictures cannot move with the buttons")
            << "key-missing" << QStringList{"renumber"} << "narrow strip" << "repair the strip first";
        // Renaming keys would bring the line that is never read forward.
        QTest::newRow("a button key twice")
            << "key-missing" << QStringList{"renumber"} << "key twice" << "appears twice";
        QTest::newRow("strip lower than a button") << "strip-too-low" << QStringList{"grow-strip"}
                                                   << "low narrow strip" << "lower than a button";
        // The leftover is named after another toolbar, yet it must still stop this one's repair.
        QTest::newRow("leftovers in the way") << "strip-too-narrow" << QStringList{"grow-strip"} << "leftover"
                                              << "(recover-save)";
        QTest::newRow("strip is a link into a missing folder")
            << "strip-missing" << QStringList{"make-strip"} << "dangling strip" << "does not exist";
    }
    void refusedRepairsWriteNothing()
    {
        QFETCH(QString, toolbar);
        QFETCH(QStringList, asked);
        QFETCH(QString, setup);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        // strip-too-narrow comes along because its strip is the source for the "narrow strip"
        // set-up.
        QVERIFY(copyToolbars(fixtureFolder(QStringLiteral("toolbars")), dir.path(),
                             {toolbar, QStringLiteral("clean"), QStringLiteral("strip-too-narrow")}));
        const QString definition = dir.filePath(toolbar + QStringLiteral(".def"));
        if (setup == u"narrow strip") {
            // QFile::copy does not overwrite an existing file, so the toolbar's own strip has to
            // go first.
            QFile::remove(StripPathOfDefinition(definition));
            QVERIFY(QFile::copy(dir.filePath(QStringLiteral("strip-too-narrow.bmp")), StripPathOfDefinition(definition)));
        } else if (setup == u"key twice") {
            // The fixture already has keys 0 and 2, so the appended line makes key 2 appear twice.
            // The file is closed when def goes out of scope, before the snapshot reads the folder.
            QFile def(definition);
            QVERIFY(def.open(QIODevice::Append));
            QVERIFY(def.write("2=1,H=/DUP,never read,\r\n") > 0);
        } else if (setup == u"low narrow strip") {
            // Only 10 pixels high, which is what the repair must object to, whatever the width.
            QImage low(19, 10, QImage::Format_RGB32);
            low.fill(Qt::blue);
            QVERIFY(writeBytes(StripPathOfDefinition(definition), EncodeBmp24(low)));
        } else if (setup == u"leftover") {
            QVERIFY(writeBytes(dir.filePath(QStringLiteral(".other.def.palix-new")), "x"));
        } else if (setup == u"dangling strip") {
            // The folder "gone" is never created, so the link exists but its target cannot be
            // written. It can take the strip's name because this fixture has no strip.
            QVERIFY(QFile::link(dir.filePath(QStringLiteral("gone/strip.bmp")), StripPathOfDefinition(definition)));
        }
        // Taken after the set-up, so that the files changed above do not count as changes made by
        // the repair.
        const auto before = snapshot(dir.path());
        DoctorRun run{StartupValues()};
        const RepairOutcome outcome = RepairToolbar(run, definition, kinds(asked));
        QCOMPARE(outcome.done.size(), 0);
        // Must hold before the first failure is read below; a mismatch ends the test here.
        QCOMPARE(outcome.failures.size(), 1);
        QCOMPARE(outcome.failures[0].id, QStringLiteral("repair-failed"));
        QVERIFY2(outcome.failures[0].message.contains(reason), qPrintable(outcome.failures[0].message));
        QCOMPARE(changedFiles(before, snapshot(dir.path())), QStringList());
    }

    // Another program writes one of the toolbar's files while the repair
    // runs (after its look, as it replaces the files): nothing is written,
    // the other program's file stays as it wrote it, and the repair says
    // why. For each half of the pair, with a repair that writes both and
    // with one that writes that half alone.
    void changedWhileRepaired_data()
    {
        QTest::addColumn<QString>("toolbar");
        QTest::addColumn<QStringList>("asked");
        QTest::addColumn<bool>("stripChanged"); // else the definition
        QTest::newRow("definition, both written") << "key-missing" << QStringList{"renumber"} << false;
        QTest::newRow("strip, both written") << "key-missing" << QStringList{"renumber"} << true;
        QTest::newRow("definition, written alone") << "num-beyond-keys" << QStringList{"set-num"} << false;
        QTest::newRow("strip, written alone") << "strip-too-narrow" << QStringList{"grow-strip"} << true;
    }
    void changedWhileRepaired()
    {
        QFETCH(QString, toolbar);
        QFETCH(QStringList, asked);
        QFETCH(bool, stripChanged);
        QTemporaryDir dir;
        QVERIFY(copyToolbars(fixtureFolder(QStringLiteral("toolbars")), dir.path(), {toolbar}));
        const QString definition = dir.filePath(toolbar + QStringLiteral(".def"));
        const QString changed = stripChanged ? StripPathOfDefinition(definition) : definition;
        QImage theirStrip(18 * 4 + 1, 17, QImage::Format_RGB32);
        theirStrip.fill(Qt::darkGreen);
        const QByteArray theirs = stripChanged ? EncodeBmp24(theirStrip)
                                               : QByteArray("[TOOLBAR]\r\nNUM=1\r\nDESC=Theirs\r\n0=1,H=/T,T,\r\n");
        const auto before = snapshot(dir.path());
        int writes = 0;
        SetReplaceHookForTests([&](ReplaceStage stage, const QString &) {
            if (stage != ReplaceStage::AfterLook || writes++)
                return;
            // As a sync client writes: a whole file renamed into place.
            QVERIFY(writeBytes(changed + QStringLiteral(".sync"), theirs));
            QVERIFY(::rename(QFile::encodeName(changed + QStringLiteral(".sync")).constData(),
                             QFile::encodeName(changed).constData())
                    == 0);
        });
        DoctorRun run{StartupValues()};
        const RepairOutcome outcome = RepairToolbar(run, definition, kinds(asked));
        SetReplaceHookForTests({});
        QCOMPARE(writes, 1);
        QCOMPARE(outcome.done.size(), 0);
        QVERIFY(!outcome.failures.isEmpty());
        for (const Problem &failure : outcome.failures)
            QVERIFY2(failure.message.contains(QStringLiteral("changed while it was repaired")), qPrintable(failure.message));
        QCOMPARE(readBytes(changed), theirs);
        QCOMPARE(changedFiles(before, snapshot(dir.path())), QStringList{QFileInfo(changed).fileName()});
    }

    // A folder whose lock another program keeps (a save that stopped) is
    // waited for once in a run, for a bounded time: that repair and every
    // later one in the folder write nothing and say that a save is under
    // way, the later ones at once.
    void folderKeptLockedIsWaitedForOnce()
    {
        QTemporaryDir dir;
        QVERIFY(copyToolbars(fixtureFolder(QStringLiteral("toolbars")), dir.path(),
                             {QStringLiteral("strip-missing"), QStringLiteral("strip-too-narrow")}));
        const auto before = snapshot(dir.path());
        const int fd = ::open(QFile::encodeName(dir.path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        QVERIFY(fd >= 0);
        QCOMPARE(::flock(fd, LOCK_EX | LOCK_NB), 0);
        DoctorRun run{StartupValues()};
        LockWait wait = UserLockWait();
        wait.giveUpAfterMs = 400;
        run.setLockWait(wait);
        QElapsedTimer timer;
        timer.start();
        const RepairOutcome first = RepairToolbar(run, dir.filePath(QStringLiteral("strip-missing.def")), SafeRepairs());
        const qint64 firstMs = timer.restart();
        const RepairOutcome second = RepairToolbar(run, dir.filePath(QStringLiteral("strip-too-narrow.def")), SafeRepairs());
        const qint64 secondMs = timer.elapsed();
        ::close(fd);
        QVERIFY2(firstMs >= 400 && firstMs < 5000, qPrintable(QString::number(firstMs)));
        QVERIFY2(secondMs < 200, qPrintable(QString::number(secondMs)));
        for (const RepairOutcome &outcome : {first, second}) {
            QCOMPARE(outcome.done.size(), 0);
            QCOMPARE(outcome.failures.size(), 1);
            QVERIFY2(outcome.failures[0].message.contains(QStringLiteral("another program is saving")),
                     qPrintable(outcome.failures[0].message));
        }
        QCOMPARE(run.foldersInUse(), QStringList{dir.path()});
        QCOMPARE(changedFiles(before, snapshot(dir.path())), QStringList());
    }

    // A repair needed nowhere writes nothing.
    void cleanToolbarIsLeftAlone()
    {
        QTemporaryDir dir;
        QVERIFY(copyFolder(fixtureFolder(QStringLiteral("toolbars")), dir.path()));
        const auto before = snapshot(dir.path());
        DoctorRun run{StartupValues()};
        QSet<RepairKind> all;
        // Collects the kinds from RepairKinds() instead of naming them, so a kind added there is
        // tested here without a change.
        for (const RepairKindInfo &info : RepairKinds())
            all.insert(info.kind);
        const RepairOutcome outcome = RepairToolbar(run, dir.filePath(QStringLiteral("clean.def")), all);
        // Neither size can be negative, so a sum of 0 means that nothing was repaired and nothing
        // failed.
        QCOMPARE(outcome.done.size() + outcome.failures.size(), 0);
        QCOMPARE(changedFiles(before, snapshot(dir.path())), QStringList());
    }
};

// Runs the tests with a QCoreApplication, so no display is needed; QImage works without one. The
// moc file is included below because the Q_OBJECT class is defined in this source file, not in a
// header.
QTEST_GUILESS_MAIN(TestToolbarRepair)
#include "tst_toolbar_repair.moc"
