// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "editor/chooser/toolbar_chooser.h"

#include "editor/chooser/archive_dialogs.h"
#include "editor/chooser/directory_list.h"
#include "editor/chooser/drop_down_choice.h"
#include "editor/chooser/file_command_dialogs.h"
#include "editor/chooser/shown_toolbar_guard.h"
#include "editor/chooser/toolbar_list.h"
#include "editor/lock_wait_note.h"
#include "editor/model/toolbar_commands.h"
#include "editor/model/toolbar_document.h"
#include "messages/message_pool.h"
#include "platform/file_names.h"
#include "startup/startup.h"
#include "toolbars/toolbar_file.h"
#include "toolbars/toolbar_moves.h"
#include "toolbars/toolbar_names.h"
#include "toolbars/toolbar_strip.h"

#include <QApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QUndoStack>

ToolbarChooser::ToolbarChooser(ToolbarDocument *document, StartupValues &values, ToolbarArrays &arrays,
                               ShownToolbarGuard *guard, QWidget *parent)
    : QWidget(parent), m_document(document), m_values(values), m_arrays(arrays), m_guard(guard)
{
    setObjectName(QStringLiteral("ToolbarChooser"));
    buildControls();

    connect(m_Dir1, &DirectoryList::pathChanged, this, &ToolbarChooser::onDirectoryChange);
    connect(m_ToolBarList, &QListWidget::currentRowChanged, this, &ToolbarChooser::onToolBarListClick);
    connect(m_CancelCommand, &QPushButton::clicked, this, &ToolbarChooser::onRestoreClick);
    connect(m_Command2, &QPushButton::clicked, this, &ToolbarChooser::onCreateClick);
    connect(m_ToolBarList, &ToolbarList::renameRequested, this, &ToolbarChooser::onToolBarListDoubleClick);
    connect(m_ToolBarList, &ToolbarList::exportRequested, this, &ToolbarChooser::exportShown);
    connect(m_ToolBarList, &ToolbarList::importRequested, this, &ToolbarChooser::chooseArchiveToImport);
    connect(m_ToolBarList, &ToolbarList::historyRequested, this, &ToolbarChooser::historyRequested);
    connect(m_removebutton, &QPushButton::clicked, this, &ToolbarChooser::onRemoveClick);
    connect(m_undobutton, &QPushButton::clicked, this, &ToolbarChooser::onUndoRemoveClick);
    connect(m_removeChoice, &DropDownChoice::chosen, this, &ToolbarChooser::onRemoveChoice);
    connect(m_undoChoice, &DropDownChoice::chosen, this, &ToolbarChooser::onUndoChoice);

    // Other programs and windows change the folder and the shown toolbar's
    // files.
    m_shownFiles = new ShownFilesWatch(this);
    connect(m_shownFiles, &ShownFilesWatch::settled, this, &ToolbarChooser::onDiskEvent);
}

void ToolbarChooser::buildControls()
{
    resize(574, 118);
    m_Dir1 = new DirectoryList(this);
    m_Dir1->setGeometry(0, 0, 210, 118);
    m_Dir1->setToolTip(QString());
    m_Dir1->setAccessibleName(tr("Toolbar folders", "TBMM00033"));

    m_ToolBarList = new ToolbarList(m_document, m_values, m_arrays.ToolbarPaths, this);
    m_ToolBarList->setGeometry(218, 0, 230, 92);

    m_ToolBarDescription = new QLineEdit(this);
    m_ToolBarDescription->setObjectName(QStringLiteral("ToolBarDescription"));
    m_ToolBarDescription->setGeometry(218, 96, 230, 22);
    m_ToolBarDescription->setToolTip(QStringLiteral("Toolbar FileName"));
    m_ToolBarDescription->setAccessibleName(tr("Toolbar FileName", "TBMM00031"));
    // The file-name box takes any path the file system can hold.

    // The file commands, under the window's Save button.
    const auto command = [this](const char *name, const QString &text, int top) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(456, top, 118, 22);
        b->setProperty("textColumn", QStringLiteral("commands"));
        return b;
    };
    m_Command2 = command("Command2", QStringLiteral("Create Toolbar"), 24);
    m_removebutton = command("removebutton", QStringLiteral("Remove Toolbar"), 48);
    m_undobutton = command("undobutton", QStringLiteral("Undo Remove"), 72);
    m_CancelCommand = command("CancelCommand", QStringLiteral("Restore"), 96);
    m_CancelCommand->setToolTip(QStringLiteral(" Restore, cancel edits"));
    m_removeChoice = new DropDownChoice(m_removebutton, "removebox", tr("Toolbar to remove", "TBMW00050"),
                                        parentWidget());
    m_undoChoice = new DropDownChoice(m_undobutton, "undobox", tr("Removed toolbar to restore", "TBMW00051"),
                                      parentWidget());
    setTabOrder(m_ToolBarList, m_ToolBarDescription);
}

QString ToolbarChooser::directoryPath() const
{
    return m_Dir1->path();
}

QString ToolbarChooser::savePath() const
{
    return m_ToolBarDescription->text();
}

void ToolbarChooser::listStartFolder()
{
    {
        const QSignalBlocker quiet(m_Dir1);
        m_Dir1->setPath(m_values.ToolbarDirectory);
    }
    onDirectoryChange(m_Dir1->path());
}

// The panel shows the toolbar start-up read, and its list entry is
// selected; a toolbar that is not listed gives way to the first entry.
void ToolbarChooser::showStartToolbar()
{
    // Not open until its entry is known (its entry shows its description).
    if (m_values.CurrentToolbarIndex >= 0) {
        CopyWorkArrays(m_arrays);
        m_document->load(m_arrays.EditHeader, ButtonsOfToolbar(m_arrays, m_values.ToolbarBitmapPath), false);
    } else {
        m_document->load(m_document->model()->header(), {}, false);
    }
    if (m_ToolBarList->count() > 0) {
        // The first entry loaded the ordinary way has its first button shown
        // already.
        if (selectActiveToolbarEntry())
            return;
    } else {
        m_values.CurrentToolbarIndex = -1;
    }
    if (m_values.CurrentToolbarIndex < 0) {
        m_document->setOpen(false);
        return;
    }
    m_document->setOpen(true);
    m_document->show(0);
    // Its entry shows the description read with it, before the others'.
    m_ToolBarList->showShownDescription();
    m_ToolBarDescription->setText(m_ToolBarList->pathAt(m_ToolBarList->currentRow()));
    noteShownFiles();
}

// The list entry to select at start: the one whose file start-up read, so
// that the shown buttons, the selected entry and the file a save writes to
// are one toolbar. When that file is not in the list (the configured toolbar
// lives elsewhere or does not exist), the first entry is selected and loaded
// instead (true then: the load showed its first button and its path).
bool ToolbarChooser::selectActiveToolbarEntry()
{
    const int match = m_values.CurrentToolbarIndex >= 0 ? m_ToolBarList->rowOfFile(m_values.LoadedToolbarPath) : -1;
    if (match >= 0) {
        m_values.CurrentToolbarIndex = qint16(match);
        // The toolbar is on the panel already: select its entry without the
        // click, which would load it again.
        m_ToolBarList->selectQuietly(match);
        return false;
    }
    // Load the first entry the ordinary way, without offering to save the
    // toolbar start-up read (it was not edited).
    m_document->load(m_document->model()->header(), {}, false);
    m_values.CurrentToolbarIndex = -1;
    m_ToolBarList->setCurrentRow(0);
    return true;
}

void ToolbarChooser::onDirectoryChange(const QString &path)
{
    if (m_document->isOpen()) {
        if (!m_guard->mayLeave()) {
            // The save failed: stay in the folder, with the toolbar and its
            // edits as they were.
            const QSignalBlocker quiet(m_Dir1);
            m_Dir1->setPath(m_listedFolder);
            return;
        }
        m_document->load(m_document->model()->header(), {}, false);
        m_ToolBarDescription->clear();
    }
    m_listedFolder = path;
    m_ToolBarList->listFolder(path);
    noteShownFiles();
}

// A click on an entry loads it, unless it is the toolbar already shown. After
// a folder change no toolbar is shown, so every entry loads, the one at the
// old position included.
void ToolbarChooser::onToolBarListClick()
{
    if (m_ToolBarList->count() == 0 || m_ToolBarList->currentRow() < 0)
        return;
    if (m_ToolBarList->currentRow() == m_values.CurrentToolbarIndex && m_document->isOpen())
        return;
    LoadSelectedToolbar();
}

void ToolbarChooser::loadSelectedIfOther()
{
    if (m_ToolBarList->count() > 0 && m_ToolBarList->currentRow() >= 0
        && m_ToolBarList->currentRow() != m_values.CurrentToolbarIndex) {
        m_values.CurrentToolbarIndex = qint16(m_ToolBarList->currentRow());
        LoadSelectedToolbar();
    }
}

bool ToolbarChooser::LoadSelectedToolbar()
{
    // A Yes saves the toolbar shown so far; when that save fails, the
    // toolbar stays shown with its edits and its entry selected. So it does
    // when the toolbar chosen is gone (others removed it, before or while
    // the user was asked), or none stays shown when none was: there is
    // nothing to show instead.
    const bool leaving = m_values.CurrentToolbarIndex != -1 && m_document->isOpen();
    const auto chosenIsGone = [this, leaving] {
        const int row = m_ToolBarList->currentRow();
        if (row < 0 || hasListedFile(row) || (leaving && row == m_values.CurrentToolbarIndex))
            return false;
        m_ToolBarList->selectQuietly(leaving ? m_values.CurrentToolbarIndex : -1);
        QMessageBox::information(window(), window()->windowTitle(),
                                 GetMessageText(m_values, QStringLiteral("TBMM00918"),
                                                QStringLiteral("The toolbar chosen was removed by another program.")));
        return true;
    };
    if (chosenIsGone())
        return false;
    if (leaving) {
        if (!m_guard->mayLeave()) {
            m_ToolBarList->selectQuietly(m_values.CurrentToolbarIndex);
            return false;
        }
        if (chosenIsGone())
            return false;
        const int row = m_ToolBarList->currentRow();
        const int dropped = dropUnsavedEntry();
        if (dropped >= 0 && dropped < row)
            m_ToolBarList->selectQuietly(row - 1);
    }
    m_values.CurrentToolbarIndex = qint16(m_ToolBarList->currentRow());
    m_arrays.EditHeader = {};
    m_arrays.EditButtons.clear();
    m_arrays.ToolbarHeader = {};
    m_arrays.ButtonDefinitions.clear();
    // The base is what the files held before the read: a change while they
    // are read makes the next save ask, never pass unseen.
    const PairDigests read = ShownFilesWatch::digestsAt(m_ToolBarList->pathAt(m_ToolBarList->currentRow()));
    LoadActiveToolbar(m_values, m_arrays, m_ToolBarList->currentRow());
    CopyWorkArrays(m_arrays);
    m_document->load(m_arrays.EditHeader, ButtonsOfToolbar(m_arrays, m_values.ToolbarBitmapPath));
    m_document->show(0);
    if (m_ToolBarList->currentRow() >= 0)
        m_ToolBarDescription->setText(m_ToolBarList->pathAt(m_ToolBarList->currentRow()));
    noteShownFiles(read);
    return true;
}

bool ToolbarChooser::showToolbar(const QString &definitionPath)
{
    const QString folder = QFileInfo(resolveCasePath(definitionPath)).absolutePath();
    if (!sameFilePath(folder, m_listedFolder)) {
        // The tree's change asks about the shown toolbar, as a click there does.
        m_Dir1->setPath(folder);
        if (!sameFilePath(folder, m_listedFolder))
            return false;
    }
    const int row = m_ToolBarList->rowOfFile(definitionPath);
    if (row < 0)
        return false;
    if (row != m_ToolBarList->currentRow())
        m_ToolBarList->setCurrentRow(row);
    else if (!m_document->isOpen() || m_values.CurrentToolbarIndex != row)
        LoadSelectedToolbar();
    return m_document->isOpen() && m_values.CurrentToolbarIndex == row;
}

QString ToolbarChooser::shownToolbarPath() const
{
    return m_document->isOpen() ? m_ToolBarList->pathAt(m_values.CurrentToolbarIndex) : QString();
}

void ToolbarChooser::noteShownFiles()
{
    m_shownFiles->note(m_document->isOpen() ? m_ToolBarDescription->text() : QString(), m_listedFolder);
}

void ToolbarChooser::noteShownFiles(const PairDigests &content)
{
    m_shownFiles->note(m_document->isOpen() ? m_ToolBarDescription->text() : QString(), m_listedFolder, content);
}

bool ToolbarChooser::renameUnsavedNew()
{
    const int row = m_values.CurrentToolbarIndex;
    const QString old = m_ToolBarDescription->text();
    if (!m_document->isOpen() || row < 0 || m_ToolBarList->pathAt(row) != old)
        return false;
    // Taken by the rule Create chose it by: a file of the pair, or a
    // removed copy of them, whatever the letter case.
    if (ToolbarNameFree(old))
        return false;
    // The listed toolbars (this one's old name among them) stay taken.
    const QString path = FreeNewToolbarPath(QFileInfo(old).path(), m_arrays.ToolbarPaths);
    m_ToolBarList->renameEntry(row, path, ToolbarListLabel(m_document->model()->header().DESC, path));
    m_ToolBarDescription->setText(path);
    noteShownFiles(PairDigests());
    return true;
}

std::optional<PairDigests> ToolbarChooser::shownBase() const
{
    if (!m_document->isOpen() || m_shownFiles->shownPath() != m_ToolBarDescription->text())
        return std::nullopt;
    return m_shownFiles->base();
}

ShownFilesWatch::Change ToolbarChooser::shownDiskChange() const
{
    // Only while the toolbar noted is the one a save would write.
    if (!m_document->isOpen() || m_shownFiles->shownPath() != m_ToolBarDescription->text())
        return ShownFilesWatch::Change::None;
    return m_shownFiles->change();
}

void ToolbarChooser::reloadShown(bool keepHistory)
{
    const QString shownPath = m_shownFiles->shownPath();
    if (!m_document->isOpen() || shownPath.isEmpty())
        return;
    const PairDigests read = ShownFilesWatch::digestsAt(shownPath);
    ReadToolbarFile(shownPath, m_arrays);
    CopyWorkArrays(m_arrays);
    const QList<ToolbarButton> buttons = ButtonsOfToolbar(m_arrays, StripPathOfDefinition(shownPath));
    if (keepHistory) {
        m_document->reload(m_arrays.EditHeader, buttons);
    } else {
        // No edits to keep: a load that leaves the shown button where it is.
        const int shown = m_document->model()->shown();
        m_document->load(m_arrays.EditHeader, buttons);
        m_document->show(std::min(std::max(shown, 0), m_document->model()->count() - 1));
    }
    noteShownFiles(read);
}

ToolbarVersion ToolbarChooser::readShownFiles(ToolbarArrays *read, PairDigests *digests) const
{
    const QString shownPath = m_shownFiles->shownPath();
    *digests = ShownFilesWatch::digestsAt(shownPath);
    ReadToolbarFile(shownPath, *read);
    CopyWorkArrays(*read);
    ToolbarVersion version{read->EditHeader, ButtonsOfToolbar(*read, StripPathOfDefinition(shownPath))};
    // A strip that is no bitmap says nothing of the pictures.
    version.unreadFrom = FirstUnreadPicture(ReadStrip(StripPathOfDefinition(shownPath)), int(version.buttons.size()));
    return version;
}

void ToolbarChooser::takeMerge(const ToolbarVersion &theirs, const ToolbarArrays &read, const PairDigests &digests,
                               const SettledMerge &merged)
{
    // The work arrays hold what the files hold; the edit copy follows the
    // panel.
    m_arrays.ToolbarHeader = read.ToolbarHeader;
    m_arrays.ButtonDefinitions = read.ButtonDefinitions;
    m_document->merge(theirs, merged);
    noteShownFiles(digests);
}

// Something changed in the listed folder or the shown toolbar's files: the
// list follows the folder; a shown toolbar changed by others is read again
// when it holds no edits (with edits, the next save, switch or close asks).
void ToolbarChooser::onDiskEvent()
{
    // A command may be waiting for the user's answer (a question, a box, a
    // file dialog), holding the rows and paths it was given: what others
    // changed is taken in once it has ended.
    if (QApplication::activeModalWidget() || m_commandsRunning > 0) {
        m_shownFiles->settleLater();
        return;
    }
    m_ToolBarList->mergeFolder(m_listedFolder);
    if (m_removeChoice->isOpen())
        refreshRemoveChoice();
    if (m_document->isOpen() && shownDiskChange() == ShownFilesWatch::Change::Changed
        && !m_guard->hasUnsavedEdits()) {
        reloadShown(false);
        emit reloadedFromDisk();
    }
    m_shownFiles->rewatch();
}

void ToolbarChooser::exportShown()
{
    if (m_document->isOpen())
        ExportShownToolbar(window(), m_values, m_guard, m_ToolBarDescription->text());
}

void ToolbarChooser::chooseArchiveToImport()
{
    const QString path = AskArchiveToImport(window(), m_values, m_listedFolder);
    if (!path.isEmpty())
        importArchive(path);
}

// The archive's toolbar goes into the listed folder (never replacing a
// file), is listed at the end and shown (after the shown toolbar may be
// left).
void ToolbarChooser::importArchive(const QString &archivePath)
{
    if (m_listedFolder.isEmpty())
        return;
    const ImportedToolbar result =
        ImportArchiveInto(window(), m_values, archivePath, resolveCasePath(m_listedFolder), m_arrays.ToolbarPaths);
    if (result.definitionPath.isEmpty())
        return;
    int row = m_ToolBarList->rowOfFile(result.definitionPath);
    if (row < 0)
        row = m_ToolBarList->appendEntry(result.definitionPath,
                                         ToolbarListLabel(result.description, result.definitionPath));
    m_ToolBarList->setCurrentRow(row);
}

// The shown toolbar is being left: when it was never saved (a new toolbar
// whose content the user chose not to keep), nothing is behind its entry and
// the entry goes. Gives the row taken out, -1 for none.
int ToolbarChooser::dropUnsavedEntry()
{
    const int row = m_values.CurrentToolbarIndex;
    if (row < 0 || row >= m_ToolBarList->count())
        return -1;
    const QFileInfo file(resolveCasePath(m_ToolBarList->pathAt(row)));
    if (file.exists() || file.isSymLink())
        return -1;
    m_ToolBarList->takeEntry(row);
    return row;
}

// Restore reads the shown toolbar again from its file; edits not yet stored
// are dropped with the rest.
void ToolbarChooser::onRestoreClick()
{
    if (!m_document->isOpen()) {
        ShowNoToolbarShown(window(), m_values);
        return;
    }
    // Without its file (others removed it, before the question or while it
    // is asked, or the toolbar was never saved) there is nothing to read: the
    // toolbar stays as it is, and a save writes it.
    const auto nothingToRead = [this] {
        if (hasListedFile(m_ToolBarList->currentRow()))
            return false;
        QMessageBox::information(window(), window()->windowTitle(),
                                 GetMessageText(m_values, QStringLiteral("TBMM00917"),
                                                QStringLiteral("The toolbar's files are not there (another program "
                                                               "removed them, or the toolbar was never saved): there "
                                                               "is nothing to restore it from. Saving writes them.")));
        return true;
    };
    if (nothingToRead())
        return;
    const auto answer = QMessageBox::question(
        window(), window()->windowTitle(),
        GetMessageText(m_values, QStringLiteral("TBMM00027"), QStringLiteral("RESTORE this toolbar to defaults?")),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
    if (answer != QMessageBox::Yes || nothingToRead())
        return;
    RestoreToolbar();
}

bool ToolbarChooser::hasListedFile(int row) const
{
    const QString path = m_ToolBarList->pathAt(row);
    return !path.isEmpty() && QFileInfo::exists(resolveCasePath(path));
}

void ToolbarChooser::RestoreToolbar()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_arrays.EditHeader = {};
    m_arrays.EditButtons.clear();
    m_arrays.ToolbarHeader = {};
    m_arrays.ButtonDefinitions.clear();
    const PairDigests read = ShownFilesWatch::digestsAt(m_ToolBarDescription->text());
    ReadSelectedToolbar(m_ToolBarList->currentRow(), m_arrays);
    CopyWorkArrays(m_arrays);
    m_document->load(m_arrays.EditHeader, ButtonsOfToolbar(m_arrays, m_values.ToolbarBitmapPath),
                     m_document->isOpen());
    QApplication::restoreOverrideCursor();
    noteShownFiles(read);
    if (m_document->model()->count() > 0)
        emit restored();
}

// The editor empties into a toolbar without buttons, stored as such.
void ToolbarChooser::clearpanel()
{
    m_arrays.EditHeader.NUM = QStringLiteral("0");
    m_document->load(m_document->model()->header(), {}, m_document->isOpen());
    CollectPanel(m_document->model()->panelTags(), m_arrays);
    m_arrays.ToolbarHeader = m_arrays.EditHeader;
    m_arrays.ButtonDefinitions = m_arrays.EditButtons;
}

// The lists are also used by keyboard: Enter chooses the highlighted row,
// Escape (or leaving the list) closes it as "<none>" does.
void ToolbarChooser::onRemoveClick()
{
    if (m_ToolBarList->count() == 0)
        return;
    // The choice lists every toolbar by its description; a row chosen names
    // the toolbar it showed, whatever others changed in the list meanwhile.
    openRemoveChoice(0);
}

// The remove choice shows the toolbars as they are listed, and remembers
// which file each row stood for, and what that file was.
void ToolbarChooser::openRemoveChoice(int current)
{
    m_removeCandidates = m_arrays.ToolbarPaths;
    m_removeStamps.clear();
    for (const QString &path : std::as_const(m_removeCandidates))
        m_removeStamps << ToolbarList::stampOf(resolveCasePath(path));
    m_removeChoice->open(m_ToolBarList->entryTexts(), current);
}

// The open remove choice follows the list, the highlight staying on its
// toolbar.
void ToolbarChooser::refreshRemoveChoice()
{
    const QString highlighted = m_removeCandidates.value(m_removeChoice->currentRow() - 1);
    const int row = highlighted.isEmpty() ? -1 : m_ToolBarList->rowOfFile(highlighted);
    openRemoveChoice(row + 1);
}

void ToolbarChooser::onRemoveChoice(int row)
{
    const QString def = row > 0 ? m_removeCandidates.value(row - 1) : QString();
    QVariant stamp = m_removeStamps.value(row - 1);
    m_removeCandidates.clear();
    m_removeStamps.clear();
    m_removeChoice->close();
    if (def.isEmpty())
        return;
    // The toolbar is gone, or another file stands under its name now (others
    // changed the folder, faster than the list could follow): nothing is
    // removed, and the list opens again with the toolbars as they are.
    if (m_ToolBarList->rowOfFile(def) < 0 || ToolbarList::stampOf(resolveCasePath(def)) != stamp) {
        m_ToolBarList->mergeFolder(m_listedFolder);
        onRemoveClick();
        return;
    }
    // The one removal the running toolbar manager would notice is asked
    // first; any other acts at once (Undo Remove brings it back).
    if (sameFilePath(def, m_values.ActiveToolbarPath)
        && QMessageBox::question(window(), QStringLiteral("PALIX"),
                                 GetMessageText(m_values, QStringLiteral("TBMM00902"),
                                                QStringLiteral("This is the host's active toolbar. Remove it?")),
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
               != QMessageBox::Yes)
        return;
    // A removal shows the first toolbar afterwards: the shown one's unsaved
    // edits (a new toolbar's whole content among them) are offered for
    // saving first, and a save asked for that fails stops the removal. When
    // the toolbar to remove is the one just saved, what it chose is what
    // that save wrote.
    const bool savesChosen = m_document->isOpen() && sameFilePath(def, m_ToolBarDescription->text())
                             && m_guard->hasUnsavedEdits();
    if (m_document->isOpen() && !m_guard->mayLeave())
        return;
    if (savesChosen && !m_guard->hasUnsavedEdits())
        stamp = ToolbarList::stampOf(resolveCasePath(def));
    const int i = m_ToolBarList->rowOfFile(def);
    if (i < 0)
        return;

    // An entry without files (a new toolbar that was never saved) has
    // nothing to move aside.
    const QFileInfo onDisk(resolveCasePath(def));
    if (onDisk.exists() || onDisk.isSymLink()) {
        // The files are looked at again under the folder's lock, and moved
        // only while they are still the ones the row showed.
        LockWaitNote note(window(), m_values, QFileInfo(def).path());
        MoveOptions options;
        options.wait = note.wait();
        options.stillAsChosen = [&] { return ToolbarList::stampOf(resolveCasePath(def)) == stamp; };
        const ToolbarMove move = MoveToolbarFiles(def.chopped(4), QStringLiteral(".def"), QStringLiteral(".bmp"),
                                                  QStringLiteral(".del"), QStringLiteral(".bmd"), options);
        note.finish();
        if (move.lockTimedOut) {
            if (!note.cancelled())
                ShowFolderInUse(window(), m_values, QFileInfo(def).path());
            return;
        }
        if (move.changed) {
            m_ToolBarList->mergeFolder(m_listedFolder);
            onRemoveClick();
            return;
        }
        if (!move.moved) {
            // Nothing was moved: the list, the shown toolbar and its entry
            // stay as they were.
            ShowMoveFailure(window(), m_values, move.failedFile, move.error);
            return;
        }
    }
    // The selection moving off a taken entry loads nothing: what is shown
    // next is settled below. A new toolbar shown and never saved (its
    // content was not kept) goes with the toolbar it gives way to.
    // (Its row is found again: the list may have followed the folder while
    // the move waited for the lock.)
    const int at = m_ToolBarList->rowOfFile(def);
    if (at >= 0)
        m_ToolBarList->takeEntry(at);
    dropUnsavedEntry();
    // The first toolbar that is there is shown (others may have removed
    // some meanwhile); the one shown before was offered for saving above.
    int next = 0;
    while (next < m_ToolBarList->count() && !hasListedFile(next))
        ++next;
    if (next < m_ToolBarList->count()) {
        m_values.CurrentToolbarIndex = -1;
        m_document->load(m_document->model()->header(), {}, false);
        m_ToolBarList->selectQuietly(next);
        LoadSelectedToolbar();
    } else {
        // No toolbar left: the editor holds none.
        m_ToolBarList->selectQuietly(-1);
        clearpanel();
        m_values.CurrentToolbarIndex = -1;
        m_document->setOpen(false);
        m_ToolBarDescription->clear();
        noteShownFiles();
    }
}

void ToolbarChooser::onUndoRemoveClick()
{
    const QStringList removed = listMatchingFiles(m_Dir1->path(), QStringLiteral("*.del"));
    if (removed.isEmpty())
        return;
    m_undoChoice->open(removed);
}

void ToolbarChooser::onUndoChoice(int row)
{
    const QString name = row > 0 ? m_undoChoice->rowText(row) : QString();
    m_undoChoice->close();
    if (name.isEmpty())
        return;
    const QString del = JoinPath(m_Dir1->path(), name);
    const QString base = del.chopped(4);
    const QString def = base + QStringLiteral(".def");
    // The name is taken by a file there, or by a listed toolbar without
    // one (a new toolbar not saved yet, or one others removed that a save
    // writes back): bringing the removed one back under it would put two
    // toolbars under one name, and a save of the listed one would replace
    // the restored files.
    const auto defThere = [this, &def] {
        const QFileInfo existing(resolveCasePath(def));
        return existing.exists() || existing.isSymLink() || ToolbarNameListed(def, m_arrays.ToolbarPaths);
    };
    const auto alreadyExists = [this] {
        QMessageBox box(QMessageBox::NoIcon, QStringLiteral("PALIX"),
                        GetMessageText(m_values, QStringLiteral("TBMX00003"), QStringLiteral("File Already Exists")),
                        QMessageBox::Ok, window());
        box.exec();
    };
    if (defThere()) {
        alreadyExists();
        return;
    }
    // Looked at again under the folder's lock: a definition that came under
    // the name meanwhile (another window's new toolbar) is never replaced.
    LockWaitNote note(window(), m_values, m_Dir1->path());
    MoveOptions options;
    options.wait = note.wait();
    options.stillAsChosen = [&] { return !defThere(); };
    const ToolbarMove move = MoveToolbarFiles(base, QStringLiteral(".del"), QStringLiteral(".bmd"),
                                              QStringLiteral(".def"), QStringLiteral(".bmp"), options);
    note.finish();
    if (move.lockTimedOut) {
        if (!note.cancelled())
            ShowFolderInUse(window(), m_values, m_Dir1->path());
        return;
    }
    if (move.changed && defThere()) {
        alreadyExists();
        return;
    }
    if (!move.moved) {
        ShowRestoreFailure(window(), m_values, resolveCasePath(del), move.failedFile, move.error);
        return;
    }
    // Listed at the end, not loaded.
    const QString restored = resolveCasePath(def);
    m_ToolBarList->appendEntry(restored, ToolbarLabelOfFile(restored));
    if (m_document->isOpen())
        m_ToolBarList->selectQuietly(m_values.CurrentToolbarIndex);
}

void ToolbarChooser::onCreateClick()
{
    ++m_commandsRunning;
    const auto ended = qScopeGuard([this] { --m_commandsRunning; });
    if (m_document->isOpen()) {
        if (!m_guard->mayLeave())
            return; // the save asked for failed: the shown toolbar stays
        dropUnsavedEntry();
    }
    const int n = m_ToolBarList->count();
    bool keep = false;
    if (m_document->isOpen()) {
        const QString question = LookupPoolMessage(m_values.MessagePoolFile, QStringLiteral("TBMM00014"));
        const QString caption = question.isEmpty() ? QStringLiteral("Create New Toolbar")
                                                   : GetMessageText(m_values, QStringLiteral("TBMM00015"),
                                                                    QStringLiteral("Create New Toolbar"));
        keep = QMessageBox::question(window(), caption,
                                     question.isEmpty() ? QStringLiteral("Keep Current Buttons?") : question,
                                     QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes)
               == QMessageBox::Yes;
    }
    const QString description = AskToolbarDescription(window(), m_values, QStringLiteral("Create New Toolbar"),
                                                      QStringLiteral("Toolbar Definition  ") + QString::number(n));

    // The name is taken once the user has answered, by the rule Import
    // follows too: never a name with a file of the pair there (a stray
    // strip), nor one that Undo Remove would bring a toolbar back under,
    // whatever the letter case, nor a listed toolbar's.
    const QString path = FreeNewToolbarPath(m_Dir1->path(), m_arrays.ToolbarPaths);
    const int row = m_ToolBarList->appendEntry(path, ToolbarListLabel(description, path));
    m_ToolBarList->selectQuietly(row);
    m_ToolBarDescription->setText(path);
    m_values.CurrentToolbarIndex = qint16(row);
    m_document->setOpen(true);
    // A new toolbar has no files: its first save must find none there.
    noteShownFiles(PairDigests());

    if (keep) {
        // The shown buttons go into the new pair at once, through the same
        // save as the Save button.
        m_guard->save();
    } else {
        clearpanel();
        m_arrays.EditHeader = {};
        m_arrays.EditButtons.clear();
        m_arrays.ToolbarHeader = {};
        m_arrays.ButtonDefinitions.clear();
    }
    m_arrays.ToolbarHeader.NUM = QStringLiteral("0");
    m_arrays.ToolbarHeader.DESC.clear();
    const ToolbarHeaderTexts header{QStringLiteral("0"), description, QStringLiteral("0"), QStringLiteral("0")};
    m_document->model()->setHeader(header);
    m_document->forgetLoaded();
    m_arrays.EditHeader = header;
    // The new toolbar starts its own history. Its base is what its first
    // save wrote, or still no files at all.
    m_document->undoStack()->clear();
    if (!keep)
        noteShownFiles(PairDigests());
}

// A double click on an entry offers to change its description, starting
// from the entry's own text.
void ToolbarChooser::onToolBarListDoubleClick()
{
    const int row = m_ToolBarList->currentRow();
    if (row < 0 || !m_document->isOpen() || row != m_values.CurrentToolbarIndex)
        return;
    const QString old = m_ToolBarList->item(row)->text();
    const QString answer = AskToolbarDescription(window(), m_values, QStringLiteral("PALIX"), old);
    // OK on the text offered (all of the entry's text a file can hold)
    // changes nothing.
    if (answer.isEmpty() || answer == StorablePart(old))
        return;
    ToolbarHeaderTexts header = m_document->model()->header();
    header.DESC = answer;
    m_document->edit(new EditHeaderCommand(m_document->model(), header, tr("Description", "TBMW00020")));
}
