// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The three-way merge of toolbars as a table: each row a base, mine and
// theirs written in a small notation, and the merged toolbar with every
// conflict settled each way. Every row runs twice: with mine matched to the
// base by alignment alone (files on the command line) and by the ids the
// window's model gives its buttons.

#include "editor/model/toolbar_merge.h"

#include "test_support.h"

#include <QtTest>

using testsupport::patterned;

namespace {

// A button token: a letter (the button), then any of b<digit> (its bubble
// help changed), p<digit> (its picture changed), g<digit> (its group
// changed). "A" is the base's button A; "Ab1p2" is A with bubble help 1
// and picture 2.
ToolbarButton buttonOf(const QString &token)
{
    const QChar letter = token.at(0);
    QString group = QStringLiteral("1");
    QString bubble = QStringLiteral("Bubble ") + letter;
    int picture = letter.unicode();
    for (int i = 1; i + 1 < token.size(); i += 2) {
        const int digit = token.at(i + 1).digitValue();
        switch (token.at(i).unicode()) {
        case 'b':
            bubble += QString::number(digit);
            break;
        case 'p':
            picture = 1000 + letter.unicode() * 10 + digit;
            break;
        case 'g':
            group = QString::number(digit + 1);
            break;
        }
    }
    return {group + QStringLiteral(",H=/") + letter + u',' + bubble + u',', patterned(picture)};
}

QStringList tokensOf(const QString &text)
{
    return text.split(u' ', Qt::SkipEmptyParts);
}

// A version from "DESC|tokens"; with ids, each of the base's letters gets
// the id the base gave it, and other letters ids of their own.
ToolbarVersion versionOf(const QString &text, bool withIds)
{
    ToolbarVersion v;
    v.header.DESC = text.section(u'|', 0, 0);
    v.header.VISIBLE = QStringLiteral("-1");
    v.header.HELP = QStringLiteral("-1");
    for (const QString &token : tokensOf(text.section(u'|', 1))) {
        ToolbarButton b = buttonOf(token);
        if (withIds)
            b.id = token.at(0).unicode();
        v.buttons.append(b);
    }
    return v;
}

// The version back in the notation, each button named by the token of the
// row that gives it.
QString textOf(const ToolbarVersion &v, const QStringList &tokens)
{
    QStringList names;
    for (const ToolbarButton &b : v.buttons) {
        QString name = QStringLiteral("?");
        for (const QString &token : tokens)
            if (buttonOf(token) == b)
                name = token;
        names << name;
    }
    return v.header.DESC + u'|' + names.join(u' ');
}

QString kindName(MergeConflict::Kind kind)
{
    switch (kind) {
    case MergeConflict::Kind::Description:
        return QStringLiteral("desc");
    case MergeConflict::Kind::Visible:
        return QStringLiteral("visible");
    case MergeConflict::Kind::Help:
        return QStringLiteral("help");
    case MergeConflict::Kind::Button:
        return QStringLiteral("button");
    case MergeConflict::Kind::DeletedByMine:
        return QStringLiteral("deleted by mine");
    case MergeConflict::Kind::DeletedByTheirs:
        return QStringLiteral("deleted by theirs");
    }
    return {};
}

} // namespace

class TestToolbarMerge : public QObject
{
    Q_OBJECT

private slots:
    void merge_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("mine");
        QTest::addColumn<QString>("theirs");
        QTest::addColumn<QString>("settledMine");   // every conflict settled as mine
        QTest::addColumn<QString>("settledTheirs"); // ... and as theirs
        QTest::addColumn<QString>("conflicts");

        QTest::newRow("mine only") << "D|A B C" << "D|A Bb1 C" << "D|A B C" << "D|A Bb1 C" << "D|A Bb1 C" << "";
        QTest::newRow("theirs only") << "D|A B C" << "D|A B C" << "D|A B Cg1" << "D|A B Cg1" << "D|A B Cg1" << "";
        QTest::newRow("each side its own button")
            << "D|A B C" << "D|Ab1 B C" << "D|A B Cb2" << "D|Ab1 B Cb2" << "D|Ab1 B Cb2" << "";
        QTest::newRow("both sides the same") << "D|A B C" << "D|A Bb1 C" << "D|A Bb1 C" << "D|A Bb1 C"
                                             << "D|A Bb1 C" << "";
        QTest::newRow("both sides different")
            << "D|A B C" << "D|A Bb1 C" << "D|A Bb2 C" << "D|A Bb1 C" << "D|A Bb2 C" << "button";
        QTest::newRow("different parts of one button")
            << "D|A B C" << "D|A Bb1 C" << "D|A Bg2 C" << "D|A Bb1g2 C" << "D|A Bb1g2 C" << "";
        QTest::newRow("one part clashes, another merges")
            << "D|A B C" << "D|A Bb1g1 C" << "D|A Bb2 Cp3" << "D|A Bb1g1 Cp3" << "D|A Bb2g1 Cp3" << "button";
        QTest::newRow("pictures only") << "D|A B C" << "D|Ap1 B C" << "D|A B Cp2" << "D|Ap1 B Cp2"
                                       << "D|Ap1 B Cp2" << "";
        QTest::newRow("picture against definition")
            << "D|A B C" << "D|A Bp1 C" << "D|A Bb2 C" << "D|A Bb2p1 C" << "D|A Bb2p1 C" << "";
        QTest::newRow("pictures both different")
            << "D|A B C" << "D|A Bp1 C" << "D|A Bp2 C" << "D|A Bp1 C" << "D|A Bp2 C" << "button";
        QTest::newRow("added by mine") << "D|A B C" << "D|A X B C" << "D|A Bb2 C" << "D|A X Bb2 C"
                                       << "D|A X Bb2 C" << "";
        QTest::newRow("added by theirs") << "D|A B C" << "D|Ab1 B C" << "D|A B C Y" << "D|Ab1 B C Y"
                                         << "D|Ab1 B C Y" << "";
        QTest::newRow("added by both, apart") << "D|A B C" << "D|X A B C" << "D|A B C Y" << "D|X A B C Y"
                                              << "D|X A B C Y" << "";
        QTest::newRow("added by both at one place, mine first")
            << "D|A B C" << "D|A X B C" << "D|A Y B C" << "D|A X Y B C" << "D|A X Y B C" << "";
        QTest::newRow("the same added by both") << "D|A B C" << "D|A X B C" << "D|A X B C" << "D|A X B C"
                                                << "D|A X B C" << "";
        QTest::newRow("deleted by mine") << "D|A B C" << "D|A C" << "D|Ab2 B C" << "D|Ab2 C" << "D|Ab2 C" << "";
        QTest::newRow("deleted by theirs") << "D|A B C" << "D|A B Cb1" << "D|A C" << "D|A Cb1" << "D|A Cb1" << "";
        QTest::newRow("deleted by both") << "D|A B C" << "D|A C" << "D|A C" << "D|A C" << "D|A C" << "";
        QTest::newRow("all deleted by theirs") << "D|A B" << "D|A B" << "D|" << "D|" << "D|" << "";
        QTest::newRow("moved by mine, changed by theirs")
            << "D|A B C D" << "D|B C D A" << "D|A Bb2 C D" << "D|Bb2 C D A" << "D|Bb2 C D A" << "";
        QTest::newRow("moved by theirs, changed by mine")
            << "D|A B C D" << "D|A Bb1 C D" << "D|D A B C" << "D|D A Bb1 C" << "D|D A Bb1 C" << "";
        QTest::newRow("moved by mine, deleted by theirs")
            << "D|A B C" << "D|B C A" << "D|B C" << "D|B C" << "D|B C" << "";
        QTest::newRow("header conflict") << "D|A" << "M|A" << "T|A" << "M|A" << "T|A" << "desc";
        QTest::newRow("header on one side") << "D|A" << "M|A" << "D|Ab2" << "M|Ab2" << "M|Ab2" << "";
        QTest::newRow("delete against change")
            << "D|A B C" << "D|A C" << "D|A Bb2 C" << "D|A C" << "D|A Bb2 C" << "deleted by mine";
        QTest::newRow("change against delete")
            << "D|A B C" << "D|A Bb1 C" << "D|A C" << "D|A Bb1 C" << "D|A C" << "deleted by theirs";
        QTest::newRow("new toolbar on both") << "D|" << "D|A" << "D|B" << "D|A B" << "D|A B" << "";
        QTest::newRow("two conflicts and a header one")
            << "D|A B C" << "M|Ab1 Bb1 Cp1" << "T|Ab2 Cp2" << "M|Ab1 Bb1 Cp1" << "T|Ab2 Cp2"
            << "desc,button,deleted by theirs,button";
    }

    void merge()
    {
        QFETCH(QString, base);
        QFETCH(QString, mine);
        QFETCH(QString, theirs);
        QFETCH(QString, settledMine);
        QFETCH(QString, settledTheirs);
        QFETCH(QString, conflicts);
        const QStringList tokens = tokensOf(base.section(u'|', 1)) + tokensOf(mine.section(u'|', 1))
                                   + tokensOf(theirs.section(u'|', 1)) + tokensOf(settledMine.section(u'|', 1))
                                   + tokensOf(settledTheirs.section(u'|', 1));
        for (const bool withIds : {false, true}) {
            const ToolbarMerge merge =
                MergeToolbars(versionOf(base, withIds), versionOf(mine, withIds), versionOf(theirs, false));
            QStringList kinds;
            for (const MergeConflict &c : merge.conflicts)
                kinds << kindName(c.kind);
            QCOMPARE(kinds.join(u','), conflicts);
            const QList<MergeSide> allMine(merge.conflicts.size(), MergeSide::Mine);
            const QList<MergeSide> allTheirs(merge.conflicts.size(), MergeSide::Theirs);
            QCOMPARE(textOf(SettleMerge(merge, allMine).version, tokens), settledMine);
            QCOMPARE(textOf(SettleMerge(merge, allTheirs).version, tokens), settledTheirs);
        }
    }

    // Each conflict is settled on its own; the buttons keep mine's ids where
    // they stand for mine's, and know which button of theirs they stand for.
    void settlesEachConflictOnItsOwn()
    {
        const ToolbarMerge merge = MergeToolbars(versionOf(QStringLiteral("D|A B C"), true),
                                                 versionOf(QStringLiteral("D|Ab1 B Cb1 X"), true),
                                                 versionOf(QStringLiteral("D|Ab2 B Cb2"), false));
        QCOMPARE(merge.conflicts.size(), 2);
        QCOMPARE(merge.conflicts[0].position, 0);
        QCOMPARE(merge.conflicts[1].position, 2);
        const SettledMerge settled = SettleMerge(merge, {MergeSide::Theirs, MergeSide::Mine});
        const QStringList tokens{"Ab2", "B", "Cb1", "X"};
        QCOMPARE(textOf(settled.version, tokens), QStringLiteral("D|Ab2 B Cb1 X"));
        QList<quint64> ids;
        for (const ToolbarButton &b : settled.version.buttons)
            ids << b.id;
        QCOMPARE(ids, (QList<quint64>{'A', 'B', 'C', 'X'}));
        QCOMPARE(settled.theirsIndex, (QList<int>{0, 1, 2, -1}));
    }

    // A button changed a little on one side is the same button, not a
    // deletion and an addition; one changed in everything is another one.
    void similarityDecidesWhatIsTheSameButton()
    {
        QVERIFY(ButtonSimilarity(buttonOf("A"), buttonOf("Ab1p1")) >= 0.5);
        QVERIFY(ButtonSimilarity(buttonOf("A"), buttonOf("A")) == 1.0);
        QVERIFY(ButtonSimilarity(buttonOf("A"), buttonOf("B")) < 0.5);
        // B rewritten in its bubble help, group and picture on theirs while
        // mine deleted it: that is a new button of theirs, kept.
        const ToolbarMerge merge = MergeToolbars(versionOf(QStringLiteral("D|A B"), false),
                                                 versionOf(QStringLiteral("D|A"), false),
                                                 versionOf(QStringLiteral("D|A Bb2g2p2"), false));
        QVERIFY(merge.conflicts.isEmpty());
        QCOMPARE(textOf(SettleMerge(merge, {}).version, {"A", "Bb2g2p2"}), QStringLiteral("D|A Bb2g2p2"));
    }
};

QTEST_GUILESS_MAIN(TestToolbarMerge)
#include "tst_toolbar_merge.moc"
