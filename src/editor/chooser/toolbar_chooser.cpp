#include "editor/chooser/toolbar_chooser.h"

#include "editor/chooser/description_filler.h"
#include "editor/chooser/directory_list.h"
#include "editor/chooser/shown_toolbar_guard.h"
#include "editor/model/toolbar_commands.h"
#include "editor/model/toolbar_document.h"
#include "messages/message_pool.h"
#include "platform/file_names.h"
#include "platform/regular_file.h"
#include "profiles/profile_file.h"
#include "startup/startup.h"
#include "toolbars/button_definition.h"
#include "toolbars/toolbar_file.h"
#include "toolbars/toolbar_archive.h"
#include "toolbars/toolbar_moves.h"
#include "toolbars/toolbar_strip.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QMenu>
#include <QApplication>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QTimer>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QUndoStack>

namespace {

const QString kNone = QStringLiteral("<none>");

// A toolbar's files are small; the bound keeps a huge file from being read.
constexpr qint64 MaxToolbarFileBytes = 64 * 1024 * 1024;

std::optional<QByteArray> bytesOf(const QString &path)
{
    return path.isEmpty() ? std::nullopt : ReadRegularFile(resolveCasePath(path), MaxToolbarFileBytes);
}

// What an entry's description was read from: a file changed since then is
// read again when the folder changes.
constexpr int ReadFromRole = Qt::UserRole + 41;

QVariant fileStamp(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() ? QVariant(QStringLiteral("%1/%2").arg(info.size()).arg(
                               info.lastModified().toMSecsSinceEpoch()))
                         : QVariant();
}

bool samePath(const QString &a, const QString &b)
{
    return !a.isEmpty() && !b.isEmpty()
           && QFileInfo(resolveCasePath(a)).absoluteFilePath() == QFileInfo(resolveCasePath(b)).absoluteFilePath();
}

} // namespace

ToolbarChooser::ToolbarChooser(ToolbarDocument *document, StartupValues &values, ToolbarArrays &arrays,
                               ShownToolbarGuard *guard, QWidget *parent)
    : QWidget(parent), m_document(document), m_values(values), m_arrays(arrays), m_guard(guard)
{
    setObjectName(QStringLiteral("ToolbarChooser"));
    buildControls();
    m_descriptions = new DescriptionFiller(m_ToolBarList, [this](int row) { describeEntry(row); }, this);

    connect(m_Dir1, &DirectoryList::pathChanged, this, &ToolbarChooser::onDirectoryChange);
    connect(m_ToolBarList, &QListWidget::currentRowChanged, this, &ToolbarChooser::onToolBarListClick);
    connect(m_CancelCommand, &QPushButton::clicked, this, &ToolbarChooser::onRestoreClick);
    connect(m_Command2, &QPushButton::clicked, this, &ToolbarChooser::onCreateClick);
    connect(m_ToolBarList, &QListWidget::itemDoubleClicked, this, [this] { onToolBarListDoubleClick(); });
    // F2 on the list renames as the double click does (Enter leaves the window).
    auto *rename = new QAction(m_ToolBarList);
    rename->setObjectName(QStringLiteral("RenameAction"));
    rename->setShortcut(Qt::Key_F2);
    rename->setShortcutContext(Qt::WidgetShortcut);
    m_ToolBarList->addAction(rename);
    connect(rename, &QAction::triggered, this, [this] { onToolBarListDoubleClick(); });
    // Export and import: the list's context menu and its keys.
    m_ToolBarList->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_ToolBarList, &QListWidget::customContextMenuRequested, this, &ToolbarChooser::showListMenu);
    const auto listKey = [this](const char *name, QKeySequence key, void (ToolbarChooser::*run)()) {
        auto *action = new QAction(m_ToolBarList);
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcut(key);
        action->setShortcutContext(Qt::WidgetShortcut);
        m_ToolBarList->addAction(action);
        connect(action, &QAction::triggered, this, run);
    };
    listKey("ExportAction", QKeySequence(Qt::CTRL | Qt::Key_E), &ToolbarChooser::exportShown);
    listKey("ImportAction", QKeySequence(Qt::CTRL | Qt::Key_I), &ToolbarChooser::chooseArchiveToImport);
    connect(m_removebutton, &QPushButton::clicked, this, &ToolbarChooser::onRemoveClick);
    connect(m_undobutton, &QPushButton::clicked, this, &ToolbarChooser::onUndoRemoveClick);
    connect(m_removebox, &QListWidget::itemClicked, this, [this] { onRemoveChoice(m_removebox->currentRow()); });
    connect(m_undobox, &QListWidget::itemClicked, this, [this] { onUndoChoice(m_undobox->currentRow()); });
    for (QListWidget *list : {m_removebox, m_undobox})
        list->installEventFilter(this);
    connect(m_document->model(), &ToolbarModel::headerChanged, this, &ToolbarChooser::showDescription);

    // Other programs and windows change the folder and the shown toolbar's
    // files; a burst of changes (a save is several steps) is taken at once.
    m_watcher = new QFileSystemWatcher(this);
    m_diskSettle = new QTimer(this);
    m_diskSettle->setSingleShot(true);
    m_diskSettle->setInterval(200);
    connect(m_watcher, &QFileSystemWatcher::fileChanged, m_diskSettle, qOverload<>(&QTimer::start));
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, m_diskSettle, qOverload<>(&QTimer::start));
    connect(m_diskSettle, &QTimer::timeout, this, &ToolbarChooser::onDiskEvent);
}

void ToolbarChooser::buildControls()
{
    resize(574, 118);
    m_Dir1 = new DirectoryList(this);
    m_Dir1->setGeometry(0, 0, 210, 118);
    m_Dir1->setToolTip(QString());
    m_Dir1->setAccessibleName(QStringLiteral("Toolbar folders"));

    m_ToolBarList = new QListWidget(this);
    m_ToolBarList->setObjectName(QStringLiteral("ToolBarList"));
    m_ToolBarList->setGeometry(218, 0, 230, 92);
    // Every entry is one line of the same height: the list need not measure
    // a thousand texts before it is first drawn.
    m_ToolBarList->setUniformItemSizes(true);
    m_ToolBarList->setToolTip(QStringLiteral("Toolbar Description"));
    m_ToolBarList->setAccessibleName(m_ToolBarList->toolTip());

    m_ToolBarDescription = new QLineEdit(this);
    m_ToolBarDescription->setObjectName(QStringLiteral("ToolBarDescription"));
    m_ToolBarDescription->setGeometry(218, 96, 230, 22);
    m_ToolBarDescription->setToolTip(QStringLiteral("Toolbar FileName"));
    m_ToolBarDescription->setAccessibleName(QStringLiteral("Toolbar FileName"));
    // The file-name box takes any path the file system can hold.

    // The file commands, under the window's Save button.
    const auto command = [this](const char *name, const QString &text, int top) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(456, top, 118, 22);
        return b;
    };
    m_Command2 = command("Command2", QStringLiteral("Create Toolbar"), 24);
    m_removebutton = command("removebutton", QStringLiteral("Remove Toolbar"), 48);
    m_undobutton = command("undobutton", QStringLiteral("Undo Remove"), 72);
    m_CancelCommand = command("CancelCommand", QStringLiteral("Restore"), 96);
    m_CancelCommand->setToolTip(QStringLiteral(" Restore, cancel edits"));
    const auto dropDown = [this](const char *name, const QString &accessibleName) {
        auto *list = new QListWidget(parentWidget());
        list->setObjectName(QString::fromLatin1(name));
        list->setAccessibleName(accessibleName);
        list->hide();
        list->setEnabled(false);
        return list;
    };
    m_removebox = dropDown("removebox", QStringLiteral("Toolbar to remove"));
    m_undobox = dropDown("undobox", QStringLiteral("Removed toolbar to restore"));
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
    showDescription();
    m_ToolBarDescription->setText(m_arrays.ToolbarPaths.value(m_ToolBarList->currentRow()));
    noteShownFiles();
}

// The list entry to select at start: the one whose file start-up read, so
// that the shown buttons, the selected entry and the file a save writes to
// are one toolbar. When that file is not in the list (the configured toolbar
// lives elsewhere or does not exist), the first entry is selected and loaded
// instead (true then: the load showed its first button and its path).
bool ToolbarChooser::selectActiveToolbarEntry()
{
    int match = -1;
    if (m_values.CurrentToolbarIndex >= 0) {
        const QString loaded = QFileInfo(resolveCasePath(m_values.LoadedToolbarPath)).absoluteFilePath();
        for (int i = 0; i < m_arrays.ToolbarPaths.size(); ++i) {
            if (QFileInfo(resolveCasePath(m_arrays.ToolbarPaths[i])).absoluteFilePath() == loaded) {
                match = i;
                break;
            }
        }
    }
    if (match >= 0) {
        m_values.CurrentToolbarIndex = qint16(match);
        // The toolbar is on the panel already: select its entry without the
        // click, which would load it again.
        const QSignalBlocker quiet(m_ToolBarList);
        m_ToolBarList->setCurrentRow(match);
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
    {
        const QSignalBlocker quiet(m_ToolBarList);
        listToolbars(path);
        m_ToolBarList->setCurrentRow(-1);
    }
    noteShownFiles();
}

// The toolbar list and ToolbarPaths from the folder's definition files:
// every entry at once by its file name, the descriptions as they are read.
void ToolbarChooser::listToolbars(const QString &folder)
{
    m_ToolBarList->clear();
    ListToolbarFiles(folder, m_arrays);
    for (const QString &path : m_arrays.ToolbarPaths)
        addToolbarEntry(ToolbarListLabel(QString(), path), path, true);
    m_descriptions->start();
}

// An entry at the end of the list; a long description is shown whole in its
// tooltip, with its file. A waiting entry shows its file name until its
// description is read.
void ToolbarChooser::addToolbarEntry(const QString &label, const QString &path, bool waiting)
{
    auto *item = new QListWidgetItem(label);
    item->setToolTip(label + u'\n' + path);
    if (waiting)
        DescriptionFiller::markWaiting(item);
    m_ToolBarList->addItem(item);
}

// An entry's description read from its file; the shown toolbar's entry
// shows the description being edited instead. A file that cannot be read
// leaves its name.
void ToolbarChooser::describeEntry(int row)
{
    if (m_document->isOpen() && row == m_values.CurrentToolbarIndex) {
        showDescription();
        return;
    }
    QListWidgetItem *item = m_ToolBarList->item(row);
    const QString path = m_arrays.ToolbarPaths.value(row);
    if (!item || path.isEmpty())
        return;
    const QString label = ToolbarLabelOfFile(path);
    item->setText(label);
    item->setToolTip(label + u'\n' + path);
    item->setData(ReadFromRole, fileStamp(path));
}

// The shown toolbar's list entry shows its description.
void ToolbarChooser::showDescription()
{
    const int row = m_values.CurrentToolbarIndex;
    if (m_document->isOpen() && row >= 0 && row < m_ToolBarList->count()) {
        const QString path = m_arrays.ToolbarPaths.value(row);
        const QString label = ToolbarListLabel(m_document->model()->header().DESC, path);
        QListWidgetItem *item = m_ToolBarList->item(row);
        item->setText(label);
        item->setToolTip(label + u'\n' + path);
        m_descriptions->settle(row);
    }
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
    // toolbar stays shown with its edits and its entry selected.
    if (m_values.CurrentToolbarIndex != -1 && m_document->isOpen()) {
        if (!m_guard->mayLeave()) {
            const QSignalBlocker quiet(m_ToolBarList);
            m_ToolBarList->setCurrentRow(m_values.CurrentToolbarIndex);
            return false;
        }
        const int row = m_ToolBarList->currentRow();
        const int dropped = dropUnsavedEntry();
        if (dropped >= 0 && dropped < row) {
            const QSignalBlocker quiet(m_ToolBarList);
            m_ToolBarList->setCurrentRow(row - 1);
        }
    }
    m_values.CurrentToolbarIndex = qint16(m_ToolBarList->currentRow());
    m_arrays.EditHeader = {};
    m_arrays.EditButtons.clear();
    m_arrays.ToolbarHeader = {};
    m_arrays.ButtonDefinitions.clear();
    LoadActiveToolbar(m_values, m_arrays, m_ToolBarList->currentRow());
    CopyWorkArrays(m_arrays);
    m_document->load(m_arrays.EditHeader, ButtonsOfToolbar(m_arrays, m_values.ToolbarBitmapPath));
    m_document->show(0);
    if (m_ToolBarList->currentRow() >= 0)
        m_ToolBarDescription->setText(m_arrays.ToolbarPaths.value(m_ToolBarList->currentRow()));
    noteShownFiles();
    return true;
}

void ToolbarChooser::noteShownFiles()
{
    m_shownPath = m_document->isOpen() ? m_ToolBarDescription->text() : QString();
    m_shownDefinition = bytesOf(m_shownPath);
    m_shownStrip = m_shownPath.isEmpty() ? std::nullopt : bytesOf(StripPathOfDefinition(m_shownPath));
    watch();
}

// The listed folder and the shown toolbar's files are watched; a file
// replaced by a rename (as every save replaces it) is watched anew.
void ToolbarChooser::watch()
{
    if (!m_watcher->files().isEmpty())
        m_watcher->removePaths(m_watcher->files());
    if (!m_watcher->directories().isEmpty())
        m_watcher->removePaths(m_watcher->directories());
    QStringList paths;
    if (!m_listedFolder.isEmpty() && QFileInfo(resolveCasePath(m_listedFolder)).isDir())
        paths << resolveCasePath(m_listedFolder);
    if (!m_shownPath.isEmpty()) {
        const QString folder = QFileInfo(resolveCasePath(m_shownPath)).path();
        if (!paths.contains(folder) && QFileInfo(folder).isDir())
            paths << folder;
        for (const QString &file : {resolveCasePath(m_shownPath), resolveCasePath(StripPathOfDefinition(m_shownPath))})
            if (QFileInfo(file).isFile())
                paths << file;
    }
    if (!paths.isEmpty())
        m_watcher->addPaths(paths);
}

ToolbarChooser::DiskChange ToolbarChooser::shownDiskChange() const
{
    if (!m_document->isOpen() || m_shownPath.isEmpty() || m_shownPath != m_ToolBarDescription->text())
        return DiskChange::None;
    const std::optional<QByteArray> definition = bytesOf(m_shownPath);
    if (m_shownDefinition && !definition) {
        const QFileInfo gone(resolveCasePath(m_shownPath));
        return gone.exists() || gone.isSymLink() ? DiskChange::Changed : DiskChange::Removed;
    }
    if (definition != m_shownDefinition || bytesOf(StripPathOfDefinition(m_shownPath)) != m_shownStrip)
        return DiskChange::Changed;
    return DiskChange::None;
}

void ToolbarChooser::reloadShown(bool keepHistory)
{
    if (!m_document->isOpen() || m_shownPath.isEmpty())
        return;
    ReadToolbarFile(m_shownPath, m_arrays);
    CopyWorkArrays(m_arrays);
    const QList<ToolbarButton> buttons = ButtonsOfToolbar(m_arrays, StripPathOfDefinition(m_shownPath));
    if (keepHistory) {
        m_document->reload(m_arrays.EditHeader, buttons);
    } else {
        // No edits to keep: a load that leaves the shown button where it is.
        const int shown = m_document->model()->shown();
        m_document->load(m_arrays.EditHeader, buttons);
        m_document->show(std::min(std::max(shown, 0), m_document->model()->count() - 1));
    }
    noteShownFiles();
}

// Something changed in the listed folder or the shown toolbar's files: the
// list follows the folder; a shown toolbar changed by others is read again
// when it holds no edits (with edits, the next save, switch or close asks).
void ToolbarChooser::onDiskEvent()
{
    mergeListing();
    if (m_document->isOpen() && shownDiskChange() == DiskChange::Changed && !m_guard->hasUnsavedEdits()) {
        reloadShown(false);
        emit reloadedFromDisk();
    }
    watch();
}

// The list takes the toolbars others added to the folder (at its end) and
// lets go of those they removed or renamed, without moving the selection,
// without reading the shown toolbar again and without dropping its entry
// (a new toolbar not saved yet, or one removed meanwhile, which a save
// writes back).
void ToolbarChooser::mergeListing()
{
    if (m_listedFolder.isEmpty())
        return;
    ToolbarArrays fresh;
    ListToolbarFiles(m_listedFolder, fresh);
    const int shown = m_document->isOpen() ? m_values.CurrentToolbarIndex : -1;
    const QString shownPath = m_arrays.ToolbarPaths.value(shown);
    const QSignalBlocker quiet(m_ToolBarList);
    for (int i = int(m_arrays.ToolbarPaths.size()) - 1; i >= 0; --i) {
        if (i == shown || fresh.ToolbarPaths.contains(m_arrays.ToolbarPaths[i]))
            continue;
        delete m_ToolBarList->takeItem(i);
        m_arrays.ToolbarPaths.removeAt(i);
    }
    if (shown >= 0)
        m_values.CurrentToolbarIndex = qint16(m_arrays.ToolbarPaths.indexOf(shownPath));
    // New toolbars come in by name, their descriptions as they are read;
    // one whose file changed is read again.
    for (const QString &path : std::as_const(fresh.ToolbarPaths)) {
        const int at = int(m_arrays.ToolbarPaths.indexOf(path));
        if (at < 0) {
            addToolbarEntry(ToolbarListLabel(QString(), path), path, true);
            m_arrays.ToolbarPaths.append(path);
        } else if (at != m_values.CurrentToolbarIndex || shown < 0) {
            if (m_ToolBarList->item(at)->data(ReadFromRole) != fileStamp(path))
                m_descriptions->pend(at);
        }
    }
    m_descriptions->fillVisible();
    if (shown >= 0)
        m_ToolBarList->setCurrentRow(m_values.CurrentToolbarIndex);
}

void ToolbarChooser::showListMenu(QPoint position)
{
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("ToolbarListMenu"));
    QAction *exportAction = menu.addAction(GetMessageText(m_values, QStringLiteral("TBMM00910"),
                                                          QStringLiteral("Export Toolbar...")),
                                           QKeySequence(Qt::CTRL | Qt::Key_E));
    exportAction->setEnabled(m_document->isOpen());
    QAction *importAction = menu.addAction(GetMessageText(m_values, QStringLiteral("TBMM00911"),
                                                          QStringLiteral("Import Toolbar...")),
                                           QKeySequence(Qt::CTRL | Qt::Key_I));
    QAction *chosen = menu.exec(m_ToolBarList->viewport()->mapToGlobal(position));
    if (chosen == exportAction)
        exportShown();
    else if (chosen == importAction)
        chooseArchiveToImport();
}

void ToolbarChooser::exportShown()
{
    if (!m_document->isOpen())
        return;
    QByteArray definition;
    QByteArray strip;
    QString error;
    const QString shown = m_ToolBarDescription->text();
    bool edited = false;
    if (m_guard->hasUnsavedEdits()) {
        QMessageBox ask(QMessageBox::Question, QStringLiteral("PALIX"),
                        GetMessageText(m_values, QStringLiteral("TBMM00912"),
                                       QStringLiteral("The toolbar has edits that are not saved. Export the saved "
                                                      "toolbar, or the toolbar as shown?")),
                        QMessageBox::NoButton, window());
        QPushButton *saved = ask.addButton(GetMessageText(m_values, QStringLiteral("TBMM00913"),
                                                          QStringLiteral("Saved")),
                                           QMessageBox::AcceptRole);
        QPushButton *asShown = ask.addButton(GetMessageText(m_values, QStringLiteral("TBMM00914"),
                                                            QStringLiteral("As shown")),
                                             QMessageBox::AcceptRole);
        ask.addButton(QMessageBox::Cancel);
        ask.exec();
        if (ask.clickedButton() != saved && ask.clickedButton() != asShown)
            return;
        edited = ask.clickedButton() == asShown;
    }
    const QString suggested = QFileInfo(shown).path() + u'/' + QFileInfo(shown).completeBaseName()
                              + QStringLiteral(".kortb");
    QFileDialog dialog(window(), GetMessageText(m_values, QStringLiteral("TBMM00915"), QStringLiteral("Export Toolbar")),
                       QFileInfo(suggested).path());
    dialog.setObjectName(QStringLiteral("ExportDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(QStringLiteral("Toolbars (*.kortb)"));
    dialog.setDefaultSuffix(QStringLiteral("kortb"));
    dialog.selectFile(suggested);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString target = dialog.selectedFiles().first();
    bool written = false;
    if (edited) {
        written = m_guard->editedFiles(&definition, &strip, &error)
                  && ExportToolbarArchive(target, QFileInfo(shown).fileName(), definition, strip, &error);
    } else {
        written = ExportToolbarFile(resolveCasePath(shown), target, &error);
    }
    if (!written)
        QMessageBox::warning(window(), QStringLiteral("PALIX"),
                             GetMessageText(m_values, QStringLiteral("TBMX00914"),
                                            QStringLiteral("The toolbar could not be exported to \"%1\".\n\n%2"))
                                 .arg(QDir::toNativeSeparators(target), error));
}

void ToolbarChooser::chooseArchiveToImport()
{
    const QString path = QFileDialog::getOpenFileName(
        window(), GetMessageText(m_values, QStringLiteral("TBMM00916"), QStringLiteral("Import Toolbar")),
        m_listedFolder, QStringLiteral("Toolbars (*.kortb)"));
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
    const ToolbarImport result = ImportToolbarArchive(archivePath, resolveCasePath(m_listedFolder));
    if (!result.imported) {
        QMessageBox::warning(window(), QStringLiteral("PALIX"),
                             GetMessageText(m_values, QStringLiteral("TBMX00915"),
                                            QStringLiteral("The toolbar in \"%1\" cannot be imported.\n\n%2"))
                                 .arg(QDir::toNativeSeparators(archivePath), result.error));
        return;
    }
    int row = int(m_arrays.ToolbarPaths.indexOf(result.definitionPath));
    if (row < 0) {
        const QSignalBlocker quiet(m_ToolBarList);
        addToolbarEntry(ToolbarListLabel(result.description, result.definitionPath), result.definitionPath);
        m_arrays.ToolbarPaths.append(result.definitionPath);
        row = int(m_arrays.ToolbarPaths.size()) - 1;
    }
    m_ToolBarList->setCurrentRow(row);
}

// The shown toolbar is being left: when it was never saved (a new toolbar
// whose content the user chose not to keep), nothing is behind its entry and
// the entry goes. Gives the row taken out, -1 for none.
int ToolbarChooser::dropUnsavedEntry()
{
    const int row = m_values.CurrentToolbarIndex;
    if (row < 0 || row >= m_arrays.ToolbarPaths.size())
        return -1;
    const QFileInfo file(resolveCasePath(m_arrays.ToolbarPaths[row]));
    if (file.exists() || file.isSymLink())
        return -1;
    {
        const QSignalBlocker quiet(m_ToolBarList);
        delete m_ToolBarList->takeItem(row);
    }
    m_arrays.ToolbarPaths.removeAt(row);
    m_values.CurrentToolbarIndex = -1;
    return row;
}

// Restore reads the shown toolbar again from its file; edits not yet stored
// are dropped with the rest.
void ToolbarChooser::onRestoreClick()
{
    const auto answer = QMessageBox::question(
        window(), window()->windowTitle(),
        GetMessageText(m_values, QStringLiteral("TBMM00027"), QStringLiteral("RESTORE this toolbar to defaults?")),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
    if (answer != QMessageBox::Yes)
        return;
    RestoreToolbar();
}

void ToolbarChooser::RestoreToolbar()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_arrays.EditHeader = {};
    m_arrays.EditButtons.clear();
    m_arrays.ToolbarHeader = {};
    m_arrays.ButtonDefinitions.clear();
    ReadSelectedToolbar(m_ToolBarList->currentRow(), m_arrays);
    CopyWorkArrays(m_arrays);
    m_document->load(m_arrays.EditHeader, ButtonsOfToolbar(m_arrays, m_values.ToolbarBitmapPath),
                     m_document->isOpen());
    QApplication::restoreOverrideCursor();
    noteShownFiles();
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
bool ToolbarChooser::eventFilter(QObject *watched, QEvent *event)
{
    auto *list = qobject_cast<QListWidget *>(watched);
    if ((list == m_removebox || list == m_undobox) && fileListKey(list, event))
        return true;
    return QWidget::eventFilter(watched, event);
}

bool ToolbarChooser::fileListKey(QListWidget *list, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (list == m_removebox)
                onRemoveChoice(list->currentRow());
            else
                onUndoChoice(list->currentRow());
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            closeFileList(list);
            return true;
        }
    } else if (event->type() == QEvent::FocusOut && list->isVisible()
               && static_cast<QFocusEvent *>(event)->reason() != Qt::PopupFocusReason) {
        closeFileList(list);
    }
    return false;
}

// An open list covers its button and drops down over the window below it;
// the row selected on opening acts on nothing, only the user's own choice
// does.
void ToolbarChooser::openFileList(QListWidget *list, const QStringList &rows)
{
    QPushButton *button = list == m_removebox ? m_removebutton : m_undobutton;
    const QSignalBlocker quiet(list);
    list->clear();
    list->addItem(kNone);
    list->addItems(rows);
    list->setGeometry(QRect(button->mapTo(list->parentWidget(), QPoint(0, 0)),
                            QSize(button->width(), 4 * button->height())));
    button->setEnabled(false);
    button->hide();
    list->setEnabled(true);
    list->show();
    list->raise();
    list->setCurrentRow(0);
    list->setFocus(Qt::OtherFocusReason);
}

void ToolbarChooser::closeFileList(QListWidget *list)
{
    QPushButton *button = list == m_removebox ? m_removebutton : m_undobutton;
    const QSignalBlocker quiet(list);
    // A keyboard user goes on from the button the list covered, not from
    // whatever follows it in the Tab order.
    const bool hadFocus = list->hasFocus();
    list->hide();
    list->setEnabled(false);
    list->clear();
    button->setEnabled(true);
    button->show();
    if (hadFocus)
        button->setFocus(Qt::OtherFocusReason);
}

void ToolbarChooser::onRemoveClick()
{
    if (m_ToolBarList->count() == 0)
        return;
    // The choice lists every toolbar by its description.
    m_descriptions->fillAll();
    QStringList rows;
    for (int i = 0; i < m_ToolBarList->count(); ++i)
        rows << m_ToolBarList->item(i)->text();
    openFileList(m_removebox, rows);
}

void ToolbarChooser::onRemoveChoice(int row)
{
    if (row <= 0 || row > m_arrays.ToolbarPaths.size()) {
        closeFileList(m_removebox);
        return;
    }
    const int i = row - 1;
    const QString def = m_arrays.ToolbarPaths[i];
    closeFileList(m_removebox);
    // The one removal the running toolbar manager would notice is asked
    // first; any other acts at once (Undo Remove brings it back).
    if (samePath(def, m_values.ActiveToolbarPath)
        && QMessageBox::question(window(), QStringLiteral("PALIX"),
                                 GetMessageText(m_values, QStringLiteral("TBMM00902"),
                                                QStringLiteral("This is the host's active toolbar. Remove it?")),
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
               != QMessageBox::Yes)
        return;
    // A removal shows the first toolbar afterwards: the shown one's unsaved
    // edits (a new toolbar's whole content among them) are offered for
    // saving first, and a save asked for that fails stops the removal.
    if (m_document->isOpen() && !m_guard->mayLeave())
        return;

    // An entry without files (a new toolbar that was never saved) has
    // nothing to move aside.
    const QFileInfo onDisk(resolveCasePath(def));
    if (onDisk.exists() || onDisk.isSymLink()) {
        const ToolbarMove move = MoveToolbarFiles(def.chopped(4), QStringLiteral(".def"), QStringLiteral(".bmp"),
                                                  QStringLiteral(".del"), QStringLiteral(".bmd"));
        if (!move.moved) {
            // Nothing was moved: the list, the shown toolbar and its entry
            // stay as they were.
            showMoveFailure(move.failedFile, move.error);
            return;
        }
    }
    {
        // The selection moving off a taken entry loads nothing: what is
        // shown next is settled below.
        const QSignalBlocker quiet(m_ToolBarList);
        delete m_ToolBarList->takeItem(i);
    }
    m_arrays.ToolbarPaths.removeAt(i);
    // A new toolbar shown and never saved (its content was not kept) goes
    // with the toolbar it gives way to.
    if (m_values.CurrentToolbarIndex > i)
        --m_values.CurrentToolbarIndex;
    else if (m_values.CurrentToolbarIndex == i)
        m_values.CurrentToolbarIndex = -1;
    dropUnsavedEntry();
    if (m_ToolBarList->count() > 0) {
        // The first toolbar is shown; the one shown before was offered for
        // saving above.
        m_values.CurrentToolbarIndex = -1;
        m_document->load(m_document->model()->header(), {}, false);
        {
            const QSignalBlocker quiet(m_ToolBarList);
            m_ToolBarList->setCurrentRow(0);
        }
        LoadSelectedToolbar();
        m_ToolBarDescription->setText(m_arrays.ToolbarPaths.value(0));
    } else {
        // No toolbar left: the editor holds none.
        clearpanel();
        m_arrays.ToolbarPaths.clear();
        m_values.CurrentToolbarIndex = -1;
        m_document->setOpen(false);
        m_ToolBarDescription->clear();
        noteShownFiles();
    }
}

// A move that failed was undone: the user learns which file and why.
void ToolbarChooser::showMoveFailure(const QString &file, const QString &error)
{
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("PALIX"),
                    GetMessageText(m_values, QStringLiteral("TBMX00002"), QStringLiteral("Error Deleting file"))
                        + QStringLiteral("\n\n") + file + u'\n' + error,
                    QMessageBox::Ok, window());
    box.exec();
}

void ToolbarChooser::onUndoRemoveClick()
{
    const QStringList removed = listMatchingFiles(m_Dir1->path(), QStringLiteral("*.del"));
    if (removed.isEmpty())
        return;
    openFileList(m_undobox, removed);
}

void ToolbarChooser::onUndoChoice(int row)
{
    const QString name = row > 0 && m_undobox->item(row) ? m_undobox->item(row)->text() : QString();
    closeFileList(m_undobox);
    if (name.isEmpty())
        return;
    const QString del = JoinPath(m_Dir1->path(), name);
    const QString base = del.chopped(4);
    const QString def = base + QStringLiteral(".def");
    const QFileInfo existing(resolveCasePath(def));
    if (existing.exists() || existing.isSymLink()) {
        QMessageBox box(QMessageBox::NoIcon, QStringLiteral("PALIX"),
                        GetMessageText(m_values, QStringLiteral("TBMX00003"), QStringLiteral("File Already Exists")),
                        QMessageBox::Ok, window());
        box.exec();
        return;
    }
    const ToolbarMove move = MoveToolbarFiles(base, QStringLiteral(".del"), QStringLiteral(".bmd"),
                                              QStringLiteral(".def"), QStringLiteral(".bmp"));
    if (!move.moved) {
        showMoveFailure(move.failedFile, move.error);
        return;
    }
    // Listed at the end, not loaded.
    const QString restored = resolveCasePath(def);
    const QString label = ToolbarListLabel(
        ReadProfileString(restored, QStringLiteral("TOOLBAR"), QStringLiteral("DESC"), QString(), 255), restored);
    const QSignalBlocker quiet(m_ToolBarList);
    addToolbarEntry(label, restored);
    m_arrays.ToolbarPaths.append(restored);
    if (m_document->isOpen())
        m_ToolBarList->setCurrentRow(m_values.CurrentToolbarIndex);
}

void ToolbarChooser::onCreateClick()
{
    if (m_document->isOpen()) {
        if (!m_guard->mayLeave())
            return; // the save asked for failed: the shown toolbar stays
        dropUnsavedEntry();
    }
    const int n = m_ToolBarList->count();
    QString defaultDescription;
    // A new file never replaces an existing one, whatever its letter case.
    const QString path = FreeToolbarPath(NewToolbarPath(m_Dir1->path(), m_arrays.ToolbarPaths, &defaultDescription));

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
    const QString description = askDescription(QStringLiteral("Create New Toolbar"),
                                               QStringLiteral("Toolbar Definition  ") + QString::number(n));

    m_arrays.ToolbarPaths.append(path);
    {
        const QSignalBlocker quiet(m_ToolBarList);
        addToolbarEntry(ToolbarListLabel(description, path), path);
        m_ToolBarList->setCurrentRow(n);
    }
    m_ToolBarDescription->setText(path);
    m_values.CurrentToolbarIndex = qint16(n);
    m_document->setOpen(true);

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
    m_arrays.EditHeader = header;
    // The new toolbar starts its own history.
    m_document->undoStack()->clear();
    noteShownFiles();
}

// A double click on an entry offers to change its description, starting
// from the entry's own text.
void ToolbarChooser::onToolBarListDoubleClick()
{
    const int row = m_ToolBarList->currentRow();
    if (row < 0 || !m_document->isOpen() || row != m_values.CurrentToolbarIndex)
        return;
    const QString old = m_ToolBarList->item(row)->text();
    const QString answer = askDescription(QStringLiteral("PALIX"), old);
    if (answer.isEmpty() || answer == old)
        return;
    ToolbarHeaderTexts header = m_document->model()->header();
    header.DESC = answer;
    m_document->edit(new EditHeaderCommand(m_document->model(), header, tr("Description")));
}

// The description box: a description is one line of at most the length a
// definition file gives back, so the box takes no more, and a line break
// pasted into it becomes a blank. Cancel gives an empty text.
QString ToolbarChooser::askDescription(const QString &title, const QString &defaultText)
{
    QInputDialog box(window());
    box.setWindowTitle(title);
    const QString prompt = QStringLiteral("Enter New Description");
    box.setLabelText(prompt);
    box.setInputMode(QInputDialog::TextInput);
    if (auto *line = box.findChild<QLineEdit *>())
        line->setMaxLength(MaxValueLength);
    // At the limit the box says why it takes no more.
    connect(&box, &QInputDialog::textValueChanged, &box, [this, &box, prompt](const QString &text) {
        box.setLabelText(text.size() < MaxValueLength
                             ? prompt
                             : prompt + u'\n'
                                   + GetMessageText(m_values, QStringLiteral("TBMM00904"),
                                                    QStringLiteral("A description holds at most %1 characters."))
                                         .arg(MaxValueLength));
    });
    box.setTextValue(defaultText);
    if (box.exec() != QDialog::Accepted)
        return QString();
    return WithBlanksForBreaks(box.textValue(), false).left(MaxValueLength);
}
