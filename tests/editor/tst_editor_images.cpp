// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Button images from outside the toolbar, through the real window: the single
// image file (chosen in the file dialog, copied into the data folder when
// asked), the round trip through the desktop's image editor (a stand-in
// registered for BMP files by the desktop's association files) and the
// built-in editor, and the help text on image sources.

#include "editor/sources/available_tool_panel.h"
#include "editor/drag_payload.h"
#include "editor/model/toolbar_model.h"
#include "editor/sources/pixel_editor_dialog.h"
#include "platform/default_application.h"
#include "toolbars/bmp_file.h"
#include "toolbars/picture_file.h"

#include "editor_harness.h"

#include <QElapsedTimer>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QToolButton>
#include <QUndoStack>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace editortest;
using testsupport::readBytes;

namespace {

const QRgb red = qRgb(255, 0, 0);

// The folders the desktop's file associations are looked up in, all inside
// the test's own folder, so that the machine's own registrations play no
// part. GIO takes their names from the environment once per process, at its
// first lookup: they are set, and looked in once, before the first window,
// and stay so (the worlds' own XDG_DATA_HOME comes later and plays no part
// in the lookup). Each world starts with no editor registered.
class Associations
{
public:
    static bool setUp()
    {
        const QString root = folder().path();
        if (!folder().isValid() || !QDir().mkpath(root + QStringLiteral("/config"))
            || !QDir().mkpath(root + QStringLiteral("/data-dirs/applications")))
            return false;
        qputenv("XDG_CONFIG_HOME", (root + QStringLiteral("/config")).toUtf8());
        qputenv("XDG_CONFIG_DIRS", (root + QStringLiteral("/config-dirs")).toUtf8());
        qputenv("XDG_DATA_DIRS", (root + QStringLiteral("/data-dirs")).toUtf8());
        qunsetenv("XDG_CURRENT_DESKTOP");
        testsupport::EnvironmentGuard dataHome("XDG_DATA_HOME", (root + QStringLiteral("/data")).toUtf8());
        return !DefaultApplicationFor(QStringLiteral("image/bmp"), QString());
    }

    explicit Associations(const QString &root) : m_root(root)
    {
        QDir().mkpath(root); // for the editors' log
        QFile::remove(entryFile());
        QFile::remove(listFile());
    }

    // Registers the stand-in editor, run in the given mode, for BMP files
    // (extra: more lines of its desktop entry), and waits until a lookup
    // finds it: GIO sees a change a moment after it is made.
    bool registerEditor(const QString &mode, int delayMs = 0, const QByteArray &extra = {}) const
    {
        const QByteArray entry = "[Desktop Entry]\nType=Application\nName=Stand-in Paint\nExec=\"" STAND_IN_EDITOR
                                 "\" --log \""
                                 + log().toUtf8() + "\" --mode " + mode.toUtf8() + " --delay "
                                 + QByteArray::number(delayMs) + " %f\nMimeType=image/bmp;\n" + extra;
        if (!testsupport::writeBytes(entryFile(), entry)
            || !testsupport::writeBytes(listFile(), "[Default Applications]\nimage/bmp=palix-test-paint.desktop\n"))
            return false;
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 5000) {
            const auto launch = DefaultApplicationFor(QStringLiteral("image/bmp"), QString());
            if (launch && launch->desktopId == QLatin1String("palix-test-paint.desktop"))
                return true;
            QTest::qWait(5);
        }
        return false;
    }

    QString log() const { return m_root + QStringLiteral("/editor.log"); }
    // The files the editors were started on, in order.
    QStringList workFiles() const
    {
        QStringList files;
        for (const QString &line : logLines())
            if (line.startsWith(QLatin1String("arg:")))
                files << line.mid(4);
        return files;
    }
    QStringList logLines() const
    {
        QFile f(log());
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts)
                                           : QStringList();
    }

private:
    static QTemporaryDir &folder()
    {
        static QTemporaryDir dir;
        return dir;
    }
    static QString entryFile() { return folder().path() + QStringLiteral("/data-dirs/applications/palix-test-paint.desktop"); }
    static QString listFile() { return folder().path() + QStringLiteral("/config/mimeapps.list"); }

    QString m_root;
};

// A world with one toolbar of three buttons, shown in the window.
struct ImageWorld
{
    ImageWorld() : associations(world.path(QStringLiteral("xdg")))
    {
        toolbar = world.file(world.toolbarFolder(), QStringLiteral("pics.def"));
        ok = world.isValid()
             && writeToolbar(toolbar, QStringLiteral("Pics"),
                             {QStringLiteral("1,H=A,Alpha,"), QStringLiteral("1,H=B,Beta,"),
                              QStringLiteral("1,H=C,Gamma,")})
             && world.writeSettings(toolbar) && world.start();
        if (ok)
            form = world.form.get();
    }

    QImage buttonImage(int i) const { return form->model()->button(i).image; }
    QImage singleImage() const { return control<QLabel>(form, "SingleFileImage")->pixmap().toImage(); }
    void show(int i) const { click(form->panel()->TBtn(i)); }
    QToolButton *paint() const { return control<QToolButton>(form, "PBrushCommand"); }

    EditorWorld world;
    Associations associations;
    QString toolbar;
    ToolBarForm *form = nullptr;
    bool ok = false;
};

// A file of the given size that costs no disk space.
bool sparseFile(const QString &path, qint64 size)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
    if (fd < 0)
        return false;
    const bool ok = ::ftruncate(fd, size) == 0;
    ::close(fd);
    return ok;
}

// Answers the file dialog by typing the path into its name field and
// pressing Open; other boxes are left to the answerer's list.
void chooseInDialog(BoxAnswerer &boxes, const QString &path)
{
    boxes.whenShown = [path] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        QVERIFY(name);
        // The name's completion list would take the click meant for Open.
        name->setCompleter(nullptr);
        // The dialog lists its folder in the background and then selects the
        // preset name: type only once that has settled, as a user would.
        QTest::qWait(300);
        name->setText(path);
    };
}

} // namespace

class TestEditorImages : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase_data() { addLayoutRows(); }
    void initTestCase() { QVERIFY(Associations::setUp()); }
    void init() { EditorWorld::useLayoutOfRow(); }

    // The desktop's editor edits the shown button's picture and saves: the
    // button takes it as one undoable step, and closing asks to save. The
    // work file is the window's own, outside the data folder, which the
    // round trip leaves as it was: in the suite's layout the next start
    // still shows the user's own tool sets.
    void editorRoundTrip()
    {
        ImageWorld w;
        QVERIFY(w.ok);
        QVERIFY(w.associations.registerEditor(QStringLiteral("edit")));
        const QStringList dataBefore = w.world.entriesBelowData();
        const QImage before = w.buttonImage(1);
        w.show(1);
        click(w.paint());
        QTRY_COMPARE_WITH_TIMEOUT(w.buttonImage(1).pixel(0, 0), red, 5000);
        QCOMPARE(w.buttonImage(1).pixel(2, 0), red);
        QCOMPARE(w.buttonImage(1).pixel(3, 0), before.pixel(3, 0));
        QCOMPARE(w.buttonImage(0), w.world.form->model()->button(0).image);
        // The editor got the work file as one argument.
        const QStringList log = w.associations.logLines();
        QCOMPARE(log.size(), 2);
        QCOMPARE(log[0], QStringLiteral("edit"));
        const QString workFile = w.associations.workFiles().value(0);
        QVERIFY2(QFileInfo(workFile).fileName() == QLatin1String("worktool-1.bmp"), qPrintable(workFile));
        QVERIFY(!workFile.startsWith(w.world.path(QString())));
        QVERIFY(w.form->imagesEdited());
        QCOMPARE(w.world.entriesBelowData(), dataBefore);

        w.form->undoStack()->undo();
        QCOMPARE(w.buttonImage(1), before);
        w.form->undoStack()->redo();
        QCOMPARE(w.buttonImage(1).pixel(0, 0), red);

        {
            BoxAnswerer boxes({QStringLiteral("No")});
            w.form->close();
            QCOMPARE(boxes.seen.size(), 1);
            QCOMPARE(boxes.seen[0].kind, QStringLiteral("modal"));
        }
        w.world.form.reset();
        QVERIFY(!QFileInfo::exists(workFile)); // it went with the window
        QVERIFY(w.world.start());
        auto *sets = control<QListWidget>(w.world.form.get(), "FileList");
        if (w.world.windowsLayout()) {
            QCOMPARE(sets->count(), 1);
            QVERIFY(sets->item(0)->text().startsWith(QLatin1String("MINE.BMP\t")));
            QCOMPARE(w.world.entriesBelowData(), dataBefore);
        } else {
            QCOMPARE(sets->count(), 14);
        }
    }

    // Every send has a work file of its own, and a save reaches only the
    // button that was sent: a second send while the first editor is still
    // open, a second window sending pictures of its own, and a work file
    // written after its editor ended change no other button.
    void eachSendHasItsOwnWorkFile()
    {
        ImageWorld w;
        QVERIFY(w.ok);
        const QImage first = w.buttonImage(0);
        const QImage second = w.buttonImage(1);
        // Button 0 goes to an editor the user keeps open for a while.
        QVERIFY(w.associations.registerEditor(QStringLiteral("slow-edit"), 1500));
        w.show(0);
        click(w.paint());
        // Button 1 goes to another that saves at once.
        QVERIFY(w.associations.registerEditor(QStringLiteral("edit")));
        w.show(1);
        click(w.paint());
        QTRY_COMPARE_WITH_TIMEOUT(w.buttonImage(1).pixel(0, 0), red, 5000);
        QCOMPARE(w.buttonImage(0), first);
        // Then the first editor saves: into button 0, and only there.
        QTRY_COMPARE_WITH_TIMEOUT(w.buttonImage(0).pixel(0, 0), red, 5000);
        QCOMPARE(w.buttonImage(0).pixel(5, 5), first.pixel(5, 5));
        QCOMPARE(w.buttonImage(1).pixel(5, 5), second.pixel(5, 5));
        QCOMPARE(w.form->undoStack()->count(), 2);
        const QStringList files = w.associations.workFiles();
        QCOMPARE(files.size(), 2);
        QVERIFY(files[0] != files[1]);

        // Both editors have ended: a later write to their files is nobody's
        // save.
        QTest::qWait(300);
        QImage other(18, 17, QImage::Format_RGB32);
        other.fill(qRgb(0, 255, 0));
        QVERIFY(other.save(files[1], "BMP"));
        QTest::qWait(600);
        QCOMPARE(w.buttonImage(1).pixel(10, 10), second.pixel(10, 10));
        QCOMPARE(w.form->undoStack()->count(), 2);

        // A second window on the same toolbar sends its own button 0 while
        // this window's editor for button 2 is still open.
        QVERIFY(w.associations.registerEditor(QStringLiteral("slow-quit"), 1500));
        w.show(2);
        click(w.paint());
        const QImage third = w.buttonImage(2);
        QVERIFY(w.associations.registerEditor(QStringLiteral("edit")));
        auto beside = w.world.startAnother(w.toolbar);
        QVERIFY(beside);
        click(beside->form->panel()->TBtn(0));
        click(control<QToolButton>(beside->form.get(), "PBrushCommand"));
        QTRY_COMPARE_WITH_TIMEOUT(beside->form->model()->button(0).image.pixel(0, 0), red, 5000);
        QTest::qWait(2000); // the first window's editor ends meanwhile
        QCOMPARE(w.buttonImage(2), third);
        QCOMPARE(w.form->undoStack()->count(), 2);
        beside->form.reset();
    }

    // An editor that hands its file to a running copy keeps its watch; an
    // undone picture from it does not come back when the work folder
    // changes later.
    void undoneRoundTripStaysUndone()
    {
        ImageWorld w;
        QVERIFY(w.ok);
        QVERIFY(w.associations.registerEditor(QStringLiteral("handoff"), 300));
        const QImage before = w.buttonImage(0);
        w.show(0);
        click(w.paint());
        QTRY_COMPARE_WITH_TIMEOUT(w.buttonImage(0).pixel(0, 0), red, 5000);
        w.form->undoStack()->undo();
        QCOMPARE(w.buttonImage(0), before);
        const QString folder = QFileInfo(w.associations.workFiles().value(0)).path();
        QVERIFY(testsupport::writeBytes(folder + QStringLiteral("/unrelated.txt"), "x"));
        QFile::remove(folder + QStringLiteral("/unrelated.txt"));
        QTest::qWait(600);
        QCOMPARE(w.buttonImage(0), before);
        QCOMPARE(w.form->undoStack()->index(), 0);
    }

    // An editor that exits at once without touching the file changes
    // nothing. It may have handed the picture to a copy of itself already
    // running, so closing asks only whether to close anyway.
    void editorThatChangesNothing()
    {
        ImageWorld w;
        QVERIFY(w.ok);
        QVERIFY(w.associations.registerEditor(QStringLiteral("unchanged")));
        const QList<ToolbarButton> before = w.form->model()->buttons();
        w.show(0);
        click(w.paint());
        QTRY_VERIFY_WITH_TIMEOUT(!w.associations.logLines().isEmpty(), 5000);
        QTest::qWait(500);
        QCOMPARE(w.form->model()->buttons(), before);
        QCOMPARE(w.form->undoStack()->count(), 0);
        BoxAnswerer boxes({QStringLiteral("Yes")});
        w.form->close();
        QCOMPARE(boxes.seen.size(), 1);
        QVERIFY(boxes.seen[0].text.startsWith(QStringLiteral("The image editor still has a picture")));
        QVERIFY(!w.form->isVisible());
    }

    // Closing while an outside editor still has a button's picture open
    // asks first: No keeps the window, and the picture the editor saves
    // later comes back into its button; once the editor has ended, closing
    // asks only about the unsaved edits. Yes closes.
    void closingWhileAnEditorHasAPicture()
    {
        ImageWorld w;
        QVERIFY(w.ok);
        QVERIFY(w.associations.registerEditor(QStringLiteral("slow-edit"), 1500));
        w.show(1);
        click(w.paint());
        QTRY_VERIFY_WITH_TIMEOUT(!w.associations.logLines().isEmpty(), 5000);
        {
            BoxAnswerer boxes({QStringLiteral("No")});
            w.form->close();
            QCOMPARE(boxes.seen.size(), 1);
            QCOMPARE(boxes.seen[0].kind, QStringLiteral("question"));
            QCOMPARE(boxes.seen[0].text,
                     QStringLiteral("The image editor still has a picture of this toolbar open. Close anyway?"));
            QCOMPARE(boxes.seen[0].buttons, (QStringList{QStringLiteral("Yes"), QStringLiteral("No")}));
            QVERIFY(w.form->isVisible());
        }
        QTRY_COMPARE_WITH_TIMEOUT(w.buttonImage(1).pixel(0, 0), red, 5000);
        // The editor has ended: its file is no longer anybody's.
        QTRY_COMPARE_WITH_TIMEOUT(w.world.form->findChildren<QObject *>(QStringLiteral("ImageEditorProcess")).size(), 0,
                                  5000);
        {
            BoxAnswerer boxes({QStringLiteral("No")});
            w.form->close();
            QCOMPARE(boxes.seen.size(), 1);
            QCOMPARE(boxes.seen[0].kind, QStringLiteral("modal"));
            QVERIFY(!w.form->isVisible());
        }

        ImageWorld again;
        QVERIFY(again.ok);
        QVERIFY(again.associations.registerEditor(QStringLiteral("slow-quit"), 3000));
        again.show(0);
        click(again.paint());
        QTRY_VERIFY_WITH_TIMEOUT(!again.associations.logLines().isEmpty(), 5000);
        BoxAnswerer boxes({QStringLiteral("Yes")});
        again.form->close();
        QCOMPARE(boxes.seen.size(), 1);
        QVERIFY(!again.form->isVisible());
    }

    // An editor that cannot be started (its entry's working folder is gone)
    // is named in a message with the reason; nothing changes, and its work
    // file is not watched.
    void editorThatCannotStart()
    {
        ImageWorld w;
        QVERIFY(w.ok);
        const QByteArray gone = w.world.path(QStringLiteral("gone")).toUtf8();
        QVERIFY(w.associations.registerEditor(QStringLiteral("edit"), 0, "Path=" + gone + "\n"));
        const QList<ToolbarButton> before = w.form->model()->buttons();
        BoxAnswerer boxes({QStringLiteral("OK")});
        w.show(0);
        click(w.paint());
        QTRY_COMPARE(boxes.seen.size(), 1);
        QCOMPARE(boxes.seen[0].kind, QStringLiteral("warning"));
        QVERIFY2(boxes.seen[0].text.startsWith(QStringLiteral("The image editor \"Stand-in Paint\" could not be started.")),
                 qPrintable(boxes.seen[0].text));
        QVERIFY2(boxes.seen[0].text.contains(QString::fromUtf8(gone)), qPrintable(boxes.seen[0].text));
        QVERIFY(w.associations.logLines().isEmpty());
        QCOMPARE(w.form->model()->buttons(), before);
        QCOMPARE(w.form->undoStack()->count(), 0);
    }

    // An editor that hands the file to a copy already running exits before
    // the user has edited anything; the copy's save later still reaches the
    // button that was sent, wherever it has moved to meanwhile, and a button
    // deleted meanwhile gives its picture to the single image instead.
    void editedPictureFollowsItsButton()
    {
        ImageWorld w;
        QVERIFY(w.ok);
        QVERIFY(w.associations.registerEditor(QStringLiteral("handoff"), 800));
        const QImage sent = w.buttonImage(2);
        w.show(2);
        click(w.paint());
        // Button 2 moves to the front before the picture comes back.
        QTest::keyClick(w.form->panel()->TBtn(2), Qt::Key_Left, Qt::ControlModifier);
        QTest::keyClick(w.form->panel()->TBtn(1), Qt::Key_Left, Qt::ControlModifier);
        QCOMPARE(w.buttonImage(0), sent);
        QTRY_COMPARE_WITH_TIMEOUT(w.buttonImage(0).pixel(0, 0), red, 5000);
        QCOMPARE(w.buttonImage(0).pixel(5, 5), sent.pixel(5, 5));
        QVERIFY(w.buttonImage(1).pixel(0, 0) != red);
        QVERIFY(w.buttonImage(2).pixel(0, 0) != red);

        // Sent again, then deleted before the picture comes back.
        const int buttonsBefore = w.form->model()->count();
        w.show(1);
        click(w.paint());
        QTest::keyClick(w.form->panel()->TBtn(1), Qt::Key_Delete);
        QCOMPARE(w.form->model()->count(), buttonsBefore - 1);
        // The single image now carries the edited picture onto the toolbar.
        QTRY_COMPARE_WITH_TIMEOUT(w.singleImage().pixel(0, 0), red, 5000);
        QCOMPARE(control<QLineEdit>(w.form, "SingleFileName")->text(), w.associations.workFiles().value(1));
        for (int i = 0; i < w.form->model()->count(); ++i)
            QVERIFY2(i == 0 || w.buttonImage(i).pixel(0, 0) != red, "the picture went to another button");
    }

    // A tool dropped on the editor's button comes back as the single image,
    // never into a toolbar button.
    void droppedToolComesBackAsSingleImage()
    {
        ImageWorld w;
        QVERIFY(w.ok);
        QVERIFY(w.associations.registerEditor(QStringLiteral("edit")));
        const QList<ToolbarButton> before = w.form->model()->buttons();
        w.show(1);
        QMimeData *payload = NewDragPayload(DragKind::Tool, 0, DragTokenOf(w.form));
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, payload, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w.paint(), &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, payload, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w.paint(), &drop);
        QVERIFY(drop.isAccepted());
        delete payload;
        auto *name = control<QLineEdit>(w.form, "SingleFileName");
        QTRY_COMPARE_WITH_TIMEOUT(control<QLabel>(w.form, "SingleFileImage")->pixmap().toImage().pixel(0, 0), red, 5000);
        QCOMPARE(name->text(), w.associations.workFiles().value(0));
        QCOMPARE(w.form->model()->buttons(), before);
        QVERIFY(!w.form->imagesEdited());
    }

    // With no editor registered the built-in one opens; Cancel changes
    // nothing, and a pixel painted there comes back like an external edit.
    void builtInEditorWhenNoneIsRegistered()
    {
        ImageWorld w;
        QVERIFY(w.ok);
        const QList<ToolbarButton> before = w.form->model()->buttons();
        w.show(0);
        {
            BoxAnswerer cancel({QStringLiteral("Cancel")});
            click(w.paint());
            QCOMPARE(cancel.seen.size(), 1);
            QCOMPARE(cancel.seen[0].kind, QStringLiteral("PixelEditorDialog"));
            QCOMPARE(w.form->model()->buttons(), before);
        }

        BoxAnswerer ok({QStringLiteral("OK")});
        ok.whenShown = [] {
            auto *dialog = qobject_cast<PixelEditorDialog *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            // Pencil at the first cell with the first colour swatch (black).
            QWidget *canvas = nullptr;
            for (QWidget *child : dialog->findChildren<QWidget *>())
                if (child->accessibleName().startsWith(QStringLiteral("Picture")))
                    canvas = child;
            QVERIFY(canvas);
            canvas->setFocus();
            QTest::keyClick(canvas, Qt::Key_Space);
        };
        click(w.paint());
        QCOMPARE(ok.seen.size(), 1);
        QCOMPARE(w.form->undoStack()->count(), 1);
        QVERIFY(w.buttonImage(0) != before[0].image);
        QCOMPARE(w.buttonImage(1), before[1].image);
        QVERIFY(w.form->imagesEdited());
    }

    // The built-in editor on a tool or the single image edits the 18 x 17
    // block a button takes of it, at (3, 2), and puts it back there; OK
    // without a change changes nothing.
    void builtInEditorEditsTheButtonsBlock()
    {
        ImageWorld w;
        QVERIFY(w.ok);
        auto *tools = control<AvailableToolPanel>(w.form, "AvailableToolPanel");
        const QImage tool = tools->imgBtn(0)->image();
        auto *name = control<QLineEdit>(w.form, "SingleFileName");
        const QString nameBefore = name->text();
        const QImage singleBefore = w.singleImage();
        const auto dropTool = [&] {
            QMimeData *payload = NewDragPayload(DragKind::Tool, 0, DragTokenOf(w.form));
            QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, payload, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(w.paint(), &enter);
            QDropEvent drop(QPointF(5, 5), Qt::CopyAction, payload, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(w.paint(), &drop);
            delete payload;
        };
        QImage shown;
        {
            BoxAnswerer ok({QStringLiteral("OK")});
            ok.whenShown = [&shown] {
                if (auto *dialog = qobject_cast<PixelEditorDialog *>(QApplication::activeModalWidget()))
                    shown = dialog->image();
            };
            dropTool();
            QTRY_COMPARE(ok.seen.size(), 1);
        }
        QCOMPARE(shown, ButtonImageOfTool(tool).convertToFormat(QImage::Format_RGB32));
        QCOMPARE(name->text(), nameBefore);
        QCOMPARE(w.singleImage(), singleBefore);

        BoxAnswerer paint({QStringLiteral("OK")});
        paint.whenShown = [] {
            auto *dialog = qobject_cast<PixelEditorDialog *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            for (QWidget *child : dialog->findChildren<QWidget *>())
                if (child->accessibleName().startsWith(QStringLiteral("Picture"))) {
                    child->setFocus();
                    QTest::keyClick(child, Qt::Key_Space); // black at the block's first pixel
                }
        };
        dropTool();
        QTRY_COMPARE(paint.seen.size(), 1);
        // The single image is the whole tool with that one pixel changed.
        QTRY_VERIFY(!name->text().isEmpty() && name->text() != nameBefore);
        const QImage edited = ReadPictureFile(name->text()).convertToFormat(QImage::Format_RGB32);
        QCOMPARE(edited.size(), tool.size());
        QCOMPARE(edited.pixel(3, 2), qRgb(0, 0, 0));
        QImage expected = tool.convertToFormat(QImage::Format_RGB32);
        expected.setPixel(3, 2, qRgb(0, 0, 0));
        QCOMPARE(edited, expected);
        QVERIFY(!w.form->imagesEdited());
    }

    // The start image (onetool.bmp of the toolbar folder) is copied to
    // worktool.bmp beside it, in the letter case the folder's files have,
    // and the single image names that copy.
    void startImage()
    {
        EditorWorld world;
        const QString folder = world.toolbarFolder();
        const QString def = world.file(folder + QStringLiteral("/mine"), QStringLiteral("a.def"));
        QVERIFY(writeToolbar(def, QStringLiteral("Alpha"), {QStringLiteral("1,H=A,Alpha,")}));
        QImage start(24, 22, QImage::Format_RGB32);
        start.fill(qRgb(0, 0, 200));
        QVERIFY(start.save(world.file(folder, QStringLiteral("onetool.bmp")), "BMP"));
        if (world.windowsLayout())
            QVERIFY(testsupport::writeBytes(world.file(folder, QStringLiteral("worktool.bmp")), "an old work file"));
        QVERIFY(world.writeSettings(def));
        ToolBarForm *form = world.start();
        QVERIFY(form);
        const QString name = control<QLineEdit>(form, "SingleFileName")->text();
        QCOMPARE(name, onDisk(world.file(folder, QStringLiteral("worktool.bmp"))));
        QCOMPARE(readBytes(name), readBytes(world.file(folder, QStringLiteral("onetool.bmp"))));
        QCOMPARE(twoSpellings(folder), QString());
        QCOMPARE(twoSpellings(world.dataPath()), QString());
    }

    // A picture file chosen in the dialog becomes the single image. A file
    // the suite cannot find by its bare name is offered for copying into the
    // data folder; a refused copy, and a file that is no picture, leave the
    // slot empty.
    void singleImageFile_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("answers"); // after the dialog's Open
        QTest::addColumn<bool>("taken");
        QTest::addColumn<bool>("copied");
        QTest::newRow("copy accepted") << "Star.PNG" << QStringList{"OK"} << true << true;
        QTest::newRow("copy refused") << "Star.PNG" << QStringList{"Cancel"} << false << false;
        QTest::newRow("not a picture") << "notes.bmp" << QStringList{"OK"} << false << false;
        QTest::newRow("truncated bitmap") << "short.bmp" << QStringList{"OK"} << false << false;
        QTest::newRow("100 MB file") << "huge.bmp" << QStringList{"OK"} << false << false;
    }
    void singleImageFile()
    {
        QFETCH(QString, file);
        QFETCH(QStringList, answers);
        QFETCH(bool, taken);
        QFETCH(bool, copied);
        ImageWorld w;
        QVERIFY(w.ok);
        const QString folder = w.world.path(QStringLiteral("pictures"));
        QVERIFY(QDir().mkpath(folder));
        const QString path = folder + u'/' + file;
        QImage star(32, 32, QImage::Format_RGB32);
        star.fill(qRgb(0, 0, 255));
        star.setPixel(3, 2, red);
        if (file == QLatin1String("Star.PNG"))
            QVERIFY(star.save(path, "PNG"));
        else if (file == QLatin1String("notes.bmp"))
            QVERIFY(testsupport::writeBytes(path, "These are notes, not a picture.\n"));
        else if (file == QLatin1String("short.bmp"))
            QVERIFY(testsupport::writeBytes(path, EncodeBmp24(star).left(100)));
        else
            QVERIFY(sparseFile(path, 100LL * 1024 * 1024));

        BoxAnswerer boxes(QStringList{QStringLiteral("Open")} + answers);
        chooseInDialog(boxes, path);
        QElapsedTimer timer;
        timer.start();
        click(control<QToolButton>(w.form, "GetImageButton"));
        QVERIFY(timer.elapsed() < 5000);
        QVERIFY(boxes.seen.size() >= 2);
        QCOMPARE(boxes.seen[0].kind, QStringLiteral("QFileDialog"));
        QCOMPARE(boxes.seen[0].title, QStringLiteral("Get Button BitMap File"));

        auto *name = control<QLineEdit>(w.form, "SingleFileName");
        const QImage slot = control<QLabel>(w.form, "SingleFileImage")->pixmap().toImage();
        if (file == QLatin1String("Star.PNG")) {
            QCOMPARE(boxes.seen[1].kind, QStringLiteral("modal"));
            QCOMPARE(boxes.seen[1].text, QStringLiteral("Copy this file to the KOR Install Directory?"));
        } else {
            QCOMPARE(boxes.seen[1].kind, QStringLiteral("warning"));
        }
        QCOMPARE(name->text(), taken ? path : QString());
        QCOMPARE(slot.pixel(12, 11), taken ? qRgb(0, 0, 255) : DefaultImage().scaled(24, 22).pixel(12, 11));
        QCOMPARE(QFileInfo::exists(w.world.dataPath() + u'/' + file), copied);
        if (copied)
            QCOMPARE(sha1(w.world.dataPath() + u'/' + file), sha1(path));

        // A taken picture goes onto the toolbar by its block at (3, 2):
        // Insert in the name box adds it before the shown button.
        if (taken) {
            const int count = w.form->model()->count();
            w.show(1);
            name->setFocus();
            QTest::keyClick(name, Qt::Key_Insert);
            QCOMPARE(w.form->model()->count(), count + 1);
            QCOMPARE(w.buttonImage(1).pixel(0, 0), red);
            QCOMPARE(w.buttonImage(1).pixel(1, 1), qRgb(0, 0, 255));
        }
    }

    // A file already in the data folder is taken without the prompt; a
    // cancelled dialog changes nothing.
    void singleImageWithoutPrompt()
    {
        ImageWorld w;
        QVERIFY(w.ok);
        const QString path = w.world.dataPath() + QStringLiteral("/here.png");
        QImage picture(18, 17, QImage::Format_RGB32);
        picture.fill(qRgb(0, 128, 0));
        QVERIFY(picture.save(path, "PNG"));
        auto *name = control<QLineEdit>(w.form, "SingleFileName");
        const QString nameBefore = name->text();

        {
            BoxAnswerer cancel({QStringLiteral("Cancel")});
            click(control<QToolButton>(w.form, "GetImageButton"));
            QCOMPARE(cancel.seen.size(), 1);
            QCOMPARE(name->text(), nameBefore);
        }

        BoxAnswerer boxes;
        w.form->takeSingleImageFile(path);
        QCOMPARE(boxes.seen.size(), 0);
        QCOMPARE(name->text(), path);
    }

    // The "?" button's text, joined from its lines, each translatable.
    void helpText()
    {
        ImageWorld w;
        QVERIFY(w.ok);
        BoxAnswerer boxes({QStringLiteral("OK")});
        click(control<QPushButton>(w.form, "Command3D1"));
        QCOMPARE(boxes.seen.size(), 1);
        QCOMPARE(boxes.seen[0].kind, QStringLiteral("information"));
        QCOMPARE(boxes.seen[0].title, w.form->windowTitle());
        QCOMPARE(boxes.seen[0].text,
                 QStringLiteral("Configure Toolbars   Version 4.02\r\n\r\n"
                                "Use Paintbrush or any bitmap editor\r\n"
                                "to design tools for the toolbar.\r\n\r\n"
                                "Tool dimensions can be:\r\n\r\n"
                                "18 Pixels - Width\r\n"
                                "17 Pixels - Height\r\n\r\n"
                                "Select the MSPaint Icon to automatically connect\r\n"
                                "to MSPaint with the currently selected bitmap from\r\n"
                                "the toolbar definition. Or drag a button from the\r\n"
                                "toolbar to the MSPaint icon. Or drag an image from\r\n"
                                "the SingleFileImage selector to the MSPaint icon."));
    }
};

QTEST_MAIN(TestEditorImages)
#include "tst_editor_images.moc"
