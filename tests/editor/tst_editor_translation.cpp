// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The window in a translated install: every text it shows or speaks comes
// from the message pool (walked with a pool in which each id says which it
// is), in the window and in its dialogs (the merge question, the conflicts,
// the history, the lock's note), and a translation longer than the English
// text gets the room it needs (a pseudo-translation 40 % longer, with
// accents). Run at scale 1 and, as a second test, at scale 2.

#include "editor_harness.h"
#include "editor/attributes/attribute_rules.h"
#include "editor/chooser/archive_dialogs.h"
#include "editor/disk_change_dialogs.h"
#include "editor/lock_wait_note.h"
#include "editor/model/toolbar_document.h"
#include "editor/model/toolbar_merge.h"
#include "editor/report/folder_report_dialog.h"
#include "editor/room_for_texts.h"
#include "editor/sources/available_tool_panel.h"
#include "editor/sources/pixel_editor_dialog.h"
#include "editor/versions/conflict_dialog.h"
#include "editor/versions/history_dialog.h"
#include "messages/pool_translator.h"
#include "toolbars/toolbar_history.h"
#include "messages/screen_translation.h"
#include "toolbars/button_definition.h"
#include "toolbars/picture_file.h"

#include <QAccessible>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QProgressDialog>
#include <QRadioButton>
#include <QScreen>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTranslator>

using namespace editortest;

namespace {

const QStringList buttons = {QStringLiteral("1,H=/A,Alpha bubble,Alpha help"),
                             QStringLiteral("2,W=notepad,Bravo bubble,Bravo help")};

// Every id the program may use, in the suite's ranges and its own.
QStringList allMessageIds()
{
    QStringList ids;
    const auto range = [&](const char *family, int first, int last) {
        for (int n = first; n <= last; ++n)
            ids << QString::fromLatin1(family) + QStringLiteral("%1").arg(n, 5, 10, QChar(u'0'));
    };
    range("TBMM", 1, 99);
    range("TBMM", 900, 999);
    range("TBMX", 1, 99);
    range("TBMX", 900, 999);
    range("TBMW", 1, 599);
    range("TBMD", 1, 799);
    return ids;
}

// The mark a text of the marked pool carries.
const QString Mark = QStringLiteral("\u00a7");

bool writePool(const QString &path, const QList<std::pair<QString, QString>> &entries)
{
    QStringEncoder encoder("windows-1252");
    QByteArray ini = "[PALIX]\r\n";
    for (const auto &[id, text] : entries)
        ini += id.toLatin1() + '=' + QByteArray(encoder(text)) + "\r\n";
    return testsupport::writeBytes(path, ini);
}

// A text as a longer language has it: 40 % longer, with accents; access
// keys and placeholders as they were.
QString pseudo(const QString &english)
{
    static const QString plain = QStringLiteral("aeiouAEIOUcn");
    static const QString accented = QStringLiteral("\u00e1\u00e9\u00ee\u00f6\u00fc\u00c1\u00c9\u00ce\u00d6\u00dc\u00e7\u00f1");
    QString text = english;
    for (QChar &c : text) {
        const qsizetype at = plain.indexOf(c);
        if (at >= 0)
            c = accented[at];
    }
    const int extra = std::max(2, int(english.size() * 4 / 10));
    return text + u' ' + QString(extra - 1, QChar(u'\u00fe'));
}

// Records the English texts of the window's own ids as the window is built.
class RecordingTranslator : public QTranslator
{
public:
    QMap<QString, QString> texts;
    QString translate(const char *, const char *sourceText, const char *disambiguation, int) const override
    {
        if (PoolTranslator::isMessageId(disambiguation))
            const_cast<RecordingTranslator *>(this)->texts.insert(QString::fromLatin1(disambiguation),
                                                                  QString::fromUtf8(sourceText));
        return {};
    }
    bool isEmpty() const override { return false; }
};

// What a widget shows or speaks, as (what, text).
QList<std::pair<QString, QString>> textsOf(QWidget *w)
{
    QList<std::pair<QString, QString>> texts;
    if (auto *b = qobject_cast<QAbstractButton *>(w))
        texts.append({QStringLiteral("caption"), b->text()});
    if (auto *l = qobject_cast<QLabel *>(w))
        texts.append({QStringLiteral("caption"), l->text()});
    if (auto *g = qobject_cast<QGroupBox *>(w))
        texts.append({QStringLiteral("title"), g->title()});
    texts.append({QStringLiteral("tooltip"), w->toolTip()});
    if (QAccessibleInterface *a = QAccessible::queryAccessibleInterface(w)) {
        texts.append({QStringLiteral("name"), a->text(QAccessible::Name)});
        texts.append({QStringLiteral("description"), a->text(QAccessible::Description)});
    }
    return texts;
}

// The window's children that a user sees or a screen reader reaches (Qt's
// own parts of a list or a scroll area left out; with inScrollAreas, what a
// scroll area shows in its viewport is taken as the window's own).
QList<QWidget *> controlsOf(QWidget *window, bool inScrollAreas = false)
{
    QList<QWidget *> controls;
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (w->isHidden() || !w->isVisibleTo(window))
            continue;
        bool qtPart = false;
        for (QWidget *p = w; p && p != window; p = p->parentWidget())
            qtPart = qtPart
                     || (p->objectName().startsWith(QLatin1String("qt_"))
                         && (p == w || !inScrollAreas || p->objectName() != u"qt_scrollarea_viewport"))
                     || p->inherits("QScrollBar") || p->inherits("QHeaderView");
        if (!qtPart)
            controls.append(w);
    }
    return controls;
}

// Runs act on the modal dialog once it is up, then closes it if act did
// not: for the dialogs that run their own event loop.
void whenModal(std::function<void(QWidget *)> act)
{
    auto *poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, act] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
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

// A merge with a conflict of each kind: the description, a button changed
// on both sides, and a button changed on one side and deleted on the other.
ToolbarMerge conflictingMerge(const ToolbarVersion &base)
{
    ToolbarVersion mine = base;
    ToolbarVersion theirs = base;
    mine.header.DESC = QStringLiteral("Mine");
    theirs.header.DESC = QStringLiteral("Theirs");
    mine.buttons[0].definition = QStringLiteral("1,H=/A,Mine bubble,");
    theirs.buttons[0].definition = QStringLiteral("1,H=/A,Theirs bubble,");
    mine.buttons[1].definition = QStringLiteral("2,W=notepad,Changed bubble,");
    theirs.buttons.removeAt(1);
    return MergeToolbars(base, mine, theirs);
}

// Two saves of the shown toolbar, each with another first bubble help, so
// that its history keeps two versions.
bool saveTwice(ToolBarForm *form, const QString &definition)
{
    BoxAnswerer saved; // the note that says the save was made
    for (const QString &bubble : {QStringLiteral("Charlie bubble"), QStringLiteral("Delta bubble")}) {
        click(form->panel()->TBtn(0));
        typeInto(control<QLineEdit>(form, "BubbleHelp"), bubble);
        click(control<QPushButton>(form, "Command1"));
        if (!testsupport::readBytes(definition).contains(bubble.toLatin1()))
            return false;
    }
    return true;
}

// The controls of a dialog a screen reader reaches by name: buttons, lists,
// bars and the named ones.
QList<QWidget *> namedControlsOf(QWidget *dialog)
{
    QList<QWidget *> named;
    for (QWidget *w : controlsOf(dialog, true))
        if (qobject_cast<QAbstractButton *>(w) || qobject_cast<QAbstractScrollArea *>(w)
            || qobject_cast<QProgressBar *>(w) || !w->objectName().isEmpty())
            named.append(w);
    return named;
}

} // namespace

class TestEditorTranslation : public QObject
{
    Q_OBJECT

private slots:
    // With every id replaced by a marked text, nothing the window shows or
    // speaks is left unmarked but user data (descriptions, helps, file
    // names), and the texts that are not looked up: the window's title, the
    // type names and samples, the "?" and the dialog buttons Qt translates.
    void everyTextComesFromThePool()
    {
        EditorWorld world;
        const QString aDef = world.fallbackFolder() + QStringLiteral("/a.def");
        const QString bDef = world.fallbackFolder() + QStringLiteral("/b.def");
        QVERIFY(writeToolbar(aDef, QStringLiteral("Alpha"), buttons));
        // A second toolbar whose strip is cut short, for the note over the
        // panel.
        QVERIFY(writeToolbar(bDef, QStringLiteral("Beta"), buttons));
        const QByteArray strip = testsupport::readBytes(stripBeside(bDef));
        QVERIFY(testsupport::writeBytes(stripBeside(bDef), strip.left(strip.size() / 2)));
        // A removed toolbar, for the Undo Remove list.
        QVERIFY(writeToolbar(world.fallbackFolder() + QStringLiteral("/c.def"), QStringLiteral("Gamma"), buttons));
        QVERIFY(QFile::rename(world.fallbackFolder() + QStringLiteral("/c.def"),
                              world.fallbackFolder() + QStringLiteral("/c.del")));
        QList<std::pair<QString, QString>> entries;
        for (const QString &id : allMessageIds())
            entries.append({id, Mark + id + QStringLiteral(" %1 %2 %3") + Mark});
        QVERIFY(writePool(world.dataPath() + QStringLiteral("/messagepool/mp-XX.ini"), entries));
        QVERIFY(world.writeSettings(QString(), QStringLiteral("XX")));
        ToolBarForm *form = world.start();
        QVERIFY(form);
        QVERIFY(world.values.MessagePoolFound);

        QStringList fixed = {QStringLiteral("Configure Toolbars"), QStringLiteral("?"), form->windowTitle(),
                             QStringLiteral("PALIX")};
        QStringList typeNames;
        FillActionTypes(typeNames);
        fixed += typeNames;
        QStringList userData = {QStringLiteral("Alpha"), QStringLiteral("Alpha bubble"), QStringLiteral("Alpha help"),
                                QStringLiteral("Bravo bubble"), QStringLiteral("/A"), QStringLiteral("Beta"),
                                QStringLiteral("\"Mine\""), QStringLiteral("\"Theirs\"")};
        const auto allowed = [&](QWidget *w, const QString &text) {
            if (text.trimmed().isEmpty() || text.contains(Mark) || fixed.contains(text) || userData.contains(text))
                return true;
            if (w->objectName() == u"TypeHelp" || text.contains(u'/')) // the sample; paths
                return true;
            if (w->objectName() == u"ToolBarList" || w->objectName() == u"FileList"
                || w->objectName() == u"Dir1")
                return false; // their own names must be marked; their items are checked below
            return false;
        };
        QStringList unmarked;
        const auto walk = [&](QWidget *window, bool inScrollAreas = false) {
            for (QWidget *w : controlsOf(window, inScrollAreas)) {
                auto *box = qobject_cast<QDialogButtonBox *>(w->parentWidget());
                if (box && box->standardButton(qobject_cast<QAbstractButton *>(w)) != QDialogButtonBox::NoButton)
                    continue; // Qt's own, in Qt's translation
                for (const auto &[what, text] : textsOf(w))
                    if (!allowed(w, text))
                        unmarked << QStringLiteral("%1 %2 (%3): %4")
                                        .arg(window->objectName(), w->objectName(), what, text);
            }
        };
        walk(form);

        // The remove list, open: its first row is ours, the others are the
        // toolbars' descriptions.
        click(control<QPushButton>(form, "removebutton"));
        auto *removeList = control<QListWidget>(form, "removebox");
        QVERIFY(removeList->isVisible());
        walk(form);
        QVERIFY2(removeList->item(0)->text().contains(Mark), qPrintable(removeList->item(0)->text()));
        QTest::keyClick(removeList, Qt::Key_Escape);

        // The Undo Remove list, open: its first row is ours, the others are
        // the removed toolbars' files.
        click(control<QPushButton>(form, "undobutton"));
        auto *undoList = control<QListWidget>(form, "undobox");
        QVERIFY(undoList->isVisible());
        QCOMPARE(undoList->count(), 2);
        walk(form);
        QVERIFY2(undoList->item(0)->text().contains(Mark), qPrintable(undoList->item(0)->text()));
        QTest::keyClick(undoList, Qt::Key_Escape);

        // The folder check's report.
        click(control<QPushButton>(form, "CheckFolderButton"));
        QTRY_VERIFY(form->folderReport() && form->folderReport()->isVisible());
        QTRY_VERIFY(control<QPushButton>(form->folderReport(), "RepairButton")->isEnabled());
        walk(form->folderReport());
        form->folderReport()->close();

        // The button menu and the tool menu.
        QStringList menuTexts;
        const auto readMenu = [&] {
            QTimer::singleShot(0, [&] {
                if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
                    for (QAction *a : menu->actions())
                        if (!a->isSeparator())
                            menuTexts << a->text();
                    menu->close();
                }
            });
        };
        readMenu();
        QContextMenuEvent onButton(QContextMenuEvent::Mouse, QPoint(2, 2), form->panel()->TBtn(0)->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(form->panel()->TBtn(0), &onButton);
        readMenu();
        QWidget *tool = control<AvailableToolPanel>(form, "AvailableToolPanel")->imgBtn(0);
        QContextMenuEvent onTool(QContextMenuEvent::Mouse, QPoint(2, 2), tool->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(tool, &onTool);
        // The toolbar list's menu: Export, Import, History.
        readMenu();
        QWidget *listArea = control<QListWidget>(form, "ToolBarList")->viewport();
        QContextMenuEvent onList(QContextMenuEvent::Mouse, QPoint(2, 2), listArea->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(listArea, &onList);
        QVERIFY(menuTexts.size() >= 13);
        for (const QString &text : std::as_const(menuTexts))
            if (!text.contains(Mark))
                unmarked << QStringLiteral("menu: ") + text;

        // The built-in pixel editor, with its colours.
        QImage picture(18, 17, QImage::Format_RGB32);
        picture.fill(Qt::red);
        PixelEditorDialog pixels(picture, form);
        pixels.setObjectName(QStringLiteral("PixelEditorDialog"));
        pixels.show();
        QVERIFY(pixels.windowTitle().contains(Mark));
        walk(&pixels);
        pixels.close();

        // The dialogs of two people working on one toolbar, and the lock's
        // note: what they show and speak, the dialog's own name included,
        // and a name on every control a screen reader reaches.
        const auto walkDialog = [&](QWidget *dialog) {
            walk(dialog, true);
            for (const auto &[what, text] : textsOf(dialog))
                if (!allowed(dialog, text))
                    unmarked << QStringLiteral("%1 (%2): %3").arg(dialog->objectName(), what, text);
            for (QWidget *w : namedControlsOf(dialog)) {
                QAccessibleInterface *a = QAccessible::queryAccessibleInterface(w);
                if (!a || a->text(QAccessible::Name).trimmed().isEmpty())
                    unmarked << QStringLiteral("%1 %2 %3: no name")
                                    .arg(dialog->objectName(), QLatin1String(w->metaObject()->className()),
                                         w->objectName());
            }
        };
        // The question about a toolbar changed on disk, with Merge.
        bool asked = false;
        whenModal([&](QWidget *box) {
            asked = true;
            walkDialog(box);
            if (!qobject_cast<QMessageBox *>(box)->text().contains(Mark))
                unmarked << QStringLiteral("DiskChangedBox: ") + qobject_cast<QMessageBox *>(box)->text();
        });
        QCOMPARE(AskAboutChangedFiles(form, world.values, true), DiskAnswer::Cancel);
        QVERIFY(asked);

        // The conflicts of a merge, one of each kind.
        const ToolbarMerge merge = conflictingMerge(form->document()->shownVersion());
        QCOMPARE(merge.conflicts.size(), 3);
        {
            ConflictDialog conflicts(world.values, merge, form);
            conflicts.show();
            QVERIFY(conflicts.findChild<QGroupBox *>(QStringLiteral("Conflict2"))->isVisibleTo(&conflicts));
            walkDialog(&conflicts);
            // A pool's text is one line: each line of a button's parts is a
            // text of its own, so a translation keeps the lines, and a text
            // with fewer placeholders (as the marked ones) loses no part.
            for (const char *part : {"MineText", "TheirsText"}) {
                const QString shown = control<QLabel>(conflicts.findChild<QGroupBox *>(QStringLiteral("Conflict1")),
                                                      part)->text();
                for (const QString &expected : {QStringLiteral("/A"), QStringLiteral(" bubble")})
                    QVERIFY2(shown.contains(expected), qPrintable(shown));
                QCOMPARE(shown.count(Mark), 8);
            }
        }

        // The history, after two saves that replaced the toolbar's files
        // (each with another bubble help), with a comparison made.
        QVERIFY(saveTwice(form, aDef));
        {
            HistoryDialog history(world.values, form->document(), aDef, form);
            history.show();
            auto *versions = control<QListWidget>(&history, "VersionList");
            QVERIFY2(versions->count() >= 2, qPrintable(QString::number(versions->count())));
            for (int i = 0; i < versions->count(); ++i) {
                const QString row = versions->item(i)->text();
                if (!row.contains(Mark))
                    unmarked << QStringLiteral("VersionList: ") + row;
                QVERIFY2(row.contains(QStringLiteral("Alpha")) && row.count(Mark) == 4, qPrintable(row));
            }
            versions->setCurrentRow(1);
            click(control<QPushButton>(&history, "CompareButton"));
            const QString differences = control<QPlainTextEdit>(&history, "Differences")->toPlainText();
            QVERIFY(!differences.isEmpty());
            for (const QString &line : differences.split(u'\n'))
                if (!line.contains(Mark))
                    unmarked << QStringLiteral("Differences: ") + line;
            walkDialog(&history);
        }

        // The reasons of the history come from the pool too: a kept version
        // that cannot be read, restored; a save whose replaced version
        // cannot be kept.
        {
            const QList<HistoryVersion> kept = ToolbarVersions(aDef);
            QVERIFY(!kept.isEmpty());
            HistoryDialog history(world.values, form->document(), aDef, form);
            history.show();
            control<QListWidget>(&history, "VersionList")->setCurrentRow(0);
            QVERIFY(testsupport::writeBytes(kept.first().file, "broken"));
            QString said;
            whenModal([&](QWidget *box) { said = qobject_cast<QMessageBox *>(box)->text(); });
            click(control<QPushButton>(&history, "RestoreVersionButton"));
            QVERIFY2(said.count(Mark) == 4, qPrintable(said)); // the message, and its reason within
        }
        {
            const bool hadState = qEnvironmentVariableIsSet("XDG_STATE_HOME");
            const QByteArray state = qgetenv("XDG_STATE_HOME");
            const QString blocked = world.dataPath() + QStringLiteral("/state-is-a-file");
            QVERIFY(testsupport::writeBytes(blocked, "x"));
            qputenv("XDG_STATE_HOME", QFile::encodeName(blocked));
            BoxAnswerer saved;
            click(form->panel()->TBtn(0));
            typeInto(control<QLineEdit>(form, "BubbleHelp"), QStringLiteral("Echo bubble"));
            click(control<QPushButton>(form, "Command1"));
            if (hadState)
                qputenv("XDG_STATE_HOME", state);
            else
                qunsetenv("XDG_STATE_HOME");
            auto *note = control<QLabel>(form, "DiskNote");
            QVERIFY(note->isVisible());
            QVERIFY2(note->text().count(Mark) == 4, qPrintable(note->text()));
        }

        // The note of a command that waits for the folder's lock.
        {
            LockWaitNote note(form, world.values, world.fallbackFolder());
            QVERIFY(note.wait().waiting(1000));
            auto *box = form->findChild<QProgressDialog *>(QStringLiteral("LockWaitBox"));
            QVERIFY(box && box->isVisible());
            walkDialog(box);
        }

        // The note over the panel about a strip cut short.
        control<QListWidget>(form, "ToolBarList")->setCurrentRow(1);
        auto *stripNote = control<QLabel>(form, "StripNote");
        QTRY_VERIFY(stripNote->isVisible());
        QVERIFY2(stripNote->text().contains(Mark), qPrintable(stripNote->text()));
        walk(form);
        QVERIFY2(unmarked.isEmpty(), qPrintable(unmarked.join(u'\n')));

        // The reasons given below the window speak the pool's language too.
        QString error;
        QVERIFY(ReadPictureBytes(QByteArray("not a picture"), QStringLiteral("x.png"), &error).isNull());
        QVERIFY2(error.contains(Mark), qPrintable(error));
        BoxAnswerer boxes({QStringLiteral("No")});
        form->close();
    }

    // A translation 40 % longer than the English text: no caption is
    // narrower than its text, and no two controls that stood apart in
    // English overlap; the window grows rather than cutting.
    void longerTranslationsGetRoom()
    {
        EditorWorld world;
        QVERIFY(writeToolbar(world.fallbackFolder() + QStringLiteral("/a.def"), QStringLiteral("Alpha"), buttons));
        QVERIFY(world.writeSettings(QString(), QStringLiteral("XX")));
        // The English texts: the window's own as it asks for them, the
        // suite's ids as the window shows them before the translation.
        RecordingTranslator recorder;
        QCoreApplication::installTranslator(&recorder);
        ToolBarForm *english = world.start();
        QCoreApplication::removeTranslator(&recorder);
        QVERIFY(english);
        QMap<QString, QString> texts = recorder.texts;
        for (const EditorTextRow &row : EditorTextRows) {
            auto *w = english->findChild<QWidget *>(QLatin1String(row.control));
            QVERIFY2(w, row.control);
            const QString shown = qstrcmp(row.property, "Caption") == 0
                                      ? w->property(CaptionProperty(w)).toString()
                                      : w->toolTip();
            if (!shown.isEmpty())
                texts.insert(QLatin1String(row.messageId), shown);
        }
        texts.insert(QStringLiteral("TBMD00501"), QStringLiteral("Check Folder..."));
        texts.insert(QStringLiteral("TBMM00903"), QStringLiteral("Full: a definition holds at most %1 characters."));
        QMap<QString, QRect> englishPlaces;
        const QList<QWidget *> englishControls = controlsOf(english);
        for (QWidget *w : englishControls)
            englishPlaces.insert(w->objectName(), QRect(w->mapTo(english, QPoint(0, 0)), w->size()));
        const QSize englishSize = english->size();
        for (QWidget *w : englishControls)
            QVERIFY2(MissingTextWidth(w) == 0, qPrintable(w->objectName() + QStringLiteral(" is cut in English")));

        QList<std::pair<QString, QString>> entries;
        for (auto it = texts.cbegin(); it != texts.cend(); ++it)
            entries.append({it.key(), pseudo(it.value())});
        QVERIFY(writePool(world.dataPath() + QStringLiteral("/messagepool/mp-XX.ini"), entries));
        BoxAnswerer boxes;
        ToolBarForm *form = world.start();
        QVERIFY(form);
        QVERIFY(world.values.MessagePoolFound);
        QCOMPARE(control<QPushButton>(form, "Command1")->text(), pseudo(QStringLiteral("Save Toolbar")));
        QCOMPARE(control<QCheckBox>(form, "ShowOption")->text(), pseudo(QStringLiteral("Show")));

        const QList<QWidget *> controls = controlsOf(form);
        QStringList faults;
        for (QWidget *w : controls) {
            if (const int missing = MissingTextWidth(w))
                faults << QStringLiteral("%1 lacks %2 px").arg(w->objectName()).arg(missing);
            if (!QRect(QPoint(0, 0), form->size()).contains(QRect(w->mapTo(form, QPoint(0, 0)), w->size())))
                faults << w->objectName() + QStringLiteral(" reaches out of the window");
        }
        // Siblings that stood apart in English stand apart.
        for (QWidget *a : controls)
            for (QWidget *b : controls) {
                if (a >= b || a->parentWidget() != b->parentWidget() || !englishPlaces.contains(a->objectName())
                    || !englishPlaces.contains(b->objectName()) || a->objectName().isEmpty()
                    || a->objectName() == b->objectName())
                    continue;
                const bool apart = !englishPlaces[a->objectName()].intersects(englishPlaces[b->objectName()]);
                if (apart && a->geometry().intersects(b->geometry()))
                    faults << a->objectName() + QStringLiteral(" overlaps ") + b->objectName();
            }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
        QVERIFY(form->width() > englishSize.width());
        // The note that comes when a field is full has its room too.
        pasteInto(control<QLineEdit>(form, "BubbleHelp"), QString(300, u'x'));
        auto *note = control<QLabel>(form, "LengthNote");
        QVERIFY(note->isVisible());
        QCOMPARE(note->text(), pseudo(QStringLiteral("Full: a definition holds at most %1 characters.")).arg(254));
        QCOMPARE(MissingTextWidth(note), 0);
        QVERIFY(QRect(QPoint(0, 0), form->size()).contains(QRect(note->mapTo(form, QPoint(0, 0)), note->size())));
        form->close();
    }

    // The dialogs of a merge and of the history, and the lock's note, with
    // texts 40 % longer: no caption is narrower than its text, no wrapped
    // text lower than its lines, and every control stays inside its dialog.
    void longerTranslationsGetRoomInTheDialogs()
    {
        EditorWorld world;
        const QString aDef = world.fallbackFolder() + QStringLiteral("/a.def");
        QVERIFY(writeToolbar(aDef, QStringLiteral("Alpha"), buttons));
        QVERIFY(world.writeSettings(QString(), QStringLiteral("XX")));
        const QList<std::pair<QString, QString>> english = {
            {QStringLiteral("TBMM00906"),
             QStringLiteral("This toolbar was changed on disk by another program since it was loaded.")},
            {QStringLiteral("TBMM00908"), QStringLiteral("Overwrite")},
            {QStringLiteral("TBMM00909"), QStringLiteral("Reload")},
            {QStringLiteral("TBMM00950"), QStringLiteral("Merge")},
            {QStringLiteral("TBMM00952"), QStringLiteral("You and another program both changed these parts of the "
                                                         "toolbar. Choose for each the version to keep; the other "
                                                         "changes are merged.")},
            {QStringLiteral("TBMM00953"), QStringLiteral("Keep mine")},
            {QStringLiteral("TBMM00954"), QStringLiteral("Take theirs")},
            {QStringLiteral("TBMM00955"), QStringLiteral("All mine")},
            {QStringLiteral("TBMM00956"), QStringLiteral("All theirs")},
            {QStringLiteral("TBMW00502"), QStringLiteral("Group: %1")},
            {QStringLiteral("TBMW00503"), QStringLiteral("Type and value: %1=%2")},
            {QStringLiteral("TBMW00504"), QStringLiteral("Bubble help: %1")},
            {QStringLiteral("TBMW00505"), QStringLiteral("Full help: %1")},
            {QStringLiteral("TBMM00958"), QStringLiteral("The description")},
            {QStringLiteral("TBMM00961"), QStringLiteral("(deleted)")},
            {QStringLiteral("TBMM00962"), QStringLiteral("Button %1")},
            {QStringLiteral("TBMM00964"), QStringLiteral("The versions of %1 that saves replaced, newest first.")},
            {QStringLiteral("TBMW00506"), QStringLiteral("%1, replaced by %2 (%3)")},
            {QStringLiteral("TBMW00507"), QStringLiteral("%1 buttons: %2")},
            {QStringLiteral("TBMM00966"), QStringLiteral("&Compare")},
            {QStringLiteral("TBMM00967"), QStringLiteral("&Restore")},
            {QStringLiteral("TBMM00920"),
             QStringLiteral("Waiting for the folder %1: another program is changing its toolbars.")},
            {QStringLiteral("TBMW00500"), QStringLiteral("Cancel")},
        };
        QList<std::pair<QString, QString>> entries;
        for (const auto &[id, text] : english)
            entries.append({id, pseudo(text)});
        QVERIFY(writePool(world.dataPath() + QStringLiteral("/messagepool/mp-XX.ini"), entries));
        ToolBarForm *form = world.start();
        QVERIFY(form);
        QVERIFY(world.values.MessagePoolFound);
        QVERIFY(saveTwice(form, aDef));

        QStringList faults;
        const auto check = [&](QWidget *dialog) {
            const QRect inside(QPoint(0, 0), dialog->size());
            // No larger than the screen, or than its least size where that
            // is larger still (a screen of few pixels).
            const QSize screen =
                form->screen()->availableGeometry().size().expandedTo(dialog->minimumSizeHint());
            if (dialog->width() > screen.width() || dialog->height() > screen.height())
                faults << QStringLiteral("%1 is %2 x %3, the screen %4 x %5")
                              .arg(dialog->objectName())
                              .arg(dialog->width())
                              .arg(dialog->height())
                              .arg(screen.width())
                              .arg(screen.height());
            for (QWidget *w : controlsOf(dialog, true)) {
                const QString name = QStringLiteral("%1 %2 %3").arg(
                    dialog->objectName(), QLatin1String(w->metaObject()->className()), w->objectName());
                if (const int missing = MissingTextWidth(w))
                    faults << QStringLiteral("%1 lacks %2 px").arg(name).arg(missing);
                auto *label = qobject_cast<QLabel *>(w);
                if (label && label->wordWrap() && !label->text().isEmpty()
                    && label->heightForWidth(label->width()) > label->height())
                    faults << QStringLiteral("%1 lacks %2 px of height")
                                  .arg(name)
                                  .arg(label->heightForWidth(label->width()) - label->height());
                // What a scroll area shows may lie beyond its view.
                bool scrolled = false;
                for (QWidget *p = w->parentWidget(); p && p != dialog; p = p->parentWidget())
                    scrolled = scrolled || p->objectName() == u"qt_scrollarea_viewport";
                if (!scrolled && !inside.contains(QRect(w->mapTo(dialog, QPoint(0, 0)), w->size())))
                    faults << name + QStringLiteral(" reaches out of the dialog");
            }
        };
        const auto settled = [](QWidget *dialog) {
            // Laid out as shown: the pending layout requests done.
            QApplication::processEvents();
            QTest::qWait(20);
            return dialog;
        };

        bool asked = false;
        whenModal([&](QWidget *box) {
            asked = true;
            QCOMPARE(control<QPushButton>(box, "MergeButton")->text(), pseudo(QStringLiteral("Merge")));
            check(settled(box));
        });
        QCOMPARE(AskAboutChangedFiles(form, world.values, true), DiskAnswer::Cancel);
        QVERIFY(asked);
        {
            ConflictDialog conflicts(world.values, conflictingMerge(form->document()->shownVersion()), form);
            conflicts.show();
            QCOMPARE(control<QRadioButton>(&conflicts, "TheirsChoice0")->text(), pseudo(QStringLiteral("Take theirs")));
            check(settled(&conflicts));
        }
        {
            HistoryDialog history(world.values, form->document(), aDef, form);
            history.show();
            QVERIFY(control<QListWidget>(&history, "VersionList")->count() >= 2);
            check(settled(&history));
            // A row of the list, its pictures and its texts, is seen whole
            // where the screen has the room.
            auto *versions = control<QListWidget>(&history, "VersionList");
            const int rowWidth = versions->sizeHintForColumn(0);
            if (rowWidth > versions->viewport()->width()
                && history.width() < form->screen()->availableGeometry().width())
                faults << QStringLiteral("a row of VersionList lacks %1 px")
                              .arg(rowWidth - versions->viewport()->width());
        }
        // The lock's note, also for a folder of a long name: it stays on
        // the screen, its text wrapped.
        for (const QString &folder : {world.fallbackFolder(), world.fallbackFolder() + QStringLiteral("/a folder of a long name").repeated(8)}) {
            LockWaitNote note(form, world.values, folder);
            QVERIFY(note.wait().waiting(1000));
            auto *box = form->findChild<QProgressDialog *>(QStringLiteral("LockWaitBox"));
            QVERIFY(box && box->isVisible());
            QCOMPARE(control<QPushButton>(box, "LockWaitCancel")->text(), pseudo(QStringLiteral("Cancel")));
            check(settled(box));
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
        BoxAnswerer boxes;
        form->close();
    }

    // A message a pool translates on one line keeps the reason given below
    // it: the reason is appended, not a placeholder of the message.
    void reasonsStayBelowTranslatedMessages()
    {
        EditorWorld world;
        QVERIFY(writeToolbar(world.fallbackFolder() + QStringLiteral("/a.def"), QStringLiteral("Alpha"), buttons));
        QVERIFY(writePool(world.dataPath() + QStringLiteral("/messagepool/mp-XX.ini"),
                          {{QStringLiteral("TBMX00915"), QStringLiteral("Einfuhr aus %1 misslungen.")},
                           {QStringLiteral("TBMW00363"), QStringLiteral("Die Datei ist leer.")}}));
        QVERIFY(world.writeSettings(QString(), QStringLiteral("XX")));
        ToolBarForm *form = world.start();
        QVERIFY(form);
        const QString archive = world.dataPath() + QStringLiteral("/empty.kortb");
        QVERIFY(testsupport::writeBytes(archive, QByteArray()));
        BoxAnswerer boxes({QStringLiteral("OK")});
        QVERIFY(ImportArchiveInto(form, world.values, archive, world.fallbackFolder(), {}).definitionPath.isEmpty());
        QCOMPARE(boxes.seen.size(), 1);
        QCOMPARE(boxes.seen[0].text,
                 QStringLiteral("Einfuhr aus %1 misslungen.\n\nDie Datei ist leer.").arg(archive));
        form->close();
    }

    // A window translated with a pool speaks the pool's names where they are
    // the suite's texts, also when it was built before the pool's
    // translator was installed.
    void spokenNamesFollowTheTranslation()
    {
        EditorWorld world;
        QVERIFY(writeToolbar(world.fallbackFolder() + QStringLiteral("/a.def"), QStringLiteral("Alpha"), buttons));
        QVERIFY(writePool(world.dataPath() + QStringLiteral("/messagepool/mp-XX.ini"),
                          {{QStringLiteral("TBMM00031"), QStringLiteral("Dateiname der Symbolleiste")},
                           {QStringLiteral("TBMM00046"), QStringLiteral("Schaltfl\u00e4che l\u00f6schen")},
                           {QStringLiteral("TBMM00008"), QStringLiteral("Sprechblasenhilfe")}}));
        QVERIFY(world.writeSettings(QString(), QStringLiteral("XX")));
        StartupValues values;
        ToolbarArrays arrays;
        QVERIFY(ReadStartupValues(values));
        QVERIFY(values.MessagePoolFound);
        LoadActiveToolbar(values, arrays, -1);
        ToolBarForm form(values, arrays);
        form.show();
        form.translate();
        const auto spoken = [&](const char *name) {
            return QAccessible::queryAccessibleInterface(form.findChild<QWidget *>(QLatin1String(name)))
                ->text(QAccessible::Name);
        };
        QCOMPARE(spoken("ToolBarDescription"), QStringLiteral("Dateiname der Symbolleiste"));
        QCOMPARE(spoken("TrashPicture"), QStringLiteral("Schaltfl\u00e4che l\u00f6schen"));
        QCOMPARE(spoken("BubbleHelp"), QStringLiteral("Sprechblasenhilfe"));
        QCOMPARE(spoken("FullHelp"), QStringLiteral("Full Help"));
        BoxAnswerer boxes;
        form.close();
    }
};

QTEST_MAIN(TestEditorTranslation)
#include "tst_editor_translation.moc"

