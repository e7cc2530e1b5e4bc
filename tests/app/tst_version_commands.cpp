// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

// palix --merge, --history and --restore, run as a user or a script runs
// them: the built program without a display, its exit status, its output,
// and the files it leaves (byte for byte where a version comes back).

#include "toolbars/bmp_file.h"
#include "toolbars/toolbar_strip.h"

#include "test_support.h"

#include <QPainter>
#include <QProcess>
#include <QtTest>

using testsupport::patterned;
using testsupport::readBytes;
using testsupport::writeBytes;

namespace {

struct Run
{
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

QByteArray definition(const QByteArray &desc, const QList<QByteArray> &buttons)
{
    QByteArray bytes = "[TOOLBAR]\r\nNUM=" + QByteArray::number(buttons.size()) + "\r\nDESC=" + desc
                       + "\r\nVISIBLE=-1\r\nHELP=-1\r\n";
    for (int i = 0; i < buttons.size(); ++i)
        bytes += QByteArray::number(i) + '=' + buttons[i] + "\r\n";
    return bytes;
}

QByteArray strip(const QList<int> &seeds)
{
    QList<QImage> images;
    for (int s : seeds)
        images << patterned(s);
    return EncodeBmp24(ComposeStrip(images));
}

// A world of its own: data, state and HOME in a temporary folder, no
// display of any kind.
class World
{
public:
    QString path(const QString &relative) const { return m_dir.filePath(relative); }

    Run palix(const QStringList &arguments) const
    {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            env.remove(QString::fromLatin1(name));
        env.insert(QStringLiteral("XDG_DATA_HOME"), path(QStringLiteral("xdg")));
        env.insert(QStringLiteral("XDG_STATE_HOME"), path(QStringLiteral("state")));
        env.insert(QStringLiteral("HOME"), m_dir.path());
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(m_dir.path());
        process.start(QStringLiteral(PALIX_PROGRAM), arguments);
        Run run;
        if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
            return run;
        run.exitCode = process.exitCode();
        run.out = process.readAllStandardOutput();
        run.err = process.readAllStandardError();
        return run;
    }

    void write(const QString &def, const QByteArray &definitionBytes, const QByteArray &stripBytes) const
    {
        QVERIFY(writeBytes(path(def), definitionBytes));
        QVERIFY(writeBytes(StripPathOfDefinition(path(def)), stripBytes));
    }

private:
    QTemporaryDir m_dir;
};

} // namespace

class TestVersionCommands : public QObject
{
    Q_OBJECT

private slots:
    // Mine changed a picture, theirs a bubble help and the description:
    // OUT gets both, its strip too. Changed differently, nothing is written
    // and the conflict is listed.
    void merge()
    {
        World world;
        world.write("base.def", definition("Tools", {"1,H=/A,Bubble A,", "1,H=/B,Bubble B,"}), strip({1, 2}));
        world.write("mine.def", definition("Tools", {"1,H=/A,Bubble A,", "1,H=/B,Bubble B,"}), strip({7, 2}));
        world.write("theirs.def", definition("Theirs", {"1,H=/A,Bubble A,", "1,H=/B,Bubble B2,"}), strip({1, 2}));
        const Run merged = world.palix({"--merge", "base.def", "mine.def", "theirs.def", "out.def"});
        QCOMPARE(merged.err, QByteArray());
        QCOMPARE(merged.exitCode, 0);
        QCOMPARE(readBytes(world.path("out.def")),
                 definition("Theirs", {"1,H=/A,Bubble A,", "1,H=/B,Bubble B2,"}));
        QCOMPARE(readBytes(world.path("out.bmp")), strip({7, 2}));

        world.write("theirs.def", definition("Tools", {"1,H=/A,Bubble A,", "1,H=/B,Bubble B,"}), strip({8, 2}));
        const Run clash = world.palix({"--merge", "base.def", "mine.def", "theirs.def", "clash.def"});
        QCOMPARE(clash.exitCode, 1);
        QVERIFY2(clash.err.contains("button 1: mine \"1,H=/A,Bubble A,\", theirs \"1,H=/A,Bubble A,\" (the pictures "
                                    "differ)"),
                 clash.err.constData());
        QVERIFY(!QFileInfo::exists(world.path("clash.def")));
        QVERIFY(!QFileInfo::exists(world.path("clash.bmp")));
    }

    // Odd versions: theirs with a strip that cannot be read keeps the
    // pictures (an unreadable strip is no change of them), one with
    // duplicate keys merges what the reader reads (the first of each), and
    // an empty file is a toolbar without buttons: what mine changed of the
    // buttons it lost is a conflict, and nothing is written.
    void oddVersions()
    {
        World world;
        const QByteArray base = definition("Tools", {"1,H=/A,Bubble A,", "1,H=/B,Bubble B,"});
        world.write("base.def", base, strip({1, 2}));
        world.write("mine.def", definition("Tools", {"1,H=/A,Mine,", "1,H=/B,Bubble B,"}), strip({1, 2}));
        world.write("theirs.def", definition("Tools", {"1,H=/A,Bubble A,", "1,H=/B,Theirs,"}), "not a bitmap");
        QCOMPARE(world.palix({"--merge", "base.def", "mine.def", "theirs.def", "out.def"}).exitCode, 0);
        QCOMPARE(readBytes(world.path("out.def")), definition("Tools", {"1,H=/A,Mine,", "1,H=/B,Theirs,"}));
        QCOMPARE(readBytes(world.path("out.bmp")), strip({1, 2}));

        // A strip of another size: narrower than its buttons (the cells
        // beyond its edge say nothing of the pictures), and taller.
        world.write("narrow.def", definition("Tools", {"1,H=/A,Bubble A,", "1,H=/B,Narrow,"}), strip({1}));
        QCOMPARE(world.palix({"--merge", "base.def", "mine.def", "narrow.def", "narrow-out.def"}).exitCode, 0);
        QCOMPARE(readBytes(world.path("narrow-out.def")), definition("Tools", {"1,H=/A,Mine,", "1,H=/B,Narrow,"}));
        QCOMPARE(readBytes(world.path("narrow-out.bmp")), strip({1, 2}));
        QImage tall(2 * 18 + 1, 40, QImage::Format_RGB32);
        tall.fill(Qt::white);
        QPainter(&tall).drawImage(0, 0, QImage::fromData(strip({1, 5})));
        world.write("tall.def", base, EncodeBmp24(tall));
        QCOMPARE(world.palix({"--merge", "base.def", "mine.def", "tall.def", "tall-out.def"}).exitCode, 0);
        QCOMPARE(readBytes(world.path("tall-out.bmp")), strip({1, 5}));

        world.write("dup.def",
                    "[TOOLBAR]\r\nNUM=2\r\nDESC=Dup\r\nDESC=Second\r\nVISIBLE=-1\r\nHELP=-1\r\n0=1,H=/A,Bubble A,"
                    "\r\n0=1,H=/X,Bubble X,\r\n1=1,H=/B,Bubble B,\r\n",
                    strip({1, 2}));
        QCOMPARE(world.palix({"--merge", "base.def", "mine.def", "dup.def", "dup-out.def"}).exitCode, 0);
        QCOMPARE(readBytes(world.path("dup-out.def")), definition("Dup", {"1,H=/A,Mine,", "1,H=/B,Bubble B,"}));

        world.write("empty.def", "", "");
        const Run empty = world.palix({"--merge", "base.def", "mine.def", "empty.def", "empty-out.def"});
        QCOMPARE(empty.exitCode, 1);
        QVERIFY2(empty.err.contains("button 1: mine \"1,H=/A,Mine,\", theirs (deleted)"), empty.err.constData());
        QVERIFY(!QFileInfo::exists(world.path("empty-out.def")));
    }

    // A repair replaces a toolbar's strip: the pair it replaced is kept,
    // and comes back whole.
    void repairKeepsWhatItReplaces()
    {
        World world;
        const QByteArray definitionBytes = definition("Rep", {"1,H=/A,a,", "1,H=/B,b,"});
        const QByteArray narrow = strip({1}); // one cell for two buttons
        world.write("rep.def", definitionBytes, narrow);
        QCOMPARE(world.palix({"--check", "--repair", "rep.def"}).exitCode, 0);
        QVERIFY(readBytes(world.path("rep.bmp")) != narrow);
        const Run history = world.palix({"--history", "rep.def"});
        QVERIFY2(history.out.contains("(replaced by repair,"), history.out.constData());
        QCOMPARE(world.palix({"--restore", "rep.def", QString::fromUtf8(history.out.left(12))}).exitCode, 0);
        QCOMPARE(readBytes(world.path("rep.def")), definitionBytes);
        QCOMPARE(readBytes(world.path("rep.bmp")), narrow);
    }

    void usageAndBadFiles_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("merge of three") << QStringList{"--merge", "a.def", "a.def", "out.def"} << 2;
        QTest::newRow("merge into a strip") << QStringList{"--merge", "a.def", "a.def", "a.def", "a.bmp"} << 2;
        QTest::newRow("merge of a missing file") << QStringList{"--merge", "a.def", "none.def", "a.def", "o.def"} << 1;
        QTest::newRow("merge of a folder") << QStringList{"--merge", "a.def", ".", "a.def", "o.def"} << 1;
        QTest::newRow("history of two") << QStringList{"--history", "a.def", "b.def"} << 2;
        QTest::newRow("restore without a version") << QStringList{"--restore", "a.def"} << 2;
        QTest::newRow("restore of a version not kept") << QStringList{"--restore", "a.def", "123abc"} << 1;
        QTest::newRow("two commands") << QStringList{"--history", "--restore", "a.def", "1"} << 2;
    }

    void usageAndBadFiles()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        World world;
        world.write("a.def", definition("A", {"1,H=/A,,"}), strip({1}));
        const Run run = world.palix(arguments);
        QCOMPARE(run.exitCode, exitCode);
        QVERIFY(run.err.startsWith("palix: "));
        QCOMPARE(readBytes(world.path("a.def")), definition("A", {"1,H=/A,,"}));
        QVERIFY(!QFileInfo::exists(world.path("o.def")));
    }

    // A pair another program wrote (in its own way: LF line ends, a strip
    // of another size) is replaced by a merge: --history lists it, --restore
    // brings it back byte for byte and keeps the merged pair in turn; once
    // the toolbar is removed, --history of its folder names it, and it can
    // be brought back.
    void historyAndRestore()
    {
        World world;
        const QByteArray theirDefinition = "[TOOLBAR]\nNUM=1\nDESC=Written elsewhere\nVISIBLE=0\nHELP=-1\n0=2,W=x,,\n";
        const QByteArray theirStrip = strip({3, 4, 5});
        world.write("tools/t.def", theirDefinition, theirStrip);
        world.write("base.def", definition("B", {"1,H=/A,,"}), strip({1}));
        const Run merged = world.palix({"--merge", "base.def", "base.def", "base.def", "tools/t.def"});
        QCOMPARE(merged.exitCode, 0);
        QVERIFY(readBytes(world.path("tools/t.def")) != theirDefinition);

        Run history = world.palix({"--history", "tools/t.def"});
        QCOMPARE(history.exitCode, 0);
        QList<QByteArray> lines = history.out.trimmed().split('\n');
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines[0].contains("1 buttons  Written elsewhere  (replaced by palix --merge"), lines[0].constData());
        const QString id = QString::fromUtf8(lines[0].left(lines[0].indexOf(' ')));

        const QByteArray mergedDefinition = readBytes(world.path("tools/t.def"));
        const QByteArray mergedStrip = readBytes(world.path("tools/t.bmp"));
        QCOMPARE(world.palix({"--restore", "tools/t.def", id.left(6)}).exitCode, 0);
        QCOMPARE(readBytes(world.path("tools/t.def")), theirDefinition);
        QCOMPARE(readBytes(world.path("tools/t.bmp")), theirStrip);
        history = world.palix({"--history", "tools/t.def"});
        lines = history.out.trimmed().split('\n');
        QCOMPARE(lines.size(), 2);
        QVERIFY(lines[0].contains("(replaced by palix --restore " + id.toUtf8()));
        // Nothing of the history in the toolbar folder.
        QCOMPARE(QDir(world.path("tools")).entryList(QDir::Files | QDir::Hidden), (QStringList{"t.bmp", "t.def"}));

        // Another program removes the toolbar.
        QFile::remove(world.path("tools/t.def"));
        QFile::remove(world.path("tools/t.bmp"));
        const Run gone = world.palix({"--history", "tools"});
        QCOMPARE(gone.exitCode, 0);
        QVERIFY2(gone.out.startsWith(world.path("tools/t.def").toUtf8() + "  2 versions"), gone.out.constData());
        const QString newest = QString::fromUtf8(world.palix({"--history", "tools/t.def"}).out.left(12));
        QCOMPARE(world.palix({"--restore", "tools/t.def", newest}).exitCode, 0);
        QCOMPARE(readBytes(world.path("tools/t.def")), mergedDefinition);
        QCOMPARE(readBytes(world.path("tools/t.bmp")), mergedStrip);
        QCOMPARE(world.palix({"--history", "tools"}).out, QByteArray());
    }
};

QTEST_GUILESS_MAIN(TestVersionCommands)
#include "tst_version_commands.moc"
