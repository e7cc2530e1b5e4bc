// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "startup/command_line.h"

#include "platform/file_names.h"

#include <QCoreApplication>
#include <QCommandLineParser>
#include <QFile>
#include <QFileInfo>

namespace {

// Option names without their dashes, as the parser wants them. The lists further down copy these
// strings while the program starts, and objects in one source file are initialised from top to
// bottom, so the names must stay above the lists. AddCommandLineOptions spells "export" and
// "import" out again; those must match kExport and kImport.
const QString kExitWhenShown = QStringLiteral("exit-when-shown");
const QString kCheck = QStringLiteral("check");
const QString kJson = QStringLiteral("json");
const QString kRepair = QStringLiteral("repair");
const QString kRepairWith = QStringLiteral("repair-with");
const QString kFormat = QStringLiteral("format");
const QString kQuiet = QStringLiteral("quiet");
const QString kExplain = QStringLiteral("explain");
const QString kExport = QStringLiteral("export");
const QString kImport = QStringLiteral("import");
const QString kMerge = QStringLiteral("merge");
const QString kHistory = QStringLiteral("history");
const QString kRestore = QStringLiteral("restore");

// Marks the request as not usable: the English text, filled, for those who
// print it as it is, and the id, the text and its arguments for a
// translation.
void setError(CommandLineRequest &request, const char *id, const char *english, const QStringList &arguments = {})
{
    // All four fields are written together, so a second call replaces the first error completely.
    // Task is left alone and may already be set, so a request must be tested for a non-empty Error
    // before its Task is acted on.
    request.ErrorId = QLatin1String(id);
    request.ErrorTemplate = QLatin1String(english);
    request.ErrorArguments = arguments;
    request.Error = FillArguments(request.ErrorTemplate, arguments);
}

// The window toolkit's options that take a value (-style NAME or
// -style=NAME) and those that take none. The application object removes
// them from the arguments it is given.
const QStringList kToolkitValueOptions{
    QStringLiteral("platform"), QStringLiteral("platformpluginpath"), QStringLiteral("platformtheme"),
    QStringLiteral("plugin"),   QStringLiteral("qwindowgeometry"),    QStringLiteral("qwindowicon"),
    QStringLiteral("qwindowtitle"), QStringLiteral("session"),        QStringLiteral("style"),
    QStringLiteral("stylesheet"), QStringLiteral("display"),          QStringLiteral("geometry"),
    QStringLiteral("name"),     QStringLiteral("title"),              QStringLiteral("visual")};
// These are dropped alone, without the argument after them: "-sync main.def" leaves "main.def" in
// place. A flag listed among the value options would swallow the file name.
const QStringList kToolkitFlags{QStringLiteral("reverse"), QStringLiteral("widgetcount"), QStringLiteral("nograb"),
                                QStringLiteral("dograb"), QStringLiteral("sync")};

// How an unknown option was spelled on the command line: "-x" for a
// one-letter name, else "--name".
QString spelledOption(const QString &name)
{
    return (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
}

// The options that take a value.
const QStringList kValueOptions{kRepairWith, kFormat, kExplain};
// The options that go with --check only.
const QStringList kCheckOptions{kJson, kRepair, kRepairWith, kFormat, kQuiet};

// The option of a failed parse that is not unknown: the one given a value
// it does not take (--check=x), or the one whose value is missing (the
// last argument: --repair-with, --format, --explain).
void setValueError(CommandLineRequest &request, const QStringList &arguments, const QCommandLineParser &parser)
{
    // Starts at 1 because the first argument is the program's name, and stops at "--" because
    // whatever follows it is a file name, even "--check=x".
    for (qsizetype i = 1; i < arguments.size() && arguments[i] != QStringLiteral("--"); ++i) {
        const QString &argument = arguments[i];
        if (!argument.startsWith(QStringLiteral("--")) || !argument.contains(u'='))
            continue;
        // The name between the dashes and the first "=": in "--check=x" the "=" is at 7, so mid(2,
        // 5) gives "check".
        const QString name = argument.mid(2, argument.indexOf(u'=') - 2);
        // The caller comes here only when the parser found no unknown option, so a name missing
        // from this list is a known option that was wrongly given a value.
        if (!kValueOptions.contains(name)) {
            setError(request, "TBMD00752", "the option '%1' takes no value", {QStringLiteral("--") + name});
            return;
        }
    }
    // Only the last argument can lack its value: the parser takes whatever comes next as the
    // value, so in "--format --json" the format is "--json" and the parse does not fail for it.
    for (qsizetype i = 1; i < arguments.size() && arguments[i] != QStringLiteral("--"); ++i) {
        if (arguments[i].startsWith(QStringLiteral("--")) && kValueOptions.contains(arguments[i].mid(2))
            && i + 1 == arguments.size()) {
            setError(request, "TBMD00751", "the option '%1' needs a value", {arguments[i]});
            return;
        }
    }
    // Any other refusal of the parser, in its own words.
    setError(request, "TBMD00758", "%1", {parser.errorText()});
}

} // namespace

QString ProgramVersion()
{
    // PALIX_VERSION must be a macro that expands to a string literal, because QStringLiteral
    // builds the string at compile time.
    return QStringLiteral(PALIX_VERSION);
}

// Has to run on the parser before anything is parsed, since an option not added here is refused as
// unknown. A new option that belongs to --check also goes into kCheckOptions, and one that is a
// task of its own into the task list in ParseCommandLine; otherwise wrong combinations are not
// noticed.
void AddCommandLineOptions(QCommandLineParser &parser)
{
    // The exit statuses, one rule for every use, end the help (main).
    parser.setApplicationDescription(QStringLiteral("Edits the toolbars of the KOR application suite."));
    // Adds --help-all along with --help; ParseCommandLine asks for both by name, and for the
    // "version" added next.
    parser.addHelpOption();
    parser.addVersionOption();
    QCommandLineOption exitWhenShown(kExitWhenShown,
                                     QStringLiteral("Quit as soon as the window has been drawn."));
    // Hidden options are still parsed as usual; only the help text leaves them out.
    exitWhenShown.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(exitWhenShown);
    parser.addOption({kCheck, QStringLiteral("Check the toolbars of the folders and definition files given (default: "
                                             "the shown folder) and print one line per problem.")});
    parser.addOption({kJson, QStringLiteral("With --check: print one JSON object per line (--format=json).")});
    // The last string, the value's name, is what makes an option take a value. Each option
    // declared this way must also be in kValueOptions, or setValueError would say of "--format=x"
    // that it takes no value.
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
    // Declared without a value, as are --import, --merge, --history and --restore: the file names
    // stay positional arguments, and ParseCommandLine counts them for each task.
    parser.addOption(QCommandLineOption(
        QStringLiteral("export"),
        QStringLiteral("palix --export FILE.def OUT.kortb: writes the toolbar FILE.def and its strip as one "
                       "file, OUT.kortb.")));
    parser.addOption(QCommandLineOption(
        QStringLiteral("import"),
        QStringLiteral("palix --import IN.kortb [FOLDER]: adds the toolbar in IN.kortb to FOLDER (default: the "
                       "active toolbar's folder, else the toolbar folder) under a free name and prints its "
                       "definition file.")));
    parser.addOption({kMerge, QStringLiteral("palix --merge BASE.def MINE.def THEIRS.def OUT.def: merges the changes "
                                             "MINE and THEIRS made to BASE into OUT; exits 1 with the conflicts "
                                             "listed and nothing written when both changed a part differently.")});
    parser.addOption({kHistory, QStringLiteral("palix --history FILE.def | FOLDER: lists the kept versions of a "
                                               "toolbar, newest first, or a folder's toolbars that are gone but have "
                                               "versions.")});
    parser.addOption({kRestore, QStringLiteral("palix --restore FILE.def VERSION: puts a kept version of the toolbar "
                                               "back (the pair it replaces is kept too).")});
    // This only describes the argument in the help. The parser accepts any number of files; the
    // limit of one is kept by ReadCommandLine.
    parser.addPositionalArgument(
        QStringLiteral("FILE"),
        QStringLiteral("A toolbar definition file (.def) to show; its folder becomes the shown folder. Or a "
                       "toolbar archive (.kortb) to import into the shown folder and show."),
        QStringLiteral("[FILE]"));
}

// Meant to run before the parse, because the parser does not know the toolkit's options and would
// refuse them.
QStringList WithoutToolkitOptions(const QStringList &arguments)
{
    QStringList kept;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        // The program's name is kept whatever it looks like. From "--" on, everything is kept
        // including the "--" itself, so a file named "-style" can still be given after it.
        if (i == 0 || argument == QStringLiteral("--")) {
            kept += i == 0 ? arguments.mid(0, 1) : arguments.mid(i);
            if (i > 0)
                break;
            continue;
        }
        // One dash only: "--style" is no option of the toolkit's.
        const bool oneDash = argument.size() > 1 && argument[0] == u'-' && argument[1] != u'-';
        // Cut at the first "=", so "-style=fusion" and "-style" both give "style". The name is
        // empty for anything without a single leading dash, and such an argument is kept.
        const QString name = oneDash ? argument.mid(1).section(u'=', 0, 0) : QString();
        if (oneDash && kToolkitFlags.contains(name))
            continue;
        if (oneDash && kToolkitValueOptions.contains(name)) {
            if (argument.contains(u'='))
                continue;
            // Without its value it stays, for the parser to refuse.
            if (i + 1 < arguments.size()) {
                // Skipped without a look at it: "-style fusion main.def" loses two arguments and
                // keeps "main.def".
                ++i; // its value
                continue;
            }
        }
        kept += argument;
    }
    return kept;
}

// Goes over the text once and never over what it inserts, so a file named "a%2.def" appears as it
// is, where chained arg() calls would fill its "%2" as well. Only one digit counts: "%10" is the
// first argument followed by "0".
QString FillArguments(const QString &text, const QStringList &arguments)
{
    QString out;
    out.reserve(text.size() + 32);
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'%' && i + 1 < text.size() && text[i + 1] >= u'1' && text[i + 1] <= u'9') {
            // "%1" stands for index 0 and "%9" for index 8. A number with no argument behind it
            // falls through and stays in the text as written.
            const qsizetype n = text[i + 1].unicode() - u'1';
            if (n < arguments.size()) {
                out += arguments[n];
                ++i;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

// On failure the list holds just the arguments before the bad one, so it is of use only when the
// result is true. The request is touched only on failure.
bool DecodeArguments(const QList<QByteArray> &raw, QStringList *arguments, CommandLineRequest *request)
{
    arguments->clear();
    for (const QByteArray &bytes : raw) {
        const QString text = QFile::decodeName(bytes);
        // Decoding replaces bytes that are no text, so they do not survive the way back: in UTF-8
        // a lone byte FF becomes U+FFFD, which encodes as EF BF BD. Such a name would point at a
        // different file.
        if (QFile::encodeName(text) != bytes) {
            setError(*request, "TBMD00764", "'%1' is not text in this system's character set (UTF-8), so no file "
                     "of that name can be opened", {text});
            return false;
        }
        *arguments += text;
    }
    return true;
}

// The steps run from the general to the particular: a failed parse, help and version, two tasks at
// once, the tasks that take files, and last the check or the window through ReadCommandLine. The
// first error found ends the work. An empty repairNames switches the test of repair names off.
CommandLineRequest ParseCommandLine(QCommandLineParser &parser, const QStringList &arguments,
                                    const QStringList &repairNames)
{
    CommandLineRequest request;
    if (!parser.parse(arguments)) {
        const QStringList unknown = parser.unknownOptionNames();
        // A toolkit option that takes a value is left in place only when
        // its value is missing (WithoutToolkitOptions).
        for (qsizetype i = 1; i < arguments.size() && arguments[i] != QStringLiteral("--"); ++i) {
            // Looked for before the unknown options, because the parser by default reads one dash
            // as a row of one-letter options: "palix -style" would be refused as unknown option
            // '-s' instead of as a missing value.
            if (arguments[i].startsWith(u'-') && kToolkitValueOptions.contains(arguments[i].mid(1))) {
                setError(request, "TBMD00751", "the option '%1' needs a value", {arguments[i]});
                return request;
            }
        }
        if (!unknown.isEmpty())
            setError(request, "TBMD00750", "unknown option '%1'", {spelledOption(unknown.first())});
        else
            setValueError(request, arguments, parser);
        return request;
    }
    // Help and version come before the tests on tasks and file counts, so "--export --help" shows
    // the help instead of complaining about missing files.
    if (parser.isSet(QStringLiteral("help-all"))) {
        request.Task = CommandLineTask::HelpAll;
        return request;
    }
    if (parser.isSet(QStringLiteral("help"))) {
        request.Task = CommandLineTask::Help;
        return request;
    }
    if (parser.isSet(QStringLiteral("version"))) {
        request.Task = CommandLineTask::Version;
        return request;
    }
    // Collected in the order of this list, not that of the command line: "--export --check" is
    // reported as "--check and --export". With three or more tasks the message names the first
    // two.
    QStringList tasks;
    for (const QString &option : {kCheck, kExplain, kExport, kImport, kMerge, kHistory, kRestore}) {
        if (parser.isSet(option))
            tasks += QStringLiteral("--") + option;
    }
    // The check's command answers --explain beside --check too.
    if (tasks.contains(QStringLiteral("--check")))
        tasks.removeAll(QStringLiteral("--explain"));
    if (tasks.size() > 1) {
        setError(request, "TBMD00753", "%1 and %2 cannot be given together", tasks.mid(0, 2));
        return request;
    }
    // --explain needs no test in here: beside one of these tasks it has already been refused as a
    // second task.
    if (parser.isSet(kMerge) || parser.isSet(kHistory) || parser.isSet(kRestore)) {
        for (const QString &option : kCheckOptions) {
            if (parser.isSet(option)) {
                setError(request, "TBMD00754", "--%1 is used with --check only", {option});
                return request;
            }
        }
        // The names are counted here but not copied into the request; the parser goes on holding
        // them.
        const QStringList files = parser.positionalArguments();
        if (parser.isSet(kMerge)) {
            request.Task = CommandLineTask::Merge;
            // The count must be tested first: files[3] in the branch below exists only when there
            // are four names.
            if (files.size() != 4)
                setError(request, "TBMD00767",
                         "--merge takes four definition files: palix --merge BASE.def MINE.def THEIRS.def OUT.def");
            // OUT must be a definition file: a slip of the fingers never
            // writes a strip over something else.
            else if (QFileInfo(files[3]).suffix().compare(QStringLiteral("def"), Qt::CaseInsensitive) != 0)
                setError(request, "TBMD00768", "the merged toolbar's name must end in .def: %1", {files[3]});
        } else if (parser.isSet(kHistory)) {
            request.Task = CommandLineTask::History;
            if (files.size() != 1)
                setError(request, "TBMD00769",
                         "--history takes a definition file or a folder: palix --history FILE.def | FOLDER");
        } else {
            request.Task = CommandLineTask::Restore;
            // Only the number of arguments is tested; whether the version exists is not looked at
            // here.
            if (files.size() != 2)
                setError(request, "TBMD00770",
                         "--restore takes a definition file and a version: palix --restore FILE.def VERSION");
        }
        return request;
    }
    // Unlike the three tasks above, these two hand their file names on in the request, and they do
    // so even when the count is wrong.
    if (parser.isSet(kExport) || parser.isSet(kImport)) {
        for (const QString &option : kCheckOptions) {
            if (parser.isSet(option)) {
                setError(request, "TBMD00754", "--%1 is used with --check only", {option});
                return request;
            }
        }
        request.ArchiveArguments = parser.positionalArguments();
        const QStringList &files = request.ArchiveArguments;
        if (parser.isSet(kExport)) {
            request.Task = CommandLineTask::Export;
            if (files.size() != 2)
                setError(request, "TBMD00756",
                         "--export takes a definition file and an archive: palix --export FILE.def OUT.kortb");
            // The suffix keeps a slip of the fingers (the definition named
            // twice) from writing an archive over a toolbar's file.
            else if (!IsArchiveName(files[1]))
                setError(request, "TBMD00757", "the archive's name must end in .kortb: %1", {files[1]});
        } else {
            request.Task = CommandLineTask::Import;
            if (files.isEmpty() || files.size() > 2)
                setError(request, "TBMD00755",
                         "--import takes an archive and, if wanted, a folder: palix --import IN.kortb [FOLDER]");
        }
        return request;
    }
    // What is left is a check, an explanation or opening the window. The tasks above return before
    // this point, so fields that only ReadCommandLine fills, such as ExitWhenShown, keep their
    // initial values for them.
    const CommandLineRequest read = ReadCommandLine(parser);
    request = read;
    if (!read.Error.isEmpty())
        return request;
    // --explain ID is answered by the folder check's command as well.
    if (request.Check || parser.isSet(kExplain)) {
        // Check stays false in the request when only --explain was given, which tells the two uses
        // of this task apart.
        request.Task = CommandLineTask::Check;
        if (!repairNames.isEmpty()) {
            for (const QString &name : std::as_const(request.RepairWith)) {
                // Trimmed for the comparison only: "set-num, renumber" in quotes is split into
                // "set-num" and " renumber", and the request keeps the blank.
                if (!repairNames.contains(name.trimmed())) {
                    setError(request, "TBMD00760", "there is no repair '%1'; the repairs are: %2",
                             {name, repairNames.join(QStringLiteral(", "))});
                    break;
                }
            }
        }
    }
    return request;
}

bool IsArchiveName(const QString &path)
{
    // Goes by the name alone, so it also works for an archive that does not exist yet.
    return QFileInfo(path).suffix().compare(QStringLiteral("kortb"), Qt::CaseInsensitive) == 0;
}

CommandLineRequest ReadCommandLine(const QCommandLineParser &parser)
{
    CommandLineRequest request;
    request.ExitWhenShown = parser.isSet(kExitWhenShown);
    const QStringList files = parser.positionalArguments();
    request.Check = parser.isSet(kCheck);
    request.Json = parser.isSet(kJson);
    // Empty when the option was not given, since it has no default value. What was given is not
    // checked here.
    request.Format = parser.value(kFormat);
    request.Quiet = parser.isSet(kQuiet);
    request.Explain = parser.value(kExplain);
    // The option may be repeated and each use may hold several names: "--repair-with=set-num
    // --repair-with=renumber," gives two, as the empty part after the comma is dropped.
    for (const QString &names : parser.values(kRepairWith))
        request.RepairWith += names.split(u',', Qt::SkipEmptyParts);
    // Naming extra repairs turns the ordinary ones on as well; --repair need not be given beside
    // --repair-with.
    request.Repair = parser.isSet(kRepair) || parser.isSet(kRepairWith);
    // Here the positional arguments are paths to check, in any number, including none. Returning
    // now keeps the tests for check-only options and for a single file to requests that open the
    // window.
    if (request.Check || parser.isSet(kExplain)) {
        request.CheckPaths = files;
        return request;
    }
    for (const QString &option : {kJson, kRepair, kRepairWith, kFormat, kQuiet}) {
        if (parser.isSet(option)) {
            setError(request, "TBMD00754", "--%1 is used with --check only", {option});
            return request;
        }
    }
    if (files.size() > 1) {
        setError(request, "TBMD00761", "only one file can be opened; %1 were given", {QString::number(files.size())});
    } else if (files.size() == 1 && !files.first().isEmpty()) {
        // As it is spelled on disk: file names match regardless of case.
        const QString path = resolveCasePath(QFileInfo(files.first()).absoluteFilePath());
        (IsArchiveName(path) ? request.ArchiveFile : request.ToolbarFile) = path;
    }
    return request;
}

// An empty result means the file can be shown; otherwise it is the reason, worded to follow the
// file's name. The order matters: the type is tested before the file is opened.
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
    // Opened only to learn whether it can be read. Nothing is read, and the file is closed again
    // when the function returns.
    QFile file(info.filePath());
    if (!file.open(QIODevice::ReadOnly))
        return file.errorString();
    return {};
}
