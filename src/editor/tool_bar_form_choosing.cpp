// Choosing a folder and a toolbar, loading it, restoring it from its file,
// and emptying the editor into a new toolbar.

#include "editor/tool_bar_form.h"

#include "editor/available_tool_panel.h"
#include "editor/directory_list.h"
#include "editor/model/toolbar_model.h"
#include "editor/tb_panel.h"
#include "editor/trash_picture.h"
#include "messages/message_pool.h"
#include "startup/startup.h"
#include "toolbars/tool_set_catalogue.h"
#include "toolbars/toolbar_file.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QSignalBlocker>

QString ToolBarForm::directoryPath() const
{
    return m_Dir1->path();
}

void ToolBarForm::onDirectoryChange(const QString &path)
{
    if (toolbarShown()) {
        commitPendingEdits();
        collectEditCopy();
        if (!CheckForChanges()) {
            // The save failed: stay in the folder, with the toolbar and its
            // edits as they were.
            const QSignalBlocker quiet(m_Dir1);
            m_Dir1->setPath(m_listedFolder);
            return;
        }
        m_toolbarOnPanel = false;
        ClearButtonPanel();
        m_TBPanel->TBtn(0)->hide();
        m_TBPanel->HighLightShape()->hide();
        ClearAttributeFields();
        m_ToolBarDescription->clear();
        m_state.ShownButtonIndex = -1;
        m_state.SelectedButtonIndex = -1;
    }
    m_listedFolder = path;
    const QSignalBlocker quiet(m_ToolBarList);
    listToolbars(path);
    m_ToolBarList->setCurrentRow(-1);
}

// The toolbar list and ToolbarPaths from the folder's definition files.
void ToolBarForm::listToolbars(const QString &folder)
{
    m_ToolBarList->clear();
    const QStringList labels = gettoolbardescs(folder, m_arrays);
    for (int i = 0; i < labels.size(); ++i)
        addToolbarEntry(labels[i], m_arrays.ToolbarPaths.value(i));
}

// An entry at the end of the list; a long description is shown whole in its
// tooltip, with its file.
void ToolBarForm::addToolbarEntry(const QString &label, const QString &path)
{
    auto *item = new QListWidgetItem(label, m_ToolBarList);
    item->setToolTip(label + u'\n' + path);
}

// A click on an entry loads it, unless it is the toolbar already shown. After
// a folder change no toolbar is shown, so every entry loads, the one at the
// old position included.
void ToolBarForm::onToolBarListClick()
{
    if (m_ToolBarList->count() == 0 || m_ToolBarList->currentRow() < 0)
        return;
    if (m_ToolBarList->currentRow() == m_values.CurrentToolbarIndex && toolbarShown())
        return;
    LoadSelectedToolbar();
}

bool ToolBarForm::LoadSelectedToolbar()
{
    if (m_values.CurrentToolbarIndex != -1) {
        if (toolbarShown()) {
            commitPendingEdits();
            collectEditCopy();
            // A Yes saves the toolbar shown so far; when that save fails, the
            // toolbar stays shown with its edits and its entry selected.
            if (!CheckForChanges()) {
                const QSignalBlocker quiet(m_ToolBarList);
                m_ToolBarList->setCurrentRow(m_values.CurrentToolbarIndex);
                return false;
            }
        }
        ClearButtonPanel();
    }
    m_state.SelectedButtonIndex = -1;
    m_state.ShownButtonIndex = -1;
    m_values.CurrentToolbarIndex = qint16(m_ToolBarList->currentRow());
    m_arrays.EditHeader = {};
    m_arrays.EditButtons.clear();
    m_arrays.ToolbarHeader = {};
    m_arrays.ButtonDefinitions.clear();
    LoadActiveToolbar(m_values, m_arrays, m_ToolBarList->currentRow());
    CopyWorkArrays(m_arrays);
    LoadButtons();
    m_TrashPicture->raise();
    m_SingleFileImage->setFixedSize(24, 22);
    ClearAttributeFields();
    m_toolbarOnPanel = true;
    ShowButtonAttributes(0);
    if (m_ToolBarList->currentRow() >= 0)
        m_ToolBarDescription->setText(m_arrays.ToolbarPaths.value(m_ToolBarList->currentRow()));
    m_state.ChangedFlag = false;
    return true;
}

void ToolBarForm::onRestoreClick()
{
    const auto answer = QMessageBox::question(
        this, windowTitle(),
        GetMessageText(m_values, QStringLiteral("TBMM00027"), QStringLiteral("RESTORE this toolbar to defaults?")),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
    if (answer != QMessageBox::Yes)
        return;
    ClearAttributeFields();
    m_state.ChangedFlag = false; // edits not yet in a tag are dropped
    RestoreToolbar();
}

void ToolBarForm::RestoreToolbar()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_TBPanel->HighLightShape()->hide();
    ClearButtonPanel();
    m_TBPanel->repaint();
    m_arrays.EditHeader = {};
    m_arrays.EditButtons.clear();
    m_arrays.ToolbarHeader = {};
    m_arrays.ButtonDefinitions.clear();
    ReadSelectedToolbar(m_ToolBarList->currentRow(), m_arrays);
    CopyWorkArrays(m_arrays);
    LoadButtons();
    QApplication::restoreOverrideCursor();
    m_state.ShownButtonIndex = -1;
    m_state.SelectedButtonIndex = -1;
    if (!m_TBPanel->TBtn(0)->isHidden()) {
        m_FileList->setFocus();
        focusButton(0);
    }
}

void ToolBarForm::clearpanel()
{
    m_arrays.EditHeader.NUM = QStringLiteral("0");
    m_state.ShownButtonIndex = -1;
    ClearButtonPanel();
    m_arrays.EditButtons.clear();
    m_TBPanel->HighLightShape()->hide();
    ClearAttributeFields();
    collectEditCopy();
    m_arrays.ToolbarHeader = m_arrays.EditHeader;
    m_arrays.ButtonDefinitions = m_arrays.EditButtons;
}

void ToolBarForm::showToolSetOfSelection()
{
    const QListWidgetItem *item = m_FileList->currentItem();
    m_AvailableToolPanel->ShowToolSet(item ? item->text() : QString(), m_state.ToolSets,
                                      m_values.ToolbarFolder);
}
