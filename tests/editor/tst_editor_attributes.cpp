// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Editing a button's attributes in the window: what the fields accept, what
// reaches the button's tag and when, the type samples, and the two options.

#include "editor_harness.h"
#include "editor/attributes/attribute_editor.h"
#include "editor/attributes/attribute_rules.h"
#include "editor/model/toolbar_model.h"
#include "editor/tool_button.h"
#include "toolbars/button_definition.h"
#include "toolbars/toolbar_file.h"

#include <QCheckBox>
#include <QUndoStack>
#include <QLineEdit>
#include <QToolButton>
#include <QClipboard>

using namespace editortest;

namespace {

const QStringList buttons = {
    QStringLiteral("1,H=/PGM1,First,First help"),
    QStringLiteral("3,W=notepad.exe,Second,"),
    QStringLiteral("1,H=a,b,c"),
    QStringLiteral("4,I=pic.dib,Four,one, two"), // a full help may hold commas
    QStringLiteral("5,H=x"),                     // hand-edited: two parts missing
};

struct Editor
{
    EditorWorld world;
    ToolBarForm *form = nullptr;

    explicit Editor(const QString &visible = QStringLiteral("-1"), const QString &help = QStringLiteral("0"),
                    const QStringList &definitions = buttons)
    {
        if (!writeToolbar(world.fallbackFolder() + QStringLiteral("/a.def"), QStringLiteral("Alpha"), definitions,
                          visible, help)
            || !world.writeSettings())
            return;
        form = world.start();
    }
    QLineEdit *field(const char *name) const { return control<QLineEdit>(form, name); }
    QString definitionPath() const { return world.fallbackFolder() + QStringLiteral("/a.def"); }
    // Saves with the Save button and answers its confirmation.
    void save() const
    {
        BoxAnswerer saved({QStringLiteral("OK")});
        click(control<QPushButton>(form, "Command1"));
        QCOMPARE(saved.seen.size(), 1);
    }
    // Closes the window, answering the save prompt when one comes; what was
    // asked.
    QList<SeenBox> close(const QString &answer = QStringLiteral("No")) const
    {
        BoxAnswerer boxes({answer});
        form->close();
        return boxes.seen;
    }
    QString tag(int i) const { return form->panel()->TBtn(i)->Tag(); }
    QString typeHelp() const { return control<QLabel>(form, "TypeHelp")->text(); }
    void pressButton(int i) const { click(form->panel()->TBtn(i)); }
    void chooseType(const QString &name) const
    {
        auto *list = control<QListWidget>(form, "TypeList");
        const auto items = list->findItems(name, Qt::MatchExactly);
        if (items.size() == 1)
            clickEntry(list, list->row(items[0]));
        else
            qWarning("no type %s", qPrintable(name));
    }
};

} // namespace

class TestEditorAttributes : public QObject
{
    Q_OBJECT

private slots:
    // What a typed text becomes in the field and in button 0's tag: while
    // typing, a comma or a line break becomes a blank where it stands (the
    // tag follows at once); leaving the field trims a help text.
    void typedTextReachesTheTag_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed"); // a leading "paste:" pastes the rest in one go
        QTest::addColumn<QString>("typing"); // the field while it has the focus
        QTest::addColumn<QString>("shown");  // the field after leaving it
        QTest::addColumn<QString>("tag");
        QTest::newRow("bubble help a,b pasted") << "BubbleHelp" << "paste:a,b" << "a b" << "a b" << "1,H=/PGM1,a b,First help:(0)";
        QTest::newRow("bubble help ,x, pasted") << "BubbleHelp" << "paste:,x," << " x " << "x" << "1,H=/PGM1,x,First help:(0)";
        QTest::newRow("bubble help ,x, typed") << "BubbleHelp" << ",x," << " x " << "x" << "1,H=/PGM1,x,First help:(0)";
        QTest::newRow("bubble help Open,Save typed") << "BubbleHelp" << "Open,Save" << "Open Save" << "Open Save"
                                                     << "1,H=/PGM1,Open Save,First help:(0)";
        QTest::newRow("bubble help a, b typed") << "BubbleHelp" << "a, b" << "a  b" << "a  b" << "1,H=/PGM1,a  b,First help:(0)";
        QTest::newRow("full help p,q pasted") << "FullHelp" << "paste:p,q" << "p q" << "p q" << "1,H=/PGM1,First,p q:(0)";
        QTest::newRow("full help ,, typed") << "FullHelp" << ",," << "  " << "" << "1,H=/PGM1,First,:(0)";
        QTest::newRow("bubble help line break pasted") << "BubbleHelp" << "paste:two\nlines\r\n" << "two lines  "
                                                       << "two lines" << "1,H=/PGM1,two lines,First help:(0)";
        QTest::newRow("full help CR pasted") << "FullHelp" << "paste:a\rb" << "a b" << "a b" << "1,H=/PGM1,First,a b:(0)";
        QTest::newRow("group line break pasted") << "Group" << "paste:8\n9" << "8 9" << "8 9" << "8 9,H=/PGM1,First,First help:(0)";
        QTest::newRow("value line break pasted") << "ReturnValue" << "paste:/A\n/B" << "/A /B" << "/A /B"
                                                 << "1,H=/A /B,First,First help:(0)";
        QTest::newRow("group pasted with a comma is refused") << "Group" << "paste:8,9" << "1" << "1"
                                                              << "1,H=/PGM1,First,First help:(0)";
        QTest::newRow("bubble help with :( typed") << "BubbleHelp" << "see :(3)" << "see :(3)" << "see :(3)"
                                                  << "1,H=/PGM1,see :(3),First help:(0)";
        QTest::newRow("full help with :( typed") << "FullHelp" << "x:(7)" << "x:(7)" << "x:(7)" << "1,H=/PGM1,First,x:(7):(0)";
        QTest::newRow("group 7") << "Group" << "7" << "7" << "7" << "7,H=/PGM1,First,First help:(0)";
        QTest::newRow("group refuses a comma") << "Group" << "8,9" << "89" << "89" << "89,H=/PGM1,First,First help:(0)";
        QTest::newRow("value keeps its slash") << "ReturnValue" << "/PGM2" << "/PGM2" << "/PGM2"
                                              << "1,H=/PGM2,First,First help:(0)";
        QTest::newRow("value refuses a comma") << "ReturnValue" << "k,m" << "km" << "km" << "1,H=km,First,First help:(0)";
        QTest::newRow("value refuses a character outside the code page")
            << "ReturnValue" << QStringLiteral("a\u0101b") << "ab" << "ab" << "1,H=ab,First,First help:(0)";
        QTest::newRow("help takes a code page character")
            << "BubbleHelp" << QStringLiteral("5\u20ac") << QStringLiteral("5\u20ac") << QStringLiteral("5\u20ac")
            << QStringLiteral("1,H=/PGM1,5\u20ac,First help:(0)");
        QTest::newRow("help refuses a character outside the code page")
            << "FullHelp" << QStringLiteral("x\u4e2dy") << "xy" << "xy" << "1,H=/PGM1,First,xy:(0)";
    }
    void typedTextReachesTheTag()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, typing);
        QFETCH(QString, shown);
        QFETCH(QString, tag);
        Editor e;
        QVERIFY(e.form);
        QLineEdit *box = e.field(field.toLatin1().constData());
        if (typed.startsWith(u"paste:"))
            pasteInto(box, typed.mid(6));
        else
            typeInto(box, typed);
        QCOMPARE(box->text(), typing);
        // The cursor stays where the last character went in.
        QCOMPARE(box->cursorPosition(), typing.size());
        // Written at once, while the field still has the focus.
        QVERIFY(box->hasFocus());
        QVERIFY(!e.tag(0).contains(u'\n') && !e.tag(0).contains(u'\r'));
        const ButtonAttributes whileTyping = ParseButtonDefinition(e.tag(0));
        const QString inTag = field == u"Group"         ? whileTyping.group
                              : field == u"ReturnValue" ? whileTyping.returnValue
                              : field == u"BubbleHelp"  ? whileTyping.bubbleHelp
                                                        : whileTyping.fullHelp;
        QCOMPARE(inTag, typing);
        // Leaving the field stores the text as it is kept.
        QTest::keyClick(box, Qt::Key_Tab);
        QVERIFY(!box->hasFocus());
        QCOMPARE(box->text(), shown);
        QCOMPARE(e.tag(0), tag);
        // Going to another button and back shows the same text again.
        e.pressButton(1);
        e.pressButton(0);
        QCOMPARE(box->text(), shown);
        QCOMPARE(e.tag(0), tag);
    }

    // A comma typed in the middle of a help text becomes a blank in place;
    // the cursor stays after it.
    void commaTypedInTheMiddle()
    {
        Editor e;
        QVERIFY(e.form);
        QLineEdit *box = e.field("BubbleHelp");
        typeInto(box, QStringLiteral("OpenSave"));
        box->setCursorPosition(4);
        QTest::keyClick(box, Qt::Key_Comma);
        QCOMPARE(box->text(), QStringLiteral("Open Save"));
        QCOMPARE(box->cursorPosition(), 5);
        QTest::keyClick(box, Qt::Key_X);
        QCOMPARE(box->text(), QStringLiteral("Open xSave"));
        QCOMPARE(e.tag(0), QStringLiteral("1,H=/PGM1,Open xSave,First help:(0)"));
    }

    // Showing a button, by mouse or keyboard, any number of times, never
    // changes its definition; nothing is left to save.
    void showingNeverEdits()
    {
        const QStringList definitions = {
            QStringLiteral("1,H=,Host empty,"),  QStringLiteral("2,S=,Sound empty,"),
            QStringLiteral("3,W=notepad,Win,"),  QStringLiteral("4,m= Hi ,Msg,"),
            QStringLiteral("5,X=abc,Unknown,"),  QStringLiteral("6,/PGM1,No code,"),
            QStringLiteral("7,Ss=x,,"),          QStringLiteral("8,I=a.dib,Full,one, two"),
            QStringLiteral("1,H=/NEW, New, Starts a new document"), QStringLiteral("8,m=Hello, world,Note,Text"),
            QString(), // a key with nothing (a blank button)
        };
        Editor e(QStringLiteral("-1"), QStringLiteral("-1"), definitions);
        QVERIFY(e.form);
        const auto tags = [&] {
            QStringList t;
            for (int i = 0; i < e.form->panel()->TBtnCount(); ++i)
                t << e.tag(i);
            return t;
        };
        QStringList expected;
        for (int i = 0; i < definitions.size(); ++i)
            expected << definitions[i] + QStringLiteral(":(%1)").arg(i);
        QCOMPARE(tags(), expected);

        for (int round = 0; round < 2; ++round)
            for (int i = 0; i < definitions.size(); ++i) {
                e.pressButton(i);
                e.pressButton(i);
                QCOMPARE(e.form->model()->shown(), i);
            }
        QCOMPARE(tags(), expected);
        // By keyboard: arrows through the panel, then Tab through every
        // field of the shown button and back.
        e.pressButton(0);
        for (int i = 1; i < definitions.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
            QCOMPARE(e.form->model()->shown(), i);
            for (int t = 0; t < 5; ++t)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            for (int t = 0; t < 5; ++t)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
            QCOMPARE(QApplication::focusWidget(), e.form->panel()->TBtn(i));
        }
        QCOMPARE(tags(), expected);
        QVERIFY(!e.form->attributes()->changed());

        BoxAnswerer boxes;
        e.form->close();
        QCOMPARE(boxes.seen.size(), 0);
    }

    // Definitions the editor reads in another form than it would write are
    // not edits: shown and closed, nothing is asked and the file stays as it
    // is. (A toolbar without buttons still counts as changed: its panel
    // keeps one blank slot.)
    void readFormsAreNoEdits_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::newRow("a key missing") << QByteArray("[TOOLBAR]\r\nNUM=3\r\nDESC=Gaps\r\nVISIBLE=-1\r\nHELP=0\r\n"
                                                     "0=1,H=/A,A,\r\n2=1,H=/C,C,\r\n");
        QTest::newRow("short definitions") << QByteArray("[TOOLBAR]\r\nNUM=2\r\nDESC=Short\r\nVISIBLE=-1\r\n"
                                                         "HELP=0\r\n0=1,H=/A\r\n1=2\r\n");
    }
    void readFormsAreNoEdits()
    {
        QFETCH(QByteArray, file);
        EditorWorld world;
        const QString def = world.fallbackFolder() + QStringLiteral("/a.def");
        QVERIFY(testsupport::writeBytes(def, file));
        QVERIFY(world.writeSettings(def));
        ToolBarForm *form = world.start();
        QVERIFY(form);
        for (int i = 0; i < form->panel()->TBtnCount(); ++i) {
            click(form->panel()->TBtn(i));
            QCOMPARE(form->model()->shown(), i);
        }
        BoxAnswerer boxes;
        form->close();
        QCOMPARE(boxes.seen.size(), 0);
        QCOMPARE(testsupport::readBytes(def), file);
    }

    // A help text that is still in its field when the window closes is
    // stored by the close, by the same rule as leaving the field.
    void helpTextInItsFieldWhenClosing()
    {
        Editor e;
        QVERIFY(e.form);
        typeInto(e.field("FullHelp"), QStringLiteral(" Unsaved, text"));
        QVERIFY(e.field("FullHelp")->hasFocus());
        const QList<SeenBox> asked = e.close(QStringLiteral("Yes"));
        QCOMPARE(asked.size(), 1);
        ToolbarArrays stored;
        ReadToolbarFile(e.definitionPath(), stored);
        QCOMPARE(stored.ButtonDefinitions.value(0), QStringLiteral("1,H=/PGM1,First,Unsaved  text"));
    }

    // One user action is one step of the history, also for a definition
    // that is not in the composed form: its first edit composes it in the
    // same step, and one undo gives back the definition as it was read.
    void oneEditOneStep_data()
    {
        QTest::addColumn<QString>("definition");
        QTest::addColumn<QString>("field");
        QTest::newRow("no '=', bubble help") << "6,/PGM1,No code," << "BubbleHelp";
        QTest::newRow("no '=', group") << "6,/PGM1,No code," << "Group";
        QTest::newRow("two parts missing, full help") << "5,H=x" << "FullHelp";
        QTest::newRow("two parts missing, value") << "5,H=x" << "ReturnValue";
        QTest::newRow("blanks around the code, bubble help") << "7, S =a.wav,b,c" << "BubbleHelp";
        QTest::newRow("composed, full help") << "1,H=/A,b,c" << "FullHelp";
    }
    void oneEditOneStep()
    {
        QFETCH(QString, definition);
        QFETCH(QString, field);
        Editor e(QStringLiteral("-1"), QStringLiteral("-1"), {definition, QStringLiteral("2,H=/B,Other,")});
        QVERIFY(e.form);
        e.pressButton(0);
        appendTo(e.field(field.toLatin1().constData()), QStringLiteral("Z"));
        e.pressButton(1); // stores button 0
        QCOMPARE(e.form->undoStack()->count(), 1);
        QVERIFY(e.tag(0).contains(u'Z'));
        e.form->undoStack()->undo();
        QCOMPARE(e.tag(0), definition + QStringLiteral(":(0)"));
        // (A definition with fewer than three commas always counts as
        // changed: it is collected with its missing parts.)
        if (definition.count(u',') >= 3)
            QVERIFY(e.close().isEmpty());
    }

    // After a save, typing starts a step of its own, so undo reaches the
    // saved text; undoing back to the saved state leaves nothing to save.
    // Undo and redo both show the button they change.
    void undoAroundASave()
    {
        Editor e;
        QVERIFY(e.form);
        QLineEdit *bubble = e.field("BubbleHelp");
        typeInto(bubble, QStringLiteral("Saved"));
        e.save();
        appendTo(bubble, QStringLiteral("More"));
        QCOMPARE(e.tag(0), QStringLiteral("1,H=/PGM1,SavedMore,First help:(0)"));
        e.pressButton(2);
        e.form->undoStack()->undo();
        QCOMPARE(e.form->model()->shown(), 0);
        QCOMPARE(bubble->text(), QStringLiteral("Saved"));
        QCOMPARE(e.tag(0), QStringLiteral("1,H=/PGM1,Saved,First help:(0)"));
        e.pressButton(2);
        e.form->undoStack()->redo();
        QCOMPARE(e.form->model()->shown(), 0);
        QCOMPARE(bubble->text(), QStringLiteral("SavedMore"));
        e.form->undoStack()->undo();
        QVERIFY(e.form->undoStack()->isClean());
        e.form->undoStack()->undo();
        QCOMPARE(e.tag(0), QStringLiteral("1,H=/PGM1,First,First help:(0)"));
        QVERIFY(!e.form->undoStack()->isClean());
        e.form->undoStack()->redo();
        QVERIFY(e.form->undoStack()->isClean());
        QVERIFY(e.close().isEmpty());
    }

    // A definition is never longer than the file gives back: at the limit
    // the fields take no more characters (a paste keeps what fits) and a
    // note says why; what is saved reads back the same, so closing right
    // after the save asks nothing.
    void definitionLengthLimit()
    {
        const QString longHelp(240, u'x');
        Editor e(QStringLiteral("-1"), QStringLiteral("-1"), {QStringLiteral("1,H=/A,B,") + longHelp});
        QVERIFY(e.form);
        auto *note = control<QLabel>(e.form, "LengthNote");
        QVERIFY(note->isHidden());
        appendTo(e.field("FullHelp"), QStringLiteral("abcdefghijklmnop"));
        QCOMPARE(e.field("FullHelp")->text(), longHelp + QStringLiteral("abcde"));
        QCOMPARE(DefinitionOfTag(e.tag(0)).size(), MaxValueLength);
        QVERIFY(note->isVisible());
        QVERIFY2(note->text().contains(QStringLiteral("254")), qPrintable(note->text()));
        // A paste into another field takes nothing more.
        QApplication::clipboard()->setText(QStringLiteral("pasted"));
        click(e.field("BubbleHelp"));
        QTest::keyClick(e.field("BubbleHelp"), Qt::Key_End);
        QTest::keyClick(e.field("BubbleHelp"), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(e.field("BubbleHelp")->text(), QStringLiteral("B"));
        QTest::keyClick(e.field("BubbleHelp"), Qt::Key_Backspace);
        QVERIFY(note->isHidden());
        QTest::keyClick(e.field("BubbleHelp"), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(e.field("BubbleHelp")->text(), QStringLiteral("p"));
        e.save();
        ToolbarArrays stored;
        ReadToolbarFile(e.definitionPath(), stored);
        QCOMPARE(stored.ButtonDefinitions.value(0), DefinitionOfTag(e.tag(0)));
        QVERIFY(e.close().isEmpty());
    }

    // Blanks and quotes at the ends of a definition are saved so that the
    // file gives the definition back as it is (a read trims blanks and takes
    // off a pair of quotes): closing after the save asks nothing.
    void savedDefinitionReadsBackAsShown_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::newRow("full help ends in a blank") << "FullHelp" << "trailing ";
        QTest::newRow("group starts with a blank") << "Group" << " 1";
        QTest::newRow("quote to quote") << "Group" << "\"1";
        QTest::newRow("full help in quotes") << "FullHelp" << "'quoted'";
    }
    void savedDefinitionReadsBackAsShown()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        Editor e(QStringLiteral("-1"), QStringLiteral("-1"),
                 {field == u"Group" && typed.startsWith(u'"') ? QStringLiteral("1,H=/A,B,end\"")
                                                               : QStringLiteral("1,H=/A,B,C")});
        QVERIFY(e.form);
        typeInto(e.field(field.toLatin1().constData()), typed);
        e.save();
        ToolbarArrays stored;
        ReadToolbarFile(e.definitionPath(), stored);
        QCOMPARE(stored.ButtonDefinitions.value(0), DefinitionOfTag(e.tag(0)));
        QVERIFY(DefinitionOfTag(e.tag(0)).contains(typed));
        QVERIFY(e.close().isEmpty());
    }

    // A code the type list does not know stays as it is through edits of the
    // other fields, until the user picks a type.
    void unknownCodeStaysUntilATypeIsPicked()
    {
        Editor e(QStringLiteral("-1"), QStringLiteral("-1"),
                 {QStringLiteral("1,H=a,A,"), QStringLiteral("5,X=abc,Unknown,")});
        QVERIFY(e.form);
        e.pressButton(1);
        typeInto(e.field("BubbleHelp"), QStringLiteral("B"));
        QCOMPARE(e.tag(1), QStringLiteral("5,X=abc,B,:(1)"));
        typeInto(e.field("ReturnValue"), QStringLiteral("def"));
        QCOMPARE(e.tag(1), QStringLiteral("5,X=def,B,:(1)"));
        e.pressButton(0); // stores the edited button
        QCOMPARE(e.tag(1), QStringLiteral("5,X=def,B,:(1)"));
        e.pressButton(1);
        e.chooseType(QStringLiteral("Sound"));
        QCOMPARE(e.tag(1), QStringLiteral("5,S=def,B,:(1)"));
    }

    // The panel is one tab stop: Tab leaves it for the attribute fields with
    // the shown button unchanged; Left, Right, Home and End move along it.
    void panelIsOneTabStop()
    {
        QStringList definitions;
        for (int i = 0; i < 12; ++i)
            definitions << QStringLiteral("%1,H=/K%1,Bubble %1,").arg(i);
        Editor e(QStringLiteral("-1"), QStringLiteral("-1"), definitions);
        QVERIFY(e.form);
        ToolbarPanel *panel = e.form->panel();
        e.pressButton(3);
        QCOMPARE(QApplication::focusWidget(), panel->TBtn(3));
        // Tab until the bubble help: no button on the way.
        for (int t = 0; t < 8 && QApplication::focusWidget() != e.field("BubbleHelp"); ++t) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QVERIFY(!qobject_cast<ToolButton *>(QApplication::focusWidget()));
            QCOMPARE(e.form->model()->shown(), 3);
        }
        QCOMPARE(QApplication::focusWidget(), e.field("BubbleHelp"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        typeText(QApplication::focusWidget(), QStringLiteral("Typed"));
        QCOMPARE(e.tag(3), QStringLiteral("3,H=/K3,Typed,:(3)"));
        QCOMPARE(e.tag(11), QStringLiteral("11,H=/K11,Bubble 11,:(11)"));

        // Back into the panel: the shown button has the focus.
        while (!qobject_cast<ToolButton *>(QApplication::focusWidget()))
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), panel->TBtn(3));

        const struct
        {
            Qt::Key key;
            int shown;
        } moves[] = {{Qt::Key_Right, 4}, {Qt::Key_Right, 5}, {Qt::Key_Left, 4}, {Qt::Key_End, 11},
                     {Qt::Key_Right, 11}, {Qt::Key_Home, 0}, {Qt::Key_Left, 0}};
        for (const auto &m : moves) {
            QTest::keyClick(QApplication::focusWidget(), m.key);
            QCOMPARE(QApplication::focusWidget(), panel->TBtn(m.shown));
            QCOMPARE(e.form->model()->shown(), m.shown);
            QCOMPARE(e.field("BubbleHelp")->text(),
                     m.shown == 3 ? QStringLiteral("Typed") : QStringLiteral("Bubble %1").arg(m.shown));
            for (int i = 0; i < panel->TBtnCount(); ++i)
                QCOMPARE(panel->TBtn(i)->focusPolicy(), i == m.shown ? Qt::StrongFocus : Qt::ClickFocus);
        }
        QCOMPARE(e.tag(3), QStringLiteral("3,H=/K3,Typed,:(3)"));
    }

    // The big picture of the shown button is enlarged without smoothing: it
    // holds the button's own colours and no blends of them.
    void selectedImageIsCrisp()
    {
        Editor e;
        QVERIFY(e.form);
        e.pressButton(1);
        auto *big = control<QLabel>(e.form, "SelectedImage");
        const QImage shot = big->grab(big->contentsRect()).toImage().convertToFormat(QImage::Format_RGB32);
        QSet<QRgb> own;
        const QImage picture = e.form->model()->button(1).image.convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                own.insert(picture.pixel(x, y));
        QSet<QRgb> seen;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                seen.insert(shot.pixel(x, y));
        QVERIFY2(own.contains(seen), qPrintable(QStringLiteral("%1 colours shown, %2 in the picture")
                                                    .arg(seen.size())
                                                    .arg(own.size())));
        // Each picture pixel is a block of the same size.
        QCOMPARE(shot.pixel(0, 0), picture.pixel(0, 0));
        QCOMPARE(shot.pixel(shot.width() - 1, shot.height() - 1), picture.pixel(17, 16));
    }

    void groupWrittenIntoTagAtOnce()
    {
        Editor e;
        QVERIFY(e.form);
        e.pressButton(2);
        QCOMPARE(e.field("BubbleHelp")->text(), QStringLiteral("b"));
        typeInto(e.field("Group"), QStringLiteral("7"));
        QVERIFY(e.field("Group")->hasFocus());
        QCOMPARE(e.tag(2), QStringLiteral("7,H=a,b,c:(2)"));
    }

    // A Windows value without a dot runs as a program ending in ".exe"; a dot
    // anywhere, also in a folder name, keeps the value as typed.
    void windowsValues_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("sample");
        QTest::newRow("notepad") << "notepad" << "W=notepad.exe"
                                 << "Windows Application\n\nnotepad = \nRun Program 'notepad.exe'";
        QTest::newRow("dotted folder") << "c:/my.dir/prog" << "W=c:/my.dir/prog"
                                       << "Windows Application\n\nc:/my.dir/prog = \nRun Program 'c:/my.dir/prog'";
        QTest::newRow("blanks around") << "  calc  " << "W=calc.exe"
                                       << "Windows Application\n\ncalc = \nRun Program 'calc.exe'";
        QTest::newRow("empty: the sample") << "" << "W=excel.exe"
                                           << "Windows Application\n\nexcel = \nRun Program 'excel.exe'";
    }
    void windowsValues()
    {
        QFETCH(QString, typed);
        QFETCH(QString, action);
        QFETCH(QString, sample);
        Editor e;
        QVERIFY(e.form);
        e.chooseType(QStringLiteral("Windows"));
        QCOMPARE(e.tag(0), QStringLiteral("1,W=/PGM1.exe,First,First help:(0)"));
        typeInto(e.field("ReturnValue"), typed);
        QCOMPARE(e.typeHelp(), sample);
        QCOMPARE(e.tag(0), QStringLiteral("1,%1,First,First help:(0)").arg(action));
    }

    // Each type's sample with an empty value, and the action part it puts
    // into the tag at once.
    void typeSamples_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("sample");
        QTest::addColumn<QString>("action");
        QTest::newRow("Host") << "Host" << "Host Return Keys\n\n/PGM1 = SendKeys '/PGM1'" << "H=/PGM1";
        QTest::newRow("Windows") << "Windows" << "Windows Application\n\nexcel = \nRun Program 'excel.exe'"
                                 << "W=excel.exe";
        QTest::newRow("Sound") << "Sound" << "Windows Sound File\n\nzulintro.wav = Play 'zulintro.wav'"
                               << "S=zulintro.wav";
        QTest::newRow("Sound (MCI)") << "Sound (MCI)"
                                     << "Windows Sound File +\n Media Control Interface\n\nzulintro.wav = Play 'zulintro.wav'"
                                     << "s=zulintro.wav";
        QTest::newRow("Video") << "Video" << "Windows Video File\n\nwndsurf1.wav = Play 'wndsurf1.wav'"
                               << "V=wndsurf1.wav";
        QTest::newRow("Video (MCI)") << "Video (MCI)"
                                     << "Windows Video File +\n Media Control Interface\n\nwndsurf1.wav = Play 'wndsurf1.wav'"
                                     << "v=wndsurf1.wav";
        QTest::newRow("Video (Object)") << "Video (Object)"
                                        << "Windows Video File\nPlay in selected Object\nwndsurf1.wav = Play 'wndsurf1.wav'"
                                        << "o=wndsurf1.wav";
        QTest::newRow("Image") << "Image" << "Standard Image Display\n\npellow.dib = Display 'pellow.dib'"
                               << "I=pellow.dib";
        QTest::newRow("ZULImage") << "ZULImage" << "ZULImage Display\n\npellow.dib = Display 'pellow.dib'"
                                  << "G=pellow.dib";
        QTest::newRow("Message") << "Message"
                                 << "Message\n\nOperator Information = Message 'Operator Information'"
                                 << "m=Operator Information";
        QTest::newRow("Message (Stop)") << "Message (Stop)"
                                        << "Message (Stop)\n\nOperator Information = Message 'Operator Information'"
                                        << "p=Operator Information";
        QTest::newRow("Message (?)") << "Message (?)"
                                     << "Message (?)\n\nOperator Information = Message 'Operator Information'"
                                     << "q=Operator Information";
        QTest::newRow("Message (!)") << "Message (!)"
                                     << "Message (!)\n\nOperator Information = Message 'Operator Information'"
                                     << "e=Operator Information";
        QTest::newRow("Message (i)") << "Message (i)"
                                     << "Message (i)\n\nOperator Information = Message 'Operator Information'"
                                     << "i=Operator Information";
        QTest::newRow("ToolBar DDE") << "ToolBar DDE"
                                     << "Toolbar DDE Function\n\nMAINTAIN, HIDE, SHOW, HELP, NOHELP, MINIMIZE, RESTORE"
                                     << "T=";
    }
    void typeSamples()
    {
        QFETCH(QString, type);
        QFETCH(QString, sample);
        QFETCH(QString, action);
        Editor e;
        QVERIFY(e.form);
        e.pressButton(1); // Windows: every row below is another type
        typeInto(e.field("ReturnValue"), QString());
        if (type == u"Windows")
            e.chooseType(QStringLiteral("Host"));
        e.chooseType(type);
        QCOMPARE(e.typeHelp(), sample);
        QCOMPARE(e.tag(1), QStringLiteral("3,%1,Second,:(1)").arg(action));
    }

    // The rebuild on a type click writes the sample value; storing the button
    // when another is pressed writes the fields as they stand.
    void lastWriterWins()
    {
        Editor e;
        QVERIFY(e.form);
        typeInto(e.field("ReturnValue"), QString());
        e.chooseType(QStringLiteral("Sound"));
        QCOMPARE(e.tag(0), QStringLiteral("1,S=zulintro.wav,First,First help:(0)"));
        e.pressButton(1);
        QCOMPARE(e.tag(0), QStringLiteral("1,S=,First,First help:(0)"));
        QCOMPARE(e.field("ReturnValue")->text(), QStringLiteral("notepad.exe"));
        QCOMPARE(e.field("BubbleHelp")->text(), QStringLiteral("Second"));
        // The group is stored again when it loses the focus.
        typeInto(e.field("Group"), QStringLiteral("9"));
        e.chooseType(QStringLiteral("Image"));
        QCOMPARE(e.tag(1), QStringLiteral("9,I=notepad.exe,Second,:(1)"));
    }

    // A full help read with a comma shows a blank in its place; showing
    // leaves the tag alone, and so does an edit of another field of the
    // button: only an edit of the full help itself stores what it shows.
    void loadedFullHelpWithComma()
    {
        Editor e;
        QVERIFY(e.form);
        e.pressButton(3);
        QCOMPARE(e.field("FullHelp")->text(), QStringLiteral("one  two"));
        e.pressButton(0);
        QCOMPARE(e.tag(3), QStringLiteral("4,I=pic.dib,Four,one, two:(3)"));
        e.pressButton(3);
        typeInto(e.field("Group"), QStringLiteral("9"));
        e.pressButton(0);
        QCOMPARE(e.tag(3), QStringLiteral("9,I=pic.dib,Four,one, two:(3)"));
        e.pressButton(3);
        appendTo(e.field("FullHelp"), QStringLiteral("!"));
        e.pressButton(0);
        QCOMPARE(e.tag(3), QStringLiteral("9,I=pic.dib,Four,one  two!:(3)"));
    }

    // A hand-edited definition with too few commas gets its empty parts when
    // a field rewrites its tag.
    void shortDefinitionGetsItsParts_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("tag");
        QTest::newRow("bubble help") << "BubbleHelp" << "B" << "5,H=x,B,:(4)";
        QTest::newRow("full help") << "FullHelp" << "F" << "5,H=x,,F:(4)";
        QTest::newRow("group") << "Group" << "6" << "6,H=x,,:(4)";
    }
    void shortDefinitionGetsItsParts()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, tag);
        Editor e;
        QVERIFY(e.form);
        e.pressButton(4);
        QCOMPARE(e.field("ReturnValue")->text(), QStringLiteral("x"));
        typeInto(e.field(field.toLatin1().constData()), typed);
        QCOMPARE(e.tag(4), tag);
    }

    // The option boxes and the pictures beside them set VISIBLE and HELP; two
    // clicks on a picture bring the first value back, and closing then asks
    // nothing.
    void optionPictures_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("picture");
        QTest::addColumn<bool>("isHelp");
        QTest::newRow("Show") << "ShowOption" << "Picture1" << false;
        QTest::newRow("Help") << "HelpOption" << "HelpPicture" << true;
    }
    void optionPictures()
    {
        QFETCH(QString, box);
        QFETCH(QString, picture);
        QFETCH(bool, isHelp);
        // Without the short definition, whose collected form always differs.
        Editor e(QStringLiteral("-1"), QStringLiteral("0"), buttons.mid(0, 4));
        QVERIFY(e.form);
        auto *check = e.form->findChild<QCheckBox *>(box);
        auto *pic = e.form->findChild<QToolButton *>(picture);
        QVERIFY(check && pic);
        const auto header = [&] {
            return isHelp ? e.world.arrays.EditHeader.HELP : e.world.arrays.EditHeader.VISIBLE;
        };
        const bool first = !isHelp;
        const QString firstValue = first ? QStringLiteral("-1") : QStringLiteral("0");
        const QString otherValue = first ? QStringLiteral("0") : QStringLiteral("-1");
        QCOMPARE(check->isChecked(), first);

        click(pic);
        QCOMPARE(check->isChecked(), !first);
        QCOMPARE(header(), otherValue);
        click(pic);
        QCOMPARE(check->isChecked(), first);
        QCOMPARE(header(), firstValue);
        click(check);
        QCOMPARE(check->isChecked(), !first);
        QCOMPARE(header(), otherValue);
        click(check);
        QCOMPARE(header(), firstValue);

        BoxAnswerer boxes;
        e.form->close();
        QCOMPARE(boxes.seen.size(), 0);
    }

    // A header whose option texts are neither "-1" nor "0" shows unchecked
    // boxes and stays as read until a box is clicked; then closing asks.
    void unusualOptionTexts()
    {
        Editor e(QString(), QStringLiteral("1"), buttons.mid(0, 4));
        QVERIFY(e.form);
        auto *show = control<QCheckBox>(e.form, "ShowOption");
        auto *help = control<QCheckBox>(e.form, "HelpOption");
        QVERIFY(!show->isChecked());
        QVERIFY(!help->isChecked());
        QCOMPARE(e.world.arrays.EditHeader.VISIBLE, QString());
        QCOMPARE(e.world.arrays.EditHeader.HELP, QStringLiteral("1"));
        {
            // Read as they are, the texts count as unchanged.
            CollectPanel(e.form->panel()->panelTags(), e.world.arrays);
            QVERIFY(!ToolbarDiffers(e.world.arrays));
        }
        click(show);
        QCOMPARE(e.world.arrays.EditHeader.VISIBLE, QStringLiteral("-1"));
        click(show);
        QCOMPARE(e.world.arrays.EditHeader.VISIBLE, QStringLiteral("0"));

        BoxAnswerer boxes({QStringLiteral("No")});
        e.form->close();
        QCOMPARE(boxes.seen.size(), 1);
        QCOMPARE(boxes.seen[0].kind, QStringLiteral("modal"));
    }
};

QTEST_MAIN(TestEditorAttributes)
#include "tst_editor_attributes.moc"
