// Saving the shown toolbar from the Save button or the save prompt.

#include "editor/tool_bar_form.h"

#include "editor/attribute_rules.h"
#include "editor/model/toolbar_model.h"
#include "editor/tb_panel.h"
#include "messages/message_pool.h"
#include "notify/commit_and_save.h"
#include "toolbars/button_definition.h"
#include "toolbars/toolbar_file.h"
#include "toolbars/bmp_file.h"
#include "toolbars/toolbar_strip.h"

#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>

// A definition line cannot hold a line break: a button whose text holds one
// (only a program error could put it there) is named with its field before
// anything is written.
bool ToolBarForm::checkDefinitionsStorable()
{
    for (int i = 0; i < m_arrays.EditButtons.size(); ++i) {
        const ButtonAttributes a = ParseButtonDefinition(m_arrays.EditButtons[i] + PositionSuffix(i));
        const std::pair<QString, QString> fields[] = {
            {QStringLiteral("Group"), a.group},
            {QStringLiteral("Action"), a.returnValue},
            {QStringLiteral("Bubble Help"), a.bubbleHelp},
            {QStringLiteral("Full Help"), a.fullHelp},
        };
        for (const auto &[name, text] : fields) {
            if (text.contains(u'\r') || text.contains(u'\n') || text.contains(QChar(0))) {
                QMessageBox::warning(this, QStringLiteral("PALIX"),
                                     GetMessageText(m_values, QStringLiteral("TBMX00903"),
                                                    QStringLiteral("Button %1, %2: the text holds a line break, "
                                                                   "which a toolbar file cannot store. Nothing was "
                                                                   "saved."))
                                         .arg(QString::number(i + 1), name));
                return false;
            }
        }
    }
    return true;
}

bool ToolBarForm::SaveToolbar()
{
    const QString target = m_ToolBarDescription->text();
    if (target.isEmpty()) {
        QMessageBox::warning(this, QStringLiteral("PALIX"),
                             GetMessageText(m_values, QStringLiteral("TBMX00902"),
                                            QStringLiteral("No file name is given: type the path of the "
                                                           "toolbar's definition file into the file name box.")));
        return false;
    }
    if (!checkDefinitionsStorable())
        return false;
    const SaveResult result = CommitAndSave(
        m_values, m_arrays, target, m_ToolBarList->currentRow(),
        [this](QByteArray *bytes, QString *) {
            *bytes = EncodeBmp24(ComposeStrip(m_model->stripImages()));
            return true;
        });
    if (!result.saved)
        showSaveFailure(result.failedFile, result.error);
    return result.saved;
}

void ToolBarForm::showSaveFailure(const QString &file, const QString &error)
{
    QMessageBox::warning(this, QStringLiteral("PALIX"),
                         GetMessageText(m_values, QStringLiteral("TBMX00901"),
                                        QStringLiteral("The toolbar could not be saved. The toolbar's files "
                                                       "were left as they were."))
                             + QStringLiteral("\n\n") + file + u'\n' + error);
}

void ToolBarForm::onSaveClick()
{
    // Saving needs a shown toolbar: after a folder change, or in a folder
    // without toolbars, there is nothing to save until one is chosen.
    if (!toolbarShown()) {
        QMessageBox::information(this, QStringLiteral("PALIX"),
                                 GetMessageText(m_values, QStringLiteral("TBMM00901"),
                                                QStringLiteral("No toolbar is shown. Choose a toolbar from the "
                                                               "list first.")));
        return;
    }
    commitPendingEdits();
    collectEditCopy();
    const QString target = m_ToolBarDescription->text();
    if (!SaveToolbar())
        return;
    // The confirmation: OK only, no icon.
    QMessageBox saved(QMessageBox::NoIcon, QStringLiteral("PALIX"),
                      WithDisplayLineBreaks(target + QStringLiteral("\r\r                 Saved")), QMessageBox::Ok,
                      this);
    saved.exec();
}
