// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "editor/tool_bar_form.h"

#include "editor/attributes/attribute_editor.h"
#include "editor/attributes/attribute_rules.h"
#include "editor/chooser/file_command_dialogs.h"
#include "editor/chooser/toolbar_chooser.h"
#include "editor/disk_change_dialogs.h"
#include "editor/drag_payload.h"
#include "editor/editor_accessibility.h"
#include "editor/model/toolbar_document.h"
#include "editor/options/toolbar_options.h"
#include "editor/panel/button_panel.h"
#include "editor/panel/tb_panel.h"
#include "doctor/toolbar_check.h"
#include "editor/picture_button.h"
#include "editor/lock_wait_note.h"
#include "editor/report/folder_report_dialog.h"
#include "editor/report/report_texts.h"
#include "editor/room_for_texts.h"
#include "editor/sources/tool_sources.h"
#include "editor/storable_check.h"
#include "editor/text_paste_guard.h"
#include "editor/versions/conflict_dialog.h"
#include "editor/versions/history_dialog.h"
#include "editor/window_keys.h"
#include "messages/message_pool.h"
#include "messages/modal_message_form.h"
#include "messages/screen_translation.h"
#include "notify/commit_and_save.h"
#include "notify/media_preview.h"
#include "startup/center_form.h"
#include "startup/startup_timing.h"
#include "toolbars/bmp_file.h"
#include "toolbars/button_definition.h"
#include "toolbars/toolbar_file.h"
#include "toolbars/toolbar_strip.h"
#include "platform/file_names.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMessageBox>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QUndoStack>

ToolBarForm::ToolBarForm(StartupValues &values, ToolbarArrays &arrays, QWidget *parent)
    : QWidget(parent), m_values(values), m_arrays(arrays), m_document(new ToolbarDocument(this))
{
    InstallEditorAccessibility();
    setProperty(DragTokenProperty, NewDragToken());
    buildControls();
    StartupStep("controls built");
    m_keys = new WindowKeys(this, undoStack());
    new TextPasteGuard(this, m_values, undoStack());
    connectParts();
    Load();
}

ToolBarForm::~ToolBarForm()
{
    // The parts go after this part of the window: nothing they signal on the
    // way out reaches the window.
    m_keys->stop();
    for (QObject *child : findChildren<QObject *>())
        child->disconnect(this);
}

ToolbarModel *ToolBarForm::model() const
{
    return m_document->model();
}

QUndoStack *ToolBarForm::undoStack() const
{
    return m_document->undoStack();
}

ToolbarPanel *ToolBarForm::panel() const
{
    return m_panel->panel();
}

bool ToolBarForm::deleteMode() const
{
    return m_panel->deleteMode();
}

QString ToolBarForm::directoryPath() const
{
    return m_chooser->directoryPath();
}

bool ToolBarForm::imagesEdited() const
{
    return m_document->imagesEdited();
}

void ToolBarForm::takeSingleImageFile(const QString &path)
{
    m_sources->takeSingleImageFile(path);
}

void ToolBarForm::buildControls()
{
    setObjectName(QStringLiteral("ToolBarForm"));
    setProperty("Tag", QStringLiteral("ToolBarForm"));
    setWindowTitle(QStringLiteral("Configure Toolbars.<0"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(676, 511);
    setAcceptDrops(true);
    QFont bold = font();
    bold.setBold(true);
    bold.setPointSizeF(8.25);
    setFont(bold);

    // Folders, toolbars and the file commands, with the Save button at the
    // head of the commands.
    m_chooser = new ToolbarChooser(m_document, m_values, m_arrays, this, this);
    m_chooser->move(8, 8);
    m_Command1 = new QPushButton(QStringLiteral("Save Toolbar"), this);
    m_Command1->setObjectName(QStringLiteral("Command1"));
    m_Command1->setGeometry(464, 8, 118, 22);
    // One column with the chooser's commands, as wide as its widest caption.
    m_Command1->setProperty("textColumn", QStringLiteral("commands"));
    m_Command1->raise();

    m_options = new ToolbarOptions(m_document, this);
    m_options->move(592, 8);
    m_Command3D3 = PictureButton(this, "Command3D3", QStringLiteral("sound"), QStringLiteral("Play ZulIntro Wav file"),
                                 QSize(36, 36));
    m_Command3D3->move(592, 88);
    m_ExitCommand = PictureButton(this, "ExitCommand", QStringLiteral("exit"), QStringLiteral("Exit Ostrel"),
                                  QSize(36, 36));
    m_ExitCommand->move(634, 88);
    m_Command3D3->setAccessibleName(tr("Play ZulIntro Wav file", "TBMM00039"));
    m_ExitCommand->setAccessibleName(tr("Exit Ostrel", "TBMM00047"));

    m_panel = new ButtonPanel(m_document, m_values, this);
    m_panel->move(8, 134);
    m_attributes = new AttributeEditor(m_document, m_values, this);
    m_attributes->setGeometry(8, 244, 660, 146);
    m_sources = new ToolSources(m_document, m_values, this);
    m_sources->setGeometry(8, 394, 660, 112);

    // The folder check's report, under the trash, in the narrow space right
    // of the panel: a caption too wide for one line takes two.
    const QString checkFolder = GetMessageText(m_values, QLatin1String(reporttext::CheckFolderButton.messageId),
                                               QString::fromUtf8(reporttext::CheckFolderButton.english));
    m_CheckFolderButton = new QPushButton(this);
    m_CheckFolderButton->setObjectName(QStringLiteral("CheckFolderButton"));
    m_CheckFolderButton->setGeometry(582, 198, 86, 38);
    QString caption = checkFolder;
    const qsizetype space = caption.lastIndexOf(u' ');
    if (m_CheckFolderButton->fontMetrics().horizontalAdvance(caption) > m_CheckFolderButton->width() - 12 && space > 0)
        caption[space] = u'\n';
    m_CheckFolderButton->setText(caption);
    m_CheckFolderButton->setAccessibleName(QString(checkFolder).remove(u'&'));

    m_DiskNote = new DiskNote(this);
    m_StripNote = new DiskNote(this);
    m_StripNote->setObjectName(QStringLiteral("StripNote"));

    // Tab goes through the window top left to bottom right, frame by frame.
    const char *const order[] = {
        "Dir1",        "ToolBarList",  "ToolBarDescription", "Command1",       "Command2",   "removebutton",
        "undobutton",  "CancelCommand", "ShowOption",        "HelpOption",     "Command3D3", "ExitCommand",
        "TBtn",        "TrashPicture", "CheckFolderButton", "Group",              "TypeList",       "ReturnValue", "BubbleHelp",
        "FullHelp",    "FileList",     "imgBtn",             "SingleFileName", "GetImageButton", "Command3D1",
        "PBrushCommand",
    };
    QWidget *previous = nullptr;
    for (const char *name : order) {
        QWidget *next = findChild<QWidget *>(QString::fromLatin1(name));
        if (previous && next)
            setTabOrder(previous, next);
        previous = next ? next : previous;
    }
}

void ToolBarForm::noteStripCutShort()
{
    const QString definition = m_document->isOpen() ? m_chooser->shownToolbarPath() : QString();
    const int n = model()->count();
    const QString strip = definition.isEmpty() ? QString() : resolveCasePath(StripPathOfDefinition(definition));
    const BmpDecoding read = strip.isEmpty() || n == 0 ? BmpDecoding() : InspectBmpFile(strip);
    const int cells = std::min(n, int((read.width + ButtonImageWidth - 1) / ButtonImageWidth));
    const int first = FirstCellCutShort(read, cells);
    if (first >= cells) {
        m_StripNote->hide();
        return;
    }
    DoctorRun run(m_values);
    m_StripNote->showStaying(FillPlaceholders(
        GetMessageText(m_values, QStringLiteral("TBMD00637"),
                       QStringLiteral("The strip %1 is cut short: the pictures of %2 lose pixels and show white. "
                                      "Saving this toolbar writes that white into the strip: restore the strip from "
                                      "a copy first.")),
        {QFileInfo(strip).fileName(), ButtonsByKeys(run, first, cells - 1)}));
}

// The parts meet here: new buttons come from the tool sources with the type
// the attribute editor shows; the panel's button menu and the sources'
// keyboard commands reach each other through the window.
void ToolBarForm::connectParts()
{
    m_panel->setNewButton([this](DragKind kind, int index) {
        return m_sources->newButton(kind, index, m_attributes->selectedCode());
    });
    m_panel->setCurrentTool([this] { return m_sources->currentTool(); });
    m_panel->setNewCode([this] { return m_attributes->selectedCode(); });
    connect(m_panel, &ButtonPanel::buttonFocusing, m_chooser, &ToolbarChooser::loadSelectedIfOther);
    connect(m_panel, &ButtonPanel::emptied, m_sources, &ToolSources::focusList);
    connect(m_panel, &ButtonPanel::editImageRequested, this, [this](int index, bool builtIn) {
        m_sources->editImage(DragKind::Button, index,
                             builtIn ? ToolSources::ImageEditor::BuiltIn : ToolSources::ImageEditor::Default);
    });
    connect(m_sources, &ToolSources::addRequested, this, [this](DragKind kind, int index, bool atEnd) {
        m_panel->addNewButton(kind, index, atEnd ? -1 : model()->shown());
    });
    connect(m_chooser, &ToolbarChooser::reloadedFromDisk, this, [this] { m_DiskNote->showReadAgain(m_values); });
    // Every toolbar shown (loaded, read again, restored) is a whole new row
    // of buttons: its strip is looked at once the chooser has settled.
    connect(model(), &ToolbarModel::buttonsChanged, this, [this](int first, int last) {
        if (first == 0 && last == -1)
            QTimer::singleShot(0, this, &ToolBarForm::noteStripCutShort);
    });
    connect(m_chooser, &ToolbarChooser::historyRequested, this, &ToolBarForm::openHistory);
    connect(m_panel, &ButtonPanel::refused, m_DiskNote, &DiskNote::showNote);
    connect(m_chooser, &ToolbarChooser::restored, this, [this] {
        m_sources->focusList();
        m_panel->focusButton(0);
    });
    for (QObject *part : std::initializer_list<QObject *>{m_panel, m_sources})
        connect(part, SIGNAL(dragStarting()), this, SIGNAL(dragStarting()));

    // The edit copy takes the header's texts at once, as the option boxes
    // always wrote them.
    connect(model(), &ToolbarModel::headerChanged, this, [this] {
        m_arrays.EditHeader.DESC = model()->header().DESC;
        m_arrays.EditHeader.VISIBLE = model()->header().VISIBLE;
        m_arrays.EditHeader.HELP = model()->header().HELP;
    });

    connect(m_Command1, &QPushButton::clicked, this, &ToolBarForm::onSaveClick);
    connect(m_ExitCommand, &QToolButton::clicked, this, &ToolBarForm::close);
    // Enter where no button has the focus leaves, as the window's default
    // button (Exit) did.
    connect(m_keys, &WindowKeys::defaultCommand, this, &ToolBarForm::close);
    connect(m_Command3D3, &QToolButton::clicked, this, [this] { PlayTheSoundFile(QStringLiteral("zulintro.wav")); });
    connect(m_CheckFolderButton, &QPushButton::clicked, this, &ToolBarForm::openFolderReport);
}

// The window's load sequence: the folder and its toolbars, the screen texts,
// the toolbar start-up read, then the tool sources.
void ToolBarForm::Load()
{
    m_chooser->listStartFolder();
    StartupStep("toolbar list filled");
    TranslateForm(this);
    m_chooser->showStartToolbar();
    StartupStep("buttons on the panel");
    GrowForTexts(this);
    CenterForm(this);
    m_sources->start();
    StartupStep("tool sources listed");
}

// The pool's captions and tooltips (the suite's own ids), then room for
// them: a longer translation widens its control and the window rather than
// being cut. The window stays centred where it grew.
void ToolBarForm::translate()
{
    TranslateEditor(this, m_values);
    // The names a screen reader speaks that are the suite's own texts take
    // the pool's text with them (the parts ask for them when they are built;
    // asked again here, they follow the pool the window is translated with).
    struct SpokenName
    {
        const char *control;
        const char *messageId;
        const char *english;
    };
    static const SpokenName spokenNames[] = {
        {"ToolBarDescription", "TBMM00031", "Toolbar FileName"}, {"ToolBarList", "TBMM00032", "Toolbar Description"},
        {"Dir1", "TBMM00033", "Toolbar folders"},                {"SelectedImage", "TBMM00034", "Selected button image"},
        {"FileList", "TBMM00035", "Button sources"},             {"SingleFileImage", "TBMM00036", "Single File Image"},
        {"SingleFileName", "TBMM00037", "Single File Name"},     {"Command3D3", "TBMM00039", "Play ZulIntro Wav file"},
        {"Picture1", "TBMM00044", "Show Option"},                {"HelpPicture", "TBMM00045", "Help Option"},
        {"TrashPicture", "TBMM00046", "Delete Button"},          {"ExitCommand", "TBMM00047", "Exit Ostrel"},
        {"BubbleHelp", "TBMM00008", "Bubble Help"},              {"FullHelp", "TBMM00009", "Full Help"},
    };
    for (const SpokenName &n : spokenNames)
        if (auto *w = findChild<QWidget *>(QLatin1String(n.control)))
            w->setAccessibleName(GetMessageText(m_values, QLatin1String(n.messageId), QString::fromLatin1(n.english)));
    const QSize before = size();
    GrowForTexts(this);
    if (size() != before)
        move(pos() - QPoint((width() - before.width()) / 2, 0));
}

void ToolBarForm::closeEvent(QCloseEvent *event)
{
    if (!m_closing) {
        m_closing = true;
        // A save the user asked for that failed keeps the window open on
        // the same toolbar with every edit in place; so does a No to
        // closing while an image editor still edits a button's picture.
        if (!mayCloseOverImageEditor() || (m_document->isOpen() && !mayLeave())) {
            m_closing = false;
            event->ignore();
            return;
        }
    }
    // Otherwise closing cannot be refused: whatever the answer, the window goes,
    // and its report with it.
    event->accept();
    if (m_report)
        m_report->close();
    m_keys->stop();
}

// What an outside image editor saves after the window has gone comes back
// nowhere: the user is asked first, and No keeps the window open.
bool ToolBarForm::mayCloseOverImageEditor()
{
    if (!m_sources->editorHasButtonOpen())
        return true;
    QMessageBox box(QMessageBox::Question, QStringLiteral("PALIX"),
                    GetMessageText(m_values, QStringLiteral("TBMM00940"),
                                   QStringLiteral("The image editor still has a picture of this toolbar open. "
                                                  "Close anyway?")),
                    QMessageBox::Yes | QMessageBox::No, this);
    box.setObjectName(QStringLiteral("ImageEditorOpenBox"));
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

// With edits the files do not have, and files another program changed
// meanwhile, leaving asks which version counts: mine (saved over theirs),
// theirs (read again), or neither (stay).
bool ToolBarForm::mayLeave()
{
    m_document->settle();
    collectEditCopy();
    if (hasUnsavedEdits() && m_chooser->shownDiskChange() == ShownFilesWatch::Change::Changed) {
        const PairDigests asked = ShownFilesWatch::digestsAt(m_chooser->savePath());
        switch (askAboutDisk()) {
        case DiskAnswer::Overwrite:
            return SaveToolbar(asked);
        case DiskAnswer::Reload:
            m_chooser->reloadShown(true);
            collectEditCopy();
            return true;
        case DiskAnswer::Merge:
            // The merged toolbar is unsaved: leaving offers to save it.
            if (!mergeWithDisk())
                return false;
            collectEditCopy();
            return CheckForChanges();
        case DiskAnswer::Cancel:
            return false;
        }
    }
    return CheckForChanges();
}

bool ToolBarForm::editedFiles(QByteArray *definition, QByteArray *strip, QString *error)
{
    m_document->settle();
    collectEditCopy();
    ToolbarArrays edited = m_arrays;
    edited.ToolbarHeader = m_arrays.EditHeader;
    edited.ButtonDefinitions = m_arrays.EditButtons;
    QString resolved;
    *strip = EncodeBmp24(ComposeStrip(model()->stripImages()));
    return ToolbarFileBytes(m_chooser->savePath(), edited, definition, &resolved, error);
}

namespace {

// The one toolbar archive a drag from a file manager carries, or nothing.
QString archiveOf(const QMimeData *data)
{
    if (!data || !data->hasUrls() || data->urls().size() != 1 || !data->urls().first().isLocalFile())
        return QString();
    const QString file = data->urls().first().toLocalFile();
    return file.endsWith(QLatin1String(".kortb"), Qt::CaseInsensitive) ? file : QString();
}

} // namespace

void ToolBarForm::dragEnterEvent(QDragEnterEvent *event)
{
    if (!archiveOf(event->mimeData()).isEmpty()) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void ToolBarForm::dropEvent(QDropEvent *event)
{
    const QString archive = archiveOf(event->mimeData());
    if (archive.isEmpty()) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    // The drag's own event loop is still running: import once it has ended.
    QTimer::singleShot(0, this, [this, archive] { importArchive(archive); });
}

void ToolBarForm::importArchive(const QString &archivePath)
{
    m_chooser->importArchive(archivePath);
}

bool ToolBarForm::hasUnsavedEdits()
{
    if (m_attributes->changed())
        return true;
    collectEditCopy();
    return (ToolbarDiffers(m_arrays) && !m_document->asLoaded()) || m_document->imagesEdited();
}

// A save never replaces files another program changed or removed since
// they were loaded without asking first: the save looks under the folder's
// lock and comes back here with what it found. False when the save is not
// to go on (after Reload the files hold what is shown).
bool ToolBarForm::confirmOverDisk(const PairDigests &found, std::optional<PairDigests> *expect)
{
    *expect = found;
    if (!found.definition && !found.strip) {
        if (!ConfirmWritingRemovedFiles(this, m_values))
            return false;
        return true;
    }
    switch (askAboutDisk()) {
    case DiskAnswer::Overwrite:
        return true;
    case DiskAnswer::Reload:
        m_chooser->reloadShown(true);
        return false;
    case DiskAnswer::Merge:
        // Shown for the user to look at; the next save writes it.
        mergeWithDisk();
        return false;
    case DiskAnswer::Cancel:
        return false;
    }
    return false;
}

DiskAnswer ToolBarForm::askAboutDisk()
{
    ToolbarArrays read;
    PairDigests digests;
    const ToolbarVersion theirs = m_chooser->readShownFiles(&read, &digests);
    // A toolbar emptied on disk (a writer that truncates first leaves one
    // for a moment) would merge into the loss of every button left alone
    // here: Merge stays on offer, but is no default then.
    const bool emptied = theirs.buttons.isEmpty() && !m_document->base().buttons.isEmpty();
    const bool clean = !emptied
                       && MergeToolbars(m_document->base(), m_document->shownVersion(), theirs).conflicts.isEmpty();
    return AskAboutChangedFiles(this, m_values, clean);
}

bool ToolBarForm::mergeWithDisk()
{
    m_document->settle();
    ToolbarArrays read;
    PairDigests digests;
    const ToolbarVersion theirs = m_chooser->readShownFiles(&read, &digests);
    const ToolbarMerge merge = MergeToolbars(m_document->base(), m_document->shownVersion(), theirs);
    QList<MergeSide> choices;
    if (!merge.conflicts.isEmpty() && !SettleMergeConflicts(this, m_values, merge, &choices))
        return false;
    m_chooser->takeMerge(theirs, read, digests, SettleMerge(merge, choices));
    return true;
}

void ToolBarForm::openHistory()
{
    if (!m_document->isOpen()) {
        ShowNoToolbarShown(this, m_values);
        return;
    }
    m_document->settle();
    HistoryDialog dialog(m_values, m_document, m_chooser->shownToolbarPath(), this);
    dialog.exec();
}

bool ToolBarForm::save()
{
    m_document->settle();
    collectEditCopy();
    return SaveToolbar();
}

// Edits count whether or not the file-name box still names a file: with it
// emptied, the prompt still comes, and a Yes then says that a name is needed.
bool ToolBarForm::CheckForChanges()
{
    if ((ToolbarDiffers(m_arrays) && !m_document->asLoaded()) || m_document->imagesEdited())
        return Cmess();
    return true;
}

bool ToolBarForm::Cmess()
{
    static const QString crlf = QStringLiteral("\r\n");
    const QString first = LookupPoolMessage(m_values.MessagePoolFile, QStringLiteral("TBMM00012"));
    QString text = first.isEmpty() ? QStringLiteral("The toolbar has changed.") : first;
    text += crlf + crlf;
    text += first.isEmpty() ? QStringLiteral("Update?")
                            : GetMessageText(m_values, QStringLiteral("TBMM00013"), QStringLiteral("Update?"));
    const qint16 answer = ShowModalMessage(text, 36, windowTitle(), this);
    repaint();
    if (answer != 6)
        return true;
    return SaveToolbar();
}

void ToolBarForm::collectEditCopy()
{
    CollectPanel(model()->panelTags(), m_arrays);
}

qint16 ToolBarForm::PlayTheSoundFile(const QString &name)
{
    return ::PlayTheSoundFile(name);
}

qint16 ToolBarForm::RunWithFileManager(const QString &path)
{
    return ::RunWithFileManager(path);
}

bool ToolBarForm::SaveToolbar(const std::optional<PairDigests> &accepted)
{
    const QString target = m_chooser->savePath();
    if (target.isEmpty()) {
        QMessageBox::warning(this, QStringLiteral("PALIX"),
                             GetMessageText(m_values, QStringLiteral("TBMX00902"),
                                            QStringLiteral("No file name is given: type the path of the "
                                                           "toolbar's definition file into the file name box.")));
        return false;
    }
    const QString unstorable = WhyNotStorable(m_values, m_arrays.EditHeader, m_arrays.EditButtons);
    if (!unstorable.isEmpty()) {
        QMessageBox::warning(this, QStringLiteral("PALIX"), unstorable);
        return false;
    }
    // The save replaces only what this window loaded or wrote itself (or,
    // once asked, what the user chose to replace); anything else found under
    // the folder's lock is asked about, with nothing written yet.
    std::optional<PairDigests> expect = accepted ? accepted : m_chooser->shownBase();
    const bool unsavedNew = expect && !expect->definition && !expect->strip;
    const auto stripBytes = [this](QByteArray *bytes, QString *) {
        *bytes = EncodeBmp24(ComposeStrip(model()->stripImages()));
        return true;
    };
    for (;;) {
        LockWaitNote waitNote(this, m_values, QFileInfo(m_chooser->savePath()).path());
        SaveExpectation expectation;
        expectation.base = expect;
        expectation.wait = waitNote.wait();
        const SaveResult result =
            CommitAndSave(m_values, m_arrays, m_chooser->savePath(), m_values.CurrentToolbarIndex, stripBytes,
                          expectation);
        waitNote.finish();
        if (result.conflict) {
            // A new toolbar's name taken by another window meanwhile: the
            // next free name is this one's.
            if (unsavedNew && !accepted && m_chooser->renameUnsavedNew())
                continue;
            if (!confirmOverDisk(result.found, &expect))
                return false;
            continue;
        }
        if (result.lockTimedOut) {
            QMessageBox::warning(this, QStringLiteral("PALIX"),
                                 GetMessageText(m_values, QStringLiteral("TBMX00920"),
                                                QStringLiteral("The folder %1 is kept in use by another program, "
                                                               "so nothing was saved. The toolbar's edits are "
                                                               "still here: try again in a moment."))
                                     .arg(QDir::toNativeSeparators(QFileInfo(result.failedFile).path())));
            return false;
        }
        if (!result.saved) {
            showSaveFailure(result.failedFile, result.error);
            return false;
        }
        m_document->markSaved();
        m_chooser->noteShownFiles(result.written);
        if (!result.historyNote.isEmpty())
            m_DiskNote->showHistoryNote(m_values, result.historyNote);
        return true;
    }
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
    if (!m_document->isOpen()) {
        ShowNoToolbarShown(this, m_values);
        return;
    }
    const QString target = m_chooser->savePath();
    if (!save())
        return;
    // The confirmation: OK only, no icon.
    QMessageBox saved(QMessageBox::NoIcon, QStringLiteral("PALIX"),
                      WithDisplayLineBreaks(target + QStringLiteral("\r\r                 Saved")), QMessageBox::Ok,
                      this);
    saved.exec();
}

FolderReportDialog *ToolBarForm::folderReport() const
{
    return m_report;
}

// The report checks the listed folder; opened again, it checks again
// (whatever folder is listed then) and comes to the front.
void ToolBarForm::openFolderReport()
{
    if (!m_report)
        m_report = new FolderReportDialog(m_values, this, this);
    m_report->checkFolder(m_chooser->directoryPath());
    m_report->show();
    m_report->raise();
    m_report->activateWindow();
}

bool ToolBarForm::showToolbarButton(const QString &definitionPath, int button)
{
    if (!m_chooser->showToolbar(definitionPath))
        return false;
    raise();
    activateWindow();
    const int count = model()->count();
    if (count > 0)
        m_panel->focusButton(button >= 0 && button < count ? button : std::max(model()->shown(), 0));
    return true;
}

QString ToolBarForm::editedToolbar()
{
    if (!m_document->isOpen())
        return QString();
    m_document->settle();
    return hasUnsavedEdits() ? m_chooser->shownToolbarPath() : QString();
}

void ToolBarForm::filesRepaired()
{
    if (m_document->isOpen() && m_chooser->shownDiskChange() == ShownFilesWatch::Change::Changed
        && !hasUnsavedEdits())
        m_chooser->reloadShown(false);
}
