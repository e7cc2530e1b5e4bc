// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "doctor/check_command.h"
#include "editor/tool_bar_form.h"
#include "history/version_commands.h"
#include "messages/message_pool.h"
#include "profiles/profile_file.h"
#include "messages/screen_translators.h"
#include "startup/archive_command.h"
#include "startup/command_line.h"
#include "startup/startup.h"
#include "startup/startup_timing.h"
#include "toolbars/default_data.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QMessageBox>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

namespace {

QStringList argumentList(int argc, char *argv[])
{
    QStringList list;
    for (int i = 0; i < argc; ++i)
        list << QString::fromLocal8Bit(argv[i]);
    return list;
}

void setApplicationNames()
{
    QCoreApplication::setApplicationName(QStringLiteral("PALIX"));
    QCoreApplication::setApplicationVersion(ProgramVersion());
    QGuiApplication::setDesktopFileName(QStringLiteral("com.quenmark.palix"));
}

// Watches for the window's first paint: marks it in the start-up timing and,
// for start-up checks, quits once that paint has been drawn and shown.
class FirstPaintStep : public QObject
{
public:
    using QObject::QObject;
    bool quitAfterPaint = false;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_seen) {
            m_seen = true;
            StartupStep("first paint");
            // Queued: the paint of every control and the flush to the
            // screen finish before the quit is taken.
            if (quitAfterPaint)
                QTimer::singleShot(0, qApp, [] {
                    StartupStep("first frame flushed");
#ifdef PALIX_EXIT_WHEN_SHOWN
                    // The start-up bench times launch to first frame: leave
                    // without tearing the window down, as its baseline does.
                    std::fflush(nullptr);
                    std::_Exit(0);
#endif
                    QCoreApplication::quit();
                });
        }
        return false;
    }

private:
    bool m_seen = false;
};

} // namespace

// Start-up: answer --help and --version, run --check, place the settings and the data,
// read the active toolbar (or the one the command line names), show the
// editor (its load sequence runs as it is built), translate its texts when a
// message pool was found, and run its events until it is closed.
int main(int argc, char *argv[])
{
    StartupStep("main");
    QCommandLineParser parser;
    AddCommandLineOptions(parser);
    AddVersionCommandOptions(parser);
    if (AsksForHelpOrVersion(argumentList(argc, argv))) {
        // Answered without a display; process() prints and exits.
        QCoreApplication core(argc, argv);
        setApplicationNames();
        parser.process(core);
        return 0;
    }
    if (AsksForCheck(argumentList(argc, argv))) {
        // The folder check prints its report; no window, no display.
        QCoreApplication core(argc, argv);
        setApplicationNames();
        return RunCheckCommand(parser, QCoreApplication::arguments());
    }
    if (AsksForArchiveCommand(argumentList(argc, argv))) {
        // --export and --import work on files alone: no display either.
        QCoreApplication core(argc, argv);
        setApplicationNames();
        return RunArchiveCommand(parser, QCoreApplication::arguments());
    }

    if (AsksForVersionCommand(argumentList(argc, argv))) {
        // --merge, --history and --restore work on files alone: no display.
        QCoreApplication core(argc, argv);
        setApplicationNames();
        parser.process(core);
        return RunVersionCommand(parser);
    }

    QApplication app(argc, argv);
    StartupStep("application");
    setApplicationNames();
    parser.process(app); // unknown options end the program here, with a message
    CommandLineRequest request = ReadCommandLine(parser);
    if (!request.Error.isEmpty()) {
        std::fprintf(stderr, "%s\n\n%s", qPrintable(request.Error), qPrintable(parser.helpText()));
        return 1;
    }

    StartupValues values;
    ToolbarArrays arrays;
    if (!ReadStartupValues(values)) {
        // No data folder means no message pool either: the lookup gives the
        // English text, as for every other message without a pool.
        QMessageBox::critical(nullptr, QStringLiteral("PALIX"),
                              GetMessageText(values, QStringLiteral("TBMX00904"),
                                             QStringLiteral("No data folder can be found: neither XDG_DATA_HOME "
                                                            "nor HOME names an absolute folder.")));
        return 1;
    }
    // Qt's own dialogs speak the configured language; the window's own
    // texts come from the message pool.
    const ScreenTranslators translators(values);
    StartupStep("translations");
    // A file that cannot be shown gets a message over the usual start.
    QString fileMessage;
    if (!request.ToolbarFile.isEmpty()) {
        const QString problem = ToolbarFileProblem(request.ToolbarFile);
        if (problem.isEmpty()) {
            values.CommandLineToolbarPath = request.ToolbarFile;
        } else {
            fileMessage = GetMessageText(values, QStringLiteral("TBMX00906"),
                                         QStringLiteral("The toolbar %1 cannot be shown: %2. "
                                                        "The editor starts with its usual toolbar."))
                              .arg(request.ToolbarFile, problem);
            std::fprintf(stderr, "%s\n", qPrintable(fileMessage));
        }
    }
    // A start without a toolbar to show (none configured, none named) shows
    // the sample toolbar, installed into a new data folder; a folder the
    // suite's toolbars live in gets nothing of it. A failure only means the
    // editor starts without it.
    StartupStep("settings read");
    if (values.CommandLineToolbarPath.isEmpty()
        && ReadProfileString(values.SettingsFile, QStringLiteral("RIREV"), QStringLiteral("ToolBarName"), QString(), 255)
               .isEmpty())
        InstallDefaultData(values.DataPath);
    StartupStep("default data");
    LoadActiveToolbar(values, arrays, -1);
    StartupStep("active toolbar read");

    ToolBarForm form(values, arrays);
    StartupStep("window built");
#ifdef PALIX_EXIT_WHEN_SHOWN
    request.ExitWhenShown = true;
#endif
    FirstPaintStep firstPaint;
    firstPaint.quitAfterPaint = request.ExitWhenShown;
    if (StartupTimingEnabled() || request.ExitWhenShown)
        form.installEventFilter(&firstPaint);
    form.show();
    StartupStep("window shown");
    if (values.MessagePoolFound)
        form.translate();
    if (!fileMessage.isEmpty()) {
        // Not modal and not waited for: the editor is usable beside it.
        auto *box = new QMessageBox(QMessageBox::Warning, form.windowTitle(), fileMessage, QMessageBox::Ok, &form);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setModal(false);
        box->show();
    }
    if (request.ExitWhenShown) {
        // A platform that never paints (none known) still ends the check.
        QTimer::singleShot(10000, &app, &QCoreApplication::quit);
    }
    return QApplication::exec();
}
