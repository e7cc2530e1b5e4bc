// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What a screen reader gets of the editor window and the program's message
// box, read through QAccessible as the platform bridge reads it.

#include "editor_harness.h"
#include "editor/sources/available_tool_panel.h"
#include "editor/panel/trash_picture.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleEditableTextInterface>

#include "toolbars/toolbar_file.h"

using namespace editortest;

namespace {

// Looks up accessible interfaces for live widgets and compares their names, roles, states and
// actions with what the window shows. The window tests write a toolbar file and the settings into
// an EditorWorld before start(), since the form is built from them, and then go from widget to
// interface through this lookup. Qt's accessibility cache owns the interfaces, so nothing here
// deletes them, and one fetched early still reports later changes of its widget. The message box
// is read from a callback while it is open.
QAccessibleInterface *of(QObject *object)
{
    return QAccessible::queryAccessibleInterface(object);
}

// Every interface below the root, depth first.
void collect(QAccessibleInterface *root, QList<QAccessibleInterface *> &all)
{
    // A child without an interface comes back as null and is skipped. Each child is appended
    // before its own children, so parents precede their descendants in the list.
    for (int i = 0; i < root->childCount(); ++i)
        if (QAccessibleInterface *c = root->child(i)) {
            all.append(c);
            collect(c, all);
        }
}

} // namespace

class TestEditorAccessibility : public QObject
{
    Q_OBJECT

private slots:
    // Indexes in the first column count from 0 while the spoken names count from 1, so TBtn[1] is
    // "Toolbar button 2" and imgBtn[0] is "Tool 1".
    void controls_data()
    {
        QTest::addColumn<QString>("which"); // objectName, or name[index]
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("role");
        QTest::newRow("window") << "ToolBarForm" << "Configure Toolbars" << int(QAccessible::Window);
        QTest::newRow("folder tree") << "Dir1" << "Toolbar folders" << int(QAccessible::Tree);
        QTest::newRow("toolbar list") << "ToolBarList" << "Toolbar Description" << int(QAccessible::List);
        QTest::newRow("tool-set list") << "FileList" << "Button sources" << int(QAccessible::List);
        QTest::newRow("file-name box") << "ToolBarDescription" << "Toolbar FileName" << int(QAccessible::EditableText);
        QTest::newRow("type list") << "TypeList" << "Action" << int(QAccessible::List);
        QTest::newRow("group") << "Group" << "Group" << int(QAccessible::EditableText);
        QTest::newRow("value") << "ReturnValue" << "Action value" << int(QAccessible::EditableText);
        QTest::newRow("bubble help") << "BubbleHelp" << "Bubble Help" << int(QAccessible::EditableText);
        QTest::newRow("full help") << "FullHelp" << "Full Help" << int(QAccessible::EditableText);
        QTest::newRow("single file") << "SingleFileName" << "Single File Name" << int(QAccessible::EditableText);
        QTest::newRow("trash") << "TrashPicture" << "Delete Button" << int(QAccessible::Button);
        QTest::newRow("check folder") << "CheckFolderButton" << "Check Folder..." << int(QAccessible::Button);
        QTest::newRow("toolbar button") << "TBtn[1]" << "Toolbar button 2" << int(QAccessible::Button);
        QTest::newRow("tool") << "imgBtn[0]" << "Tool 1" << int(QAccessible::Button);
    }
    void controls()
    {
        QFETCH(QString, which);
        QFETCH(QString, name);
        QFETCH(int, role);
        EditorWorld world;
        QVERIFY(writeToolbar(world.fallbackFolder() + QStringLiteral("/a.def"), QStringLiteral("Alpha"),
                             {QStringLiteral("1,H=/A,Alpha bubble,"), QStringLiteral("2,H=/B,Bravo bubble,")}));
        QVERIFY(world.writeSettings());
        ToolBarForm *form = world.start();
        QVERIFY(form);
        QObject *object = nullptr;
        // The form needs its own branch because findChild searches only below the form. The
        // indexed entries are reached through their panels, as the bracketed text is no object
        // name.
        if (which == u"ToolBarForm")
            object = form;
        else if (which == u"TBtn[1]")
            object = form->panel()->TBtn(1);
        else if (which == u"imgBtn[0]")
            object = control<AvailableToolPanel>(form, "AvailableToolPanel")->imgBtn(0);
        else
            object = form->findChild<QWidget *>(which);
        QVERIFY(object);
        QAccessibleInterface *a = of(object);
        QVERIFY(a);
        QCOMPARE(a->text(QAccessible::Name), name);
        QCOMPARE(int(a->role()), role);
        QVERIFY(!a->state().invisible);
    }

    // The toolbar's buttons: the bubble help as description, the shown one
    // checked, a press action that shows it; the tools' press adds them; the
    // trash's press switches delete mode, which it reports as checked.
    void buttonsStatesAndActions()
    {
        EditorWorld world;
        QVERIFY(writeToolbar(world.fallbackFolder() + QStringLiteral("/a.def"), QStringLiteral("Alpha"),
                             {QStringLiteral("1,H=/A,Alpha bubble,"), QStringLiteral("2,H=/B,Bravo bubble,")}));
        QVERIFY(world.writeSettings());
        ToolBarForm *form = world.start();
        QVERIFY(form);
        // Both interfaces are fetched once and read again after the press, which shows that the
        // checked state follows the model and moves from the first button to the second.
        QAccessibleInterface *first = of(form->panel()->TBtn(0));
        QAccessibleInterface *second = of(form->panel()->TBtn(1));
        QCOMPARE(second->text(QAccessible::Description), QStringLiteral("Bravo bubble"));
        QVERIFY(first->state().checked);
        QVERIFY(!second->state().checked);
        QVERIFY(second->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
        second->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(form->model()->shown(), 1);
        QVERIFY(second->state().checked);
        QVERIFY(!first->state().checked);

        QAccessibleInterface *tool = of(control<AvailableToolPanel>(form, "AvailableToolPanel")->imgBtn(0));
        QVERIFY(tool->state().focusable);
        tool->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        // Two buttons came from the file and the pressed tool added the third.
        QCOMPARE(form->panel()->TBtnCount(), 3);

        QAccessibleInterface *trash = of(control<TrashPicture>(form, "TrashPicture"));
        QVERIFY(trash->state().checkable);
        QVERIFY(!trash->state().checked);
        trash->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QVERIFY(form->deleteMode());
        QVERIFY(trash->state().checked);
        // The added tool leaves the toolbar changed, so closing asks whether to save. The answerer
        // has to exist before close(), because the prompt is modal and would otherwise wait for a
        // user.
        BoxAnswerer boxes({QStringLiteral("No")});
        form->close();
    }

    // Edits made through the accessibility interface, as a screen reader or
    // voice control makes them (text set, inserted, deleted and replaced; a
    // list item's and a check box's actions), are edits like typed ones:
    // the save writes them, and a close after the save asks nothing.
    void editsThroughTheAccessibilityInterfaceAreSaved()
    {
        EditorWorld world;
        const QString def = world.fallbackFolder() + QStringLiteral("/a.def");
        QVERIFY(writeToolbar(def, QStringLiteral("Alpha"),
                             {QStringLiteral("1,H=/A,Alpha bubble,Alpha help"), QStringLiteral("2,H=/B,Bravo bubble,")},
                             QStringLiteral("0"), QStringLiteral("-1")));
        QVERIFY(world.writeSettings());
        ToolBarForm *form = world.start();
        QVERIFY(form);
        const auto field = [&](const char *name) { return of(form->findChild<QWidget *>(QString::fromLatin1(name))); };

        QAccessibleInterface *bubble = field("BubbleHelp");
        QVERIFY(bubble->editableTextInterface());
        bubble->editableTextInterface()->replaceText(0, bubble->textInterface()->characterCount(),
                                                     QStringLiteral("Spoken bubble"));
        field("Group")->editableTextInterface()->insertText(1, QStringLiteral("7"));
        QAccessibleInterface *help = field("FullHelp");
        help->editableTextInterface()->deleteText(0, 6); // "Alpha "
        field("ReturnValue")->setText(QAccessible::Value, QStringLiteral("clip.avi"));

        QAccessibleInterface *types = field("TypeList");
        QAccessibleInterface *video = nullptr;
        for (int i = 0; i < types->childCount(); ++i)
            if (types->child(i)->text(QAccessible::Name) == u"Video")
                video = types->child(i);
        QVERIFY(video);
        QVERIFY(video->actionInterface());
        const QStringList actions = video->actionInterface()->actionNames();
        QVERIFY(!actions.isEmpty());
        video->actionInterface()->doAction(actions.first());
        QVERIFY(video->state().selected);
        // Nothing unchooses it, a Ctrl+click on it neither: a type list
        // always shows the one chosen.
        auto *typeList = control<QListWidget>(form, "TypeList");
        QTest::mouseClick(typeList->viewport(), Qt::LeftButton, Qt::ControlModifier,
                          typeList->visualItemRect(typeList->currentItem()).center());
        QTRY_VERIFY(video->state().selected);
        QCOMPARE(typeList->currentItem()->text(), QStringLiteral("Video"));

        for (const char *box : {"ShowOption", "HelpOption"}) {
            QAccessibleInterface *option = field(box);
            option->actionInterface()->doAction(option->actionInterface()->actionNames().first());
        }
        QVERIFY(control<QAbstractButton>(form, "ShowOption")->isChecked());
        QVERIFY(!control<QAbstractButton>(form, "HelpOption")->isChecked());

        BoxAnswerer saved({QStringLiteral("OK")});
        click(control<QPushButton>(form, "Command1"));
        QCOMPARE(saved.seen.size(), 1);
        ToolbarArrays stored;
        ReadToolbarFile(def, stored);
        QCOMPARE(stored.ButtonDefinitions.value(0), QStringLiteral("17,V=clip.avi,Spoken bubble,help"));
        QCOMPARE(stored.ToolbarHeader.VISIBLE, QStringLiteral("-1"));
        QCOMPARE(stored.ToolbarHeader.HELP, QStringLiteral("0"));
        BoxAnswerer boxes;
        form->close();
        QCOMPARE(boxes.seen.size(), 0);
    }

    // Text set from outside passes the fields' rules as typed text does: a
    // comma or a line break becomes a blank, a character the toolbar file
    // cannot hold is left out, and a text too long for the definition is
    // cut to what fits. So what the field shows is what the save writes.
    void textsSetFromOutsideKeepTheFieldsRules_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("set");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("saved"); // button 0 in the file
        QTest::newRow("comma in the group") << "Group" << "8,9" << "8 9" << "8 9,H=/A,Alpha bubble,Alpha help";
        QTest::newRow("comma in the value") << "ReturnValue" << "a,b" << "a b" << "1,H=a b,Alpha bubble,Alpha help";
        QTest::newRow("line break in the full help") << "FullHelp" << "two\nlines" << "two lines"
                                                     << "1,H=/A,Alpha bubble,two lines";
        QTest::newRow("outside the code page") << "BubbleHelp" << QStringLiteral("caf\u0101 \u20ac") << QStringLiteral("caf \u20ac")
                                               << QStringLiteral("1,H=/A,caf \u20ac,Alpha help");
        QTest::newRow("a symbol alone") << "Group" << QStringLiteral("\u2603") << "" << ",H=/A,Alpha bubble,Alpha help";
        QTest::newRow("beyond the plane") << "FullHelp" << QStringLiteral("a\U0001F600b") << "ab"
                                          << "1,H=/A,Alpha bubble,ab";
        const QString fits = QString(254 - QStringLiteral("1,H=/A,,Alpha help").size(), u'x');
        QTest::newRow("too long") << "BubbleHelp" << QString(300, u'x') << fits
                                  << QStringLiteral("1,H=/A,") + fits + QStringLiteral(",Alpha help");
    }
    void textsSetFromOutsideKeepTheFieldsRules()
    {
        QFETCH(QString, field);
        QFETCH(QString, set);
        QFETCH(QString, shown);
        QFETCH(QString, saved);
        EditorWorld world;
        const QString def = world.fallbackFolder() + QStringLiteral("/a.def");
        QVERIFY(writeToolbar(def, QStringLiteral("Alpha"),
                             {QStringLiteral("1,H=/A,Alpha bubble,Alpha help"), QStringLiteral("2,H=/B,Bravo bubble,")}));
        QVERIFY(world.writeSettings());
        ToolBarForm *form = world.start();
        QVERIFY(form);
        auto *edit = control<QLineEdit>(form, field.toLatin1().constData());
        QAccessibleInterface *a = of(edit);
        // Both ways a screen reader sets a text: the editable text, and the
        // value.
        a->editableTextInterface()->replaceText(0, a->textInterface()->characterCount(), set);
        QCOMPARE(edit->text(), shown);
        a->setText(QAccessible::Value, set);
        QCOMPARE(edit->text(), shown);
        BoxAnswerer confirmation({QStringLiteral("OK")});
        click(control<QPushButton>(form, "Command1"));
        QCOMPARE(confirmation.seen.size(), 1);
        ToolbarArrays stored;
        ReadToolbarFile(def, stored);
        QCOMPARE(stored.ButtonDefinitions.value(0), saved);
        BoxAnswerer boxes;
        form->close();
        QCOMPARE(boxes.seen.size(), 0);
    }

    // A screen reader's press of a picture button that opens a dialog (the
    // exit's save question, the file dialog) returns at once, as a press of
    // a push button does; the dialog comes after it. A press that waited for
    // the dialog to be answered would leave the screen reader without a
    // reply (AT-SPI gives up after 25 s) while the user must answer it.
    void pressingAPictureButtonReturnsBeforeItsDialog_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("answer");
        QTest::newRow("exit with an edit") << "ExitCommand" << "No";
        QTest::newRow("picture file") << "GetImageButton" << "Cancel";
        QTest::newRow("help on image sources") << "Command3D1" << "OK";
    }
    void pressingAPictureButtonReturnsBeforeItsDialog()
    {
        QFETCH(QString, button);
        QFETCH(QString, answer);
        EditorWorld world;
        QVERIFY(writeToolbar(world.fallbackFolder() + QStringLiteral("/a.def"), QStringLiteral("Alpha"),
                             {QStringLiteral("1,H=/A,Alpha bubble,")}));
        QVERIFY(world.writeSettings());
        ToolBarForm *form = world.start();
        QVERIFY(form);
        typeInto(control<QLineEdit>(form, "BubbleHelp"), QStringLiteral("Edited"));
        QAccessibleInterface *a = of(form->findChild<QWidget *>(button));
        QVERIFY(a);
        QCOMPARE(int(a->role()), int(QAccessible::Button));
        BoxAnswerer boxes({answer});
        bool dialogSeen = false;
        boxes.whenShown = [&] { dialogSeen = true; };
        a->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QVERIFY2(!dialogSeen, "the press waited for the dialog");
        QTRY_VERIFY(dialogSeen);
    }

    // A row chosen through its item's action (the only one an item offers,
    // which selects it) is chosen as a click chooses it: the toolbar list
    // shows that toolbar, the tool-set list that set, and the remove list
    // removes that toolbar.
    void listRowsChosenThroughTheirItems()
    {
        EditorWorld world;
        QVERIFY(writeToolbar(world.fallbackFolder() + QStringLiteral("/a.def"), QStringLiteral("Alpha"),
                             {QStringLiteral("1,H=/A,Alpha bubble,")}));
        const QString bravo = world.fallbackFolder() + QStringLiteral("/b.def");
        QVERIFY(writeToolbar(bravo, QStringLiteral("Bravo"), {QStringLiteral("2,H=/B,Bravo bubble,")}));
        QVERIFY(world.writeSettings());
        ToolBarForm *form = world.start();
        QVERIFY(form);
        const auto toggle = [&](const char *list, int row) {
            QAccessibleInterface *item = of(form->findChild<QWidget *>(QString::fromLatin1(list)))->child(row);
            QVERIFY(item);
            item->actionInterface()->doAction(item->actionInterface()->actionNames().first());
        };
        toggle("ToolBarList", 1);
        QCOMPARE(control<QLineEdit>(form, "ToolBarDescription")->text(), bravo);
        QCOMPARE(control<QLineEdit>(form, "BubbleHelp")->text(), QStringLiteral("Bravo bubble"));

        auto *sets = control<QListWidget>(form, "FileList");
        QVERIFY(sets->count() > 1);
        toggle("FileList", 1);
        QCOMPARE(sets->currentRow(), 1);

        click(control<QPushButton>(form, "removebutton"));
        auto *removeList = control<QListWidget>(form, "removebox");
        QVERIFY(removeList->isVisible());
        const int bravoRow = int(removeList->row(removeList->findItems(QStringLiteral("Bravo"), Qt::MatchContains).value(0)));
        QVERIFY(bravoRow > 0);
        BoxAnswerer boxes({QStringLiteral("Yes"), QStringLiteral("OK")});
        toggle("removebox", bravoRow);
        QTRY_VERIFY(!QFile::exists(bravo));
        QVERIFY(QFile::exists(world.fallbackFolder() + QStringLiteral("/b.del")));
    }

    // Nothing a screen reader lists is hidden or outside the window: the
    // Exit button that Enter presses is not in the tree; the tool-set items
    // read as their visible names.
    void treeHoldsOnlyWhatIsShown()
    {
        EditorWorld world;
        QVERIFY(writeToolbar(world.fallbackFolder() + QStringLiteral("/a.def"), QStringLiteral("Alpha"),
                             {QStringLiteral("1,H=/A,Alpha bubble,")}));
        QVERIFY(world.writeSettings());
        ToolBarForm *form = world.start();
        QVERIFY(form);
        QList<QAccessibleInterface *> all;
        collect(of(form), all);
        for (QAccessibleInterface *a : all) {
            // Compares the whole name, so a control whose name merely contains the word passes.
            QVERIFY2(a->text(QAccessible::Name) != u"Exit", "the hidden Exit button is listed");
            // ListItem is also the role of entries in other lists; the parent check limits the tab
            // rule to the tool-set list.
            if (a->role() == QAccessible::ListItem && a->parent()->object() == form->findChild<QWidget *>("FileList"))
                QVERIFY2(!a->text(QAccessible::Name).contains(u'\t'), qPrintable(a->text(QAccessible::Name)));
        }
        auto *files = control<QListWidget>(form, "FileList");
        // Guards the next line, which reads the first entry of both the widget and its interface.
        QVERIFY(files->count() > 0);
        // An item's text can carry more after a tab; only the part before the first tab is the
        // name to be read out.
        QCOMPARE(of(files)->child(0)->text(QAccessible::Name), files->item(0)->text().section(u'\t', 0, 0));
    }

    // The program's own message box: the text as the dialog's description and
    // as the text's name, the icon named by its kind, hidden labels left out.
    void messageBox()
    {
        QList<QAccessibleInterface *> children;
        QString description;
        QString iconName;
        BoxAnswerer boxes({QStringLiteral("No")});
        // Runs while ShowModalMessage is still waiting, the only time the box is the active modal
        // widget. Strings are copied out for the comparisons after the call. A failed check in
        // here leaves only this callback, not the test, though the test is still marked as failed.
        boxes.whenShown = [&] {
            QAccessibleInterface *a = of(QApplication::activeModalWidget());
            description = a->text(QAccessible::Description);
            // Takes direct children only, without going deeper as collect does.
            for (int i = 0; i < a->childCount(); ++i)
                children.append(a->child(i));
            for (QAccessibleInterface *c : children)
                if (c->object()->objectName() == u"Picture1")
                    iconName = c->text(QAccessible::Name);
            for (QAccessibleInterface *c : children) {
                QVERIFY2(!c->state().invisible, qPrintable(c->object()->objectName()));
                if (c->object()->objectName() == u"MessagePanel")
                    QCOMPARE(c->text(QAccessible::Name), description);
            }
        };
        // Answering No makes the call return 7. Had the callback not run, the description would
        // still be empty and the next comparison would fail.
        QCOMPARE(ShowModalMessage(QStringLiteral("The toolbar has changed.\r\n\r\nUpdate?"), 36, QStringLiteral("Title")),
                 qint16(7));
        QCOMPARE(description, QStringLiteral("The toolbar has changed.\n\nUpdate?"));
        QCOMPARE(iconName, QStringLiteral("Question"));
        // Only the count is used here: the box has been answered, so the stored pointers must not
        // be followed any more.
        QVERIFY(children.size() >= 3); // text, icon, buttons
    }
};

QTEST_MAIN(TestEditorAccessibility)
#include "tst_editor_accessibility.moc"
