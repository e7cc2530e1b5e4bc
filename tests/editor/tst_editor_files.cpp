// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The file commands through the window: create, rename, remove and undo
// remove, with the standard boxes answered by pressing their buttons, and
// failures that must lose no file.

#include "editor_harness.h"
#include "editor/sources/available_tool_panel.h"
#include "editor/model/toolbar_model.h"

#include <QElapsedTimer>
#include <QFileDialog>
#include <QInputDialog>
#include <QScrollBar>
#include <QMimeData>
#include <QToolButton>

#include "toolbars/bmp_file.h"
#include "toolbars/toolbar_archive.h"
#include "toolbars/toolbar_file.h"
#include <QProgressDialog>
#include <QUndoStack>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using namespace editortest;
using testsupport::readBytes;
using testsupport::writeBytes;

namespace {

struct Editor
{
    EditorWorld world;
    ToolBarForm *form = nullptr;
    QString folder;
    QStringList typed; // texts typed into the input boxes, in order
    BoxAnswerer boxes;

    // Toolbars named a, b, c ... in the fallback folder, described Alpha,
    // Bravo, Charlie ...
    explicit Editor(int toolbars = 3)
    {
        folder = world.fallbackFolder();
        static const char *names[] = {"Alpha", "Bravo", "Charlie"};
        for (int i = 0; i < toolbars; ++i)
            writeToolbar(world.file(folder, QString(QChar(u'a' + i)) + QStringLiteral(".def")), QString::fromLatin1(names[i]),
                         {QStringLiteral("%1,H=/%1,One,").arg(i), QStringLiteral("%1,H=/%1,Two,").arg(i)});
        QDir().mkpath(folder);
        world.writeSettings();
        boxes.whenShown = [this] {
            if (auto *input = qobject_cast<QInputDialog *>(QApplication::activeModalWidget())) {
                inputDefault = input->textValue();
                if (!typed.isEmpty())
                    input->setTextValue(typed.takeFirst());
                inputLabel = input->labelText();
            }
            if (auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget())) {
                auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
                if (name) {
                    name->setCompleter(nullptr);
                    QTest::qWait(300); // the dialog settles its folder first
                    name->setText(dialogPath);
                }
            }
        };
    }
    bool start()
    {
        form = world.start();
        return form != nullptr;
    }
    // A file of the folder: as it is spelled on disk when it exists in any
    // letter case, else as the layout spells it.
    QString file(const QString &name) const { return onDisk(world.file(folder, name)); }
    bool exists(const QString &name) const { return QFileInfo::exists(file(name)); }
    // A file the program names itself (a new toolbar), spelled as it does.
    QString created(const QString &name) const { return folder + u'/' + name; }
    // The folder's files, lower-cased.
    QStringList foldedFiles() const
    {
        QStringList names;
        for (const QString &name : QDir(folder).entryList(QDir::Files))
            names << name.toLower();
        return names;
    }
    QListWidget *list(const char *name = "ToolBarList") const { return control<QListWidget>(form, name); }
    QStringList entries(const char *name = "ToolBarList") const
    {
        QStringList e;
        for (int i = 0; i < list(name)->count(); ++i)
            e << list(name)->item(i)->text();
        return e;
    }
    QString description() const { return control<QLineEdit>(form, "ToolBarDescription")->text(); }
    void press(const char *button) const { click(control<QPushButton>(form, button)); }
    // Opens the remove list and chooses a row by a click.
    void removeRow(int row) const
    {
        press("removebutton");
        clickEntry(list("removebox"), row);
    }
    void undoRow(int row) const
    {
        press("undobutton");
        clickEntry(list("undobox"), row);
    }
    // Creates a toolbar without the shown buttons and drops the first tool
    // on it: a new toolbar with one button, not yet saved.
    void createUnsaved(const QString &description)
    {
        typed = {description};
        boxes.expect({QStringLiteral("No"), QStringLiteral("OK")});
        press("Command2");
        QWidget *tool = control<AvailableToolPanel>(form, "AvailableToolPanel")->imgBtn(0);
        tool->setFocus();
        QTest::keyClick(tool, Qt::Key_Return, Qt::ControlModifier);
    }
    QString firstBubble() const { return form->model()->count() ? form->model()->button(0).definition : QString(); }
    QString inputDefault;
    QString inputLabel; // the input box's prompt once the text was typed
    QString dialogPath; // what a file dialog is given
};

} // namespace

class TestEditorFiles : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase_data() { addLayoutRows(); }
    void init() { EditorWorld::useLayoutOfRow(); }
    // The first toolbar of an empty folder: no Keep question, the default
    // description with the number 0, file toolbar0.def, nothing written.
    void firstToolbarOfAnEmptyFolder()
    {
        Editor e(0);
        QVERIFY(e.start());
        e.typed = {QStringLiteral("Mine")};
        e.boxes.expect({QStringLiteral("OK")});
        e.press("Command2");
        QCOMPARE(e.boxes.seen.size(), 1);
        QCOMPARE(e.boxes.seen[0].kind, QStringLiteral("QInputDialog"));
        QCOMPARE(e.inputDefault, QStringLiteral("Toolbar Definition  0"));
        QCOMPARE(e.entries(), QStringList{QStringLiteral("Mine")});
        QCOMPARE(e.description(), e.created(QStringLiteral("toolbar0.def")));
        QVERIFY(!e.exists(QStringLiteral("toolbar0.def")));
        // The new toolbar is offered for saving, and saves with its
        // description and options off.
        e.boxes.expect({QStringLiteral("OK")});
        e.press("Command1");
        QCOMPARE(readBytes(e.file(QStringLiteral("toolbar0.def"))),
                 QByteArray("[TOOLBAR]\r\nNUM=1\r\nDESC=Mine\r\nVISIBLE=0\r\nHELP=0\r\n0=,,,\r\n"));
        QCOMPARE(e.boxes.unexpected, 0);
    }

    // Keep answered Yes: the pair is written at once with the shown buttons
    // and the old description; the list shows the typed one; switching then
    // offers to save the new toolbar. No: an empty panel, nothing written.
    void create_data()
    {
        QTest::addColumn<bool>("keep");
        QTest::newRow("keep the buttons") << true;
        QTest::newRow("start empty") << false;
    }
    void create()
    {
        QFETCH(bool, keep);
        Editor e;
        QVERIFY(e.start());
        const QStringList alpha = {e.form->model()->button(0).definition, e.form->model()->button(1).definition};
        e.typed = {QStringLiteral("New one")};
        e.boxes.expect({keep ? QStringLiteral("Yes") : QStringLiteral("No"), QStringLiteral("OK")});
        if (keep)
            e.boxes.expect({QStringLiteral("OK")}); // the save's confirmation
        e.press("Command2");
        QCOMPARE(e.boxes.seen[0].kind, QStringLiteral("question"));
        QCOMPARE(e.boxes.seen[0].title, QStringLiteral("Create New Toolbar"));
        QCOMPARE(e.boxes.seen[0].text, QStringLiteral("Keep Current Buttons?"));
        QCOMPARE(e.inputDefault, QStringLiteral("Toolbar Definition  3"));
        QCOMPARE(e.entries(), (QStringList{"Alpha", "Bravo", "Charlie", "New one"}));
        QCOMPARE(e.list()->currentRow(), 3);
        QCOMPARE(e.description(), e.created(QStringLiteral("toolbar3.def")));
        if (keep) {
            QCOMPARE(readBytes(e.file(QStringLiteral("toolbar3.def"))),
                     "[TOOLBAR]\r\nNUM=2\r\nDESC=Alpha\r\nVISIBLE=-1\r\nHELP=-1\r\n0=" + alpha[0].toLatin1() + "\r\n1="
                         + alpha[1].toLatin1() + "\r\n");
            QVERIFY(e.exists(QStringLiteral("toolbar3.bmp")));
            QCOMPARE(e.form->model()->count(), 2);
        } else {
            QVERIFY(!e.exists(QStringLiteral("toolbar3.def")));
            QVERIFY(!e.exists(QStringLiteral("toolbar3.bmp")));
            QCOMPARE(e.form->model()->count(), 0);
        }
        QVERIFY(!e.form->undoStack()->canUndo());
        const int seen = int(e.boxes.seen.size());
        e.boxes.expect({QStringLiteral("No")});
        clickEntry(e.list(), 0);
        QCOMPARE(e.boxes.seen.size(), seen + 1);
        QCOMPARE(e.boxes.seen.last().kind, QStringLiteral("modal"));
        QCOMPARE(e.boxes.unexpected, 0);
    }

    // A description is one line no longer than the file gives back: a
    // pasted line break becomes a blank and the box takes no more than 254
    // characters, in Create and in a rename; the save then writes it and
    // reads it back as it is.
    void descriptionIsOneLine_data()
    {
        QTest::addColumn<bool>("rename");
        QTest::newRow("create") << false;
        QTest::newRow("rename") << true;
    }
    void descriptionIsOneLine()
    {
        QFETCH(bool, rename);
        Editor e;
        QVERIFY(e.start());
        const QString longText = QStringLiteral("two\nlines ") + QString(300, u'd');
        const QString expected = (QStringLiteral("two lines ") + QString(300, u'd')).left(254);
        e.typed = {longText};
        if (rename) {
            e.boxes.expect({QStringLiteral("OK")});
            e.list()->setFocus();
            QTest::keyClick(e.list(), Qt::Key_F2);
        } else {
            e.boxes.expect({QStringLiteral("Yes"), QStringLiteral("OK")});
            e.boxes.expect({QStringLiteral("OK")}); // the save's confirmation
            e.press("Command2");
        }
        const int row = rename ? 0 : 3;
        QCOMPARE(e.entries().value(row), expected);
        // The box said why it took no more.
        QCOMPARE(e.inputLabel, QStringLiteral("Enter New Description\nA description holds at most 254 characters."));
        e.boxes.expect({QStringLiteral("OK")});
        e.press("Command1");
        ToolbarArrays stored;
        ReadToolbarFile(e.description(), stored);
        QCOMPARE(stored.ToolbarHeader.DESC, expected);
        QCOMPARE(e.boxes.unexpected, 0);
        for (const SeenBox &box : e.boxes.seen)
            QVERIFY2(box.kind != u"warning", qPrintable(box.text));
    }

    // A toolbar as one file: exported (Ctrl+E on the list, the file dialog
    // answered), then the archive dropped on the window is imported under a
    // free name, listed and shown, its files byte for byte the exported
    // ones. With unsaved edits the export asks which version goes.
    void exportAndImport()
    {
        Editor e;
        QVERIFY(e.start());
        const QByteArray def = readBytes(e.file(QStringLiteral("a.def")));
        const QByteArray strip = readBytes(e.file(QStringLiteral("a.bmp")));
        const QString archive = e.world.path(QStringLiteral("alpha.kortb"));
        e.dialogPath = archive;
        e.boxes.expect({QStringLiteral("Save")});
        e.list()->setFocus();
        QTest::keyClick(e.list(), Qt::Key_E, Qt::ControlModifier);
        QVERIFY(QFileInfo::exists(archive));

        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(archive)});
        QDragEnterEvent enter(QPoint(300, 300), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(e.form, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(300, 300), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(e.form, &drop);
        QTRY_COMPARE(e.entries().size(), 4);
        QCOMPARE(e.entries().last(), QStringLiteral("Alpha"));
        QCOMPARE(e.list()->currentRow(), 3);
        const QString imported = e.world.arrays.ToolbarPaths.value(3);
        QCOMPARE(e.description(), imported);
        QVERIFY(imported != e.file(QStringLiteral("a.def")));
        QCOMPARE(readBytes(imported), def);
        QCOMPARE(readBytes(StripPathOfDefinition(imported)), strip);

        // Edited and not saved: "As shown" exports the edit.
        typeInto(control<QLineEdit>(e.form, "BubbleHelp"), QStringLiteral("Edited"));
        const QString edited = e.world.path(QStringLiteral("edited.kortb"));
        e.dialogPath = edited;
        e.boxes.expect({QStringLiteral("As shown"), QStringLiteral("Save")});
        // The window is active again after the file dialog (no window
        // manager gives it back here).
        QApplication::setActiveWindow(e.form);
        QVERIFY(QTest::qWaitForWindowActive(e.form));
        e.list()->setFocus();
        QTest::keyClick(e.list(), Qt::Key_E, Qt::ControlModifier);
        QString error;
        const auto contents = ReadToolbarArchive(readBytes(edited), &error);
        QVERIFY2(contents, qPrintable(error));
        QVERIFY(contents->definition.contains("0=0,H=/0,Edited,"));
        QCOMPARE(readBytes(imported), def); // the files were not saved
        QCOMPARE(e.boxes.unexpected, 0);
    }

    // "palix FILE.kortb", as a file manager runs it: the window imports the
    // archive into the shown folder and shows it. With unsaved edits the
    // usual question comes first, and its answer is kept (Yes saves them).
    void archiveNamedAtStart_data()
    {
        QTest::addColumn<bool>("edited");
        QTest::addColumn<QString>("answer");
        QTest::newRow("no edits") << false << "";
        QTest::newRow("edits saved first") << true << "Yes";
        QTest::newRow("edits dropped") << true << "No";
    }
    void archiveNamedAtStart()
    {
        QFETCH(bool, edited);
        QFETCH(QString, answer);
        Editor e;
        QVERIFY(e.start());
        const QString archive = e.world.path(QStringLiteral("from elsewhere.kortb"));
        QString error;
        QVERIFY2(ExportToolbarFile(e.file(QStringLiteral("b.def")), archive, &error), qPrintable(error));
        const QByteArray def = readBytes(e.file(QStringLiteral("b.def")));
        const QString shown = e.description();
        if (edited) {
            typeInto(control<QLineEdit>(e.form, "BubbleHelp"), QStringLiteral("Edited"));
            e.boxes.expect({answer});
        }
        e.form->importArchive(archive);
        QTRY_COMPARE(e.entries().size(), 4);
        QCOMPARE(e.list()->currentRow(), 3);
        const QString imported = e.world.arrays.ToolbarPaths.value(3);
        QCOMPARE(e.description(), imported);
        QCOMPARE(QFileInfo(imported).absolutePath(), QFileInfo(shown).absolutePath());
        QCOMPARE(readBytes(imported), def);
        QCOMPARE(readBytes(shown).contains("Edited"), answer == u"Yes");
        QCOMPARE(e.boxes.seen.size(), edited ? 1 : 0);
        if (edited)
            QCOMPARE(e.boxes.seen.first().kind, QStringLiteral("modal"));
        QCOMPARE(e.boxes.unexpected, 0);
    }

    // An archive named after the shown toolbar, whose files another program
    // removed while it is shown with edits (its entry stays, and its save
    // would write them back): the import does not take that name. It is
    // shown once the edits were offered for saving.
    void importAvoidsAListedName()
    {
        Editor e;
        QVERIFY(e.start());
        typeInto(control<QLineEdit>(e.form, "BubbleHelp"), QStringLiteral("Mine"));
        const QString shown = e.file(QStringLiteral("a.def"));
        QVERIFY(QFile::remove(shown));
        QVERIFY(QFile::remove(e.file(QStringLiteral("a.bmp"))));
        QTest::qWait(600);
        const QString archive = e.world.path(QStringLiteral("in.kortb"));
        const QByteArray theirs = "[TOOLBAR]\r\nNUM=0\r\nDESC=Imported\r\n";
        QString error;
        QVERIFY2(ExportToolbarArchive(archive, QStringLiteral("a.def"), theirs,
                                      EncodeBmp24(ComposeStrip({buttonImage(1)})), &error),
                 qPrintable(error));
        e.boxes.expect({QStringLiteral("No")});
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(archive)});
        QDragEnterEvent enter(QPoint(300, 300), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(e.form, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(300, 300), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(e.form, &drop);
        const QString imported = e.created(QStringLiteral("toolbar3.def"));
        QTRY_COMPARE(e.description(), imported);
        QCOMPARE(readBytes(imported), theirs);
        QCOMPARE(e.entries().last(), QStringLiteral("Imported"));
        QVERIFY(!QFileInfo::exists(shown));
        QCOMPARE(e.boxes.seen.size(), 1);
        QCOMPARE(e.boxes.seen[0].kind, QStringLiteral("modal"));
        QCOMPARE(e.boxes.unexpected, 0);
    }

    // The export's file dialog opens in the toolbar folder: a name typed
    // there without ".kortb" gets it, so the toolbar's own files are never
    // written over (the dialog's own question about them never comes); a
    // name that leads to one through a link is refused and the dialog opens
    // again; an existing archive is replaced only after a Yes.
    void exportNeverOverToolbarFiles_data()
    {
        QTest::addColumn<QString>("typed");   // the name typed, in the toolbar folder
        QTest::addColumn<QString>("linkTo");  // typed is made a link to this file first
        QTest::addColumn<QString>("present"); // an archive there before, named as given
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<bool>("written");
        QTest::newRow("the definition's name") << "a.def" << "" << "" << QStringList{"Save", "Yes"} << true;
        QTest::newRow("the strip's name") << "a.bmp" << "" << "" << QStringList{"Save", "Yes"} << true;
        QTest::newRow("no suffix") << "alpha" << "" << "" << QStringList{"Save"} << true;
        QTest::newRow("a link to the definition")
            << "x.kortb" << "a.def" << "" << QStringList{"Save", "OK", "Cancel"} << false;
        QTest::newRow("a link to another toolbar's strip")
            << "y.kortb" << "b.bmp" << "" << QStringList{"Save", "OK", "Cancel"} << false;
        // The archive there is named in another letter case than typed: it
        // is the one asked about and replaced, with no second spelling.
        QTest::newRow("an archive there, replaced")
            << "a.kortb" << "" << "A.Kortb" << QStringList{"Save", "Yes"} << true;
        QTest::newRow("an archive there, kept")
            << "a.kortb" << "" << "A.Kortb" << QStringList{"Save", "No", "Cancel"} << false;
    }
    void exportNeverOverToolbarFiles()
    {
        QFETCH(QString, typed);
        QFETCH(QString, linkTo);
        QFETCH(QString, present);
        QFETCH(QStringList, answers);
        QFETCH(bool, written);
        Editor e;
        QVERIFY(e.start());
        QMap<QString, QByteArray> before;
        for (const QString &name : QDir(e.folder).entryList(QDir::Files))
            before.insert(name, readBytes(e.folder + u'/' + name));
        const QString typedPath = e.world.file(e.folder, typed);
        if (!linkTo.isEmpty())
            QVERIFY(QFile::link(e.file(linkTo), typedPath));
        const QString presentPath = e.folder + u'/' + present;
        if (!present.isEmpty())
            QVERIFY(writeBytes(presentPath, "older archive"));
        e.dialogPath = typedPath;
        e.boxes.expect(answers);
        e.list()->setFocus();
        QTest::keyClick(e.list(), Qt::Key_E, Qt::ControlModifier);

        // No box but those answered, the dialog's own question about a
        // toolbar's file never.
        QCOMPARE(e.boxes.unexpected, 0);
        for (const SeenBox &box : e.boxes.seen)
            QVERIFY2(!box.text.contains(QStringLiteral("already exists"))
                         || (!present.isEmpty() && box.text.contains(presentPath)),
                     qPrintable(box.text));
        for (auto it = before.begin(); it != before.end(); ++it)
            QCOMPARE(readBytes(e.folder + u'/' + it.key()), it.value());
        if (!linkTo.isEmpty()) {
            QCOMPARE(e.boxes.seen.value(1).kind, QStringLiteral("warning"));
            QVERIFY2(e.boxes.seen.value(1).text.contains(QStringLiteral("a toolbar's file")),
                     qPrintable(e.boxes.seen.value(1).text));
            QCOMPARE(e.boxes.seen.value(2).kind, QStringLiteral("QFileDialog"));
        }
        if (!present.isEmpty())
            QCOMPARE(e.boxes.seen.value(1).text, QStringLiteral("\"%1\" already exists. Replace it?").arg(presentPath));
        QCOMPARE(twoSpellings(e.folder), QString());
        const QStringList archives = QDir(e.folder).entryList({QStringLiteral("*.kortb")}, QDir::Files);
        QCOMPARE(archives.size(), int(written || !present.isEmpty() || !linkTo.isEmpty()));
        if (written) {
            const QString archive =
                onDisk(typed.endsWith(u".kortb") ? typedPath : typedPath + QStringLiteral(".kortb"));
            QString error;
            const auto contents = ReadToolbarArchive(readBytes(archive), &error);
            QVERIFY2(contents, qPrintable(error));
            QCOMPARE(contents->definition, before.value(QFileInfo(e.file(QStringLiteral("a.def"))).fileName()));
        } else if (!present.isEmpty()) {
            QCOMPARE(readBytes(presentPath), QByteArray("older archive"));
        }
    }

    // A new toolbar not saved yet has no saved version to offer: it goes as
    // shown, without the question.
    void exportOfAToolbarNeverSaved()
    {
        Editor e;
        QVERIFY(e.start());
        e.createUnsaved(QStringLiteral("New one"));
        const QString archive = e.world.path(QStringLiteral("new.kortb"));
        e.dialogPath = archive;
        const int seen = int(e.boxes.seen.size());
        e.boxes.expect({QStringLiteral("Save")});
        QApplication::setActiveWindow(e.form);
        QVERIFY(QTest::qWaitForWindowActive(e.form));
        e.list()->setFocus();
        QTest::keyClick(e.list(), Qt::Key_E, Qt::ControlModifier);
        QCOMPARE(e.boxes.seen.size(), seen + 1);
        QCOMPARE(e.boxes.seen.last().kind, QStringLiteral("QFileDialog"));
        QString error;
        const auto contents = ReadToolbarArchive(readBytes(archive), &error);
        QVERIFY2(contents, qPrintable(error));
        QCOMPARE(contents->description, QStringLiteral("New one"));
        QCOMPARE(contents->fileName, QStringLiteral("toolbar3.def"));
        QVERIFY(contents->definition.contains("\r\nNUM=1\r\n"));
        QCOMPARE(e.boxes.unexpected, 0);
    }

    // Letter case does not matter: the saved toolbar Tools.def goes out with
    // its strip TOOLS.BMP, byte for byte.
    void exportFindsTheStripInAnyLetterCase()
    {
        Editor e(0);
        const QString definition = e.folder + QStringLiteral("/Tools.def");
        QVERIFY(writeToolbar(definition, QStringLiteral("Tools"), {QStringLiteral("1,H=/T,Tool,")}));
        QVERIFY(QFile::rename(e.folder + QStringLiteral("/Tools.bmp"), e.folder + QStringLiteral("/TOOLS.BMP")));
        QVERIFY(e.start());
        QCOMPARE(e.entries(), QStringList{QStringLiteral("Tools")});
        QCOMPARE(e.form->model()->button(0).image, buttonImage('T'));
        const QString archive = e.world.path(QStringLiteral("tools.kortb"));
        e.dialogPath = archive;
        e.boxes.expect({QStringLiteral("Save")});
        e.list()->setFocus();
        QTest::keyClick(e.list(), Qt::Key_E, Qt::ControlModifier);
        QString error;
        const auto contents = ReadToolbarArchive(readBytes(archive), &error);
        QVERIFY2(contents, qPrintable(error));
        QCOMPARE(contents->definition, readBytes(definition));
        QCOMPARE(contents->strip, readBytes(e.folder + QStringLiteral("/TOOLS.BMP")));
        QCOMPARE(contents->fileName, QStringLiteral("Tools.def"));
        QCOMPARE(e.boxes.unexpected, 0);
    }

    // A file of the name Create would choose that appeared after the folder
    // was listed (another program, another window) is never replaced: the
    // new toolbar takes the next free number.
    void createNeverReplacesAFileThatAppeared()
    {
        Editor e;
        QVERIFY(e.start());
        const QString appeared = e.world.file(e.folder, QStringLiteral("toolbar3.def"));
        QVERIFY(writeBytes(appeared, "[TOOLBAR]\r\nNUM=0\r\nDESC=Someone else's\r\n"));
        const QByteArray theirs = readBytes(appeared);
        e.typed = {QStringLiteral("Mine")};
        e.boxes.expect({QStringLiteral("Yes"), QStringLiteral("OK")});
        e.press("Command2");
        QCOMPARE(e.description(), e.created(QStringLiteral("toolbar4.def")));
        QVERIFY(e.exists(QStringLiteral("toolbar4.def")));
        QCOMPARE(readBytes(appeared), theirs);
        QCOMPARE(twoSpellings(e.folder), QString());
    }

    // Others add a toolbar while Create asks, and the folder's change is
    // seen in the moment after the description box has closed and before
    // Create has listed the new toolbar: the list takes the change in only
    // once Create has ended, so the new toolbar keeps the entry Create gave
    // it and stays selected.
    void createTakesFolderChangesAfterwards()
    {
        Editor e;
        QVERIFY(e.start());
        e.boxes.expect({QStringLiteral("No"), QStringLiteral("OK")});
        e.boxes.whenShown = [&e] {
            auto *input = qobject_cast<QInputDialog *>(QApplication::activeModalWidget());
            if (!input)
                return;
            QVERIFY(writeToolbar(e.world.file(e.folder, QStringLiteral("z.def")), QStringLiteral("Zulu"),
                                 {QStringLiteral("9,H=/Z,,")}));
            input->setTextValue(QStringLiteral("New"));
            input->accept();
            QTest::qWait(600); // the watch has seen it, no box open
        };
        e.press("Command2");
        QCOMPARE(e.entries().value(3), QStringLiteral("New"));
        QTRY_COMPARE_WITH_TIMEOUT(e.entries(), (QStringList{"Alpha", "Bravo", "Charlie", "New", "Zulu"}), 5000);
        QCOMPARE(e.list()->currentRow(), 3);
        QCOMPARE(int(e.world.values.CurrentToolbarIndex), 3);
        // Numbered after every toolbar on disk, the one added among them.
        QCOMPARE(e.description(), e.created(QStringLiteral("toolbar4.def")));
        QCOMPARE(e.boxes.unexpected, 0);
    }

    // A stray file of the name Create would choose (a strip without its
    // definition, or a removed toolbar's copy), in any letter case, takes
    // the name too: Keep writes the new pair under the next number and
    // leaves the stray file as it was.
    void createAvoidsStrayFiles_data()
    {
        QTest::addColumn<QString>("stray");
        QTest::newRow("strip in capitals") << "toolbar3.BMP";
        QTest::newRow("strip") << "toolbar3.bmp";
        QTest::newRow("removed definition") << "Toolbar3.DEL";
        QTest::newRow("removed strip") << "toolbar3.bmd";
    }
    void createAvoidsStrayFiles()
    {
        QFETCH(QString, stray);
        Editor e;
        const QString strayPath = e.folder + u'/' + stray;
        QVERIFY(writeBytes(strayPath, "not this toolbar's"));
        QVERIFY(e.start());
        e.typed = {QStringLiteral("Mine")};
        e.boxes.expect({QStringLiteral("Yes"), QStringLiteral("OK"), QStringLiteral("OK")});
        e.press("Command2");
        QCOMPARE(e.description(), e.created(QStringLiteral("toolbar4.def")));
        QVERIFY(e.exists(QStringLiteral("toolbar4.def")));
        QVERIFY(e.exists(QStringLiteral("toolbar4.bmp")));
        QCOMPARE(readBytes(strayPath), QByteArray("not this toolbar's"));
        QCOMPARE(twoSpellings(e.folder), QString());
        QCOMPARE(e.boxes.unexpected, 0);
    }

    // A double click offers the entry's own text; Cancel and the same text
    // change nothing; a new text renames the entry, is undoable and reaches
    // DESC with the next save.
    void rename()
    {
        Editor e;
        QVERIFY(e.start());
        const auto doubleClick = [&] {
            // A double click as the mouse gives it: a click, then the second
            // press that makes it double.
            QListWidget *l = e.list();
            const QPoint at = l->visualItemRect(l->item(0)).center();
            QTest::mouseClick(l->viewport(), Qt::LeftButton, Qt::NoModifier, at);
            QTest::mouseDClick(l->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        };
        e.boxes.expect({QStringLiteral("Cancel")});
        doubleClick();
        QCOMPARE(e.inputDefault, QStringLiteral("Alpha"));
        e.boxes.expect({QStringLiteral("OK")});
        doubleClick();
        QCOMPARE(e.entries()[0], QStringLiteral("Alpha"));
        QVERIFY(!e.form->undoStack()->canUndo());
        e.typed = {QStringLiteral("Renamed")};
        e.boxes.expect({QStringLiteral("OK")});
        doubleClick();
        QCOMPARE(e.entries()[0], QStringLiteral("Renamed"));
        e.form->undoStack()->undo();
        QCOMPARE(e.entries()[0], QStringLiteral("Alpha"));
        e.form->undoStack()->redo();
        e.boxes.expect({QStringLiteral("OK")});
        e.press("Command1");
        QVERIFY(readBytes(e.file(QStringLiteral("a.def"))).startsWith("[TOOLBAR]\r\nNUM=2\r\nDESC=Renamed\r\n"));
        QCOMPARE(e.boxes.unexpected, 0);
    }

    // A new description the user does not keep (No when leaving the toolbar)
    // leaves the entry too: it shows what the file says again.
    void renameNotKept()
    {
        Editor e;
        QVERIFY(e.start());
        e.typed = {QStringLiteral("Not kept")};
        e.boxes.expect({QStringLiteral("OK")});
        e.list()->setFocus();
        QTest::keyClick(e.list(), Qt::Key_F2);
        QCOMPARE(e.entries()[0], QStringLiteral("Not kept"));
        e.boxes.expect({QStringLiteral("No")});
        clickEntry(e.list(), 1);
        QCOMPARE(e.entries(), (QStringList{"Alpha", "Bravo", "Charlie"}));
        QCOMPARE(e.boxes.unexpected, 0);
    }

    // The description box takes what a toolbar file can hold, as the
    // attribute fields do: a character outside the file's code page is not
    // typed in, so the save that follows writes what the list shows.
    void descriptionTakesWhatAFileHolds()
    {
        Editor e;
        QVERIFY(e.start());
        e.boxes.whenShown = [] {
            if (auto *input = qobject_cast<QInputDialog *>(QApplication::activeModalWidget())) {
                typeInto(input->findChild<QLineEdit *>(), QStringLiteral("Wien \u0416\u20ac\u017e"));
            }
        };
        e.boxes.expect({QStringLiteral("OK")});
        e.list()->setFocus();
        QTest::keyClick(e.list(), Qt::Key_F2);
        QCOMPARE(e.entries()[0], QStringLiteral("Wien \u20ac\u017e"));
        e.boxes.expect({QStringLiteral("OK")});
        e.press("Command1");
        ToolbarArrays stored;
        ReadToolbarFile(e.description(), stored);
        QCOMPARE(stored.ToolbarHeader.DESC, QStringLiteral("Wien \u20ac\u017e"));
        for (const SeenBox &box : e.boxes.seen)
            QVERIFY2(box.kind != u"warning", qPrintable(box.text));
    }

    // An entry showing a file name the file's code page cannot hold offers
    // what a description can hold of it, so that what is typed can be saved.
    void descriptionOfferedFromAFileName()
    {
        Editor e(0);
        const QString path = e.world.file(e.folder, QStringLiteral("\u0416uk.def"));
        QVERIFY(writeToolbar(path, QString(), {QStringLiteral("1,H=/A,,")}));
        const QString name = QFileInfo(path).baseName(); // as the layout spells it
        QVERIFY(e.start());
        QCOMPARE(e.entries(), QStringList{name});
        // OK on the text offered changes nothing.
        e.boxes.expect({QStringLiteral("OK")});
        e.list()->setFocus();
        QTest::keyClick(e.list(), Qt::Key_F2);
        QCOMPARE(e.boxes.seen.size(), 1);
        QCOMPARE(e.entries(), QStringList{name});
        QVERIFY(!e.form->undoStack()->canUndo());
        QApplication::setActiveWindow(e.form); // the box took the window's activation with it
        QVERIFY(QTest::qWaitForWindowActive(e.form));
        QString offered;
        e.boxes.whenShown = [&offered] {
            if (auto *input = qobject_cast<QInputDialog *>(QApplication::activeModalWidget())) {
                auto *line = input->findChild<QLineEdit *>();
                offered = line->text();
                QTest::keyClick(line, Qt::Key_End);
                QTest::keyClick(line, Qt::Key_S);
            }
        };
        e.boxes.expect({QStringLiteral("OK")});
        e.list()->setFocus();
        QTest::keyClick(e.list(), Qt::Key_F2);
        QCOMPARE(offered, name.mid(1));
        QCOMPARE(e.entries(), QStringList{name.mid(1) + u's'});
        e.boxes.expect({QStringLiteral("OK")});
        e.press("Command1");
        ToolbarArrays stored;
        ReadToolbarFile(path, stored);
        QCOMPARE(stored.ToolbarHeader.DESC, name.mid(1) + u's');
        for (const SeenBox &box : e.boxes.seen)
            QVERIFY2(box.kind != u"warning", qPrintable(box.text));
    }

    // Removing the second of three: its files move to .del and .bmd byte for
    // byte, the lists shift, the first toolbar is shown, after its edits
    // were offered for saving (answered No: they are gone).
    void removeSecondOfThree()
    {
        Editor e;
        QVERIFY(writeBytes(e.file(QStringLiteral("b.del")), "an older removed b"));
        QVERIFY(writeBytes(e.file(QStringLiteral("b.bmd")), "its strip"));
        const QByteArray def = readBytes(e.file(QStringLiteral("b.def")));
        const QByteArray bmp = readBytes(e.file(QStringLiteral("b.bmp")));
        QVERIFY(e.start());
        typeInto(control<QLineEdit>(e.form, "BubbleHelp"), QStringLiteral("Unsaved"));
        e.boxes.expect({QStringLiteral("No")});
        e.removeRow(2);
        // The edit is offered for saving before the first toolbar is shown.
        QCOMPARE(e.boxes.seen.size(), 1);
        QCOMPARE(e.boxes.seen[0].kind, QStringLiteral("modal"));
        QVERIFY(!e.exists(QStringLiteral("b.def")));
        QVERIFY(!e.exists(QStringLiteral("b.bmp")));
        QCOMPARE(readBytes(e.file(QStringLiteral("b.del"))), def);
        QCOMPARE(readBytes(e.file(QStringLiteral("b.bmd"))), bmp);
        QCOMPARE(e.entries(), (QStringList{"Alpha", "Charlie"}));
        QCOMPARE(e.world.arrays.ToolbarPaths, (QStringList{e.file("a.def"), e.file("c.def")}));
        QCOMPARE(e.list()->currentRow(), 0);
        QCOMPARE(e.description(), e.file(QStringLiteral("a.def")));
        QCOMPARE(e.firstBubble(), QStringLiteral("0,H=/0,One,")); // the edit was not kept
        QVERIFY(control<QListWidget>(e.form, "removebox")->isHidden());
        QVERIFY(control<QPushButton>(e.form, "removebutton")->isVisible());
        QVERIFY(!e.form->undoStack()->canUndo());
    }

    // Removing the shown toolbar with edits, answered Yes: its edits are
    // saved, and what is removed is the toolbar as just saved (the save
    // changed the file the row showed, and that is no change by others).
    void removeTheShownToolbarSavedFirst()
    {
        Editor e;
        QVERIFY(e.start());
        QCOMPARE(e.description(), e.file(QStringLiteral("a.def")));
        typeInto(control<QLineEdit>(e.form, "BubbleHelp"), QStringLiteral("Saved first"));
        e.boxes.expect({QStringLiteral("Yes"), QStringLiteral("OK")});
        e.removeRow(1);
        QVERIFY(control<QListWidget>(e.form, "removebox")->isHidden());
        QCOMPARE(e.entries(), (QStringList{"Bravo", "Charlie"}));
        QVERIFY(!e.exists(QStringLiteral("a.def")));
        QVERIFY(readBytes(e.file(QStringLiteral("a.del"))).contains("Saved first"));
        QCOMPARE(e.description(), e.file(QStringLiteral("b.def")));
    }

    // "<none>" closes either list and changes nothing; the selection made on
    // opening acts on nothing; by keyboard, Escape closes and Enter chooses.
    void noneAndKeyboard()
    {
        Editor e;
        QVERIFY(QFile::copy(e.file(QStringLiteral("c.def")), e.file(QStringLiteral("z.del"))));
        QVERIFY(e.start());
        e.press("removebutton");
        auto *removebox = e.list("removebox");
        QVERIFY(removebox->isVisible());
        QCOMPARE(e.entries("removebox"), (QStringList{"<none>", "Alpha", "Bravo", "Charlie"}));
        QCOMPARE(removebox->currentRow(), 0);
        clickEntry(removebox, 0);
        QVERIFY(removebox->isHidden());
        e.undoRow(0);
        QVERIFY(e.list("undobox")->isHidden());
        QCOMPARE(e.entries(), (QStringList{"Alpha", "Bravo", "Charlie"}));
        QVERIFY(e.exists(QStringLiteral("z.del")));

        e.press("removebutton");
        QTest::keyClick(removebox, Qt::Key_Escape);
        QVERIFY(removebox->isHidden());
        e.press("removebutton");
        QTest::keyClick(removebox, Qt::Key_Down);
        QTest::keyClick(removebox, Qt::Key_Down);
        QTest::keyClick(removebox, Qt::Key_Down);
        QCOMPARE(e.entries(), (QStringList{"Alpha", "Bravo", "Charlie"})); // moving chooses nothing
        QTest::keyClick(removebox, Qt::Key_Return);
        QCOMPARE(e.entries(), (QStringList{"Alpha", "Bravo"}));
        QVERIFY(e.exists(QStringLiteral("c.del")));
        QCOMPARE(e.boxes.seen.size(), 0);
    }

    // A double click on a row, delivered as the window system delivers it
    // (to whatever is under the mouse at each press), acts once: it removes
    // or restores exactly the toolbar of its row, and its second click
    // reaches nothing that the closed list uncovered (the Undo Remove list
    // under the Remove list, Restore under the Undo Remove list) nor a box.
    void doubleClickActsOnce_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("active"); // toolbar a is the host's active one (its removal asks)
        QTest::newRow("remove, <none>") << "removebox" << 0 << false;
        QTest::newRow("remove, first row") << "removebox" << 1 << false;
        QTest::newRow("remove, second row") << "removebox" << 2 << false;
        QTest::newRow("remove, third row") << "removebox" << 3 << false;
        QTest::newRow("remove, the active toolbar") << "removebox" << 1 << true;
        QTest::newRow("undo, <none>") << "undobox" << 0 << false;
        QTest::newRow("undo, first row") << "undobox" << 1 << false;
        QTest::newRow("undo, second row") << "undobox" << 2 << false;
    }
    void doubleClickActsOnce()
    {
        QFETCH(QString, list);
        QFETCH(int, row);
        QFETCH(bool, active);
        const bool removing = list == u"removebox";
        Editor e;
        // Two removed toolbars to restore.
        for (const char *name : {"x", "y"}) {
            QVERIFY(QFile::copy(e.file(QStringLiteral("c.def")), e.file(QString::fromLatin1(name) + ".del")));
            QVERIFY(QFile::copy(e.file(QStringLiteral("c.bmp")), e.file(QString::fromLatin1(name) + ".bmd")));
        }
        if (active)
            QVERIFY(e.world.writeSettings(e.file(QStringLiteral("a.def"))));
        QVERIFY(e.start());
        e.press(removing ? "removebutton" : "undobutton");
        QListWidget *choice = e.list(list.toLatin1().constData());
        QVERIFY(choice->isVisible());
        const QString chosen = choice->item(row)->text();
        const QPoint at = choice->viewport()->mapTo(e.form, choice->visualItemRect(choice->item(row)).center());
        if (active) {
            // The first click asks; the second arrives while the question is
            // open (as the window system delivers it, before the user's
            // answer), and the answer clicked on the box still counts.
            e.boxes.expect({QStringLiteral("Yes")});
            e.boxes.whenShown = [&] {
                QTest::mousePress(e.form->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
                QTest::mouseRelease(e.form->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
            };
            QTest::mouseClick(e.form->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
        } else {
            QTest::mouseDClick(e.form->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
        }
        QTest::qWait(50);

        QVERIFY(e.list("removebox")->isHidden());
        QVERIFY(e.list("undobox")->isHidden());
        QVERIFY(control<QPushButton>(e.form, "removebutton")->isVisible());
        QVERIFY(control<QPushButton>(e.form, "undobutton")->isVisible());
        QCOMPARE(e.boxes.seen.size(), int(active));
        QCOMPARE(e.boxes.unexpected, 0);
        static const QStringList names = {"Alpha", "Bravo", "Charlie"};
        if (row == 0) {
            QCOMPARE(e.entries(), names);
            QCOMPARE(QDir(e.folder).entryList({QStringLiteral("*.del")}, QDir::Files).size(), 2);
        } else if (removing) {
            QStringList left = names;
            left.removeAt(row - 1);
            QCOMPARE(e.entries(), left);
            QVERIFY(!e.exists(QString(QChar(u'a' + row - 1)) + QStringLiteral(".def")));
            QVERIFY(e.exists(QString(QChar(u'a' + row - 1)) + QStringLiteral(".del")));
            QCOMPARE(QDir(e.folder).entryList({QStringLiteral("*.del")}, QDir::Files).size(), 3);
        } else {
            QCOMPARE(e.entries().size(), 4);
            QVERIFY(e.exists(QFileInfo(chosen).completeBaseName() + QStringLiteral(".def")));
            QCOMPARE(QDir(e.folder).entryList({QStringLiteral("*.del")}, QDir::Files).size(), 1);
        }
    }

    // Toolbars that differ only late in long descriptions can be told apart
    // in the remove list: it is as wide as its widest row (within the
    // window), and each row's tooltip holds its whole text.
    void removeListShowsWholeDescriptions()
    {
        Editor e(0);
        const QString common = QStringLiteral("Accounts department, monthly closing, ");
        for (const char *end : {"north", "south"})
            QVERIFY(writeToolbar(e.world.file(e.folder, QString::fromLatin1(end) + QStringLiteral(".def")),
                                 common + QString::fromLatin1(end), {QStringLiteral("1,H=/A,,")}));
        // One too long for any window: its row is cut, not scrolled (a
        // scroll bar would take one of the few rows).
        QVERIFY(writeToolbar(e.world.file(e.folder, QStringLiteral("zlong.def")), QString(254, u'w'),
                             {QStringLiteral("1,H=/A,,")}));
        QVERIFY(e.start());
        e.press("removebutton");
        auto *removebox = e.list("removebox");
        QVERIFY(removebox->isVisible());
        const QRect inWindow = QRect(removebox->mapTo(e.form, QPoint(0, 0)), removebox->size());
        QVERIFY(e.form->rect().contains(inWindow));
        QVERIFY(!removebox->horizontalScrollBar()->isVisible());
        for (int row = 1; row < removebox->count(); ++row) {
            QListWidgetItem *item = removebox->item(row);
            if (item->text().size() < 254)
                QVERIFY2(removebox->viewport()->width() >= removebox->fontMetrics().horizontalAdvance(item->text()),
                         qPrintable(item->text()));
            QCOMPARE(item->toolTip(), item->text());
        }
        QTest::keyClick(removebox, Qt::Key_Escape);
    }

    // Restoring: listed last and not loaded; over a name now taken, "File
    // Already Exists" and the removed files stay; without removed files the
    // list does not open.
    void undoRemove()
    {
        Editor e;
        QVERIFY(e.start());
        e.press("undobutton");
        QVERIFY(e.list("undobox")->isHidden());
        e.removeRow(1); // Alpha
        QCOMPARE(e.entries(), (QStringList{"Bravo", "Charlie"}));
        e.undoRow(1);
        QCOMPARE(e.entries(), (QStringList{"Bravo", "Charlie", "Alpha"}));
        QCOMPARE(e.world.arrays.ToolbarPaths.last(), e.file(QStringLiteral("a.def")));
        QVERIFY(e.exists(QStringLiteral("a.def")) && e.exists(QStringLiteral("a.bmp")));
        QVERIFY(!e.exists(QStringLiteral("a.del")) && !e.exists(QStringLiteral("a.bmd")));
        QCOMPARE(e.description(), e.file(QStringLiteral("b.def"))); // the shown toolbar stays

        e.removeRow(2); // Charlie
        QVERIFY(writeToolbar(e.file(QStringLiteral("c.def")), QStringLiteral("New Charlie"), {}));
        e.boxes.expect({QStringLiteral("OK")});
        e.undoRow(1);
        QCOMPARE(e.boxes.seen.size(), 1);
        QCOMPARE(e.boxes.seen[0].kind, QStringLiteral("plain"));
        QCOMPARE(e.boxes.seen[0].text, QStringLiteral("File Already Exists"));
        QVERIFY(e.exists(QStringLiteral("c.del")));
        QVERIFY(readBytes(e.file(QStringLiteral("c.def"))).contains("New Charlie"));
    }

    // Undo Remove leaves the shown toolbar and its unsaved edits as they
    // are, and asks nothing about them. A removed toolbar under the name of
    // a listed one without files (here a new toolbar not saved yet, whose
    // name another window's removal took meanwhile) is not brought back:
    // the name is taken, and a save of the new toolbar would replace it.
    void undoRemoveKeepsTheShownToolbar()
    {
        Editor e;
        QVERIFY(QFile::copy(e.file(QStringLiteral("c.def")), e.world.file(e.folder, QStringLiteral("z.del"))));
        QVERIFY(QFile::copy(e.file(QStringLiteral("c.bmp")), e.world.file(e.folder, QStringLiteral("z.bmd"))));
        QVERIFY(e.start());
        e.createUnsaved(QStringLiteral("New one"));
        QCOMPARE(e.description(), e.created(QStringLiteral("toolbar3.def")));
        const QByteArray theirs = "[TOOLBAR]\r\nNUM=0\r\nDESC=Removed by another window\r\n";
        QVERIFY(writeBytes(e.world.file(e.folder, QStringLiteral("toolbar3.del")), theirs));
        const int seen = int(e.boxes.seen.size());
        e.boxes.expect({QStringLiteral("OK")});
        e.undoRow(1); // toolbar3.del, before z.del
        QCOMPARE(e.boxes.seen.size(), seen + 1);
        QCOMPARE(e.boxes.seen.last().text, QStringLiteral("File Already Exists"));
        QVERIFY(!e.exists(QStringLiteral("toolbar3.def")));
        QCOMPARE(readBytes(e.file(QStringLiteral("toolbar3.del"))), theirs);
        QCOMPARE(e.entries(), (QStringList{"Alpha", "Bravo", "Charlie", "New one"}));

        // Another removed toolbar comes back at the end of the list; the new
        // toolbar stays shown with its button, unsaved, and nothing asked.
        e.undoRow(2);
        QCOMPARE(e.boxes.seen.size(), seen + 1);
        QCOMPARE(e.entries(), (QStringList{"Alpha", "Bravo", "Charlie", "New one", "Charlie"}));
        QCOMPARE(e.list()->currentRow(), 3);
        QCOMPARE(e.description(), e.created(QStringLiteral("toolbar3.def")));
        QCOMPARE(e.form->model()->count(), 1);
        // Leaving it still offers it for saving.
        e.boxes.expect({QStringLiteral("No")});
        clickEntry(e.list(), 0);
        QCOMPARE(e.boxes.seen.size(), seen + 2);
        QCOMPARE(e.boxes.seen.last().kind, QStringLiteral("modal"));
        QCOMPARE(e.boxes.unexpected, 0);
    }

    // The folder kept locked by another program (a save that stopped while
    // it held the lock): a removal or a restore waits, and after a second
    // shows for which folder. Cancel ends the wait; a wait that runs out
    // says that another program keeps the folder in use. Either way nothing
    // moves and the lists stay.
    void moveWhileTheFolderIsKeptLocked_data()
    {
        QTest::addColumn<bool>("undo");
        QTest::addColumn<bool>("cancel");
        QTest::newRow("remove, cancelled") << false << true;
        QTest::newRow("undo remove, cancelled") << true << true;
        QTest::newRow("remove, the wait runs out") << false << false;
    }
    void moveWhileTheFolderIsKeptLocked()
    {
        QFETCH(bool, undo);
        QFETCH(bool, cancel);
        Editor e;
        QVERIFY(writeBytes(e.world.file(e.folder, QStringLiteral("z.del")), readBytes(e.file(QStringLiteral("c.def")))));
        QVERIFY(e.start());
        const QStringList files = e.foldedFiles();
        const int fd = ::open(QFile::encodeName(e.folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        QVERIFY(fd >= 0);
        QCOMPARE(::flock(fd, LOCK_EX | LOCK_NB), 0);
        QString note;
        e.boxes.whenShown = [&] {
            if (auto *wait = qobject_cast<QProgressDialog *>(QApplication::activeModalWidget()))
                note = wait->labelText();
        };
        if (cancel)
            e.boxes.expect({QStringLiteral("Cancel")});
        else
            e.boxes.leaveAlone = [](QWidget *box) { return qobject_cast<QProgressDialog *>(box) != nullptr; };
        e.boxes.expect({cancel ? QStringLiteral("Cancel") : QStringLiteral("OK")});
        QElapsedTimer timer;
        timer.start();
        if (undo)
            e.undoRow(1);
        else
            e.removeRow(2);
        const qint64 waited = timer.elapsed();
        ::close(fd);
        QVERIFY2(note.contains(e.folder), qPrintable(note));
        QCOMPARE(e.boxes.seen.size(), 1);
        QVERIFY(waited >= 1000 && waited < (cancel ? 5000 : 15000));
        if (!cancel) {
            QVERIFY(waited >= 9000);
            QCOMPARE(e.boxes.seen[0].kind, QStringLiteral("warning"));
            QVERIFY2(e.boxes.seen[0].text.contains(e.folder)
                         && e.boxes.seen[0].text.contains(QStringLiteral("kept in use by another program")),
                     qPrintable(e.boxes.seen[0].text));
        }
        QCOMPARE(e.foldedFiles(), files);
        QCOMPARE(e.entries(), (QStringList{"Alpha", "Bravo", "Charlie"}));
        QCOMPARE(e.boxes.unexpected, 0);
    }

    // What the command chose is looked at again once the lock is had: a
    // toolbar rewritten while a removal waited is not removed (the list
    // opens again), and a definition that came under the name while a
    // restore waited is not replaced ("File Already Exists").
    void moveLooksAgainAfterTheWait_data()
    {
        QTest::addColumn<bool>("undo");
        QTest::newRow("remove") << false;
        QTest::newRow("undo remove") << true;
    }
    void moveLooksAgainAfterTheWait()
    {
        QFETCH(bool, undo);
        Editor e;
        QVERIFY(writeBytes(e.world.file(e.folder, QStringLiteral("z.del")), readBytes(e.file(QStringLiteral("c.def")))));
        QVERIFY(e.start());
        int fd = ::open(QFile::encodeName(e.folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        QVERIFY(fd >= 0);
        QCOMPARE(::flock(fd, LOCK_EX | LOCK_NB), 0);
        const QString theirs = undo ? e.world.file(e.folder, QStringLiteral("z.def")) : e.file(QStringLiteral("b.def"));
        // While the note shows, the other program writes and lets go.
        e.boxes.leaveAlone = [&](QWidget *box) {
            if (!qobject_cast<QProgressDialog *>(box))
                return false;
            writeToolbar(theirs, QStringLiteral("Theirs"), {QStringLiteral("1,H=/T,T,")});
            ::close(fd);
            fd = -1;
            return true;
        };
        if (undo) {
            e.boxes.expect({QStringLiteral("OK")});
            e.undoRow(1);
        } else {
            e.removeRow(2);
        }
        QCOMPARE(fd, -1);
        QVERIFY(readBytes(onDisk(theirs)).contains("DESC=Theirs"));
        if (undo) {
            QCOMPARE(e.boxes.seen.size(), 1);
            QCOMPARE(e.boxes.seen[0].text, QStringLiteral("File Already Exists"));
            QVERIFY(e.exists(QStringLiteral("z.del")));
        } else {
            QVERIFY(control<QListWidget>(e.form, "removebox")->isVisible());
            QVERIFY(!e.exists(QStringLiteral("b.del")));
            QTest::keyClick(e.list("removebox"), Qt::Key_Escape);
        }
        QCOMPARE(e.boxes.unexpected, 0);
    }

    // A step that fails halfway (something in the way of the strip's new
    // name) puts back what was moved and says which file and why.
    void failedRemoveLosesNothing()
    {
        Editor e;
        QVERIFY(QDir().mkpath(e.file(QStringLiteral("b.bmd"))));
        const QByteArray def = readBytes(e.file(QStringLiteral("b.def")));
        QVERIFY(e.start());
        e.boxes.expect({QStringLiteral("OK")});
        e.removeRow(2);
        QCOMPARE(e.boxes.seen.size(), 1);
        QVERIFY2(e.boxes.seen[0].text.startsWith(QStringLiteral("Error Deleting file")), qPrintable(e.boxes.seen[0].text));
        QVERIFY2(e.boxes.seen[0].text.contains(e.file(QStringLiteral("b.bmd"))), qPrintable(e.boxes.seen[0].text));
        QCOMPARE(readBytes(e.file(QStringLiteral("b.def"))), def);
        QVERIFY(e.exists(QStringLiteral("b.bmp")));
        QVERIFY(!e.exists(QStringLiteral("b.del")));
        QCOMPARE(e.entries(), (QStringList{"Alpha", "Bravo", "Charlie"}));
    }

    // A Remove or an Undo Remove that fails while a new toolbar, not yet
    // saved, is on the panel: the list, the shown toolbar and its button
    // stay, and leaving it still offers to save it.
    void failedMoveKeepsTheUnsavedToolbar_data()
    {
        QTest::addColumn<bool>("undo");
        QTest::newRow("remove") << false;
        QTest::newRow("undo remove") << true;
    }
    void failedMoveKeepsTheUnsavedToolbar()
    {
        QFETCH(bool, undo);
        Editor e;
        if (undo) {
            QVERIFY(QFile::copy(e.file(QStringLiteral("c.def")), e.world.file(e.folder, QStringLiteral("z.del"))));
            QVERIFY(writeBytes(e.world.file(e.folder, QStringLiteral("z.bmd")), "its strip"));
            QVERIFY(QDir().mkpath(e.world.file(e.folder, QStringLiteral("z.bmp"))));
        } else {
            QVERIFY(QDir().mkpath(e.world.file(e.folder, QStringLiteral("b.bmd"))));
        }
        QVERIFY(e.start());
        e.createUnsaved(QStringLiteral("New one"));
        QCOMPARE(e.form->model()->count(), 1);
        const int seen = int(e.boxes.seen.size());
        // A removal first offers the shown toolbar for saving.
        const int asked = undo ? 0 : 1;
        if (!undo)
            e.boxes.expect({QStringLiteral("No")});
        e.boxes.expect({QStringLiteral("OK")});
        if (undo)
            e.undoRow(1);
        else
            e.removeRow(2);
        QCOMPARE(e.boxes.seen.size(), seen + asked + 1);
        // A failed removal says so in the suite's words; a failed restore
        // says which removed toolbar did not come back, where and why.
        const QString text = e.boxes.seen.last().text;
        if (undo) {
            QVERIFY2(text.startsWith(QStringLiteral("The removed toolbar \"%1\" could not be brought back; its "
                                                    "files were left as they were.")
                                         .arg(e.file(QStringLiteral("z.del")))),
                     qPrintable(text));
            QVERIFY2(text.contains(e.file(QStringLiteral("z.bmp")) + u'\n'), qPrintable(text));
            QVERIFY2(text.endsWith(QStringLiteral("It is not a regular file.")), qPrintable(text));
        } else {
            QVERIFY2(text.startsWith(QStringLiteral("Error Deleting file")), qPrintable(text));
        }
        QCOMPARE(e.entries(), (QStringList{"Alpha", "Bravo", "Charlie", "New one"}));
        QCOMPARE(e.list()->currentRow(), 3);
        QCOMPARE(e.world.values.CurrentToolbarIndex, qint16(3));
        QCOMPARE(e.description(), e.created(QStringLiteral("toolbar3.def")));
        QCOMPARE(e.form->model()->count(), 1);
        e.boxes.expect({QStringLiteral("No")});
        clickEntry(e.list(), 0);
        QCOMPARE(e.boxes.seen.size(), seen + asked + 2);
        QCOMPARE(e.boxes.seen.last().kind, QStringLiteral("modal"));
        QCOMPARE(e.boxes.unexpected, 0);
    }

    // A command that writes files and fails halfway, while an edit of the
    // shown toolbar is not yet saved: it says what failed, and the edit is
    // still there (closing offers to save it).
    void failureHalfwayKeepsUnsavedWork_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("create keeping the buttons, full disk") << "create";
        QTest::newRow("copy of the single image, name taken by a folder") << "copy";
        QTest::newRow("send to the image editor, no room for work files") << "send";
        QTest::newRow("send to the image editor, TMPDIR a missing folder") << "send to nowhere";
    }
    void failureHalfwayKeepsUnsavedWork()
    {
        QFETCH(QString, command);
        Editor e(0);
        if (command == u"create" && !e.world.mountTmpfs(e.folder, QStringLiteral("256k")))
            QSKIP("mounting a tmpfs is not allowed here (needs root and mount rights)");
        QVERIFY(writeToolbar(e.world.file(e.folder, QStringLiteral("a.def")), QStringLiteral("Alpha"),
                             {QStringLiteral("0,H=/0,One,"), QStringLiteral("0,H=/0,Two,")}));
        if (command == u"create") {
            // Fill what is left of the file system.
            QFile filler(e.folder + QStringLiteral("/filler"));
            QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
            const QByteArray block(4096, 'f');
            while (filler.write(block) > 0) {
            }
        }
        QVERIFY(e.start());
        typeInto(control<QLineEdit>(e.form, "BubbleHelp"), QStringLiteral("Unsaved"));
        testsupport::EnvironmentGuard tmp("TMPDIR");
        const QStringList rootBefore = QDir(QStringLiteral("/")).entryList({QStringLiteral("palix-*")}, QDir::Dirs);
        if (command == u"create") {
            e.typed = {QStringLiteral("New one")};
            // The edit is not saved first; the new toolbar takes the buttons.
            e.boxes.expect({QStringLiteral("No"), QStringLiteral("Yes"), QStringLiteral("OK"), QStringLiteral("OK")});
            e.press("Command2");
        } else if (command == u"copy") {
            const QString picture = e.world.path(QStringLiteral("pictures/star.png"));
            QImage star(24, 22, QImage::Format_RGB32);
            star.fill(Qt::blue);
            QVERIFY(QDir().mkpath(QFileInfo(picture).path()) && star.save(picture, "PNG"));
            QVERIFY(QDir().mkpath(e.world.dataPath() + QStringLiteral("/star.png")));
            e.boxes.expect({QStringLiteral("OK"), QStringLiteral("OK")});
            e.form->takeSingleImageFile(picture);
        } else {
            QVERIFY(writeBytes(e.world.path(QStringLiteral("not-a-folder")), "x"));
            tmp.set(e.world.path(command == u"send" ? QStringLiteral("not-a-folder") : QStringLiteral("no/such/folder"))
                        .toUtf8());
            e.boxes.expect({QStringLiteral("OK")});
            click(control<QToolButton>(e.form, "PBrushCommand"));
        }
        QTRY_VERIFY(!e.boxes.seen.isEmpty() && e.boxes.seen.last().kind == u"warning");
        // Nothing was made in place of the missing temporary folder.
        QCOMPARE(QDir(QStringLiteral("/")).entryList({QStringLiteral("palix-*")}, QDir::Dirs), rootBefore);
        QVERIFY(e.form->model()->count() > 0);
        QCOMPARE(e.form->model()->button(0).definition, QStringLiteral("0,H=/0,Unsaved,"));
        e.boxes.expect({QStringLiteral("No")});
        const int seen = int(e.boxes.seen.size());
        e.form->close();
        QCOMPARE(e.boxes.seen.size(), seen + 1);
        QCOMPARE(e.boxes.seen.last().kind, QStringLiteral("modal"));
        QCOMPARE(e.boxes.unexpected, 0);
    }

    // The unsaved new toolbar itself chosen in Remove: it is offered for
    // saving first. No drops it (there are no files to move); Yes saves it
    // and moves the saved pair aside, where Undo Remove finds it.
    void removingTheUnsavedToolbar_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::newRow("No") << "No";
        QTest::newRow("Yes") << "Yes";
    }
    void removingTheUnsavedToolbar()
    {
        QFETCH(QString, answer);
        Editor e;
        QVERIFY(e.start());
        e.createUnsaved(QStringLiteral("New one"));
        const int seen = int(e.boxes.seen.size());
        e.boxes.expect({answer});
        e.removeRow(4);
        QCOMPARE(e.boxes.seen.size(), seen + 1);
        QCOMPARE(e.boxes.seen.last().kind, QStringLiteral("modal"));
        QCOMPARE(e.entries(), (QStringList{"Alpha", "Bravo", "Charlie"}));
        QCOMPARE(e.list()->currentRow(), 0);
        QCOMPARE(e.description(), e.file(QStringLiteral("a.def")));
        QVERIFY(!e.exists(QStringLiteral("toolbar3.def")));
        QCOMPARE(e.exists(QStringLiteral("toolbar3.del")), answer == u"Yes");
        if (answer == u"Yes") {
            QVERIFY(e.exists(QStringLiteral("toolbar3.bmd")));
            QVERIFY(readBytes(e.file(QStringLiteral("toolbar3.del"))).contains("\r\nDESC=New one\r\n"));
        }
        QCOMPARE(e.boxes.unexpected, 0);
    }

    // A new toolbar never saved, left with "No" to saving it (by choosing
    // another toolbar, creating another, or removing another): nothing is
    // behind its entry, and the entry goes with it.
    void unsavedEntryGoesWithItsToolbar_data()
    {
        QTest::addColumn<QString>("leaving");
        QTest::newRow("another entry chosen") << "choose";
        QTest::newRow("another toolbar removed") << "remove";
        QTest::newRow("another toolbar created") << "create";
    }
    void unsavedEntryGoesWithItsToolbar()
    {
        QFETCH(QString, leaving);
        Editor e;
        QVERIFY(e.start());
        e.createUnsaved(QStringLiteral("Never saved"));
        QCOMPARE(e.entries(), (QStringList{"Alpha", "Bravo", "Charlie", "Never saved"}));
        e.boxes.expect({QStringLiteral("No")});
        QString shown;
        if (leaving == u"choose") {
            clickEntry(e.list(), 1);
            QCOMPARE(e.entries(), (QStringList{"Alpha", "Bravo", "Charlie"}));
            shown = e.file(QStringLiteral("b.def"));
        } else if (leaving == u"remove") {
            e.removeRow(3); // Charlie
            QCOMPARE(e.entries(), (QStringList{"Alpha", "Bravo"}));
            shown = e.file(QStringLiteral("a.def"));
        } else {
            e.typed = {QStringLiteral("Second")};
            e.boxes.expect({QStringLiteral("No"), QStringLiteral("OK")});
            e.press("Command2");
            QCOMPARE(e.entries(), (QStringList{"Alpha", "Bravo", "Charlie", "Second"}));
            shown = e.created(QStringLiteral("toolbar3.def"));
        }
        QCOMPARE(e.description(), shown);
        QCOMPARE(e.world.arrays.ToolbarPaths.size(), e.entries().size());
        QCOMPARE(e.list()->currentRow(), int(e.world.values.CurrentToolbarIndex));
        QCOMPARE(e.world.arrays.ToolbarPaths.value(e.list()->currentRow()), shown);
        QVERIFY(!e.exists(QStringLiteral("toolbar3.bmp")));
        QCOMPARE(e.boxes.unexpected, 0);
    }

    // A toolbar without its strip is removed and restored with what it has.
    void toolbarWithoutStrip()
    {
        Editor e;
        QVERIFY(QFile::remove(e.file(QStringLiteral("c.bmp"))));
        QVERIFY(e.start());
        e.removeRow(3);
        QVERIFY(e.exists(QStringLiteral("c.del")));
        QVERIFY(!e.exists(QStringLiteral("c.bmd")));
        e.undoRow(1);
        QVERIFY(e.exists(QStringLiteral("c.def")));
        QVERIFY(!e.exists(QStringLiteral("c.bmp")));
        QCOMPARE(e.boxes.seen.size(), 0);
    }

    // After the last toolbar goes, the editor holds none: Save says so and
    // writes nothing.
    void removingTheLastToolbar()
    {
        Editor e(1);
        QVERIFY(e.start());
        e.removeRow(1);
        QVERIFY(e.entries().isEmpty());
        QVERIFY(e.description().isEmpty());
        QCOMPARE(e.world.values.CurrentToolbarIndex, qint16(-1));
        QVERIFY(e.form->panel()->TBtn(0)->isHidden());
        e.boxes.expect({QStringLiteral("OK")});
        e.press("Command1");
        QCOMPARE(e.boxes.seen.size(), 1);
        QCOMPARE(e.boxes.seen[0].text, QStringLiteral("No toolbar is shown. Choose a toolbar from the list first."));
        QVERIFY(!e.exists(QStringLiteral("a.def")));
        QCOMPARE(e.foldedFiles(), (QStringList{"a.bmd", "a.del"}));
        e.form->close();
        QCOMPARE(e.boxes.seen.size(), 1);
    }

    // The host's active toolbar is removed only after a question.
    void activeToolbarIsAskedAbout()
    {
        Editor e;
        QVERIFY(e.world.writeSettings(e.file(QStringLiteral("b.def"))));
        QVERIFY(e.start());
        e.boxes.expect({QStringLiteral("No")});
        e.removeRow(2);
        QCOMPARE(e.boxes.seen.size(), 1);
        QCOMPARE(e.boxes.seen[0].kind, QStringLiteral("question"));
        QVERIFY(e.exists(QStringLiteral("b.def")));
        e.boxes.expect({QStringLiteral("Yes")});
        e.removeRow(2);
        QVERIFY(!e.exists(QStringLiteral("b.def")));
        QCOMPARE(e.entries(), (QStringList{"Alpha", "Charlie"}));
    }
};

QTEST_MAIN(TestEditorFiles)
#include "tst_editor_files.moc"
