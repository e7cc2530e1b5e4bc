// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "messages/screen_translation.h"
#include "messages/screen_translators.h"

#include "test_support.h"

#include <QtTest>
#include <QtWidgets>

using testsupport::fixture;

namespace {

// A control class with its tag as a declared property, as a form may use.
class TaggedLabel : public QLabel
{
    Q_OBJECT
    Q_PROPERTY(QString Tag MEMBER tag)
public:
    using QLabel::QLabel;
    // MEMBER ties the property straight to this field, so assigning tag directly in a test is what
    // a reader of property("Tag") sees.
    QString tag;
};

// Builds a control of type W under its parent, which owns it from then on, so callers never delete
// the result. The name set here is what findChild looks up later.
template <typename W>
W *add(QWidget *parent, const char *name, const QString &text = {}, const QString &tag = {})
{
    auto *w = new W(parent);
    w->setObjectName(QLatin1String(name));
    // Without a tag the property is left unset, not set to an empty string, so an untagged control
    // has no Tag property at all. On a class that doesn't declare Tag, this creates a dynamic
    // property.
    if (!tag.isEmpty())
        w->setProperty("Tag", tag);
    // The setter is chosen at compile time. A group box has setTitle and no setText, so without
    // its own branch it would silently lose the text. The editors take setPlainText, which keeps a
    // QTextEdit from guessing whether the string is rich text. Lists and trees match no branch,
    // and their text is dropped.
    if constexpr (std::is_base_of_v<QGroupBox, W>)
        w->setTitle(text);
    else if constexpr (std::is_base_of_v<QPlainTextEdit, W> || std::is_base_of_v<QTextEdit, W>)
        w->setPlainText(text);
    else if constexpr (requires { w->setText(text); })
        w->setText(text);
    return w;
}

// Reads back whichever string the control shows: the caption property if its class has one, else
// the text property, else an empty string.
QString captionOrText(QObject *o)
{
    // A null pointer means the control has no such property, so the condition doubles as the test
    // before the name is used.
    if (const char *p = CaptionProperty(o))
        return o->property(p).toString();
    if (const char *p = TextProperty(o))
        return o->property(p).toString();
    return {};
}

// The translatable texts of the editor window, with the kind of text each
// message replaces and the text the control shows without a translation.
struct EditorText
{
    // Message id, the key under which the pool holds the translation.
    const char *id;
    // Object name of the control. Two rows may share it, one for the caption and one for the
    // tooltip.
    const char *control;
    // True when the message replaces the caption property, false when it replaces the tooltip.
    bool caption;
    const char *designed;
};
const EditorText Editor[] = {
    {"TBMM00001", "Command1", true, "Save Toolbar"},
    {"TBMM00002", "Command2", true, "Create Toolbar"},
    {"TBMM00003", "removebutton", true, "Remove Toolbar"},
    {"TBMM00004", "undobutton", true, "Undo Remove"},
    {"TBMM00005", "CancelCommand", true, "Restore"},
    {"TBMM00006", "Label2", true, "Group:"},
    {"TBMM00007", "Label1", true, "Action:"},
    {"TBMM00008", "Label4", true, "Bubble Help"},
    {"TBMM00009", "Label5", true, "Full Help"},
    {"TBMM00010", "ToolAttributesFrame", true, "Tool Attributes"},
    {"TBMM00011", "ToolSourceFrame", true, "Tool Source"},
    {"TBMM00028", "ReturnValue", false, "Program to load or keystrokes to return to host"},
    {"TBMM00029", "TypeList", false, "Select Action Type: Only one type allowed"},
    {"TBMM00030", "TypeHelp", false, "Sample action or keystrokes"},
    {"TBMM00031", "ToolBarDescription", false, "Toolbar FileName"},
    {"TBMM00032", "ToolBarList", false, "Toolbar Description"},
    {"TBMM00033", "Dir1", false, ""},
    {"TBMM00034", "SelectedImage", false, "Selected button image"},
    {"TBMM00035", "FileList", false, "Button sources"},
    {"TBMM00036", "SingleFileImage", false, "Single File Image"},
    {"TBMM00037", "SingleFileName", false, "Single File Name"},
    {"TBMM00038", "CancelCommand", false, " Restore, cancel edits"},
    {"TBMM00039", "Command3D3", false, "Play ZulIntro Wav file"},
    {"TBMM00040", "Command1", false, ""},
    {"TBMM00041", "removebutton", false, ""},
    {"TBMM00042", "undobutton", false, ""},
    {"TBMM00043", "Command2", false, ""},
    {"TBMM00044", "ShowOption", false, "Show Option"},
    {"TBMM00045", "HelpOption", false, ""},
    {"TBMM00046", "TrashPicture", false, "Delete Button"},
    {"TBMM00047", "ExitCommand", false, "Exit Ostrel"},
    {"TBMM00048", "Group", false, "Button Group"},
    {"TBMM00049", "BubbleHelp", false, ""},
    {"TBMM00050", "FullHelp", false, ""},
};

// A stand-in for the editor window: its translatable controls by name, with
// their designed texts, some of them inside the two frames.
std::unique_ptr<QWidget> editorStandIn()
{
    // The caller holds the window, and the window holds its controls as Qt children, so releasing
    // the pointer frees the whole tree.
    auto window = std::make_unique<QWidget>();
    window->setObjectName(QStringLiteral("ToolBarForm"));
    QWidget *w = window.get();
    // The frames come first because later controls take them as parents. That nesting means a
    // lookup has to search below the window's direct children.
    auto *attributes = add<QGroupBox>(w, "ToolAttributesFrame");
    auto *source = add<QGroupBox>(w, "ToolSourceFrame");
    for (const char *name : {"Command1", "Command2", "removebutton", "undobutton", "CancelCommand"})
        add<QPushButton>(w, name);
    for (const char *name : {"Label2", "Label1", "Label4", "Label5", "TypeHelp", "SelectedImage"})
        add<QLabel>(attributes, name);
    for (const char *name : {"ReturnValue", "Group", "BubbleHelp", "FullHelp"})
        add<QLineEdit>(attributes, name);
    add<QListWidget>(attributes, "TypeList");
    add<QListWidget>(source, "FileList");
    add<QLabel>(source, "SingleFileImage");
    add<QLineEdit>(source, "SingleFileName");
    add<QLineEdit>(w, "ToolBarDescription");
    add<QListWidget>(w, "ToolBarList");
    add<QTreeView>(w, "Dir1");
    // Plain labels stand in for the picture controls. Picture1 and HelpPicture have no row in the
    // table, so their tooltips start out empty.
    for (const char *name : {"Command3D3", "Picture1", "HelpPicture", "TrashPicture", "ExitCommand"})
        add<QLabel>(w, name);
    add<QCheckBox>(w, "ShowOption");
    add<QCheckBox>(w, "HelpOption");

    // Runs after the controls exist, since the result of findChild is used without a null check: a
    // row naming a control not created above would crash here.
    for (const EditorText &row : Editor) {
        QObject *c = w->findChild<QObject *>(QLatin1String(row.control));
        // A caption row needs a control for which CaptionProperty returns a name; a list or a line
        // edit could only have tooltip rows.
        if (row.caption)
            c->setProperty(CaptionProperty(c), QString::fromLatin1(row.designed));
        else
            c->setProperty("toolTip", QString::fromLatin1(row.designed));
    }
    return window;
}

// Reads the same property that editorStandIn wrote for the row, so the designed and the translated
// state are compared in one place.
QString shown(QWidget *window, const EditorText &row)
{
    QObject *c = window->findChild<QObject *>(QLatin1String(row.control));
    return row.caption ? c->property(CaptionProperty(c)).toString()
                       : c->property("toolTip").toString();
}

} // namespace

// The tests go from the property mapping, through stripping tags from a form and translating the
// editor window from a pool, to the translators installed for a configured language. Each test
// builds its own widgets, and the data-driven ones take their rows from the _data method of the
// same name.
class TestScreenTranslation : public QObject
{
    Q_OBJECT

private slots:
    // Which property is a control's caption and which its text.
    void propertyMapping_data()
    {
        // The kind is a key for the if chain in propertyMapping, not always a class name. An empty
        // string in the other two columns means the control has no such property.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("text");
        QTest::newRow("label") << "QLabel" << "text" << "";
        // The same class as the row above, but its caption is expected to be missing: the answer
        // depends on what the label shows, not just on its type.
        QTest::newRow("label showing a picture") << "picture" << "" << "";
        QTest::newRow("button") << "QPushButton" << "text" << "";
        QTest::newRow("check box") << "QCheckBox" << "text" << "";
        QTest::newRow("option button") << "QRadioButton" << "text" << "";
        QTest::newRow("frame") << "QGroupBox" << "title" << "";
        QTest::newRow("text box") << "QLineEdit" << "" << "text";
        QTest::newRow("multi-line text box") << "QPlainTextEdit" << "" << "plainText";
        QTest::newRow("rich text box") << "QTextEdit" << "" << "plainText";
        QTest::newRow("list box") << "QListWidget" << "" << "";
        QTest::newRow("combo box") << "QComboBox" << "" << "";
        QTest::newRow("plain frame") << "QFrame" << "" << "";
        QTest::newRow("not a widget") << "QObject" << "" << "";
    }
    void propertyMapping()
    {
        QFETCH(QString, kind);
        QFETCH(QString, caption);
        QFETCH(QString, text);
        // The widgets have no parent, so this pointer is their sole owner and deletes them even
        // when a comparison returns early.
        std::unique_ptr<QObject> o;
        if (kind == u"QLabel") o.reset(new QLabel);
        else if (kind == u"picture") {
            auto *label = new QLabel;
            QPixmap picture(4, 4);
            picture.fill(Qt::blue);
            // The picture has to be set before the mapping is asked, because that is what sets
            // this case apart from a plain label.
            label->setPixmap(picture);
            o.reset(label);
        } else if (kind == u"QPushButton") o.reset(new QPushButton);
        else if (kind == u"QCheckBox") o.reset(new QCheckBox);
        else if (kind == u"QRadioButton") o.reset(new QRadioButton);
        else if (kind == u"QGroupBox") o.reset(new QGroupBox);
        else if (kind == u"QLineEdit") o.reset(new QLineEdit);
        else if (kind == u"QPlainTextEdit") o.reset(new QPlainTextEdit);
        else if (kind == u"QTextEdit") o.reset(new QTextEdit);
        else if (kind == u"QListWidget") o.reset(new QListWidget);
        else if (kind == u"QComboBox") o.reset(new QComboBox);
        else if (kind == u"QFrame") o.reset(new QFrame);
        else o.reset(new QObject);
        // fromLatin1 turns a null pointer into a null string, which compares equal to the empty
        // string in the row, so "no property" needs no separate branch.
        QCOMPARE(QString::fromLatin1(CaptionProperty(o.get())), caption);
        QCOMPARE(QString::fromLatin1(TextProperty(o.get())), text);
        // The names are real properties of that class.
        if (!caption.isEmpty())
            QVERIFY(o->metaObject()->indexOfProperty(caption.toLatin1()) >= 0);
        if (!text.isEmpty())
            QVERIFY(o->metaObject()->indexOfProperty(text.toLatin1()) >= 0);
    }

    void windowCaption_data()
    {
        QTest::addColumn<QString>("designed");
        QTest::addColumn<QString>("expected");
        // The title is cut where ".<" begins, so "Configure Toolbars.<0" leaves "Configure
        // Toolbars".
        QTest::newRow("tagged") << "Configure Toolbars.<0" << "Configure Toolbars";
        // Blanks are trimmed just in titles that carry a tag; this one must come back unchanged.
        QTest::newRow("untagged kept as is") << "  Plain  " << "  Plain  ";
        QTest::newRow("tag alone") << ".<3" << "";
        // The first marker decides: everything from it on goes, including the text between the two
        // tags.
        QTest::newRow("two tags") << "First.<1 Second.<2" << "First";
        // The leading blanks go, but the one before the marker stays, giving "Spaced " with its
        // trailing blank. Trimming after the cut would fail this row.
        QTest::newRow("tagged, blanks trimmed") << "  Spaced .<4  " << "Spaced ";
    }
    void windowCaption()
    {
        QFETCH(QString, designed);
        QFETCH(QString, expected);
        QWidget window;
        window.setWindowTitle(designed);
        TranslateForm(&window);
        QCOMPARE(window.windowTitle(), expected);
    }

    // Every kind of control, also inside frames and picture boxes and as
    // elements of a control array, loses its tag; a tag in the "Tag"
    // property leaves the designed text alone.
    void controls()
    {
        QWidget form;
        form.setWindowTitle(QStringLiteral("Configure Toolbars.<0"));
        auto *frame = add<QGroupBox>(&form, "ToolAttributesFrame", QStringLiteral("Tool Attributes.<9"));
        // The marker sits in the Tag property and the text has none, so the label must read the
        // same afterwards.
        auto *label5 = add<QLabel>(frame, "Label5", QStringLiteral("Full Help"), QStringLiteral(".<7"));
        auto *label1 = add<QLabel>(frame, "Label1", QStringLiteral("Action:"), QStringLiteral(".<8"));
        auto *inner = add<QGroupBox>(frame, "InnerFrame", QStringLiteral("Inner"));
        // Two group boxes deep, so a walk over the form's direct children, or one level further,
        // would miss it.
        auto *deep = add<QLabel>(inner, "Deep", QStringLiteral("Deep text.<3"));
        auto *picture = new QScrollArea(&form);
        // Created without a parent because setWidget below hands it to the scroll area, which then
        // owns it. The button inside is therefore a descendant of the form by the time
        // TranslateForm runs.
        auto *pictureBody = new QWidget;
        auto *inPicture = add<QPushButton>(pictureBody, "InPicture", QStringLiteral("&Go.<2"));
        picture->setWidget(pictureBody);
        auto *check = add<QCheckBox>(&form, "ShowOption", QStringLiteral("Show.<5"));
        // The marker is in the middle here: what follows the tag is dropped with it, leaving
        // "value".
        auto *edit = add<QLineEdit>(&form, "ReturnValue", QStringLiteral("value.<6 more"));
        auto *memo = add<QPlainTextEdit>(&form, "FullHelp", QStringLiteral("line one\nline two.<1"));
        auto *taggedEdit = add<QLineEdit>(&form, "Group", QStringLiteral("kept"), QStringLiteral(".<2"));
        auto *list = add<QListWidget>(&form, "TypeList", {}, QStringLiteral(".<4"));
        list->addItem(QStringLiteral("item.<1"));
        auto *untagged = add<QPushButton>(&form, "Command1", QStringLiteral("Save Toolbar"));
        // Carries a marker in its text as well as a value in the declared Tag property; the text
        // is still expected to be cut to "Bubble Help".
        auto *declared = new TaggedLabel(QStringLiteral("Bubble Help.<1"), &form);
        declared->tag = QStringLiteral(".<7");
        auto *picture2 = add<QLabel>(&form, "TrashPicture", {}, QStringLiteral("bin.<3"));
        QPixmap trash(8, 8);
        trash.fill(Qt::red);
        // Setting a text on a QLabel discards its picture, so the check that the pixmap is still
        // there shows that the form pass wrote no text to this label.
        picture2->setPixmap(trash);
        QList<QLabel *> array;
        // The elements share one object name, and a lookup by name would find just one of them.
        // Both %1 marks are replaced by the index, so element 2 starts as "element 2.<2".
        for (int i = 0; i < 3; ++i)
            array << add<QLabel>(&form, "TBtn", QStringLiteral("element %1.<%1").arg(i));

        // Must be connected before TranslateForm. A count of zero shows that the text never
        // changed, not even to another value and back, which comparing the final text alone would
        // miss.
        QSignalSpy taggedEditChanged(taggedEdit, &QLineEdit::textChanged);
        TranslateForm(&form);

        QCOMPARE(form.windowTitle(), QStringLiteral("Configure Toolbars"));
        QCOMPARE(frame->title(), QStringLiteral("Tool Attributes"));
        QCOMPARE(label5->text(), QStringLiteral("Full Help"));
        QCOMPARE(label1->text(), QStringLiteral("Action:"));
        QCOMPARE(inner->title(), QStringLiteral("Inner"));
        QCOMPARE(deep->text(), QStringLiteral("Deep text"));
        QCOMPARE(inPicture->text(), QStringLiteral("&Go"));
        QCOMPARE(check->text(), QStringLiteral("Show"));
        QCOMPARE(edit->text(), QStringLiteral("value"));
        QCOMPARE(memo->toPlainText(), QStringLiteral("line one\nline two"));
        QCOMPARE(taggedEdit->text(), QStringLiteral("kept"));
        QCOMPARE(taggedEditChanged.count(), 0);
        QCOMPARE(list->item(0)->text(), QStringLiteral("item.<1")); // a list has no text to strip
        QCOMPARE(untagged->text(), QStringLiteral("Save Toolbar"));
        QCOMPARE(declared->text(), QStringLiteral("Bubble Help"));
        QVERIFY(!picture2->pixmap().isNull());
        for (int i = 0; i < 3; ++i)
            QCOMPARE(captionOrText(array[i]), QStringLiteral("element %1").arg(i));
    }

    void translateEditor_data()
    {
        QTest::addColumn<QString>("pool"); // empty: none found
        // A null string is empty, so this row also leaves MessagePoolFound false.
        QTest::newRow("no pool") << QString();
        QTest::newRow("full pool") << fixture("pool-editor.ini");
        QTest::newRow("other section only") << fixture("pool-other-section.ini");
        QTest::newRow("only TBMM00044") << fixture("pool-only-44.ini");
        // The path is not empty, so MessagePoolFound is true here; the designed texts are expected
        // all the same.
        QTest::newRow("pool file gone") << fixture("pool-missing.ini");
    }
    void translateEditor()
    {
        QFETCH(QString, pool);
        StartupValues values;
        values.MessagePoolFile = pool;
        values.MessagePoolFound = !pool.isEmpty();
        auto window = editorStandIn();

        TranslateEditor(window.get(), values);

        // Expected: "tr <id>" for each id in pool-editor.ini (TBMM00001 is
        // empty there and TBMM00033 absent); the one translation of
        // pool-only-44.ini; the designed text everywhere else.
        const bool full = pool.endsWith(QLatin1String("pool-editor.ini"));
        // At most one of the two flags is true, as the path can't end in both names. With both
        // false, each row expects its designed text.
        const bool only44 = pool.endsWith(QLatin1String("pool-only-44.ini"));
        for (const EditorText &row : Editor) {
            const QString id = QLatin1String(row.id);
            // Starts from the designed text and overrides it where the pool has a translation.
            // With the full pool, TBMM00040 becomes "tr TBMM00040" while TBMM00001 stays "Save
            // Toolbar".
            QString expected = QString::fromLatin1(row.designed);
            if (full && id != u"TBMM00001" && id != u"TBMM00033")
                expected = QStringLiteral("tr ") + id;
            if (only44 && id == u"TBMM00044")
                expected = QStringLiteral("Symbolleiste zeigen");
            QCOMPARE(shown(window.get(), row), expected);
        }

        // The pictures beside the check boxes show the boxes' tooltips once
        // translated, and none before.
        auto tip = [&](const char *name) {
            return window->findChild<QWidget *>(QLatin1String(name))->toolTip();
        };
        // The condition groups as (full or only44). Picture1 follows TBMM00044, which both pools
        // translate, while HelpPicture follows TBMM00045, which just the full pool does, so with
        // pool-only-44.ini its tooltip stays empty.
        QCOMPARE(tip("Picture1"), full || only44 ? tip("ShowOption") : QString());
        QCOMPARE(tip("HelpPicture"), full ? tip("HelpOption") : QString());
        // Nothing else of the window changes.
        QCOMPARE(window->findChild<QPushButton *>(QStringLiteral("Command1"))->toolTip().isEmpty(),
                 !full);
        QVERIFY(tip("TrashPicture").startsWith(full ? u"tr " : u"Delete"));
    }

    // Controls the window lacks are passed over.
    void translateEditorOnPartialWindow()
    {
        StartupValues values;
        values.MessagePoolFile = fixture("pool-editor.ini");
        values.MessagePoolFound = true;
        QWidget window;
        // Just two of the table's controls exist in this window, so the lookups for the rest come
        // back empty-handed and must not stop the two from being translated.
        auto *save = add<QPushButton>(&window, "Command1", QStringLiteral("Save Toolbar"));
        auto *show = add<QCheckBox>(&window, "ShowOption", QStringLiteral("Show"));
        TranslateEditor(&window, values);
        // TBMM00001 is empty in the pool, so the caption survives while the same button's tooltip
        // takes TBMM00040: an empty entry counts as no translation.
        QCOMPARE(save->text(), QStringLiteral("Save Toolbar"));
        QCOMPARE(save->toolTip(), QStringLiteral("tr TBMM00040"));
        QCOMPARE(show->toolTip(), QStringLiteral("tr TBMM00044"));
        // A null window must be accepted too. There is nothing to compare, so the test passes if
        // the call returns.
        TranslateEditor(nullptr, values);
    }

    // A configured language's two letters name the locale of Qt's own
    // translations.
    void localeOfLanguageCode_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("language");
        QTest::newRow("DE") << "DE" << int(QLocale::German);
        // Both the lower case and the surrounding blanks have to be tolerated.
        QTest::newRow("de with blanks") << " de " << int(QLocale::German);
        QTest::newRow("FR") << "FR" << int(QLocale::French);
        QTest::newRow("EN") << "EN" << int(QLocale::English);
        // The C locale is the answer for a code that names no language, so callers get a valid
        // locale instead of an error.
        QTest::newRow("empty") << "" << int(QLocale::C);
        QTest::newRow("unknown") << "QQ" << int(QLocale::C);
        QTest::newRow("digits") << "12" << int(QLocale::C);
    }
    void localeOfLanguageCode()
    {
        QFETCH(QString, code);
        QFETCH(int, language);
        QCOMPARE(int(ScreenTranslators::LocaleOfLanguageCode(code).language()), language);
    }

    // In a German install Qt's own dialogs speak German (Debian's Qt
    // translations), the program's own texts come from the pool by their
    // ids, and a text without an id or without a translation stays as it is.
    void translatorsOfAnInstall()
    {
        QTemporaryDir dir;
        const QString pool = dir.filePath(QStringLiteral("mp-DE.ini"));
        // A small pool written on the spot: it holds TBMW00001 and TBMM00008 and lacks TBMW00002,
        // which the checks below use as the untranslated case. The temporary directory removes it
        // at the end.
        QVERIFY(testsupport::writeBytes(pool, "[PALIX]\r\nTBMW00001=Anzeigen\r\nTBMM00008=Sprechblase\r\n"));
        // Builds a new box on each call, so the button's text is looked up with the translators
        // installed at that moment.
        const auto yesText = [] {
            QMessageBox box(QMessageBox::Question, QString(), QString(), QMessageBox::Yes | QMessageBox::No);
            return box.button(QMessageBox::Yes)->text();
        };
        // The state before anything is installed, which the end of the test compares against. It
        // also shows that no German translation was already active.
        QCOMPARE(yesText(), QStringLiteral("&Yes"));
        // The third argument, which Qt calls the disambiguation, carries the message id. With no
        // translator installed, translate returns the source text.
        QCOMPARE(QCoreApplication::translate("ToolbarOptions", "Show", "TBMW00001"), QStringLiteral("Show"));
        {
            // The block bounds the lifetime of the translators: their destructor runs at its
            // closing brace, before the last two checks.
            StartupValues values;
            values.LanguageCode = QStringLiteral("DE");
            values.MessagePoolFile = pool;
            values.MessagePoolFound = true;
            const ScreenTranslators translators(values);
            // Checked first, so a machine without Qt's German translations fails here and not on a
            // puzzling button text.
            QVERIFY(translators.qtTranslationsLoaded());
            QCOMPARE(yesText(), QStringLiteral("&Ja"));
            QDialogButtonBox input(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
            QCOMPARE(input.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Abbrechen"));
            QCOMPARE(QCoreApplication::translate("ToolbarOptions", "Show", "TBMW00001"), QStringLiteral("Anzeigen"));
            // A different context from the line above, with the text found by its id in the same
            // pool.
            QCOMPARE(QCoreApplication::translate("AttributeEditor", "Bubble Help", "TBMM00008"),
                     QStringLiteral("Sprechblase"));
            QCOMPARE(QCoreApplication::translate("ToolbarOptions", "Help", "TBMW00002"), QStringLiteral("Help"));
            // The same context and source text as the translated case, but without an id, so the
            // id alone decides whether the pool is used.
            QCOMPARE(QCoreApplication::translate("ToolbarOptions", "Show"), QStringLiteral("Show"));
        }
        // Gone with the object that installed them.
        QCOMPARE(yesText(), QStringLiteral("&Yes"));
        QCOMPARE(QCoreApplication::translate("ToolbarOptions", "Show", "TBMW00001"), QStringLiteral("Show"));
    }
};

// Supplies a main that creates the QApplication the widgets need. The moc file is included below
// because classes with Q_OBJECT are defined in this source file, not in a header.
QTEST_MAIN(TestScreenTranslation)
#include "tst_screen_translation.moc"
