#pragma once

#include <QString>
#include <QTreeView>

#include <memory>

class QAbstractFileIconProvider;
class QFileSystemModel;

// The folder browser of the editor: a tree of the file system's folders with
// the shown folder selected. Setting the path from code raises the same
// change as the user's choice of a folder.
class DirectoryList : public QTreeView
{
    Q_OBJECT
public:
    explicit DirectoryList(QWidget *parent = nullptr);
    ~DirectoryList() override;

    // The shown folder as it was set (a missing folder is kept as spelled).
    QString path() const { return m_path; }
    void setPath(const QString &path);

    // Reads the file system into the tree; done by itself right after the
    // window is shown.
    void attachModel();

signals:
    void pathChanged(const QString &path);

private:
    void selectInTree();

    std::unique_ptr<QAbstractFileIconProvider> m_iconProvider;
    QFileSystemModel *m_model = nullptr;
    QString m_path;
    bool m_selecting = false;
};
