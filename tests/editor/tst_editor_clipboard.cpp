// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Pasting while another program holds the X clipboard, on a real X server:
// a program that never answers holds nothing of the window up for more than
// about a second (a paste gives up and says so, a context menu opens at
// once, in the toolbar and in the text fields), and a program that answers
// gets its picture or text pasted, large ones too.

#include "editor_harness.h"
#include "editor/model/toolbar_model.h"
#include "editor/tool_button.h"

#include <QBuffer>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QMenu>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QToolTip>

using namespace editortest;

namespace {

// Nothing may wait longer than about a second on another program; the
// rest is the paste itself on a busy machine.
constexpr qint64 BoundMs = 1800;

const QString NoAnswer =
    QStringLiteral("The program that holds the clipboard did not answer within a second, so nothing was pasted.");

// The stand-in clipboard owner, killed when the test is done with it.
class Owner
{
public:
    bool start(const QStringList &arguments)
    {
        m_process.start(QStringLiteral(STAND_IN_CLIPBOARD), arguments);
        if (!m_process.waitForStarted(5000))
            return false;
        QElapsedTimer clock;
        clock.start();
        while (!m_process.canReadLine() && clock.elapsed() < 10000)
            m_process.waitForReadyRead(100);
        return m_process.readLine().trimmed() == "ready";
    }
    ~Owner()
    {
        m_process.kill();
        m_process.waitForFinished(5000);
    }

private:
    QProcess m_process;
};

struct Window
{
    EditorWorld world;
    ToolBarForm *form = nullptr;
    Window()
    {
        const QString def = world.fallbackFolder() + QStringLiteral("/a.def");
        if (!writeToolbar(def, QStringLiteral("Alpha"),
                          {QStringLiteral("1,H=/A,Alpha,"), QStringLiteral("2,H=/B,Bravo,"), QStringLiteral("3,H=/C,Charlie,")})
            || !world.writeSettings())
            return;
        form = world.start();
        if (!form)
            return;
        form->activateWindow();
        if (!QTest::qWaitForWindowActive(form))
            form = nullptr;
    }
    ToolButton *button(int i) const { return form->panel()->TBtn(i); }
    QLabel *note() const { return control<QLabel>(form, "DiskNote"); }
    QStringList definitions() const
    {
        QStringList all;
        for (const ToolbarButton &b : form->model()->buttons())
            all << b.definition;
        return all;
    }
};

// Opens the widget's context menu as a right click does; gives how long the
// menu took to come up, and whether its entry `entry` was enabled. The menu
// is closed again.
qint64 openMenu(QWidget *widget, const QString &entry, bool *enabled)
{
    QElapsedTimer clock;
    qint64 shownAfter = -1;
    QTimer::singleShot(0, widget, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        shownAfter = clock.elapsed();
        if (!menu)
            return;
        for (QAction *a : menu->actions())
            if (withoutMnemonic(a->text().section(u'\t', 0, 0)) == entry)
                *enabled = a->isEnabled();
        menu->close();
    });
    const QPoint at = widget->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, widget->mapToGlobal(at));
    clock.start();
    QApplication::sendEvent(widget, &event);
    return shownAfter;
}

QByteArray pngOf(const QImage &image)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

} // namespace

class TestEditorClipboard : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("needs an X server (run under xvfb-run with QT_QPA_PLATFORM=xcb)");
    }

    void ownerThatNeverAnswers()
    {
        Window w;
        QVERIFY(w.form);
        const QStringList before = w.definitions();
        // Nobody holds the clipboard yet: nothing to paste, and that is said.
        w.button(0)->setFocus();
        QTRY_COMPARE(w.form->model()->shown(), 0);
        QTest::keyClick(w.button(0), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(w.definitions(), before);
        QVERIFY(w.note()->isVisible());
        QVERIFY2(w.note()->text().startsWith(QStringLiteral("The clipboard holds nothing a button can be made of")),
                 qPrintable(w.note()->text()));

        // The menu knows that much without asking anybody.
        bool pasteEnabled = true;
        qint64 shown = openMenu(w.button(0), QStringLiteral("Paste after"), &pasteEnabled);
        QVERIFY2(shown >= 0 && shown < 900, qPrintable(QString::number(shown)));
        QVERIFY(!pasteEnabled);

        // Another program takes the clipboard (Qt says so, asking it
        // nothing): Paste is offered again.
        QSignalSpy changed(QGuiApplication::clipboard(), &QClipboard::dataChanged);
        Owner owner;
        QVERIFY(owner.start({QStringLiteral("--stall")}));
        QTRY_VERIFY(changed.count() > 0);
        shown = openMenu(w.button(0), QStringLiteral("Paste after"), &pasteEnabled);
        QVERIFY2(shown >= 0 && shown < 900, qPrintable(QString::number(shown)));
        QVERIFY(pasteEnabled);

        // Ctrl+V on a button gives up within the bound and says why.
        w.button(1)->setFocus();
        QTRY_COMPARE(w.form->model()->shown(), 1);
        QElapsedTimer clock;
        clock.start();
        QTest::keyClick(w.button(1), Qt::Key_V, Qt::ControlModifier);
        QVERIFY2(clock.elapsed() < BoundMs, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(w.definitions(), before);
        QVERIFY(w.note()->isVisible());
        QCOMPARE(w.note()->text(), NoAnswer);

        // The button's menu asks nothing: it opens at once, Paste offered.
        pasteEnabled = false;
        shown = openMenu(w.button(1), QStringLiteral("Paste after"), &pasteEnabled);
        QVERIFY2(shown >= 0 && shown < 900, qPrintable(QString::number(shown)));
        QVERIFY(pasteEnabled);

        // So does a text field's, and its paste (keys and middle button)
        // is bounded the same way.
        auto *field = control<QLineEdit>(w.form, "BubbleHelp");
        QVERIFY(field);
        const QString text = field->text();
        pasteEnabled = false;
        shown = openMenu(field, QStringLiteral("Paste"), &pasteEnabled);
        QVERIFY2(shown >= 0 && shown < 900, qPrintable(QString::number(shown)));
        QVERIFY(pasteEnabled);
        field->setFocus();
        clock.restart();
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        QVERIFY2(clock.elapsed() < BoundMs, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(field->text(), text);
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), NoAnswer);
        clock.restart();
        QTest::keyClick(field, Qt::Key_Insert, Qt::ShiftModifier);
        QVERIFY2(clock.elapsed() < BoundMs, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(field->text(), text);
        BoxAnswerer boxes({QStringLiteral("No")});
        w.form->close();
    }

    // What a program that answers offers is pasted: a picture of a
    // button's size as it is, a large picture (sent piece by piece) by its
    // block at (3, 2), a definition as a new button, a text into a field.
    void ownerThatAnswers_data()
    {
        QTest::addColumn<QString>("offered");
        QTest::newRow("button-sized picture") << "small png";
        QTest::newRow("large picture") << "large png";
        QTest::newRow("large picture, piece by piece") << "large png in pieces";
        QTest::newRow("definition") << "definition";
        QTest::newRow("text into a field") << "field text";
    }
    void ownerThatAnswers()
    {
        QFETCH(QString, offered);
        Window w;
        QVERIFY(w.form);
        QImage picture(offered == u"large png" ? QSize(1200, 900)
                                            : offered == u"large png in pieces" ? QSize(700, 500)
                                                                                 : QSize(18, 17), QImage::Format_RGB32);
        QRandomGenerator noise(7);
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                picture.setPixel(x, y, noise.generate() | 0xff000000u);
        const QString file = w.world.path(QStringLiteral("offered"));
        QByteArray bytes = pngOf(picture);
        QString type = QStringLiteral("image/png");
        if (offered == u"definition" || offered == u"field text") {
            bytes = offered == u"definition" ? "9,H=/X,Xray \xc3\xa9t\xc3\xa9,Pasted" : "caf\xc3\xa9 au lait";
            type = QStringLiteral("text/plain");
        }
        QVERIFY(testsupport::writeBytes(file, bytes));
        if (offered == u"large png")
            QVERIFY2(bytes.size() > 2 * 1024 * 1024, qPrintable(QString::number(bytes.size())));
        Owner owner;
        QVERIFY(owner.start({offered == u"large png in pieces" ? QStringLiteral("--offer-incr") : QStringLiteral("--offer"),
                             type, file}));

        QElapsedTimer clock;
        clock.start();
        if (offered == u"field text") {
            auto *field = control<QLineEdit>(w.form, "BubbleHelp");
            typeInto(field, QStringLiteral("x"));
            QTest::keyClick(field, Qt::Key_Backspace);
            QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
            QCOMPARE(field->text(), QStringLiteral("caf\u00e9 au lait"));
        } else {
            w.button(2)->setFocus();
            QTRY_COMPARE(w.form->model()->shown(), 2);
            QTest::keyClick(w.button(2), Qt::Key_V, Qt::ControlModifier);
            QCOMPARE(w.form->model()->count(), 4);
            const ToolbarButton pasted = w.form->model()->button(3);
            if (offered == u"definition") {
                QCOMPARE(pasted.definition, QStringLiteral("9,H=/X,Xray \u00e9t\u00e9,Pasted"));
            } else {
                const QPoint from = offered == u"small png" ? QPoint(0, 0) : QPoint(3, 2);
                QCOMPARE(pasted.image.convertToFormat(QImage::Format_RGB32), picture.copy(QRect(from, QSize(18, 17))));
            }
            QVERIFY(!w.note()->isVisible());
        }
        QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
        BoxAnswerer boxes({QStringLiteral("No")});
        w.form->close();
    }
};

QTEST_MAIN(TestEditorClipboard)
#include "tst_editor_clipboard.moc"
