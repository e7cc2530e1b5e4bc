// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "editor/model/toolbar_commands.h"

#include <algorithm>

#include <QCoreApplication>

namespace {

// The name of an undo step (the button menu's Undo and Redo name it), with
// its id in the message pool.
QString tr(const char *text, const char *messageId)
{
    return QCoreApplication::translate("ToolbarCommands", text, messageId);
}

} // namespace

AddButtonCommand::AddButtonCommand(ToolbarModel *model, int index, const ToolbarButton &button)
    : QUndoCommand(tr("Add button", "TBMW00013")), m_model(model), m_index(index), m_button(button),
      m_shownBefore(model->shown())
{
}

// QUndoStack::push() calls redo() at once, so this also does the first insertion. The index has to
// lie in 0..count(): InsertButton() would clamp it, but the two lines after it use it as given.
void AddButtonCommand::redo()
{
    m_model->InsertButton(m_index, m_button);
    // A redo brings back the same button, not a new one with the same content.
    m_button.id = m_model->button(m_index).id;
    m_model->setShown(m_index);
}

void AddButtonCommand::undo()
{
    m_model->DeleteButton(m_index);
    // Set after the deletion, because the remembered index counts the buttons without the added
    // one.
    m_model->setShown(m_shownBefore);
}

MoveButtonCommand::MoveButtonCommand(ToolbarModel *model, int target, int source, int shownAfter)
    : QUndoCommand(tr("Move button", "TBMW00014")), m_model(model), m_target(target), m_source(source),
      m_shownAfter(shownAfter), m_shownBefore(model->shown())
{
}

void MoveButtonCommand::redo()
{
    m_model->MoveButton(m_target, m_source);
    m_model->setShown(m_shownAfter);
}

void MoveButtonCommand::undo()
{
    // Swapping the two indexes is the exact reverse: A B C D with source 0 and target 3 becomes B
    // C D A, and moving 3 to 0 gives A B C D again.
    m_model->MoveButton(m_source, m_target);
    m_model->setShown(m_shownBefore);
}

DeleteButtonCommand::DeleteButtonCommand(ToolbarModel *model, int index, Show show)
    : QUndoCommand(show == Show::Before ? tr("Cut button", "TBMW00015") : tr("Delete button", "TBMW00016")), m_model(model), m_index(index),
      m_shownBefore(model->shown()), m_show(show)
{
}

void DeleteButtonCommand::redo()
{
    m_button = m_model->DeleteButton(m_index);
    // Of four buttons with index 2 deleted, Before shows index 1 and Last shows index 2, the end
    // of the remaining three. When the only button goes, both end in the other branch with -1, no
    // button shown.
    if (m_show == Show::Before && m_model->count() > 0)
        m_model->setShown(std::max(m_index - 1, 0));
    else
        m_model->setShown(m_model->count() - 1);
}

void DeleteButtonCommand::undo()
{
    // The stored button still has its id, which is off the toolbar by now, so InsertButton() lets
    // it keep that id.
    m_model->InsertButton(m_index, m_button);
    m_model->setShown(m_shownBefore);
}

EditDefinitionCommand::EditDefinitionCommand(ToolbarModel *model, int index, const QString &after,
                                             ButtonPart part)
    : QUndoCommand(tr("Edit button", "TBMW00017")), m_model(model), m_index(index),
      m_before(model->button(index).definition), m_after(after), m_part(part)
{
}

void EditDefinitionCommand::redo()
{
    m_model->setDefinition(m_index, m_after);
    m_model->setShown(m_index);
}

void EditDefinitionCommand::undo()
{
    m_model->setDefinition(m_index, m_before);
    m_model->setShown(m_index);
}

// Typing on in one field of one button is one step; so is storing the
// button's fields right after an edit of it (the store only completes that
// edit).
bool EditDefinitionCommand::mergeWith(const QUndoCommand *other)
{
    // The cast holds because QUndoStack only offers commands with an equal id(), and of the
    // commands here only this class returns 1.
    const auto *edit = static_cast<const EditDefinitionCommand *>(other);
    // This is the earlier command and the other the newer one: Value then Value merges, Value then
    // Whole merges, but Whole then Value starts a new step. The earlier part is kept, so typing in
    // Value can go on merging after a Whole.
    if (edit->m_index != m_index || (edit->m_part != m_part && edit->m_part != ButtonPart::Whole))
        return false;
    m_after = edit->m_after;
    // m_before stays that of the first edit. A letter typed and erased again ends where it began,
    // and the stack then drops the step.
    setObsolete(m_after == m_before);
    return true;
}

EditImageCommand::EditImageCommand(ToolbarModel *model, int index, const QImage &after)
    : QUndoCommand(tr("Edit image", "TBMW00018")), m_model(model), m_index(index), m_before(model->button(index).image),
      m_after(after)
{
}

void EditImageCommand::redo()
{
    m_model->setImage(m_index, m_after);
    m_model->setShown(m_index);
}

void EditImageCommand::undo()
{
    m_model->setImage(m_index, m_before);
    m_model->setShown(m_index);
}

ReplaceToolbarCommand::ReplaceToolbarCommand(ToolbarModel *model, const ToolbarHeaderTexts &header,
                                             const QList<ToolbarButton> &buttons)
    : QUndoCommand(tr("Read again from its files", "TBMW00019")), m_model(model), m_headerBefore(model->header()),
      m_buttonsBefore(model->buttons()), m_headerAfter(header), m_buttonsAfter(buttons)
{
}

void ReplaceToolbarCommand::redo()
{
    m_model->replace(m_headerAfter, m_buttonsAfter);
    // The read buttons keep the ids they got, for a redo after an undo.
    m_buttonsAfter = m_model->buttons();
}

void ReplaceToolbarCommand::undo()
{
    m_model->replace(m_headerBefore, m_buttonsBefore);
}

EditHeaderCommand::EditHeaderCommand(ToolbarModel *model, const ToolbarHeaderTexts &after, const QString &text)
    : QUndoCommand(text), m_model(model), m_before(model->header()), m_after(after)
{
}

void EditHeaderCommand::redo()
{
    m_model->setHeader(m_after);
}

void EditHeaderCommand::undo()
{
    m_model->setHeader(m_before);
}
