// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "doctor/check_command.h"
#include "doctor/toolbar_repair.h"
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

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <cstdlib>

namespace {

QList<QByteArray> rawArguments(int argc, char *argv[])
{
    QList<QByteArray> list;
    for (int i = 0; i < argc; ++i)
        list << QByteArray(argv[i]);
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

// The text of a message of the command line: the message pool's when the
// settings name one, else the English text.
QString commandLineText(const QString &id, const QString &english, const QStringList &arguments = {})
{
    StartupValues values;
    return FillArguments(ReadStartupValues(values) ? GetMessageText(values, id, english) : english, arguments);
}

void printToStandardError(const QString &line)
{
    const QByteArray bytes = line.toLocal8Bit() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
}

// "palix: MESSAGE" and the line that points at --help; never the whole help.
int usageError(const CommandLineRequest &request)
{
    printToStandardError(QStringLiteral("palix: ")
                         + commandLineText(request.ErrorId, request.ErrorTemplate, request.ErrorArguments));
    printToStandardError(commandLineText(QLatin1String(TryHelpId), QLatin1String(TryHelpText)));
    return ExitUsage;
}

// What --help and --version printed must have reached its reader: a full
// disk or a closed pipe is a failure, said on standard error.
int finishOutput()
{
    if (std::fflush(stdout) == 0 && !std::ferror(stdout))
        return ExitDone;
    const QString reason = QString::fromLocal8Bit(std::strerror(errno));
    printToStandardError(QStringLiteral("palix: ")
                         + commandLineText(QStringLiteral("TBMD00766"),
                                           QStringLiteral("the output could not be written: %1"), {reason}));
    return ExitFailed;
}

// The help: the options as the parser lists them (with --help-all, the
// window toolkit's options that are passed on to it), then the exit
// statuses.
int printHelp(const QCommandLineParser &parser, bool all)
{
    const QString toolkit
        = all ? commandLineText(QStringLiteral("TBMD00765"),
                                QStringLiteral("Options of the window toolkit, passed on to it:\n"
                                               "  -platform NAME, -platformpluginpath FOLDER, -platformtheme NAME,\n"
                                               "  -plugin NAME, -qwindowgeometry GEOMETRY, -qwindowicon FILE,\n"
                                               "  -qwindowtitle TITLE, -session NAME, -style NAME, -stylesheet FILE,\n"
                                               "  -display NAME, -geometry GEOMETRY, -name NAME, -title TITLE,\n"
                                               "  -visual NAME, -reverse, -widgetcount, -nograb, -dograb, -sync\n"))
                  + u'\n'
              : QString();
    const QString text = parser.helpText() + u'\n' + toolkit
                         + commandLineText(QStringLiteral("TBMD00762"),
                                           QStringLiteral("Exit status:\n"
                                                          "  0  done: the window was closed, the command did what it\n"
                                                          "     was asked, or the check found no errors\n"
                                                          "  1  the command failed, or the check found errors\n"
                                                          "  2  the command line cannot be used (a usage error)\n"));
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    return finishOutput();
}

// True when Qt has a platform to show the window on: one named by
// QT_QPA_PLATFORM or -platform, or a display server named by the
// environment. Without one, QApplication would abort.
bool hasDisplay(const QStringList &arguments)
{
    for (const char *name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
        if (!qEnvironmentVariableIsEmpty(name))
            return true;
    }
    for (qsizetype i = 1; i < arguments.size() && arguments[i] != QStringLiteral("--"); ++i) {
        if ((arguments[i] == QStringLiteral("-platform") && i + 1 < arguments.size())
            || arguments[i].startsWith(QStringLiteral("-platform=")))
            return true;
    }
    return false;
}

} // namespace

// Start-up: read the whole command line before anything else, so that a
// usage error, --help, --version, --check, --export, --import, --merge,
// --history and --restore need no display; then place the settings and the data, read the active toolbar
// (or the one the command line names), show the editor (its load sequence
// runs as it is built), translate its texts when a message pool was found,
// import an archive the command line names, and run the window's events
// until it is closed.
int main(int argc, char *argv[])
{
    StartupStep("main");
    QCommandLineParser parser;
    AddCommandLineOptions(parser);
    QStringList arguments;
    CommandLineRequest request;
    if (DecodeArguments(rawArguments(argc, argv), &arguments, &request)) {
        QStringList repairNames;
        for (const RepairKindInfo &info : RepairKinds())
            repairNames.append(QLatin1String(info.name));
        request = ParseCommandLine(parser, WithoutToolkitOptions(arguments), repairNames);
    }

    if (!request.Error.isEmpty() || request.Task != CommandLineTask::ShowWindow) {
        // No window: a core application only, which needs no display.
        QCoreApplication core(argc, argv);
        setApplicationNames();
        if (!request.Error.isEmpty())
            return usageError(request);
        switch (request.Task) {
        case CommandLineTask::Help:
        case CommandLineTask::HelpAll:
            return printHelp(parser, request.Task == CommandLineTask::HelpAll);
        case CommandLineTask::Version:
            std::printf("%s %s\n", qPrintable(QCoreApplication::applicationName()), qPrintable(ProgramVersion()));
            return finishOutput();
        case CommandLineTask::Check:
            // The folder check prints its report.
            return RunCheckCommand(parser, WithoutToolkitOptions(arguments));
        case CommandLineTask::Export:
        case CommandLineTask::Import:
            return RunArchiveCommand(parser, WithoutToolkitOptions(arguments));
        case CommandLineTask::Merge:
        case CommandLineTask::History:
        case CommandLineTask::Restore:
            // They work on files alone.
            return RunVersionCommand(parser);
        case CommandLineTask::ShowWindow:
            break;
        }
    }
    if (!hasDisplay(arguments)) {
        printToStandardError(QStringLiteral("palix: ")
                             + commandLineText(QStringLiteral("TBMD00763"),
                                               QStringLiteral("there is no display to show the window on (neither "
                                                              "DISPLAY nor WAYLAND_DISPLAY is set)")));
        return ExitFailed;
    }

    QApplication app(argc, argv);
    StartupStep("application");
    setApplicationNames();

    StartupValues values;
    ToolbarArrays arrays;
    if (!ReadStartupValues(values)) {
        // No data folder means no message pool either: the lookup gives the
        // English text, as for every other message without a pool.
        QMessageBox::critical(nullptr, QStringLiteral("PALIX"),
                              GetMessageText(values, QStringLiteral("TBMX00904"),
                                             QStringLiteral("No data folder can be found: neither XDG_DATA_HOME "
                                                            "nor HOME names an absolute folder.")));
        return ExitFailed;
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
    // An archive the file manager opened with the program: imported as the
    // first thing the window's events do, so that a refusal is a message
    // over the window, and a quit (a start-up check's) ends its box too.
    if (!request.ArchiveFile.isEmpty()) {
        const QString archive = request.ArchiveFile;
        QTimer::singleShot(0, &form, [&form, archive] { form.importArchive(archive); });
    }
    return QApplication::exec();
}
