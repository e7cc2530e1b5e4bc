#include "editor/directory_list.h"

#include "platform/file_names.h"

#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QScrollBar>
#include <QPainter>
#include <QKeyEvent>
#include <QMouseEvent>

namespace {

// A small yellow folder, drawn once. Looking folder icons up in the icon
// theme costs more than the whole rest of start-up.
QIcon drawnFolderIcon()
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setPen(QColor(128, 96, 0));
    p.setBrush(QColor(255, 208, 64));
    p.drawRect(1, 2, 6, 3);
    p.drawRect(1, 4, 13, 9);
    return QIcon(pixmap);
}

} // namespace

// A folder's row knows whether its subfolders have been read.
constexpr int ReadRole = Qt::UserRole + 2;

FolderTreeModel::FolderTreeModel(QObject *parent) : QStandardItemModel(parent), m_icon(drawnFolderIcon())
{
    appendRow(newFolderItem(QStringLiteral("/"), QStringLiteral("/")));
}

QStandardItem *FolderTreeModel::newFolderItem(const QString &name, const QString &path) const
{
    auto *item = new QStandardItem(m_icon, name);
    item->setData(path, FilePathRole);
    item->setData(false, ReadRole);
    item->setEditable(false);
    item->setDropEnabled(false);
    item->setDragEnabled(false);
    return item;
}

QString FolderTreeModel::filePath(const QModelIndex &index) const
{
    return index.data(FilePathRole).toString();
}

// An unread folder may have subfolders: the tree offers to open it, as it
// would for a folder whose listing is not back yet.
bool FolderTreeModel::hasChildren(const QModelIndex &parent) const
{
    if (parent.isValid() && !parent.data(ReadRole).toBool())
        return true;
    return QStandardItemModel::hasChildren(parent);
}

bool FolderTreeModel::canFetchMore(const QModelIndex &parent) const
{
    return parent.isValid() && !parent.data(ReadRole).toBool();
}

void FolderTreeModel::fetchMore(const QModelIndex &parent)
{
    if (QStandardItem *item = itemFromIndex(parent))
        readFolder(item);
}

void FolderTreeModel::readFolder(QStandardItem *item)
{
    if (item->data(ReadRole).toBool())
        return;
    item->setData(true, ReadRole);
    const QString path = filePath(item->index());
    const QString prefix = path.endsWith(u'/') ? path : path + u'/';
    // An unreadable folder simply shows no subfolders.
    const QStringList names = QDir(path).entryList(QDir::AllDirs | QDir::NoDotAndDotDot,
                                                   QDir::Name | QDir::IgnoreCase);
    QList<QStandardItem *> rows;
    rows.reserve(names.size());
    for (const QString &name : names)
        rows << newFolderItem(name, prefix + name);
    if (!rows.isEmpty())
        item->insertRows(0, rows);
    else
        emit dataChanged(item->index(), item->index()); // the tree drops the open marker
}

QModelIndex FolderTreeModel::index(const QString &path)
{
    const QString clean = QDir::cleanPath(path);
    if (!QDir::isAbsolutePath(clean) || !QFileInfo(clean).isDir())
        return {};
    QStandardItem *item = this->item(0);
    const QStringList parts = clean.split(u'/', Qt::SkipEmptyParts);
    QString walked;
    for (const QString &part : parts) {
        walked += u'/' + part;
        readFolder(item);
        QStandardItem *next = nullptr;
        int row = 0;
        for (; row < item->rowCount(); ++row) {
            QStandardItem *child = item->child(row);
            if (child->text() == part) {
                next = child;
                break;
            }
            if (QString::compare(child->text(), part, Qt::CaseInsensitive) > 0)
                break;
        }
        if (!next) {
            // A hidden folder on the way: shown because the path runs through it.
            next = newFolderItem(part, walked);
            item->insertRow(row, next);
        }
        item = next;
    }
    return item->index();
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
