// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "editor/chooser/directory_list.h"

#include "platform/file_names.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QScrollBar>
#include <QPainter>
#include <QKeyEvent>
#include <QMouseEvent>

#include <algorithm>

#include <dirent.h>
#include <sys/stat.h>

namespace {

// A small yellow folder, drawn once for each pixel ratio a screen commonly
// has (so a scaled screen gets a sharp one, not one enlarged). Looking folder
// icons up in the icon theme costs more than the whole rest of start-up.
QIcon drawnFolderIcon()
{
    QIcon icon;
    for (int ratio : {1, 2, 3}) {
        QPixmap pixmap(16 * ratio, 16 * ratio);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing, ratio > 1);
        p.scale(ratio, ratio);
        // The outline: one pixel at 1x, a pixel and a half on a scaled
        // screen (fine, but still seen), set half a pixel in.
        QPen outline(QColor(128, 96, 0));
        outline.setCosmetic(true);
        outline.setWidthF(ratio > 1 ? 1.5 : 1.0);
        p.setPen(outline);
        p.setBrush(QColor(255, 208, 64));
        const qreal inset = ratio > 1 ? 0.5 / ratio : 0.0;
        p.drawRect(QRectF(1 + inset, 2 + inset, 6, 3));
        p.drawRect(QRectF(1 + inset, 4 + inset, 13, 9));
        p.end();
        pixmap.setDevicePixelRatio(ratio);
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace

struct FolderTreeModel::Folder
{
    QString name;
    QString path;
    Folder *parent = nullptr;
    int row = 0;
    bool read = false; // its subfolders have been listed
    std::vector<std::unique_ptr<Folder>> children;
};

FolderTreeModel::FolderTreeModel(QObject *parent)
    : QAbstractItemModel(parent), m_root(std::make_unique<Folder>()), m_icon(drawnFolderIcon())
{
    m_root->read = true;
    insertFolder(m_root.get(), 0, QStringLiteral("/"), QStringLiteral("/"));
}

FolderTreeModel::~FolderTreeModel() = default;

FolderTreeModel::Folder *FolderTreeModel::folderOf(const QModelIndex &index) const
{
    return index.isValid() ? static_cast<Folder *>(index.internalPointer()) : m_root.get();
}

QModelIndex FolderTreeModel::indexOf(Folder *folder) const
{
    return folder == m_root.get() ? QModelIndex() : createIndex(folder->row, 0, folder);
}

QModelIndex FolderTreeModel::index(int row, int column, const QModelIndex &parent) const
{
    const Folder *folder = folderOf(parent);
    if (column != 0 || row < 0 || row >= int(folder->children.size()))
        return {};
    return createIndex(row, 0, folder->children[size_t(row)].get());
}

QModelIndex FolderTreeModel::parent(const QModelIndex &child) const
{
    if (!child.isValid())
        return {};
    return indexOf(folderOf(child)->parent);
}

int FolderTreeModel::rowCount(const QModelIndex &parent) const
{
    if (parent.column() > 0)
        return 0;
    return int(folderOf(parent)->children.size());
}

int FolderTreeModel::columnCount(const QModelIndex &) const
{
    return 1;
}

QVariant FolderTreeModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const Folder *folder = folderOf(index);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return folder->name;
    case Qt::DecorationRole:
        return m_icon;
    case FilePathRole:
        return folder->path;
    default:
        return {};
    }
}

Qt::ItemFlags FolderTreeModel::flags(const QModelIndex &index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

QString FolderTreeModel::filePath(const QModelIndex &index) const
{
    return index.isValid() ? folderOf(index)->path : QString();
}

// An unread folder may have subfolders: the tree offers to open it, as it
// would for a folder whose listing is not back yet.
bool FolderTreeModel::hasChildren(const QModelIndex &parent) const
{
    const Folder *folder = folderOf(parent);
    return !folder->read || !folder->children.empty();
}

bool FolderTreeModel::canFetchMore(const QModelIndex &parent) const
{
    return parent.isValid() && !folderOf(parent)->read;
}

void FolderTreeModel::fetchMore(const QModelIndex &parent)
{
    if (parent.isValid())
        readFolder(folderOf(parent));
}

FolderTreeModel::Folder *FolderTreeModel::insertFolder(Folder *parent, int row, const QString &name,
                                                       const QString &path)
{
    auto folder = std::make_unique<Folder>();
    folder->name = name;
    folder->path = path;
    folder->parent = parent;
    Folder *added = folder.get();
    parent->children.insert(parent->children.begin() + row, std::move(folder));
    for (size_t i = size_t(row); i < parent->children.size(); ++i)
        parent->children[i]->row = int(i);
    return added;
}

// The folder's subfolders (links to folders too) without the hidden ones,
// sorted by name regardless of letter case. The kind of most entries comes
// with the listing; only links and entries of unknown kind are looked up.
// An unreadable folder has none.
QStringList FolderTreeModel::subfolderNames(const QString &path)
{
    // Each name with its case-folded form, folded once for the sort.
    QList<std::pair<QString, QString>> found;
    DIR *dir = ::opendir(QFile::encodeName(path).constData());
    if (!dir)
        return {};
    while (const dirent *entry = ::readdir(dir)) {
        if (entry->d_name[0] == '.') // hidden, "." and ".."
            continue;
        bool isFolder = entry->d_type == DT_DIR;
        if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
            struct stat status;
            isFolder = ::fstatat(::dirfd(dir), entry->d_name, &status, 0) == 0 && S_ISDIR(status.st_mode);
        }
        if (isFolder) {
            const QString name = QFile::decodeName(entry->d_name);
            found.append({name.toCaseFolded(), name});
        }
    }
    ::closedir(dir);
    std::sort(found.begin(), found.end());
    QStringList names;
    names.reserve(found.size());
    for (const auto &[folded, name] : found)
        names << name;
    return names;
}

void FolderTreeModel::readFolder(Folder *folder)
{
    if (folder->read)
        return;
    folder->read = true;
    const QString prefix = folder->path.endsWith(u'/') ? folder->path : folder->path + u'/';
    const QStringList names = subfolderNames(folder->path);
    const QModelIndex at = indexOf(folder);
    if (names.isEmpty()) {
        emit dataChanged(at, at); // the tree drops the open marker
        return;
    }
    // A folder is read before any row is put in it (a hidden folder on a
    // path is added to a folder already read), so the rows start empty.
    beginInsertRows(at, 0, int(names.size()) - 1);
    for (const QString &name : names)
        insertFolder(folder, int(folder->children.size()), name, prefix + name);
    endInsertRows();
}

QModelIndex FolderTreeModel::index(const QString &path)
{
    const QString clean = QDir::cleanPath(path);
    if (!QDir::isAbsolutePath(clean) || !QFileInfo(clean).isDir())
        return {};
    Folder *folder = m_root->children.front().get();
    const QStringList parts = clean.split(u'/', Qt::SkipEmptyParts);
    QString walked;
    for (const QString &part : parts) {
        walked += u'/' + part;
        readFolder(folder);
        Folder *next = nullptr;
        int row = 0;
        for (; row < int(folder->children.size()); ++row) {
            Folder *child = folder->children[size_t(row)].get();
            if (child->name == part) {
                next = child;
                break;
            }
            if (QString::compare(child->name, part, Qt::CaseInsensitive) > 0)
                break;
        }
        if (!next) {
            // A hidden folder on the way: shown because the path runs through it.
            beginInsertRows(indexOf(folder), row, row);
            next = insertFolder(folder, row, part, walked);
            endInsertRows();
        }
        folder = next;
    }
    return indexOf(folder);
}

DirectoryList::DirectoryList(QWidget *parent) : QTreeView(parent)
{
    setObjectName(QStringLiteral("Dir1"));
    header()->hide();
    setUniformRowHeights(true);
    setAnimated(false);
    setIndentation(12);
    connect(this, &QAbstractItemView::doubleClicked, this, [this] { openHighlighted(); });
}

DirectoryList::~DirectoryList() = default;

void DirectoryList::attachModel()
{
    if (m_model)
        return;
    m_model = new FolderTreeModel(this);
    setModel(m_model);
    // A deep folder's name is as wide as it needs; the tree scrolls sideways.
    // The sideways bar stays: the column is as wide as the rows in view, so a
    // bar that came and went would change those rows, and with them the
    // width that made it come or go, for ever.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    // Measured on the rows in view only: measuring every listed folder (all
    // of /tmp, say) shapes the text of each of them at start-up.
    header()->setResizeContentsPrecision(0);
}

void DirectoryList::openHighlighted()
{
    if (!m_model || !currentIndex().isValid())
        return;
    const QString picked = m_model->filePath(currentIndex());
    if (QDir::cleanPath(picked) != QDir::cleanPath(resolveCasePath(m_path)))
        setPath(picked);
}

// Once the user moves the highlight (a look around), the tree no longer
// brings the shown folder back into view.
void DirectoryList::mousePressEvent(QMouseEvent *event)
{
    m_followShown = false;
    QTreeView::mousePressEvent(event);
}

void DirectoryList::keyPressEvent(QKeyEvent *event)
{
    m_followShown = false;
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        openHighlighted();
        event->accept();
        return;
    }
    QTreeView::keyPressEvent(event);
}

void DirectoryList::showEvent(QShowEvent *event)
{
    QTreeView::showEvent(event);
    if (m_followShown)
        selectInTree();
}

void DirectoryList::setPath(const QString &path)
{
    // A folder list shows folders without a final separator, as they are on
    // disk ("Toolbar" shown as the "toolbar" it is).
    QString clean = path;
    while (clean.size() > 1 && clean.endsWith(u'/'))
        clean.chop(1);
    clean = resolveCasePath(clean);
    if (clean == m_path)
        return;
    m_path = clean;
    m_followShown = true;
    attachModel();
    selectInTree();
    emit pathChanged(m_path);
}

void DirectoryList::selectInTree()
{
    if (!m_model)
        return;
    const QModelIndex index = m_model->index(resolveCasePath(m_path));
    if (!index.isValid())
        return;
    for (QModelIndex parent = index.parent(); parent.isValid(); parent = parent.parent())
        expand(parent);
    if (index != currentIndex())
        setCurrentIndex(index);
    scrollTo(index, QAbstractItemView::PositionAtCenter);
    // Sideways too: the folder's name starts one indentation from the left.
    const QRect shown = visualRect(index);
    if (shown.isValid())
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() + shown.left() - indentation());
}
