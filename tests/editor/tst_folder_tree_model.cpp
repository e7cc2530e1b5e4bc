// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The folder tree's model: what a folder lists, paths through hidden
// folders, and the signals the tree view follows.

#include "editor/chooser/directory_list.h"

#include <QElapsedTimer>
#include <QScrollBar>
#include <QSignalSpy>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

namespace {

QStringList rowNames(const FolderTreeModel &model, const QModelIndex &parent)
{
    QStringList names;
    for (int row = 0; row < model.rowCount(parent); ++row)
        names << model.index(row, 0, parent).data().toString();
    return names;
}

} // namespace

class TestFolderTreeModel : public QObject
{
    Q_OBJECT

private slots:
    // Folders and links to folders, sorted regardless of letter case; no
    // files, hidden folders or broken links.
    void listsSubfolders()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString root = dir.path();
        for (const char *name : {"beta", "Alpha", "gamma", "alpha", ".hidden", "Zeta/inner"})
            QVERIFY(QDir().mkpath(root + u'/' + QLatin1String(name)));
        QFile file(root + QStringLiteral("/file.txt"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        QVERIFY(QFile::link(root + QStringLiteral("/gamma"), root + QStringLiteral("/link")));
        QVERIFY(QFile::link(root + QStringLiteral("/file.txt"), root + QStringLiteral("/filelink")));
        QVERIFY(QFile::link(root + QStringLiteral("/gone"), root + QStringLiteral("/broken")));

        FolderTreeModel model;
        const QModelIndex top = model.index(root);
        QVERIFY(top.isValid());
        QCOMPARE(model.filePath(top), root);
        QVERIFY(model.hasChildren(top));
        QVERIFY(model.canFetchMore(top));
        model.fetchMore(top);
        QVERIFY(!model.canFetchMore(top));
        QCOMPARE(rowNames(model, top), (QStringList{"Alpha", "alpha", "beta", "gamma", "link", "Zeta"}));
        const QModelIndex zeta = model.index(5, 0, top);
        QCOMPARE(zeta.data(FolderTreeModel::FilePathRole).toString(), root + QStringLiteral("/Zeta"));
        QCOMPARE(model.parent(zeta), top);
        QVERIFY(!zeta.data(Qt::DecorationRole).isNull());

        // An empty folder loses its open marker once read.
        const QModelIndex beta = model.index(2, 0, top);
        QVERIFY(model.hasChildren(beta));
        model.fetchMore(beta);
        QVERIFY(!model.hasChildren(beta));
        QCOMPARE(model.rowCount(beta), 0);
    }

    // A path through a hidden folder shows that folder, in its place by name,
    // and the rows around it keep their paths.
    void pathThroughHiddenFolder()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString root = dir.path();
        for (const char *name : {"a", "z", ".config/palix/toolbars", ".config/other"})
            QVERIFY(QDir().mkpath(root + u'/' + QLatin1String(name)));

        FolderTreeModel model;
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        const QString deep = root + QStringLiteral("/.config/palix/toolbars");
        const QModelIndex shown = model.index(deep);
        QVERIFY(shown.isValid());
        QCOMPARE(model.filePath(shown), deep);
        const QModelIndex top = model.index(root);
        QCOMPARE(rowNames(model, top), (QStringList{".config", "a", "z"}));
        QCOMPARE(model.filePath(model.index(2, 0, top)), root + QStringLiteral("/z"));
        // Inside the hidden folder, its own subfolders are listed as usual.
        QCOMPARE(rowNames(model, shown.parent().parent()), (QStringList{"other", "palix"}));
        // Asked again, the same row: nothing is added twice.
        QCOMPARE(model.index(deep), shown);
        QCOMPARE(model.rowCount(top), 3);
        // Every row put in was announced where it went: ".config" as row 0
        // of the folder, after "a" and "z" were listed.
        bool announcedConfig = false;
        for (const QList<QVariant> &args : inserted) {
            const auto parent = args[0].value<QModelIndex>();
            if (parent == top && args[1].toInt() == 0 && args[2].toInt() == 0)
                announcedConfig = true;
        }
        QVERIFY(announcedConfig);
    }

    // Names a shell or a decoder would trip on are listed as they are.
    void awkwardNames()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QByteArray root = QFile::encodeName(dir.path());
        for (const QByteArray &name : {QByteArray("line\nbreak"), QByteArray("sp ace"), QByteArray("star*"),
                                       QByteArray("\xff\xfe not UTF-8")})
            QCOMPARE(::mkdir((root + '/' + name).constData(), 0755), 0);
        FolderTreeModel model;
        const QModelIndex top = model.index(dir.path());
        QVERIFY(top.isValid());
        model.fetchMore(top);
        QCOMPARE(model.rowCount(top), 4);
        QVERIFY(rowNames(model, top).contains(QStringLiteral("line\nbreak")));
        for (int row = 0; row < 4; ++row)
            QVERIFY(!model.filePath(model.index(row, 0, top)).isEmpty());
    }

    // The folder picture on a scaled screen is drawn at that scale, not a
    // small one enlarged (every 2 x 2 block one colour).
    void folderPictureSharpAtRatioTwo()
    {
        FolderTreeModel model;
        const QIcon icon = model.index(0, 0).data(Qt::DecorationRole).value<QIcon>();
        const QImage image = icon.pixmap(QSize(16, 16), 2.0).toImage();
        QCOMPARE(image.size(), QSize(32, 32));
        bool blocky = true;
        for (int y = 0; y < 32 && blocky; y += 2)
            for (int x = 0; x < 32 && blocky; x += 2) {
                const QRgb c = image.pixel(x, y);
                blocky = image.pixel(x + 1, y) == c && image.pixel(x, y + 1) == c && image.pixel(x + 1, y + 1) == c;
            }
        QVERIFY(!blocky);
    }

    void pathsThatAreNoFolder_data()
    {
        QTest::addColumn<QString>("relative");
        QTest::newRow("missing") << QStringLiteral("missing");
        QTest::newRow("a file") << QStringLiteral("file.txt");
        QTest::newRow("relative path") << QStringLiteral("!relative");
    }
    void pathsThatAreNoFolder()
    {
        QFETCH(QString, relative);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QFile file(dir.filePath(QStringLiteral("file.txt")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        FolderTreeModel model;
        const QString path = relative.startsWith(u'!') ? relative.mid(1) : dir.filePath(relative);
        QVERIFY(!model.index(path).isValid());
        QCOMPARE(model.rowCount(), 1); // only "/"
    }

    // The tree comes to rest at any size: its column is as wide as the rows
    // in view, and a scroll bar that comes and goes changes which rows are
    // in view, so the bars must not take turns for ever.
    void treeComesToRest()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString shown = dir.filePath(QStringLiteral("data/toolbar/zevuvu"));
        for (const QString &folder : {shown, dir.filePath(QStringLiteral("elsewhere/real")), dir.filePath(QStringLiteral("hop"))})
            QVERIFY(QDir().mkpath(folder));
        DirectoryList tree;
        tree.resize(210, 118);
        tree.setPath(shown);
        tree.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tree));
        struct Moves : QObject
        {
            int count = 0;
            bool eventFilter(QObject *, QEvent *event) override
            {
                count += event->type() == QEvent::Resize || event->type() == QEvent::Move;
                return false;
            }
        } moves;
        for (QScrollBar *bar : {tree.horizontalScrollBar(), tree.verticalScrollBar()})
            bar->parentWidget()->installEventFilter(&moves);
        for (int height = 90; height <= 140; height += 5) {
            for (int width = 150; width <= 260; width += 2) {
                tree.resize(width, height);
                QTest::qWait(1);
                moves.count = 0;
                QElapsedTimer idle;
                idle.start();
                while (idle.elapsed() < 3)
                    QCoreApplication::processEvents();
                QVERIFY2(moves.count < 4, qPrintable(QStringLiteral("%1 x %2: %3 moves").arg(width).arg(height).arg(moves.count)));
            }
        }
    }
};

QTEST_MAIN(TestFolderTreeModel)
#include "tst_folder_tree_model.moc"
