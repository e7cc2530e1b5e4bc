// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

// --merge, --history and --restore: reading the toolbars named, merging or
// listing, and writing a toolbar's pair as a save does (the pair replaced is
// kept in the history first).

#include "history/version_commands.h"

#include "editor/model/toolbar_merge.h"
#include "notify/toolbar_manager.h"
#include "platform/file_group.h"
#include "platform/file_names.h"
#include "startup/command_line.h"
#include "startup/startup.h"
#include "toolbars/bmp_file.h"
#include "toolbars/toolbar_file.h"
#include "toolbars/toolbar_history.h"
#include "toolbars/toolbar_strip.h"

#include <QCommandLineParser>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace {

// RunVersionCommand picks one of three run functions, and each checks its argument count, works on
// absolute paths and returns the exit status. Merging and restoring both end in writePair, so they
// share the history keeping and the notice to the toolbar manager; listing never goes there. No
// changing state is held between calls. Problems come back as text in an error string, which fail
// prints to standard error, while say prints results to standard output.
const QString kMerge = QStringLiteral("merge");
const QString kHistory = QStringLiteral("history");
const QString kRestore = QStringLiteral("restore");

// Hands back the status it was given, so that a caller can report and leave in one return
// statement. writePair also uses it for a mere note and ignores the result.
int fail(int status, const QString &message)
{
    std::fprintf(stderr, "palix: %s\n", message.toLocal8Bit().constData());
    return status;
}

void say(const QString &line)
{
    std::printf("%s\n", line.toLocal8Bit().constData());
}

// A relative name is taken from the current directory first. runRestore passes this path on to
// writePair, which compares it as text with the configured active toolbar's path.
QString absolute(const QString &path)
{
    return resolveCasePath(QFileInfo(path).absoluteFilePath());
}

QString shownTime(const QDateTime &time)
{
    return time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// Replaces the toolbar's pair with these bytes, the pair it replaces kept
// in the history first; a note when that could not be kept.
bool writePair(const QString &definitionPath, const QByteArray &definition, const std::optional<QByteArray> &strip,
               const QString &replacedBy, QString *error)
{
    QList<std::pair<QString, QByteArray>> files;
    // Without a strip the group holds the definition alone, so no strip file is among those
    // replaced.
    if (strip)
        files.append({resolveCasePath(StripPathOfDefinition(definitionPath)), *strip});
    files.append({definitionPath, definition});
    HistoryKeep kept;
    ReplaceOptions options;
    // The hook is given the address of kept, which must therefore outlive ReplaceFilesTogether;
    // its error is looked at only after that call.
    options.beforeReplace = HistoryHook(replacedBy, &kept);
    const FileGroupWrite written = ReplaceFilesTogether(files, options);
    if (!written.written) {
        *error = written.failedFile + QStringLiteral(": ") + written.error;
        return false;
    }
    // A history that could not be kept does not fail the command: the new pair is already in
    // place, so the note is printed and the result is still true.
    if (!kept.error.isEmpty())
        fail(VersionCommandDone, QStringLiteral("note: the version replaced could not be kept in the history: %1")
                                     .arg(kept.error));
    // Like a save: the toolbar manager picks up the host's active toolbar.
    StartupValues values;
    // When the settings cannot be read nobody is notified, but the write still counts as done.
    if (ReadStartupValues(values) && definitionPath == values.ActiveToolbarPath)
        NotifyToolbarManager();
    return true;
}

QString quoted(const std::optional<ToolbarButton> &button)
{
    return button ? u'"' + button->definition + u'"' : QStringLiteral("(deleted)");
}

// The first three kinds carry their two sides as texts. Any other kind is about a button, whose
// sides are optional because one may have deleted it.
QString conflictLine(const MergeConflict &c)
{
    switch (c.kind) {
    case MergeConflict::Kind::Description:
        return QStringLiteral("the description: mine \"%1\", theirs \"%2\"").arg(c.mineText, c.theirsText);
    case MergeConflict::Kind::Visible:
        return QStringLiteral("VISIBLE: mine \"%1\", theirs \"%2\"").arg(c.mineText, c.theirsText);
    case MergeConflict::Kind::Help:
        return QStringLiteral("HELP: mine \"%1\", theirs \"%2\"").arg(c.mineText, c.theirsText);
    default:
        break;
    }
    // Positions count from zero, so position 0 is shown as button 1. Both definitions go in with a
    // single arg call, so a "%3" inside one of them is printed as it stands.
    QString line = QStringLiteral("button %1: mine %2, theirs %3").arg(c.position + 1).arg(quoted(c.mine), quoted(c.theirs));
    // Two sides can have the same definition and differ only in the picture; without this note
    // their line would show no difference.
    if (c.mine && c.theirs && c.mine->image != c.theirs->image)
        line += QStringLiteral(" (the pictures differ)");
    return line;
}

// All three inputs are read and every conflict is ruled out before anything is written, so a
// refused merge leaves OUT as it was.
int runMerge(const QStringList &files)
{
    if (files.size() != 4)
        return fail(VersionCommandUsage, QStringLiteral("--merge takes four definition files: "
                                                        "palix --merge BASE.def MINE.def THEIRS.def OUT.def"));
    // OUT must be a definition file: a slip of the fingers never writes a
    // strip over something else.
    if (QFileInfo(files[3]).suffix().compare(QStringLiteral("def"), Qt::CaseInsensitive) != 0)
        return fail(VersionCommandUsage, QStringLiteral("the merged toolbar's name must end in .def: %1").arg(files[3]));
    QList<ToolbarVersion> versions;
    // Only BASE, MINE and THEIRS are checked and read, in the order MergeToolbars takes them. OUT
    // is left out, as it need not exist yet.
    for (int i = 0; i < 3; ++i) {
        const QString problem = ToolbarFileProblem(files[i]);
        if (!problem.isEmpty())
            return fail(VersionCommandFailed, QStringLiteral("%1 cannot be merged: %2").arg(files[i], problem));
        versions.append(ToolbarVersionOfFiles(absolute(files[i])));
    }
    const ToolbarMerge merge = MergeToolbars(versions[0], versions[1], versions[2]);
    if (!merge.conflicts.isEmpty()) {
        std::fprintf(stderr, "palix: %lld conflicts; nothing was written:\n", qlonglong(merge.conflicts.size()));
        for (const MergeConflict &c : merge.conflicts)
            std::fprintf(stderr, "  %s\n", conflictLine(c).toLocal8Bit().constData());
        return VersionCommandFailed;
    }
    // No conflicts are left here, so SettleMerge is given nothing to settle them with.
    const ToolbarVersion merged = SettleMerge(merge, {}).version;
    // The files as the editor would save the toolbar.
    ToolbarModel model;
    model.reset(merged.header, merged.buttons);
    ToolbarArrays arrays;
    arrays.EditHeader = merged.header;
    // Must come before EditButtons is copied below, since nothing else here fills it.
    CollectPanel(model.panelTags(), arrays);
    arrays.ToolbarHeader = arrays.EditHeader;
    arrays.ButtonDefinitions = arrays.EditButtons;
    const QString out = absolute(files[3]);
    QByteArray definition;
    QString resolved;
    QString error;
    // writePair runs only once the definition's bytes exist, and it writes to the path
    // ToolbarFileBytes resolved. Either step leaves its reason in error.
    if (!ToolbarFileBytes(out, arrays, &definition, &resolved, &error)
        || !writePair(resolved, definition, EncodeBmp24(ComposeStrip(model.stripImages())),
                      QStringLiteral("palix --merge"), &error))
        return fail(VersionCommandFailed, QStringLiteral("%1 was not written: %2").arg(files[3], error));
    return VersionCommandDone;
}

QString versionLine(const HistoryVersion &v)
{
    const VersionSummary summary = SummaryOfVersion(v);
    // The free texts go in together in the last arg call, so a description containing "%5" is not
    // taken for a place to fill.
    return QStringLiteral("%1  %2  %3 buttons  %4  (replaced by %5, %6)")
        .arg(v.id, shownTime(v.time))
        .arg(summary.buttons)
        .arg(summary.description.isEmpty() ? QStringLiteral("(no description)") : summary.description, v.replacedBy,
             v.user);
}

int runHistory(const QStringList &files)
{
    if (files.size() != 1)
        return fail(VersionCommandUsage, QStringLiteral("--history takes a definition file or a folder: "
                                                        "palix --history FILE.def | FOLDER"));
    const QString path = absolute(files[0]);
    if (QFileInfo(path).isDir()) {
        // The folder's toolbars that are gone, with the versions kept.
        for (const GoneToolbar &gone : GoneToolbars(path)) {
            // first() needs a list that is not empty, and the line below calls this version the
            // newest, so both the presence and the order of versions matter.
            const VersionSummary summary = SummaryOfVersion(gone.versions.first());
            say(QStringLiteral("%1  %2 versions, the newest %3 (%4)")
                    .arg(gone.definitionPath)
                    .arg(gone.versions.size())
                    .arg(gone.versions.first().id, summary.description));
        }
        return VersionCommandDone;
    }
    // A toolbar with no kept versions prints nothing and still ends with the done status.
    for (const HistoryVersion &v : ToolbarVersions(path))
        say(versionLine(v));
    return VersionCommandDone;
}

int runRestore(const QStringList &files)
{
    if (files.size() != 2)
        return fail(VersionCommandUsage, QStringLiteral("--restore takes a definition file and a version: "
                                                        "palix --restore FILE.def VERSION"));
    const QString path = absolute(files[0]);
    QString error;
    const std::optional<HistoryVersion> version = FindToolbarVersion(path, files[1], &error);
    QByteArray definition;
    std::optional<QByteArray> strip;
    // The order matters: version is dereferenced only when one was found. The strip may stay
    // empty, and then only the definition is restored.
    if (!version || !ReadVersionFiles(*version, &definition, &strip, &error))
        return fail(VersionCommandFailed, QStringLiteral("%1 was not restored: %2").arg(files[0], error));
    // A missing file is accepted, which lets a deleted toolbar come back; a folder of that name is
    // refused before any write.
    if (QFileInfo(path).exists() && !QFileInfo(path).isFile())
        return fail(VersionCommandFailed, QStringLiteral("%1 was not restored: it is not a regular file").arg(files[0]));
    // The pair being replaced is kept under this command's text, so a restore can itself be taken
    // back with another one.
    if (!writePair(path, definition, strip, QStringLiteral("palix --restore %1").arg(version->id), &error))
        return fail(VersionCommandFailed, QStringLiteral("%1 was not restored: %2").arg(files[0], error));
    return VersionCommandDone;
}

} // namespace

int RunVersionCommand(const QCommandLineParser &parser)
{
    // Each option given adds one: --merge with --history makes 2 and is refused as a usage error.
    const int asked = int(parser.isSet(kMerge)) + int(parser.isSet(kHistory)) + int(parser.isSet(kRestore));
    if (asked != 1)
        return fail(VersionCommandUsage, QStringLiteral("--merge, --history and --restore cannot be given together."));
    const QStringList files = parser.positionalArguments();
    if (parser.isSet(kMerge))
        return runMerge(files);
    // Exactly one option is set by now, so neither merge nor history means restore.
    return parser.isSet(kHistory) ? runHistory(files) : runRestore(files);
}
