// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Starting the editor on a toolbar file named on the command line.

#include "editor/chooser/directory_list.h"
#include "editor/editor_harness.h"

using namespace editortest;
using testsupport::readBytes;

class TestOpenToolbarFile : public QObject
{
    Q_OBJECT

private slots:
    // The named file's folder is the shown folder (highlighted in the tree),
    // its list entry is selected and its buttons are on the panel, while the
    // settings' active toolbar stays the host's active toolbar.
    void showsTheNamedToolbarInItsFolder()
    {
        EditorWorld world;
        const QString active = world.toolbarFolder() + QStringLiteral("/mine/a.def");
        const QString elsewhere = world.path(QStringLiteral("elsewhere"));
        const QStringList gamma{QStringLiteral("1,H=g1,,"), QStringLiteral("2,H=g2,,")};
        const QStringList delta{QStringLiteral("1,W=d1,x,y"), QStringLiteral("2,H=d2,,"), QStringLiteral("3,H=d3,,")};
        QVERIFY(writeToolbar(active, QStringLiteral("Alpha"), {QStringLiteral("1,H=a,,")}));
        QVERIFY(writeToolbar(elsewhere + QStringLiteral("/c.def"), QStringLiteral("Gamma"), gamma));
        QVERIFY(writeToolbar(elsewhere + QStringLiteral("/d.def"), QStringLiteral("Delta"), delta));
        QVERIFY(world.writeSettings(active));
        const QByteArray settings = readBytes(world.path(QStringLiteral("Quenmark Software/zorel.ini")));
        BoxAnswerer boxes;

        world.values.CommandLineToolbarPath = elsewhere + QStringLiteral("/d.def");
        ToolBarForm *form = world.start();
        QVERIFY(form);

        auto *tree = control<DirectoryList>(form, "Dir1");
        QCOMPARE(tree->path(), elsewhere);
        QCOMPARE(tree->currentIndex().data(FolderTreeModel::FilePathRole).toString(), elsewhere);
        auto *list = control<QListWidget>(form, "ToolBarList");
        QCOMPARE(list->count(), 2);
        QCOMPARE(list->currentRow(), 1);
        QCOMPARE(list->currentItem()->text(), QStringLiteral("Delta"));
        QCOMPARE(control<QLineEdit>(form, "ToolBarDescription")->text(), elsewhere + QStringLiteral("/d.def"));
        QCOMPARE(form->panel()->TBtnCount(), delta.size());
        for (int i = 0; i < delta.size(); ++i) {
            QCOMPARE(form->panel()->TBtn(i)->Tag(), delta[i] + QStringLiteral(":(%1)").arg(i));
            QCOMPARE(form->panel()->TBtn(i)->image(), buttonImage(i + 'D'));
        }
        QCOMPARE(world.values.ActiveToolbarPath, active);
        QCOMPARE(boxes.seen.size(), 0);

        world.form.reset();
        QCOMPARE(readBytes(world.path(QStringLiteral("Quenmark Software/zorel.ini"))), settings);
    }
};

QTEST_MAIN(TestOpenToolbarFile)
#include "tst_open_toolbar_file.moc"
