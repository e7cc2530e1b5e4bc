#include "editor/directory_list.h"

#include "platform/file_names.h"

#include <QDir>
#include <QFileSystemModel>
#include <QHeaderView>

DirectoryList::DirectoryList(QWidget *parent) : QTreeView(parent), m_model(new QFileSystemModel(this))
{
    setObjectName(QStringLiteral("Dir1"));
    m_model->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    m_model->setRootPath(QStringLiteral("/"));
    setModel(m_model);
    for (int c = 1; c < m_model->columnCount(); ++c)
        hideColumn(c);
    header()->hide();
    setUniformRowHeights(true);
    setAnimated(false);
    setIndentation(12);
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
