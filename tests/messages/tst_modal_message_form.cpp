// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "messages/modal_message_form.h"
#include "toolbars/artwork.h"

#include <QtTest>
#include <QtWidgets>

#include <functional>

namespace {

// Each "\r\n" here costs two lines in the height FitMessageText reserves, so this text with two
// breaks counts as 1 + 2 + 2 = 5 lines. fitText and savePromptLayout both rely on that count.
const QString SavePrompt = QStringLiteral("The toolbar has changed.\r\n\r\nUpdate?");

// What the user sees of an open box.
struct BoxView
{
    // The fields are copies taken while the box is open, so a test can still compare them after
    // ShowModalMessage has returned and the box is gone.
    QString title;
    QStringList captions; // visible buttons, left to right
    QList<QRect> buttons;
    QString focused;      // caption of the button with the focus
    QString panelText;
    QRect panel;
    bool panelScrolls = false;
    int textBottom = 0;   // bottom of the last text line, in the box
    QSize size;           // inside the frame
    bool iconShown = false;
    QImage icon;
    QList<QImage> iconImages;
    int lineHeight = 0;   // of the box's font
};

// Children come back in the order of the object tree, not of the screen, so they are sorted by x
// to give index 0 to the leftmost button. The result is empty until the box itself is shown,
// because a child of a hidden window does not count as visible.
QList<QPushButton *> visibleButtons(QWidget *box)
{
    QList<QPushButton *> buttons;
    for (QPushButton *b : box->findChildren<QPushButton *>()) {
        if (b->isVisible())
            buttons.append(b);
    }
    std::sort(buttons.begin(), buttons.end(),
              [](QPushButton *a, QPushButton *b) { return a->x() < b->x(); });
    return buttons;
}

// The caption is compared with its ampersand, so "&No" matches and "No" does not. A hidden button
// counts as absent and gives nullptr.
QPushButton *buttonCaptioned(QWidget *box, const QString &caption)
{
    for (QPushButton *b : visibleButtons(box)) {
        if (b->text() == caption)
            return b;
    }
    return nullptr;
}

// Call it only on a box that is already shown: visibility, focus and laid-out positions are read
// from the live widgets. The children named MessagePanel and Picture1 must exist, as their
// pointers are used directly.
BoxView look(QWidget *box)
{
    BoxView v;
    v.title = box->windowTitle();
    for (QPushButton *b : visibleButtons(box)) {
        v.captions << b->text();
        v.buttons << b->geometry();
    }
    // When the focus is on no button at all, the caption stays empty and the comparison in the
    // test shows it.
    if (auto *f = qobject_cast<QPushButton *>(box->focusWidget()))
        v.focused = f->text();
    auto *panel = box->findChild<QPlainTextEdit *>(QStringLiteral("MessagePanel"));
    v.panelText = panel->toPlainText();
    v.panel = panel->geometry();
    // A scroll range above zero means the text needs more room than the panel has.
    v.panelScrolls = panel->verticalScrollBar()->maximum() > 0;
    // The cursor at the end of the document marks the last text line. Its rectangle is in viewport
    // coordinates, so it is mapped to the box before it can be compared with the buttons'
    // positions.
    QTextCursor end(panel->document());
    end.movePosition(QTextCursor::End);
    v.textBottom = panel->viewport()->mapTo(box, panel->cursorRect(end).bottomLeft()).y();
    v.size = box->size();
    auto *picture = box->findChild<QLabel *>(QStringLiteral("Picture1"));
    v.iconShown = picture->isVisible();
    v.icon = picture->pixmap().toImage();
    // Sorting by the Index property makes list position i stand for icon digit i + 1, so style 32,
    // digit 2, is found at iconImages[1].
    QList<QLabel *> icons = box->findChildren<QLabel *>(QStringLiteral("IconImage"));
    std::sort(icons.begin(), icons.end(), [](QLabel *a, QLabel *b) {
        return a->property("Index").toInt() < b->property("Index").toInt();
    });
    for (QLabel *l : icons)
        v.iconImages << l->pixmap().toImage();
    // Expected heights are worked out from this value, so the tests hold with whatever font the
    // platform gives the box.
    v.lineHeight = QFontMetrics(box->font()).height();
    return v;
}

// Opens the box as the program does and lets `act` play the user once the
// box is on screen. Gives the result code, or -99 when the box did not close
// within five seconds (it is then forced shut).
qint16 answer(const QString &text, qint16 style, const QString &title,
              const std::function<void(QDialog *)> &act, BoxView *view = nullptr)
{
    // ShowModalMessage blocks until the box closes, so the user's part has to run from timers
    // inside its event loop. This flag lets `act` run once only.
    bool acted = false;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (acted || !box || !box->isVisible())
            return;
        // The flag is set before `act` runs, because `act` may process events itself and the poll
        // timer could then fire again in the middle of it.
        acted = true;
        // The snapshot comes before the action, since a click or key in `act` may already close
        // the box.
        if (view)
            *view = look(box);
        act(box);
    });
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] {
        if (auto *box = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
            // The box refuses a bare close(), as closeAndEscapeRefused checks, so Tag is set
            // first. The tables expect codes from 0 to 7, so -99 makes the comparison fail instead
            // of leaving the run hanging.
            box->setProperty("Tag", QStringLiteral("-99"));
            box->close();
        }
    });
    // Both timers must be started before the blocking call below. They are locals, so they stop
    // when this function returns and cannot touch the box of a later call.
    poll.start();
    guard.start(5000);
    return ShowModalMessage(text, style, title);
}

// The caption is captured by value because the returned function outlives the argument. If no such
// button is visible nothing is clicked, and the guard timer in answer() ends the box.
std::function<void(QDialog *)> clickOn(const QString &caption)
{
    return [caption](QDialog *box) {
        if (QPushButton *b = buttonCaptioned(box, caption))
            QTest::mouseClick(b, Qt::LeftButton);
    };
}

std::function<void(QDialog *)> keyPress(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    return [key, mods](QDialog *box) {
        // Keys go to the widget with the focus, as real typing would, so Enter tests which button
        // is the default. The box gets them only if no widget in it has the focus.
        QWidget *target = box->focusWidget() ? box->focusWidget() : box;
        QTest::keyClick(target, key, mods);
    };
}

} // namespace

class TestModalMessageForm : public QObject
{
    Q_OBJECT

private slots:
    void styleDigits_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<int>("buttonSet");
        QTest::addColumn<int>("icon");
        QTest::addColumn<int>("defaultButton");
        // The style is read as hexadecimal digits from the right: button set, icon, default
        // button. 36 is 0x24, so set 4 and icon 2; 260 is 0x104, so set 4, no icon and default
        // button 1, counted from zero.
        QTest::newRow("36 yes/no, question") << 36 << 4 << 2 << 0;
        QTest::newRow("260 second default") << 260 << 4 << 0 << 1;
        // A digit above 9 counts as 0: 10 is 0xA and gives set 0, and in 0x1A3 only the middle
        // digit is lost. -1 is 0xFFFF in 16 bits, so all its digits become 0.
        QTest::newRow("10 letter digit") << 10 << 0 << 0 << 0;
        QTest::newRow("0x1A3 letter in the middle") << 0x1A3 << 3 << 0 << 1;
        QTest::newRow("0x7123 leftmost ignored") << 0x7123 << 3 << 2 << 1;
        QTest::newRow("-1 all letters") << -1 << 0 << 0 << 0;
    }
    void styleDigits()
    {
        QFETCH(int, style);
        const MessageStyle d = SplitMessageStyle(qint16(style));
        QTEST(d.buttonSet, "buttonSet");
        QTEST(d.icon, "icon");
        QTEST(d.defaultButton, "defaultButton");
    }

    // The box as the user meets it: buttons, icon, focus, and the code of
    // the button pressed by mouse, Enter or access key.
    void buttons_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<QStringList>("captions");
        QTest::addColumn<QString>("focused");
        QTest::addColumn<int>("icon"); // -1 none, 0 stop .. 3 information, 9 empty holder
        QTest::addColumn<QString>("press"); // a caption, "Enter", "Alt+X" or "X"
        QTest::addColumn<int>("result");

        // The codes expected below follow the button, not its place: OK 1, Cancel 2, Abort 3,
        // Retry 4, Yes 6, No 7. Cancel gives 2 both as second button of set 1 and as third of set
        // 3.
        const QStringList ok{"&OK"}, okCancel{"&OK", "&Cancel"}, yesNo{"&Yes", "&No"};
        const QStringList yesNoCancel{"&Yes", "&No", "&Cancel"};
        QTest::newRow("0 OK") << 0 << ok << "&OK" << -1 << "&OK" << 1;
        QTest::newRow("0 Enter") << 0 << ok << "&OK" << -1 << "Enter" << 1;
        QTest::newRow("2 Retry") << 2 << QStringList{"&Abort", "&Retry"} << "&Abort" << -1 << "&Retry" << 4;
        QTest::newRow("2 Abort") << 2 << QStringList{"&Abort", "&Retry"} << "&Abort" << -1 << "&Abort" << 3;
        QTest::newRow("3 Cancel") << 3 << yesNoCancel << "&Yes" << -1 << "&Cancel" << 2;
        QTest::newRow("3 Alt+C") << 3 << yesNoCancel << "&Yes" << -1 << "Alt+C" << 2;
        QTest::newRow("5 Retry") << 5 << QStringList{"&Retry", "&Cancel"} << "&Retry" << -1 << "Alt+R" << 4;
        QTest::newRow("33 OK") << 33 << okCancel << "&OK" << 1 << "&OK" << 1;
        QTest::newRow("33 Cancel") << 33 << okCancel << "&OK" << 1 << "&Cancel" << 2;
        // The icon column counts from zero while the style digit counts from one: 36 is 0x24, and
        // its digit 2 is icon 1 here.
        QTest::newRow("36 Yes") << 36 << yesNo << "&Yes" << 1 << "&Yes" << 6;
        QTest::newRow("36 No") << 36 << yesNo << "&Yes" << 1 << "&No" << 7;
        QTest::newRow("36 Enter") << 36 << yesNo << "&Yes" << 1 << "Enter" << 6;
        QTest::newRow("36 Alt+N") << 36 << yesNo << "&Yes" << 1 << "Alt+N" << 7;
        QTest::newRow("36 N alone") << 36 << yesNo << "&Yes" << 1 << "N" << 7;
        QTest::newRow("260 Enter") << 260 << yesNo << "&No" << -1 << "Enter" << 7;
        QTest::newRow("260 Alt+Y") << 260 << yesNo << "&No" << -1 << "Alt+Y" << 6;
        // 256 is 0x100 and asks for the second button, but set 0 has just one, so the focus stays
        // on the first and Enter still gives 1.
        QTest::newRow("256 one button, second default") << 256 << ok << "&OK" << -1 << "Enter" << 1;
        // A set with no buttons of its own falls back to a single "Ok" without an access key, and
        // its code is 0 rather than 1.
        QTest::newRow("7 unknown set") << 7 << QStringList{"Ok"} << "Ok" << -1 << "Ok" << 0;
        QTest::newRow("10 letter") << 10 << ok << "&OK" << -1 << "Enter" << 1;
        QTest::newRow("11 letter") << 11 << ok << "&OK" << -1 << "&OK" << 1;
        QTest::newRow("16 stop") << 16 << ok << "&OK" << 0 << "&OK" << 1;
        QTest::newRow("48 exclamation") << 48 << ok << "&OK" << 2 << "&OK" << 1;
        QTest::newRow("64 information") << 64 << ok << "&OK" << 3 << "&OK" << 1;
        // 80 is 0x50: digit 5 has no icon, yet it is not 0, so the holder is shown with no picture
        // in it.
        QTest::newRow("80 unknown icon") << 80 << ok << "&OK" << 9 << "&OK" << 1;
    }
    void buttons()
    {
        QFETCH(int, style);
        QFETCH(QStringList, captions);
        QFETCH(QString, focused);
        QFETCH(int, icon);
        QFETCH(QString, press);
        QFETCH(int, result);

        std::function<void(QDialog *)> act;
        // The order of these tests matters: "Enter" and "Alt+C" are picked out first, a single
        // character is a bare key, and what remains is a caption to click. "Ok" has two characters
        // and so counts as a caption.
        if (press == u"Enter")
            act = keyPress(Qt::Key_Return);
        else if (press.startsWith(u"Alt+"))
            act = keyPress(Qt::Key(QKeySequence(press.back())[0].key()), Qt::AltModifier);
        else if (press.size() == 1)
            act = keyPress(Qt::Key(QKeySequence(press)[0].key()));
        else
            act = clickOn(press);

        BoxView v;
        QCOMPARE(answer(QStringLiteral("Message"), qint16(style), QString(), act, &v), qint16(result));
        // An empty title is replaced by this default.
        QCOMPARE(v.title, QStringLiteral("KOR"));
        QCOMPARE(v.captions, captions);
        QCOMPARE(v.focused, focused);
        QCOMPARE(v.panelText, QStringLiteral("Message"));

        if (icon < 0) {
            QVERIFY(!v.iconShown);
        } else {
            QVERIFY(v.iconShown);
            if (icon == 9) {
                QVERIFY(v.icon.isNull());
            } else {
                QVERIFY(!v.icon.isNull());
                // value() gives a null image when the index is out of range. As the shown icon was
                // just found not to be null, a missing entry fails the comparison instead of
                // crashing.
                QCOMPARE(v.icon, v.iconImages.value(icon));
            }
        }

        // One line of text: the box is one line height taller than the
        // designed margins and button.
        QCOMPARE(v.size.height(), TwipsToPixels(360 + v.lineHeight * 15 + 375));
        // One row of 65 x 25 pixel buttons from x = 64, each 1.1 button
        // widths (1072.5 twips) right of the one before.
        const QList<int> lefts{64, 136, 207};
        // This keeps the loop inside `lefts`. A twip is a fifteenth of a pixel here, so the step
        // is 1072.5 / 15 = 71.5 pixels: 64, then 135.5 rounded to 136, then 207.
        QVERIFY(v.buttons.size() <= lefts.size());
        for (int i = 0; i < v.buttons.size(); ++i) {
            QCOMPARE(v.buttons[i].top(), v.buttons[0].top());
            QCOMPARE(v.buttons[i].left(), lefts[i]);
            QCOMPARE(v.buttons[i].size(), QSize(65, 25));
        }
    }

    // Each icon comes from its artwork file, or is drawn when that file is
    // missing, so an icon digit of 1 to 4 never shows an empty holder. The
    // artwork is looked for only in the test's own folder.
    void iconArtwork_data()
    {
        QTest::addColumn<bool>("withArtwork");
        QTest::newRow("artwork missing") << false;
        QTest::newRow("artwork installed") << true;
    }
    void iconArtwork()
    {
        QFETCH(bool, withArtwork);
        QTemporaryDir data;
        // The picture is larger than the 32 x 32 holder on purpose, so the test also covers
        // scaling it down.
        QImage question(48, 48, QImage::Format_ARGB32);
        question.fill(QColor(0, 200, 0));
        if (withArtwork) {
            QVERIFY(QDir().mkpath(data.filePath(QStringLiteral("images"))));
            QVERIFY(question.save(data.filePath(QStringLiteral("images/icon-question.png"))));
        }
        SetArtworkFolders(QStringList{data.path()});
        // The folder setting outlives this test, and a failed QCOMPARE leaves the function early.
        // The scope guard puts the default back on each way out, so later tests do not look in the
        // deleted folder.
        const auto restore = qScopeGuard([] { SetArtworkFolders(std::nullopt); });
        BoxView v;
        // 32 is 0x20: the second icon with button set 0, so Enter presses OK and gives 1.
        const qint16 code = answer(QStringLiteral("Icon"), 32, QString(), keyPress(Qt::Key_Return), &v);
        QCOMPARE(code, qint16(1));
        QVERIFY(v.iconShown);
        QCOMPARE(v.icon.size(), QSize(32, 32));
        QCOMPARE(v.iconImages.size(), 4);
        // Images are brought to one format first, so the pixels are compared and not the way the
        // platform stores a pixmap.
        const QImage shown = v.icon.convertToFormat(QImage::Format_ARGB32);
        if (withArtwork) {
            // Centre and corner are both green, which shows that the artwork fills the holder to
            // its edge with no margin.
            QCOMPARE(shown.pixelColor(16, 16), QColor(0, 200, 0));
            QCOMPARE(shown.pixelColor(0, 0), QColor(0, 200, 0));
            return;
        }
        // Style 32 shows the second icon, the question bubble.
        QCOMPARE(shown, v.iconImages[1].convertToFormat(QImage::Format_ARGB32));
        // Each icon is compared with those before it, six pairs in all, so two digits cannot share
        // one drawing.
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(v.iconImages[i].size(), QSize(32, 32));
            for (int j = 0; j < i; ++j)
                QVERIFY(v.iconImages[i] != v.iconImages[j]);
        }
        QList<QImage> drawn;
        for (const QImage &image : v.iconImages)
            drawn << image.convertToFormat(QImage::Format_ARGB32);
        const QColor clear(0, 0, 0, 0);
        // Stop: a red disc crossed in white, clear in its corners.
        QCOMPARE(drawn[0].pixelColor(16, 4), QColor(0xE0, 0, 0));
        QCOMPARE(drawn[0].pixelColor(16, 16), QColor(Qt::white));
        QCOMPARE(drawn[0].pixelColor(0, 0).alpha(), 0);
        QCOMPARE(drawn[0].pixelColor(31, 31).alpha(), 0);
        // Question and information: a white bubble with a blue sign in it.
        // Exclamation: a yellow triangle with clear corners above it.
        for (int i : {1, 3}) {
            QCOMPARE(drawn[i].pixelColor(5, 13), QColor(Qt::white));
            QCOMPARE(drawn[i].pixelColor(31, 31).alpha(), 0);
            // The sign's exact shape is left open: the test counts clearly blue pixels in the
            // middle 20 x 20 area and asks for more than five. Each comparison adds 0 or 1.
            int blue = 0;
            for (int y = 4; y < 24; ++y)
                for (int x = 6; x < 26; ++x) {
                    const QColor c = drawn[i].pixelColor(x, y);
                    blue += c.blue() > 150 && c.red() < 100 && c.green() < 100;
                }
            QVERIFY2(blue > 5, qPrintable(QStringLiteral("icon %1 has %2 blue pixels").arg(i).arg(blue)));
        }
        QCOMPARE(drawn[2].pixelColor(5, 27), QColor(0xFF, 0xE0, 0));
        QCOMPARE(drawn[2].pixelColor(27, 27), QColor(0xFF, 0xE0, 0));
        QCOMPARE(drawn[2].pixelColor(0, 0), clear);
        QCOMPARE(drawn[2].pixelColor(31, 0), clear);
    }

    void titleAndTrim()
    {
        BoxView v;
        // Spaces at both ends of the message are dropped before it is shown, while the title is
        // used as given.
        QCOMPARE(answer(QStringLiteral("  padded  "), 36, QStringLiteral("Configure Toolbars"),
                        clickOn(QStringLiteral("&Yes")), &v),
                 qint16(6));
        QCOMPARE(v.title, QStringLiteral("Configure Toolbars"));
        QCOMPARE(v.panelText, QStringLiteral("padded"));
    }

    // Tab walks the buttons: the default one first, then left to right.
    void tabOrder_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<QStringList>("order");
        QTest::addColumn<int>("result"); // Enter after one more Tab
        // The loop in tabOrder notes the focus and then presses Tab, so four notes end one button
        // further on. From the second "&Yes" the focus moves to "&No", and Enter gives 7; in the
        // row below it moves from "&No" to "&Yes" and gives 6.
        QTest::newRow("3") << 3 << QStringList{"&Yes", "&No", "&Cancel", "&Yes"} << 7;
        QTest::newRow("0x103 second default") << 0x103 << QStringList{"&No", "&Yes", "&Cancel", "&No"} << 6;
    }
    void tabOrder()
    {
        QFETCH(int, style);
        QFETCH(QStringList, order);
        QStringList seen;
        const qint16 code = answer(QStringLiteral("Tab"), qint16(style), QString(), [&](QDialog *box) {
            for (int i = 0; i < order.size(); ++i) {
                // Reading the caption as a property works on any widget: if Tab stopped at one
                // without a text, an empty entry would appear in `seen` and fail the comparison.
                seen << box->focusWidget()->property("text").toString();
                QTest::keyClick(box->focusWidget(), Qt::Key_Tab);
            }
            // Enter presses the button that has the focus now.
            QTest::keyClick(box->focusWidget(), Qt::Key_Return);
        });
        QCOMPARE(seen, order);
        QFETCH(int, result);
        QCOMPARE(code, qint16(result));
    }

    // Only a response button closes the box.
    void closeAndEscapeRefused()
    {
        // The starting values are the failing ones, so the test cannot pass if the lambda never
        // runs.
        bool afterClose = false, afterEscape = false, closeAccepted = true;
        const qint16 code = answer(QStringLiteral("Stay"), 36, QString(), [&](QDialog *box) {
            box->close();
            afterClose = box->isVisible();
            // A new event starts out accepted, so finding it not accepted afterwards proves that
            // the box refused it. close() alone would not show this.
            QCloseEvent event;
            QApplication::sendEvent(box, &event);
            closeAccepted = event.isAccepted();
            // Escape is sent to the focused button and to the box itself, since either could
            // handle it.
            QTest::keyClick(box->focusWidget(), Qt::Key_Escape);
            QTest::keyClick(box, Qt::Key_Escape);
            afterEscape = box->isVisible();
            // The button is looked up only while the box is still open. Once the box is closed no
            // button is visible and the lookup would give nullptr.
            if (afterClose && afterEscape)
                QTest::mouseClick(buttonCaptioned(box, QStringLiteral("&No")), Qt::LeftButton);
        });
        QVERIFY(afterClose);
        QVERIFY(!closeAccepted);
        QVERIFY(afterEscape);
        QCOMPARE(code, qint16(7));
    }

    // The box has a title and a close box only, never stays minimized, and
    // comes back to the front when the window it blocks is activated.
    void staysOnScreen()
    {
        QWidget editor;
        editor.setWindowTitle(QStringLiteral("Editor"));
        editor.resize(300, 200);
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        Qt::WindowFlags flags;
        bool backFromMinimized = false, frontAfterActivation = false;
        bool activated = false;
        QTimer poll;
        poll.setInterval(10);
        bool acted = false;
        // This test polls by itself because answer() passes no parent window, and here the box
        // needs the editor as the window it blocks.
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto *box = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (acted || !box || !box->isVisible())
                return;
            acted = true;
            // The flags are copied now because the box no longer exists when they are checked.
            flags = box->windowFlags();
            box->setWindowState(Qt::WindowMinimized);
            // The wait runs the event loop, so the poll timer keeps firing during it; `acted` is
            // already set and turns those calls away.
            backFromMinimized = QTest::qWaitFor([box] { return !box->isMinimized() && box->isVisible(); }, 2000);
            // The window manager activates the editor (a click on it, or on
            // its entry in the task bar): Qt tells the editor so.
            QApplication::setActiveWindow(&editor);
            // This is recorded on its own because a box that never lost the front would pass the
            // next check without having come back.
            activated = QApplication::activeWindow() == &editor;
            QEvent activation(QEvent::WindowActivate);
            QApplication::sendEvent(&editor, &activation);
            frontAfterActivation = QTest::qWaitFor([box] { return QApplication::activeWindow() == box; }, 2000);
            // The click comes last, as it ends the modal loop and lets ShowModalMessage return 7.
            QTest::mouseClick(buttonCaptioned(box, QStringLiteral("&No")), Qt::LeftButton);
        });
        poll.start();
        const qint16 code = ShowModalMessage(QStringLiteral("The toolbar has changed."), 36, QStringLiteral("Editor"), &editor);
        QCOMPARE(code, qint16(7));
        QVERIFY(flags & Qt::WindowCloseButtonHint);
        QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
        QVERIFY(backFromMinimized);
        QVERIFY2(activated, "the editor was not activated");
        QVERIFY(frontAfterActivation);
    }

    // Buttons lying over the text panel take the clicks there.
    void buttonsInFrontOfPanel()
    {
        BoxView v;
        QWidget *under = nullptr;
        QPushButton *third = nullptr;
        const qint16 code = answer(QStringLiteral("Short"), 3, QString(), [&](QDialog *box) {
            third = buttonCaptioned(box, QStringLiteral("&Cancel"));
            const QPoint centre = third->geometry().center();
            under = box->childAt(centre);
            // The click goes to the native window at the button's position, so Qt itself decides
            // which widget lies on top there. Sent straight to the button, it would arrive even if
            // the panel covered it.
            QTest::mouseClick(box->window()->windowHandle(), Qt::LeftButton, {},
                              third->mapTo(box, third->rect().center()));
        }, &v);
        // The overlap has to exist first: if the panel and the third button did not meet, the two
        // checks below would say nothing about which is in front.
        QVERIFY(v.panel.intersects(v.buttons.last()));
        QCOMPARE(under, third);
        QCOMPARE(code, qint16(2));
    }

    void resolveReference_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no reference") << "Plain text" << "Plain text";
        // A known reference replaces the text before it on its line, so "Question " is gone. What
        // follows a line break is kept, as the third row shows.
        QTest::newRow("known, lead replaced") << "Question .<12" << "Save Template?";
        QTest::newRow("known, spaces around") << ".<15   " << "You cannot move objects off the "
            "boundaries of the parent object!  Remainder of move will be ignored!";
        QTest::newRow("known, line break kept") << ".<12\r\nSecond line" << "Save Template?\r\nSecond line";
        // An unknown number is removed along with the rest of its line, but the text before it
        // stays. The row with " junk" behind 12 goes the same way, because only spaces may follow
        // a known number.
        QTest::newRow("unknown") << "Before .<99" << "Before ";
        QTest::newRow("unknown, tail kept") << "Before .<99 after\r\nTail" << "Before \r\nTail";
        QTest::newRow("words after a known one") << "X.<12 junk\r\nTail" << "X\r\nTail";
        QTest::newRow("button caption tags are not messages") << "A.<1" << "A";
    }
    void resolveReference()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        ModalMessageForm box;
        // The text is changed in place, so the fetched copy doubles as the result. The form does
        // not have to be shown for this.
        ResolveMessageReference(&box, text);
        QCOMPARE(text, expected);
    }

    void referenceShownInBox()
    {
        BoxView v;
        // ShowModalMessage resolves the reference itself, so callers can pass the raw text; the
        // lead "Please " disappears here too.
        QCOMPARE(answer(QStringLiteral("Please .<12"), 0, QString(), keyPress(Qt::Key_Return), &v),
                 qint16(1));
        QCOMPARE(v.panelText, QStringLiteral("Save Template?"));
    }

    void fitText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("lines");
        QTest::newRow("empty") << "" << 1;
        QTest::newRow("one short line") << "Update?" << 1;
        QTest::newRow("save prompt") << SavePrompt << 5;
        // Each break adds two lines to the one that even an empty text gets: 1 + 2 = 3, whether or
        // not there is text before it.
        QTest::newRow("break alone") << "\r\n" << 3;
        QTest::newRow("trailing break") << "Done\r\n" << 3;
        QTest::newRow("wide line") << "WIDE" << 3; // filled to 2..3 panel widths below
    }
    void fitText()
    {
        QFETCH(QString, text);
        QFETCH(int, lines);
        ModalMessageForm box;
        const QFontMetrics fm(box.MessagePanel->font());
        const int panelWidth = box.MessagePanel->width();
        QCOMPARE(panelWidth, 201); // 3015 twips
        if (text == u"WIDE") {
            text = QStringLiteral("W");
            // The width depends on the font, so the text is grown until it passes two panel
            // widths: at least 2 * 201 + 2 = 404 pixels. Staying below 603 then makes three lines
            // the only right answer.
            while (fm.horizontalAdvance(text) < 2 * panelWidth + 2)
                text += u'W';
            QVERIFY(fm.horizontalAdvance(text) < 3 * panelWidth);
        }
        // The height comes back in twips, 15 to a pixel. With a line height of 16 pixels, five
        // lines are 5 * 16 * 15 = 1200 twips.
        QCOMPARE(FitMessageText(&box, box.MessagePanel, text), lines * fm.height() * 15);
    }

    // The save prompt: five lines of height, the buttons under them, the
    // line breaks shown as line breaks.
    void savePromptLayout()
    {
        BoxView v;
        QCOMPARE(answer(SavePrompt, 36, QStringLiteral("Configure Toolbars"), clickOn(QStringLiteral("&No")), &v),
                 qint16(7));
        const int h = v.lineHeight;
        QVERIFY(h > 0);
        // With a line height of 16 pixels this is 360 + 1200 + 375 = 1935 twips, or 129 pixels.
        // The buttons then start at (240 + 1200) / 15 = 96 and, being 25 high, end 8 pixels above
        // the lower edge.
        QCOMPARE(v.size.height(), TwipsToPixels(360 + 5 * h * 15 + 375));
        QCOMPARE(v.size.width(), 380); // 5700 twips
        QCOMPARE(v.buttons[0].top(), TwipsToPixels(240 + 5 * h * 15));
        // The panel holds its text as separate lines and gives each break back as "\n", so "\r\n"
        // is not expected here.
        QCOMPARE(v.panelText, QStringLiteral("The toolbar has changed.\n\nUpdate?"));
        // Every button lies fully inside the box.
        for (const QRect &r : v.buttons)
            QVERIFY(QRect(QPoint(), v.size).contains(r));
    }

    // No line of the text is hidden: not below the panel's designed height,
    // not behind the buttons, not when words wrap earlier than the measure
    // of whole panel widths expects.
    void textNotCut_data()
    {
        QTest::addColumn<QString>("text");
        QStringList lines;
        for (int i = 1; i <= 8; ++i)
            lines << QStringLiteral("Line %1").arg(i);
        QTest::newRow("eight lines") << lines.join(QStringLiteral("\r\n"));
        QTest::newRow("wrapped words")
            << "A rather long message that runs past the width of the text panel, to see how "
               "it wraps.\r\nSecond line";
        QTest::newRow("words wider than half the panel") << "WORDS"; // built below
        QTest::newRow("save prompt") << SavePrompt;
    }
    void textNotCut()
    {
        QFETCH(QString, text);
        if (text == u"WORDS") {
            // Six words, one to a line, though together they cover only
            // about four panel widths.
            ModalMessageForm model;
            const QFontMetrics fm(model.MessagePanel->font());
            QString word = QStringLiteral("W");
            // A word of 0.6 panel widths cannot share a line with another, as two need 1.2. Six
            // words thus take six lines, while their summed width of about four panels suggests
            // fewer.
            while (fm.horizontalAdvance(word) < model.MessagePanel->width() * 0.6)
                word += u'W';
            text = QStringList(6, word).join(u' ');
        }
        BoxView v;
        // Style 3 puts the focus on "&Yes", so Enter gives 6.
        QCOMPARE(answer(text, 3, QString(), keyPress(Qt::Key_Return), &v), qint16(6));
        QVERIFY(!v.panelScrolls);
        // The checks go downwards: the last text line ends inside the panel and above the buttons,
        // and the buttons end inside the box.
        QVERIFY(v.textBottom < v.panel.bottom());
        QVERIFY2(v.textBottom < v.buttons[0].top(), qPrintable(QString::number(v.textBottom)));
        QVERIFY(v.buttons[0].bottom() < v.size.height());
    }

    // The box is built fresh for each call.
    void freshBoxEachCall()
    {
        BoxView first, second;
        // The first call shows three buttons and the second only one, so a button left over from
        // the first would appear in the captions of the second.
        QCOMPARE(answer(QStringLiteral("One"), 3, QString(), clickOn(QStringLiteral("&No")), &first), qint16(7));
        QCOMPARE(answer(QStringLiteral("Two"), 0, QString(), clickOn(QStringLiteral("&OK")), &second), qint16(1));
        QCOMPARE(second.captions, QStringList{QStringLiteral("&OK")});
        int boxes = 0;
        // Hidden windows are in this list too, so a box that was closed but not destroyed would
        // still be counted.
        for (QWidget *w : QApplication::topLevelWidgets())
            boxes += qobject_cast<ModalMessageForm *>(w) != nullptr;
        QCOMPARE(boxes, 0);
    }
};

// The boxes are real widgets, so this main has to create a QApplication. On a machine without a
// screen it needs a platform plugin that can work without one.
QTEST_MAIN(TestModalMessageForm)
#include "tst_modal_message_form.moc"
