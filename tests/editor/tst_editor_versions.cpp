// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Two windows on one toolbar, and the history of its versions, through the
// real window: Merge keeps both windows' edits, a conflict is settled each
// way, one Undo gives back the unmerged toolbar; History... lists, compares
// and restores by keyboard alone; a version another program wrote that an
// Overwrite replaced comes back byte for byte; a history that cannot be
// written never fails a save.

#include "editor_harness.h"
#include "editor/model/toolbar_document.h"
#include "editor/model/toolbar_model.h"
#include "editor/sources/available_tool_panel.h"
#include "editor/versions/conflict_dialog.h"
#include "editor/versions/history_dialog.h"
#include "toolbars/toolbar_file.h"
#include "toolbars/toolbar_history.h"

#include <QAccessible>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRadioButton>
#include <QScrollBar>
#include <QUndoStack>

using namespace editortest;
using testsupport::readBytes;
using testsupport::writeBytes;

namespace {

const QStringList alphaButtons = {QStringLiteral("1,H=/A1,Alpha one,"), QStringLiteral("2,H=/A2,Alpha two,"),
                                  QStringLiteral("3,H=/A3,Alpha three,")};

struct Editor
{
    EditorWorld world;
    ToolBarForm *form = nullptr;
    QString folder;
    std::unique_ptr<BoxAnswerer> boxes = std::make_unique<BoxAnswerer>();

    Editor()
    {
        folder = world.fallbackFolder();
        writeToolbar(file(QStringLiteral("a.def")), QStringLiteral("Alpha"), alphaButtons);
        world.writeSettings(file(QStringLiteral("a.def")));
    }
    bool start()
    {
        form = world.start();
        return form != nullptr;
    }
    QString file(const QString &name) const { return folder + u'/' + name; }
    QString aDef() const { return file(QStringLiteral("a.def")); }
    QStringList stored() const
    {
        ToolbarArrays arrays;
        ReadToolbarFile(aDef(), arrays);
        return arrays.ButtonDefinitions.mid(0, ButtonCount(arrays.ToolbarHeader.NUM));
    }
};

QStringList definitions(ToolBarForm *form)
{
    QStringList d;
    for (const ToolbarButton &b : form->model()->buttons())
        d << b.definition;
    return d;
}

// The shown button's bubble help typed anew, as a user types it.
void typeBubble(ToolBarForm *form, int button, const QString &text)
{
    click(form->panel()->TBtn(button));
    typeInto(control<QLineEdit>(form, "BubbleHelp"), text);
}

void pressSave(ToolBarForm *form)
{
    click(control<QPushButton>(form, "Command1"));
}

// Runs once a modal dialog of that class is up, as a user acts on it; the
// dialog is closed afterwards if it is still open (a failed check).
template<typename T>
void whenModal(std::function<void(T *)> act)
{
    auto *poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, act] {
        auto *dialog = qobject_cast<T *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        poll->stop();
        poll->deleteLater();
        act(dialog);
        if (dialog->isVisible())
            dialog->reject();
    });
    poll->start();
}

// Tab until the control of that name has the focus.
bool tabTo(QWidget *dialog, const char *name)
{
    for (int i = 0; i < 12; ++i) {
        if (QApplication::focusWidget() && QApplication::focusWidget()->objectName() == QLatin1String(name))
            return true;
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : dialog, Qt::Key_Tab);
    }
    return false;
}

// Every control of a dialog a screen reader can reach has a name.
void checkAccessibleNames(QWidget *dialog)
{
    for (QWidget *w : dialog->findChildren<QWidget *>()) {
        if (!w->isVisibleTo(dialog))
            continue;
        if (!qobject_cast<QAbstractButton *>(w) && !qobject_cast<QAbstractScrollArea *>(w)
            && w->objectName().isEmpty())
            continue;
        if (qobject_cast<QScrollBar *>(w) || w->objectName().startsWith(QLatin1String("qt_")))
            continue;
        QAccessibleInterface *a = QAccessible::queryAccessibleInterface(w);
        QVERIFY2(a && !a->text(QAccessible::Name).isEmpty(),
                 qPrintable(QStringLiteral("%1 %2").arg(w->metaObject()->className(), w->objectName())));
    }
}

} // namespace

class TestEditorVersions : public QObject
{
    Q_OBJECT

private slots:
    // Window 2 edits button 2 and saves; window 1 edited button 1 and
    // saves: the question offers Merge as its default, the merged toolbar
    // is shown (nothing written yet), the next save writes both edits, and
    // window 2 reads them. One Undo in window 1 gives back its own state.
    void twoWindowsMergeTheirEdits()
    {
        Editor e;
        QVERIFY(e.start());
        auto second = e.world.startAnother(e.aDef());
        QVERIFY(second);
        typeBubble(second->form.get(), 1, QStringLiteral("Second's"));
        e.boxes->expect({QStringLiteral("OK")});
        pressSave(second->form.get());
        QCOMPARE(e.stored().value(1), QStringLiteral("2,H=/A2,Second's,"));

        typeBubble(e.form, 0, QStringLiteral("First's"));
        QString defaultButton;
        e.boxes->whenShown = [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (box && box->defaultButton() && box->objectName() == u"DiskChangedBox")
                defaultButton = withoutMnemonic(box->defaultButton()->text());
        };
        e.boxes->expect({QStringLiteral("Merge")});
        pressSave(e.form);
        QCOMPARE(e.boxes->seen.size(), 2); // the second's confirmation, the question
        QCOMPARE(defaultButton, QStringLiteral("Merge"));
        const QStringList merged{"1,H=/A1,First's,", "2,H=/A2,Second's,", "3,H=/A3,Alpha three,"};
        QCOMPARE(definitions(e.form), merged);
        QCOMPARE(e.stored().value(0), alphaButtons[0]); // not written yet

        e.boxes->expect({QStringLiteral("OK")});
        pressSave(e.form);
        QCOMPARE(e.boxes->seen.size(), 3); // no question this time: the confirmation only
        QCOMPARE(e.stored(), merged);
        QTRY_COMPARE_WITH_TIMEOUT(definitions(second->form.get()), merged, 5000);
        QCOMPARE(e.boxes->unexpected, 0);
    }

    void undoAfterMerge()
    {
        Editor e;
        QVERIFY(e.start());
        auto second = e.world.startAnother(e.aDef());
        QVERIFY(second);
        typeBubble(second->form.get(), 2, QStringLiteral("Second's"));
        e.boxes->expect({QStringLiteral("OK")});
        pressSave(second->form.get());
        typeBubble(e.form, 0, QStringLiteral("First's"));
        e.boxes->expect({QStringLiteral("Merge")});
        pressSave(e.form);
        QCOMPARE(definitions(e.form).value(2), QStringLiteral("3,H=/A3,Second's,"));
        e.form->undoStack()->undo();
        QCOMPARE(definitions(e.form),
                 (QStringList{"1,H=/A1,First's,", alphaButtons[1], alphaButtons[2]}));
        e.form->undoStack()->redo();
        QCOMPARE(definitions(e.form).value(2), QStringLiteral("3,H=/A3,Second's,"));
    }

    // Both windows change button 1's bubble help: Cancel is the default, the
    // conflict dialog shows both versions (the pictures enlarged pixel for
    // pixel) and the choice is taken for the conflict, or for all.
    void conflictSettledEachWay_data()
    {
        QTest::addColumn<QString>("choice");
        QTest::addColumn<QString>("kept");
        QTest::newRow("mine") << "MineChoice0" << "1,H=/A1,First's,";
        QTest::newRow("theirs") << "TheirsChoice0" << "1,H=/A1,Second's,";
        QTest::newRow("all theirs") << "AllTheirsButton" << "1,H=/A1,Second's,";
    }
    void conflictSettledEachWay()
    {
        QFETCH(QString, choice);
        QFETCH(QString, kept);
        Editor e;
        QVERIFY(e.start());
        auto second = e.world.startAnother(e.aDef());
        QVERIFY(second);
        typeBubble(second->form.get(), 0, QStringLiteral("Second's"));
        typeBubble(second->form.get(), 2, QStringLiteral("Also second's"));
        e.boxes->expect({QStringLiteral("OK")});
        pressSave(second->form.get());

        typeBubble(e.form, 0, QStringLiteral("First's"));
        QString defaultButton;
        QStringList sides;
        bool crisp = false;
        e.boxes->whenShown = [&] {
            QWidget *modal = QApplication::activeModalWidget();
            if (auto *box = qobject_cast<QMessageBox *>(modal); box && box->objectName() == u"DiskChangedBox") {
                defaultButton = withoutMnemonic(box->defaultButton()->text());
            } else if (auto *dialog = qobject_cast<ConflictDialog *>(modal)) {
                sides << dialog->findChild<QLabel *>(QStringLiteral("MineText"))->text()
                      << dialog->findChild<QLabel *>(QStringLiteral("TheirsText"))->text();
                const QImage shown = dialog->findChild<QLabel *>(QStringLiteral("MinePicture"))->pixmap().toImage();
                const QImage picture = e.form->model()->button(0).image;
                crisp = shown.size() == picture.size() * 4;
                for (int y = 0; crisp && y < shown.height(); ++y)
                    for (int x = 0; crisp && x < shown.width(); ++x)
                        crisp = shown.pixel(x, y) == picture.pixel(x / 4, y / 4);
                // On the radio's mark (its box is wider than it is).
                QAbstractButton *chosen = dialog->findChild<QAbstractButton *>(choice);
                QTest::mouseClick(chosen, Qt::LeftButton, Qt::NoModifier,
                                  qobject_cast<QRadioButton *>(chosen) ? QPoint(6, chosen->height() / 2)
                                                                       : chosen->rect().center());
            }
        };
        e.boxes->expect({QStringLiteral("Merge"), QStringLiteral("OK")});
        pressSave(e.form);
        QCOMPARE(defaultButton, QStringLiteral("Cancel"));
        QCOMPARE(e.boxes->seen.value(2).kind, QStringLiteral("ConflictDialog"));
        QCOMPARE(sides.size(), 2);
        QVERIFY2(sides[0].contains(QStringLiteral("Bubble help: First's")), qPrintable(sides[0]));
        QVERIFY2(sides[1].contains(QStringLiteral("Bubble help: Second's")), qPrintable(sides[1]));
        QVERIFY(crisp);
        QCOMPARE(definitions(e.form), (QStringList{kept, alphaButtons[1], "3,H=/A3,Also second's,"}));
        QCOMPARE(e.boxes->unexpected, 0);
    }

    // A toolbar another program emptied (a file of no bytes, as a writer
    // that truncates first leaves it) merges into one without the buttons
    // mine left alone: Merge is offered, never as the default.
    void emptiedFileIsNoDefaultMerge()
    {
        Editor e;
        QVERIFY(e.start());
        QWidget *tool = control<AvailableToolPanel>(e.form, "AvailableToolPanel")->imgBtn(0);
        tool->setFocus();
        QTest::keyClick(tool, Qt::Key_Return, Qt::ControlModifier); // a tool added at the end
        QCOMPARE(e.form->model()->count(), 4);
        QVERIFY(writeBytes(e.aDef(), QByteArray()));
        QString defaultButton;
        e.boxes->whenShown = [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (box && box->defaultButton() && box->objectName() == u"DiskChangedBox")
                defaultButton = withoutMnemonic(box->defaultButton()->text());
        };
        e.boxes->expect({QStringLiteral("Merge")});
        pressSave(e.form);
        QCOMPARE(defaultButton, QStringLiteral("Cancel"));
        QCOMPARE(e.form->model()->count(), 1); // what the merge gives, for the user to look at
        e.form->undoStack()->undo();
        QCOMPARE(e.form->model()->count(), 4);
        QCOMPARE(readBytes(e.aDef()), QByteArray());
    }

    // Another program leaves a strip that is no bitmap beside its changed
    // definition: the merge takes theirs' definition and keeps the pictures.
    void unreadableStripKeepsThePictures()
    {
        Editor e;
        QVERIFY(e.start());
        const QList<QImage> pictures{e.form->model()->button(0).image, e.form->model()->button(1).image,
                                     e.form->model()->button(2).image};
        typeBubble(e.form, 0, QStringLiteral("Mine"));
        QVERIFY(writeToolbar(e.aDef(), QStringLiteral("Alpha"),
                             {alphaButtons[0], QStringLiteral("2,H=/A2,Theirs,"), alphaButtons[2]}));
        QVERIFY(writeBytes(e.file(QStringLiteral("a.bmp")), "not a bitmap"));
        e.boxes->expect({QStringLiteral("Merge")});
        pressSave(e.form);
        QCOMPARE(definitions(e.form), (QStringList{"1,H=/A1,Mine,", "2,H=/A2,Theirs,", alphaButtons[2]}));
        for (int i = 0; i < 3; ++i)
            QCOMPARE(e.form->model()->button(i).image, pictures[i]);
    }

    // Cancelled in the conflict dialog, nothing changes: the edits stay,
    // and nothing is written.
    void conflictCancelled()
    {
        Editor e;
        QVERIFY(e.start());
        auto second = e.world.startAnother(e.aDef());
        QVERIFY(second);
        typeBubble(second->form.get(), 0, QStringLiteral("Second's"));
        e.boxes->expect({QStringLiteral("OK")});
        pressSave(second->form.get());
        const QByteArray theirs = readBytes(e.aDef());
        typeBubble(e.form, 0, QStringLiteral("First's"));
        e.boxes->expect({QStringLiteral("Merge"), QStringLiteral("Cancel")});
        pressSave(e.form);
        QCOMPARE(definitions(e.form).value(0), QStringLiteral("1,H=/A1,First's,"));
        QCOMPARE(readBytes(e.aDef()), theirs);
        QCOMPARE(e.form->undoStack()->count() > 0, true);
    }

    // Saves keep what they replace; History... (Ctrl+H on the list) lists
    // the versions newest first, compares the chosen one with the shown
    // toolbar and restores it as one undo step, unsaved: keys only.
    void historyByKeyboard()
    {
        Editor e;
        QVERIFY(e.start());
        e.boxes->expect({QStringLiteral("OK"), QStringLiteral("OK")});
        typeBubble(e.form, 0, QStringLiteral("Saved once"));
        pressSave(e.form);
        typeBubble(e.form, 1, QStringLiteral("Saved twice"));
        pressSave(e.form);
        QCOMPARE(ToolbarVersions(e.aDef()).size(), 2);
        e.boxes.reset();

        QStringList rows;
        QString differences;
        QWidget *list = control<QListWidget>(e.form, "ToolBarList");
        QApplication::setActiveWindow(e.form);
        QVERIFY(QTest::qWaitForWindowActive(e.form));
        list->setFocus();
        whenModal<HistoryDialog>([&](HistoryDialog *dialog) {
            QVERIFY(QTest::qWaitForWindowActive(dialog));
            auto *list = dialog->findChild<QListWidget *>(QStringLiteral("VersionList"));
            for (int i = 0; i < list->count(); ++i)
                rows << list->item(i)->text();
            QCOMPARE(QApplication::focusWidget(), list);
            QTest::keyClick(list, Qt::Key_Down); // the older one: as loaded
            QVERIFY(tabTo(dialog, "CompareButton"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
            differences = dialog->findChild<QPlainTextEdit *>(QStringLiteral("Differences"))->toPlainText();
            QVERIFY(tabTo(dialog, "RestoreVersionButton"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        });
        QTest::keyClick(list, Qt::Key_H, Qt::ControlModifier);
        QCOMPARE(rows.size(), 2);
        QVERIFY2(rows[0].contains(QStringLiteral("replaced by save")), qPrintable(rows[0]));
        QVERIFY(rows[0].contains(QStringLiteral("3 buttons: Alpha")));
        QCOMPARE(differences, QStringLiteral("Button 1 differs: 1,H=/A1,Alpha one, in the version, 1,H=/A1,Saved "
                                             "once, shown as button 1.\nButton 2 differs: 2,H=/A2,Alpha two, in "
                                             "the version, 2,H=/A2,Saved twice, shown as button 2."));
        QCOMPARE(definitions(e.form), alphaButtons);
        QVERIFY(!e.form->undoStack()->isClean()); // unsaved until saved
        QCOMPARE(e.stored().value(1), QStringLiteral("2,H=/A2,Saved twice,"));
        e.form->undoStack()->undo();
        QCOMPARE(definitions(e.form).value(1), QStringLiteral("2,H=/A2,Saved twice,"));
    }

    // Another program writes the toolbar; the window's Overwrite replaces
    // it; palix --restore brings it back byte for byte.
    void overwrittenVersionComesBack()
    {
        Editor e;
        QVERIFY(e.start());
        typeBubble(e.form, 0, QStringLiteral("Mine"));
        const QByteArray theirDefinition = "[TOOLBAR]\nNUM=1\nDESC=Theirs\nVISIBLE=0\nHELP=-1\n0=5,W=x,,\n";
        const QByteArray theirStrip = readBytes(e.file(QStringLiteral("a.bmp"))) + "tail";
        QVERIFY(writeBytes(e.aDef(), theirDefinition));
        QVERIFY(writeBytes(e.file(QStringLiteral("a.bmp")), theirStrip));
        e.boxes->expect({QStringLiteral("Overwrite"), QStringLiteral("OK")});
        pressSave(e.form);
        QCOMPARE(e.stored().value(0), QStringLiteral("1,H=/A1,Mine,"));
        const QList<HistoryVersion> versions = ToolbarVersions(e.aDef());
        QVERIFY(!versions.isEmpty());

        QProcess restore;
        restore.start(QStringLiteral(PALIX_PROGRAM), {QStringLiteral("--restore"), e.aDef(), versions.first().id});
        QVERIFY(restore.waitForFinished(30000));
        QCOMPARE(restore.exitCode(), 0);
        QCOMPARE(readBytes(e.aDef()), theirDefinition);
        QCOMPARE(readBytes(e.file(QStringLiteral("a.bmp"))), theirStrip);
    }

    // A state folder on a full disk, then a read-only one: the save goes on
    // and a note says the history could not keep the version.
    void saveWithHistoryThatCannotBeWritten()
    {
        Editor e;
        const QString state = e.world.path(QStringLiteral("state"));
        testsupport::EnvironmentGuard stateHome("XDG_STATE_HOME", state.toUtf8());
        if (!e.world.mountTmpfs(state, QStringLiteral("32k")))
            QSKIP("No tmpfs can be mounted here");
        QVERIFY(e.start());
        {
            QFile filler(state + QStringLiteral("/filler"));
            QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
            const QByteArray block(1024, 'f');
            while (filler.write(block) > 0) {
            }
        }
        for (const bool readOnly : {false, true}) {
            if (readOnly) {
                QFile::remove(state + QStringLiteral("/filler"));
                QVERIFY(EditorWorld::remountReadOnly(state));
            }
            typeBubble(e.form, 0, readOnly ? QStringLiteral("Read-only") : QStringLiteral("Full"));
            e.boxes->expect({QStringLiteral("OK")});
            pressSave(e.form);
            QCOMPARE(e.stored().value(0), readOnly ? QStringLiteral("1,H=/A1,Read-only,")
                                                   : QStringLiteral("1,H=/A1,Full,"));
            auto *note = control<QLabel>(e.form, "DiskNote");
            QVERIFY(note->isVisible());
            QVERIFY2(note->text().contains(QStringLiteral("could not be kept in the history")),
                     qPrintable(note->text()));
            QVERIFY2(note->text().contains(readOnly ? QStringLiteral("Read-only") : QStringLiteral("No space")),
                     qPrintable(note->text()));
        }
    }

    // Every new control has a name a screen reader reads out.
    void accessibleNames()
    {
        Editor e;
        QVERIFY(e.start());
        QVERIFY(e.form->SaveToolbar());
        ToolbarVersion base = e.form->document()->shownVersion();
        ToolbarVersion mine = base;
        ToolbarVersion theirs = base;
        mine.header.DESC = QStringLiteral("Mine");
        theirs.header.DESC = QStringLiteral("Theirs");
        mine.buttons[0].definition = QStringLiteral("1,H=/A1,Mine,");
        theirs.buttons[0].definition = QStringLiteral("1,H=/A1,Theirs,");
        theirs.buttons.removeAt(1);
        mine.buttons[1].definition = QStringLiteral("2,H=/A2,Changed,");
        const ToolbarMerge merge = MergeToolbars(base, mine, theirs);
        QCOMPARE(merge.conflicts.size(), 3);
        ConflictDialog conflicts(e.world.values, merge, e.form);
        conflicts.show();
        checkAccessibleNames(&conflicts);
        HistoryDialog history(e.world.values, e.form->document(), e.aDef(), e.form);
        history.show();
        checkAccessibleNames(&history);
    }
};

QTEST_MAIN(TestEditorVersions)
#include "tst_editor_versions.moc"
