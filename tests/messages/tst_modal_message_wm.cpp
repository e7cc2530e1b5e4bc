// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The message box under a real window manager (Openbox on an X server):
// minimized from the window manager, the box comes back at once, and the
// window it blocks with it, so the program never waits with nothing on
// screen.

#include "messages/modal_message_form.h"

#include <QApplication>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <QWindow>
#include <QtTest>

namespace {

// The window manager's state of a window, as WM_STATE says it ("Normal",
// "Iconic").
QString stateOf(WId window)
{
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(window), QStringLiteral("WM_STATE")});
    xprop.waitForFinished(5000);
    const QString out = QString::fromLatin1(xprop.readAllStandardOutput());
    return out.contains(QLatin1String("Iconic")) ? QStringLiteral("Iconic")
           : out.contains(QLatin1String("Normal")) ? QStringLiteral("Normal")
                                                   : QStringLiteral("unmanaged");
}

} // namespace

class TestModalMessageWm : public QObject
{
    Q_OBJECT

private:
    QProcess m_wm;

private slots:
    void initTestCase()
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("needs an X server (run under xvfb-run with QT_QPA_PLATFORM=xcb)");
        m_wm.start(QStringLiteral("openbox"), {});
        QVERIFY2(m_wm.waitForStarted(5000), "openbox is needed (scripts/deps.sh installs it)");
        // Managing: the window manager names itself on the root window.
        QTRY_VERIFY_WITH_TIMEOUT(QProcess::execute(QStringLiteral("sh"), {QStringLiteral("-c"),
                                                    QStringLiteral("xprop -root _NET_SUPPORTING_WM_CHECK | grep -q window")})
                                     == 0,
                                 10000);
    }
    void cleanupTestCase()
    {
        m_wm.kill();
        m_wm.waitForFinished(5000);
    }

    void minimizedBoxComesBack()
    {
        QWidget editor;
        editor.setWindowTitle(QStringLiteral("Editor"));
        editor.resize(400, 300);
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        QTRY_COMPARE_WITH_TIMEOUT(stateOf(editor.winId()), QStringLiteral("Normal"), 5000);
        QString boxState, editorState;
        bool boxVisible = false;
        bool acted = false;
        QTimer poll;
        poll.setInterval(20);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto *box = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (acted || !box || !box->isVisible() || stateOf(box->winId()) != u"Normal")
                return;
            acted = true;
            // As the title bar's or the window menu's Minimize does.
            QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("windowminimize"), QString::number(box->winId())});
            QTest::qWait(1000);
            boxState = stateOf(box->winId());
            editorState = stateOf(editor.winId());
            boxVisible = box->isVisible() && !box->isMinimized();
            for (QPushButton *b : box->findChildren<QPushButton *>())
                if (b->text() == QLatin1String("&No"))
                    b->click();
        });
        poll.start();
        const qint16 code = ShowModalMessage(QStringLiteral("The toolbar has changed."), 36, QStringLiteral("Editor"), &editor);
        QCOMPARE(code, qint16(7));
        QVERIFY(acted);
        QCOMPARE(boxState, QStringLiteral("Normal"));
        QCOMPARE(editorState, QStringLiteral("Normal"));
        QVERIFY(boxVisible);
    }
};

QTEST_MAIN(TestModalMessageWm)
#include "tst_modal_message_wm.moc"
