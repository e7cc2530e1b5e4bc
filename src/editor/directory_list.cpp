#include "editor/directory_list.h"

#include "platform/file_names.h"

#include <QDir>
#include <QFileSystemModel>
#include <QAbstractFileIconProvider>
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

// Every folder gets the same icon.
class FolderIconProvider : public QAbstractFileIconProvider
{
public:
    explicit FolderIconProvider(QIcon icon) : m_icon(std::move(icon)) {}
    QIcon icon(IconType) const override { return m_icon; }
    QIcon icon(const QFileInfo &) const override { return m_icon; }
    // The tree shows no type column. The default looks every entry's MIME
    // type up, opening files to sniff their contents, for each folder the
    // tree reads (all of /tmp at start-up, say).
    QString type(const QFileInfo &) const override { return {}; }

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
    connect(this, &QAbstractItemView::doubleClicked, this, [this] { openHighlighted(); });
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
    // A deep folder's name is as wide as it needs; the tree scrolls sideways.
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    // The tree fills in the background; keep the shown folder in view as its
    // parents are read.
    connect(m_model, &QFileSystemModel::directoryLoaded, this, [this] {
        if (m_followShown)
            selectInTree();
    });
    selectInTree();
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
