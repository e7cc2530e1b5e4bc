#pragma once

// Drives the real editor window as a user does: builds a small data folder
// with a settings file and toolbar files, starts the editor the way the
// program starts it, and answers its message boxes by pressing their buttons.

#include "editor/tb_panel.h"
#include "editor/tool_bar_form.h"
#include "messages/modal_message_form.h"
#include "startup/startup.h"
#include "toolbars/toolbar_strip.h"

#include "test_support.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QCryptographicHash>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

namespace editortest {

// A button picture that differs for every seed, so strips can be compared.
inline QImage buttonImage(int seed)
{
    QImage image(ButtonImageWidth, ButtonImageHeight, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb((seed * 53 + x * 11) % 256, (seed * 29 + y * 13) % 256, (seed * 7 + x * y) % 256));
    return image;
}

// Writes a definition file (CRLF lines, keys 0 to n - 1) and, unless told
// not to, its strip with one distinct picture per button.
inline bool writeToolbar(const QString &definitionPath, const QString &description, const QStringList &buttons,
                         const QString &visible = QStringLiteral("-1"), const QString &help = QStringLiteral("-1"),
                         bool withStrip = true)
{
    QByteArray text = "[TOOLBAR]\r\nNUM=" + QByteArray::number(buttons.size()) + "\r\nDESC=" + description.toLatin1()
                      + "\r\nVISIBLE=" + visible.toLatin1() + "\r\nHELP=" + help.toLatin1() + "\r\n";
    for (int i = 0; i < buttons.size(); ++i)
        text += QByteArray::number(i) + '=' + buttons[i].toLatin1() + "\r\n";
    if (!testsupport::writeBytes(definitionPath, text))
        return false;
    if (!withStrip)
        return true;
    QList<QImage> images;
    for (int i = 0; i < buttons.size(); ++i)
        images.append(buttonImage(i + (description.isEmpty() ? 0 : description[0].unicode())));
    QString error;
    return WriteStripFile(StripPathOfDefinition(definitionPath), images, &error);
}

inline QString sha1(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly)
               ? QString::fromLatin1(QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1).toHex())
               : QStringLiteral("missing");
}

// A test's own data: XDG_DATA_HOME points at a temporary folder holding the
// settings file "Quenmark Software/zorel.ini" and the data folder "data".
class EditorWorld
{
public:
    EditorWorld() { m_dataHome.set(m_dir.path().toUtf8()); }
    // Runs however the test ends, a failed check included: nothing stays
    // mounted and XDG_DATA_HOME is what it was before.
    ~EditorWorld()
    {
        form.reset();
        for (const QString &mount : m_mounts)
            QProcess::execute(QStringLiteral("umount"), {QStringLiteral("-l"), mount});
    }

    bool isValid() const { return m_dir.isValid(); }
    QString path(const QString &relative) const { return m_dir.filePath(relative); }
    QString dataPath() const { return path(QStringLiteral("data")); }
    // The folder start-up lists when no active toolbar is configured.
    QString fallbackFolder() const { return dataPath() + QStringLiteral("/Toolbar/zevuvu"); }

    // The settings: the data folder, and the active toolbar when one is given.
    bool writeSettings(const QString &activeToolbar = QString()) const
    {
        QByteArray ini = "[GENERAL]\r\ndatapath=" + dataPath().toUtf8() + "\r\n";
        if (!activeToolbar.isEmpty())
            ini += "[RIREV]\r\nToolBarName=" + activeToolbar.toUtf8() + "\r\n";
        return testsupport::writeBytes(path(QStringLiteral("Quenmark Software/zorel.ini")), ini);
    }

    // A small tmpfs at the folder, unmounted again when the world goes. False
    // when the machine does not allow mounting.
    bool mountTmpfs(const QString &folder, const QString &size)
    {
        QDir().mkpath(folder);
        // Listed before mounting: a mount that outlives a timed-out wait is
        // still undone.
        m_mounts.prepend(folder);
        QProcess mount;
        mount.start(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                              QStringLiteral("size=") + size, QStringLiteral("tmpfs"), folder});
        if (!mount.waitForFinished(10000) || mount.exitStatus() != QProcess::NormalExit || mount.exitCode() != 0)
            return false;
        return true;
    }
    static bool remountReadOnly(const QString &folder)
    {
        return QProcess::execute(QStringLiteral("mount"), {QStringLiteral("-o"), QStringLiteral("remount,ro"), folder}) == 0;
    }

    // Start-up as the program runs it: the start-up values, the active
    // toolbar, then the editor window, shown and active.
    ToolBarForm *start()
    {
        if (!ReadStartupValues(values))
            return nullptr;
        LoadActiveToolbar(values, arrays, -1);
        form = std::make_unique<ToolBarForm>(values, arrays);
        form->show();
        QApplication::setActiveWindow(form.get());
        form->activateWindow();
        if (!QTest::qWaitForWindowActive(form.get()))
            return nullptr;
        return form.get();
    }

    StartupValues values;
    ToolbarArrays arrays;
    std::unique_ptr<ToolBarForm> form;

private:
    testsupport::EnvironmentGuard m_dataHome{"XDG_DATA_HOME"};
    QTemporaryDir m_dir;
    QStringList m_mounts;
};

// A control of the window by its objectName.
template<typename T>
T *control(QWidget *window, const char *name)
{
    T *found = window->findChild<T *>(QString::fromLatin1(name));
    if (!found)
        qWarning("no control %s", name);
    return found;
}

inline QString withoutMnemonic(QString caption)
{
    return caption.remove(u'&');
}

// What a message box showed.
struct SeenBox
{
    QString kind;  // "modal" for the program's own box, else "question", "information", "warning", "critical"
    QString title;
    QString text;
    QStringList buttons; // captions, left to right, without mnemonics
    int iconDigit = 0;   // the program's own box: which of its four icons is shown, 0 for none
    QString answered;
};

// Answers every message box that opens, in order, with the next caption of
// its list, by a mouse click on that button. A box that opens when no answer
// is left is recorded as unexpected and left with "No" or "OK".
class BoxAnswerer : public QObject
{
public:
    explicit BoxAnswerer(QStringList answers = {}) : m_answers(std::move(answers))
    {
        m_poll.setInterval(10);
        QObject::connect(&m_poll, &QTimer::timeout, this, [this] { poll(); });
        m_poll.start();
    }

    void expect(const QStringList &answers) { m_answers += answers; }

    QList<SeenBox> seen;
    int unexpected = 0;
    // Runs when a box has appeared, before it is answered: a look at the
    // window while the box waits.
    std::function<void()> whenShown;

private:
    void poll()
    {
        QWidget *box = QApplication::activeModalWidget();
        if (!box || !box->isVisible() || box->property("answeredByTest").toBool())
            return;
        box->setProperty("answeredByTest", true);
        SeenBox s;
        s.title = box->windowTitle();
        QList<QPushButton *> buttons;
        for (QPushButton *b : box->findChildren<QPushButton *>())
            if (b->isVisible())
                buttons.append(b);
        std::sort(buttons.begin(), buttons.end(), [](QPushButton *a, QPushButton *b) { return a->x() < b->x(); });
        for (QPushButton *b : buttons)
            s.buttons << withoutMnemonic(b->text());
        if (auto *modal = qobject_cast<ModalMessageForm *>(box)) {
            s.kind = QStringLiteral("modal");
            s.text = modal->MessagePanel->toPlainText();
            if (modal->Picture1->isVisible()) {
                const QImage shown = modal->Picture1->pixmap().toImage();
                for (int i = 0; i < modal->IconImage.size(); ++i)
                    if (modal->IconImage[i]->pixmap().toImage() == shown)
                        s.iconDigit = i + 1;
            }
        } else if (auto *message = qobject_cast<QMessageBox *>(box)) {
            switch (message->icon()) {
            case QMessageBox::Question: s.kind = QStringLiteral("question"); break;
            case QMessageBox::Information: s.kind = QStringLiteral("information"); break;
            case QMessageBox::Warning: s.kind = QStringLiteral("warning"); break;
            case QMessageBox::Critical: s.kind = QStringLiteral("critical"); break;
            default: s.kind = QStringLiteral("plain"); break;
            }
            s.text = message->text();
        } else {
            s.kind = QString::fromLatin1(box->metaObject()->className());
        }

        QString answer;
        if (!m_answers.isEmpty()) {
            answer = m_answers.takeFirst();
        } else {
            ++unexpected;
            answer = s.buttons.contains(QStringLiteral("No")) ? QStringLiteral("No") : QStringLiteral("OK");
        }
        s.answered = answer;
        seen.append(s);
        if (whenShown)
            whenShown();
        for (QPushButton *b : buttons) {
            if (withoutMnemonic(b->text()) == answer) {
                QTest::mouseClick(b, Qt::LeftButton);
                return;
            }
        }
        // No such button: leave the box as its window's close would.
        qWarning("box has no button %s", qPrintable(answer));
        if (auto *dialog = qobject_cast<QDialog *>(box)) {
            dialog->setProperty("Tag", QStringLiteral("7"));
            dialog->done(QDialog::Rejected);
        }
    }

    QStringList m_answers;
    QTimer m_poll;
};

// The user's gestures.
inline void click(QWidget *widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
}

inline void clickEntry(QListWidget *list, int row)
{
    list->scrollToItem(list->item(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(list->item(row)).center());
}

// Types a text key by key; characters without a key of their own arrive as
// a keyboard layout delivers them, as a key event carrying the text.
inline void typeText(QWidget *widget, const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x7f)
            QTest::keyClick(widget, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// Clicks into a text box, selects what it holds and types the text over it.
inline void typeInto(QLineEdit *field, const QString &text)
{
    click(field);
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    if (text.isEmpty())
        QTest::keyClick(field, Qt::Key_Delete);
    else
        typeText(field, text);
}

// Clicks into a text box and types at its end.
inline void appendTo(QLineEdit *field, const QString &text)
{
    click(field);
    QTest::keyClick(field, Qt::Key_End);
    typeText(field, text);
}

// Clicks into a text box, selects what it holds and pastes the text over it.
inline void pasteInto(QLineEdit *field, const QString &text)
{
    QApplication::clipboard()->setText(text);
    click(field);
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
}

} // namespace editortest
