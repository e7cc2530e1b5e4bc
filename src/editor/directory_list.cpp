#include "editor/directory_list.h"

#include "platform/file_names.h"

#include <QDir>
#include <QFileSystemModel>
#include <QAbstractFileIconProvider>
#include <QHeaderView>
#include <QPainter>
#include <QTimer>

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

// Every folder gets the same icon.
class FolderIconProvider : public QAbstractFileIconProvider
{
public:
    explicit FolderIconProvider(QIcon icon) : m_icon(std::move(icon)) {}
    QIcon icon(IconType) const override { return m_icon; }
    QIcon icon(const QFileInfo &) const override { return m_icon; }

private:
    QIcon m_icon;
};

} // namespace

DirectoryList::DirectoryList(QWidget *parent) : QTreeView(parent)
{
    setObjectName(QStringLiteral("Dir1"));
    header()->hide();
    setUniformRowHeights(true);
    setAnimated(false);
    setIndentation(12);
    // The file system is read once the window is on screen, so that start-up
    // does not wait for it.
    QTimer::singleShot(0, this, &DirectoryList::attachModel);
}

DirectoryList::~DirectoryList() = default;

void DirectoryList::attachModel()
{
    if (m_model)
        return;
    m_iconProvider = std::make_unique<FolderIconProvider>(drawnFolderIcon());
    m_model = new QFileSystemModel(this);
    m_model->setIconProvider(m_iconProvider.get());
    m_model->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    m_model->setRootPath(QStringLiteral("/"));
    setModel(m_model);
    for (int c = 1; c < m_model->columnCount(); ++c)
        hideColumn(c);
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) {
                if (m_selecting || !current.isValid())
                    return;
                const QString picked = m_model->filePath(current);
                if (QDir::cleanPath(picked) != QDir::cleanPath(resolveCasePath(m_path)))
                    setPath(picked);
            });
    // The tree fills in the background; select the shown folder once its
    // parent has been read.
    connect(m_model, &QFileSystemModel::directoryLoaded, this, [this] { selectInTree(); });
    selectInTree();
}

void DirectoryList::setPath(const QString &path)
{
    // A folder list shows folders without a final separator.
    QString clean = path;
    while (clean.size() > 1 && clean.endsWith(u'/'))
        clean.chop(1);
    if (clean == m_path)
        return;
    m_path = clean;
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
    m_selecting = true;
    for (QModelIndex parent = index.parent(); parent.isValid(); parent = parent.parent())
        expand(parent);
    if (index != currentIndex())
        setCurrentIndex(index);
    scrollTo(index, QAbstractItemView::PositionAtCenter);
    m_selecting = false;
}
