// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "editor/attributes/attribute_editor.h"

#include "editor/attributes/attribute_rules.h"
#include "editor/attributes/definition_field_validator.h"
#include "editor/attributes/type_list_view.h"
#include "editor/model/toolbar_commands.h"
#include "editor/model/toolbar_document.h"
#include "messages/message_pool.h"
#include "platform/ansi_codec.h"
#include "startup/startup_values.h"
#include "toolbars/button_definition.h"
#include "toolbars/toolbar_file.h"

#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QUndoStack>

namespace {

// A small picture enlarged to fill a size without smoothing, made at the
// screen's own pixels so that no further scaling blurs it at any scale.
QPixmap EnlargedCrisp(const QImage &image, QSize size, qreal ratio)
{
    QPixmap pixmap = QPixmap::fromImage(image.scaled(size * ratio, Qt::IgnoreAspectRatio, Qt::FastTransformation));
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}

QString codeAt(const QString &actionCodes, int index)
{
    return index >= 0 && index < actionCodes.size() ? QString(actionCodes[index]) : QStringLiteral("H");
}

QLineEdit *textBox(QWidget *parent, const char *name, const QRect &geometry, const QString &toolTip,
                   const QString &accessibleName)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setGeometry(geometry);
    e->setToolTip(toolTip);
    e->setAccessibleName(accessibleName);
    return e;
}

QLabel *label(QWidget *parent, const char *name, const QString &text, const QRect &geometry, const char *tag)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setGeometry(geometry);
    l->setProperty("Tag", QString::fromLatin1(tag));
    return l;
}

// A field's text as a definition can carry it: a line break or a comma
// becomes a blank where it stands, and a character the file's code page
// cannot hold is left out. The keys cannot type these into the fields (the
// validator refuses them), but an input method or a screen reader can set
// any text.
QString storableFieldText(const QString &text)
{
    QString clean = WithBlanksForBreaks(text, true);
    if (!isAnsiRepresentable(clean)) {
        QString kept;
        for (qsizetype i = 0; i < clean.size(); ++i) {
            // A character beyond the first plane is two halves, neither of
            // which the code page holds.
            if (isAnsiRepresentable(QStringView(clean).sliced(i, 1)))
                kept += clean[i];
        }
        clean = kept;
    }
    return clean;
}

// Puts the storable form of its text back into a field; the cursor stays
// where the user left it. True when the field got another text, which ran
// its change handler again.
bool putBackWithBlanks(QLineEdit *field)
{
    const QString clean = storableFieldText(field->text());
    if (clean == field->text())
        return false;
    const int cursor = field->cursorPosition();
    field->setText(clean);
    field->setCursorPosition(cursor);
    return true;
}

// What a help field shows of a help text: a text read with commas shows
// blanks in their place.
QString shownHelp(const QString &help)
{
    return HelpTextWithoutCommas(help).value_or(help);
}

} // namespace

AttributeEditor::AttributeEditor(ToolbarDocument *document, const StartupValues &values, QWidget *parent)
    : GroupFrame(QStringLiteral("Tool Attributes"), parent), m_document(document), m_values(values)
{
    setObjectName(QStringLiteral("ToolAttributesFrame"));
    buildControls();

    QStringList typeNames;
    m_actionCodes = FillActionTypes(typeNames);
    m_TypeList->addItems(typeNames);

    ToolbarModel *model = m_document->model();
    connect(model, &ToolbarModel::shownChanged, this, &AttributeEditor::showButton);
    connect(model, &ToolbarModel::buttonsChanged, this, &AttributeEditor::onButtonsChanged);
    connect(m_document, &ToolbarDocument::settling, this, [this] {
        if (m_changed)
            commit();
    });
    // Every change of a field's value counts, whoever made it: keys, the
    // mouse, an input method, or a screen reader or voice control through
    // the accessibility interface. Showing a button sets each field to what
    // the model holds, which the handlers then find to be no edit.
    connect(m_Group, &QLineEdit::textChanged, this, &AttributeEditor::onGroupChanged);
    connect(m_ReturnValue, &QLineEdit::textChanged, this, &AttributeEditor::onValueChanged);
    connect(m_BubbleHelp, &QLineEdit::textChanged, this, [this] { onHelpChanged(m_BubbleHelp, ButtonPart::BubbleHelp); });
    connect(m_FullHelp, &QLineEdit::textChanged, this, [this] { onHelpChanged(m_FullHelp, ButtonPart::FullHelp); });
    connect(m_BubbleHelp, &QLineEdit::editingFinished, this, [this] { finishHelpField(m_BubbleHelp); });
    connect(m_FullHelp, &QLineEdit::editingFinished, this, [this] { finishHelpField(m_FullHelp); });
    connect(m_TypeList, &QListWidget::currentRowChanged, this, &AttributeEditor::onTypeRowChanged);
    m_Group->installEventFilter(this);
    clearFields();
}

AttributeEditor::~AttributeEditor()
{
    // The fields go after this part of the frame: their validators (which
    // measure the shown button's definition) are asked nothing more.
    for (QLineEdit *field : {m_Group, m_ReturnValue, m_BubbleHelp, m_FullHelp})
        field->setValidator(nullptr);
}

void AttributeEditor::buildControls()
{
    m_SelectedImage = new QLabel(this);
    m_SelectedImage->setObjectName(QStringLiteral("SelectedImage"));
    m_SelectedImage->setGeometry(12, 24, 72, 66); // 1080 x 990 twips
    m_SelectedImage->setFrameShape(QFrame::Panel);
    m_SelectedImage->setFrameShadow(QFrame::Sunken);
    m_SelectedImage->setAlignment(Qt::AlignCenter);
    m_SelectedImage->setToolTip(QStringLiteral("Selected button image"));
    m_SelectedImage->setAccessibleName(tr("Selected button image", "TBMM00034"));
    QLabel *label2 = label(this, "Label2", QStringLiteral("Group:"), QRect(12, 100, 44, 20), ".<7");
    m_Group = textBox(this, "Group", QRect(56, 98, 32, 22), QStringLiteral("Button Group"), tr("Group", "TBMW00150"));
    label2->setBuddy(m_Group);
    QLabel *label1 = label(this, "Label1", QStringLiteral("Action:"), QRect(98, 18, 120, 16), ".<8");
    m_TypeList = new TypeListView(this);
    m_TypeList->setObjectName(QStringLiteral("TypeList"));
    m_TypeList->setGeometry(98, 34, 132, 104);
    m_TypeList->setToolTip(QStringLiteral("Select Action Type: Only one type allowed"));
    m_TypeList->setAccessibleName(tr("Action", "TBMW00151"));
    label1->setBuddy(m_TypeList);
    m_TypeHelp = new QLabel(this);
    m_TypeHelp->setObjectName(QStringLiteral("TypeHelp"));
    m_TypeHelp->setGeometry(238, 20, 196, 72);
    m_TypeHelp->setAlignment(Qt::AlignCenter);
    m_TypeHelp->setWordWrap(true);
    m_TypeHelp->setFrameShape(QFrame::Panel);
    m_TypeHelp->setFrameShadow(QFrame::Sunken);
    m_TypeHelp->setToolTip(QStringLiteral("Sample action or keystrokes"));
    m_ReturnValue = textBox(this, "ReturnValue", QRect(238, 98, 410, 22),
                            QStringLiteral("Program to load or keystrokes to return to host"),
                            tr("Action value", "TBMW00152"));
    QLabel *label4 = label(this, "Label4", QStringLiteral("Bubble Help"), QRect(442, 18, 206, 16), ".<7");
    m_BubbleHelp = textBox(this, "BubbleHelp", QRect(442, 34, 206, 22), QString(), tr("Bubble Help", "TBMM00008"));
    label4->setBuddy(m_BubbleHelp);
    QLabel *label5 = label(this, "Label5", QStringLiteral("Full Help"), QRect(442, 56, 206, 16), ".<7");
    m_FullHelp = textBox(this, "FullHelp", QRect(442, 72, 206, 22), QString(), tr("Full Help", "TBMM00009"));
    label5->setBuddy(m_FullHelp);
    m_ToolNumber = new QLabel(this);
    m_ToolNumber->setObjectName(QStringLiteral("ToolNumber"));
    m_ToolNumber->hide();
    // Says why a field stops taking characters (in place of a beep).
    m_LengthNote = new QLabel(this);
    m_LengthNote->setObjectName(QStringLiteral("LengthNote"));
    m_LengthNote->setGeometry(238, 122, 410, 18);
    m_LengthNote->setText(lengthNoteText());
    m_LengthNote->setProperty("roomWhenHidden", true);
    m_LengthNote->hide();

    for (QLineEdit *field : {m_Group, m_ReturnValue, m_BubbleHelp, m_FullHelp}) {
        const bool refuseComma = field == m_Group || field == m_ReturnValue;
        field->setValidator(new DefinitionFieldValidator(
            refuseComma, field,
            [this, field](const QString &text) { return int(definitionFromFields(field, text).size()); },
            [this] { showLengthNote(true); }));
    }
}

int AttributeEditor::partBit(ButtonPart part)
{
    return 1 << int(part);
}

QString AttributeEditor::selectedCode() const
{
    return codeAt(m_actionCodes, m_TypeList->currentRow());
}

// Fills the fields from a button's definition; a help text read with commas
// shows blanks in their place. Nothing is written.
void AttributeEditor::showButton(int index)
{
    ToolbarModel *model = m_document->model();
    if (index < 0 || index >= model->count()) {
        clearFields();
        return;
    }
    const ToolbarButton &button = model->button(index);
    const ButtonAttributes a = ParseButtonDefinition(button.definition + PositionSuffix(index));
    m_shownId = button.id;
    m_written = button.definition;
    m_changed = false;
    m_trimmedParts = 0;
    m_shownCode = a.actionCode;
    showLengthNote(false);
    enableFields(true);
    showPicture();
    m_Group->setText(a.group);
    m_ReturnValue->setText(a.returnValue);
    m_TypeList->setCurrentRow(ActionTypeIndex(a.actionCode, m_actionCodes));
    m_TypeHelp->setText(WithDisplayLineBreaks(
        DisplayTypeHelp(m_TypeList->currentRow(), a.returnValue, m_actionCodes).caption));
    m_BubbleHelp->setText(shownHelp(a.bubbleHelp));
    m_FullHelp->setText(shownHelp(a.fullHelp));
    m_ToolNumber->setText(QString::number(index));
}

// The shown button changed: by the fields' own edit (nothing to show), or by
// something else (an undo, a move, a reload, a new picture), which the
// fields then show.
void AttributeEditor::onButtonsChanged(int first, int last)
{
    ToolbarModel *model = m_document->model();
    const int shown = model->shown();
    if (shown < 0 || shown < first || (last >= 0 && shown > last))
        return;
    if (shown >= model->count()) {
        clearFields();
        return;
    }
    const ToolbarButton &button = model->button(shown);
    if (button.id != m_shownId || button.definition != m_written)
        showButton(shown);
    else {
        showPicture();
        m_ToolNumber->setText(QString::number(shown));
    }
}

void AttributeEditor::showPicture()
{
    const int shown = m_document->model()->shown();
    if (shown < 0 || shown >= m_document->model()->count())
        return;
    m_SelectedImage->setPixmap(EnlargedCrisp(m_document->model()->button(shown).image,
                                             m_SelectedImage->contentsRect().size(),
                                             m_SelectedImage->devicePixelRatioF()));
}

void AttributeEditor::clearFields()
{
    m_shownId = 0;
    m_written.clear();
    m_changed = false;
    m_trimmedParts = 0;
    m_shownCode.clear();
    showLengthNote(false);
    m_ToolNumber->clear();
    m_Group->clear();
    m_ReturnValue->clear();
    m_BubbleHelp->clear();
    m_FullHelp->clear();
    m_SelectedImage->clear();
    enableFields(false);
}

// With no button shown (no toolbar, an empty toolbar, a deleted button) the
// fields can take nothing and the type list shows no sample.
void AttributeEditor::enableFields(bool enabled)
{
    for (QWidget *w : std::initializer_list<QWidget *>{m_Group, m_TypeList, m_ReturnValue, m_BubbleHelp, m_FullHelp})
        w->setEnabled(enabled);
    if (!enabled) {
        m_TypeList->setCurrentRow(-1);
        m_TypeHelp->clear();
    }
}

void AttributeEditor::markChanged()
{
    if (m_document->model()->shown() >= 0)
        m_changed = true;
    if (m_LengthNote->isVisible() && definitionFromFields().size() < MaxValueLength)
        showLengthNote(false);
}

QString AttributeEditor::shownTag() const
{
    const int s = m_document->model()->shown();
    return m_document->model()->button(s).definition + PositionSuffix(s);
}

// A field's edit goes into the model as one undoable step (typing on in the
// same field of the same button merges into it).
void AttributeEditor::write(const QString &tag, ButtonPart part)
{
    ToolbarModel *model = m_document->model();
    const int s = model->shown();
    const QString definition = DefinitionOfTag(tag);
    if (s < 0 || s >= model->count() || model->button(s).definition == definition)
        return;
    m_written = definition;
    m_document->undoStack()->push(new EditDefinitionCommand(model, s, definition, part));
}

// The fields show the model's shown button (and not one they showed
// before it, or none).
bool AttributeEditor::showsShownButton() const
{
    const ToolbarModel *model = m_document->model();
    const int s = model->shown();
    return m_shownId != 0 && s >= 0 && s < model->count() && model->button(s).id == m_shownId;
}

ButtonAttributes AttributeEditor::shownAttributes() const
{
    const ToolbarModel *model = m_document->model();
    const int s = model->shown();
    return ParseButtonDefinition(s >= 0 && s < model->count() ? model->button(s).definition + PositionSuffix(s)
                                                              : QString());
}

// A field given text while no button is shown (a disabled field still takes
// text from a screen reader) goes back to empty: there is nothing to edit.
bool AttributeEditor::acceptsEdits(QLineEdit *field)
{
    if (showsShownButton())
        return true;
    if (m_shownId == 0 && !field->text().isEmpty())
        field->clear();
    return false;
}

void AttributeEditor::onGroupChanged()
{
    if (putBackWithBlanks(m_Group) || !acceptsEdits(m_Group))
        return;
    const QString group = m_Group->text();
    if (group == shownAttributes().group)
        return;
    markChanged();
    write(TagWithGroup(shownTag(), group, m_document->model()->shown()), ButtonPart::Group);
}

// A value is stored as it stands, but for line breaks and commas, which
// become blanks. The sample follows the field in any case.
void AttributeEditor::onValueChanged()
{
    if (putBackWithBlanks(m_ReturnValue))
        return;
    if (m_TypeList->currentRow() >= 0)
        m_TypeHelp->setText(WithDisplayLineBreaks(
            DisplayTypeHelp(m_TypeList->currentRow(), m_ReturnValue->text(), m_actionCodes).caption));
    if (!acceptsEdits(m_ReturnValue) || m_ReturnValue->text() == shownAttributes().returnValue)
        return;
    markChanged();
    if (m_TypeList->currentRow() >= 0)
        rebuildFromFields(ButtonPart::Value);
}

// The help fields share their rule: a comma or a line break put in becomes
// a blank at once (the cursor stays), and such a text is trimmed when it is
// stored (leaving the field or the button); any other text is stored as it
// stands. The shown button takes the text at once.
void AttributeEditor::onHelpChanged(QLineEdit *field, ButtonPart part)
{
    const QString clean = storableFieldText(field->text());
    if (clean != field->text()) {
        m_trimmedParts |= partBit(part);
        putBackWithBlanks(field);
        return;
    }
    if (!acceptsEdits(field))
        return;
    const ButtonAttributes a = shownAttributes();
    if (clean == shownHelp(part == ButtonPart::BubbleHelp ? a.bubbleHelp : a.fullHelp))
        return;
    markChanged();
    const int s = m_document->model()->shown();
    write(part == ButtonPart::BubbleHelp ? TagWithBubbleHelp(shownTag(), clean, s) : TagWithFullHelp(shownTag(), clean, s),
          part);
}

// Leaving a help field trims the text when the user put a separator in it;
// passing through a field changes nothing.
void AttributeEditor::finishHelpField(QLineEdit *field)
{
    if (!field->isEnabled())
        return;
    const ButtonPart part = field == m_BubbleHelp ? ButtonPart::BubbleHelp : ButtonPart::FullHelp;
    if (!(m_trimmedParts & partBit(part)))
        return;
    const QString stored = StorableHelpText(field->text());
    if (stored != field->text())
        field->setText(stored);
}

// A type chosen other than the model's: its code enters the button, with
// the type's sample value when the value field is empty.
void AttributeEditor::onTypeRowChanged(int row)
{
    if (row < 0 || !showsShownButton() || row == ActionTypeIndex(shownAttributes().actionCode, m_actionCodes))
        return;
    markChanged();
    m_shownCode = codeAt(m_actionCodes, row);
    rebuildFromFields(ButtonPart::Type);
}

void AttributeEditor::rebuildFromFields(ButtonPart part)
{
    const TypeHelp help = DisplayTypeHelp(m_TypeList->currentRow(), m_ReturnValue->text(), m_actionCodes);
    m_TypeHelp->setText(WithDisplayLineBreaks(help.caption));
    const int s = m_document->model()->shown();
    if (s < 0)
        return;
    // A code the type list does not know stays, with the value as typed.
    const QString actionPart = m_shownCode == codeAt(m_actionCodes, m_TypeList->currentRow())
                                   ? help.actionPart
                                   : u',' + m_shownCode + u'=' + m_ReturnValue->text().trimmed();
    // The other parts as the button holds them (each field's own edit is in
    // it already; a full help read with commas keeps them).
    const ButtonAttributes a = shownAttributes();
    write(TagFromFields(a.group, actionPart, a.bubbleHelp, a.fullHelp, s), part);
}

// What storing the shown button writes: the fields as they stand, with two
// exceptions. A help field that shows the definition's text keeps that text (the field shows a loaded full help's commas as blanks, which
// must not reach the file unasked); a help text into which the user put a
// comma or a line break is trimmed. `changed` stands with `candidate` in
// place of its text (a text the field is about to take).
QString AttributeEditor::definitionFromFields(const QLineEdit *changed, const QString &candidate) const
{
    const ToolbarModel *model = m_document->model();
    const int k = model->shown();
    const ButtonAttributes stored = ParseButtonDefinition(
        k >= 0 && k < model->count() ? model->button(k).definition + PositionSuffix(k) : QString());
    const auto text = [&](const QLineEdit *field) { return field == changed ? candidate : field->text(); };
    const auto help = [&](const QLineEdit *field, ButtonPart part, const QString &fromDefinition) {
        if (m_trimmedParts & partBit(part))
            return StorableHelpText(text(field));
        return field != changed && field->text() == shownHelp(fromDefinition) ? fromDefinition : text(field);
    };
    const QString code = m_shownCode.isEmpty() ? QStringLiteral("H") : m_shownCode;
    return ComposeButtonDefinition({text(m_Group), code, text(m_ReturnValue),
                                    help(m_BubbleHelp, ButtonPart::BubbleHelp, stored.bubbleHelp),
                                    help(m_FullHelp, ButtonPart::FullHelp, stored.fullHelp)});
}

void AttributeEditor::commit()
{
    m_changed = false;
    ToolbarModel *model = m_document->model();
    const int k = model->shown();
    if (k < 0 || k >= model->count() || model->button(k).id != m_shownId)
        return;
    const QString definition = definitionFromFields();
    if (model->button(k).definition == definition)
        return;
    // Part of the edit that asked for it: the step joins that edit.
    m_written = definition;
    m_document->undoStack()->push(new EditDefinitionCommand(model, k, definition, ButtonPart::Whole));
}

QString AttributeEditor::lengthNoteText() const
{
    return GetMessageText(m_values, QStringLiteral("TBMM00903"),
                          QStringLiteral("Full: a definition holds at most %1 characters."))
        .arg(MaxValueLength);
}

// The note under the fields that says why they take no more characters:
// shown when a field refused text at the limit, gone once the definition is
// shorter again or another button is shown.
void AttributeEditor::showLengthNote(bool full)
{
    if (full) {
        m_LengthNote->setText(lengthNoteText());
        m_LengthNote->show();
    } else {
        m_LengthNote->hide();
    }
}

// Leaving the group field stores the button's fields when they were edited;
// passing through it changes nothing.
bool AttributeEditor::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_Group && event->type() == QEvent::FocusOut && m_changed)
        commit();
    return GroupFrame::eventFilter(watched, event);
}
