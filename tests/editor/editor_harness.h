// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Drives the real editor window as a user does: builds a small data folder
// with a settings file and toolbar files, starts the editor the way the
// program starts it, and answers its message boxes by pressing their buttons.

#include "editor/panel/tb_panel.h"
#include "editor/tool_bar_form.h"
#include "messages/modal_message_form.h"
#include "messages/screen_translators.h"
#include "startup/startup.h"
#include "toolbars/toolbar_strip.h"

#include "test_support.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QCryptographicHash>
#include <QDirIterator>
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

// The strip beside a definition file, spelled as the definition is: "A.DEF"
// has "A.BMP", "a.def" has "a.bmp".
inline QString stripBeside(const QString &definitionPath)
{
    return definitionPath.chopped(4) + (definitionPath.endsWith(QLatin1String(".DEF")) ? QStringLiteral(".BMP")
                                                                                        : QStringLiteral(".bmp"));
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
    return WriteStripFile(stripBeside(definitionPath), images, &error);
}

// The path of the entry that a path names whatever the letter case of its
// file name (the first in name order when several do), or the path itself
// when none does.
inline QString onDisk(const QString &path)
{
    const QFileInfo info(path);
    QStringList names = QDir(info.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                                    QDir::Name);
    for (const QString &name : names)
        if (name.compare(info.fileName(), Qt::CaseInsensitive) == 0)
            return info.path() + u'/' + name;
    return path;
}

// Names of a folder that differ only in letter case, as "a.del A.DEL": a
// second spelling the program made beside an existing one.
inline QString twoSpellings(const QString &folder)
{
    QMap<QString, QStringList> byFolded;
    for (const QString &name : QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        byFolded[name.toLower()] << name;
    QStringList clashes;
    for (const QStringList &names : std::as_const(byFolded))
        if (names.size() > 1)
            clashes << names.join(u' ');
    return clashes.join(QStringLiteral(", "));
}

inline QString sha1(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly)
               ? QString::fromLatin1(QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1).toHex())
               : QStringLiteral("missing");
}

// How a data folder is laid out: as PALIX makes it on a fresh machine
// (folder "toolbar", lower-case file names), or as the suite lays it out on
// Windows (folder "Toolbar", upper-case file names, and the user's own
// tool-set catalogue "TOOLSET.DEF" with one set, "MINE.BMP").
enum class Layout { LowerCase, Windows };

// Test programs that run their tests in both layouts declare the two rows
// in initTestCase_data() and pick the row's layout in init().
inline void addLayoutRows()
{
    QTest::addColumn<bool>("windowsLayout");
    QTest::newRow("toolbar") << false;
    QTest::newRow("Toolbar") << true;
}

// A test's own data: XDG_DATA_HOME points at a temporary folder holding the
// settings file "Quenmark Software/zorel.ini" and the data folder "data".
class EditorWorld
{
public:
    // The layout of worlds made without naming one (set by a test's init()).
    static inline Layout defaultLayout = Layout::LowerCase;
    static void useLayoutOfRow()
    {
        QFETCH_GLOBAL(bool, windowsLayout);
        defaultLayout = windowsLayout ? Layout::Windows : Layout::LowerCase;
    }

    explicit EditorWorld(Layout layout = defaultLayout) : m_layout(layout)
    {
        m_dataHome.set(m_dir.path().toUtf8());
        if (layout == Layout::Windows) {
            // The user's catalogue: one set of three tools, each a colour.
            QImage tools(72, 22, QImage::Format_RGB32);
            for (int k = 0; k < 3; ++k)
                for (int y = 0; y < 22; ++y)
                    for (int x = 0; x < 24; ++x)
                        tools.setPixel(24 * k + x, y, qRgb(40 * k + 10, 200 - 30 * k, 90 + x + y));
            QDir().mkpath(toolbarFolder());
            m_valid = tools.save(toolbarFolder() + QStringLiteral("/MINE.BMP"), "BMP")
                      && testsupport::writeBytes(userCatalogue(), "[TOOLSETS]\r\nNUM=1\r\n0=MINE.BMP,3,2,My tools\r\n");
        }
    }
    // Runs however the test ends, a failed check included: nothing stays
    // mounted and XDG_DATA_HOME is what it was before.
    ~EditorWorld()
    {
        form.reset();
        translators.reset();
        for (const QString &mount : m_mounts)
            QProcess::execute(QStringLiteral("umount"), {QStringLiteral("-l"), mount});
    }

    Layout layout() const { return m_layout; }
    bool windowsLayout() const { return m_layout == Layout::Windows; }
    bool isValid() const { return m_dir.isValid() && m_valid; }
    QString path(const QString &relative) const { return m_dir.filePath(relative); }
    QString dataPath() const { return path(QStringLiteral("data")); }
    // The toolbar folder, spelled as the layout spells it.
    QString toolbarFolder() const
    {
        return dataPath() + (windowsLayout() ? QStringLiteral("/Toolbar") : QStringLiteral("/toolbar"));
    }
    // The folder start-up lists when no active toolbar is configured.
    QString fallbackFolder() const { return toolbarFolder() + QStringLiteral("/zevuvu"); }
    // A file name as the layout spells it: upper-case in the suite's layout.
    QString named(const QString &name) const { return windowsLayout() ? name.toUpper() : name; }
    // A file in a folder, named as the layout spells it.
    QString file(const QString &folder, const QString &name) const { return folder + u'/' + named(name); }
    // The user's own catalogue in the suite's layout.
    QString userCatalogue() const { return toolbarFolder() + QStringLiteral("/TOOLSET.DEF"); }
    // The entries of the data folder below it, as "relative/path", sorted:
    // what the program made there shows, and two spellings of one folder
    // stand side by side.
    QStringList entriesBelowData() const
    {
        QStringList found;
        QDirIterator it(dataPath(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            found << QDir(dataPath()).relativeFilePath(it.next());
        found.sort();
        return found;
    }

    // The settings: the data folder, the active toolbar and the language when
    // given.
    bool writeSettings(const QString &activeToolbar = QString(), const QString &language = QString()) const
    {
        QByteArray ini = "[GENERAL]\r\ndatapath=" + dataPath().toUtf8() + "\r\n";
        if (!language.isEmpty())
            ini += "languagecode=" + language.toUtf8() + "\r\n";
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
    // toolbar, then the editor window, shown and active. Starting again (after
    // a close) is the program's next start on the same data. A toolbar set
    // in values.CommandLineToolbarPath is the one named on the command line.
    ToolBarForm *start()
    {
        form.reset();
        translators.reset();
        const QString commandLine = values.CommandLineToolbarPath;
        values = {};
        values.CommandLineToolbarPath = commandLine;
        arrays = {};
        form = startWindow(values, arrays, &translators);
        if (form && values.MessagePoolFound)
            form->translate();
        return form.get();
    }

    // Another editor window on the same data, as a second PALIX started beside
    // the first, showing the toolbar named (as on its command line) or the
    // active one. It has start-up values and arrays of its own.
    struct Window
    {
        StartupValues values;
        ToolbarArrays arrays;
        std::unique_ptr<ToolBarForm> form;
    };
    std::unique_ptr<Window> startAnother(const QString &toolbar = QString()) const
    {
        auto window = std::make_unique<Window>();
        window->values.CommandLineToolbarPath = toolbar;
        window->form = startWindow(window->values, window->arrays);
        return window->form ? std::move(window) : nullptr;
    }

    StartupValues values;
    ToolbarArrays arrays;
    // Qt's and the pool's translators of the first window, as the program
    // installs them; they outlive the window.
    std::unique_ptr<ScreenTranslators> translators;
    std::unique_ptr<ToolBarForm> form;

private:
    static std::unique_ptr<ToolBarForm> startWindow(StartupValues &values, ToolbarArrays &arrays,
                                                    std::unique_ptr<ScreenTranslators> *translators = nullptr)
    {
        const QString commandLine = values.CommandLineToolbarPath;
        if (!ReadStartupValues(values))
            return nullptr;
        values.CommandLineToolbarPath = commandLine;
        if (translators)
            *translators = std::make_unique<ScreenTranslators>(values);
        LoadActiveToolbar(values, arrays, -1);
        auto window = std::make_unique<ToolBarForm>(values, arrays);
        window->show();
        QApplication::setActiveWindow(window.get());
        window->activateWindow();
        if (!QTest::qWaitForWindowActive(window.get()))
            return nullptr;
        return window;
    }

    Layout m_layout;
    bool m_valid = true;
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
    QString defaultButton; // the caption Enter presses, without its mnemonic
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
    // Boxes to leave to themselves (a progress dialog that ends on its own),
    // seen but neither answered nor counted.
    std::function<bool(QWidget *box)> leaveAlone;

private:
    void poll()
    {
        QWidget *box = QApplication::activeModalWidget();
        if (!box || !box->isVisible() || box->property("answeredByTest").toBool())
            return;
        box->setProperty("answeredByTest", true);
        if (leaveAlone && leaveAlone(box)) {
            if (whenShown)
                whenShown();
            return;
        }
        SeenBox s;
        s.title = box->windowTitle();
        QList<QPushButton *> buttons;
        for (QPushButton *b : box->findChildren<QPushButton *>())
            if (b->isVisible())
                buttons.append(b);
        std::sort(buttons.begin(), buttons.end(), [](QPushButton *a, QPushButton *b) { return a->x() < b->x(); });
        for (QPushButton *b : buttons) {
            s.buttons << withoutMnemonic(b->text());
            if (b->isDefault())
                s.defaultButton = withoutMnemonic(b->text());
        }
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
