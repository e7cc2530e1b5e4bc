#include "startup/command_line.h"

#include <QCommandLineParser>
#include <QFile>
#include <QFileInfo>

namespace {

const QString kExitWhenShown = QStringLiteral("exit-when-shown");

} // namespace

QString ProgramVersion()
{
    return QStringLiteral(PALIX_VERSION);
}

void AddCommandLineOptions(QCommandLineParser &parser)
{
    parser.setApplicationDescription(QStringLiteral("Edits the toolbars of the KOR application suite."));
    parser.addHelpOption();
    parser.addVersionOption();
    QCommandLineOption exitWhenShown(kExitWhenShown,
                                     QStringLiteral("Quit as soon as the window has been drawn."));
    exitWhenShown.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(exitWhenShown);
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
    if (files.size() > 1)
        request.Error = QStringLiteral("Only one toolbar file can be shown; %1 were given.").arg(files.size());
    else if (files.size() == 1 && !files.first().isEmpty())
        request.ToolbarFile = QFileInfo(files.first()).absoluteFilePath();
    return request;
}

QString ToolbarFileProblem(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return QStringLiteral("it does not exist");
    // Only regular files: opening a pipe or a device could wait for ever.
    if (!info.isFile())
        return QStringLiteral("it is not a regular file");
    if (info.suffix().compare(QStringLiteral("def"), Qt::CaseInsensitive) != 0)
        return QStringLiteral("it is not a toolbar definition file (.def)");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return file.errorString();
    return {};
}
