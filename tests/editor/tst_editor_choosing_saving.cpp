// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Choosing another toolbar or folder, restoring, and saving from the window,
// with a stand-in toolbar manager on the session bus (dbus-run-session).

#include "editor_harness.h"
#include "notify/manager_process.h"
#include "editor/model/toolbar_model.h"
#include "editor/tool_button.h"

#include "editor/chooser/directory_list.h"
#include <QLineEdit>
#include <QTreeView>

using namespace editortest;
using testsupport::readBytes;
using testsupport::writeBytes;

namespace {

const QStringList alphaButtons = {QStringLiteral("1,H=/A1,Alpha one,Alpha full"),
                                  QStringLiteral("2,W=a.exe,Alpha two,")};
const QStringList betaButtons = {QStringLiteral("5,S=b.wav,Beta one,Beta full"),
                                 QStringLiteral("6,m=Hi,Beta two,"),
                                 QStringLiteral("7,T=HIDE,Beta three,")};

struct Editor
{
    EditorWorld world;
    ToolBarForm *form = nullptr;
    QString folder;

    // Alpha (a.def) and Beta (b.def) in the folder; the active toolbar, when
    // one is named, is configured in the settings.
    bool writeFixture(const QString &toolbarFolder, const QString &active = QString())
    {
        folder = toolbarFolder;
        return writeToolbar(world.file(folder, QStringLiteral("a.def")), QStringLiteral("Alpha"), alphaButtons)
               && writeToolbar(world.file(folder, QStringLiteral("b.def")), QStringLiteral("Beta"), betaButtons)
               && world.writeSettings(active.isEmpty() ? QString() : file(active));
    }
    bool start()
    {
        form = world.start();
        return form != nullptr;
    }
    // A file of the folder: as it is spelled on disk when it exists in any
    // letter case, else as the layout spells it.
    QString file(const QString &name) const { return onDisk(world.file(folder, name)); }
    QLineEdit *field(const char *name) const { return control<QLineEdit>(form, name); }
    QListWidget *list() const { return control<QListWidget>(form, "ToolBarList"); }
    QString description() const { return field("ToolBarDescription")->text(); }
    QStringList tags() const
    {
        QStringList t;
        for (int i = 0; i < form->panel()->TBtnCount(); ++i)
            t << form->panel()->TBtn(i)->Tag();
        return t;
    }
    void pressSave() const { click(control<QPushButton>(form, "Command1")); }
    // The button images the panel shows, as the window's model holds them.
    QList<QImage> shownImages() const
    {
        QList<QImage> images;
        for (int i = 0; i < form->model()->count(); ++i)
            images << form->model()->button(i).image;
        return images;
    }
};

// The pictures writeToolbar puts into the strip of a toolbar whose
// description starts with `initial`, one per button.
QList<QImage> fixtureImages(char initial, int buttons)
{
    QList<QImage> images;
    for (int i = 0; i < buttons; ++i)
        images << buttonImage(initial + i);
    return images;
}

const QByteArray alphaHeader = "[TOOLBAR]\r\nNUM=2\r\nDESC=Alpha\r\nVISIBLE=-1\r\nHELP=-1\r\n";
const QByteArray betaHeader = "[TOOLBAR]\r\nNUM=3\r\nDESC=Beta\r\nVISIBLE=-1\r\nHELP=-1\r\n";

QStringList tagged(const QStringList &definitions)
{
    QStringList t;
    for (int i = 0; i < definitions.size(); ++i)
        t << definitions[i] + QStringLiteral(":(%1)").arg(i);
    return t;
}

QString savedText(const QString &path)
{
    return path + QStringLiteral("\n\n                 Saved");
}

} // namespace

class TestEditorChoosingSaving : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase_data() { addLayoutRows(); }
    void init() { EditorWorld::useLayoutOfRow(); }

    // Another entry after an edit: the prompt comes while the old toolbar is
    // still shown; Yes writes it to its own file, then the new one is shown.
    void switchingOffersToSave_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::newRow("Yes") << "Yes";
        QTest::newRow("No") << "No";
    }
    void switchingOffersToSave()
    {
        QFETCH(QString, answer);
        Editor e;
        QVERIFY(e.writeFixture(e.world.fallbackFolder()));
        const QByteArray oldAlpha = readBytes(e.file(QStringLiteral("a.def")));
        const QByteArray oldBeta = readBytes(e.file(QStringLiteral("b.def")));
        QVERIFY(e.start());
        typeInto(e.field("BubbleHelp"), QStringLiteral("Edited"));

        BoxAnswerer boxes({answer});
        QStringList tagsAtPrompt;
        QString descriptionAtPrompt;
        boxes.whenShown = [&] {
            tagsAtPrompt = e.tags();
            descriptionAtPrompt = e.description();
        };
        clickEntry(e.list(), 1);
        QCOMPARE(boxes.seen.size(), 1);
        QCOMPARE(boxes.seen[0].kind, QStringLiteral("modal"));
        QCOMPARE(boxes.seen[0].text, QStringLiteral("The toolbar has changed.\n\nUpdate?"));
        QCOMPARE(tagsAtPrompt.value(0), QStringLiteral("1,H=/A1,Edited,Alpha full:(0)"));
        QCOMPARE(descriptionAtPrompt, e.file(QStringLiteral("a.def")));

        // Beta is shown now, whatever the answer.
        QCOMPARE(e.tags(), tagged(betaButtons));
        QCOMPARE(e.description(), e.file(QStringLiteral("b.def")));
        QCOMPARE(e.field("BubbleHelp")->text(), QStringLiteral("Beta one"));
        QCOMPARE(readBytes(e.file(QStringLiteral("b.def"))), oldBeta);
        if (answer == u"Yes") {
            QCOMPARE(readBytes(e.file(QStringLiteral("a.def"))),
                     QByteArray("[TOOLBAR]\r\nNUM=2\r\nDESC=Alpha\r\nVISIBLE=-1\r\nHELP=-1\r\n"
                                "0=1,H=/A1,Edited,Alpha full\r\n1=2,W=a.exe,Alpha two,\r\n"));
            const QString stripError = testsupport::stripDifference(e.file(QStringLiteral("a.bmp")), fixtureImages('A', 2));
            QVERIFY2(stripError.isEmpty(), qPrintable(stripError));
        } else {
            QCOMPARE(readBytes(e.file(QStringLiteral("a.def"))), oldAlpha);
        }

        // Back to Alpha: it shows what its file holds; nothing is asked.
        clickEntry(e.list(), 0);
        QCOMPARE(boxes.seen.size(), 1);
        QCOMPARE(e.field("BubbleHelp")->text(), answer == u"Yes" ? QStringLiteral("Edited") : QStringLiteral("Alpha one"));
        e.form->close();
        QCOMPARE(boxes.seen.size(), 1);
    }

    void clickingTheShownEntryDoesNothing()
    {
        Editor e;
        QVERIFY(e.writeFixture(e.world.fallbackFolder()));
        QVERIFY(e.start());
        click(e.form->panel()->TBtn(1));
        typeInto(e.field("BubbleHelp"), QStringLiteral("Edited"));
        BoxAnswerer boxes;
        clickEntry(e.list(), 0);
        QCOMPARE(boxes.seen.size(), 0);
        QCOMPARE(e.field("BubbleHelp")->text(), QStringLiteral("Edited"));
        QCOMPARE(control<QLabel>(e.form, "ToolNumber")->text(), QStringLiteral("1"));
        QCOMPARE(e.tags().value(1), QStringLiteral("2,W=a.exe,Edited,:(1)"));
        boxes.expect({QStringLiteral("No")});
        e.form->close();
        QCOMPARE(boxes.seen.size(), 1);
    }

    // Restore asks first: No keeps every edit and the shown button; Yes
    // brings back what the file holds.
    void restore_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::newRow("No") << "No";
        QTest::newRow("Yes") << "Yes";
    }
    void restore()
    {
        QFETCH(QString, answer);
        Editor e;
        QVERIFY(e.writeFixture(e.world.fallbackFolder()));
        QVERIFY(e.start());
        click(e.form->panel()->TBtn(1));
        typeInto(e.field("Group"), QStringLiteral("9"));
        typeInto(e.field("BubbleHelp"), QStringLiteral("Edited"));
        typeInto(e.field("FullHelp"), QStringLiteral("Pending"));
        const QStringList editedTags = e.tags();

        BoxAnswerer boxes({answer});
        click(control<QPushButton>(e.form, "CancelCommand"));
        QCOMPARE(boxes.seen.size(), 1);
        QCOMPARE(boxes.seen[0].kind, QStringLiteral("question"));
        QCOMPARE(boxes.seen[0].text, QStringLiteral("RESTORE this toolbar to defaults?"));
        QCOMPARE(boxes.seen[0].title, QStringLiteral("Configure Toolbars"));

        if (answer == u"No") {
            QCOMPARE(e.tags(), editedTags);
            QCOMPARE(control<QLabel>(e.form, "ToolNumber")->text(), QStringLiteral("1"));
            QCOMPARE(e.field("Group")->text(), QStringLiteral("9"));
            QCOMPARE(e.field("BubbleHelp")->text(), QStringLiteral("Edited"));
            QCOMPARE(e.field("FullHelp")->text(), QStringLiteral("Pending"));
            boxes.expect({QStringLiteral("No")});
            e.form->close();
            QCOMPARE(boxes.seen.size(), 2); // still changed
            return;
        }
        QCOMPARE(e.tags(), tagged(alphaButtons));
        QCOMPARE(e.description(), e.file(QStringLiteral("a.def")));
        click(e.form->panel()->TBtn(1));
        QCOMPARE(e.field("Group")->text(), QStringLiteral("2"));
        QCOMPARE(e.field("BubbleHelp")->text(), QStringLiteral("Alpha two"));
        QCOMPARE(e.field("FullHelp")->text(), QString());
        e.form->close();
        QCOMPARE(boxes.seen.size(), 1);
    }

    // A folder chosen in the folder tree: the shown toolbar is offered for
    // saving, then nothing is shown until an entry is clicked, the one at
    // the old list position included. Save in between writes nothing.
    void folderChange()
    {
        Editor e;
        QVERIFY(e.writeFixture(e.world.fallbackFolder()));
        const QString other = e.world.toolbarFolder() + QStringLiteral("/other");
        QVERIFY(writeToolbar(other + QStringLiteral("/c.def"), QStringLiteral("Gamma"), betaButtons));
        QVERIFY(writeToolbar(other + QStringLiteral("/d.def"), QStringLiteral("Delta"), alphaButtons));
        const QByteArray oldAlpha = readBytes(e.file(QStringLiteral("a.def")));
        const QByteArray oldGamma = readBytes(other + QStringLiteral("/c.def"));
        QVERIFY(e.start());
        typeInto(e.field("BubbleHelp"), QStringLiteral("Edited"));

        auto *tree = control<QTreeView>(e.form, "Dir1");
        auto *model = qobject_cast<FolderTreeModel *>(tree->model());
        QVERIFY(model);
        QModelIndex index;
        QTRY_VERIFY((index = model->index(other)).isValid());
        tree->scrollTo(index);
        QTRY_VERIFY(!tree->visualRect(index).isEmpty());
        // A click only highlights the folder: nothing is asked or changed.
        BoxAnswerer boxes;
        // The tree sorts its rows once a folder is read: wait for the order.
        QTRY_VERIFY(model->rowCount(index.parent()) == 2 && model->index(other) == index.sibling(0, 0));
        index = model->index(other);
        tree->scrollTo(index);
        // On the folder's name, near its left end (a wide column scrolls).
        const auto onName = [tree](const QModelIndex &i) {
            return QPoint(tree->visualRect(i).left() + 8, tree->visualRect(i).center().y());
        };
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, onName(index));
        QCOMPARE(model->filePath(tree->currentIndex()), other);
        QCOMPARE(e.form->directoryPath(), e.folder);
        QCOMPARE(e.list()->count(), 2);
        QCOMPARE(e.list()->item(0)->text(), QStringLiteral("Alpha"));
        QCOMPARE(boxes.seen.size(), 0);
        // A double click opens it.
        boxes.expect({QStringLiteral("No")});
        QTest::mouseDClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, onName(tree->currentIndex()));
        QCOMPARE(e.form->directoryPath(), other);
        QCOMPARE(boxes.seen.size(), 1);
        QCOMPARE(boxes.seen[0].kind, QStringLiteral("modal"));
        QCOMPARE(readBytes(e.file(QStringLiteral("a.def"))), oldAlpha);

        QCOMPARE(e.list()->count(), 2);
        QCOMPARE(e.list()->item(0)->text(), QStringLiteral("Gamma"));
        QCOMPARE(e.list()->item(1)->text(), QStringLiteral("Delta"));
        QCOMPARE(e.list()->currentRow(), -1);
        QVERIFY(e.description().isEmpty());
        QVERIFY(e.form->panel()->TBtn(0)->isHidden());
        QVERIFY(e.field("BubbleHelp")->text().isEmpty());

        boxes.expect({QStringLiteral("OK")});
        e.pressSave();
        QCOMPARE(boxes.seen.size(), 2);
        QCOMPARE(boxes.seen[1].kind, QStringLiteral("information"));
        QCOMPARE(boxes.seen[1].text, QStringLiteral("No toolbar is shown. Choose a toolbar from the list first."));
        QVERIFY(!e.field("BubbleHelp")->isEnabled());
        QCOMPARE(readBytes(e.file(QStringLiteral("a.def"))), oldAlpha);
        QCOMPARE(readBytes(other + QStringLiteral("/c.def")), oldGamma);

        clickEntry(e.list(), 0);
        QCOMPARE(e.tags(), tagged(betaButtons));
        QCOMPARE(e.description(), other + QStringLiteral("/c.def"));
        QCOMPARE(e.field("BubbleHelp")->text(), QStringLiteral("Beta one"));
        e.form->close();
        QCOMPARE(boxes.seen.size(), 2);
        QCOMPARE(boxes.unexpected, 0);
    }

    // The keyboard's way through the folder tree: arrows only move the
    // highlight, Enter opens the highlighted folder. The shown folder is
    // highlighted and in view as soon as the window is.
    void folderTreeByKeyboard()
    {
        Editor e;
        const QString deep = e.world.toolbarFolder() + QStringLiteral("/a/b/c/d/e/f/g/h/i/j/k/l/m/n/o/p");
        QVERIFY(e.writeFixture(deep, QStringLiteral("a.def")));
        QVERIFY(QDir().mkpath(deep + QStringLiteral("/sub")));
        QVERIFY(e.start());
        auto *tree = control<QTreeView>(e.form, "Dir1");
        auto *model = qobject_cast<FolderTreeModel *>(tree->model());
        QVERIFY(model);
        const QModelIndex shown = model->index(deep);
        QCOMPARE(model->filePath(tree->currentIndex()), deep);
        QCOMPARE(tree->currentIndex(), shown);
        QVERIFY2(tree->viewport()->rect().contains(tree->visualRect(shown)), qPrintable(QStringLiteral("%1 %2 %3 %4 in %5 %6").arg(tree->visualRect(shown).x()).arg(tree->visualRect(shown).y()).arg(tree->visualRect(shown).width()).arg(tree->visualRect(shown).height()).arg(tree->viewport()->width()).arg(tree->viewport()->height())));

        typeInto(e.field("BubbleHelp"), QStringLiteral("Edited"));
        tree->setFocus();
        BoxAnswerer boxes;
        QTest::keyClick(tree, Qt::Key_Up);
        QCOMPARE(tree->currentIndex(), shown.parent());
        QCOMPARE(e.form->directoryPath(), deep);
        QCOMPARE(e.list()->count(), 2);
        QCOMPARE(boxes.seen.size(), 0);
        QCOMPARE(e.form->panel()->TBtn(0)->Tag(), QStringLiteral("1,H=/A1,Edited,Alpha full:(0)"));
        QVERIFY(e.form->isVisible());

        boxes.expect({QStringLiteral("No")});
        QTest::keyClick(tree, Qt::Key_Return);
        QCOMPARE(boxes.seen.size(), 1);
        QCOMPARE(e.form->directoryPath(), QFileInfo(deep).path());
        QCOMPARE(e.list()->count(), 0);
        QVERIFY(e.form->isVisible()); // Enter in the tree is not the window's Exit
        // The keypad's Enter opens as well.
        QTest::keyClick(tree, Qt::Key_Down);
        QTest::keyClick(tree, Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(e.form->directoryPath(), deep);
        QCOMPARE(e.list()->count(), 2);
        QCOMPARE(boxes.unexpected, 0);
    }

    // A failed save from the prompt stops what the prompt was for: the
    // window stays on the same toolbar with every edit in place.
    void failedSaveFromThePromptKeepsTheEdits_data()
    {
        QTest::addColumn<QString>("leaving");
        QTest::newRow("close") << "close";
        QTest::newRow("another toolbar") << "switch";
        QTest::newRow("another folder") << "folder";
    }
    void failedSaveFromThePromptKeepsTheEdits()
    {
        QFETCH(QString, leaving);
        Editor e;
        QVERIFY(e.writeFixture(e.world.fallbackFolder()));
        const QString other = e.world.toolbarFolder() + QStringLiteral("/other");
        QVERIFY(writeToolbar(other + QStringLiteral("/c.def"), QStringLiteral("Gamma"), betaButtons));
        QVERIFY(e.start());
        // The name the save writes the new strip under first is taken by a
        // folder: the save cannot write it. (The toolbar's own files stay as
        // they were loaded: a change of those would be another program's,
        // which a save asks about first.)
        const QString blocked = e.folder + QStringLiteral("/.") + QFileInfo(e.file(QStringLiteral("a.bmp"))).fileName()
                                + QStringLiteral(".palix-new");
        QVERIFY(QDir().mkpath(blocked));
        const QByteArray oldAlpha = readBytes(e.file(QStringLiteral("a.def")));
        typeInto(e.field("BubbleHelp"), QStringLiteral("Kept"));

        BoxAnswerer boxes({QStringLiteral("Yes"), QStringLiteral("OK")});
        if (leaving == u"close") {
            e.form->close();
        } else if (leaving == u"switch") {
            clickEntry(e.list(), 1);
        } else {
            auto *tree = control<QTreeView>(e.form, "Dir1");
            auto *model = qobject_cast<FolderTreeModel *>(tree->model());
            QModelIndex index;
            QTRY_VERIFY((index = model->index(other)).isValid());
            tree->setCurrentIndex(index);
            tree->setFocus();
            QTest::keyClick(tree, Qt::Key_Return);
        }
        QCOMPARE(boxes.seen.size(), 2);
        QCOMPARE(boxes.seen[0].kind, QStringLiteral("modal"));
        QCOMPARE(boxes.seen[1].kind, QStringLiteral("warning"));
        QVERIFY2(boxes.seen[1].text.contains(e.file(QStringLiteral("a.bmp"))), qPrintable(boxes.seen[1].text));

        QVERIFY(e.form->isVisible());
        QCOMPARE(e.form->directoryPath(), e.folder);
        QCOMPARE(e.list()->count(), 2);
        QCOMPARE(e.list()->currentRow(), 0);
        QCOMPARE(e.description(), e.file(QStringLiteral("a.def")));
        QCOMPARE(e.tags(), QStringList({QStringLiteral("1,H=/A1,Kept,Alpha full:(0)"),
                                        QStringLiteral("2,W=a.exe,Alpha two,:(1)")}));
        QCOMPARE(e.field("BubbleHelp")->text(), QStringLiteral("Kept"));
        QCOMPARE(readBytes(e.file(QStringLiteral("a.def"))), oldAlpha);

        // Once the way is clear, the same gesture saves and goes on.
        QVERIFY(QDir(blocked).removeRecursively());
        boxes.expect({QStringLiteral("Yes")});
        e.form->close();
        QCOMPARE(boxes.seen.size(), 3);
        QVERIFY(!e.form->isVisible());
        QCOMPARE(readBytes(e.file(QStringLiteral("a.def"))),
                 alphaHeader + "0=1,H=/A1,Kept,Alpha full\r\n1=2,W=a.exe,Alpha two,\r\n");
        QCOMPARE(e.shownImages(), fixtureImages('A', 2));
        const QString stripError = testsupport::stripDifference(e.file(QStringLiteral("a.bmp")), e.shownImages());
        QVERIFY2(stripError.isEmpty(), qPrintable(stripError));
        QCOMPARE(boxes.unexpected, 0);
    }

    // With the file-name box emptied, pending edits still bring the prompt;
    // Yes says a name is needed and stays.
    void emptiedFileNameKeepsTheEdits()
    {
        Editor e;
        QVERIFY(e.writeFixture(e.world.fallbackFolder()));
        QVERIFY(e.start());
        typeInto(e.field("BubbleHelp"), QStringLiteral("Kept"));
        typeInto(e.field("ToolBarDescription"), QString());
        QVERIFY(e.description().isEmpty());
        BoxAnswerer boxes({QStringLiteral("Yes"), QStringLiteral("OK")});
        e.form->close();
        QCOMPARE(boxes.seen.size(), 2);
        QCOMPARE(boxes.seen[0].kind, QStringLiteral("modal"));
        QCOMPARE(boxes.seen[1].kind, QStringLiteral("warning"));
        QVERIFY2(boxes.seen[1].text.contains(QStringLiteral("No file name")), qPrintable(boxes.seen[1].text));
        QVERIFY(e.form->isVisible());
        QCOMPARE(e.form->panel()->TBtn(0)->Tag(), QStringLiteral("1,H=/A1,Kept,Alpha full:(0)"));
        boxes.expect({QStringLiteral("No")});
        e.form->close();
        QCOMPARE(boxes.seen.size(), 3);
        QVERIFY(!e.form->isVisible());
    }

    // An empty toolbar shows no picture and no attributes, and saves a white
    // cell, whatever toolbar was shown before.
    void emptyToolbarAfterAFullOne()
    {
        Editor e;
        QVERIFY(e.writeFixture(e.world.fallbackFolder()));
        QVERIFY(writeBytes(e.file(QStringLiteral("c.def")), "[TOOLBAR]\r\nNUM=0\r\nDESC=Empty\r\n"));
        QVERIFY(e.start());
        QCOMPARE(e.list()->item(2)->text(), QStringLiteral("Empty"));
        BoxAnswerer boxes;
        clickEntry(e.list(), 2);
        ToolButton *slot = e.form->panel()->TBtn(0);
        QCOMPARE(e.form->panel()->TBtnCount(), 1);
        QVERIFY(slot->isHidden());
        QImage white(ButtonImageWidth, ButtonImageHeight, QImage::Format_RGB32);
        white.fill(Qt::white);
        QCOMPARE(slot->image(), white);
        QVERIFY(control<QLabel>(e.form, "SelectedImage")->pixmap().isNull());
        for (const char *name : {"Group", "ReturnValue", "BubbleHelp", "FullHelp"}) {
            QVERIFY2(!e.field(name)->isEnabled(), name);
            QVERIFY2(e.field(name)->text().isEmpty(), name);
        }
        auto *types = control<QListWidget>(e.form, "TypeList");
        QVERIFY(!types->isEnabled());
        QCOMPARE(types->currentRow(), -1);
        QVERIFY(control<QLabel>(e.form, "TypeHelp")->text().isEmpty());

        boxes.expect({QStringLiteral("OK")});
        e.pressSave();
        QCOMPARE(boxes.seen.size(), 1);
        const QString stripError = testsupport::stripDifference(e.file(QStringLiteral("c.bmp")), {white});
        QVERIFY2(stripError.isEmpty(), qPrintable(stripError));
        QCOMPARE(readBytes(e.file(QStringLiteral("c.def"))),
                 QByteArray("[TOOLBAR]\r\nNUM=1\r\nDESC=Empty\r\nVISIBLE=\r\nHELP=-1\r\n0=,,,\r\n"));
    }

    // The paths shown are the paths on disk, whatever case start-up spelled
    // them in; the file-name box takes any character a path may hold.
    void pathsAsOnDisk()
    {
        Editor e;
        QVERIFY(e.writeFixture(e.world.fallbackFolder()));
        QVERIFY(e.start());
        QCOMPARE(e.description(), e.file(QStringLiteral("a.def")));
        QCOMPARE(e.form->directoryPath(), e.folder);
        QCOMPARE(e.list()->item(0)->toolTip().section(u'\n', 1), e.file(QStringLiteral("a.def")));

        const QString polish = e.world.path(QStringLiteral("\u0142\u00f3d\u017a/x.def"));
        QVERIFY(QDir().mkpath(QFileInfo(polish).path()));
        typeInto(e.field("ToolBarDescription"), polish);
        QCOMPARE(e.description(), polish);
        BoxAnswerer boxes({QStringLiteral("OK")});
        e.pressSave();
        QCOMPARE(boxes.seen.size(), 1);
        QCOMPARE(boxes.seen[0].text, savedText(polish));
        QCOMPARE(readBytes(polish), alphaHeader + "0=1,H=/A1,Alpha one,Alpha full\r\n1=2,W=a.exe,Alpha two,\r\n");
        QCOMPARE(e.shownImages(), fixtureImages('A', 2));
        const QString stripError = testsupport::stripDifference(
            e.world.path(QStringLiteral("\u0142\u00f3d\u017a/x.bmp")), e.shownImages());
        QVERIFY2(stripError.isEmpty(), qPrintable(stripError));
    }

    // A definition that cannot be stored (a line break put into a button by
    // code) is named with its button and field; nothing is written.
    void unstorableTextIsNamed()
    {
        Editor e;
        QVERIFY(e.writeFixture(e.world.fallbackFolder()));
        QVERIFY(e.start());
        const QByteArray oldAlpha = readBytes(e.file(QStringLiteral("a.def")));
        e.form->model()->setDefinition(1, QStringLiteral("2,W=a.exe,two\nlines,"));
        BoxAnswerer boxes({QStringLiteral("OK")});
        e.pressSave();
        QCOMPARE(boxes.seen.size(), 1);
        QCOMPARE(boxes.seen[0].kind, QStringLiteral("warning"));
        QVERIFY2(boxes.seen[0].text.startsWith(QStringLiteral("Button 2, Bubble Help:")), qPrintable(boxes.seen[0].text));
        QCOMPARE(readBytes(e.file(QStringLiteral("a.def"))), oldAlpha);
    }

    // The program's own messages have ids in the pool like every other text.
    void ownMessagesAreTranslated()
    {
        Editor e;
        QVERIFY(e.writeFixture(e.world.fallbackFolder()));
        QVERIFY(writeBytes(e.world.dataPath() + QStringLiteral("/messagepool/mp-EN.ini"),
                           "[PALIX]\r\nTBMX00902=Kein Dateiname.\r\n"));
        QVERIFY(e.start());
        typeInto(e.field("ToolBarDescription"), QString());
        BoxAnswerer boxes({QStringLiteral("OK")});
        e.pressSave();
        QCOMPARE(boxes.seen.size(), 1);
        QCOMPARE(boxes.seen[0].text, QStringLiteral("Kein Dateiname."));
    }

    // A long description is shown whole in its entry's tooltip.
    void longDescriptionInTooltip()
    {
        Editor e;
        const QString longText = QStringLiteral("A toolbar with a long description ").repeated(6).trimmed();
        QVERIFY(writeToolbar(e.world.fallbackFolder() + QStringLiteral("/l.def"), longText, alphaButtons));
        QVERIFY(e.world.writeSettings());
        QVERIFY(e.start());
        QCOMPARE(e.list()->item(0)->text(), longText);
        QCOMPARE(e.list()->item(0)->toolTip().section(u'\n', 0, 0), longText);
    }

    // Saving the active toolbar tells the manager once, after both files are
    // complete; saving another toolbar tells it nothing.
    void saveNotifiesManagerForTheActiveToolbarOnly()
    {
        Editor e;
        const QString folder = e.world.toolbarFolder() + QStringLiteral("/mine");
        QVERIFY(e.writeFixture(folder, QStringLiteral("b.def")));
        ManagerProcess manager;
        QVERIFY(manager.start(e.world.path(QStringLiteral("manager.log")),
                              {e.file(QStringLiteral("b.def")), e.file(QStringLiteral("b.bmp"))}));
        QVERIFY(e.start());
        QCOMPARE(e.description(), e.file(QStringLiteral("b.def")));
        typeInto(e.field("BubbleHelp"), QStringLiteral("Active edit"));

        BoxAnswerer boxes({QStringLiteral("OK")});
        e.pressSave();
        QCOMPARE(boxes.seen.size(), 1);
        QCOMPARE(boxes.seen[0].kind, QStringLiteral("plain")); // OK only, no icon
        QCOMPARE(boxes.seen[0].buttons, QStringList{QStringLiteral("OK")});
        QCOMPARE(boxes.seen[0].title, QStringLiteral("PALIX"));
        QCOMPARE(boxes.seen[0].text, savedText(e.file(QStringLiteral("b.def"))));
        QCOMPARE(readBytes(e.file(QStringLiteral("b.def"))),
                 betaHeader + "0=5,S=b.wav,Active edit,Beta full\r\n1=6,m=Hi,Beta two,\r\n2=7,T=HIDE,Beta three,\r\n");
        QCOMPARE(e.shownImages(), fixtureImages('B', 3));
        QString stripError = testsupport::stripDifference(e.file(QStringLiteral("b.bmp")), e.shownImages());
        QVERIFY2(stripError.isEmpty(), qPrintable(stripError));

        QCOMPARE(manager.receivedCount(), 1);
        QCOMPARE(manager.lines(),
                 QStringList{QStringLiteral("15 MainAtom %1 %2")
                                 .arg(sha1(e.file(QStringLiteral("b.def"))), sha1(e.file(QStringLiteral("b.bmp"))))});

        // Another toolbar of the folder: written, not announced.
        clickEntry(e.list(), 0);
        QCOMPARE(boxes.seen.size(), 1); // nothing left unsaved
        typeInto(e.field("BubbleHelp"), QStringLiteral("Other edit"));
        boxes.expect({QStringLiteral("OK")});
        e.pressSave();
        QCOMPARE(boxes.seen.size(), 2);
        QCOMPARE(boxes.seen[1].text, savedText(e.file(QStringLiteral("a.def"))));
        QCOMPARE(readBytes(e.file(QStringLiteral("a.def"))),
                 alphaHeader + "0=1,H=/A1,Other edit,Alpha full\r\n1=2,W=a.exe,Alpha two,\r\n");
        QCOMPARE(e.shownImages(), fixtureImages('A', 2));
        stripError = testsupport::stripDifference(e.file(QStringLiteral("a.bmp")), e.shownImages());
        QVERIFY2(stripError.isEmpty(), qPrintable(stripError));
        QCOMPARE(manager.receivedCount(), 1);

        // Saved: closing asks nothing.
        e.form->close();
        QCOMPARE(boxes.seen.size(), 2);
    }

    void saveWithoutManagerCompletes()
    {
        Editor e;
        const QString folder = e.world.toolbarFolder() + QStringLiteral("/mine");
        QVERIFY(e.writeFixture(folder, QStringLiteral("a.def")));
        QVERIFY(e.start());
        typeInto(e.field("FullHelp"), QStringLiteral("No one listens"));
        BoxAnswerer boxes({QStringLiteral("OK")});
        e.pressSave();
        QCOMPARE(boxes.seen.size(), 1);
        QCOMPARE(boxes.seen[0].kind, QStringLiteral("plain"));
        QCOMPARE(boxes.seen[0].text, savedText(e.file(QStringLiteral("a.def"))));
        QCOMPARE(readBytes(e.file(QStringLiteral("a.def"))),
                 alphaHeader + "0=1,H=/A1,Alpha one,No one listens\r\n1=2,W=a.exe,Alpha two,\r\n");
        QCOMPARE(e.shownImages(), fixtureImages('A', 2));
        const QString stripError = testsupport::stripDifference(e.file(QStringLiteral("a.bmp")), e.shownImages());
        QVERIFY2(stripError.isEmpty(), qPrintable(stripError));
        e.form->close();
        QCOMPARE(boxes.seen.size(), 1);
    }

    // A save that cannot write reports which file failed and why, leaves the
    // old files as they were, tells the manager nothing and shows no
    // confirmation.
    void failedSave_data()
    {
        QTest::addColumn<QString>("where");
        QTest::newRow("read-only folder") << "read-only";
        QTest::newRow("full disk") << "full";
        QTest::newRow("definition name taken by a folder") << "taken";
    }
    void failedSave()
    {
        QFETCH(QString, where);
        Editor e;
        QString target;   // the definition the save aims at
        QString failing;  // the file the message must name
        QStringList untouched;
        if (where == u"taken") {
            const QString folder = e.world.toolbarFolder() + QStringLiteral("/mine");
            QVERIFY(e.writeFixture(folder, QStringLiteral("taken.def")));
            QVERIFY(QDir().mkpath(e.file(QStringLiteral("taken.def"))));
            QVERIFY(writeBytes(e.file(QStringLiteral("taken.bmp")), "old strip"));
            target = failing = e.file(QStringLiteral("taken.def"));
            untouched = {e.file(QStringLiteral("taken.bmp")), e.file(QStringLiteral("a.def")),
                         e.file(QStringLiteral("a.bmp"))};
        } else {
            const QString mount = e.world.path(where);
            if (!e.world.mountTmpfs(mount, QStringLiteral("256k")))
                QSKIP("mounting a tmpfs is not allowed here (needs root and mount rights)");
            QVERIFY(e.writeFixture(mount, QStringLiteral("a.def")));
            if (where == u"read-only") {
                QVERIFY(EditorWorld::remountReadOnly(mount));
            } else {
                // Fill what is left of the file system.
                QFile filler(mount + QStringLiteral("/filler"));
                QVERIFY(filler.open(QIODevice::WriteOnly));
                const QByteArray block(4096, 'x');
                while (filler.write(block) == block.size() && filler.flush()) {
                }
                filler.close();
            }
            target = e.file(QStringLiteral("a.def"));
            failing = e.file(QStringLiteral("a.bmp")); // the strip is written first
            untouched = {e.file(QStringLiteral("a.def")), e.file(QStringLiteral("a.bmp")),
                         e.file(QStringLiteral("b.def")), e.file(QStringLiteral("b.bmp"))};
        }
        QHash<QString, QByteArray> before;
        for (const QString &f : untouched)
            before[f] = readBytes(f);

        ManagerProcess manager;
        QVERIFY(manager.start(e.world.path(QStringLiteral("manager.log")), untouched));
        QVERIFY(e.start());
        typeInto(e.field("BubbleHelp"), QStringLiteral("Cannot be kept"));
        if (where == u"taken")
            typeInto(e.field("ToolBarDescription"), target);
        QCOMPARE(e.description(), target);
        QCOMPARE(e.world.values.ActiveToolbarPath, target);

        BoxAnswerer boxes({QStringLiteral("OK")});
        e.pressSave();
        QCOMPARE(boxes.seen.size(), 1);
        QCOMPARE(boxes.seen[0].kind, QStringLiteral("warning"));
        const QStringList lines = boxes.seen[0].text.split(u'\n');
        const qsizetype at = lines.indexOf(failing);
        QVERIFY2(at >= 0, qPrintable(boxes.seen[0].text));
        QVERIFY2(!lines.value(at + 1).trimmed().isEmpty(), qPrintable(boxes.seen[0].text)); // the reason
        for (const QString &f : untouched)
            QVERIFY2(readBytes(f) == before[f], qPrintable(f));
        QCOMPARE(manager.receivedCount(), 0);

        // The edit is still there: closing offers the save again.
        boxes.expect({QStringLiteral("No")});
        e.form->close();
        QCOMPARE(boxes.seen.size(), 2);
        QCOMPARE(boxes.seen[1].kind, QStringLiteral("modal"));
        QCOMPARE(manager.receivedCount(), 0);
    }
};

QTEST_MAIN(TestEditorChoosingSaving)
#include "tst_editor_choosing_saving.moc"
