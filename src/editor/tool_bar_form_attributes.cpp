// The "Tool Attributes" frame: showing one button's attributes, writing the
// fields back into its tag, and the toolbar's two option boxes.

#include "editor/tool_bar_form.h"

#include "editor/attribute_rules.h"
#include "editor/tb_panel.h"
#include "toolbars/button_definition.h"
#include "toolbars/numeric_value.h"
#include "toolbars/panel_layout.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

namespace {

QString codeAt(const QString &actionCodes, int index)
{
    return index >= 0 && index < actionCodes.size() ? QString(actionCodes[index]) : QStringLiteral("H");
}

} // namespace

bool ToolBarForm::fieldsComplete() const
{
    return m_state.SelectedButtonIndex == m_state.ShownButtonIndex && m_state.ShownButtonIndex != -1
           && m_state.SelectedButtonIndex < m_TBPanel->TBtnCount();
}

void ToolBarForm::markChanged()
{
    if (!m_ToolNumber->text().isEmpty())
        m_state.ChangedFlag = QStringLiteral("Y");
}

void ToolBarForm::commitPendingEdits()
{
    if (m_state.ChangedFlag == u"Y")
        StoreButtonAttributes();
}

QString ToolBarForm::shownTag() const
{
    return m_TBPanel->TBtn(m_state.SelectedButtonIndex)->Tag();
}

void ToolBarForm::setShownTag(const QString &tag)
{
    m_TBPanel->TBtn(m_state.SelectedButtonIndex)->setTag(tag);
}

void ToolBarForm::ShowButtonAttributes(int i)
{
    if (i < 0 || i >= m_TBPanel->TBtnCount())
        return;
    ToolButton *button = m_TBPanel->TBtn(i);
    m_SelectedImage->setPixmap(QPixmap::fromImage(button->image()));
    m_state.SelectedButtonIndex = qint16(i);
    const ButtonAttributes a = ParseButtonDefinition(button->Tag());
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
    m_state.ShownButtonIndex = qint16(i);
}

void ToolBarForm::StoreButtonAttributes()
{
    m_state.ChangedFlag = QStringLiteral("N");
    if (m_ToolNumber->text().isEmpty())
        return;
    const int k = WholeNumber(m_ToolNumber->text());
    if (k < 0 || k >= m_TBPanel->TBtnCount())
        return;
    const ButtonAttributes a{m_Group->text(), codeAt(m_state.ActionCodes, m_TypeList->currentRow()),
                             m_ReturnValue->text(), m_BubbleHelp->text(), m_FullHelp->text()};
    m_TBPanel->TBtn(k)->setTag(ComposeButtonDefinition(a) + PositionSuffix(k));
}

void ToolBarForm::onGroupChange()
{
    markChanged();
    if (!fieldsComplete())
        return;
    setShownTag(TagWithGroup(shownTag(), m_Group->text(), m_state.SelectedButtonIndex));
}

void ToolBarForm::onReturnValueChange()
{
    markChanged();
    // No character of the value is replaced: a value is stored as typed.
    // (Commas, which would split the definition, cannot be typed.)
    if (m_TypeList->currentRow() < 0)
        return;
    RebuildFromFields();
}

// The help fields share their rule: commas become blanks (putting the text
// back runs the handler again), then the shown button's tag takes the text.
void ToolBarForm::onHelpFieldChange(QLineEdit *field,
                                    QString (*updateTag)(const QString &, const QString &, int))
{
    markChanged();
    if (const auto replaced = HelpTextWithoutCommas(field->text())) {
        field->setText(*replaced);
        return;
    }
    if (!fieldsComplete())
        return;
    setShownTag(updateTag(shownTag(), field->text(), m_state.SelectedButtonIndex));
}

void ToolBarForm::onBubbleHelpChange()
{
    onHelpFieldChange(m_BubbleHelp, TagWithBubbleHelp);
}

void ToolBarForm::onFullHelpChange()
{
    onHelpFieldChange(m_FullHelp, TagWithFullHelp);
}

void ToolBarForm::onTypeListClick()
{
    markChanged();
    if (m_TypeList->currentRow() < 0)
        return;
    RebuildFromFields();
}

void ToolBarForm::RebuildFromFields()
{
    const TypeHelp help = DisplayTypeHelp(m_TypeList->currentRow(), m_ReturnValue->text(), m_state.ActionCodes);
    m_TypeHelp->setText(WithDisplayLineBreaks(help.caption));
    if (!fieldsComplete())
        return;
    setShownTag(TagFromFields(m_Group->text(), help.actionPart, m_BubbleHelp->text(), m_FullHelp->text(),
                              m_state.SelectedButtonIndex));
}

// A box set from a header text that it already shows leaves the text alone,
// so loading a toolbar whose file has no VISIBLE (or an unusual value) does
// not count as an edit.
void ToolBarForm::onShowOptionClick(bool checked)
{
    if (checked != (m_arrays.EditHeader.VISIBLE == u"-1"))
        m_arrays.EditHeader.VISIBLE = checked ? QStringLiteral("-1") : QStringLiteral("0");
}

void ToolBarForm::onHelpOptionClick(bool checked)
{
    if (checked != (m_arrays.EditHeader.HELP == u"-1"))
        m_arrays.EditHeader.HELP = checked ? QStringLiteral("-1") : QStringLiteral("0");
}

void ToolBarForm::applyHeaderOptions(bool showOption, bool helpOption)
{
    m_ShowOption->setChecked(showOption);
    m_HelpOption->setChecked(helpOption);
}

void ToolBarForm::onTBtnMouseDown(int index)
{
    commitPendingEdits();
    ShowButtonAttributes(index);
    m_state.SelectedButtonIndex = qint16(index);
}

void ToolBarForm::onTBtnGotFocus(int index)
{
    if (m_ToolBarList->count() > 0 && m_ToolBarList->currentRow() != m_values.CurrentToolbarIndex) {
        m_values.CurrentToolbarIndex = qint16(m_ToolBarList->currentRow());
        LoadSelectedToolbar();
    }
    commitPendingEdits();
    ShowButtonAttributes(index);
}

void ToolBarForm::focusButton(int index)
{
    ToolButton *b = m_TBPanel->TBtn(index);
    b->setFocus(Qt::OtherFocusReason);
    // Without an active window no focus event comes; show the button anyway.
    if (!b->hasFocus())
        onTBtnGotFocus(index);
}
