// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The window among others: another program (or another PALIX window)
// changes the shown toolbar's files or the shown folder. Without edits the
// toolbar is read again with a note; with edits nothing is read under the
// user, and the next save, switch or close asks which version counts.

#include "editor_harness.h"
#include "editor/chooser/directory_list.h"
#include "editor/sources/available_tool_panel.h"
#include "editor/model/toolbar_model.h"
#include "toolbars/toolbar_file.h"

#include <QInputDialog>
#include <QUndoStack>

using namespace editortest;
using testsupport::readBytes;
using testsupport::writeBytes;

namespace {

const QStringList alphaButtons = {QStringLiteral("1,H=/A1,Alpha one,"), QStringLiteral("2,H=/A2,Alpha two,")};
const QStringList theirButtons = {QStringLiteral("7,H=/T1,Theirs one,"), QStringLiteral("8,H=/T2,Theirs two,")};

struct Editor
{
    EditorWorld world;
    ToolBarForm *form = nullptr;
    QString folder;
    BoxAnswerer boxes;

    Editor()
    {
        folder = world.fallbackFolder();
        writeToolbar(file(QStringLiteral("a.def")), QStringLiteral("Alpha"), alphaButtons);
        writeToolbar(file(QStringLiteral("b.def")), QStringLiteral("Bravo"), {QStringLiteral("3,H=/B,Bravo one,")});
        writeToolbar(file(QStringLiteral("c.def")), QStringLiteral("Charlie"), {QStringLiteral("4,H=/C,Charlie one,")});
        world.writeSettings(file(QStringLiteral("a.def")));
        boxes.whenShown = [] {
            if (auto *input = qobject_cast<QInputDialog *>(QApplication::activeModalWidget()))
                input->setTextValue(QStringLiteral("New"));
        };
    }
    bool start()
    {
        form = world.start();
        return form != nullptr;
    }
    QString file(const QString &name) const { return folder + u'/' + name; }
    QListWidget *list() const { return control<QListWidget>(form, "ToolBarList"); }
    QStringList entries() const
    {
        QStringList e;
        for (int i = 0; i < list()->count(); ++i)
            e << list()->item(i)->text();
        return e;
    }
    QString definition(int i) const { return form->model()->button(i).definition; }
    // Another program writes toolbar a anew.
    void theyRewrite() const
    {
        QVERIFY(writeToolbar(file(QStringLiteral("a.def")), QStringLiteral("Theirs"), theirButtons));
    }
    void pressSave() const { click(control<QPushButton>(form, "Command1")); }
    // The first tool goes onto the end of the shown toolbar, by keyboard.
    void addFirstTool() const
    {
        QWidget *tool = control<AvailableToolPanel>(form, "AvailableToolPanel")->imgBtn(0);
        tool->setFocus();
        QTest::keyClick(tool, Qt::Key_Return, Qt::ControlModifier);
    }
    // Another folder, then this one again: listed anew, no toolbar shown.
    void listAnew() const
    {
        const QString other = world.path(QStringLiteral("other"));
        QVERIFY(QDir().mkpath(other));
        control<DirectoryList>(form, "Dir1")->setPath(other);
        control<DirectoryList>(form, "Dir1")->setPath(folder);
        QCOMPARE(form->model()->count(), 0);
    }
};

} // namespace

class TestEditorOthers : public QObject
{
    Q_OBJECT

private slots:
    // No edits: the toolbar is read again at once, the shown button stays
    // where it is, a note says so, and nothing is left to save.
    void changedWithoutEdits()
    {
        Editor e;
        QVERIFY(e.start());
        click(e.form->panel()->TBtn(1));
        QCOMPARE(e.form->model()->shown(), 1);
        e.theyRewrite();
        QTRY_COMPARE_WITH_TIMEOUT(e.definition(0), theirButtons[0], 5000);
        QCOMPARE(e.definition(1), theirButtons[1]);
        QCOMPARE(e.form->model()->shown(), 1);
        QCOMPARE(e.entries().value(0), QStringLiteral("Theirs"));
        auto *note = control<QLabel>(e.form, "DiskNote");
        QVERIFY(note->isVisible());
        QVERIFY(note->text().contains(QStringLiteral("changed on disk")));
        QCOMPARE(e.form->model()->button(0).image, buttonImage('T'));
        QCOMPARE(e.boxes.seen.size(), 0);
        e.form->close();
        QCOMPARE(e.boxes.seen.size(), 0);
    }

    // With edits nothing is read under the user; the save asks. Overwrite
    // writes mine; Reload shows theirs (mine comes back with Undo) and
    // writes nothing; Cancel changes nothing. Switching asks the same.
    void changedWithEdits_data()
    {
        QTest::addColumn<QString>("way"); // save or switch
        QTest::addColumn<QString>("answer");
        QTest::newRow("save, Overwrite") << "save" << "Overwrite";
        QTest::newRow("save, Reload") << "save" << "Reload";
        QTest::newRow("save, Cancel") << "save" << "Cancel";
        QTest::newRow("switch, Overwrite") << "switch" << "Overwrite";
        QTest::newRow("switch, Reload") << "switch" << "Reload";
        QTest::newRow("switch, Cancel") << "switch" << "Cancel";
        QTest::newRow("close, Overwrite") << "close" << "Overwrite";
        QTest::newRow("close, Cancel") << "close" << "Cancel";
    }
    void changedWithEdits()
    {
        QFETCH(QString, way);
        QFETCH(QString, answer);
        Editor e;
        QVERIFY(e.start());
        typeInto(control<QLineEdit>(e.form, "BubbleHelp"), QStringLiteral("Mine"));
        const QString mine = QStringLiteral("1,H=/A1,Mine,");
        QCOMPARE(e.definition(0), mine);
        e.theyRewrite();
        const QByteArray theirs = readBytes(e.file(QStringLiteral("a.def")));
        QTest::qWait(800);
        QCOMPARE(e.definition(0), mine); // not read under the user

        e.boxes.expect({answer});
        if (answer == u"Overwrite" && way == u"save")
            e.boxes.expect({QStringLiteral("OK")}); // the save's confirmation
        if (way == u"save")
            e.pressSave();
        else if (way == u"switch")
            clickEntry(e.list(), 1);
        else
            QCOMPARE(e.form->close(), answer != u"Cancel");
        QVERIFY(!e.boxes.seen.isEmpty());
        QCOMPARE(e.boxes.seen[0].kind, QStringLiteral("warning"));
        QCOMPARE(e.boxes.seen[0].text,
                 QStringLiteral("This toolbar was changed on disk by another program since it was loaded."));
        QCOMPARE(e.boxes.seen[0].buttons, (QStringList{"Overwrite", "Reload", "Merge", "Cancel"}));
        // Enter keeps both versions as they are.
        QCOMPARE(e.boxes.seen[0].defaultButton, QStringLiteral("Cancel"));
        // Overwrite saves mine first, whatever asked; only then is the
        // toolbar left.
        if (answer == u"Overwrite" && way == u"switch")
            QCOMPARE(e.list()->currentRow(), 1);
        if (answer == u"Overwrite") {
            ToolbarArrays stored;
            ReadToolbarFile(e.file(QStringLiteral("a.def")), stored);
            QCOMPARE(stored.ButtonDefinitions.value(0), mine);
        } else {
            QCOMPARE(readBytes(e.file(QStringLiteral("a.def"))), theirs);
        }
        if (answer == u"Reload" && way == u"save") {
            QCOMPARE(e.definition(0), theirButtons[0]);
            e.form->undoStack()->undo();
            QCOMPARE(e.definition(0), mine);
        }
        if (answer == u"Reload" && way == u"switch")
            QCOMPARE(e.list()->currentRow(), 1);
        if (answer == u"Cancel") {
            QCOMPARE(e.definition(0), mine);
            QCOMPARE(e.list()->currentRow(), 0);
            QVERIFY(way != u"close" || e.form->isVisible());
        }
        QCOMPARE(e.boxes.unexpected, 0);
    }

    // The shown toolbar removed by another program: the panel keeps its
    // buttons and its entry stays; the next save says so and writes it back.
    void removedByOthers()
    {
        Editor e;
        QVERIFY(e.start());
        QVERIFY(QFile::remove(e.file(QStringLiteral("a.def"))));
        QVERIFY(QFile::remove(e.file(QStringLiteral("a.bmp"))));
        QTest::qWait(600);
        QCOMPARE(e.entries(), (QStringList{"Alpha", "Bravo", "Charlie"}));
        QCOMPARE(e.form->model()->count(), 2);
        typeInto(control<QLineEdit>(e.form, "BubbleHelp"), QStringLiteral("Kept"));
        e.boxes.expect({QStringLiteral("OK"), QStringLiteral("OK")});
        e.pressSave();
        QCOMPARE(e.boxes.seen.size(), 2);
        QCOMPARE(e.boxes.seen[0].text,
                 QStringLiteral("The toolbar's files were removed by another program. Saving writes them again."));
        ToolbarArrays stored;
        ReadToolbarFile(e.file(QStringLiteral("a.def")), stored);
        QCOMPARE(stored.ButtonDefinitions.value(0), QStringLiteral("1,H=/A1,Kept,"));
        QVERIFY(QFileInfo::exists(e.file(QStringLiteral("a.bmp"))));
    }

    // Toolbars added and removed by others appear in and leave the list
    // without moving the selection, without reading the shown toolbar again
    // and without dropping the entry of a new toolbar not saved yet.
    void folderChangedByOthers()
    {
        Editor e;
        QVERIFY(e.start());
        e.boxes.expect({QStringLiteral("No"), QStringLiteral("OK")}); // Keep? No; the description
        click(control<QPushButton>(e.form, "Command2"));
        e.addFirstTool();
        QCOMPARE(e.entries(), (QStringList{"Alpha", "Bravo", "Charlie", "New"}));
        QCOMPARE(e.form->model()->count(), 1);

        QVERIFY(writeToolbar(e.file(QStringLiteral("z.def")), QStringLiteral("Zulu"), {QStringLiteral("5,H=/Z,,")}));
        QVERIFY(QFile::remove(e.file(QStringLiteral("b.def"))));
        QTRY_COMPARE_WITH_TIMEOUT(e.entries(), (QStringList{"Alpha", "Charlie", "New", "Zulu"}), 5000);
        QCOMPARE(e.list()->currentRow(), 2);
        QCOMPARE(int(e.world.values.CurrentToolbarIndex), 2);
        QCOMPARE(e.world.arrays.ToolbarPaths.value(3), e.file(QStringLiteral("z.def")));
        QCOMPARE(e.form->model()->count(), 1);
        QCOMPARE(e.boxes.seen.size(), 2);
        QCOMPARE(e.boxes.unexpected, 0);
    }

    // Others change the folder while a command waits for the user's answer
    // (Remove asking about the shown toolbar's edits, Create asking whether
    // to keep the buttons): the command acts on the toolbars it was given,
    // and the list takes the others' change in as well.
    void folderChangedDuringACommand_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("Remove Charlie, others remove Bravo") << "remove";
        QTest::newRow("Create, others add Zulu") << "create";
        QTest::newRow("switch to Charlie, others remove it") << "switch";
        QTest::newRow("Remove Charlie, others remove Alpha (shown next)") << "remove first";
    }
    void folderChangedDuringACommand()
    {
        QFETCH(QString, command);
        Editor e;
        QVERIFY(writeToolbar(e.file(QStringLiteral("d.def")), QStringLiteral("Delta"), {QStringLiteral("5,H=/D,,")}));
        QVERIFY(e.start());
        bool changed = false;
        e.boxes.whenShown = [&] {
            if (auto *input = qobject_cast<QInputDialog *>(QApplication::activeModalWidget()))
                input->setTextValue(QStringLiteral("New"));
            if (changed)
                return;
            changed = true;
            if (command != u"create") {
                const QString gone = command == u"remove"         ? QStringLiteral("b")
                                     : command == u"remove first" ? QStringLiteral("a")
                                                                  : QStringLiteral("c");
                QVERIFY(QFile::remove(e.file(gone + QStringLiteral(".def"))));
                QVERIFY(QFile::remove(e.file(gone + QStringLiteral(".bmp"))));
            } else {
                QVERIFY(writeToolbar(e.file(QStringLiteral("z.def")), QStringLiteral("Zulu"), {QStringLiteral("9,H=/Z,,")}));
            }
            QTest::qWait(600); // the watch has seen it
        };
        if (command == u"remove") {
            typeInto(control<QLineEdit>(e.form, "BubbleHelp"), QStringLiteral("Unsaved"));
            e.boxes.expect({QStringLiteral("No")}); // the shown toolbar's edits
            click(control<QPushButton>(e.form, "removebutton"));
            clickEntry(control<QListWidget>(e.form, "removebox"), 3); // Charlie
            QVERIFY(QFileInfo::exists(e.file(QStringLiteral("c.del"))));
            QVERIFY(QFileInfo::exists(e.file(QStringLiteral("d.def"))));
            QTRY_COMPARE_WITH_TIMEOUT(e.entries(), (QStringList{"Alpha", "Delta"}), 5000);
            QCOMPARE(e.world.arrays.ToolbarPaths, (QStringList{e.file(QStringLiteral("a.def")), e.file(QStringLiteral("d.def"))}));
            QCOMPARE(e.list()->currentRow(), 0);
        } else if (command == u"remove first") {
            // What a removal shows next is a toolbar that is there: Bravo.
            clickEntry(e.list(), 1);
            typeInto(control<QLineEdit>(e.form, "BubbleHelp"), QStringLiteral("Unsaved"));
            e.boxes.expect({QStringLiteral("No")});
            click(control<QPushButton>(e.form, "removebutton"));
            clickEntry(control<QListWidget>(e.form, "removebox"), 3); // Charlie
            QVERIFY(QFileInfo::exists(e.file(QStringLiteral("c.del"))));
            QCOMPARE(e.form->model()->count(), 1);
            QCOMPARE(e.definition(0), QStringLiteral("3,H=/B,Bravo one,"));
            QCOMPARE(control<QLineEdit>(e.form, "ToolBarDescription")->text(), e.file(QStringLiteral("b.def")));
            QTRY_COMPARE_WITH_TIMEOUT(e.entries(), (QStringList{"Bravo", "Delta"}), 5000);
            QCOMPARE(e.list()->currentRow(), 0);
            e.boxes.expect({QStringLiteral("OK")});
            e.pressSave();
            QVERIFY(!QFileInfo::exists(e.file(QStringLiteral("a.def"))));
        } else if (command == u"switch") {
            // The switch does not happen: the toolbar shown stays, its edits
            // with it, and the user learns why.
            typeInto(control<QLineEdit>(e.form, "BubbleHelp"), QStringLiteral("Unsaved"));
            e.boxes.expect({QStringLiteral("No"), QStringLiteral("OK")});
            clickEntry(e.list(), 2);
            QCOMPARE(e.boxes.seen.size(), 2);
            QVERIFY2(e.boxes.seen[1].text.contains(QStringLiteral("removed by another program")),
                     qPrintable(e.boxes.seen[1].text));
            QCOMPARE(e.definition(0), QStringLiteral("1,H=/A1,Unsaved,"));
            QTRY_COMPARE_WITH_TIMEOUT(e.entries(), (QStringList{"Alpha", "Bravo", "Delta"}), 5000);
            QCOMPARE(e.list()->currentRow(), 0);
            QVERIFY(!QFileInfo::exists(e.file(QStringLiteral("c.def"))));
        } else {
            e.boxes.expect({QStringLiteral("No"), QStringLiteral("OK")}); // Keep? No; the description
            click(control<QPushButton>(e.form, "Command2"));
            QTRY_COMPARE_WITH_TIMEOUT(e.entries(), (QStringList{"Alpha", "Bravo", "Charlie", "Delta", "New", "Zulu"}),
                                      5000);
            QCOMPARE(e.list()->currentRow(), 4);
            QCOMPARE(int(e.world.values.CurrentToolbarIndex), 4);
            const QByteArray zulu = readBytes(e.file(QStringLiteral("z.def")));
            e.addFirstTool();
            e.boxes.expect({QStringLiteral("OK")});
            e.pressSave();
            QCOMPARE(readBytes(e.file(QStringLiteral("z.def"))), zulu);
            ToolbarArrays stored;
            ReadToolbarFile(control<QLineEdit>(e.form, "ToolBarDescription")->text(), stored);
            QCOMPARE(stored.ToolbarHeader.DESC, QStringLiteral("New"));
        }
        QCOMPARE(e.boxes.unexpected, 0);
    }

    // The remove list names toolbars: a row chosen after others changed the
    // toolbar behind it (removed it, or wrote another toolbar under its name)
    // removes nothing, and the list opens again with the toolbars as they are.
    void removeListChosenAfterOthers()
    {
        Editor e;
        QVERIFY(e.start());
        click(control<QPushButton>(e.form, "removebutton"));
        auto *choice = control<QListWidget>(e.form, "removebox");
        const auto rows = [choice] {
            QStringList texts;
            for (int i = 0; i < choice->count(); ++i)
                texts << choice->item(i)->text();
            return texts;
        };
        QCOMPARE(rows(), (QStringList{"<none>", "Alpha", "Bravo", "Charlie"}));
        // Bravo goes just before the click, before the list could follow.
        QVERIFY(QFile::remove(e.file(QStringLiteral("b.def"))));
        QVERIFY(QFile::remove(e.file(QStringLiteral("b.bmp"))));
        clickEntry(choice, 2);
        QVERIFY(choice->isVisible());
        QCOMPARE(rows(), (QStringList{"<none>", "Alpha", "Charlie"}));
        // The open list follows the folder.
        QVERIFY(writeToolbar(e.file(QStringLiteral("c.def")), QStringLiteral("Theirs"), theirButtons));
        QTRY_COMPARE_WITH_TIMEOUT(rows(), (QStringList{"<none>", "Alpha", "Theirs"}), 5000);
        // Another toolbar under the same name and description, just before
        // the click: nothing is removed either.
        QVERIFY(writeToolbar(e.file(QStringLiteral("c.def")), QStringLiteral("Theirs"), alphaButtons + theirButtons));
        clickEntry(choice, 2);
        QVERIFY(choice->isVisible());
        QCOMPARE(rows(), (QStringList{"<none>", "Alpha", "Theirs"}));
        QVERIFY(QFileInfo::exists(e.file(QStringLiteral("c.def"))));
        QVERIFY(!QFileInfo::exists(e.file(QStringLiteral("c.del"))));
        QTest::keyClick(choice, Qt::Key_Escape);
        QVERIFY(choice->isHidden());
        QCOMPARE(e.boxes.seen.size(), 0);
    }

    // A toolbar chosen while none is shown (after a folder change) whose
    // file others removed is not shown: nothing is, and the user learns why.
    void choosingARemovedToolbar()
    {
        Editor e;
        QVERIFY(e.start());
        e.listAnew();
        QCOMPARE(e.form->model()->count(), 0);
        QVERIFY(QFile::remove(e.file(QStringLiteral("b.def"))));
        QVERIFY(QFile::remove(e.file(QStringLiteral("b.bmp"))));
        e.boxes.expect({QStringLiteral("OK")});
        clickEntry(e.list(), 1);
        QCOMPARE(e.boxes.seen.size(), 1);
        QVERIFY2(e.boxes.seen[0].text.contains(QStringLiteral("removed by another program")), qPrintable(e.boxes.seen[0].text));
        QCOMPARE(e.form->model()->count(), 0);
        QCOMPARE(control<QLineEdit>(e.form, "ToolBarDescription")->text(), QString());
        e.boxes.expect({QStringLiteral("OK")});
        e.pressSave();
        QVERIFY2(e.boxes.seen.last().text.startsWith(QStringLiteral("No toolbar is shown")), qPrintable(e.boxes.seen.last().text));
        QVERIFY(!QFileInfo::exists(e.file(QStringLiteral("b.def"))));
    }

    // A folder that goes away (made a file, then a folder again) is followed
    // when it comes back; so is one listed through a link whose target goes
    // and comes back elsewhere.
    void folderComesBack_data()
    {
        QTest::addColumn<int>("links"); // how many links lead to the folder
        QTest::newRow("folder") << 0;
        QTest::newRow("link to a folder elsewhere") << 1;
        QTest::newRow("link to a link to a folder elsewhere") << 2;
    }
    void folderComesBack()
    {
        QFETCH(int, links);
        const bool linked = links > 0;
        Editor e;
        QString target = e.folder;
        if (linked) {
            target = e.world.path(QStringLiteral("elsewhere/real"));
            QVERIFY(QDir().mkpath(QFileInfo(target).path()));
            QVERIFY(QDir().rename(e.folder, target));
            QString first = target;
            if (links == 2) {
                first = e.world.path(QStringLiteral("hop/link"));
                QVERIFY(QDir().mkpath(QFileInfo(first).path()));
                QVERIFY(QFile::link(QStringLiteral("../elsewhere/real"), first));
            }
            QVERIFY(QFile::link(first, e.folder));
        }
        QVERIFY(e.start());
        QVERIFY(QDir(target).removeRecursively());
        if (!linked)
            QVERIFY(writeBytes(target, "not a folder"));
        QTRY_COMPARE_WITH_TIMEOUT(e.entries(), (QStringList{"Alpha"}), 5000); // the shown one stays
        if (!linked)
            QVERIFY(QFile::remove(target));
        QVERIFY(writeToolbar(target + QStringLiteral("/b.def"), QStringLiteral("Back"), {QStringLiteral("3,H=/B,,")}));
        QTRY_COMPARE_WITH_TIMEOUT(e.entries(), (QStringList{"Alpha", "Back"}), 5000);
        QCOMPARE(e.list()->currentRow(), 0);
    }

    // Restore reads the shown toolbar's files again; when there are none
    // (others removed them, before the question or while it is open, or the
    // toolbar was never saved) there is nothing to read, and the toolbar
    // stays as it is.
    void restoreWithoutFiles_data()
    {
        QTest::addColumn<QString>("when");
        QTest::newRow("removed by others") << "before";
        QTest::newRow("removed, the file name box edited") << "file box";
        QTest::newRow("removed while Restore asks") << "asking";
        QTest::newRow("a new toolbar never saved") << "new";
        QTest::newRow("no toolbar shown") << "none";
    }
    void restoreWithoutFiles()
    {
        QFETCH(QString, when);
        Editor e;
        QVERIFY(e.start());
        if (when == u"none") {
            e.listAnew();
            e.boxes.expect({QStringLiteral("OK")});
            click(control<QPushButton>(e.form, "CancelCommand"));
            QCOMPARE(e.boxes.seen.size(), 1);
            QVERIFY2(e.boxes.seen[0].text.startsWith(QStringLiteral("No toolbar is shown")), qPrintable(e.boxes.seen[0].text));
            QCOMPARE(e.form->model()->count(), 0);
            return;
        }
        const auto removeAlpha = [&e] {
            QVERIFY(QFile::remove(e.file(QStringLiteral("a.def"))));
            QVERIFY(QFile::remove(e.file(QStringLiteral("a.bmp"))));
            QTest::qWait(600);
        };
        if (when == u"new") {
            e.boxes.expect({QStringLiteral("No"), QStringLiteral("OK")}); // Keep? No; the description
            click(control<QPushButton>(e.form, "Command2"));
            QCOMPARE(e.entries().value(3), QStringLiteral("New"));
            e.addFirstTool();
            QCOMPARE(e.form->model()->count(), 1);
        }
        typeInto(control<QLineEdit>(e.form, "BubbleHelp"), QStringLiteral("Only here"));
        const ToolbarHeaderTexts header = e.form->model()->header();
        const QString shown = e.definition(0);
        if (when == u"file box")
            appendTo(control<QLineEdit>(e.form, "ToolBarDescription"), QStringLiteral("x"));
        if (when == u"before" || when == u"file box")
            removeAlpha();
        int asked = 0;
        e.boxes.whenShown = [&] {
            if (when == u"asking" && asked++ == 0)
                removeAlpha();
        };
        if (when == u"asking")
            e.boxes.expect({QStringLiteral("Yes")});
        e.boxes.expect({QStringLiteral("OK")});
        click(control<QPushButton>(e.form, "CancelCommand"));
        QVERIFY(!e.boxes.seen.isEmpty());
        QVERIFY2(e.boxes.seen.last().text.contains(QStringLiteral("nothing to restore")), qPrintable(e.boxes.seen.last().text));
        QCOMPARE(e.definition(0), shown);
        QCOMPARE(e.form->model()->header(), header);
        QCOMPARE(e.list()->currentItem()->text(), header.DESC);
        QCOMPARE(e.boxes.unexpected, 0);
    }

    // Where the shown toolbar's definition was, another program leaves a
    // link that leads nowhere: the file is changed, not removed, so the
    // save asks which version counts (rather than saying it writes the
    // files again), and Cancel leaves the link as it is.
    void definitionBecomesADanglingLink()
    {
        Editor e;
        QVERIFY(e.start());
        typeInto(control<QLineEdit>(e.form, "BubbleHelp"), QStringLiteral("Mine"));
        const QString definition = e.file(QStringLiteral("a.def"));
        QVERIFY(QFile::remove(definition));
        QVERIFY(QFile::link(e.file(QStringLiteral("gone.def")), definition));
        QTest::qWait(600);
        e.boxes.expect({QStringLiteral("Cancel")});
        e.pressSave();
        QCOMPARE(e.boxes.seen.size(), 1);
        QCOMPARE(e.boxes.seen[0].text,
                 QStringLiteral("This toolbar was changed on disk by another program since it was loaded."));
        for (const char *button : {"Overwrite", "Reload", "Cancel"})
            QVERIFY2(e.boxes.seen[0].buttons.contains(QLatin1String(button)), button);
        QVERIFY(QFileInfo(definition).isSymLink());
        QVERIFY(!QFileInfo::exists(e.file(QStringLiteral("gone.def"))));
        QCOMPARE(e.definition(0), QStringLiteral("1,H=/A1,Mine,"));
        QCOMPARE(e.boxes.unexpected, 0);
    }

    // The file-name box names another file than the one shown: the save
    // writes the edits there, and a change others made meanwhile to the
    // shown file is not asked about (it is not the file written); their file
    // keeps what they wrote.
    void fileNameBoxNamesAnotherFile()
    {
        Editor e;
        QVERIFY(e.start());
        typeInto(control<QLineEdit>(e.form, "BubbleHelp"), QStringLiteral("Mine"));
        const QString elsewhere = e.file(QStringLiteral("copy.def"));
        typeInto(control<QLineEdit>(e.form, "ToolBarDescription"), elsewhere);
        e.theyRewrite();
        const QByteArray theirs = readBytes(e.file(QStringLiteral("a.def")));
        QTest::qWait(600);
        QCOMPARE(e.definition(0), QStringLiteral("1,H=/A1,Mine,"));
        e.boxes.expect({QStringLiteral("OK")}); // the save's confirmation
        e.pressSave();
        QCOMPARE(e.boxes.seen.size(), 1);
        QCOMPARE(e.boxes.seen[0].buttons, QStringList{QStringLiteral("OK")});
        QVERIFY2(e.boxes.seen[0].text.contains(elsewhere), qPrintable(e.boxes.seen[0].text));
        ToolbarArrays stored;
        ReadToolbarFile(elsewhere, stored);
        QCOMPARE(stored.ButtonDefinitions, (QStringList{QStringLiteral("1,H=/A1,Mine,"), alphaButtons[1]}));
        QCOMPARE(readBytes(e.file(QStringLiteral("a.def"))), theirs);
        QCOMPARE(e.boxes.unexpected, 0);
    }

    // Two windows on one toolbar: a save in one is read again by the other
    // when it has no edits; with edits, the other's save asks first.
    void twoWindows()
    {
        Editor e;
        QVERIFY(e.start());
        auto other = e.world.startAnother(e.file(QStringLiteral("a.def")));
        QVERIFY(other);
        ToolBarForm *second = other->form.get();
        typeInto(control<QLineEdit>(second, "BubbleHelp"), QStringLiteral("Second"));
        e.boxes.expect({QStringLiteral("OK")});
        click(control<QPushButton>(second, "Command1"));
        QTRY_COMPARE_WITH_TIMEOUT(e.definition(0), QStringLiteral("1,H=/A1,Second,"), 5000);

        typeInto(control<QLineEdit>(e.form, "FullHelp"), QStringLiteral("First"));
        typeInto(control<QLineEdit>(second, "FullHelp"), QStringLiteral("Second again"));
        e.boxes.expect({QStringLiteral("OK")});
        click(control<QPushButton>(second, "Command1"));
        QTest::qWait(600);
        e.boxes.expect({QStringLiteral("Cancel")});
        e.pressSave();
        QCOMPARE(e.boxes.seen.last().text,
                 QStringLiteral("This toolbar was changed on disk by another program since it was loaded."));
        ToolbarArrays stored;
        ReadToolbarFile(e.file(QStringLiteral("a.def")), stored);
        QCOMPARE(stored.ButtonDefinitions.value(0), QStringLiteral("1,H=/A1,Second,Second again"));
        other->form.reset();
    }
};

QTEST_MAIN(TestEditorOthers)
#include "tst_editor_others.moc"
