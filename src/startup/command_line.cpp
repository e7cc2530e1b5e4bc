// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "startup/command_line.h"

#include "platform/file_names.h"

#include <QCoreApplication>
#include <QCommandLineParser>
#include <QFile>
#include <QFileInfo>

namespace {

const QString kExitWhenShown = QStringLiteral("exit-when-shown");
const QString kCheck = QStringLiteral("check");
const QString kJson = QStringLiteral("json");
const QString kRepair = QStringLiteral("repair");
const QString kRepairWith = QStringLiteral("repair-with");
const QString kFormat = QStringLiteral("format");
const QString kQuiet = QStringLiteral("quiet");
const QString kExplain = QStringLiteral("explain");

} // namespace

QString ProgramVersion()
{
    return QStringLiteral(PALIX_VERSION);
}

void AddCommandLineOptions(QCommandLineParser &parser)
{
    parser.setApplicationDescription(
        QStringLiteral("Edits the toolbars of the KOR application suite.\n\n"
                       "Exit status of --check, --export and --import: 0 when clean or done; 1 when problems of "
                       "severity error were found, or the operation failed; 2 when the command line itself is wrong "
                       "(an unknown option, a missing or extra argument)."));
    parser.addHelpOption();
    parser.addVersionOption();
    QCommandLineOption exitWhenShown(kExitWhenShown,
                                     QStringLiteral("Quit as soon as the window has been drawn."));
    exitWhenShown.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(exitWhenShown);
    parser.addOption({kCheck, QStringLiteral("Check the toolbars of the folders and definition files given (default: "
                                             "the shown folder) and print one line per problem.")});
    parser.addOption({kJson, QStringLiteral("With --check: print one JSON object per line (--format=json).")});
    parser.addOption({kFormat,
                      QStringLiteral("With --check: text (one line per problem, the default), json (one JSON object "
                                     "per line) or sarif (one SARIF 2.1.0 log, for code scanning)."),
                      QStringLiteral("FORMAT")});
    parser.addOption({kQuiet, QStringLiteral("With --check: print errors only, and no summary.")});
    parser.addOption({kExplain,
                      QStringLiteral("Print what a kind of problem means and what to do about it (ID as --check "
                                     "prints it, such as strip-truncated)."),
                      QStringLiteral("ID")});
    parser.addOption({kRepair, QStringLiteral("With --check: first make the safe repairs (recover-save, make-strip, "
                                              "grow-strip).")});
    parser.addOption({kRepairWith,
                      QStringLiteral("With --check: also make these repairs (set-num, renumber), comma-separated."),
                      QStringLiteral("REPAIRS")});
    parser.addOption(QCommandLineOption(
        QStringLiteral("export"),
        QStringLiteral("palix --export FILE.def OUT.kortb: writes the toolbar FILE.def and its strip as one "
                       "file, OUT.kortb.")));
    parser.addOption(QCommandLineOption(
        QStringLiteral("import"),
        QStringLiteral("palix --import IN.kortb [FOLDER]: adds the toolbar in IN.kortb to FOLDER (default: the "
                       "active toolbar's folder, else the toolbar folder) under a free name and prints its "
                       "definition file.")));
    parser.addPositionalArgument(
        QStringLiteral("FILE"),
        QStringLiteral("A toolbar definition file (.def) to show; its folder becomes the shown folder."),
        QStringLiteral("[FILE]"));
}

bool AsksForHelpOrVersion(const QStringList &arguments)
{
    static const QStringList names{QStringLiteral("-h"), QStringLiteral("--help"), QStringLiteral("-?"),
                                   QStringLiteral("--help-all"), QStringLiteral("-v"),
                                   QStringLiteral("--version")};
    // Everything after "--" is a file name.
    for (qsizetype i = 1; i < arguments.size() && arguments[i] != QStringLiteral("--"); ++i) {
        if (names.contains(arguments[i]))
            return true;
    }
    return false;
}

bool AsksForCheck(const QStringList &arguments)
{
    for (qsizetype i = 1; i < arguments.size() && arguments[i] != QStringLiteral("--"); ++i) {
        if (arguments[i] == QStringLiteral("--check") || arguments[i] == QStringLiteral("--explain")
            || arguments[i].startsWith(QStringLiteral("--explain=")))
            return true;
    }
    return false;
}

bool AsksForArchiveCommand(const QStringList &arguments)
{
    // As above: everything after "--" is a file name.
    for (qsizetype i = 1; i < arguments.size() && arguments[i] != QStringLiteral("--"); ++i) {
        if (arguments[i] == QStringLiteral("--export") || arguments[i] == QStringLiteral("--import"))
            return true;
    }
    return false;
}

CommandLineRequest ReadCommandLine(const QCommandLineParser &parser)
{
    CommandLineRequest request;
    request.ExitWhenShown = parser.isSet(kExitWhenShown);
    const QStringList files = parser.positionalArguments();
    request.Check = parser.isSet(kCheck);
    request.Json = parser.isSet(kJson);
    request.Format = parser.value(kFormat);
    request.Quiet = parser.isSet(kQuiet);
    request.Explain = parser.value(kExplain);
    for (const QString &names : parser.values(kRepairWith))
        request.RepairWith += names.split(u',', Qt::SkipEmptyParts);
    request.Repair = parser.isSet(kRepair) || parser.isSet(kRepairWith);
    if (request.Check || parser.isSet(kExplain)) {
        request.CheckPaths = files;
        return request;
    }
    for (const QString &option : {kJson, kRepair, kRepairWith, kFormat, kQuiet}) {
        if (parser.isSet(option)) {
            request.Error = QStringLiteral("--%1 is used with --check only.").arg(option);
            return request;
        }
    }
    if (files.size() > 1)
        request.Error = QStringLiteral("Only one toolbar file can be shown; %1 were given.").arg(files.size());
    else if (files.size() == 1 && !files.first().isEmpty())
        // As it is spelled on disk: file names match regardless of case.
        request.ToolbarFile = resolveCasePath(QFileInfo(files.first()).absoluteFilePath());
    return request;
}

QString ToolbarFileProblem(const QString &path)
{
    const QFileInfo info(resolveCasePath(path));
    if (!info.exists())
        return QCoreApplication::translate("Reason", "it does not exist", "TBMD00101");
    // Only regular files: opening a pipe or a device could wait for ever.
    if (!info.isFile())
        return QCoreApplication::translate("Reason", "it is not a regular file", "TBMD00102");
    if (info.suffix().compare(QStringLiteral("def"), Qt::CaseInsensitive) != 0)
        return QCoreApplication::translate("Reason", "it is not a toolbar definition file (.def)", "TBMD00103");
    QFile file(info.filePath());
    if (!file.open(QIODevice::ReadOnly))
        return file.errorString();
    return {};
}
