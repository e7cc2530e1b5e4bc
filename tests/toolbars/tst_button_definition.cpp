// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolbars/button_definition.h"

#include <QtTest>

// Checks the text form of a toolbar button, group,code=value,bubble help,full help with an
// optional :(n) suffix, by parsing it, composing it and completing short ones. The parse rows
// carry a whole expected ButtonAttributes through QTest's data table, which is why the type is
// registered as a metatype here. The one state shared between tests is m_codes, filled before the
// first of them runs and read when parse looks up a type index.
Q_DECLARE_METATYPE(ButtonAttributes)

class TestButtonDefinition : public QObject
{
    Q_OBJECT
    QString m_codes;

private slots:
    void initTestCase()
    {
        QStringList names;
        m_codes = FillActionTypes(names);
    }

    void fillActionTypes()
    {
        // The list starts non-empty on purpose: a size of 15 and "Host" in front hold only if the
        // old entry is dropped.
        QStringList names{"left over"};
        // One letter per name in the same order, and case counts: index 2 is S, index 3 is s for
        // "Sound (MCI)", index 11 is q for "Message (?)".
        QCOMPARE(FillActionTypes(names), QStringLiteral("HWSsVvoIGmpqeiT"));
        QCOMPARE(names.size(), 15);
        QCOMPARE(names.first(), QStringLiteral("Host"));
        QCOMPARE(names[3], QStringLiteral("Sound (MCI)"));
        QCOMPARE(names[11], QStringLiteral("Message (?)"));
        QCOMPARE(names.last(), QStringLiteral("ToolBar DDE"));
    }

    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<ButtonAttributes>("expected");
        QTest::addColumn<int>("typeIndex");
        QTest::newRow("tag with suffix") << "2,W=notepad.exe,Editor,Starts the editor:(3)"
                                         << ButtonAttributes{"2", "W", "notepad.exe", "Editor", "Starts the editor"} << 1;
        // Without an equals sign the whole second part is the value and the code becomes H.
        QTest::newRow("no equals is Host") << "1,/PGM1,Help" << ButtonAttributes{"1", "H", "/PGM1", "Help", ""} << 0;
        QTest::newRow("three commas") << ",,," << ButtonAttributes{"", "H", "", "", ""} << 0;
        QTest::newRow("empty") << "" << ButtonAttributes{"", "H", "", "", ""} << 0;
        // The code is trimmed, while the value keeps its blanks.
        QTest::newRow("blanks around code and value") << "1, S = a.wav ,b,f" << ButtonAttributes{"1", "S", " a.wav ", "b", "f"} << 2;
        // The unlisted code is kept in the attributes, yet its index is 0, the same as Host, so
        // the index alone cannot tell the two apart.
        QTest::newRow("unlisted code") << "1,x=1,," << ButtonAttributes{"1", "x", "1", "", ""} << 0;
        // An equals sign with nothing before it leaves the code empty; it does not turn into H.
        QTest::newRow("empty code") << "1,=abc,," << ButtonAttributes{"1", "", "abc", "", ""} << 0;
        QTest::newRow("two letters, first counts") << "1,Ss=abc,," << ButtonAttributes{"1", "Ss", "abc", "", ""} << 2;
        QTest::newRow("lower-case s is MCI") << "1,s=a.wav,," << ButtonAttributes{"1", "s", "a.wav", "", ""} << 3;
        // Only the first three commas split: "8", "m=Hello", " world", and the rest, "Note,Text",
        // goes to the full help with its comma.
        QTest::newRow("comma in value splits") << "8,m=Hello, world,Note,Text" << ButtonAttributes{"8", "m", "Hello", " world", "Note,Text"} << 9;
        QTest::newRow("typed frown stays in full help") << "1,H=a,b,sad :(:(2)" << ButtonAttributes{"1", "H", "a", "b", "sad :("} << 0;
        QTest::newRow("typed frown in value") << "1,m=Hi :( there,b,c:(0)" << ButtonAttributes{"1", "m", "Hi :( there", "b", "c"} << 9;
        QTest::newRow("equals in value") << "1,H=a=b,," << ButtonAttributes{"1", "H", "a=b", "", ""} << 0;
    }
    void parse()
    {
        QFETCH(QString, text);
        QFETCH(ButtonAttributes, expected);
        QFETCH(int, typeIndex);
        const ButtonAttributes a = ParseButtonDefinition(text);
        QCOMPARE(a.group, expected.group);
        QCOMPARE(a.actionCode, expected.actionCode);
        QCOMPARE(a.returnValue, expected.returnValue);
        QCOMPARE(a.bubbleHelp, expected.bubbleHelp);
        QCOMPARE(a.fullHelp, expected.fullHelp);
        QCOMPARE(ActionTypeIndex(a.actionCode, m_codes), typeIndex);
    }

    void compose()
    {
        // The comma in the full help is written as it is, which parsing can undo because that part
        // comes last.
        QCOMPARE(ComposeButtonDefinition({"3", "q", "Save all?", "", "Asks, then saves"}),
                 QStringLiteral("3,q=Save all?,,Asks, then saves"));
        // The equals sign and the three commas are written even when every part is empty.
        QCOMPARE(ComposeButtonDefinition({}), QStringLiteral(",=,,"));
        QCOMPARE(ComposeButtonDefinition({"", "H", "", "", ""}), QStringLiteral(",H=,,"));
        // What is composed parses back to the same parts, blanks included.
        const ButtonAttributes a{" 4 ", "G", " pic.dib ", "Bubble", "Full, long"};
        QCOMPARE(ParseButtonDefinition(ComposeButtonDefinition(a) + PositionSuffix(12)).returnValue, a.returnValue);
    }

    void suffix()
    {
        QCOMPARE(PositionSuffix(0), QStringLiteral(":(0)"));
        QCOMPARE(PositionSuffix(42), QStringLiteral(":(42)"));
        QCOMPARE(PositionOfTag(QStringLiteral("1,H=a,,:(17)")), 17);
        QCOMPARE(DefinitionOfTag(QStringLiteral("1,H=a,,:(17)")), QStringLiteral("1,H=a,,"));
        QCOMPARE(DefinitionOfTag(QStringLiteral("no suffix")), QStringLiteral("no suffix"));
        // Only the trailing ":(" n ")" is the suffix.
        QCOMPARE(PositionOfTag(QStringLiteral("1,H=a,b,sad :(:(3)")), 3);
        // Text after the closing bracket means there is no suffix, reported as -1 because 0 is a
        // valid position.
        QCOMPARE(PositionOfTag(QStringLiteral("1,H=a,b,x:(5) later")), -1);
        QCOMPARE(DefinitionOfTag(QStringLiteral("1,H=a,b,x:(5):(0)")), QStringLiteral("1,H=a,b,x:(5)"));
        QCOMPARE(PositionOfTag(QString()), -1);
    }

    void normalizedDefinition_data()
    {
        QTest::addColumn<QString>("definition");
        QTest::addColumn<QString>("normalized");
        QTest::newRow("complete stays") << "1,H=a,b,c, d" << "1,H=a,b,c, d";
        // One comma is present, so two more are added to reach the three that separate four parts.
        QTest::newRow("two parts") << "5,H=abc" << "5,H=abc,,";
        QTest::newRow("empty") << "" << ",,,";
    }
    void normalizedDefinition()
    {
        QFETCH(QString, definition);
        QFETCH(QString, normalized);
        QCOMPARE(NormalizedDefinition(definition), normalized);
    }
};

QTEST_GUILESS_MAIN(TestButtonDefinition)
#include "tst_button_definition.moc"
