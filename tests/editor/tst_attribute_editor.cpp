// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The attribute editor on its own: a toolbar document and the frame, no
// window. It shows the document's shown button, puts the user's edits in as
// commands, and stores its fields when the document is settled.

#include "editor/attributes/attribute_editor.h"
#include "editor/model/toolbar_document.h"
#include "startup/startup_values.h"

#include <QAccessible>
#include <QLineEdit>
#include <QListWidget>
#include <QUndoStack>
#include <QtTest>

namespace {

struct Frame
{
    StartupValues values;
    ToolbarDocument document;
    AttributeEditor editor{&document, values};

    explicit Frame(const QStringList &definitions)
    {
        QList<ToolbarButton> buttons;
        for (const QString &d : definitions) {
            QImage image(18, 17, QImage::Format_RGB32);
            image.fill(qRgb(10 * int(buttons.size()), 90, 200));
            buttons.append({d, image});
        }
        document.load({QString::number(definitions.size()), QStringLiteral("T"), QStringLiteral("-1"),
                       QStringLiteral("-1")},
                      buttons);
        editor.show();
    }
    QLineEdit *field(const char *name) const { return editor.findChild<QLineEdit *>(QString::fromLatin1(name)); }
    QString definition(int i) const { return document.model()->button(i).definition; }
};

} // namespace

class TestAttributeEditor : public QObject
{
    Q_OBJECT

private slots:
    // The fields follow the document's shown button, and showing writes
    // nothing; with no button shown they are empty and take nothing.
    void showsTheShownButton()
    {
        Frame f({QStringLiteral("1,W=notepad,Edit,Starts the editor"), QStringLiteral("2,m= Hi ,Say, one, two")});
        QVERIFY(!f.field("Group")->isEnabled());
        f.document.show(1);
        QCOMPARE(f.field("Group")->text(), QStringLiteral("2"));
        QCOMPARE(f.field("ReturnValue")->text(), QStringLiteral(" Hi "));
        QCOMPARE(f.field("FullHelp")->text(), QStringLiteral("one  two"));
        QCOMPARE(f.editor.findChild<QListWidget *>(QStringLiteral("TypeList"))->currentItem()->text(),
                 QStringLiteral("Message"));
        f.document.show(0);
        QCOMPARE(f.field("BubbleHelp")->text(), QStringLiteral("Edit"));
        QCOMPARE(f.editor.selectedCode(), QStringLiteral("W"));
        QCOMPARE(f.definition(1), QStringLiteral("2,m= Hi ,Say, one, two"));
        QCOMPARE(f.document.undoStack()->count(), 0);
        f.document.show(-1);
        QVERIFY(f.field("Group")->text().isEmpty());
        QVERIFY(!f.field("Group")->isEnabled());
        QCOMPARE(f.editor.selectedCode(), QStringLiteral("H"));
    }

    // A typed text goes in at once as one step; an undo shows the text as
    // it was; settling the document stores the fields (the value as typed
    // where the type's rule had added ".exe") into the same step.
    void editsEnterAsCommands()
    {
        Frame f({QStringLiteral("1,W=calc,Calc,"), QStringLiteral("2,H=/B,B,")});
        f.document.show(0);
        QLineEdit *value = f.field("ReturnValue");
        value->setFocus();
        value->selectAll();
        QTest::keyClicks(value, QStringLiteral("notepad"));
        QCOMPARE(f.definition(0), QStringLiteral("1,W=notepad.exe,Calc,"));
        QVERIFY(f.editor.changed());
        f.document.show(1); // settles first
        QCOMPARE(f.definition(0), QStringLiteral("1,W=notepad,Calc,"));
        QVERIFY(!f.editor.changed());
        QCOMPARE(f.document.undoStack()->count(), 1);
        f.document.undoStack()->undo();
        QCOMPARE(f.document.model()->shown(), 0);
        QCOMPARE(value->text(), QStringLiteral("calc"));
        QCOMPARE(f.definition(0), QStringLiteral("1,W=calc,Calc,"));
    }

    // A screen reader can set the text of a field that takes nothing (no
    // button shown): the field goes back to empty and nothing is edited.
    // With a button shown, its text is an edit like a typed one.
    void textSetFromOutside()
    {
        Frame f({QStringLiteral("1,H=/A,Alpha,")});
        QLineEdit *bubble = f.field("BubbleHelp");
        QAccessibleInterface *a = QAccessible::queryAccessibleInterface(bubble);
        a->setText(QAccessible::Value, QStringLiteral("Nowhere"));
        QVERIFY(bubble->text().isEmpty());
        QCOMPARE(f.document.undoStack()->count(), 0);
        f.document.show(0);
        a->setText(QAccessible::Value, QStringLiteral("Spoken"));
        QCOMPARE(f.definition(0), QStringLiteral("1,H=/A,Spoken,"));
        QCOMPARE(f.document.undoStack()->count(), 1);
        f.document.undoStack()->undo();
        QCOMPARE(bubble->text(), QStringLiteral("Alpha"));
        QCOMPARE(f.document.undoStack()->count(), 1);
        QCOMPARE(f.definition(0), QStringLiteral("1,H=/A,Alpha,"));
    }
};

QTEST_MAIN(TestAttributeEditor)
#include "tst_attribute_editor.moc"
