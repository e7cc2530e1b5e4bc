// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "editor/attributes/attribute_rules.h"
#include "toolbars/button_definition.h"
#include "toolbars/toolbar_file.h"

#include <QtTest>

// Runs the attribute editor's text rules directly on strings and arrays, with no widget involved.
// Slots with a _data partner run once per row; the others chain comparisons and stop at the first
// that fails. The only shared state is m_codes, the string of type codes, which goes into each
// type help call next to the row's type number. The other slots build their own input.
class TestAttributeRules : public QObject
{
    Q_OBJECT
    QString m_codes;

private slots:
    // Qt Test runs this slot before the first test function, so m_codes is filled when typeHelp
    // reads it. The names are dropped, as the rows address types by number.
    void initTestCase()
    {
        QStringList names;
        m_codes = FillActionTypes(names);
    }

    // An empty value makes the type's sample stand in, where it has one. The action part starts
    // with its own comma, so it can follow the group directly, as in the TagFromFields call of
    // tagUpdates.
    void typeHelp_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("actionPart");
        QTest::newRow("host sample") << 0 << "" << "Host Return Keys\r\n\r\n/PGM1 = SendKeys '/PGM1'" << ",H=/PGM1";
        QTest::newRow("windows sample gets .exe") << 1 << "" << "Windows Application\r\n\r\nexcel = \r\nRun Program 'excel.exe'" << ",W=excel.exe";
        QTest::newRow("windows typed") << 1 << "notepad" << "Windows Application\r\n\r\nnotepad = \r\nRun Program 'notepad.exe'" << ",W=notepad.exe";
        // The dot may stand anywhere in the value: the one in my.dir is enough to keep prog from
        // getting .exe.
        QTest::newRow("windows dot in folder") << 1 << "c:\\my.dir\\prog" << "Windows Application\r\n\r\nc:\\my.dir\\prog = \r\nRun Program 'c:\\my.dir\\prog'" << ",W=c:\\my.dir\\prog";
        QTest::newRow("sound trimmed") << 2 << "  a.wav " << "Windows Sound File\r\n\r\na.wav = Play 'a.wav'" << ",S=a.wav";
        // Codes are case-sensitive: S and s are two sound types, as V and v are two video types.
        QTest::newRow("sound mci") << 3 << "" << "Windows Sound File +\r\n Media Control Interface\r\n\r\nzulintro.wav = Play 'zulintro.wav'" << ",s=zulintro.wav";
        QTest::newRow("video") << 4 << "" << "Windows Video File\r\n\r\nwndsurf1.wav = Play 'wndsurf1.wav'" << ",V=wndsurf1.wav";
        QTest::newRow("video mci") << 5 << "x.avi" << "Windows Video File +\r\n Media Control Interface\r\n\r\nx.avi = Play 'x.avi'" << ",v=x.avi";
        QTest::newRow("video object") << 6 << "" << "Windows Video File\r\nPlay in selected Object\r\nwndsurf1.wav = Play 'wndsurf1.wav'" << ",o=wndsurf1.wav";
        QTest::newRow("image") << 7 << "" << "Standard Image Display\r\n\r\npellow.dib = Display 'pellow.dib'" << ",I=pellow.dib";
        QTest::newRow("zulimage") << 8 << "" << "ZULImage Display\r\n\r\npellow.dib = Display 'pellow.dib'" << ",G=pellow.dib";
        QTest::newRow("message") << 9 << "" << "Message\r\n\r\nOperator Information = Message 'Operator Information'" << ",m=Operator Information";
        QTest::newRow("message stop") << 10 << "Halt" << "Message (Stop)\r\n\r\nHalt = Message 'Halt'" << ",p=Halt";
        QTest::newRow("message question") << 11 << "" << "Message (?)\r\n\r\nOperator Information = Message 'Operator Information'" << ",q=Operator Information";
        QTest::newRow("message warning") << 12 << "" << "Message (!)\r\n\r\nOperator Information = Message 'Operator Information'" << ",e=Operator Information";
        QTest::newRow("message information") << 13 << "" << "Message (i)\r\n\r\nOperator Information = Message 'Operator Information'" << ",i=Operator Information";
        QTest::newRow("dde without sample") << 14 << "" << "Toolbar DDE Function\r\n\r\nMAINTAIN, HIDE, SHOW, HELP, NOHELP, MINIMIZE, RESTORE" << ",T=";
        QTest::newRow("dde trimmed") << 14 << " HIDE " << "Toolbar DDE Function\r\n\r\nMAINTAIN, HIDE, SHOW, HELP, NOHELP, MINIMIZE, RESTORE" << ",T=HIDE";
    }
    void typeHelp()
    {
        QFETCH(int, type);
        QFETCH(QString, value);
        QFETCH(QString, caption);
        QFETCH(QString, actionPart);
        const TypeHelp help = DisplayTypeHelp(type, value, m_codes);
        QCOMPARE(help.caption, caption);
        QCOMPARE(help.actionPart, actionPart);
    }

    // With a comma present, each comma becomes a blank and then the ends are trimmed, so ",x,"
    // ends as "x" while "one, two" keeps two inner blanks. Without a comma no value is returned,
    // even for text with blanks at its ends.
    void helpTextCommas_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("result"); // "<none>": left as it is
        QTest::newRow("inner comma") << "a,b" << "a b";
        QTest::newRow("outer commas trimmed") << ",x," << "x";
        QTest::newRow("comma and blank") << "one, two" << "one  two";
        QTest::newRow("no comma") << " keep  blanks " << "<none>";
    }
    void helpTextCommas()
    {
        QFETCH(QString, text);
        QFETCH(QString, result);
        QCOMPARE(HelpTextWithoutCommas(text).value_or(QStringLiteral("<none>")), result);
    }

    void tagUpdates()
    {
        // Group: the rest and the old suffix stay.
        QCOMPARE(TagWithGroup("1,H=a,b,c:(2)", "7", 2), QStringLiteral("7,H=a,b,c:(2)"));
        // A tag without a suffix gets one from the index in the last argument.
        QCOMPARE(TagWithGroup("1,H=a,b,c", "7", 4), QStringLiteral("7,H=a,b,c:(4)"));
        // Bubble help: full help (with its commas) and suffix stay.
        QCOMPARE(TagWithBubbleHelp("1,H=a,b,c, d:(2)", "new", 2), QStringLiteral("1,H=a,new,c, d:(2)"));
        // The full help may itself contain ":(", so only the last one starts the suffix; cutting
        // at the first would lose text.
        QCOMPARE(TagWithBubbleHelp("1,H=a,b,sad :(:(2)", "x", 2), QStringLiteral("1,H=a,x,sad :(:(2)"));
        // Full help: everything after the third comma, and a new suffix.
        QCOMPARE(TagWithFullHelp("1,H=a,b,old, text:(9)", "new", 3), QStringLiteral("1,H=a,b,new:(3)"));
        // A hand-edited definition with too few commas gets its empty parts
        // first, so no part lands in the wrong place.
        QCOMPARE(TagWithGroup("5,H=abc:(1)", "6", 1), QStringLiteral("6,H=abc,,:(1)"));
        QCOMPARE(TagWithBubbleHelp("5,H=abc:(1)", "tip", 1), QStringLiteral("5,H=abc,tip,:(1)"));
        // No comma at all: three go in first, so the text lands in the fourth part.
        QCOMPARE(TagWithFullHelp("5:(1)", "long", 1), QStringLiteral("5,,,long:(1)"));
        QCOMPARE(TagWithBubbleHelp("", "tip", 0), QStringLiteral(",,tip,:(0)"));
        // Rebuilt from the fields.
        QCOMPARE(TagFromFields("2", ",W=excel.exe", "b", "f", 5), QStringLiteral("2,W=excel.exe,b,f:(5)"));
    }

    void changesAreExactText()
    {
        ToolbarArrays a;
        a.ToolbarHeader = {"3", "d", "-1", "-1"};
        a.ButtonDefinitions = {"a", "b", "c"};
        // Fills the Edit members from the arrays as read, the unchanged starting point. NUM is set
        // back later so that the appended button alone decides the next result.
        CopyWorkArrays(a);
        QVERIFY(!ToolbarDiffers(a));
        a.EditHeader.NUM = QStringLiteral("03");
        QVERIFY(ToolbarDiffers(a));
        a.EditHeader.NUM = QStringLiteral("3");
        a.EditButtons.append(QStringLiteral(",,,"));
        QVERIFY(ToolbarDiffers(a));
        a.EditButtons = {"a", "B", "c"};
        QVERIFY(ToolbarDiffers(a));
        // A definition read in a short form is the same as its composed form.
        a.EditButtons = {"a,,,", "b,,", "c"};
        QVERIFY(!ToolbarDiffers(a));
        // The blank after the third comma is a full help of one blank, not a missing part, so it
        // counts as a change.
        a.EditButtons = {"a,,, ", "b", "c"};
        QVERIFY(ToolbarDiffers(a));
    }

    // A CR LF pair gives one break and so does a lone CR; replacing both characters separately
    // would double the breaks of the first input.
    void displayLineBreaks()
    {
        QCOMPARE(WithDisplayLineBreaks(QStringLiteral("a\r\n\r\nb")), QStringLiteral("a\n\nb"));
        QCOMPARE(WithDisplayLineBreaks(QStringLiteral("/x/main.def\r\r                 Saved")),
                 QStringLiteral("/x/main.def\n\n                 Saved"));
    }
};

QTEST_GUILESS_MAIN(TestAttributeRules)
#include "tst_attribute_rules.moc"
