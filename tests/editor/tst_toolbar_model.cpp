// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The shown toolbar as a model, without a window: each operation through its
// undo command gives the expected buttons, suffixes and shown button; undo
// gives back the exact buttons before it, redo the edited ones again.

#include "editor/model/toolbar_commands.h"
#include "editor/model/toolbar_model.h"

#include "test_support.h"

#include <QUndoStack>
#include <QtTest>

using testsupport::patterned;

namespace {

// Buttons A to E, each with its own picture.
QList<ToolbarButton> fiveButtons()
{
    QList<ToolbarButton> buttons;
    for (int i = 0; i < 5; ++i)
        buttons.append({QStringLiteral("%1,H=/%2,Bubble %2,").arg(i + 1).arg(QChar(u'A' + i)), patterned(i)});
    return buttons;
}

// The buttons' names (the letter after "/"), in order.
QString letters(const ToolbarModel &model)
{
    QString s;
    for (const ToolbarButton &b : model.buttons())
        s += b.definition.section(u'/', 1, 1).left(1);
    return s;
}

const ToolbarButton tool{QStringLiteral("9,S=/T,,"), patterned(9)};

} // namespace

class TestToolbarModel : public QObject
{
    Q_OBJECT

private slots:
    void operations_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<int>("a");
        QTest::addColumn<int>("b");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("shown");
        // Moves as the drops make them: to position a from b.
        QTest::newRow("B onto E") << "move" << 3 << 1 << "ACDBE" << 3;
        QTest::newRow("E onto B") << "move" << 1 << 4 << "AEBCD" << 1;
        QTest::newRow("B to the end") << "move" << 4 << 1 << "ACDEB" << 1;
        QTest::newRow("A one right") << "move" << 1 << 0 << "BACDE" << 1;
        QTest::newRow("tool before C") << "insert" << 2 << 0 << "ABTCDE" << 2;
        QTest::newRow("tool at the end") << "insert" << 5 << 0 << "ABCDET" << 5;
        QTest::newRow("delete B") << "delete" << 1 << 0 << "ACDE" << 3;
        QTest::newRow("delete E") << "delete" << 4 << 0 << "ABCD" << 3;
    }
    void operations()
    {
        QFETCH(QString, operation);
        QFETCH(int, a);
        QFETCH(int, b);
        QFETCH(QString, after);
        QFETCH(int, shown);
        ToolbarModel model;
        model.reset({QStringLiteral("5"), QStringLiteral("Five"), QStringLiteral("-1"), QStringLiteral("-1")},
                    fiveButtons());
        model.setShown(0);
        const QList<ToolbarButton> before = model.buttons();
        QUndoStack undo;
        if (operation == u"move")
            undo.push(new MoveButtonCommand(&model, a, b, shown));
        else if (operation == u"insert")
            undo.push(new AddButtonCommand(&model, a, tool));
        else
            undo.push(new DeleteButtonCommand(&model, a));

        QCOMPARE(letters(model), after);
        QCOMPARE(model.shown(), shown);
        // Every suffix names its own position, and each button kept its
        // picture.
        const QStringList tags = model.panelTags();
        QCOMPARE(tags.size(), after.size());
        for (int i = 0; i < tags.size(); ++i) {
            QVERIFY2(tags[i].endsWith(QStringLiteral(":(%1)").arg(i)), qPrintable(tags[i]));
            const int original = int(after[i].unicode() - u'A');
            QCOMPARE(model.button(i).image, after[i] == u'T' ? tool.image : patterned(original));
        }

        undo.undo();
        QCOMPARE(model.buttons(), before);
        QCOMPARE(model.shown(), 0);
        undo.redo();
        QCOMPARE(letters(model), after);
        QCOMPARE(model.shown(), shown);
    }

    // Deleting the only button leaves an empty toolbar: one blank slot that
    // collects as an empty tag and saves as a white cell.
    void deletingTheLastButton()
    {
        ToolbarModel model;
        model.reset({}, {fiveButtons().first()});
        QUndoStack undo;
        undo.push(new DeleteButtonCommand(&model, 0));
        QCOMPARE(model.count(), 0);
        QCOMPARE(model.shown(), -1);
        QCOMPARE(model.panelTags(), QStringList{QString()});
        QCOMPARE(model.stripImages().size(), 1);
        QCOMPARE(model.stripImages()[0].pixel(5, 5), qRgb(255, 255, 255));
        undo.undo();
        QCOMPARE(model.buttons(), QList<ToolbarButton>{fiveButtons().first()});
    }

    // Typing in one field of one button is one step; another field, another
    // button or a whole-button store is a step of its own.
    void editsMergeByButtonAndPart()
    {
        ToolbarModel model;
        model.reset({}, fiveButtons());
        QUndoStack undo;
        for (const char *text : {"1,H=/A,B,", "1,H=/A,Bu,", "1,H=/A,Bub,"})
            undo.push(new EditDefinitionCommand(&model, 0, QString::fromLatin1(text), ButtonPart::BubbleHelp));
        undo.push(new EditDefinitionCommand(&model, 0, QStringLiteral("1,H=/A,Bub,F"), ButtonPart::FullHelp));
        undo.push(new EditDefinitionCommand(&model, 1, QStringLiteral("2,H=/B,X,"), ButtonPart::BubbleHelp));
        QCOMPARE(undo.count(), 3);
        undo.undo();
        undo.undo();
        QCOMPARE(model.button(0).definition, QStringLiteral("1,H=/A,Bub,"));
        undo.undo();
        QCOMPARE(model.buttons(), fiveButtons());
        QVERIFY(!undo.canUndo());
        // Typing back to the text it had leaves no step at all.
        undo.push(new EditDefinitionCommand(&model, 2, QStringLiteral("3,H=/C,x,"), ButtonPart::BubbleHelp));
        undo.push(new EditDefinitionCommand(&model, 2, fiveButtons()[2].definition, ButtonPart::BubbleHelp));
        QVERIFY(!undo.canUndo());
    }

    void headerAndImageEdits()
    {
        ToolbarModel model;
        const ToolbarHeaderTexts header{QStringLiteral("5"), QStringLiteral("Five"), QStringLiteral("0"),
                                        QStringLiteral("-1")};
        model.reset(header, fiveButtons());
        QUndoStack undo;
        ToolbarHeaderTexts shown = header;
        shown.VISIBLE = QStringLiteral("-1");
        undo.push(new EditHeaderCommand(&model, shown, QStringLiteral("Show option")));
        undo.push(new EditImageCommand(&model, 3, patterned(42)));
        QCOMPARE(model.header().VISIBLE, QStringLiteral("-1"));
        QCOMPARE(model.button(3).image, patterned(42));
        QCOMPARE(model.shown(), 3);
        undo.undo();
        undo.undo();
        QCOMPARE(model.header(), header);
        QCOMPARE(model.buttons(), fiveButtons());
    }

    // A button is found by its id wherever moves, deletes and their undos
    // put it; a button equal in content is still another button.
    void idsFollowTheButton()
    {
        ToolbarModel model;
        model.reset({}, fiveButtons());
        QUndoStack undo;
        const quint64 c = model.button(2).id;
        QVERIFY(c != 0);
        undo.push(new MoveButtonCommand(&model, 0, 2, 0));
        QCOMPARE(model.indexOfId(c), 0);
        undo.push(new DeleteButtonCommand(&model, 0));
        QCOMPARE(model.indexOfId(c), -1);
        undo.undo();
        QCOMPARE(model.indexOfId(c), 0);

        undo.push(new AddButtonCommand(&model, 5, model.button(0)));
        const quint64 copy = model.button(5).id;
        QVERIFY(copy != c);
        undo.undo();
        QCOMPARE(model.indexOfId(copy), -1);
        undo.redo();
        QCOMPARE(model.indexOfId(copy), 5);

        // A newly loaded toolbar has new buttons, even equal ones.
        model.reset({}, fiveButtons());
        QCOMPARE(model.indexOfId(c), -1);
        QCOMPARE(model.indexOfId(0), -1);
    }
};

QTEST_GUILESS_MAIN(TestToolbarModel)
#include "tst_toolbar_model.moc"
