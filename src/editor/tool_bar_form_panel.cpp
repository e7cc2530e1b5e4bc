// The toolbar panel's editing: tools and the single image dropped on the
// panel or a button, buttons moved and deleted by drag and drop, the same by
// keyboard and context menu, and delete mode. Every change is a command on
// the undo stack; positions come from the model, never from a tag's text.

#include "editor/tool_bar_form.h"

#include "editor/available_tool_panel.h"
#include "editor/drag_payload.h"
#include "editor/model/toolbar_commands.h"
#include "editor/model/toolbar_model.h"
#include "editor/tb_panel.h"
#include "editor/trash_picture.h"
#include "messages/message_pool.h"
#include "toolbars/toolbar_file.h"
#include "toolbars/toolbar_strip.h"

#include <QAccessible>
#include <QDrag>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QScrollArea>
#include <QUndoStack>

void ToolBarForm::connectPanel()
{
    connect(m_TBPanel, &ToolbarPanel::dropped, this, &ToolBarForm::onPanelDrop);
    connect(m_TBPanel, &ToolbarPanel::dragHovering, this, [this](QPoint pos) {
        // Over the panel the trash is a plain trash again; near the edges of
        // the scroll area the panel scrolls.
        if (m_TrashPicture->look() != TrashPicture::Look::Normal)
            m_TrashPicture->setLook(TrashPicture::Look::Normal);
        m_TBPanelScroll->ensureVisible(pos.x(), pos.y(), 0, 12);
    });
    connect(m_TrashPicture, &TrashPicture::clicked, this, &ToolBarForm::ToggleDeleteMode);
    connect(m_TrashPicture, &TrashPicture::dropped, this, &ToolBarForm::onTrashDrop);
    connect(m_AvailableToolPanel, &AvailableToolPanel::dragRequested, this,
            [this](int k) { startDrag(int(DragKind::Tool), k); });
    connect(m_AvailableToolPanel, &AvailableToolPanel::addRequested, this,
            [this](int k, bool atEnd) { addTool(k, atEnd ? -1 : m_state.ShownButtonIndex); });
    connect(m_AvailableToolPanel, &AvailableToolPanel::contextMenuRequested, this, &ToolBarForm::showToolMenu);
    connect(m_AvailableToolPanel, &AvailableToolPanel::toolCreated, this, [this](ToolPicture *tool) {
        connect(tool, &PictureControl::activated, this, [this](int k) { addTool(k, m_state.ShownButtonIndex); });
    });
    for (int k = 0; k < m_AvailableToolPanel->imgBtnCount(); ++k)
        connect(m_AvailableToolPanel->imgBtn(k), &PictureControl::activated, this,
                [this](int k) { addTool(k, m_state.ShownButtonIndex); });
}

void ToolBarForm::startDrag(int kind, int index)
{
    QImage picture;
    if (DragKind(kind) == DragKind::Button && index >= 0 && index < m_model->count())
        picture = m_model->button(index).image;
    else if (DragKind(kind) == DragKind::Tool && m_AvailableToolPanel->imgBtn(index))
        picture = m_AvailableToolPanel->imgBtn(index)->image();
    else if (DragKind(kind) == DragKind::SingleImage)
        picture = m_singleImage;
    auto *drag = new QDrag(this);
    drag->setMimeData(NewDragPayload(DragKind(kind), index, DragTokenOf(this)));
    if (!picture.isNull())
        drag->setPixmap(QPixmap::fromImage(picture));
    emit dragStarting();
    drag->exec(DragKind(kind) == DragKind::Button ? Qt::MoveAction : Qt::CopyAction);
}

// A new button from a tool or the single image: the 18 x 17 block at (3, 2)
// of its picture, with the empty definition of the type the list shows (Host
// when none).
ToolbarButton ToolBarForm::newButtonFrom(int kind, int index) const
{
    QImage source;
    if (DragKind(kind) == DragKind::Tool && m_AvailableToolPanel->imgBtn(index))
        source = m_AvailableToolPanel->imgBtn(index)->image();
    else if (DragKind(kind) == DragKind::SingleImage) {
        // The full, unscaled picture of the chosen file; the "no image"
        // picture when there is none or it cannot be read.
        source = singleSourcePicture();
        if (source.isNull())
            source = m_singleImage;
    }
    const int row = m_TypeList->currentRow();
    const QString code = row >= 0 && row < m_state.ActionCodes.size() ? QString(m_state.ActionCodes[row])
                                                                         : QStringLiteral("H");
    return {u',' + code + QStringLiteral("=,,"), ButtonImageOfTool(source)};
}

// A toolbar file holds a bounded number of buttons: past it a new button is
// refused with a message and the panel stays as it was.
bool ToolBarForm::refusedAsFull()
{
    if (m_model->canAdd())
        return false;
    QMessageBox::warning(this, QStringLiteral("PALIX"),
                         GetMessageText(m_values, QStringLiteral("TBMX00905"),
                                        QStringLiteral("A toolbar holds at most %1 buttons. Delete a button "
                                                       "before adding another."))
                             .arg(MaxToolbarButtons));
    return true;
}

// A new button from a tool or the single image, before the button at
// `before` (at the end when -1 or past the last): one undoable step, shown
// and focused.
void ToolBarForm::addNewButton(int kind, int index, int before)
{
    if (refusedAsFull())
        return;
    const int at = before < 0 || before >= m_model->count() ? m_model->count() : before;
    m_undo->push(new AddButtonCommand(m_model, at, newButtonFrom(kind, index)));
    focusButton(at);
}

void ToolBarForm::MoveButton(int target, int source, int shownAfter)
{
    if (target == source) {
        ShowButtonAttributes(shownAfter);
        return;
    }
    m_undo->push(new MoveButtonCommand(m_model, target, source, shownAfter));
}

void ToolBarForm::DeleteButton(int index)
{
    if (index < 0 || index >= m_model->count())
        return;
    m_TBPanel->HighLightShape()->hide();
    m_undo->push(new DeleteButtonCommand(m_model, index));
    if (m_model->shown() >= 0)
        focusButton(m_model->shown());
    else
        m_FileList->setFocus();
}

void ToolBarForm::ToggleDeleteMode()
{
    m_deleteMode = !m_deleteMode;
    m_TrashPicture->setLook(m_deleteMode ? TrashPicture::Look::Open : TrashPicture::Look::Normal);
    m_TrashPicture->setProperty("accessibleChecked", m_deleteMode);
    QAccessible::State changed;
    changed.checked = true;
    QAccessibleStateChangeEvent event(m_TrashPicture, changed);
    QAccessible::updateAccessibility(&event);
}

// Adds tool k before the button at `before` (at the end when -1).
void ToolBarForm::addTool(int k, int before)
{
    if (!toolbarShown() || !m_AvailableToolPanel->imgBtn(k))
        return;
    commitPendingEdits();
    addNewButton(int(DragKind::Tool), k, before);
}

void ToolBarForm::onPanelDrop(int kind, int index, int target)
{
    if (!toolbarShown())
        return;
    commitPendingEdits();
    const int count = m_model->count();
    if (DragKind(kind) == DragKind::Button) {
        if (index < 0 || index >= count)
            return;
        if (target < 0) {
            // To the end; the button now at its old place is shown.
            MoveButton(count - 1, index, index);
            focusButton(index);
            return;
        }
        // Before the button dropped on: dropped on its right neighbour, it
        // stays where it was; dropped on itself, it is only shown.
        const int to = target > index ? target - 1 : target;
        MoveButton(to, index, to);
        focusButton(to);
        return;
    }
    addNewButton(kind, index, target);
}

// Only a panel button dropped on the trash is deleted; the trash shows its
// plain picture again whatever was dropped.
void ToolBarForm::onTrashDrop(int kind, int index)
{
    m_TrashPicture->setLook(TrashPicture::Look::Normal);
    if (DragKind(kind) == DragKind::Button && toolbarShown())
        DeleteButton(index);
    if (m_deleteMode)
        m_TrashPicture->setLook(TrashPicture::Look::Open);
}

void ToolBarForm::onTBtnDoubleClick(int index)
{
    if (!m_deleteMode)
        return;
    m_TrashPicture->setLook(TrashPicture::Look::OnFire);
    m_TBPanel->HighLightShape()->hide();
    m_TrashPicture->setLook(TrashPicture::Look::Open);
    DeleteButton(index);
}

// The keyboard's way to every drag: Ctrl+Left and Ctrl+Right move the shown
// button, Delete sends it to the trash, Insert adds the current tool before
// it and Ctrl+Enter at the end.
void ToolBarForm::onTBtnCommandKey(int index, int key, Qt::KeyboardModifiers)
{
    if (!toolbarShown() || index >= m_model->count())
        return;
    commitPendingEdits();
    switch (key) {
    case Qt::Key_Left:
        if (index > 0) {
            MoveButton(index - 1, index, index - 1);
            focusButton(index - 1);
        }
        break;
    case Qt::Key_Right:
        if (index + 1 < m_model->count()) {
            MoveButton(index + 1, index, index + 1);
            focusButton(index + 1);
        }
        break;
    case Qt::Key_Delete:
        DeleteButton(index);
        break;
    case Qt::Key_Insert:
        addTool(m_AvailableToolPanel->currentTool(), index);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        addTool(m_AvailableToolPanel->currentTool(), -1);
        break;
    default:
        break;
    }
}

void ToolBarForm::showButtonMenu(int index, QPoint globalPos)
{
    if (!toolbarShown() || index >= m_model->count())
        return;
    commitPendingEdits();
    ShowButtonAttributes(index);
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("ButtonMenu"));
    QAction *left = menu.addAction(tr("Move left"), QKeySequence(Qt::CTRL | Qt::Key_Left));
    left->setEnabled(index > 0);
    QAction *right = menu.addAction(tr("Move right"), QKeySequence(Qt::CTRL | Qt::Key_Right));
    right->setEnabled(index + 1 < m_model->count());
    QAction *remove = menu.addAction(tr("Delete"), QKeySequence(Qt::Key_Delete));
    menu.addSeparator();
    QAction *editOutside = menu.addAction(tr("Edit image..."));
    QAction *editHere = menu.addAction(tr("Edit image here..."));
    menu.addSeparator();
    menu.addAction(m_undoAction);
    menu.addAction(m_redoAction);
    QAction *chosen = menu.exec(globalPos);
    if (chosen == left)
        onTBtnCommandKey(index, Qt::Key_Left, Qt::ControlModifier);
    else if (chosen == right)
        onTBtnCommandKey(index, Qt::Key_Right, Qt::ControlModifier);
    else if (chosen == remove)
        onTBtnCommandKey(index, Qt::Key_Delete, Qt::NoModifier);
    else if (chosen == editOutside)
        editImage(int(DragKind::Button), index, ImageEditor::Default);
    else if (chosen == editHere)
        editImage(int(DragKind::Button), index, ImageEditor::BuiltIn);
}

void ToolBarForm::showToolMenu(int k, QPoint globalPos)
{
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("ToolMenu"));
    QAction *add = menu.addAction(tr("Add to toolbar"), QKeySequence(Qt::CTRL | Qt::Key_Return));
    QAction *insert = menu.addAction(tr("Insert before the shown button"), QKeySequence(Qt::Key_Return));
    for (QAction *a : {add, insert})
        a->setEnabled(toolbarShown());
    QAction *chosen = menu.exec(globalPos);
    if (chosen == add)
        addTool(k, -1);
    else if (chosen == insert)
        addTool(k, m_state.ShownButtonIndex);
}
