// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "doctor/folder_check.h"

#include "doctor/doctor_texts.h"
#include "doctor/toolbar_check.h"
#include "platform/file_names.h"
#include "platform/regular_file.h"
#include "profiles/profile_document.h"
#include "profiles/profile_lines.h"
#include "toolbars/tool_set_catalogue.h"
#include "toolbars/toolbar_file.h"
#include "toolbars/toolbar_strip.h"

#include <QDir>
#include <QFileInfo>

#include <sys/stat.h>

#include <algorithm>

namespace {

// Collects what is wrong with a folder of toolbars by comparing its listing with what the
// definitions, strips, save leftovers and catalogues in it say. CheckPath picks the check for a
// named path, and CheckShownFolder starts from the folder that ShownFolder picks; for a folder
// both end up in CheckFolder. That lists the folder once, groups definitions by strip, hands
// toolbars to CheckToolbar one by one, then adds the problems of the folder itself. Paths are kept
// in two forms: the one given goes into the problems, the one resolved for letter case goes to the
// disk. Findings travel as returned lists, built through the DoctorRun that the checks share.
const QString kCatalogueSection = QStringLiteral("TOOLSETS");

// A folder as named, without a separator at its end (the root stays "/").
QString withoutEndSeparator(QString folder)
{
    // The size test comes first so that "/" keeps its one character: "/a/b//" becomes "/a/b", and
    // "//" becomes "/". An empty name stays empty.
    while (folder.size() > 1 && folder.endsWith(u'/'))
        folder.chop(1);
    return folder;
}

// Compares canonical paths, so two spellings or a link to the same folder count as equal. The
// canonical path of something that does not exist is empty, and the test for that keeps two
// missing folders from being taken for one.
bool sameFolder(const QString &a, const QString &b)
{
    const QString ca = QFileInfo(a).canonicalFilePath();
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

// Cuts after the last separator: "/a/b.def" gives "/a/" and then "/a", while "/b.def" gives "/",
// which the helper leaves alone. A name without a separator gives an empty folder, which
// ShownFolder tests for.
QString folderOf(const QString &path)
{
    return withoutEndSeparator(path.left(path.lastIndexOf(u'/') + 1));
}

// The line of the first key of that name in the first section of that name,
// 0 when the file, section or key is missing.
int lineOfKey(const QString &file, const QString &section, const QString &key)
{
    const auto bytes = ReadRegularFile(resolveCasePath(file), ProfileDocument::MaxFileSize);
    if (!bytes)
        return 0;
    const QString wantSection = profile::asciiLower(section);
    const QString wantKey = profile::asciiLower(key);
    bool seen = false, inSection = false;
    // Names are compared in lower case, as letter case does not count in sections and keys. The
    // next header after the wanted section ends the search, so a key that only stands in a later
    // section of the same name gives 0.
    for (const ProfileEntry &e : ScanProfileLines(*bytes).entries) {
        if (e.kind == ProfileEntry::Header) {
            if (inSection)
                break;
            inSection = !seen && profile::asciiLower(e.name) == wantSection;
            seen = seen || inSection;
        } else if (inSection && profile::asciiLower(e.name) == wantKey) {
            return e.line;
        }
    }
    return 0;
}

// An empty path means that no toolbar is named, which is no problem. A folder of that name does
// count as missing, since only a file can be the toolbar.
bool activeToolbarIsMissing(const StartupValues &values)
{
    return !values.ActiveToolbarPath.isEmpty() && !QFileInfo(resolveCasePath(values.ActiveToolbarPath)).isFile();
}

Problem activeToolbarMissing(DoctorRun &run)
{
    const StartupValues &v = run.values();
    return run.problem(ProblemKind::ActiveToolbarMissing, v.SettingsFile,
                       lineOfKey(v.SettingsFile, QStringLiteral("RIREV"), QStringLiteral("ToolBarName")), -1,
                       {v.ActiveToolbarPath});
}

// Why the listing leaves a ".def" entry out.
QString whySkipped(DoctorRun &run, const QString &folder, const QString &name)
{
    if (HoldsRawBytes(name))
        return run.text(doctortext::NameNotUtf8);
    if (name.startsWith(u'.'))
        return run.text(doctortext::HiddenName);
    const QString path = folder + u'/' + name;
    struct stat info;
    // QFileInfo::exists follows links, so it is false for a link whose target is gone; lstat looks
    // at the link itself and tells that case from an entry that has vanished.
    if (::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISLNK(info.st_mode) && !QFileInfo::exists(path))
        return run.text(doctortext::DanglingLink);
    if (QFileInfo(path).isDir())
        return run.text(doctortext::IsFolder);
    return run.text(doctortext::NotRegularFile);
}

} // namespace

// Letter case is ignored, so "TOOLSET.DEF" is a catalogue too. The name also matches "*.def",
// which is why the loops over definitions have to pass over it.
bool IsCatalogueName(const QString &fileName)
{
    return fileName.compare(QStringLiteral("toolset.def"), Qt::CaseInsensitive) == 0;
}

QList<Problem> CheckFolder(DoctorRun &run, const QString &folder, CheckProgress *progress)
{
    QList<Problem> problems;
    // Problems and progress name files under this form, so that users see the path they gave; the
    // listing and the reads use the resolved one.
    const QString given = withoutEndSeparator(folder);
    const QString resolved = resolveCasePath(given);
    const QFileInfo info(resolved);
    // Without a listing nothing further can be checked, so this one problem is the whole result.
    // The reasons are tried from missing to unreadable, and what is left exists but is no folder.
    if (!info.isDir() || !info.isReadable()) {
        // A name given with bytes that are not UTF-8 reaches the program
        // with U+FFFD in their place: no such file can be found.
        const DoctorText &why = !info.exists() && given.contains(QChar::ReplacementCharacter) ? doctortext::NameNotUtf8
                                : !info.exists() ? doctortext::DoesNotExist
                                : info.isDir() ? doctortext::CannotBeRead
                                               : doctortext::NotAFolder;
        problems.append(run.problem(ProblemKind::PathUnusable, given, 0, -1, {given, run.text(why)}));
        return problems;
    }

    const QStringList entries = EntriesOf(resolved);
    // A name that is not UTF-8 comes out of the listing with U+FFFD in place
    // of its bytes, as a name no file has: it is reported as skipped (it
    // cannot be opened), never as a toolbar that "does not exist".
    QStringList names = listMatchingFiles(resolved, QStringLiteral("*.def"));
    if (std::any_of(entries.cbegin(), entries.cend(), HoldsRawBytes)) {
        const QSet<QString> exact(entries.cbegin(), entries.cend());
        // Only names that the raw listing does not hold in the same form go. A file whose name
        // really contains U+FFFD is in both lists and stays a toolbar.
        names.removeIf([&](const QString &name) { return name.contains(QChar::ReplacementCharacter) && !exact.contains(name); });
    }
    // Definitions that read one strip, by the strip they read.
    QHash<QString, QStringList> byStrip;
    QHash<QString, QString> stripOf;
    const QSet<QString> present(entries.cbegin(), entries.cend());
    const QString absolute = QFileInfo(resolved).absoluteFilePath();
    for (const QString &name : std::as_const(names)) {
        if (IsCatalogueName(name))
            continue;
        // A strip that is there as its definition names it is its own key
        // (as StripKey finds it, without asking the disk again).
        const QString strip = StripPathOfDefinition(name);
        // Both branches have to yield the same key for the same strip, or definitions that share
        // it would land in different groups. That is why the short way uses the absolute folder
        // and not the folder as given.
        const QString key = present.contains(strip) ? absolute + u'/' + strip : StripKey(JoinPath(resolved, name));
        stripOf.insert(name, key);
        byStrip[key].append(JoinPath(given, name));
    }
    const QList<SaveLeftover> leftovers = SaveLeftoversAmong(resolved, entries);
    // Runs parallel to leftovers: an entry turns true once a toolbar takes it, and those still
    // false at the end are reported for the folder.
    QList<bool> claimed(leftovers.size(), false);
    QHash<QString, QString> firstWithLabel;
    // Catalogues are left out here as in the loop below, so that the count of toolbars done ends
    // exactly at the total.
    const int total = int(std::count_if(names.cbegin(), names.cend(),
                                        [](const QString &name) { return !IsCatalogueName(name); }));
    int done = 0;
    for (const QString &name : names) {
        if (IsCatalogueName(name))
            continue;
        // The request is looked at before a toolbar, not after, so one that comes during the last
        // toolbar has no effect: the folder's own checks still run and stopped stays false.
        if (progress && progress->stopRequested()) {
            progress->stopped = true;
            return problems;
        }
        const QString path = JoinPath(given, name);
        QList<SaveLeftover> own;
        // The search goes on after a match, because one toolbar may have several leftovers.
        for (qsizetype i = 0; i < leftovers.size(); ++i) {
            if (LeftoverBelongsTo(leftovers[i], path)) {
                own.append(leftovers[i]);
                claimed[i] = true;
            }
        }
        // The group holds the toolbar itself as well; taking it out leaves the others. With two
        // definitions on one strip, each is handed the other, so both get to know of the sharing.
        QStringList sharers = byStrip.value(stripOf.value(name));
        sharers.removeAll(path);
        const QString strip = StripPathOfDefinition(name);
        // The strip path is passed only when the listing holds that exact name; otherwise it is
        // empty.
        const ToolbarCheck check = CheckToolbar(run, path, own, sharers, JoinPath(resolved, name),
                                                present.contains(strip) ? JoinPath(resolved, strip) : QString());
        problems += check.problems;
        // The toolbar list shows labels only: two alike cannot be told apart.
        const auto first = firstWithLabel.constFind(check.listLabel);
        // Only the first toolbar with a label is stored, so a second and a third one alike both
        // point to the first.
        if (first == firstWithLabel.cend()) {
            firstWithLabel.insert(check.listLabel, path);
        } else {
            problems.append(run.problem(ProblemKind::DescriptionDuplicate, path, check.descriptionLine, -1,
                                        {check.listLabel, *first}));
            // Has to follow the append directly, since it changes the last problem in the list:
            // the duplicate belongs to this toolbar, not to the folder.
            problems.last().toolbar = path;
        }
        if (progress)
            progress->toolbarChecked({path, check.listLabel}, ++done, total);
    }
    // A folder with nothing to check says so (a catalogue alone is
    // something: the suite's toolbar folder holds one beside its folders).
    if (total == 0 && names.isEmpty())
        problems.append(run.problem(ProblemKind::FolderEmpty, given, 0, -1, {given}));
    // Leftovers of files that are no toolbar's (any more).
    for (qsizetype i = 0; i < leftovers.size(); ++i) {
        if (claimed[i])
            continue;
        const SaveLeftover &l = leftovers[i];
        // A marker means that the new files are complete but not all in place; any other leftover
        // means that the old files are still there.
        problems.append(run.problem(l.marker ? ProblemKind::SaveUnfinished : ProblemKind::SaveLeftover,
                                    JoinPath(given, l.fileName), 0, -1, {l.fileName}));
    }
    for (const QString &name : names) {
        if (IsCatalogueName(name))
            problems += CheckCatalogue(run, JoinPath(given, name));
    }

    // ".def" entries the listing leaves out.
    const QSet<QString> listed(names.cbegin(), names.cend());
    // Names removed above for their U+FFFD turn up here in the form the raw listing gives them, so
    // they are still reported, as skipped entries.
    for (const QString &name : entries) {
        if (!listed.contains(name) && wildcardMatch(name, QStringLiteral("*.def")))
            problems.append(run.problem(ProblemKind::EntrySkipped, JoinPath(given, name), 0, -1,
                                        {name, whySkipped(run, resolved, name)}));
    }

    const StartupValues &v = run.values();
    // The missing toolbar is reported here only if it would lie in this folder. CheckShownFolder
    // covers other folders with the opposite test, so it is not reported twice.
    if (activeToolbarIsMissing(v) && sameFolder(folderOf(resolveCasePath(v.ActiveToolbarPath)), resolved))
        problems.append(activeToolbarMissing(run));
    return problems;
}

QList<Problem> CheckCatalogue(DoctorRun &run, const QString &cataloguePath)
{
    QList<Problem> problems;
    const QString resolved = resolveCasePath(cataloguePath);
    const QFileInfo info(resolved);
    if (!info.exists())
        return problems; // the editor writes the default catalogue
    const auto bytes = info.isFile() ? ReadRegularFile(resolved, ProfileDocument::MaxFileSize) : std::nullopt;
    if (!bytes) {
        problems.append(run.problem(ProblemKind::DefinitionUnreadable, cataloguePath, 0, -1,
                                    {run.text(info.isFile() ? doctortext::CannotBeRead : doctortext::NotRegularFile)}));
        return problems;
    }

    // The entries as the editor reads them, and the line each one is on.
    const ProfileDocument doc = ProfileDocument::fromBytes(*bytes);
    // A missing or negative NUM gives 0 and thus no entries, and a huge one is cut to the limit
    // before it sizes the loops.
    const int num = std::clamp(doc.readInt(kCatalogueSection, QStringLiteral("NUM"), 0), 0, MaxToolSetEntries);
    QStringList sets;
    // A missing key adds an empty string, so that position k in the list stays the entry with key
    // k.
    for (int k = 0; k < num; ++k)
        sets.append(doc.readString(kCatalogueSection, QString::number(k), QString(), MaxValueLength + 1));
    QHash<QString, int> lines;
    bool inSection = false, seen = false;
    // The document gives values without lines, so the bytes are scanned a second time. The first
    // section of the name and the first key in it win; later ones do not replace the line.
    for (const ProfileEntry &e : ScanProfileLines(*bytes).entries) {
        if (e.kind == ProfileEntry::Header) {
            inSection = !seen && profile::asciiLower(e.name) == u"toolsets";
            seen = seen || inSection;
        } else if (inSection && !lines.contains(e.name)) {
            lines.insert(e.name, e.line);
        }
    }

    const QString folder = info.path();
    for (int k = 0; k < num; ++k) {
        const ToolSetChoice choice = ToolSetOfEntry(sets, k, folder);
        const QString name = sets[k].section(u',', 0, 0);
        // An entry without a bitmap name or without tools has nothing to compare with a bitmap.
        if (name.trimmed().isEmpty() || choice.toolCount == 0)
            continue;
        const int line = lines.value(QString::number(k));
        const QString number = QString::number(k);
        const QString bitmap = resolveCasePath(choice.bitmapPath);
        if (!QFileInfo::exists(bitmap)) {
            problems.append(run.problem(ProblemKind::ToolSetBitmapMissing, cataloguePath, line, -1, {number, name}));
            continue;
        }
        const QImage image = ReadStrip(bitmap);
        if (image.isNull()) {
            problems.append(run.problem(ProblemKind::ToolSetBitmapUnreadable, cataloguePath, line, -1,
                                        {number, name, WhyNotABitmap(run, bitmap)}));
            continue;
        }
        // Whole division drops a cell that is cut off: a bitmap three and a half cells wide holds
        // 3 tools. If the entry counts 5, the range runs from 4 to 5. A bitmap with more tools
        // than counted is no problem.
        const int tools = image.width() / ToolCellWidth;
        if (tools < choice.toolCount)
            problems.append(run.problem(ProblemKind::ToolSetTooFewTools, cataloguePath, line, -1,
                                        {number, QString::number(choice.toolCount), name, QString::number(tools),
                                         NumberRange(tools + 1, choice.toolCount)}));
    }
    return problems;
}

QList<Problem> CheckPath(DoctorRun &run, const QString &path)
{
    const QString resolved = resolveCasePath(path);
    const QFileInfo info(resolved);
    if (info.isDir())
        return CheckFolder(run, path);
    // Has to come before the suffix test, since a catalogue ends in ".def" too and would otherwise
    // be checked as a toolbar.
    if (info.isFile() && IsCatalogueName(info.fileName()))
        return CheckCatalogue(run, path);
    if (!info.exists() || !info.isFile() || info.suffix().compare(QStringLiteral("def"), Qt::CaseInsensitive) != 0) {
        const DoctorText &why = !info.exists() && path.contains(QChar::ReplacementCharacter) ? doctortext::NameNotUtf8
                                : !info.exists() ? doctortext::DoesNotExist
                                : !info.isFile() ? doctortext::NotRegularFile
                                                 : doctortext::NotDefinitionFile;
        return {run.problem(ProblemKind::PathUnusable, path, 0, -1, {path, run.text(why)})};
    }
    // A single toolbar has no folder listing to draw on, so its leftovers and the definitions
    // sharing its strip are looked up for it alone. Labels are not compared with those of other
    // toolbars here.
    QList<SaveLeftover> own;
    for (const SaveLeftover &l : SaveLeftoversIn(info.path())) {
        if (LeftoverBelongsTo(l, resolved))
            own.append(l);
    }
    return CheckToolbar(run, path, own, StripSharers(path)).problems;
}

// The active toolbar itself need not exist, only its folder. The fallback is not tested, so a
// missing toolbar folder is returned too and CheckFolder reports it.
QString ShownFolder(const StartupValues &values)
{
    if (!values.ActiveToolbarPath.isEmpty()) {
        const QString folder = resolveCasePath(folderOf(values.ActiveToolbarPath));
        if (!folder.isEmpty() && QFileInfo(folder).isDir())
            return folder;
    }
    return resolveCasePath(values.ToolbarFolder);
}

QList<Problem> CheckShownFolder(DoctorRun &run)
{
    const StartupValues &v = run.values();
    const QString shown = ShownFolder(v);
    QList<Problem> problems = CheckFolder(run, shown);
    const QString toolbarFolder = resolveCasePath(v.DataPath + QStringLiteral("/toolbar"));
    // When both are one folder, CheckFolder has already met the catalogue in its listing, and a
    // second check would repeat its problems.
    if (!sameFolder(toolbarFolder, shown))
        problems += CheckCatalogue(run, ToolSetCataloguePath(toolbarFolder));
    // A shown folder that does not exist is never the same as another, so the missing toolbar is
    // still reported after CheckFolder has returned early.
    if (activeToolbarIsMissing(v) && !sameFolder(folderOf(resolveCasePath(v.ActiveToolbarPath)), shown))
        problems.append(activeToolbarMissing(run));
    return problems;
}
