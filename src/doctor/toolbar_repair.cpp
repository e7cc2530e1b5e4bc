// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "doctor/toolbar_repair.h"

#include "doctor/doctor_texts.h"
#include "doctor/folder_check.h"
#include "doctor/toolbar_check.h"
#include "notify/toolbar_manager.h"
#include "platform/file_digest.h"
#include "platform/file_group.h"
#include "toolbars/toolbar_history.h"
#include "platform/file_names.h"
#include "platform/regular_file.h"
#include "profiles/profile_document.h"
#include "profiles/profile_lines.h"
#include "toolbars/bmp_file.h"
#include "toolbars/toolbar_file.h"
#include "toolbars/toolbar_strip.h"

#include <QFileInfo>
#include <QPainter>
#include <QRegularExpression>

namespace {

const QString kSection = QStringLiteral("TOOLBAR");

std::optional<QByteArray> currentBytes(const QString &path)
{
    if (!QFileInfo::exists(path))
        return std::nullopt;
    return ReadRegularFile(path, MaxBmpFileBytes).value_or(QByteArray("\0unreadable", 11));
}

// The first picture of a strip that a grown strip gives the default
// picture: the first one it lacks, or the one it holds less than half of
// (the one column after the last picture of a strip the editor wrote is
// no picture).
int firstGrownCell(const QImage &strip)
{
    const int cells = strip.width() / ButtonImageWidth;
    return strip.width() % ButtonImageWidth >= ButtonImageWidth / 2 ? cells + 1 : cells;
}

// The strip with the default picture in every cell from firstGrownCell up
// to cell n - 1, and in the columns a picture it holds more than half of
// lacks; every other pixel stays.
QImage grownStrip(const QImage &strip, int n)
{
    QImage out(std::max(strip.width(), ButtonImageWidth * n + 1), strip.height(), QImage::Format_RGB32);
    out.fill(Qt::white);
    QPainter painter(&out);
    painter.drawImage(0, 0, strip);
    const QImage picture = DefaultButtonImage();
    const int first = firstGrownCell(strip);
    if (first > strip.width() / ButtonImageWidth) {
        painter.setClipRect(QRect(strip.width(), 0, out.width() - strip.width(), out.height()));
        painter.drawImage(ButtonImageWidth * (first - 1), 0, picture);
        painter.setClipping(false);
    }
    for (int cell = first; cell < n; ++cell)
        painter.drawImage(ButtonImageWidth * cell, 0, picture);
    return out;
}

// The strip with cell j taken from cell order[j], whole columns (every row).
QImage permutedStrip(const QImage &strip, const QList<int> &order)
{
    QImage out = strip.convertToFormat(QImage::Format_RGB32);
    QPainter painter(&out);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    for (int j = 0; j < order.size(); ++j) {
        if (order[j] != j)
            painter.drawImage(ButtonImageWidth * j, 0, strip,
                              ButtonImageWidth * order[j], 0, ButtonImageWidth, strip.height());
    }
    return out;
}

// Whether NUM, as the file has it, is a count the toolbar can show.
bool numIsUsable(const ToolbarReading &r, int *value)
{
    const ProfileEntry *num = r.key(QStringLiteral("num"));
    static const QRegularExpression count(QStringLiteral("^[+-]?[0-9]{1,9}$"));
    if (!num || !count.match(num->value).hasMatch())
        return false;
    *value = num->value.toInt();
    return *value >= 0 && *value <= MaxToolbarButtons;
}

QString movesText(const QList<std::pair<QString, QString>> &renames)
{
    QStringList moves;
    for (const auto &[from, to] : renames) {
        if (moves.size() == 8) {
            moves.append(QStringLiteral("…"));
            break;
        }
        moves.append(from + QStringLiteral("→") + to);
    }
    return moves.join(QStringLiteral(", "));
}

class ToolbarRepair
{
public:
    ToolbarRepair(DoctorRun &run, const ToolbarReading &r, const QSet<RepairKind> &asked, RepairOutcome &outcome)
        : m_run(run), r(r), m_asked(asked), m_outcome(outcome), m_definition(r.bytes), m_n(r.buttonCount)
    {
        m_stripPath = resolveCasePath(StripPathOfDefinition(r.resolvedPath));
        const QString given = StripPathOfDefinition(r.definitionPath);
        m_stripName = given.left(given.lastIndexOf(u'/') + 1) + QFileInfo(m_stripPath).fileName();
        m_stripBefore = currentBytes(m_stripPath);
        if (m_stripBefore) {
            const BmpDecoding read = DecodeBmpWithReport(*m_stripBefore);
            m_strip = read.image;
            if (read.cutShort()) {
                // As the check names them: the pictures the strip's width
                // holds, of the buttons NUM counts.
                const int cells = std::max(1, std::min<int>(m_n, (m_strip.width() + ButtonImageWidth - 1) / ButtonImageWidth));
                const int first = std::min(FirstCellCutShort(read, cells), cells - 1);
                m_cutShort = ButtonsByKeys(run, first, cells - 1);
            }
        }

        int value = 0;
        m_numPlain = numIsUsable(r, &value);
    }

    // Whether the strip may be written; a failure of the repair when not:
    // a strip cut short (writing it would make the white of its lost
    // pixels permanent) or one that another definition reads too.
    bool stripWritable(RepairKind kind)
    {
        if (!m_cutShort.isEmpty()) {
            fail(kind, m_stripName, FillPlaceholders(m_run.text(doctortext::StripCutShortNoWrite), {m_cutShort}));
        } else if (const QStringList sharers = StripSharers(r.definitionPath); !sharers.isEmpty()) {
            fail(kind, m_stripName, FillPlaceholders(m_run.text(doctortext::StripSharedNoWrite),
                                                     {QFileInfo(m_stripPath).fileName(), sharers.first()}));
        } else {
            return true;
        }
        m_failed = true;
        return false;
    }

    void setNum();
    void makeOrGrowStrip();
    void renumber();
    // Writes what the repairs made, unless an interrupted save that the
    // caller did not ask to recover is in the way.
    void write(bool leftoversInTheWay);

private:
    bool asked(RepairKind kind) const { return m_asked.contains(kind); }
    void fail(RepairKind kind, const QString &file, const QString &why)
    {
        m_outcome.failures.append(m_run.problem(ProblemKind::RepairFailed, file, 0, -1,
                                                {QLatin1String(InfoOf(kind).name), why}));
    }
    bool editDefinition(RepairKind kind, const QList<std::pair<QString, QString>> &values)
    {
        QString error;
        QByteArray edited;
        if (!EditedProfileBytes(m_definition, kSection, values, &edited, &error)) {
            fail(kind, r.definitionPath, error);
            return false;
        }
        m_definition = edited;
        return true;
    }

    DoctorRun &m_run;
    const ToolbarReading &r;
    const QSet<RepairKind> &m_asked;
    RepairOutcome &m_outcome;
    QByteArray m_definition;
    int m_n;
    // Whether NUM is a plain count (as the file states it, or as set-num
    // made it): the strip and the keys are repaired for that many buttons
    // only then, never for a number read out of a broken NUM.
    bool m_numPlain = false;
    QString m_stripPath; // on disk
    QString m_stripName; // as reported
    std::optional<QByteArray> m_stripBefore;
    QImage m_strip;
    QString m_cutShort;     // the buttons that lose pixels, when the file is cut short
    bool m_stripChanged = false;
    QList<RepairDone> m_done;
    bool m_failed = false;
};

void ToolbarRepair::setNum()
{
    if (!asked(RepairKind::SetNum))
        return;
    int value = 0;
    const bool usable = numIsUsable(r, &value);
    const int n = r.highestButtonKeyBelow(usable ? value : MaxToolbarButtons) + 1;
    if (usable && n == value)
        return;
    m_numPlain = true;
    const ProfileEntry *num = r.key(QStringLiteral("num"));
    if (!editDefinition(RepairKind::SetNum, {{QStringLiteral("NUM"), QString::number(n)}})) {
        m_failed = true;
        return;
    }
    m_n = n;
    m_done.append({RepairKind::SetNum, r.definitionPath,
                   FillPlaceholders(m_run.text(doctortext::NumSet), {num ? num->value : QString(), QString::number(n)})});
}

void ToolbarRepair::makeOrGrowStrip()
{
    if (!m_numPlain || m_failed)
        return;
    if (!m_stripBefore) {
        if (!asked(RepairKind::MakeStrip) || !stripWritable(RepairKind::MakeStrip))
            return;
        m_strip = ComposeStrip(QList<QImage>(m_n, DefaultButtonImage()));
        m_stripChanged = true;
        m_done.append({RepairKind::MakeStrip, m_stripName,
                       FillPlaceholders(m_run.text(doctortext::StripMade), {QString::number(m_n)})});
        return;
    }
    if (!asked(RepairKind::GrowStrip) || m_strip.isNull() || m_strip.width() >= ButtonImageWidth * m_n)
        return;
    if (m_strip.height() < ButtonImageHeight) {
        fail(RepairKind::GrowStrip, m_stripName, m_run.text(doctortext::StripTooLowToGrow));
        m_failed = true;
        return;
    }
    if (!stripWritable(RepairKind::GrowStrip))
        return;
    // Said as it is done: whole default pictures for the buttons the strip
    // lacks, and for a last picture it holds part of, either its columns
    // kept (more than half) or replaced (less than half).
    const int cells = m_strip.width() / ButtonImageWidth;
    const int part = m_strip.width() % ButtonImageWidth;
    const int first = firstGrownCell(m_strip);
    QStringList said;
    if (first < m_n)
        said.append(FillPlaceholders(m_run.text(doctortext::StripGrown), {ButtonsByKeys(m_run, first, m_n - 1)}));
    if (part > 0 && cells < m_n) {
        if (first > cells)
            said.append(FillPlaceholders(m_run.text(doctortext::PartKept),
                                         {ButtonOfKey(m_run, cells), QString::number(part),
                                          QString::number(ButtonImageWidth - part)}));
        else
            said.append(FillPlaceholders(m_run.text(doctortext::PartReplaced),
                                         {ButtonOfKey(m_run, cells), QString::number(part)}));
    }
    m_strip = grownStrip(m_strip, m_n);
    m_stripChanged = true;
    m_done.append({RepairKind::GrowStrip, m_stripName, said.join(u' ')});
}

void ToolbarRepair::renumber()
{
    if (!asked(RepairKind::Renumber) || !m_numPlain || m_failed)
        return;
    QList<int> present, missing;
    for (int i = 0; i < m_n; ++i)
        (r.buttonKeys.count(i) ? present : missing).append(i);
    if (missing.isEmpty())
        return;
    // A key that appears twice: the first line is the button, the second is
    // never read. Renaming keys renames the first, after which the second
    // would be read in its place.
    for (int i = r.section + 1; i < r.sectionEnd; ++i) {
        const ProfileEntry &e = r.lines.entries[i];
        if (e.kind == ProfileEntry::Header || e.name.isEmpty())
            continue;
        if (r.keys.value(profile::asciiLower(e.name), i) != i) {
            fail(RepairKind::Renumber, r.definitionPath,
                 FillPlaceholders(m_run.text(doctortext::KeyTwice), {e.name.trimmed()}));
            m_failed = true;
            return;
        }
    }
    // Pictures move with their buttons: a strip that exists must hold them
    // all, whole, and be this toolbar's alone.
    if (m_stripBefore && !stripWritable(RepairKind::Renumber))
        return;
    if (m_stripBefore && (m_strip.isNull() || m_strip.width() < ButtonImageWidth * m_n)) {
        fail(RepairKind::Renumber, r.definitionPath, m_run.text(doctortext::StripNotReady));
        m_failed = true;
        return;
    }
    QList<std::pair<QString, QString>> renames;
    for (int j = 0; j < present.size(); ++j) {
        if (present[j] != j)
            renames.append({QString::number(present[j]), QString::number(j)});
    }
    QByteArray renamed;
    QString error;
    if (!ProfileBytesWithKeysRenamed(m_definition, kSection, renames, &renamed, &error)) {
        fail(RepairKind::Renumber, r.definitionPath, error);
        m_failed = true;
        return;
    }
    m_definition = renamed;
    const int k = int(present.size());
    if (!editDefinition(RepairKind::Renumber, {{QStringLiteral("NUM"), QString::number(k)}})) {
        m_failed = true;
        return;
    }
    // The pictures of the buttons that had no key go after the rest,
    // beyond NUM: kept, not shown.
    if (!m_strip.isNull()) {
        m_strip = permutedStrip(m_strip, present + missing);
        m_stripChanged = true;
    }
    m_n = k;
    m_done.append({RepairKind::Renumber, r.definitionPath,
                   FillPlaceholders(m_run.text(doctortext::Renumbered),
                                    {renames.isEmpty() ? QStringLiteral("-") : movesText(renames), QString::number(k)})});
}

void ToolbarRepair::write(bool leftoversInTheWay)
{
    if (m_failed || m_done.isEmpty())
        return;
    const auto failAll = [&](const QString &why) {
        for (const RepairDone &d : std::as_const(m_done))
            fail(d.kind, d.file, why);
    };
    if (leftoversInTheWay) {
        failAll(m_run.text(doctortext::LeftoversFirst));
        return;
    }
    // The look and the write are one step under the folder's lock: another
    // program may have saved since the files were read, and its work is not
    // overwritten. Each file written must still hold what was read (the
    // replacement looks again as it swaps it in); the half not written is
    // looked at under the lock.
    const QString folder = QFileInfo(r.resolvedPath).path();
    const std::unique_ptr<FolderLock> lock = m_run.lockFolder(folder);
    if (!lock) {
        failAll(m_run.text(doctortext::SaveUnderWay));
        return;
    }
    if (currentBytes(r.resolvedPath) != std::optional(r.bytes) || currentBytes(m_stripPath) != m_stripBefore) {
        failAll(m_run.text(doctortext::ChangedMeanwhile));
        return;
    }
    QList<std::pair<QString, QByteArray>> files;
    ReplaceOptions options;
    if (m_stripChanged) {
        files.append({m_stripPath, EncodeBmp24(m_strip)});
        options.expected.append(m_stripBefore ? std::optional(BytesDigest(*m_stripBefore)) : std::nullopt);
    }
    // The definition goes too when unchanged (its own bytes back): every
    // repair depends on it, and the replacement's look as it swaps it in
    // then covers a writer that takes no lock.
    files.append({r.resolvedPath, m_definition});
    options.expected.append(BytesDigest(r.bytes));
    QStringList paths;
    for (const auto &[path, bytes] : std::as_const(files))
        paths.append(path);
    options.lockHeld = ReplacedInFolder(paths, folder);
    options.wait = m_run.lockWait();
    // A repair may replace one file of the pair: the pair as it was (what
    // was read, and what the look under the lock found unchanged) goes to
    // the history first; a history that cannot be written never stops it.
    options.beforeReplace = [&](const QList<ReplacedFile> &) {
        KeepReplacedVersion(r.resolvedPath, r.bytes, m_stripBefore, QStringLiteral("repair"));
    };
    const FileGroupWrite written = ReplaceFilesTogether(files, options);
    if (written.conflict) {
        failAll(m_run.text(doctortext::ChangedMeanwhile));
        return;
    }
    if (!written.written) {
        failAll(written.lockTimedOut ? m_run.text(doctortext::SaveUnderWay)
                                     : written.failedFile + QStringLiteral(": ") + written.error);
        return;
    }
    m_outcome.done += m_done;
    const QString active = m_run.values().ActiveToolbarPath;
    if (!active.isEmpty() && QFileInfo(resolveCasePath(active)).canonicalFilePath() == QFileInfo(r.resolvedPath).canonicalFilePath())
        NotifyToolbarManager();
}

QString withoutEndSeparator(QString folder)
{
    while (folder.size() > 1 && folder.endsWith(u'/'))
        folder.chop(1);
    return folder;
}

// The toolbars of a folder, named below the folder as given.
QStringList definitionsIn(const QString &given, const QString &resolved)
{
    QStringList definitions;
    for (const QString &name : listMatchingFiles(resolved, QStringLiteral("*.def"))) {
        if (!IsCatalogueName(name))
            definitions.append(JoinPath(given, name));
    }
    return definitions;
}

// Finishes or undoes the saves cut short in the folder (all of them: the
// recovery works on the folder); reports each toolbar (or leftover of no
// toolbar) that had any.
void recoverFolder(DoctorRun &run, const QString &given, const QString &resolved, RepairOutcome &outcome)
{
    const QList<SaveLeftover> leftovers = SaveLeftoversIn(resolved);
    if (leftovers.isEmpty())
        return;
    const QStringList definitions = definitionsIn(given, resolved);
    // file -> whether a marker says its save got as far as complete new files
    QList<std::pair<QString, bool>> reported;
    const auto note = [&](const QString &file, bool marker) {
        for (auto &[f, m] : reported) {
            if (f == file) {
                m = m || marker;
                return;
            }
        }
        reported.append({file, marker});
    };
    for (const SaveLeftover &l : leftovers) {
        QString owner;
        for (const QString &definition : definitions) {
            if (LeftoverBelongsTo(l, definition))
                owner = definition;
        }
        note(owner.isEmpty() ? JoinPath(given, l.fileName) : owner, l.marker);
    }
    // With the bounded wait of a command the user started: a save under way
    // finishes within it, one that stopped holding the lock does not.
    const std::unique_ptr<FolderLock> lock = run.lockFolder(resolved);
    if (lock)
        RecoverInterruptedReplacements(resolved, *lock);
    if (!lock || !SaveLeftoversIn(resolved).isEmpty()) {
        for (const auto &[file, marker] : reported)
            outcome.failures.append(run.problem(ProblemKind::RepairFailed, file, 0, -1,
                                                {QLatin1String(InfoOf(RepairKind::RecoverSave).name),
                                                 run.text(doctortext::SaveUnderWay)}));
        return;
    }
    for (const auto &[file, marker] : reported)
        outcome.done.append({RepairKind::RecoverSave, file,
                             run.text(marker ? doctortext::SaveFinished : doctortext::SaveUndone)});
}

} // namespace

const QList<RepairKindInfo> &RepairKinds()
{
    static const QList<RepairKindInfo> kinds = {
        {RepairKind::RecoverSave, "recover-save", true},
        {RepairKind::MakeStrip, "make-strip", true},
        {RepairKind::GrowStrip, "grow-strip", true},
        {RepairKind::SetNum, "set-num", false},
        {RepairKind::Renumber, "renumber", false},
    };
    return kinds;
}

const RepairKindInfo &InfoOf(RepairKind kind)
{
    for (const RepairKindInfo &info : RepairKinds()) {
        if (info.kind == kind)
            return info;
    }
    return RepairKinds().first();
}

std::optional<RepairKind> RepairKindNamed(const QString &name)
{
    for (const RepairKindInfo &info : RepairKinds()) {
        if (name == QLatin1String(info.name))
            return info.kind;
    }
    return std::nullopt;
}

QSet<RepairKind> SafeRepairs()
{
    QSet<RepairKind> safe;
    for (const RepairKindInfo &info : RepairKinds()) {
        if (info.safe)
            safe.insert(info.kind);
    }
    return safe;
}

RepairOutcome RepairToolbar(DoctorRun &run, const QString &definitionPath, const QSet<RepairKind> &asked)
{
    RepairOutcome outcome;
    const ToolbarReading r = ReadToolbarForCheck(definitionPath);
    if (r.failure != ToolbarReading::Failure::None || r.section < 0)
        return outcome;
    ToolbarRepair repair(run, r, asked, outcome);
    repair.setNum();
    repair.makeOrGrowStrip();
    repair.renumber();
    // A write first finishes what an interrupted save left in the folder;
    // unasked, that is not done behind the caller's back.
    const bool leftovers = !SaveLeftoversIn(QFileInfo(r.resolvedPath).path()).isEmpty();
    repair.write(leftovers && !asked.contains(RepairKind::RecoverSave));
    return outcome;
}

RepairOutcome RepairFolder(DoctorRun &run, const QString &folder, const QSet<RepairKind> &asked)
{
    RepairOutcome outcome;
    const QString given = withoutEndSeparator(folder);
    const QString resolved = resolveCasePath(given);
    if (!QFileInfo(resolved).isDir())
        return outcome;
    if (asked.contains(RepairKind::RecoverSave))
        recoverFolder(run, given, resolved, outcome);
    for (const QString &definition : definitionsIn(given, resolved))
        outcome += RepairToolbar(run, definition, asked);
    return outcome;
}

RepairOutcome RepairPath(DoctorRun &run, const QString &path, const QSet<RepairKind> &asked)
{
    const QFileInfo info(resolveCasePath(path));
    if (info.isDir())
        return RepairFolder(run, path, asked);
    RepairOutcome outcome;
    if (!info.isFile() || IsCatalogueName(info.fileName())
        || info.suffix().compare(QStringLiteral("def"), Qt::CaseInsensitive) != 0)
        return outcome;
    if (asked.contains(RepairKind::RecoverSave)) {
        bool own = false;
        for (const SaveLeftover &l : SaveLeftoversIn(info.path()))
            own = own || LeftoverBelongsTo(l, info.filePath());
        if (own)
            recoverFolder(run, withoutEndSeparator(path.left(path.lastIndexOf(u'/') + 1)), info.path(), outcome);
    }
    outcome += RepairToolbar(run, path, asked);
    return outcome;
}
