// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "editor/chooser/toolbar_list.h"


#include "editor/chooser/description_filler.h"
#include "editor/model/toolbar_document.h"
#include "editor/selection_is_current.h"
#include "messages/message_pool.h"
#include "platform/file_names.h"
#include "startup/startup_values.h"
#include "toolbars/toolbar_arrays.h"
#include "toolbars/toolbar_file.h"

#include <QAction>
#include <QFileInfo>
#include <QHash>
#include <QMenu>
#include <QSet>
#include <QSignalBlocker>
#include <QStyledItemDelegate>

namespace {

// What an entry's description was read from: a file changed since then is
// read again when the folder changes.
constexpr int ReadFromRole = Qt::UserRole + 41;

// Rows a little taller than the font's line: the dots and rings of capital
// letters rise above its ascent and would be cut off by the selection.
class RoomyRows : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.rheight() += 4;
        return size;
    }
};

} // namespace

ToolbarList::ToolbarList(ToolbarDocument *document, StartupValues &values, QStringList &paths, QWidget *parent)
    : QListWidget(parent), m_document(document), m_values(values), m_paths(paths)
{
    setObjectName(QStringLiteral("ToolBarList"));
    // Every entry is one line of the same height: the list need not measure
    // a thousand texts before it is first drawn.
    setUniformItemSizes(true);
    setItemDelegate(new RoomyRows(this));
    setToolTip(QStringLiteral("Toolbar Description"));
    setAccessibleName(tr("Toolbar Description", "TBMM00032"));
    MakeSelectionCurrent(this);
    m_descriptions = new DescriptionFiller(this, [this](int row) { describeEntry(row); }, this);
    connect(m_document->model(), &ToolbarModel::headerChanged, this, &ToolbarList::showShownDescription);
    addCommands();
}

ToolbarList::~ToolbarList()
{
    // The filler goes first: what the list's own destruction signals (its
    // entries going, its scroll bar) never asks this list for a description.
    delete m_descriptions;
}

// F2 renames as a double click does (Enter leaves the window); export and
// import have the list's menu and keys.
void ToolbarList::addCommands()
{
    connect(this, &QListWidget::itemDoubleClicked, this, &ToolbarList::renameRequested);
    const auto key = [this](const char *name, QKeySequence sequence, void (ToolbarList::*request)()) {
        auto *action = new QAction(this);
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcut(sequence);
        action->setShortcutContext(Qt::WidgetShortcut);
        addAction(action);
        connect(action, &QAction::triggered, this, request);
    };
    key("RenameAction", QKeySequence(Qt::Key_F2), &ToolbarList::renameRequested);
    key("ExportAction", QKeySequence(Qt::CTRL | Qt::Key_E), &ToolbarList::exportRequested);
    key("ImportAction", QKeySequence(Qt::CTRL | Qt::Key_I), &ToolbarList::importRequested);
    key("HistoryAction", QKeySequence(Qt::CTRL | Qt::Key_H), &ToolbarList::historyRequested);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QListWidget::customContextMenuRequested, this, &ToolbarList::showMenu);
}

void ToolbarList::showMenu(QPoint position)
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
    QAction *historyAction = menu.addAction(GetMessageText(m_values, QStringLiteral("TBMM00976"),
                                                           QStringLiteral("History...")),
                                            QKeySequence(Qt::CTRL | Qt::Key_H));
    historyAction->setObjectName(QStringLiteral("HistoryMenuAction"));
    historyAction->setEnabled(m_document->isOpen());
    QAction *chosen = menu.exec(viewport()->mapToGlobal(position));
    if (chosen == historyAction)
        emit historyRequested();
    else if (chosen == exportAction)
        emit exportRequested();
    else if (chosen == importAction)
        emit importRequested();
}

QVariant ToolbarList::stampOf(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() ? QVariant(QStringLiteral("%1/%2").arg(info.size()).arg(
                               info.lastModified().toMSecsSinceEpoch()))
                         : QVariant();
}

int ToolbarList::shownRow() const
{
    return m_document->isOpen() ? m_values.CurrentToolbarIndex : -1;
}

void ToolbarList::listFolder(const QString &folder)
{
    const QSignalBlocker quiet(this);
    clear();
    m_describedShown.clear();
    ToolbarArrays listed;
    ListToolbarFiles(folder, listed);
    m_paths = listed.ToolbarPaths;
    for (const QString &path : std::as_const(m_paths))
        addEntry(ToolbarListLabel(QString(), path), path, true);
    setCurrentRow(-1);
    m_descriptions->start();
}

// One pass over each listing, so that a change by others in a folder of a
// thousand toolbars costs a thousand look-ups, not a million comparisons.
void ToolbarList::mergeFolder(const QString &folder)
{
    if (folder.isEmpty())
        return;
    ToolbarArrays listed;
    ListToolbarFiles(folder, listed);
    const QSet<QString> present(listed.ToolbarPaths.cbegin(), listed.ToolbarPaths.cend());
    const int shown = shownRow();
    for (int i = int(m_paths.size()) - 1; i >= 0; --i) {
        if (i != shown && !present.contains(m_paths[i]))
            takeEntry(i);
    }
    QHash<QString, int> rows;
    rows.reserve(m_paths.size());
    for (int i = 0; i < m_paths.size(); ++i)
        rows.insert(m_paths[i], i);
    // New toolbars come in by name, their descriptions as they are read;
    // one whose file changed is read again.
    const QSignalBlocker quiet(this);
    for (const QString &path : std::as_const(listed.ToolbarPaths)) {
        const int at = rows.value(path, -1);
        if (at < 0) {
            addEntry(ToolbarListLabel(QString(), path), path, true);
            m_paths.append(path);
        } else if (at != shownRow() && item(at)->data(ReadFromRole) != stampOf(path)) {
            m_descriptions->pend(at);
        }
    }
    m_descriptions->fillVisible();
    if (shownRow() >= 0)
        setCurrentRow(shownRow());
}

int ToolbarList::appendEntry(const QString &path, const QString &label)
{
    const QSignalBlocker quiet(this);
    addEntry(label, path, false);
    m_paths.append(path);
    return int(m_paths.size()) - 1;
}

void ToolbarList::renameEntry(int row, const QString &path, const QString &label)
{
    if (row < 0 || row >= m_paths.size())
        return;
    const QSignalBlocker quiet(this);
    m_paths[row] = path;
    item(row)->setText(label);
    item(row)->setToolTip(label + u'\n' + path);
}

void ToolbarList::takeEntry(int row)
{
    if (row < 0 || row >= m_paths.size())
        return;
    {
        const QSignalBlocker quiet(this);
        delete takeItem(row);
    }
    m_paths.removeAt(row);
    if (m_values.CurrentToolbarIndex > row)
        --m_values.CurrentToolbarIndex;
    else if (m_values.CurrentToolbarIndex == row)
        m_values.CurrentToolbarIndex = -1;
}

int ToolbarList::rowOfFile(const QString &path) const
{
    // Paths are listed as the folder spells them: most callers name one so.
    if (const qsizetype exact = m_paths.indexOf(path); exact >= 0)
        return int(exact);
    for (int i = 0; i < m_paths.size(); ++i) {
        if (sameFilePath(m_paths[i], path))
            return i;
    }
    return -1;
}

QString ToolbarList::pathAt(int row) const
{
    return m_paths.value(row);
}

void ToolbarList::selectQuietly(int row)
{
    const QSignalBlocker quiet(this);
    setCurrentRow(row);
}

QStringList ToolbarList::entryTexts()
{
    m_descriptions->fillAll();
    QStringList texts;
    texts.reserve(count());
    for (int i = 0; i < count(); ++i)
        texts << item(i)->text();
    return texts;
}

// An entry at the end of the list; a long description is shown whole in its
// tooltip, with its file. A waiting entry shows its file name until its
// description is read.
void ToolbarList::addEntry(const QString &label, const QString &path, bool waiting)
{
    auto *entry = new QListWidgetItem(label);
    entry->setToolTip(label + u'\n' + path);
    if (waiting)
        DescriptionFiller::markWaiting(entry);
    addItem(entry);
}

// An entry's description read from its file; the shown toolbar's entry
// shows the description being edited instead. A file that cannot be read
// leaves its name.
void ToolbarList::describeEntry(int row)
{
    if (row == shownRow()) {
        showShownDescription();
        return;
    }
    QListWidgetItem *entry = item(row);
    const QString path = m_paths.value(row);
    if (!entry || path.isEmpty())
        return;
    const QString label = ToolbarLabelOfFile(path);
    entry->setText(label);
    entry->setToolTip(label + u'\n' + path);
    entry->setData(ReadFromRole, stampOf(path));
}

void ToolbarList::showShownDescription()
{
    const int row = shownRow();
    const QString path = m_paths.value(row);
    // The entry shown before shows what its file says again: a description
    // edited there and not kept went with the other edits.
    if (!m_describedShown.isEmpty() && m_describedShown != path) {
        const int before = int(m_paths.indexOf(m_describedShown));
        m_describedShown.clear();
        if (before >= 0)
            describeEntry(before);
    }
    if (row < 0 || row >= count())
        return;
    m_describedShown = path;
    const QString label = ToolbarListLabel(m_document->model()->header().DESC, path);
    QListWidgetItem *entry = item(row);
    entry->setText(label);
    entry->setToolTip(label + u'\n' + path);
    m_descriptions->settle(row);
}
