// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The window in a translated install: every text it shows or speaks comes
// from the message pool (walked with a pool in which each id says which it
// is), and a translation longer than the English text gets the room it
// needs (a pseudo-translation 40 % longer, with accents). Run at scale 1 and,
// as a second test, at scale 2.

#include "editor_harness.h"
#include "editor/attributes/attribute_rules.h"
#include "editor/report/folder_report_dialog.h"
#include "editor/room_for_texts.h"
#include "editor/sources/available_tool_panel.h"
#include "editor/sources/pixel_editor_dialog.h"
#include "messages/pool_translator.h"
#include "messages/screen_translation.h"
#include "toolbars/button_definition.h"
#include "toolbars/picture_file.h"

#include <QAccessible>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QMenu>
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
    range("TBMW", 1, 499);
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
// own parts of a list or a scroll area left out).
QList<QWidget *> controlsOf(QWidget *window)
{
    QList<QWidget *> controls;
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (w->isHidden() || !w->isVisibleTo(window))
            continue;
        bool qtPart = false;
        for (QWidget *p = w; p && p != window; p = p->parentWidget())
            qtPart = qtPart || p->objectName().startsWith(QLatin1String("qt_"))
                     || p->inherits("QScrollBar") || p->inherits("QHeaderView");
        if (!qtPart)
            controls.append(w);
    }
    return controls;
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
        QVERIFY(writeToolbar(world.fallbackFolder() + QStringLiteral("/a.def"), QStringLiteral("Alpha"), buttons));
        QList<std::pair<QString, QString>> entries;
        for (const QString &id : allMessageIds())
            entries.append({id, Mark + id + QStringLiteral(" %1 %2 %3") + Mark});
        QVERIFY(writePool(world.dataPath() + QStringLiteral("/messagepool/mp-XX.ini"), entries));
        QVERIFY(world.writeSettings(QString(), QStringLiteral("XX")));
        ToolBarForm *form = world.start();
        QVERIFY(form);
        QVERIFY(world.values.MessagePoolFound);

        QStringList fixed = {QStringLiteral("Configure Toolbars"), QStringLiteral("?"), form->windowTitle()};
        QStringList typeNames;
        FillActionTypes(typeNames);
        fixed += typeNames;
        QStringList userData = {QStringLiteral("Alpha"), QStringLiteral("Alpha bubble"), QStringLiteral("Alpha help"),
                                QStringLiteral("Bravo bubble"), QStringLiteral("/A")};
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
        const auto walk = [&](QWidget *window) {
            for (QWidget *w : controlsOf(window)) {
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
        QVERIFY(menuTexts.size() >= 10);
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
