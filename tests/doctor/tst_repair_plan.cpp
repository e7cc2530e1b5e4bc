// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Which repairs the report makes on which toolbar: the repairs of the
// problems a user chose, or every safe one when none was chosen; and the
// plan carried out on a copy of fixture toolbars.

#include "doctor/folder_check.h"
#include "doctor/repair_plan.h"
#include "doctor_fixture.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace doctortest;

namespace {

Problem problem(ProblemKind kind, const QString &toolbar, const QString &file = QString())
{
    Problem p;
    p.kind = kind;
    p.severity = InfoOf(kind).severity;
    p.id = QLatin1String(InfoOf(kind).id);
    p.toolbar = toolbar;
    p.file = file.isEmpty() ? toolbar : file;
    return p;
}

// "folder:recover-save" for a folder's recovery, "a.def:grow-strip+set-num"
// for a toolbar's repairs.
QStringList planText(const RepairPlan &plan)
{
    QStringList text;
    for (const QString &folder : plan.recoverFolders)
        text.append(folder + QStringLiteral(":recover-save"));
    for (const ToolbarRepairs &t : plan.toolbars) {
        QStringList names;
        for (const RepairKind kind : t.repairs)
            names.append(QLatin1String(InfoOf(kind).name));
        names.sort();
        text.append(t.toolbar + u':' + names.join(u'+'));
    }
    return text;
}

// A folder's problems: toolbar a has a narrow strip and NUM beyond its
// keys, b no strip and a gap among its keys, c the leftover of a save, d a
// narrow strip and a NUM too large to be a count; the folder f has a
// leftover of no toolbar, and its catalogue a bitmap missing.
const QList<Problem> kFound = {
    problem(ProblemKind::StripTooNarrow, QStringLiteral("f/a.def"), QStringLiteral("f/a.bmp")),
    problem(ProblemKind::NumBeyondKeys, QStringLiteral("f/a.def")),
    problem(ProblemKind::ActionUnknown, QStringLiteral("f/a.def")),
    problem(ProblemKind::StripMissing, QStringLiteral("f/b.def"), QStringLiteral("f/b.bmp")),
    problem(ProblemKind::KeyMissing, QStringLiteral("f/b.def")),
    problem(ProblemKind::SaveLeftover, QStringLiteral("f/c.def")),
    problem(ProblemKind::SaveUnfinished, QString(), QStringLiteral("f/.gone.def.palix-new")),
    problem(ProblemKind::ToolSetBitmapMissing, QString(), QStringLiteral("f/toolset.def")),
    problem(ProblemKind::StripTooNarrow, QStringLiteral("f/d.def"), QStringLiteral("f/d.bmp")),
    problem(ProblemKind::NumTooLarge, QStringLiteral("f/d.def")),
};

} // namespace

class TestRepairPlan : public QObject
{
    Q_OBJECT

private slots:
    void plans_data()
    {
        QTest::addColumn<QList<int>>("selected"); // indexes into kFound
        QTest::addColumn<QStringList>("plan");
        QTest::addColumn<bool>("changesButtons");
        QTest::newRow("nothing selected: every safe repair")
            << QList<int>{}
            << QStringList{"f:recover-save", "f/a.def:grow-strip", "f/b.def:make-strip", "f/c.def:recover-save"}
            << false;
        QTest::newRow("selected: their repairs, unsafe ones too")
            << QList<int>{1, 4} << QStringList{"f/a.def:set-num", "f/b.def:renumber"} << true;
        QTest::newRow("two problems of one toolbar") << QList<int>{0, 1} << QStringList{"f/a.def:grow-strip+set-num"}
                                                     << true;
        QTest::newRow("selected without a repair") << QList<int>{2, 7} << QStringList{} << false;
        QTest::newRow("a leftover of no toolbar") << QList<int>{6} << QStringList{"f:recover-save"} << false;
        // The strip of d waits for a NUM that is a count.
        QTest::newRow("strip of a toolbar without a count, alone") << QList<int>{8} << QStringList{} << false;
        QTest::newRow("strip of a toolbar without a count, with set-num")
            << QList<int>{8, 9} << QStringList{"f/d.def:grow-strip+set-num"} << true;
    }
    void plans()
    {
        QFETCH(QList<int>, selected);
        QFETCH(QStringList, plan);
        QFETCH(bool, changesButtons);
        QList<Problem> chosen;
        for (const int i : selected)
            chosen.append(kFound[i]);
        const RepairPlan made = PlanRepairs(kFound, chosen);
        QCOMPARE(planText(made), plan);
        QCOMPARE(made.changesButtons(), changesButtons);
        QCOMPARE(made.isEmpty(), plan.isEmpty());
    }

    // A toolbar is left out by the file it names, whatever the spelling.
    void leaveOutFindsTheFile()
    {
        QTemporaryDir dir;
        QVERIFY(testsupport::writeBytes(dir.filePath(QStringLiteral("A.DEF")), "[TOOLBAR]\r\nNUM=0\r\n"));
        RepairPlan plan = PlanRepairs({problem(ProblemKind::StripMissing, dir.filePath(QStringLiteral("a.def"))),
                                       problem(ProblemKind::StripMissing, dir.filePath(QStringLiteral("b.def")))},
                                      {});
        QVERIFY(!plan.leaveOut(dir.filePath(QStringLiteral("c.def"))));
        QVERIFY(plan.leaveOut(dir.filePath(QStringLiteral("A.DEF"))));
        QCOMPARE(planText(plan), QStringList{dir.filePath(QStringLiteral("b.def")) + QStringLiteral(":make-strip")});
    }

    // The safe plan of a folder carried out: the leftovers of a save go
    // first, so that a toolbar listed before them is written too, and the
    // folder checks clean of what was repaired.
    void carriedOut_data()
    {
        QTest::addColumn<QString>("leftoverOwner"); // the toolbar its leftover belongs to; empty: none
        QTest::newRow("leftover of a toolbar listed later") << "save-leftover";
        QTest::newRow("leftover of no toolbar") << "";
    }
    void carriedOut()
    {
        QFETCH(QString, leftoverOwner);
        QTemporaryDir dir;
        const QString from = fixtureFolder(QStringLiteral("toolbars"));
        // "narrow" sorts before "save-leftover": its strip waits for the
        // leftover to go.
        QVERIFY(QFile::copy(from + QStringLiteral("/strip-too-narrow.def"), dir.filePath(QStringLiteral("narrow.def"))));
        QVERIFY(QFile::copy(from + QStringLiteral("/strip-too-narrow.bmp"), dir.filePath(QStringLiteral("narrow.bmp"))));
        if (leftoverOwner.isEmpty())
            QVERIFY(QFile::copy(from + QStringLiteral("/.save-leftover.def.palix-new"),
                                dir.filePath(QStringLiteral(".gone.def.palix-new"))));
        else
            QVERIFY(copyToolbars(from, dir.path(), {leftoverOwner}));

        DoctorRun run{StartupValues()};
        const QList<Problem> before = CheckFolder(run, dir.path());
        QVERIFY(shortForms(before).contains(QStringLiteral("strip-too-narrow@0#1")));
        const RepairPlan plan = PlanRepairs(before, {});
        const RepairOutcome outcome = MakeRepairs(run, plan);
        QStringList failures;
        for (const Problem &p : outcome.failures)
            failures.append(p.message);
        QCOMPARE(failures, QStringList());
        QCOMPARE(outcome.done.size(), 2);
        QCOMPARE(shortForms(CheckFolder(run, dir.path())), QStringList());
    }
};

QTEST_GUILESS_MAIN(TestRepairPlan)
#include "tst_repair_plan.moc"
