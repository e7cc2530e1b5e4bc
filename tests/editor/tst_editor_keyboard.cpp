// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The editor window by keyboard alone: Tab and Shift+Tab reach every control
// once per round in reading order, and every command of the window is given
// with Tab, arrows, Enter, Space, Insert, Delete, Escape, F2 and the undo keys.

#include "editor_harness.h"
#include "editor/sources/available_tool_panel.h"
#include "editor/chooser/directory_list.h"
#include "editor/model/toolbar_model.h"
#include "editor/panel/trash_picture.h"

#include <QInputDialog>
#include <QSignalSpy>
#include <QToolButton>
#include <QTreeView>
#include <QUndoStack>

using namespace editortest;
using testsupport::readBytes;

namespace {

// The Tab round from the folder tree, top left to bottom right and frame by
// frame, with the picture commands of the image sources enabled (they are
// enabled with the image tools). TBtn and imgBtn are one stop each: the
// shown button of the toolbar and the current tool.
const QStringList kTabOrder = {
    // folder, toolbar list, file name, file commands
    "Dir1", "ToolBarList", "ToolBarDescription", "Command1", "Command2", "removebutton", "undobutton",
    "CancelCommand",
    // options, sound, exit
    "ShowOption", "HelpOption", "Command3D3", "ExitCommand",
    // the toolbar's buttons, the trash, the folder check
    "TBtn", "TrashPicture", "CheckFolderButton",
    // Tool Attributes, column by column
    "Group", "TypeList", "ReturnValue", "BubbleHelp", "FullHelp",
    // Tool Source
    "FileList", "imgBtn", "SingleFileName", "GetImageButton", "Command3D1", "PBrushCommand",
};

const char *const kImageCommands[] = {"Command3D3", "GetImageButton", "Command3D1", "PBrushCommand"};

struct Editor
{
    EditorWorld world;
    // No image editor of the machine's is started: the built-in one opens.
    testsupport::EnvironmentGuard config{"XDG_CONFIG_HOME", world.path(QStringLiteral("config")).toUtf8()};
    testsupport::EnvironmentGuard configDirs{"XDG_CONFIG_DIRS", world.path(QStringLiteral("config")).toUtf8()};
    testsupport::EnvironmentGuard dataDirs{"XDG_DATA_DIRS", world.path(QStringLiteral("none")).toUtf8()};
    ToolBarForm *form = nullptr;
    BoxAnswerer boxes;
    QStringList typed; // texts typed into input boxes, in order

    Editor()
    {
        const QString folder = world.fallbackFolder();
        writeToolbar(folder + QStringLiteral("/a.def"), QStringLiteral("Alpha"),
                     {QStringLiteral("1,H=/A,Alpha one,"), QStringLiteral("2,H=/B,Alpha two,"),
                      QStringLiteral("3,H=/C,Alpha three,")});
        writeToolbar(folder + QStringLiteral("/b.def"), QStringLiteral("Bravo"),
                     {QStringLiteral("1,H=/D,Bravo one,")});
        writeToolbar(world.toolbarFolder() + QStringLiteral("/other/c.def"), QStringLiteral("Charlie"),
                     {QStringLiteral("1,H=/E,Charlie one,")});
        world.writeSettings();
        boxes.whenShown = [this] {
            if (auto *input = qobject_cast<QInputDialog *>(QApplication::activeModalWidget()))
                if (!typed.isEmpty())
                    input->setTextValue(typed.takeFirst());
        };
    }
    bool start()
    {
        form = world.start();
        return form != nullptr;
    }
    // The focus widget; after a message box has gone, the offscreen platform
    // leaves no window active (a window manager would give the editor back
    // the activation): activate it again, as the window manager does.
    QWidget *focus() const
    {
        if (!QApplication::focusWidget() && !QApplication::activeModalWidget()) {
            QApplication::setActiveWindow(form);
            if (!QTest::qWaitForWindowActive(form))
                return nullptr; // no focus to give
        }
        return QApplication::focusWidget();
    }
    QString focusName() const { return focus() ? focus()->objectName() : QString(); }
    void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) const
    {
        QWidget *target = focus();
        QTest::keyClick(target ? target : form, k, m);
    }
    // Tabs forward until the control of that name has the focus; false after
    // a whole round without it.
    bool tabTo(const QString &name) const
    {
        for (int i = 0; i <= kTabOrder.size() + 2; ++i) {
            if (focusName() == name)
                return true;
            key(Qt::Key_Tab);
        }
        return false;
    }
    ToolbarModel *model() const { return form->model(); }
    QString definition(int i) const { return model()->button(i).definition; }
    QStringList toolbarEntries() const
    {
        QStringList e;
        auto *list = control<QListWidget>(form, "ToolBarList");
        for (int i = 0; i < list->count(); ++i)
            e << list->item(i)->text();
        return e;
    }
    void enableImageCommands() const
    {
        for (const char *name : kImageCommands)
            control<QWidget>(form, name)->setEnabled(true);
        control<QWidget>(form, "SingleFileName")->setEnabled(true);
    }
};

// The controls Tab should reach: shown, enabled, taking Tab.
QSet<QWidget *> tabStops(QWidget *window)
{
    QSet<QWidget *> stops;
    for (QWidget *w : window->findChildren<QWidget *>())
        if (w->isVisibleTo(window) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy())
            stops.insert(w);
    return stops;
}

} // namespace

class TestEditorKeyboard : public QObject
{
    Q_OBJECT

private slots:
    // One round of Tab from the folder tree visits every tab stop once, in
    // the order of the table; Shift+Tab walks the same round backwards.
    void tabOrder()
    {
        Editor e;
        QVERIFY(e.start());
        e.enableImageCommands();
        control<QWidget>(e.form, "Dir1")->setFocus(Qt::TabFocusReason);
        QCOMPARE(e.focusName(), QStringLiteral("Dir1"));

        QStringList forward;
        QList<QWidget *> visited;
        for (int i = 0; i < 2 * kTabOrder.size(); ++i) {
            QVERIFY(e.focus() && e.focus()->window() == e.form);
            if (!visited.isEmpty() && e.focus() == visited.first())
                break;
            QVERIFY2(!visited.contains(e.focus()), qPrintable(QStringLiteral("visited twice: ") + e.focusName()));
            visited << e.focus();
            forward << e.focusName();
            e.key(Qt::Key_Tab);
        }
        QCOMPARE(forward, kTabOrder);
        const QSet<QWidget *> reached(visited.begin(), visited.end());
        for (QWidget *stop : tabStops(e.form))
            QVERIFY2(reached.contains(stop), qPrintable(QStringLiteral("not reached: ") + stop->objectName()));

        QStringList backward;
        for (int i = 0; i < kTabOrder.size(); ++i) {
            backward << e.focusName();
            e.key(Qt::Key_Backtab);
        }
        QCOMPARE(e.focusName(), QStringLiteral("Dir1"));
        QStringList reversed = kTabOrder.mid(1);
        std::reverse(reversed.begin(), reversed.end());
        QCOMPARE(backward, QStringList{"Dir1"} + reversed);
    }

    // The picture commands take the focus; Space and Enter press them.
    void imageCommandsPress()
    {
        Editor e;
        QVERIFY(e.start());
        e.enableImageCommands();
        for (const char *name : kImageCommands) {
            auto *button = control<QAbstractButton>(e.form, name);
            QSignalSpy clicked(button, &QAbstractButton::clicked);
            QVERIFY2(e.tabTo(QString::fromLatin1(name)), name);
            // Each opens what it opens (the file dialog, the help, the
            // picture editor), which the box answerer closes; the focus may
            // then be elsewhere.
            e.key(Qt::Key_Space);
            QCOMPARE(clicked.size(), 1);
            QVERIFY2(e.tabTo(QString::fromLatin1(name)), name);
            e.key(Qt::Key_Return);
            QCOMPARE(clicked.size(), 2);
            QVERIFY(e.form->isVisible());
        }
    }

    // Folder, toolbar, each button, each field, tools, moves, deletes, the
    // trash, undo and redo, and the save, in one sitting.
    void editByKeyboard()
    {
        Editor e;
        QVERIFY(e.start());
        const QString folder = e.world.fallbackFolder();
        QCOMPARE(e.toolbarEntries(), (QStringList{"Alpha", "Bravo"}));

        // Another toolbar: Down in the list loads it, Up comes back.
        QVERIFY(e.tabTo("ToolBarList"));
        e.key(Qt::Key_Down);
        QCOMPARE(e.definition(0), QStringLiteral("1,H=/D,Bravo one,"));
        e.key(Qt::Key_Up);
        QCOMPARE(e.model()->count(), 3);

        // Each button: the panel's arrows show them in turn.
        QVERIFY(e.tabTo("TBtn"));
        auto *bubble = control<QLineEdit>(e.form, "BubbleHelp");
        QCOMPARE(bubble->text(), QStringLiteral("Alpha one"));
        e.key(Qt::Key_Right);
        QCOMPARE(e.form->model()->shown(), 1);
        QCOMPARE(bubble->text(), QStringLiteral("Alpha two"));
        e.key(Qt::Key_End);
        QCOMPARE(bubble->text(), QStringLiteral("Alpha three"));
        e.key(Qt::Key_Home);
        QCOMPARE(e.form->model()->shown(), 0);

        // Each field and the type list.
        QVERIFY(e.tabTo("Group"));
        e.key(Qt::Key_End);
        typeText(e.focus(), QStringLiteral("7"));
        QVERIFY(e.tabTo("TypeList"));
        const int typeBefore = control<QListWidget>(e.form, "TypeList")->currentRow();
        e.key(Qt::Key_Down);
        QVERIFY(control<QListWidget>(e.form, "TypeList")->currentRow() != typeBefore);
        QVERIFY(e.tabTo("ReturnValue"));
        e.key(Qt::Key_End);
        typeText(e.focus(), QStringLiteral("x"));
        QVERIFY(e.tabTo("BubbleHelp"));
        QTest::keyClick(e.focus(), Qt::Key_A, Qt::ControlModifier);
        typeText(e.focus(), QStringLiteral("Keyed"));
        QVERIFY(e.tabTo("FullHelp"));
        typeText(e.focus(), QStringLiteral("Full"));
        e.key(Qt::Key_Tab);
        const QString edited = e.definition(0);
        QVERIFY2(edited.contains(QStringLiteral("Keyed")) && edited.contains(QStringLiteral("Full")),
                 qPrintable(edited));
        QVERIFY2(edited.startsWith(QStringLiteral("17,")), qPrintable(edited));

        // A tool: Enter adds it at the end, Insert before the shown button.
        QVERIFY(e.tabTo("imgBtn"));
        e.key(Qt::Key_Right);
        e.key(Qt::Key_Return);
        QCOMPARE(e.model()->count(), 4);
        e.key(Qt::Key_Insert);
        QCOMPARE(e.model()->count(), 5);

        // Moves and a delete on the panel, undone and redone.
        QVERIFY(e.tabTo("TBtn"));
        e.key(Qt::Key_Home);
        const QString first = e.definition(0);
        const QString second = e.definition(1);
        e.key(Qt::Key_Right, Qt::ControlModifier);
        QCOMPARE(e.definition(1), first);
        QCOMPARE(e.definition(0), second);
        e.key(Qt::Key_Left, Qt::ControlModifier);
        QCOMPARE(e.definition(0), first);
        e.key(Qt::Key_Delete);
        QCOMPARE(e.model()->count(), 4);
        QCOMPARE(e.definition(0), second);
        e.key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(e.model()->count(), 5);
        QCOMPARE(e.definition(0), first);
        e.key(Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(e.model()->count(), 4);
        e.key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(e.model()->count(), 5);

        // The trash: Space turns its delete mode on and off.
        QVERIFY(e.tabTo("TrashPicture"));
        auto *trash = control<TrashPicture>(e.form, "TrashPicture");
        e.key(Qt::Key_Space);
        QCOMPARE(trash->property("accessibleChecked").toBool(), true);
        e.key(Qt::Key_Space);
        QCOMPARE(trash->property("accessibleChecked").toBool(), false);

        // Save: Space on the button writes the file.
        QVERIFY(e.tabTo("Command1"));
        e.boxes.expect({QStringLiteral("OK")});
        e.key(Qt::Key_Space);
        QTRY_VERIFY(readBytes(folder + QStringLiteral("/a.def")).contains("Keyed"));
        QVERIFY(readBytes(folder + QStringLiteral("/a.def")).contains("NUM=5"));
        QCOMPARE(e.boxes.unexpected, 0);

        // Another folder: Up and Down move the highlight only, Enter opens.
        QVERIFY(e.tabTo("Dir1"));
        auto *tree = control<DirectoryList>(e.form, "Dir1");
        FolderTreeModel *folders = tree->folderModel();
        const QString other = e.world.toolbarFolder() + QStringLiteral("/other");
        e.key(Qt::Key_Up);
        QCOMPARE(folders->filePath(tree->currentIndex()), other);
        QCOMPARE(e.toolbarEntries(), (QStringList{"Alpha", "Bravo"}));
        e.key(Qt::Key_Return);
        QCOMPARE(e.toolbarEntries(), (QStringList{"Charlie"}));
        QVERIFY(e.form->isVisible());
    }

    // Create, rename, remove and undo remove by their buttons and keys.
    void fileCommandsByKeyboard()
    {
        Editor e;
        QVERIFY(e.start());
        const QString folder = e.world.fallbackFolder();

        // Create: Space on the button, "No" to keeping the buttons, a name.
        QVERIFY(e.tabTo("Command2"));
        e.typed = {QStringLiteral("Delta")};
        e.boxes.expect({QStringLiteral("No"), QStringLiteral("OK")});
        e.key(Qt::Key_Space);
        QTRY_COMPARE(e.toolbarEntries(), (QStringList{"Alpha", "Bravo", "Delta"}));

        // Rename: F2 on the list's shown entry.
        QVERIFY(e.tabTo("ToolBarList"));
        e.boxes.expect({QStringLiteral("Yes")}); // leaving the new toolbar, saved
        e.key(Qt::Key_Up);
        e.key(Qt::Key_Up);
        QTRY_COMPARE(control<QListWidget>(e.form, "ToolBarList")->currentRow(), 0);
        e.typed = {QStringLiteral("Renamed")};
        e.boxes.expect({QStringLiteral("OK")});
        e.key(Qt::Key_F2);
        QTRY_COMPARE(e.toolbarEntries().value(0), QStringLiteral("Renamed"));
        e.key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(e.toolbarEntries().value(0), QStringLiteral("Alpha"));

        // Remove: Space opens the list with the focus in it; Escape closes it
        // and gives the focus back to its button; Down and Enter choose.
        QVERIFY(e.tabTo("removebutton"));
        e.key(Qt::Key_Space);
        QCOMPARE(e.focusName(), QStringLiteral("removebox"));
        e.key(Qt::Key_Escape);
        QCOMPARE(e.focusName(), QStringLiteral("removebutton"));
        e.key(Qt::Key_Space);
        e.key(Qt::Key_Down);
        e.key(Qt::Key_Down);
        e.key(Qt::Key_Return);
        QCOMPARE(e.toolbarEntries(), (QStringList{"Alpha", "Delta"}));
        QVERIFY(QFileInfo::exists(folder + QStringLiteral("/b.del")));
        QCOMPARE(e.focusName(), QStringLiteral("removebutton"));

        // Undo remove: the same by its own button.
        QVERIFY(e.tabTo("undobutton"));
        e.key(Qt::Key_Space);
        QCOMPARE(e.focusName(), QStringLiteral("undobox"));
        e.key(Qt::Key_Down);
        e.key(Qt::Key_Return);
        QCOMPARE(e.toolbarEntries(), (QStringList{"Alpha", "Delta", "Bravo"}));
        QVERIFY(QFileInfo::exists(folder + QStringLiteral("/b.def")));
        QCOMPARE(e.focusName(), QStringLiteral("undobutton"));
        QCOMPARE(e.boxes.unexpected, 0);
    }

    // Leaving: Enter where no button has the focus presses the window's
    // default button, Exit; Enter on the exit picture does the same.
    void exitByKeyboard_data()
    {
        QTest::addColumn<QString>("from");
        QTest::newRow("Enter in a field") << "BubbleHelp";
        QTest::newRow("Enter in the toolbar list") << "ToolBarList";
        QTest::newRow("Enter on the exit picture") << "ExitCommand";
    }
    void exitByKeyboard()
    {
        QFETCH(QString, from);
        Editor e;
        QVERIFY(e.start());
        QVERIFY(e.tabTo(from));
        e.key(Qt::Key_Return);
        QTRY_VERIFY(!e.form->isVisible());
        QCOMPARE(e.boxes.seen.size(), 0);
    }
};

QTEST_MAIN(TestEditorKeyboard)
#include "tst_editor_keyboard.moc"
