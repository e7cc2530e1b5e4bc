// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "editor/disk_change_dialogs.h"

#include "editor/chooser/shown_toolbar_guard.h"
#include "editor/report/folder_report_host.h"
#include "startup/startup_values.h"
#include "platform/file_digest.h"
#include "platform/folder_lock.h"
#include "toolbars/toolbar_arrays.h"

#include <QPointer>
#include <QWidget>

class AttributeEditor;
class DiskNote;
class ButtonPanel;
class FolderReportDialog;
class QPushButton;
class QToolButton;
class QUndoStack;
class ToolbarChooser;
class ToolbarDocument;
class ToolbarModel;
class ToolbarOptions;
class ToolbarPanel;
class ToolSources;
class WindowKeys;

// The editor window. It composes its parts: the toolbar chooser (folders,
// toolbars, file commands), the options, the button panel with the trash,
// the attribute editor and the tool sources, all of them views of one
// toolbar document. The window itself owns what spans the parts: the change
// prompt, the save, the sound and exit buttons, and the window's keys.
// Every control carries the objectName the rest of the program (and the
// translation table) uses.
class ToolBarForm : public QWidget, private ShownToolbarGuard, private FolderReportHost
{
    Q_OBJECT
public:
    ToolBarForm(StartupValues &values, ToolbarArrays &arrays, QWidget *parent = nullptr);
    ~ToolBarForm() override;

    // The shown toolbar and the history of its edits.
    ToolbarDocument *document() const { return m_document; }
    ToolbarModel *model() const;
    QUndoStack *undoStack() const;

    ToolbarPanel *panel() const;
    AttributeEditor *attributes() const { return m_attributes; }
    ToolSources *sources() const { return m_sources; }
    bool deleteMode() const;
    QString directoryPath() const;
    bool imagesEdited() const;
    void takeSingleImageFile(const QString &path);
    // Puts the message pool's texts into the window's captions and tooltips
    // (once, after the window is shown, when a pool was found) and gives
    // them the room they need.
    void translate();
    // The report of the listed folder's check, while it is open.
    FolderReportDialog *folderReport() const;
    // History... (the toolbar list's menu, Ctrl+H): the shown toolbar's
    // kept versions, to compare and restore.
    void openHistory();

    // The unsaved-changes check and its prompt. False when the user asked to
    // save and the save failed: whatever asked (a close, a switch) must stop,
    // so that the edits stay.
    bool CheckForChanges();
    bool Cmess();
    // The edit copy from the shown toolbar: its header texts, and the
    // buttons collected as the panel's tags.
    void collectEditCopy();
    // The save sequence with its failure message; true when both files were
    // written.
    // When the user has already chosen to replace what another program
    // wrote, `accepted` is what the files held then: the save replaces
    // exactly that, and asks again when they changed once more.
    bool SaveToolbar(const std::optional<PairDigests> &accepted = std::nullopt);

    // The sample sound through the companion program, or the file opener
    // when the host's settings ask for it; -1 when handed on, else 0.
    qint16 PlayTheSoundFile(const QString &name);
    qint16 RunWithFileManager(const QString &path);

    // Imports a toolbar archive (.kortb) into the shown folder under a free
    // name, lists it and shows it, as a drop of the file does (leaving the
    // shown toolbar asks about its unsaved edits first); a refused archive
    // gets a message. For "palix FILE.kortb", as a file manager runs it.
    void importArchive(const QString &archivePath);

signals:
    // A drag is about to start (its event loop runs until the drop).
    void dragStarting();

protected:
    void closeEvent(QCloseEvent *event) override;
    // A toolbar archive (.kortb) dropped anywhere on the window is imported.
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    bool mayLeave() override;
    bool save() override;
    bool hasUnsavedEdits() override;
    bool editedFiles(QByteArray *definition, QByteArray *strip, QString *error) override;
    bool showToolbarButton(const QString &definitionPath, int button) override;
    QString editedToolbar() override;
    void filesRepaired() override;
    void openFolderReport();
    bool mayCloseOverImageEditor();
    // The user's answer when a save found the files changed or removed by
    // another program: true (with what to expect now) to replace them.
    bool confirmOverDisk(const PairDigests &found, std::optional<PairDigests> *expect);
    // The changed-on-disk question, with Merge the default where the merge
    // has no conflict.
    DiskAnswer askAboutDisk();
    // Merge with what the files hold now: the merged toolbar is shown as
    // one undo step, unsaved. False when the user cancelled the conflicts.
    bool mergeWithDisk();

    void buildControls();
    void connectParts();
    // Shows or hides the note that the shown toolbar's strip is cut short
    // (its file gives fewer pixel bytes than its header needs), which the
    // next save would make permanent.
    void noteStripCutShort();
    void Load();
    void onSaveClick();
    void showSaveFailure(const QString &file, const QString &error);

    StartupValues &m_values;
    ToolbarArrays &m_arrays;
    ToolbarDocument *m_document;
    bool m_closing = false;

    WindowKeys *m_keys = nullptr;
    ToolbarChooser *m_chooser = nullptr;
    ToolbarOptions *m_options = nullptr;
    ButtonPanel *m_panel = nullptr;
    AttributeEditor *m_attributes = nullptr;
    ToolSources *m_sources = nullptr;
    QPushButton *m_Command1 = nullptr;
    QToolButton *m_Command3D3 = nullptr;
    QToolButton *m_ExitCommand = nullptr;
    QPushButton *m_CheckFolderButton = nullptr;
    QPointer<FolderReportDialog> m_report;
    DiskNote *m_DiskNote = nullptr;
    // Over the panel while the shown toolbar's strip is cut short.
    DiskNote *m_StripNote = nullptr;
};
