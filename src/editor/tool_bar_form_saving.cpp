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
#include <QUndoStack>

// A definition line cannot hold a line break, and a read gives back at most
// MaxValueLength characters of a value: a button or a description that the
// file could not give back as it is (only a program error, or a definition
// read in a form that grew when its fields were composed, could make one)
// is named before anything is written.
bool ToolBarForm::checkDefinitionsStorable()
{
    const auto refuse = [this](const QString &text) {
        QMessageBox::warning(this, QStringLiteral("PALIX"), text);
        return false;
    };
    const auto hasBreak = [](const QString &text) {
        return text.contains(u'\r') || text.contains(u'\n') || text.contains(QChar(0));
    };
    const QString &description = m_arrays.EditHeader.DESC;
    if (hasBreak(description))
        return refuse(GetMessageText(m_values, QStringLiteral("TBMX00912"),
                                     QStringLiteral("The toolbar's description holds a line break, which a toolbar "
                                                    "file cannot store. Nothing was saved.")));
    if (description.size() > MaxValueLength)
        return refuse(GetMessageText(m_values, QStringLiteral("TBMX00913"),
                                     QStringLiteral("The toolbar's description is %1 characters long, and a toolbar "
                                                    "file gives back at most %2. Nothing was saved."))
                          .arg(description.size())
                          .arg(MaxValueLength));
    for (int i = 0; i < m_arrays.EditButtons.size(); ++i) {
        const ButtonAttributes a = ParseButtonDefinition(m_arrays.EditButtons[i] + PositionSuffix(i));
        const std::pair<QString, QString> fields[] = {
            {QStringLiteral("Group"), a.group},
            {QStringLiteral("Action"), a.returnValue},
            {QStringLiteral("Bubble Help"), a.bubbleHelp},
            {QStringLiteral("Full Help"), a.fullHelp},
        };
        for (const auto &[name, text] : fields) {
            if (hasBreak(text))
                return refuse(GetMessageText(m_values, QStringLiteral("TBMX00903"),
                                             QStringLiteral("Button %1, %2: the text holds a line break, which a "
                                                            "toolbar file cannot store. Nothing was saved."))
                                  .arg(QString::number(i + 1), name));
        }
        if (m_arrays.EditButtons[i].size() > MaxValueLength)
            return refuse(GetMessageText(m_values, QStringLiteral("TBMX00911"),
                                         QStringLiteral("Button %1 is %2 characters long, and a toolbar file gives "
                                                        "back at most %3. Shorten its texts; nothing was saved."))
                              .arg(i + 1)
                              .arg(m_arrays.EditButtons[i].size())
                              .arg(MaxValueLength));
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
    if (!result.saved) {
        showSaveFailure(result.failedFile, result.error);
        return false;
    }
    // The files now hold what is shown: later edits start a step of their
    // own, and undoing back to here leaves nothing to save.
    m_storedImages = m_model->stripImages();
    m_undo->setClean();
    return true;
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
