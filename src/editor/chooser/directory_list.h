// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QIcon>
#include <QAbstractItemModel>
#include <QString>
#include <QTreeView>

#include <memory>

// The folders of the file system as a tree, read as it is opened: a folder's
// subfolders are listed when the tree expands it or a path below it is asked
// for, on the calling thread. No watcher and no reader thread run beside the
// window; a folder is read again when the tree is rebuilt. Hidden folders
// are left out unless a path asked for runs through them.
class FolderTreeModel : public QAbstractItemModel
{
    Q_OBJECT
public:
    // Each row's full path, under the role number the file-system model uses.
    static constexpr int FilePathRole = Qt::UserRole + 1;

    explicit FolderTreeModel(QObject *parent = nullptr);
    ~FolderTreeModel() override;

    // The row of an absolute folder path, reading its parents as needed;
    // invalid when the folder does not exist.
    QModelIndex index(const QString &path);
    QString filePath(const QModelIndex &index) const;

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool hasChildren(const QModelIndex &parent = QModelIndex()) const override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

private:
    struct Folder;
    Folder *folderOf(const QModelIndex &index) const;
    QModelIndex indexOf(Folder *folder) const;
    void readFolder(Folder *folder);
    Folder *insertFolder(Folder *parent, int row, const QString &name, const QString &path);
    static QStringList subfolderNames(const QString &path);

    std::unique_ptr<Folder> m_root; // holds "/" as its only row
    QIcon m_icon;
};

// The folder browser of the editor: a tree of the file system's folders with
// the shown folder highlighted. A click or an arrow key only moves the
// highlight; a double click or Enter opens the highlighted folder. Setting
// the path from code raises the same change as the user's choice of a folder.
class DirectoryList : public QTreeView
{
    Q_OBJECT
public:
    explicit DirectoryList(QWidget *parent = nullptr);
    ~DirectoryList() override;

    FolderTreeModel *folderModel() const { return m_model; }

    // The shown folder as it was set (a missing folder is kept as spelled).
    QString path() const { return m_path; }
    void setPath(const QString &path);

    // Reads the file system into the tree; done by the first setPath, so
    // that the first frame already shows the folder highlighted.
    void attachModel();

signals:
    void pathChanged(const QString &path);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void selectInTree();
    void openHighlighted();

    FolderTreeModel *m_model = nullptr;
    QString m_path;
    // The tree keeps the shown folder highlighted and in view while its
    // parents are read, until the user moves the highlight.
    bool m_followShown = true;
};
