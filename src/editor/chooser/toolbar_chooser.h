// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "editor/chooser/shown_files_watch.h"
#include "editor/model/toolbar_merge.h"
#include "toolbars/toolbar_arrays.h"

#include <QString>
#include <QStringList>
#include <QWidget>

class DirectoryList;
class DropDownChoice;
class QLineEdit;
class QPushButton;
class ShownToolbarGuard;
class ToolbarList;
class ToolbarDocument;
struct StartupValues;
struct ToolbarArrays;

// Choosing the shown toolbar: the folder tree, the list of the folder's
// toolbars, the file-name box (where a save writes), and the file commands
// Create, Remove, Undo Remove and Restore. It owns the listing (ToolbarPaths
// runs parallel to the list) and loads toolbars into the document; before
// it replaces the shown toolbar it asks the window, through the guard, whether
// the toolbar may be left.
class ToolbarChooser : public QWidget
{
    Q_OBJECT
public:
    ToolbarChooser(ToolbarDocument *document, StartupValues &values, ToolbarArrays &arrays,
                   ShownToolbarGuard *guard, QWidget *parent);

    // The start: the folder start-up chose is listed, then the toolbar
    // start-up read is shown with its entry selected (or, when it is not
    // listed, the first entry is loaded).
    void listStartFolder();
    void showStartToolbar();

    // The folder whose toolbars are listed, and the file a save writes to.
    QString directoryPath() const;
    QString savePath() const;

    // When the list's selected entry is not the shown toolbar, it is loaded
    // (a button of the panel taking the focus asks this first).
    void loadSelectedIfOther();

    // Loads the list's selected entry; false when the shown toolbar's save
    // was asked for and failed (it then stays shown).
    bool LoadSelectedToolbar();

    // Shows the toolbar of that definition file as a click on its entry
    // does (the folder listed first when it is another): asking first about
    // the shown toolbar's unsaved edits. False when it is not shown after
    // all (not listed, or a save asked for failed).
    bool showToolbar(const QString &definitionPath);
    // The definition file of the shown toolbar, as listed; empty when none
    // is shown.
    QString shownToolbarPath() const;

    // How the shown toolbar's files (at the path a save writes to) differ
    // from what was loaded or last saved: changed or removed by another
    // program (or window) meanwhile. Read now, not from the last event.
    ShownFilesWatch::Change shownDiskChange() const;
    // The shown toolbar's files as they are now are the ones it came from
    // (after a load or a save): they are remembered and watched.
    void noteShownFiles();
    // The same, with the content the window has of them: what it wrote
    // itself, or what it read (digests taken before the read).
    void noteShownFiles(const PairDigests &content);
    // What the shown toolbar's files held when loaded or last saved, while
    // the file-name box names them; nothing when a save would write
    // elsewhere (or nothing is shown).
    std::optional<PairDigests> shownBase() const;
    // The shown toolbar is new and never saved, and another window took its
    // name meanwhile: it takes the next free name (its entry and the
    // file-name box follow). False when it is no such toolbar.
    bool renameUnsavedNew();
    // Reads the shown toolbar again from its files: as one undoable step
    // (the edits made here come back with Undo), or as a load that keeps the
    // shown button.
    void reloadShown(bool keepHistory);
    // The shown toolbar's files as they are now, for a merge, without
    // taking them in: the version, the arrays read, and the digests taken
    // before the read.
    ToolbarVersion readShownFiles(ToolbarArrays *read, PairDigests *digests) const;
    // The merge of the shown toolbar with those files becomes the shown
    // toolbar (one undo step, unsaved); the files as read are the base from
    // now on.
    void takeMerge(const ToolbarVersion &theirs, const ToolbarArrays &read, const PairDigests &digests,
                   const SettledMerge &merged);

    // A toolbar as one file: the shown toolbar written to an archive (asking
    // first, when it has unsaved edits, whether the saved or the shown
    // version goes), and an archive's toolbar added to the listed folder
    // under a free name, listed and shown.
    void exportShown();
    void importArchive(const QString &archivePath);
    void chooseArchiveToImport();

signals:
    // The shown toolbar was read again after another program changed it.
    void reloadedFromDisk();
    // The user asks for the shown toolbar's kept versions.
    void historyRequested();
    // The shown toolbar was read again from its file; its first button is
    // to take the focus.
    void restored();

private:
    void buildControls();
    void onDirectoryChange(const QString &path);
    void onToolBarListClick();
    void onRestoreClick();
    void RestoreToolbar();
    void clearpanel();
    bool selectActiveToolbarEntry();
    int dropUnsavedEntry();
    // The definition file of a listed row is there.
    bool hasListedFile(int row) const;

    void onCreateClick();
    void onToolBarListDoubleClick();
    void onRemoveClick();
    void onRemoveChoice(int row);
    void openRemoveChoice(int current);
    void refreshRemoveChoice();
    void onUndoRemoveClick();
    void onUndoChoice(int row);
    void onDiskEvent();

    ToolbarDocument *m_document;
    StartupValues &m_values;
    ToolbarArrays &m_arrays;
    ShownToolbarGuard *m_guard;
    // The folder whose toolbars the list shows.
    QString m_listedFolder;
    // The shown toolbar's files as loaded or last saved, watched with the
    // listed folder.
    ShownFilesWatch *m_shownFiles = nullptr;

    DirectoryList *m_Dir1 = nullptr;
    ToolbarList *m_ToolBarList = nullptr;
    QLineEdit *m_ToolBarDescription = nullptr;
    QPushButton *m_Command2 = nullptr;
    QPushButton *m_removebutton = nullptr;
    QPushButton *m_undobutton = nullptr;
    QPushButton *m_CancelCommand = nullptr;
    // The choices of Remove and Undo Remove, dropping down over the window.
    DropDownChoice *m_removeChoice = nullptr;
    DropDownChoice *m_undoChoice = nullptr;
    // The toolbars the open remove choice lists, row for row, and what
    // their files were then.
    QStringList m_removeCandidates;
    QVariantList m_removeStamps;
    // A command runs that asks more than once (Create's two questions): the
    // folder's changes wait until it has ended, also in the moment between
    // two of its dialogs.
    int m_commandsRunning = 0;
};
