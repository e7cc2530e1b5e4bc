#pragma once

#include <QString>
#include <QTreeView>

#include <memory>

class QAbstractFileIconProvider;
class QFileSystemModel;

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

    std::unique_ptr<QAbstractFileIconProvider> m_iconProvider;
    QFileSystemModel *m_model = nullptr;
    QString m_path;
    // The tree keeps the shown folder highlighted and in view while its
    // parents are read, until the user moves the highlight.
    bool m_followShown = true;
};
