// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The editor window from start-up to close: what it shows first, and when
// closing asks to save.

#include "editor_harness.h"
#include "editor/model/toolbar_model.h"

#include <QCheckBox>
#include <QLineEdit>

using namespace editortest;
using testsupport::readBytes;
using testsupport::writeBytes;

namespace {

const QStringList alphaButtons = {QStringLiteral("1,H=,Alpha one,Alpha help one"),
                                  QStringLiteral("2,W=notepad.exe,Alpha two,")};
const QStringList betaButtons = {QStringLiteral("5,S=ding.wav,Beta one,Beta full"),
                                 QStringLiteral("6,m=Hello,Beta two,Beta full two"),
                                 QStringLiteral("7,T=HIDE,Beta three,")};

const QString promptText = QStringLiteral("The toolbar has changed.\n\nUpdate?");

// Checks one sighting of the save prompt: the program's own box with Yes and
// No and the question icon, titled with the window's caption.
void verifySavePrompt(const SeenBox &box)
{
    QCOMPARE(box.kind, QStringLiteral("modal"));
    QCOMPARE(box.text, promptText);
    QCOMPARE(box.buttons, (QStringList{QStringLiteral("Yes"), QStringLiteral("No")}));
    QCOMPARE(box.iconDigit, 2);
    QCOMPARE(box.title, QStringLiteral("Configure Toolbars"));
}

} // namespace

class TestEditorStartupClose : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase_data() { addLayoutRows(); }
    void init() { EditorWorld::useLayoutOfRow(); }

    // A toolbar whose strip is cut short shows a note over the panel that
    // names the buttons losing pixels (a save would make the loss
    // permanent); a toolbar with a whole strip shows none.
    void stripCutShortIsNoted()
    {
        EditorWorld world;
        const QString dir = world.toolbarFolder() + QStringLiteral("/mine");
        const QString a = world.file(dir, QStringLiteral("a.def"));
        const QString b = world.file(dir, QStringLiteral("b.def"));
        QVERIFY(writeToolbar(a, QStringLiteral("Alpha"), alphaButtons));
        QVERIFY(writeToolbar(b, QStringLiteral("Beta"), betaButtons));
        const QByteArray strip = readBytes(stripBeside(a));
        QVERIFY(writeBytes(stripBeside(a), strip.left(strip.size() / 2)));
        QVERIFY(world.writeSettings(a));
        BoxAnswerer boxes;
        ToolBarForm *form = world.start();
        QVERIFY(form);
        auto *note = control<QLabel>(form, "StripNote");
        QVERIFY(note);
        QTRY_VERIFY(note->isVisible());
        QVERIFY2(note->text().contains(QStringLiteral("cut short")), qPrintable(note->text()));
        QVERIFY2(note->text().contains(QStringLiteral("buttons 1-%1 (keys 0-%2)").arg(alphaButtons.size()).arg(alphaButtons.size() - 1)),
                 qPrintable(note->text()));
        control<QListWidget>(form, "ToolBarList")->setCurrentRow(1);
        QTRY_COMPARE(control<QLineEdit>(form, "ToolBarDescription")->text(), b);
        QTRY_VERIFY(!note->isVisible());
        QCOMPARE(boxes.seen.size(), 0);
    }

    // Whatever start-up read is what the panel, the list selection and the
    // file name show: the configured toolbar when it is listed, else the
    // first entry.
    void startupShowsOneToolbar_data()
    {
        QTest::addColumn<QString>("folder");    // below the toolbar folder
        QTest::addColumn<QString>("configured"); // file name in that folder, empty for none
        QTest::addColumn<int>("row");
        QTest::newRow("no active toolbar: first of the fallback folder") << "zevuvu" << "" << 0;
        QTest::newRow("active toolbar is the second entry") << "mine" << "b.def" << 1;
        QTest::newRow("active toolbar is the first entry") << "mine" << "a.def" << 0;
        QTest::newRow("active toolbar file missing: first entry") << "mine" << "zz.def" << 0;
    }
    void startupShowsOneToolbar()
    {
        QFETCH(QString, folder);
        QFETCH(QString, configured);
        QFETCH(int, row);
        EditorWorld world;
        const QString dir = world.toolbarFolder() + u'/' + folder;
        const QString a = world.file(dir, QStringLiteral("a.def"));
        const QString b = world.file(dir, QStringLiteral("b.def"));
        QVERIFY(writeToolbar(a, QStringLiteral("Alpha"), alphaButtons));
        QVERIFY(writeToolbar(b, QStringLiteral("Beta"), betaButtons, QStringLiteral("0"), QStringLiteral("-1")));
        QVERIFY(world.writeSettings(configured.isEmpty() ? QString() : world.file(dir, configured)));
        const QByteArray aBytes = readBytes(a);
        const QByteArray bBytes = readBytes(b);
        const QStringList entriesBefore = world.entriesBelowData();
        BoxAnswerer boxes;

        ToolBarForm *form = world.start();
        QVERIFY(form);
        QCOMPARE(form->windowTitle(), QStringLiteral("Configure Toolbars"));

        auto *list = control<QListWidget>(form, "ToolBarList");
        QCOMPARE(list->count(), 2);
        QCOMPARE(list->item(0)->text(), QStringLiteral("Alpha"));
        QCOMPARE(list->item(1)->text(), QStringLiteral("Beta"));
        QCOMPARE(list->currentRow(), row);
        const QString shownFile = row == 0 ? a : b;
        QCOMPARE(control<QLineEdit>(form, "ToolBarDescription")->text(), shownFile);
        QCOMPARE(int(world.values.CurrentToolbarIndex), row);

        const QStringList &buttons = row == 0 ? alphaButtons : betaButtons;
        const int seed = row == 0 ? 'A' : 'B';
        ToolbarPanel *panel = form->panel();
        QCOMPARE(panel->TBtnCount(), buttons.size());
        for (int i = 0; i < buttons.size(); ++i) {
            QCOMPARE(panel->TBtn(i)->Tag(), buttons[i] + QStringLiteral(":(%1)").arg(i));
            QVERIFY(panel->TBtn(i)->isVisible());
            QCOMPARE(panel->TBtn(i)->image(), buttonImage(i + seed));
        }
        QCOMPARE(control<QCheckBox>(form, "ShowOption")->isChecked(), row == 0);
        QVERIFY(control<QCheckBox>(form, "HelpOption")->isChecked());

        // The first button's attributes.
        const QStringList first = row == 0 ? QStringList{"1", "", "Alpha one", "Alpha help one"}
                                           : QStringList{"5", "ding.wav", "Beta one", "Beta full"};
        QCOMPARE(control<QLineEdit>(form, "Group")->text(), first[0]);
        QCOMPARE(control<QLineEdit>(form, "ReturnValue")->text(), first[1]);
        QCOMPARE(control<QLineEdit>(form, "BubbleHelp")->text(), first[2]);
        QCOMPARE(control<QLineEdit>(form, "FullHelp")->text(), first[3]);
        QCOMPARE(control<QLabel>(form, "ToolNumber")->text(), QStringLiteral("0"));
        QCOMPARE(control<QListWidget>(form, "TypeList")->currentItem()->text(),
                 row == 0 ? QStringLiteral("Host") : QStringLiteral("Sound"));
        QCOMPARE(control<QLabel>(form, "TypeHelp")->text(),
                 row == 0 ? QStringLiteral("Host Return Keys\n\n/PGM1 = SendKeys '/PGM1'")
                          : QStringLiteral("Windows Sound File\n\nding.wav = Play 'ding.wav'"));
        QVERIFY(form->panel()->HighLightShape()->isVisible());

        // Closing right away asks nothing and writes nothing.
        form->close();
        QTRY_VERIFY(!form->isVisible());
        QCOMPARE(boxes.seen.size(), 0);
        QCOMPARE(readBytes(a), aBytes);
        QCOMPARE(readBytes(b), bBytes);
        // In the suite's layout start-up finds everything it needs and makes
        // nothing beside it; on a fresh folder it adds the tool sets.
        if (world.windowsLayout())
            QCOMPARE(world.entriesBelowData(), entriesBefore);
        else
            QVERIFY(world.entriesBelowData().contains(QStringLiteral("toolbar/toolset.def")));
    }

    // An active toolbar of 1,000 buttons whose file also holds a million
    // short lines: the window opens with every button on the panel. The time
    // from reading the settings to the shown, filled window is printed; on a
    // quiet machine it is well under a second.
    void startupShowsMillionLineToolbar_data()
    {
        QTest::addColumn<int>("where");
        QTest::newRow("junk before the keys") << int(testsupport::ExtraLines::BeforeTheKeys);
        QTest::newRow("section after") << int(testsupport::ExtraLines::SectionAfter);
    }
    void startupShowsMillionLineToolbar()
    {
        QFETCH(int, where);
        EditorWorld world;
        const QString path = world.file(world.toolbarFolder() + QStringLiteral("/mine"), QStringLiteral("big.def"));
        QStringList buttons;
        QByteArray keys = "NUM=1000\r\nDESC=Big\r\nVISIBLE=-1\r\nHELP=-1\r\n";
        for (int i = 0; i < 1000; ++i) {
            buttons.append(QStringLiteral("%1,W=program%2.exe,Tip %2,Help %2").arg(1 + i % 9).arg(i));
            keys += QByteArray::number(i) + '=' + buttons.last().toLatin1() + "\r\n";
        }
        QVERIFY(writeToolbar(path, QStringLiteral("Big"), buttons)); // and its strip
        QVERIFY(testsupport::writeBytes(path, testsupport::withExtraLines(keys, 1'000'000,
                                                                          testsupport::ExtraLines(where))));
        QVERIFY(writeToolbar(world.file(world.toolbarFolder() + QStringLiteral("/mine"), QStringLiteral("small.def")), QStringLiteral("Alpha"),
                             alphaButtons));
        QVERIFY(world.writeSettings(path));
        BoxAnswerer boxes;

        QElapsedTimer timer;
        timer.start();
        ToolBarForm *form = world.start();
        const qint64 ms = timer.elapsed();
        QVERIFY(form);
        qInfo("start-up with the million-line toolbar: %lld ms", ms);

        auto *list = control<QListWidget>(form, "ToolBarList");
        QCOMPARE(list->count(), 2);
        QCOMPARE(list->item(0)->text(), QStringLiteral("Big"));
        QCOMPARE(list->currentRow(), 0);
        ToolbarPanel *panel = form->panel();
        QCOMPARE(panel->TBtnCount(), buttons.size());
        for (int i = 0; i < buttons.size(); ++i) {
            QCOMPARE(panel->TBtn(i)->Tag(), buttons[i] + QStringLiteral(":(%1)").arg(i));
            QVERIFY(panel->TBtn(i)->isVisible());
            QCOMPARE(panel->TBtn(i)->image(), buttonImage(i + 'B'));
        }
        QCOMPARE(control<QLineEdit>(form, "BubbleHelp")->text(), QStringLiteral("Tip 0"));
        QCOMPARE(boxes.unexpected, 0);
        QVERIFY2(ms < testsupport::looseBoundMs(), qPrintable(QStringLiteral("start-up took %1 ms").arg(ms)));
    }

    void startupWithEmptyFolderShowsNothing()
    {
        EditorWorld world;
        QVERIFY(QDir().mkpath(world.fallbackFolder()));
        QVERIFY(world.writeSettings());
        BoxAnswerer boxes;
        ToolBarForm *form = world.start();
        QVERIFY(form);
        QCOMPARE(control<QListWidget>(form, "ToolBarList")->count(), 0);
        QCOMPARE(int(world.values.CurrentToolbarIndex), -1);
        QVERIFY(control<QLineEdit>(form, "ToolBarDescription")->text().isEmpty());
        QVERIFY(form->panel()->TBtn(0)->isHidden());
        form->close();
        QVERIFY(!form->isVisible());
        QCOMPARE(boxes.seen.size(), 0);
    }

    // Closing after an edit asks; No leaves the files as they were, Yes
    // writes the strip and the definition. What was read is never an edit,
    // whatever form the file had: a toolbar without buttons closes without a
    // question until the user changes it (here: the Show option).
    void closeAsksToSave_data()
    {
        QTest::addColumn<bool>("noButtons");
        QTest::addColumn<QString>("bubble"); // typed over button 0's bubble help; empty: no edit
        QTest::addColumn<QString>("answer"); // empty: no prompt expected
        QTest::newRow("no edit") << false << "" << "";
        QTest::newRow("edited, No") << false << "Changed here" << "No";
        QTest::newRow("edited, Yes") << false << "Changed here" << "Yes";
        QTest::newRow("no buttons, no edit") << true << "" << "";
        QTest::newRow("no buttons, No") << true << "" << "No";
        QTest::newRow("no buttons, Yes") << true << "" << "Yes";
    }
    void closeAsksToSave()
    {
        QFETCH(bool, noButtons);
        QFETCH(QString, bubble);
        QFETCH(QString, answer);
        EditorWorld world;
        const QString def = world.file(world.fallbackFolder(), QStringLiteral("a.def"));
        const QString strip = stripBeside(def);
        QVERIFY(writeToolbar(def, QStringLiteral("Alpha"), noButtons ? QStringList() : alphaButtons));
        // The stored strip holds one picture more than the toolbar has
        // buttons, so a rewritten strip is told apart from the old one.
        QVERIFY(WriteStripFile(strip, {buttonImage(1), buttonImage(2), buttonImage(3)}, nullptr));
        QVERIFY(world.writeSettings());
        const QByteArray oldDef = readBytes(def);
        const QByteArray oldStrip = readBytes(strip);
        BoxAnswerer boxes(answer.isEmpty() ? QStringList() : QStringList{answer});

        ToolBarForm *form = world.start();
        QVERIFY(form);
        if (!bubble.isEmpty())
            typeInto(control<QLineEdit>(form, "BubbleHelp"), bubble);
        if (noButtons && !answer.isEmpty())
            click(control<QCheckBox>(form, "ShowOption"));
        form->close();
        QTRY_VERIFY(!form->isVisible());

        QCOMPARE(boxes.unexpected, 0);
        if (answer.isEmpty()) {
            QCOMPARE(boxes.seen.size(), 0);
        } else {
            QCOMPARE(boxes.seen.size(), 1);
            verifySavePrompt(boxes.seen[0]);
        }
        if (answer != u"Yes") {
            QCOMPARE(readBytes(def), oldDef);
            QCOMPARE(readBytes(strip), oldStrip);
            return;
        }
        if (noButtons) {
            // The blank first slot: NUM 1, one empty definition, one white cell.
            QCOMPARE(readBytes(def), QByteArray("[TOOLBAR]\r\nNUM=1\r\nDESC=Alpha\r\nVISIBLE=0\r\nHELP=-1\r\n0=,,,\r\n"));
            QImage white(ButtonImageWidth, ButtonImageHeight, QImage::Format_RGB32);
            white.fill(Qt::white);
            const QString stripError = testsupport::stripDifference(strip, {white});
            QVERIFY2(stripError.isEmpty(), qPrintable(stripError));
            return;
        }
        QCOMPARE(readBytes(def), QByteArray("[TOOLBAR]\r\nNUM=2\r\nDESC=Alpha\r\nVISIBLE=-1\r\nHELP=-1\r\n"
                                            "0=1,H=,Changed here,Alpha help one\r\n"
                                            "1=2,W=notepad.exe,Alpha two,\r\n"));
        // The two pictures the panel showed, cell for cell; the third is gone.
        const QList<QImage> shown{form->model()->button(0).image, form->model()->button(1).image};
        QCOMPARE(form->model()->count(), 2);
        QCOMPARE(shown, (QList<QImage>{buttonImage(1), buttonImage(2)}));
        const QString stripError = testsupport::stripDifference(strip, shown);
        QVERIFY2(stripError.isEmpty(), qPrintable(stripError));
    }

    // Enter in a text box presses the hidden Exit button, which closes the
    // window through the save prompt; Enter on a focused push button presses
    // that button instead.
    void enterKey_data()
    {
        QTest::addColumn<QString>("field");  // where Enter is pressed
        QTest::addColumn<QString>("typed");  // typed at the end of that field first
        QTest::addColumn<bool>("prompt");
        QTest::addColumn<bool>("closes");
        QTest::newRow("bubble help edited") << "BubbleHelp" << "!" << true << true;
        QTest::newRow("full help edited") << "FullHelp" << "?" << true << true;
        QTest::newRow("group focused, not edited") << "Group" << "" << false << true;
        QTest::newRow("file name box, not edited") << "ToolBarDescription" << "" << false << true;
        QTest::newRow("value edited") << "ReturnValue" << "X" << true << true;
        QTest::newRow("Restore button focused") << "CancelCommand" << "" << true << false;
        QTest::newRow("keypad Enter, bubble help edited") << "BubbleHelp" << "keypad" << true << true;
    }
    void enterKey()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(bool, prompt);
        QFETCH(bool, closes);
        EditorWorld world;
        const QString def = world.file(world.fallbackFolder(), QStringLiteral("a.def"));
        QVERIFY(writeToolbar(def, QStringLiteral("Alpha"), alphaButtons));
        QVERIFY(world.writeSettings());
        const QByteArray oldDef = readBytes(def);
        BoxAnswerer boxes({QStringLiteral("No")});
        ToolBarForm *form = world.start();
        QVERIFY(form);

        QWidget *target = form->findChild<QWidget *>(field);
        QVERIFY(target);
        if (auto *edit = qobject_cast<QLineEdit *>(target)) {
            if (typed.isEmpty())
                click(edit);
            else
                appendTo(edit, typed);
        } else {
            target->setFocus(Qt::TabFocusReason);
        }
        QTRY_VERIFY(target->hasFocus());
        if (typed == u"keypad")
            QTest::keyClick(target, Qt::Key_Enter, Qt::KeypadModifier);
        else
            QTest::keyClick(target, Qt::Key_Return);

        if (prompt)
            QTRY_COMPARE(boxes.seen.size(), 1);
        if (closes)
            QTRY_VERIFY(!form->isVisible());
        QCOMPARE(!form->isVisible(), closes);
        QCOMPARE(boxes.seen.size(), prompt ? 1 : 0);
        if (prompt && closes)
            verifySavePrompt(boxes.seen[0]);
        if (prompt && !closes) {
            // Restore's own question, answered No.
            QCOMPARE(boxes.seen[0].kind, QStringLiteral("question"));
            QCOMPARE(boxes.seen[0].text, QStringLiteral("RESTORE this toolbar to defaults?"));
        }
        QCOMPARE(readBytes(def), oldDef);
        if (!closes)
            form->close();
    }
};

QTEST_MAIN(TestEditorStartupClose)
#include "tst_editor_startup_close.moc"
