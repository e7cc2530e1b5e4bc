// The "Tool Attributes" frame: showing one button's attributes, writing the
// fields back into its tag, and the toolbar's two option boxes.

#include "editor/tool_bar_form.h"

#include "editor/attribute_rules.h"
#include "editor/drag_payload.h"
#include "editor/model/toolbar_commands.h"
#include "editor/model/toolbar_model.h"
#include "editor/tb_panel.h"
#include "messages/message_pool.h"
#include "toolbars/button_definition.h"
#include "toolbars/toolbar_file.h"
#include "toolbars/numeric_value.h"
#include "toolbars/panel_layout.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QUndoStack>

namespace {

// A small picture enlarged to fill a size without smoothing, made at the
// screen's own pixels so that no further scaling blurs it at any scale.
QPixmap EnlargedCrisp(const QImage &image, QSize size, qreal ratio)
{
    QPixmap pixmap = QPixmap::fromImage(
        image.scaled(size * ratio, Qt::IgnoreAspectRatio, Qt::FastTransformation));
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}

QString codeAt(const QString &actionCodes, int index)
{
    return index >= 0 && index < actionCodes.size() ? QString(actionCodes[index]) : QStringLiteral("H");
}

} // namespace

bool ToolBarForm::fieldsComplete() const
{
    return m_state.SelectedButtonIndex == m_state.ShownButtonIndex && m_state.ShownButtonIndex != -1
           && m_state.SelectedButtonIndex < m_model->count();
}

void ToolBarForm::markChanged()
{
    if (!m_ToolNumber->text().isEmpty())
        m_state.ChangedFlag = true;
    if (m_LengthNote->isVisible() && definitionFromFields().size() < MaxValueLength)
        showLengthNote(false);
}

void ToolBarForm::commitPendingEdits()
{
    if (m_state.ChangedFlag)
        StoreButtonAttributes();
}

QString ToolBarForm::shownTag() const
{
    const int s = m_state.SelectedButtonIndex;
    return m_model->button(s).definition + PositionSuffix(s);
}

// A field's edit goes into the model as one undoable step (typing on in the
// same field of the same button merges into it).
void ToolBarForm::setShownTag(const QString &tag, ButtonPart part)
{
    const int s = m_state.SelectedButtonIndex;
    const QString definition = DefinitionOfTag(tag);
    if (s < 0 || s >= m_model->count() || m_model->button(s).definition == definition)
        return;
    m_pushingEdit = true;
    m_undo->push(new EditDefinitionCommand(m_model, s, definition, part));
    m_pushingEdit = false;
}

// With no button shown (no toolbar, an empty toolbar, a deleted button) the
// fields can take nothing and the type list shows no sample.
void ToolBarForm::enableAttributeFields(bool enabled)
{
    for (QWidget *w : std::initializer_list<QWidget *>{m_Group, m_TypeList, m_ReturnValue, m_BubbleHelp, m_FullHelp})
        w->setEnabled(enabled);
    if (!enabled) {
        const QSignalBlocker quiet(m_TypeList);
        m_TypeList->setCurrentRow(-1);
        m_TypeHelp->clear();
    }
}

// Showing fills the fields from the button's tag and never writes the tag:
// only an edit of a field, the type list or an option does.
void ToolBarForm::ShowButtonAttributes(int i)
{
    ToolButton *button = m_TBPanel->TBtn(i);
    if (!button || i >= m_model->count()) // the blank first slot of an empty toolbar
        return;
    m_fillingFields = true;
    m_editedParts = 0;
    m_trimmedParts = 0;
    showLengthNote(false);
    enableAttributeFields(true);
    m_SelectedImage->setPixmap(EnlargedCrisp(m_model->button(i).image, m_SelectedImage->contentsRect().size(),
                                             m_SelectedImage->devicePixelRatioF()));
    m_state.SelectedButtonIndex = qint16(i);
    const ButtonAttributes a = ParseButtonDefinition(m_model->button(i).definition + PositionSuffix(i));
    m_shownCode = a.actionCode;
    m_Group->setText(a.group);
    m_ReturnValue->setText(a.returnValue);
    m_TypeList->setCurrentRow(-1);
    m_TypeList->setCurrentRow(ActionTypeIndex(a.actionCode, m_state.ActionCodes));
    m_BubbleHelp->setText(a.bubbleHelp);
    m_FullHelp->setText(a.fullHelp);
    m_ToolNumber->setText(QString::number(i));
    const TwipRect r = button->twipRect();
    m_TBPanel->HighLightShape()->frame(r);
    m_TBPanel->HighLightShape()->show();
    m_TBPanel->setTabStop(i);
    m_TBPanel->markShown(i);
    m_TBPanelScroll->ensureWidgetVisible(button, 0, 8);
    m_state.ShownButtonIndex = qint16(i);
    m_model->setShown(i);
    m_fillingFields = false;
}

// What storing the shown button writes: the fields as they stand, with two
// exceptions. A help field the user did not edit keeps the text of the
// definition (the field shows a loaded full help's commas as blanks, which
// must not reach the file unasked); a help text into which the user put a
// comma or a line break is trimmed. `changed` stands with `candidate` in
// place of its text (a text the field is about to take).
QString ToolBarForm::definitionFromFields(const QLineEdit *changed, const QString &candidate) const
{
    const int k = m_state.ShownButtonIndex;
    const ButtonAttributes stored =
        ParseButtonDefinition(k >= 0 && k < m_model->count() ? m_model->button(k).definition : QString());
    const auto text = [&](const QLineEdit *field) { return field == changed ? candidate : field->text(); };
    const auto help = [&](const QLineEdit *field, ButtonPart part, const QString &fromDefinition) {
        if (field != changed && !(m_editedParts & partBit(part)))
            return fromDefinition;
        return m_trimmedParts & partBit(part) ? StorableHelpText(text(field)) : text(field);
    };
    const QString code = m_shownCode.isEmpty() ? QStringLiteral("H") : m_shownCode;
    return ComposeButtonDefinition({text(m_Group), code, text(m_ReturnValue),
                                    help(m_BubbleHelp, ButtonPart::BubbleHelp, stored.bubbleHelp),
                                    help(m_FullHelp, ButtonPart::FullHelp, stored.fullHelp)});
}

// The note under the fields that says why they take no more characters:
// shown when a field refused text at the limit, gone once the definition is
// shorter again or another button is shown.
void ToolBarForm::showLengthNote(bool full)
{
    if (full) {
        m_LengthNote->setText(GetMessageText(m_values, QStringLiteral("TBMM00903"),
                                             QStringLiteral("A button's definition holds at most %1 characters: "
                                                            "this one is full."))
                                  .arg(MaxValueLength));
        m_LengthNote->show();
    } else {
        m_LengthNote->hide();
    }
}

void ToolBarForm::StoreButtonAttributes()
{
    m_state.ChangedFlag = false;
    if (m_ToolNumber->text().isEmpty())
        return;
    const int k = WholeNumber(m_ToolNumber->text());
    if (k < 0 || k >= m_model->count() || k != m_state.ShownButtonIndex)
        return;
    const QString definition = definitionFromFields();
    if (m_model->button(k).definition == definition)
        return;
    // Part of the edit that asked for the store: it joins that step.
    m_pushingEdit = true;
    m_undo->push(new EditDefinitionCommand(m_model, k, definition, ButtonPart::Whole));
    m_pushingEdit = false;
}

// A line break pasted into a field (or, in a help field, a comma) becomes a
// blank where it stands; the cursor stays where the user left it.
static QString putBackWithBlanks(QLineEdit *field, bool commas)
{
    const QString clean = WithBlanksForBreaks(field->text(), commas);
    if (clean != field->text()) {
        const int cursor = field->cursorPosition();
        const QSignalBlocker quiet(field);
        field->setText(clean);
        field->setCursorPosition(cursor);
    }
    return clean;
}

void ToolBarForm::onGroupChange()
{
    if (m_fillingFields)
        return;
    m_editedParts |= partBit(ButtonPart::Group);
    markChanged();
    const QString group = putBackWithBlanks(m_Group, false);
    if (!fieldsComplete())
        return;
    setShownTag(TagWithGroup(shownTag(), group, m_state.SelectedButtonIndex), ButtonPart::Group);
}

void ToolBarForm::onReturnValueChange()
{
    if (m_fillingFields)
        return;
    m_editedParts |= partBit(ButtonPart::Value);
    markChanged();
    // No character of the value is replaced but a line break: a value is
    // stored as typed. (Commas, which would split the definition, cannot be
    // typed.)
    putBackWithBlanks(m_ReturnValue, false);
    if (m_TypeList->currentRow() < 0)
        return;
    RebuildFromFields(ButtonPart::Value);
}

// The help fields share their rule: a comma or a line break the user puts
// in becomes a blank at once (the cursor stays), and such a text is trimmed
// when it is stored (leaving the field or the button); any other text is
// stored as it stands. The shown button's tag takes the text at once.
void ToolBarForm::onHelpFieldChange(QLineEdit *field,
                                    QString (*updateTag)(const QString &, const QString &, int), ButtonPart part)
{
    if (m_fillingFields) {
        // A help text read with commas shows blanks in their place.
        if (const auto replaced = HelpTextWithoutCommas(field->text())) {
            const QSignalBlocker quiet(field);
            field->setText(*replaced);
        }
        return;
    }
    m_editedParts |= partBit(part);
    markChanged();
    const QString typed = field->text();
    const QString text = putBackWithBlanks(field, true);
    if (text != typed)
        m_trimmedParts |= partBit(part);
    if (!fieldsComplete())
        return;
    setShownTag(updateTag(shownTag(), text, m_state.SelectedButtonIndex), part);
}

// Leaving a help field trims the text when the user put a separator in it;
// passing through a field changes nothing.
void ToolBarForm::finishHelpField(QLineEdit *field)
{
    if (m_fillingFields || !field->isEnabled())
        return;
    const ButtonPart part = field == m_BubbleHelp ? ButtonPart::BubbleHelp : ButtonPart::FullHelp;
    if (!(m_trimmedParts & partBit(part)))
        return;
    const QString stored = StorableHelpText(field->text());
    if (stored != field->text())
        field->setText(stored); // its change handler writes the tag
}

void ToolBarForm::onBubbleHelpChange()
{
    onHelpFieldChange(m_BubbleHelp, TagWithBubbleHelp, ButtonPart::BubbleHelp);
}

void ToolBarForm::onFullHelpChange()
{
    onHelpFieldChange(m_FullHelp, TagWithFullHelp, ButtonPart::FullHelp);
}

void ToolBarForm::onTypeListClick()
{
    if (m_TypeList->currentRow() < 0)
        return;
    if (!m_fillingFields) {
        // The user picked a type: its code enters the tag, with the type's
        // sample value when the value field is empty.
        m_editedParts |= partBit(ButtonPart::Type);
        markChanged();
        m_shownCode = codeAt(m_state.ActionCodes, m_TypeList->currentRow());
    }
    RebuildFromFields(ButtonPart::Type);
}

void ToolBarForm::RebuildFromFields(ButtonPart part)
{
    const TypeHelp help = DisplayTypeHelp(m_TypeList->currentRow(), m_ReturnValue->text(), m_state.ActionCodes);
    m_TypeHelp->setText(WithDisplayLineBreaks(help.caption));
    if (m_fillingFields || !fieldsComplete())
        return;
    // A code the type list does not know stays, with the value as typed.
    const QString actionPart = m_shownCode == codeAt(m_state.ActionCodes, m_TypeList->currentRow())
                                   ? help.actionPart
                                   : u',' + m_shownCode + u'=' + m_ReturnValue->text().trimmed();
    setShownTag(TagFromFields(m_Group->text(), actionPart, m_BubbleHelp->text(), m_FullHelp->text(),
                              m_state.SelectedButtonIndex),
                part);
}

// A click on a box (or the picture beside it) is an undoable edit of the
// header; a box set from a header text it already shows changes nothing, so
// a file without VISIBLE (or with an unusual value) is no edit.
void ToolBarForm::onShowOptionClick(bool checked)
{
    ToolbarHeaderTexts header = m_model->header();
    if (checked == (header.VISIBLE == u"-1"))
        return;
    header.VISIBLE = checked ? QStringLiteral("-1") : QStringLiteral("0");
    m_undo->push(new EditHeaderCommand(m_model, header, tr("Show option")));
}

void ToolBarForm::onHelpOptionClick(bool checked)
{
    ToolbarHeaderTexts header = m_model->header();
    if (checked == (header.HELP == u"-1"))
        return;
    header.HELP = checked ? QStringLiteral("-1") : QStringLiteral("0");
    m_undo->push(new EditHeaderCommand(m_model, header, tr("Help option")));
}

// A press shows the button; in drag mode a left press then starts dragging
// it (released over itself, it stays shown and nothing moves).
void ToolBarForm::onTBtnMouseDown(int index, Qt::MouseButton button)
{
    commitPendingEdits();
    ShowButtonAttributes(index);
    if (button == Qt::LeftButton && !m_deleteMode && toolbarShown() && index < m_model->count())
        startDrag(int(DragKind::Button), index);
}

void ToolBarForm::onTBtnGotFocus(int index)
{
    if (m_ToolBarList->count() > 0 && m_ToolBarList->currentRow() >= 0
        && m_ToolBarList->currentRow() != m_values.CurrentToolbarIndex) {
        m_values.CurrentToolbarIndex = qint16(m_ToolBarList->currentRow());
        LoadSelectedToolbar();
    }
    commitPendingEdits();
    ShowButtonAttributes(index);
}

// Left, Right, Home and End move the focus (and so the shown button) along
// the panel.
void ToolBarForm::onTBtnNavigation(int index, int key)
{
    const int next = m_TBPanel->neighbour(index, key);
    if (next >= 0 && next != index)
        focusButton(next);
}

void ToolBarForm::focusButton(int index)
{
    ToolButton *b = m_TBPanel->TBtn(index);
    b->setFocus(Qt::OtherFocusReason);
    // Without an active window no focus event comes; show the button anyway.
    if (!b->hasFocus())
        onTBtnGotFocus(index);
}
