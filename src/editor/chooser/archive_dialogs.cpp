// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "editor/chooser/archive_dialogs.h"

#include "editor/chooser/file_command_dialogs.h"
#include "editor/chooser/shown_toolbar_guard.h"
#include "editor/lock_wait_note.h"
#include "messages/message_pool.h"
#include "platform/file_names.h"
#include "startup/startup_values.h"
#include "toolbars/toolbar_archive.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

// Asks the user what an export or import needs, hands the work to the toolbar archive functions
// and shows a message when that work fails. An export settles which version goes, then asks for
// the target through AskArchiveToWrite, and only then collects and writes the data, so a cancel at
// either question leaves nothing written. An import takes two separate calls: AskArchiveToImport
// gives a path, and ImportArchiveInto adds that archive to the folder. An empty string or empty
// path tells the caller there is nothing to go on with.
QString AskArchiveToWrite(QWidget *window, const StartupValues &values, const QString &suggested)
{
    // Kept across the rounds, so a refused name and its folder are what the next dialog opens
    // with.
    QString target = suggested;
    for (;;) {
        QFileDialog dialog(window,
                           GetMessageText(values, QStringLiteral("TBMM00915"), QStringLiteral("Export Toolbar")),
                           QFileInfo(target).path());
        dialog.setObjectName(QStringLiteral("ExportDialog"));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setNameFilter(QCoreApplication::translate("ArchiveDialogs", "Toolbars", "TBMW00053")
                             + QStringLiteral(" (*.kortb)"));
        // The dialog adds this only to a name without a suffix: "main" becomes "main.kortb", while
        // "main.def" passes unchanged and is left to WithArchiveSuffix below.
        dialog.setDefaultSuffix(QStringLiteral("kortb"));
        // The question about an existing file is asked below, about the
        // file that is written (the name typed may get its suffix first).
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
        dialog.selectFile(target);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return QString();
        // As on the command line, an archive's name ends in .kortb: a name
        // typed without it ("main.def") gets it, and so never names a
        // toolbar's own file. An existing archive in another letter case is
        // the one meant.
        target = resolveCasePath(WithArchiveSuffix(dialog.selectedFiles().first()));
        // Checked ahead of the replace question, so a toolbar's file is not offered for replacing.
        const QString toolbarFile = ToolbarFileAt(target);
        if (!toolbarFile.isEmpty()) {
            QMessageBox::warning(window, QStringLiteral("PALIX"),
                                 GetMessageText(values, QStringLiteral("TBMX00931"),
                                                QStringLiteral("\"%1\" leads to \"%2\", a toolbar's file: an export "
                                                               "never writes over one. Choose another name."))
                                     .arg(QDir::toNativeSeparators(target), QDir::toNativeSeparators(toolbarFile)));
            continue;
        }
        const QFileInfo existing(target);
        // exists() follows links and is false for a link whose target is gone; isSymLink() brings
        // that case to the question too. Any answer but Yes opens the dialog again.
        if ((existing.exists() || existing.isSymLink())
            && QMessageBox::question(window, QStringLiteral("PALIX"),
                                     GetMessageText(values, QStringLiteral("TBMM00930"),
                                                    QStringLiteral("\"%1\" already exists. Replace it?"))
                                         .arg(QDir::toNativeSeparators(target)),
                                     QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
                   != QMessageBox::Yes)
            continue;
        return target;
    }
}

void ExportShownToolbar(QWidget *window, const StartupValues &values, ShownToolbarGuard *guard,
                        const QString &shownPath)
{
    // Without its files (a new toolbar not saved yet, or one others
    // removed) there is no saved version: the toolbar goes as shown.
    const QFileInfo saved(resolveCasePath(shownPath));
    // True means the content comes from the editor through the guard, false that it is read from
    // the file at shownPath. With no file to read, the question below is skipped.
    bool edited = !saved.isFile();
    if (!edited && guard->hasUnsavedEdits()) {
        QMessageBox ask(QMessageBox::Question, QStringLiteral("PALIX"),
                        GetMessageText(values, QStringLiteral("TBMM00912"),
                                       QStringLiteral("The toolbar has edits that are not saved. Export the saved "
                                                      "toolbar, or the toolbar as shown?")),
                        QMessageBox::NoButton, window);
        QPushButton *saved = ask.addButton(GetMessageText(values, QStringLiteral("TBMM00913"), QStringLiteral("Saved")),
                                           QMessageBox::AcceptRole);
        QPushButton *asShown = ask.addButton(GetMessageText(values, QStringLiteral("TBMM00914"),
                                                            QStringLiteral("As shown")),
                                             QMessageBox::AcceptRole);
        ask.addButton(QMessageBox::Cancel);
        ask.exec();
        // Both export buttons have the accept role, so the clicked button itself is compared.
        // Cancel or Escape matches neither and ends the export before a name is asked for.
        if (ask.clickedButton() != saved && ask.clickedButton() != asShown)
            return;
        edited = ask.clickedButton() == asShown;
    }
    // completeBaseName() drops only the last suffix: "/bars/my.tools.def" suggests
    // "/bars/my.tools" with the archive suffix added.
    const QString target = AskArchiveToWrite(window, values, QFileInfo(shownPath).path() + u'/'
                                                                 + QFileInfo(shownPath).completeBaseName()
                                                                 + QLatin1String(ToolbarArchiveSuffix));
    if (target.isEmpty())
        return;
    QByteArray definition;
    QByteArray strip;
    QString error;
    // && binds tighter than ?:, so with edits the archive is written only after editedFiles()
    // succeeded; a failure of either step leads to the one message below.
    const bool written = edited ? guard->editedFiles(&definition, &strip, &error)
                                      && ExportToolbarArchive(target, QFileInfo(shownPath).fileName(), definition,
                                                              strip, &error)
                                : ExportToolbarFile(resolveCasePath(shownPath), target, &error);
    // Both texts go in with one arg() call, so a "%2" inside a file name stays as it is; chained
    // calls would put the error text there.
    if (!written)
        QMessageBox::warning(window, QStringLiteral("PALIX"),
                             GetMessageText(values, QStringLiteral("TBMX00914"),
                                            QStringLiteral("The toolbar could not be exported to \"%1\".\n\n%2"))
                                 .arg(QDir::toNativeSeparators(target), error));
}

QString AskArchiveToImport(QWidget *window, const StartupValues &values, const QString &folder)
{
    return QFileDialog::getOpenFileName(
        window, GetMessageText(values, QStringLiteral("TBMM00916"), QStringLiteral("Import Toolbar")), folder,
        QCoreApplication::translate("ArchiveDialogs", "Toolbars", "TBMW00053") + QStringLiteral(" (*.kortb)"));
}

ImportedToolbar ImportArchiveInto(QWidget *window, const StartupValues &values, const QString &archivePath,
                                  const QString &folder, const QStringList &listed)
{
    LockWaitNote note(window, values, folder);
    const ToolbarImport result = ImportToolbarArchive(archivePath, folder, note.wait(), listed);
    // Called straight after the import, so the note is finished before either message box opens.
    note.finish();
    // Told apart from other failures first: a user who cancelled the wait gets no message, while a
    // wait that ran out reports the folder as in use.
    if (result.lockTimedOut) {
        if (!note.cancelled())
            ShowFolderInUse(window, values, folder);
        return {};
    }
    if (!result.imported) {
        QMessageBox::warning(window, QStringLiteral("PALIX"),
                             GetMessageText(values, QStringLiteral("TBMX00915"),
                                            QStringLiteral("The toolbar in \"%1\" cannot be imported.\n\n%2"))
                                 .arg(QDir::toNativeSeparators(archivePath), result.error));
        return {};
    }
    return {result.definitionPath, result.description};
}
