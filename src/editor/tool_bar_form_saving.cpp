// Saving the shown toolbar from the Save button or the save prompt.

#include "editor/tool_bar_form.h"

#include "editor/attribute_rules.h"
#include "editor/tb_panel.h"
#include "notify/commit_and_save.h"
#include "toolbars/toolbar_file.h"
#include "toolbars/toolbar_strip.h"

#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>

bool ToolBarForm::SaveToolbar()
{
    const QString target = m_ToolBarDescription->text();
    if (target.isEmpty())
        return false;
    const SaveResult result = CommitAndSave(
        m_values, m_arrays, target, m_ToolBarList->currentRow(),
        [this](const QString &stripPath, QString *error) {
            QList<QImage> images;
            for (int i = 0; i < m_TBPanel->TBtnCount(); ++i)
                images.append(m_TBPanel->TBtn(i)->image());
            return WriteStripFile(stripPath, images, error);
        });
    if (!result.saved)
        showSaveFailure(result.failedFile, result.error);
    return result.saved;
}

void ToolBarForm::showSaveFailure(const QString &file, const QString &error)
{
    QMessageBox::warning(this, QStringLiteral("PALIX"),
                         QStringLiteral("The toolbar could not be saved.\n\n%1\n%2\n\n"
                                        "The toolbar's files were left as they were.")
                             .arg(file, error));
}

void ToolBarForm::onSaveClick()
{
    // Saving needs a shown toolbar: after a folder change, or in a folder
    // without toolbars, there is nothing to save until one is chosen.
    if (!toolbarShown()) {
        QMessageBox::information(this, QStringLiteral("PALIX"),
                                 QStringLiteral("No toolbar is shown. Choose a toolbar from the list first."));
        return;
    }
    CollectPanel(m_TBPanel->panelTags(), m_arrays);
    const QString target = m_ToolBarDescription->text();
    if (!SaveToolbar())
        return;
    QMessageBox::information(this, QStringLiteral("PALIX"),
                             WithDisplayLineBreaks(target + QStringLiteral("\r\r                 Saved")));
}
