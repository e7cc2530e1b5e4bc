// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Composing a toolbar in the window: real drags (the minimal platform
// completes a QDrag from test mouse events), the same operations by keyboard
// and by context menu, delete mode, and undo/redo of each. After every
// operation the suffixes name their positions and a save writes the
// definitions and the strip cells in the new order.

#include "editor_harness.h"
#include "editor/sources/available_tool_panel.h"
#include "editor/model/toolbar_model.h"
#include "editor/tool_button.h"
#include "editor/panel/trash_picture.h"

#include "toolbars/bmp_file.h"
#include "toolbars/toolbar_file.h"

#include <QBuffer>
#include <QCheckBox>
#include <QClipboard>
#include <QMimeData>
#include <QContextMenuEvent>
#include <QMenu>
#include <QScrollArea>
#include <QUndoStack>

using namespace editortest;
using testsupport::readBytes;

namespace {

// A to E; the picture of each comes from the fixture strip.
const QStringList fiveButtons = {
    QStringLiteral("1,H=/A,Alpha,"), QStringLiteral("2,H=/B,Bravo,sad :("), QStringLiteral("3,H=/C,Charlie,"),
    QStringLiteral("4,H=/D,Delta,"), QStringLiteral("5,H=/E,Echo,"),
};

struct Editor
{
    EditorWorld world;
    ToolBarForm *form = nullptr;
    QString def;
    QList<QImage> pictures; // A to E as loaded

    explicit Editor(const QStringList &buttons = fiveButtons)
    {
        def = world.fallbackFolder() + QStringLiteral("/a.def");
        if (!writeToolbar(def, QStringLiteral("Alpha"), buttons) || !world.writeSettings())
            return;
        form = world.start();
        if (form)
            for (const ToolbarButton &b : form->model()->buttons())
                pictures.append(b.image);
    }
    ToolbarPanel *panel() const { return form->panel(); }
    ToolButton *button(int i) const { return panel()->TBtn(i); }
    QWidget *tool(int k) const { return control<AvailableToolPanel>(form, "AvailableToolPanel")->imgBtn(k); }
    TrashPicture *trash() const { return control<TrashPicture>(form, "TrashPicture"); }

    // The buttons as letters (T for a new one), read from the panel's tags,
    // after checking that every suffix names its own position.
    QString letters(ToolBarForm *window = nullptr) const
    {
        const ToolbarPanel *shown = (window ? window : form)->panel();
        QString s;
        for (int i = 0; i < shown->TBtnCount(); ++i) {
            const QString tag = shown->TBtn(i)->Tag();
            if (tag.isEmpty())
                continue;
            if (!tag.endsWith(QStringLiteral(":(%1)").arg(i)))
                return QStringLiteral("bad suffix in ") + tag;
            const QString name = tag.section(u'/', 1, 1).left(1);
            s += name.isEmpty() ? QStringLiteral("T") : name;
        }
        return s;
    }

    // Drags from a point of the source to a point of the target: the press
    // starts the drag, and the move and release come once its loop runs.
    void drag(QWidget *source, QWidget *target, QPoint at = QPoint(-1, -1)) const
    {
        if (at.x() < 0)
            at = target->rect().center();
        QMetaObject::Connection c = QObject::connect(form, &ToolBarForm::dragStarting, form, [target, at] {
            QTimer::singleShot(0, target, [target, at] {
                QTest::mouseMove(target, at);
                QTest::mouseRelease(target, Qt::LeftButton, {}, at);
            });
        });
        QTest::mousePress(source, Qt::LeftButton, {}, source->rect().center());
        QObject::disconnect(c);
        activate();
    }
    // The empty part of the panel, below the buttons.
    QPoint emptyPanel() const { return QPoint(panel()->width() / 2, panel()->height() - 6); }

    // Chooses an entry of the context menu of a widget, as the menu key does.
    void contextMenu(QWidget *widget, const QString &entry) const
    {
        QTimer::singleShot(0, widget, [entry] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!menu)
                return;
            for (QAction *a : menu->actions())
                if (a->text() == entry && a->isEnabled()) {
                    menu->setActiveAction(a);
                    QTest::keyClick(menu, Qt::Key_Return);
                    return;
                }
            menu->close();
        });
        const QPoint at = widget->rect().center();
        QContextMenuEvent event(QContextMenuEvent::Keyboard, at, widget->mapToGlobal(at));
        QApplication::sendEvent(widget, &event);
    }

    // Saves and checks the files against the panel: every definition in
    // order, and every strip cell equal to the button's picture.
    void saveAndCompare(const QString &expected) const
    {
        BoxAnswerer boxes({QStringLiteral("OK")});
        click(control<QPushButton>(form, "Command1"));
        QCOMPARE(boxes.seen.size(), 1);
        ToolbarArrays stored;
        ReadToolbarFile(def, stored);
        QCOMPARE(stored.ToolbarHeader.NUM, QString::number(expected.size()));
        const QImage strip = ReadStrip(StripPathOfDefinition(def));
        for (int i = 0; i < expected.size(); ++i) {
            QCOMPARE(stored.ButtonDefinitions[i], form->model()->button(i).definition);
            QCOMPARE(ButtonImageOfStrip(strip, i), form->model()->button(i).image.convertToFormat(QImage::Format_RGB32));
        }
        activate();
    }
    // The window active again after a box or a menu closed (the minimal
    // platform has no window manager to give the activation back).
    void activate() const
    {
        QApplication::setActiveWindow(form);
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form));
    }
    QImage pictureOf(QChar letter) const { return pictures.value(letter.unicode() - u'A'); }
};

} // namespace

class TestEditorCompose : public QObject
{
    Q_OBJECT

private slots:
    // Buttons dropped on buttons and on the panel, tools dropped on a button,
    // buttons dropped on the trash.
    void drags_data()
    {
        QTest::addColumn<QString>("source"); // a button letter, or "tool"
        QTest::addColumn<QString>("target"); // a button letter, "panel" or "trash"
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("shown");
        QTest::newRow("B onto E") << "B" << "E" << "ACDBE" << 3;
        QTest::newRow("E onto B") << "E" << "B" << "AEBCD" << 1;
        QTest::newRow("B onto C") << "B" << "C" << "ABCDE" << 1;
        QTest::newRow("B onto the empty panel") << "B" << "panel" << "ACDEB" << 1;
        QTest::newRow("tool onto C") << "tool" << "C" << "ABTCDE" << 2;
        QTest::newRow("tool onto the empty panel") << "tool" << "panel" << "ABCDET" << 5;
        QTest::newRow("B onto the trash") << "B" << "trash" << "ACDE" << 3;
        QTest::newRow("tool onto the trash") << "tool" << "trash" << "ABCDE" << 0;
        QTest::newRow("B (help with :() to the end") << "B" << "panel" << "ACDEB" << 1;
    }
    void drags()
    {
        QFETCH(QString, source);
        QFETCH(QString, target);
        QFETCH(QString, after);
        QFETCH(int, shown);
        Editor e;
        QVERIFY(e.form);
        const QByteArray oldDef = readBytes(e.def);
        const QByteArray oldStrip = readBytes(StripPathOfDefinition(e.def));
        const QImage toolCut = ButtonImageOfTool(static_cast<PictureControl *>(e.tool(3))->image());
        QWidget *from = source == u"tool" ? e.tool(3) : e.button(source[0].unicode() - u'A');
        if (target == u"panel")
            e.drag(from, e.panel(), e.emptyPanel());
        else if (target == u"trash")
            e.drag(from, e.trash());
        else
            e.drag(from, e.button(target[0].unicode() - u'A'));

        QCOMPARE(e.letters(), after);
        QCOMPARE(e.form->model()->shown(), shown);
        QCOMPARE(e.form->model()->shown(), shown);
        for (int i = 0; i < after.size(); ++i)
            QCOMPARE(e.form->model()->button(i).image, after[i] == u'T' ? toolCut : e.pictureOf(after[i]));
        if (after.contains(u'T')) // an empty definition of the type shown (Host)
            QCOMPARE(e.form->model()->button(after.indexOf(u'T')).definition, QStringLiteral(",H=,,"));
        QCOMPARE(e.trash()->look(), TrashPicture::Look::Normal);
        // Undone, the saved files are the loaded ones byte for byte; redone,
        // they hold the new order.
        QTest::keyClick(e.form, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(e.letters(), QStringLiteral("ABCDE"));
        e.saveAndCompare(QStringLiteral("ABCDE"));
        QCOMPARE(readBytes(e.def), oldDef);
        QCOMPARE(readBytes(StripPathOfDefinition(e.def)), oldStrip);
        for (int i = 0; i < 5; ++i)
            QCOMPARE(e.form->model()->button(i).image, e.pictures[i]);
        QTest::keyClick(e.form, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(e.letters(), after);
        e.saveAndCompare(after);
    }

    // A second window beside the first, on the same toolbar. A button or a
    // tool dragged from the first onto the second's panel or buttons is
    // copied there (its definition and picture) as one undoable step; the
    // first window stays as it was, and the second's trash refuses it. The
    // first window's own drags still work.
    void dragsBetweenWindows_data()
    {
        QTest::addColumn<QString>("source"); // a button letter of the first window, or "tool"
        QTest::addColumn<QString>("target"); // a button letter of the second window, "panel" or "trash"
        QTest::addColumn<QString>("after");  // the second window's buttons
        QTest::newRow("D onto the trash") << "D" << "trash" << "ABCDE";
        QTest::newRow("B onto D") << "B" << "D" << "ABCBDE";
        QTest::newRow("B onto the empty panel") << "B" << "panel" << "ABCDEB";
        QTest::newRow("tool onto C") << "tool" << "C" << "ABTCDE";
        QTest::newRow("tool onto the empty panel") << "tool" << "panel" << "ABCDET";
    }
    void dragsBetweenWindows()
    {
        QFETCH(QString, source);
        QFETCH(QString, target);
        QFETCH(QString, after);
        Editor e;
        QVERIFY(e.form);
        auto other = e.world.startAnother(e.def);
        QVERIFY(other);
        ToolBarForm *second = other->form.get();
        second->move(e.form->geometry().right() + 40, e.form->y());
        QVERIFY(!second->geometry().intersects(e.form->geometry()));
        e.activate();
        QCOMPARE(e.letters(second), QStringLiteral("ABCDE"));

        QWidget *from = source == u"tool" ? e.tool(3) : e.button(source[0].unicode() - u'A');
        const QImage toolCut = ButtonImageOfTool(static_cast<PictureControl *>(e.tool(3))->image());
        ToolbarPanel *panel = second->panel();
        if (target == u"panel")
            e.drag(from, panel, QPoint(panel->width() / 2, panel->height() - 6));
        else if (target == u"trash")
            e.drag(from, control<TrashPicture>(second, "TrashPicture"));
        else
            e.drag(from, panel->TBtn(target[0].unicode() - u'A'));
        QCOMPARE(e.letters(second), after);
        QCOMPARE(second->undoStack()->count(), after.size() == 5 ? 0 : 1);
        for (int i = 0; i < after.size(); ++i) {
            if (after[i] == u'T') {
                QCOMPARE(second->model()->button(i).image, toolCut);
                QCOMPARE(second->model()->button(i).definition, QStringLiteral(",H=,,"));
            }
        }
        if (source != u"tool" && after.size() == 6) {
            const int copy = target == u"panel" ? 5 : 3;
            QCOMPARE(second->model()->button(copy).definition, e.form->model()->button(source[0].unicode() - u'A').definition);
            QCOMPARE(second->model()->button(copy).image, e.pictureOf(source[0]));
        }
        QCOMPARE(e.letters(), QStringLiteral("ABCDE"));
        QCOMPARE(e.form->undoStack()->count(), 0);
        // The refused drag left the second window's trash as it was.
        QCOMPARE(control<TrashPicture>(second, "TrashPicture")->look(), TrashPicture::Look::Normal);

        e.drag(e.button(3), e.trash());
        QCOMPARE(e.letters(), QStringLiteral("ABCE"));
        QCOMPARE(e.letters(second), after);
    }

    // The clipboard: Ctrl+C copies the shown button (its definition as
    // text, its picture, and both for PALIX), Ctrl+V pastes a copy after the
    // shown button, Ctrl+X cuts; each change one step. A copy goes from one
    // window to another the same way.
    void clipboard()
    {
        Editor e;
        QVERIFY(e.form);
        e.button(1)->setFocus();
        QTRY_COMPARE(e.form->model()->shown(), 1);
        QTest::keyClick(e.button(1), Qt::Key_C, Qt::ControlModifier);
        const QMimeData *copied = QApplication::clipboard()->mimeData();
        QVERIFY(copied);
        QCOMPARE(copied->text(), e.form->model()->button(1).definition);
        QCOMPARE(QImage::fromData(copied->data(QStringLiteral("image/png")), "PNG").convertToFormat(QImage::Format_RGB32),
                 e.pictureOf(u'B'));
        e.button(3)->setFocus();
        QTRY_COMPARE(e.form->model()->shown(), 3);
        QTest::keyClick(e.button(3), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(e.letters(), QStringLiteral("ABCDBE"));
        QCOMPARE(e.form->model()->shown(), 4);
        QCOMPARE(e.form->model()->button(4).image, e.pictureOf(u'B'));
        QCOMPARE(e.form->undoStack()->count(), 1);
        QTest::keyClick(e.button(4), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(e.letters(), QStringLiteral("ABCDE"));

        e.button(2)->setFocus();
        QTRY_COMPARE(e.form->model()->shown(), 2);
        QTest::keyClick(e.button(2), Qt::Key_X, Qt::ControlModifier);
        QCOMPARE(e.letters(), QStringLiteral("ABDE"));
        // The button before the cut one is shown: a paste puts it back.
        QCOMPARE(e.form->model()->shown(), 1);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(e.letters(), QStringLiteral("ABCDE"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(e.letters(), QStringLiteral("ABDE"));
        QCOMPARE(QApplication::clipboard()->text(), fiveButtons[2]);

        auto other = e.world.startAnother(e.def);
        QVERIFY(other);
        ToolBarForm *second = other->form.get();
        ToolButton *first = second->panel()->TBtn(0);
        first->setFocus();
        QTRY_COMPARE(second->model()->shown(), 0);
        QTest::keyClick(first, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(e.letters(second), QStringLiteral("ACBCDE"));
        QCOMPARE(second->model()->button(1).image, e.pictureOf(u'C'));
        QCOMPARE(second->undoStack()->count(), 1);
    }

    // The desktop's other keys for the clipboard do the same on a button:
    // Ctrl+Insert copies, Shift+Insert pastes, Shift+Delete cuts.
    void clipboardByInsertAndDelete()
    {
        Editor e;
        QVERIFY(e.form);
        e.button(1)->setFocus();
        QTRY_COMPARE(e.form->model()->shown(), 1);
        QTest::keyClick(e.button(1), Qt::Key_Insert, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), fiveButtons[1]);
        e.button(3)->setFocus();
        QTRY_COMPARE(e.form->model()->shown(), 3);
        QTest::keyClick(e.button(3), Qt::Key_Insert, Qt::ShiftModifier);
        QCOMPARE(e.letters(), QStringLiteral("ABCDBE"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete, Qt::ShiftModifier);
        QCOMPARE(e.letters(), QStringLiteral("ABCDE"));
        QCOMPARE(e.form->undoStack()->count(), 2);
    }

    // Drops from other programs: a picture file (by its address) or picture
    // data adds a button with that picture's block at (3, 2), or, dropped on
    // a button, gives that button the picture; a button definition as text
    // adds that button. Whether a file is a picture is decided as the drag
    // enters, from its name (or, when the name tells nothing, its content
    // type): a text file shows the no-drop cursor. A file named as a picture
    // that turns out not to be one is refused on the drop with the note over
    // the panel, never a box; anything else is refused with the no-drop
    // cursor.
    void dropsFromOtherPrograms_data()
    {
        QTest::addColumn<QString>("payload"); // file, data, definition, not-a-picture, plain text, ...
        QTest::addColumn<QString>("target");  // "panel" or a button letter
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("after");
        QTest::newRow("picture file on the panel") << "file" << "panel" << true << "ABCDET";
        QTest::newRow("picture file on C") << "file" << "C" << true << "ABCDE";
        QTest::newRow("picture file named without a suffix") << "file without suffix" << "panel" << true << "ABCDET";
        QTest::newRow("PNG data on the panel") << "data" << "panel" << true << "ABCDET";
        QTest::newRow("definition text on B") << "definition" << "B" << true << "AXBCDE";
        QTest::newRow("a file named as a picture that is none") << "not-a-picture" << "panel" << true << "ABCDE";
        QTest::newRow("a text file") << "text file" << "panel" << false << "ABCDE";
        QTest::newRow("a text file on B") << "text file" << "B" << false << "ABCDE";
        QTest::newRow("a file named without a suffix that is no picture") << "text without suffix" << "panel" << false
                                                                          << "ABCDE";
        QTest::newRow("plain text") << "plain text" << "panel" << false << "ABCDE";
        // A definition whose texts no toolbar file can hold would make every
        // later save fail.
        QTest::newRow("definition text a file cannot hold") << "unsavable definition" << "panel" << false << "ABCDE";
    }
    void dropsFromOtherPrograms()
    {
        QFETCH(QString, payload);
        QFETCH(QString, target);
        QFETCH(bool, accepted);
        QFETCH(QString, after);
        Editor e;
        QVERIFY(e.form);
        QImage picture(30, 30, QImage::Format_RGB32);
        picture.fill(qRgb(0, 0, 255));
        picture.setPixel(3, 2, qRgb(255, 0, 0));
        const QString file = e.world.path(QStringLiteral("pictures/star.png"));
        QVERIFY(QDir().mkpath(QFileInfo(file).path()) && picture.save(file, "PNG"));
        QVERIFY(picture.save(e.world.path(QStringLiteral("pictures/star")), "PNG"));
        QVERIFY(testsupport::writeBytes(e.world.path(QStringLiteral("pictures/notes.png")), "not a picture"));
        QVERIFY(testsupport::writeBytes(e.world.path(QStringLiteral("pictures/notes.txt")), "9,H=/X,Xray,Pasted\n"));
        QVERIFY(testsupport::writeBytes(e.world.path(QStringLiteral("pictures/README")), "just some words\n"));
        QMimeData data;
        if (payload == u"file")
            data.setUrls({QUrl::fromLocalFile(file)});
        else if (payload == u"file without suffix")
            data.setUrls({QUrl::fromLocalFile(e.world.path(QStringLiteral("pictures/star")))});
        else if (payload == u"not-a-picture")
            data.setUrls({QUrl::fromLocalFile(e.world.path(QStringLiteral("pictures/notes.png")))});
        else if (payload == u"text file")
            data.setUrls({QUrl::fromLocalFile(e.world.path(QStringLiteral("pictures/notes.txt")))});
        else if (payload == u"text without suffix")
            data.setUrls({QUrl::fromLocalFile(e.world.path(QStringLiteral("pictures/README")))});
        else if (payload == u"data")
            data.setData(QStringLiteral("image/png"), testsupport::readBytes(file));
        else if (payload == u"definition")
            data.setText(QStringLiteral("9,H=/X,Xray,Pasted\n"));
        else if (payload == u"unsavable definition")
            data.setText(QStringLiteral("9,H=/X,X\u65e5\u672c,Pasted \u2713"));
        else
            data.setText(QStringLiteral("hello"));

        ToolbarPanel *panel = e.panel();
        const QPoint at = target == u"panel" ? e.emptyPanel() : e.button(target[0].unicode() - u'A')->geometry().center();
        BoxAnswerer boxes({QStringLiteral("OK")});
        // The drag enters the panel, and moves over it.
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(panel, &enter);
        QCOMPARE(enter.isAccepted(), accepted);
        QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(panel, &move);
        QCOMPARE(move.isAccepted(), accepted);
        if (accepted) {
            QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(panel, &drop);
        }
        QCOMPARE(e.letters(), after);
        QCOMPARE(boxes.seen.size(), 0);
        auto *note = control<QLabel>(e.form, "DiskNote");
        QCOMPARE(note->isVisible(), payload == u"not-a-picture");
        if (payload == u"not-a-picture") {
            QVERIFY2(note->text().startsWith(QStringLiteral("\"") + e.world.path(QStringLiteral("pictures/notes.png"))
                                             + QStringLiteral("\" cannot be used as a button picture.")),
                     qPrintable(note->text()));
            QCOMPARE(e.form->undoStack()->count(), 0);
        }
        if (payload == u"file" || payload == u"data" || payload == u"file without suffix") {
            const int changed = target == u"panel" ? 5 : 2;
            QCOMPARE(e.form->model()->button(changed).image.pixel(0, 0), qRgb(255, 0, 0));
            QCOMPARE(e.form->model()->button(changed).image.pixel(1, 1), qRgb(0, 0, 255));
            QCOMPARE(e.form->undoStack()->count(), 1);
        }
        if (payload == u"definition")
            QCOMPARE(e.form->model()->button(1).definition, QStringLiteral("9,H=/X,Xray,Pasted"));
    }

    // A picture of exactly a button's size, offered by another program
    // (what Ctrl+C put on the clipboard, given back alone, or dropped), is
    // the button's picture as it is; any other size gives its block at
    // (3, 2), as the single image does.
    void pictureOfAButtonsSizeComesBackAsItIs_data()
    {
        QTest::addColumn<QString>("way"); // paste, drop on the panel, drop on C
        QTest::addColumn<QSize>("size");
        for (const char *way : {"paste", "drop on the panel", "drop on C"}) {
            QTest::addRow("%s, 18 x 17", way) << way << QSize(18, 17);
            QTest::addRow("%s, 19 x 17", way) << way << QSize(19, 17);
            QTest::addRow("%s, 18 x 18", way) << way << QSize(18, 18);
        }
    }
    void pictureOfAButtonsSizeComesBackAsItIs()
    {
        QFETCH(QString, way);
        QFETCH(QSize, size);
        Editor e;
        QVERIFY(e.form);
        QImage picture(size, QImage::Format_RGB32);
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                picture.setPixel(x, y, qRgb(x * 13, y * 15, 100));
        QByteArray png;
        QBuffer buffer(&png);
        QVERIFY(buffer.open(QIODevice::WriteOnly) && picture.save(&buffer, "PNG"));
        // Another size: the block at (3, 2), white beyond the picture's edges.
        const QPoint from = size == QSize(18, 17) ? QPoint(0, 0) : QPoint(3, 2);
        QImage expected(18, 17, QImage::Format_RGB32);
        for (int y = 0; y < 17; ++y)
            for (int x = 0; x < 18; ++x)
                expected.setPixel(x, y, picture.rect().contains(QPoint(x, y) + from) ? picture.pixel(QPoint(x, y) + from)
                                                                                     : qRgb(255, 255, 255));
        int changed = 5;
        if (way == u"paste") {
            auto *offered = new QMimeData;
            offered->setData(QStringLiteral("image/png"), png);
            QApplication::clipboard()->setMimeData(offered);
            e.button(4)->setFocus();
            QTRY_COMPARE(e.form->model()->shown(), 4);
            QTest::keyClick(e.button(4), Qt::Key_V, Qt::ControlModifier);
        } else {
            QMimeData data;
            data.setData(QStringLiteral("image/png"), png);
            const QPoint at = way == u"drop on C" ? e.button(2)->geometry().center() : e.emptyPanel();
            changed = way == u"drop on C" ? 2 : 5;
            QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(e.panel(), &enter);
            QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(e.panel(), &drop);
        }
        QCOMPARE(e.form->model()->count(), changed == 2 ? 5 : 6);
        const QImage got = e.form->model()->button(changed).image.convertToFormat(QImage::Format_RGB32);
        int differing = 0;
        for (int y = 0; y < 17; ++y)
            for (int x = 0; x < 18; ++x)
                differing += got.pixel(x, y) != expected.pixel(x, y) ? 1 : 0;
        QCOMPARE(differing, 0);
    }

    // A paste that adds nothing says why in the note over the panel (no
    // box), naming what was offered, and leaves the toolbar as it was.
    void refusedPastesSayWhy_data()
    {
        QTest::addColumn<QString>("offered");
        QTest::addColumn<QString>("note"); // how the note starts
        QTest::newRow("text that is no definition")
            << "text" << "The text on the clipboard is no button definition (group,code=value,bubble help,full help";
        QTest::newRow("PNG data that is no picture")
            << "bad png" << "\"image/png data\" cannot be used as a button picture.\n\nThe image/png data cannot be shown.";
        QTest::newRow("BMP data that is no picture")
            << "bad bmp" << "\"image/bmp data\" cannot be used as a button picture.\n\nThe image/bmp data cannot be shown.";
        QTest::newRow("data of no known kind")
            << "other" << "The clipboard holds nothing a button can be made of";
        QTest::newRow("an empty clipboard") << "nothing" << "The clipboard holds nothing a button can be made of";
    }
    void refusedPastesSayWhy()
    {
        QFETCH(QString, offered);
        QFETCH(QString, note);
        Editor e;
        QVERIFY(e.form);
        auto *data = new QMimeData;
        if (offered == u"text")
            data->setText(QStringLiteral("hello, world"));
        else if (offered == u"bad png")
            data->setData(QStringLiteral("image/png"), "\x89PNG\r\n\x1A\n but nothing after");
        else if (offered == u"bad bmp")
            data->setData(QStringLiteral("image/bmp"), "BM and nothing after");
        else if (offered == u"other")
            data->setData(QStringLiteral("application/x-something"), "bytes");
        QApplication::clipboard()->setMimeData(data);
        e.button(1)->setFocus();
        QTRY_COMPARE(e.form->model()->shown(), 1);
        BoxAnswerer boxes({QStringLiteral("OK")});
        QTest::keyClick(e.button(1), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(e.letters(), QStringLiteral("ABCDE"));
        QCOMPARE(e.form->undoStack()->count(), 0);
        QCOMPARE(boxes.seen.size(), 0);
        auto *shownNote = control<QLabel>(e.form, "DiskNote");
        QVERIFY(shownNote->isVisible());
        QVERIFY2(shownNote->text().startsWith(note), qPrintable(shownNote->text()));
        QVERIFY(!shownNote->text().contains(QStringLiteral("\"picture\"")));
        // The whole note is inside the window.
        QVERIFY(e.form->rect().contains(shownNote->geometry()));
    }

    // A note translated into a long text is shown whole, wrapped within the
    // window, on a first showing and on a later one.
    void longNoteShownWhole()
    {
        EditorWorld world;
        const QString def = world.fallbackFolder() + QStringLiteral("/a.def");
        QVERIFY(writeToolbar(def, QStringLiteral("Alpha"), fiveButtons) && world.writeSettings());
        const QString text = QStringLiteral(
            "Die Zwischenablage enthaelt nichts, woraus eine Schaltflaeche gemacht werden koennte: keine "
            "Schaltflaeche, kein Bild, keine Bilddatei und keine Schaltflaechendefinition. Kopieren Sie zuerst eine "
            "Schaltflaeche oder ein Bild, dann noch einmal.");
        QVERIFY(text.size() < 254); // what a pool value gives back at most
        QVERIFY(testsupport::writeBytes(world.dataPath() + QStringLiteral("/messagepool/mp-EN.ini"),
                                        "[PALIX]\r\nTBMX00940=" + text.toLatin1() + "\r\n"));
        ToolBarForm *form = world.start();
        QVERIFY(form);
        auto *note = control<QLabel>(form, "DiskNote");
        for (int showing = 0; showing < 2; ++showing) {
            QApplication::clipboard()->setMimeData(new QMimeData);
            form->panel()->TBtn(1)->setFocus();
            QTest::keyClick(form->panel()->TBtn(1), Qt::Key_V, Qt::ControlModifier);
            QVERIFY(note->isVisible());
            QCOMPARE(note->text(), text);
            const QRect inside = note->contentsRect().adjusted(note->margin(), note->margin(), -note->margin(),
                                                                -note->margin());
            const QRect needed = note->fontMetrics().boundingRect(QRect(0, 0, inside.width(), 10000),
                                                                  Qt::TextWordWrap, text);
            QVERIFY2(needed.height() <= inside.height(),
                     qPrintable(QStringLiteral("%1 > %2").arg(needed.height()).arg(inside.height())));
            QVERIFY(form->rect().contains(note->geometry()));
        }
        BoxAnswerer boxes({QStringLiteral("No")});
        form->close();
    }

    // The private button type made by hand (or damaged on the way) is
    // refused whole, by a drop and by a paste, with the toolbar unchanged
    // and a note; the same payload as a window writes it is taken.
    void handMadeButtonPayloads_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("payload");
        QTest::addColumn<bool>("taken");
        for (const char *way : {"drop", "paste"}) {
            QTest::addRow("%s: as a window writes it", way) << way << "good" << true;
            QTest::addRow("%s: a line feed", way) << way << "line feed" << false;
            QTest::addRow("%s: a carriage return", way) << way << "carriage return" << false;
            QTest::addRow("%s: 255 characters", way) << way << "255" << false;
            QTest::addRow("%s: version 2", way) << way << "version 2" << false;
            QTest::addRow("%s: a picture that is no PNG", way) << way << "bmp" << false;
            QTest::addRow("%s: over 1 MB", way) << way << "huge" << false;
            QTest::addRow("%s: a character outside Windows-1252", way) << way << "unicode" << false;
        }
    }
    void handMadeButtonPayloads()
    {
        QFETCH(QString, way);
        QFETCH(QString, payload);
        QFETCH(bool, taken);
        Editor e;
        QVERIFY(e.form);
        QImage picture(18, 17, QImage::Format_RGB32);
        picture.fill(qRgb(10, 200, 30));
        QByteArray png;
        QBuffer buffer(&png);
        QVERIFY(buffer.open(QIODevice::WriteOnly) && picture.save(&buffer, payload == u"bmp" ? "BMP" : "PNG"));
        quint32 version = payload == u"version 2" ? 2 : 1;
        QString definition = QStringLiteral("7,H=/Z,Zulu,hand made");
        if (payload == u"line feed")
            definition = QStringLiteral("7,H=/Z,Zulu,hand\nmade");
        else if (payload == u"carriage return")
            definition = QStringLiteral("7,H=/Z,Zulu,hand\rmade");
        else if (payload == u"255")
            definition += QString(255 - definition.size(), u'x');
        else if (payload == u"unicode")
            definition = QStringLiteral("7,H=/Z,Zulu,\u65e5\u672c");
        QByteArray bytes;
        {
            QDataStream out(&bytes, QIODevice::WriteOnly);
            out << version << definition << png;
        }
        if (payload == u"huge")
            bytes.append(QByteArray(1024 * 1024, 'x'));
        const QString privateType = QStringLiteral("application/x-palix-button-data");
        BoxAnswerer boxes({QStringLiteral("OK")});
        if (way == u"drop") {
            QMimeData data;
            data.setData(privateType, bytes);
            QDragEnterEvent enter(e.emptyPanel(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(e.panel(), &enter);
            QDropEvent drop(e.emptyPanel(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(e.panel(), &drop);
        } else {
            auto *data = new QMimeData;
            data->setData(privateType, bytes);
            QApplication::clipboard()->setMimeData(data);
            e.button(4)->setFocus();
            QTRY_COMPARE(e.form->model()->shown(), 4);
            QTest::keyClick(e.button(4), Qt::Key_V, Qt::ControlModifier);
        }
        QCOMPARE(boxes.seen.size(), 0);
        auto *note = control<QLabel>(e.form, "DiskNote");
        if (taken) {
            QCOMPARE(e.form->model()->count(), 6);
            QCOMPARE(e.form->model()->button(5).definition, definition);
            QCOMPARE(e.form->model()->button(5).image, picture);
            QVERIFY(!note->isVisible());
            return;
        }
        QCOMPARE(e.letters(), QStringLiteral("ABCDE"));
        QCOMPARE(e.form->undoStack()->count(), 0);
        QVERIFY(note->isVisible());
        QVERIFY2(note->text().startsWith(QStringLiteral("The button offered was not made by PALIX")),
                 qPrintable(note->text()));
    }

    // The same operations by keyboard and by context menu give the same
    // results as the drags.
    void keyboardAndMenu_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("operation");
        QTest::addColumn<int>("on"); // the button the operation starts from
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("shown");
        for (const char *way : {"keyboard", "menu", "drag"}) {
            const QByteArray w(way);
            QTest::newRow(w + ": B right") << way << "right" << 1 << "ACBDE" << 2;
            QTest::newRow(w + ": E left") << way << "left" << 4 << "ABCED" << 3;
            QTest::newRow(w + ": delete B") << way << "delete" << 1 << "ACDE" << 3;
            QTest::newRow(w + ": tool before C") << way << "insert" << 2 << "ABTCDE" << 2;
            QTest::newRow(w + ": tool at the end") << way << "append" << 2 << "ABCDET" << 5;
        }
    }
    void keyboardAndMenu()
    {
        QFETCH(QString, way);
        QFETCH(QString, operation);
        QFETCH(int, on);
        QFETCH(QString, after);
        QFETCH(int, shown);
        Editor e;
        QVERIFY(e.form);
        auto *tools = control<AvailableToolPanel>(e.form, "AvailableToolPanel");
        e.button(on)->setFocus();
        QTRY_COMPARE(e.form->model()->shown(), on);
        tools->setCurrentTool(3);
        const bool onTool = operation == u"insert" || operation == u"append";
        if (way == u"keyboard") {
            if (operation == u"right")
                QTest::keyClick(e.button(on), Qt::Key_Right, Qt::ControlModifier);
            else if (operation == u"left")
                QTest::keyClick(e.button(on), Qt::Key_Left, Qt::ControlModifier);
            else if (operation == u"delete")
                QTest::keyClick(e.button(on), Qt::Key_Delete);
            else if (operation == u"insert")
                QTest::keyClick(e.button(on), Qt::Key_Insert);
            else
                QTest::keyClick(e.tool(3), Qt::Key_Return, Qt::ControlModifier);
        } else if (way == u"menu") {
            const QString entry = operation == u"right"    ? QStringLiteral("Move right")
                                  : operation == u"left"   ? QStringLiteral("Move left")
                                  : operation == u"delete" ? QStringLiteral("Delete")
                                  : operation == u"insert" ? QStringLiteral("Insert before the shown button")
                                                           : QStringLiteral("Add to toolbar");
            e.contextMenu(onTool ? e.tool(3) : e.button(on), entry);
        } else {
            if (operation == u"right")
                e.drag(e.button(on), e.button(on + 2));
            else if (operation == u"left")
                e.drag(e.button(on), e.button(on - 1));
            else if (operation == u"delete")
                e.drag(e.button(on), e.trash());
            else if (operation == u"insert")
                e.drag(e.tool(3), e.button(on));
            else
                e.drag(e.tool(3), e.panel(), e.emptyPanel());
        }
        QCOMPARE(e.letters(), after);
        QCOMPARE(e.form->model()->shown(), shown);
        QCOMPARE(e.form->focusWidget(), e.button(shown));
        e.saveAndCompare(after);
        // Redo after undo gives the edited state again.
        e.form->undoStack()->undo();
        QCOMPARE(e.letters(), QStringLiteral("ABCDE"));
        e.form->undoStack()->redo();
        QCOMPARE(e.letters(), after);
    }

    // Delete mode: a press shows without dragging, a double click deletes,
    // tools still drop; the trash shows the mode.
    void deleteMode()
    {
        Editor e;
        QVERIFY(e.form);
        click(e.trash());
        QVERIFY(e.form->deleteMode());
        QCOMPARE(e.trash()->look(), TrashPicture::Look::Open);
        bool dragged = false;
        QObject::connect(e.form, &ToolBarForm::dragStarting, e.form, [&dragged] { dragged = true; });
        click(e.button(2));
        QVERIFY(!dragged);
        QCOMPARE(e.form->model()->shown(), 2);
        QTest::mouseDClick(e.button(2), Qt::LeftButton);
        QCOMPARE(e.letters(), QStringLiteral("ABDE"));
        QCOMPARE(e.form->model()->shown(), 3);
        QCOMPARE(e.trash()->look(), TrashPicture::Look::Open);
        e.drag(e.tool(0), e.button(0));
        QCOMPARE(e.letters(), QStringLiteral("TABDE"));
        click(e.trash());
        QVERIFY(!e.form->deleteMode());
        QCOMPARE(e.trash()->look(), TrashPicture::Look::Normal);
    }

    // A tool dragged over the trash and dropped on the panel leaves the trash
    // plain again.
    void toolOverTheTrashThenOntoThePanel()
    {
        Editor e;
        QVERIFY(e.form);
        QWidget *panel = e.panel();
        TrashPicture *trash = e.trash();
        const QPoint at = e.emptyPanel();
        QMetaObject::Connection c = QObject::connect(e.form, &ToolBarForm::dragStarting, e.form, [=] {
            QTimer::singleShot(0, trash, [=] {
                QTest::mouseMove(trash, trash->rect().center());
                QTimer::singleShot(0, panel, [=] {
                    QTest::mouseMove(panel, at);
                    QTest::mouseRelease(panel, Qt::LeftButton, {}, at);
                });
            });
        });
        QTest::mousePress(e.tool(1), Qt::LeftButton, {}, e.tool(1)->rect().center());
        QObject::disconnect(c);
        QCOMPARE(e.letters(), QStringLiteral("ABCDET"));
        QCOMPARE(trash->look(), TrashPicture::Look::Normal);
    }

    // A tool onto an empty toolbar fills the blank first slot at its
    // designed place.
    void toolOntoAnEmptyPanel()
    {
        Editor e(QStringList{});
        QVERIFY(e.form);
        QVERIFY(e.button(0)->isHidden());
        e.drag(e.tool(2), e.panel(), QPoint(200, 40));
        QCOMPARE(e.letters(), QStringLiteral("T"));
        QCOMPARE(e.panel()->TBtnCount(), 1);
        QVERIFY(!e.button(0)->isHidden());
        QCOMPARE(e.button(0)->twipRect(), FirstButtonRect);
        QCOMPARE(e.form->model()->shown(), 0);
    }

    // Undoing every edit brings back the loaded toolbar: closing asks nothing.
    void undoingEverythingLeavesNothingToSave()
    {
        Editor e;
        QVERIFY(e.form);
        e.drag(e.button(1), e.button(4));
        e.drag(e.tool(0), e.button(0));
        typeInto(control<QLineEdit>(e.form, "BubbleHelp"), QStringLiteral("Typed"));
        click(control<QCheckBox>(e.form, "ShowOption"));
        QTest::keyClick(e.button(2), Qt::Key_Delete);
        QVERIFY(e.form->undoStack()->count() >= 5);
        while (e.form->undoStack()->canUndo())
            QTest::keyClick(e.form, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(e.letters(), QStringLiteral("ABCDE"));
        for (int i = 0; i < 5; ++i)
            QCOMPARE(e.form->model()->button(i).image, e.pictures[i]);
        QVERIFY(control<QCheckBox>(e.form, "ShowOption")->isChecked());
        // Redo by both keys.
        QTest::keyClick(e.form, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(e.letters(), QStringLiteral("ACDBE"));
        QTest::keyClick(e.form, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(e.letters(), QStringLiteral("TACDBE"));
        QTest::keyClick(e.form, Qt::Key_Z, Qt::ControlModifier);
        QTest::keyClick(e.form, Qt::Key_Z, Qt::ControlModifier);
        BoxAnswerer boxes;
        e.form->close();
        QCOMPARE(boxes.seen.size(), 0);
    }

    // The single image dropped on the panel becomes a button with the 18 x 17
    // pixels at (3, 2) of the image file, unscaled, whatever its size.
    void singleImageOntoThePanel()
    {
        EditorWorld world;
        const QString def = world.fallbackFolder() + QStringLiteral("/a.def");
        QVERIFY(writeToolbar(def, QStringLiteral("Alpha"), fiveButtons));
        QVERIFY(world.writeSettings());
        const QImage big = testsupport::patterned(5, QSize(40, 30));
        QVERIFY(testsupport::writeBytes(world.dataPath() + QStringLiteral("/toolbar/onetool.bmp"), EncodeBmp24(big)));
        ToolBarForm *form = world.start();
        QVERIFY(form);
        auto *single = control<QLabel>(form, "SingleFileImage");
        QMetaObject::Connection c = QObject::connect(form, &ToolBarForm::dragStarting, form, [form] {
            QTimer::singleShot(0, form, [form] {
                QWidget *panel = form->panel();
                const QPoint at(panel->width() / 2, panel->height() - 6);
                QTest::mouseMove(panel, at);
                QTest::mouseRelease(panel, Qt::LeftButton, {}, at);
            });
        });
        QTest::mousePress(single, Qt::LeftButton, {}, single->rect().center());
        QObject::disconnect(c);
        QCOMPARE(form->model()->count(), 6);
        QCOMPARE(form->model()->button(5).image.convertToFormat(QImage::Format_RGB32), big.copy(3, 2, 18, 17));
    }

    // Keys move the shown button into view when the panel's rows pass its
    // visible part.
    void keyboardScrollsThePanel()
    {
        QStringList many;
        for (int i = 0; i < 160; ++i)
            many << QStringLiteral("%1,H=/Z,,").arg(i);
        Editor e(many);
        QVERIFY(e.form);
        auto *scroll = control<QScrollArea>(e.form, "TBPanelScroll");
        e.button(0)->setFocus();
        QTest::keyClick(e.button(0), Qt::Key_End);
        QCOMPARE(e.form->model()->shown(), 159);
        const QRect last(e.button(159)->mapTo(scroll->viewport(), QPoint(0, 0)), e.button(159)->size());
        QVERIFY(scroll->viewport()->rect().contains(last));
        QTest::keyClick(e.button(159), Qt::Key_Home);
        const QRect first(e.button(0)->mapTo(scroll->viewport(), QPoint(0, 0)), e.button(0)->size());
        QVERIFY(scroll->viewport()->rect().contains(first));
    }

    // A press that ends over its own button moves nothing, wherever on the
    // button it ends (its lowest rows lie below the next row's line of
    // division); one that ends low on another button moves it there.
    void releasedLowOnAButton()
    {
        QStringList many;
        for (int i = 0; i < 120; ++i)
            many << QStringLiteral("%1,H=/K%2,Bubble %2,").arg(i / 8 + 1).arg(i);
        Editor e(many);
        QVERIFY(e.form);
        for (const int i : {1, 30, 60}) {
            const QPoint low(e.button(i)->width() / 2, e.button(i)->height() - 1);
            e.drag(e.button(i), e.button(i), low);
            QCOMPARE(e.form->model()->button(i).definition, many[i]);
            QCOMPARE(e.form->model()->count(), 120);
            QCOMPARE(e.form->undoStack()->count(), 0);
        }
        const QPoint low(e.button(33)->width() / 2, e.button(33)->height() - 1);
        e.drag(e.button(30), e.button(33), low);
        QCOMPARE(e.form->model()->button(32).definition, many[30]);
        QCOMPARE(e.form->model()->button(119).definition, many[119]);
    }

    // Far along a toolbar of hundreds of buttons, scrolled there by
    // keyboard: a button dragged onto another moves before it, one dragged
    // onto the trash goes, and undo brings back each.
    void dragsOnABigToolbar()
    {
        QStringList many;
        for (int i = 0; i < 300; ++i)
            many << QStringLiteral("%1,H=/K%2,Bubble %2,").arg(i / 8 + 1).arg(i);
        Editor e(many);
        QVERIFY(e.form);
        e.button(0)->setFocus();
        QTest::keyClick(e.button(0), Qt::Key_End);
        for (int i = 0; i < 5; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
        QCOMPARE(e.form->model()->shown(), 294);
        const auto definition = [&e](int i) { return e.form->model()->button(i).definition; };
        e.drag(e.button(294), e.button(298));
        QCOMPARE(definition(297), many[294]);
        QCOMPARE(definition(294), many[295]);
        QCOMPARE(e.form->model()->button(297).image, e.pictures[294]);
        QCOMPARE(e.button(297)->Tag(), many[294] + QStringLiteral(":(297)"));
        QTest::keyClick(e.form, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(definition(294), many[294]);

        e.drag(e.button(299), e.trash());
        QCOMPARE(e.form->model()->count(), 299);
        QCOMPARE(e.panel()->TBtnCount(), 299);
        QCOMPARE(definition(298), many[298]);
        QTest::keyClick(e.form, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(e.form->model()->count(), 300);
        QCOMPARE(definition(299), many[299]);
        QCOMPARE(e.form->model()->button(299).image, e.pictures[299]);
    }

    // Past the bound a drop is refused with a message; the panel stays.
    void boundRefusesADrop()
    {
        QStringList many;
        for (int i = 0; i < MaxToolbarButtons; ++i)
            many << QStringLiteral("%1,H=/Z,,").arg(i);
        Editor e(many);
        QVERIFY(e.form);
        QCOMPARE(e.form->model()->count(), MaxToolbarButtons);
        BoxAnswerer boxes({QStringLiteral("OK")});
        QTest::keyClick(e.tool(0), Qt::Key_Return, Qt::ControlModifier);
        QCOMPARE(boxes.seen.size(), 1);
        QCOMPARE(boxes.seen[0].kind, QStringLiteral("warning"));
        QVERIFY2(boxes.seen[0].text.contains(QString::number(MaxToolbarButtons)), qPrintable(boxes.seen[0].text));
        QCOMPARE(e.form->model()->count(), MaxToolbarButtons);
        QVERIFY(!e.form->undoStack()->canUndo());
    }
};

QTEST_MAIN(TestEditorCompose)
#include "tst_editor_compose.moc"
