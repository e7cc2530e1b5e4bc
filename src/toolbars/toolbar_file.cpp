// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolbars/toolbar_file.h"

#include "platform/atomic_file.h"
#include "platform/file_group.h"
#include "platform/file_names.h"
#include "profiles/profile_document.h"
#include "profiles/profile_file.h"
#include "toolbars/button_definition.h"
#include "toolbars/numeric_value.h"
#include "toolbars/split_off_field.h"
#include "platform/text_trim.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <algorithm>

namespace {

const QString kSection = QStringLiteral("TOOLBAR");
constexpr int kCapacity = MaxValueLength + 1;

// The text to write for a value so that reading gives it back as it is: a
// read trims blanks around a value and takes off one pair of quotes around
// it, so a value that either would change is written inside a pair of
// quotes (as the profile functions themselves read them).
QString storedValue(const QString &value)
{
    const bool blankEnds = !value.isEmpty() && (isBlank(value.front().unicode()) || isBlank(value.back().unicode()));
    const bool quoted = value.size() >= 2 && value.front() == value.back()
                        && (value.front() == u'"' || value.front() == u'\'');
    return blankEnds || quoted ? u'"' + value + u'"' : value;
}

// Recovers the folder a save through a linked definition works in, once
// per listing or read.
void recoverLinkedFolder(const QString &definition, const QString &folder, QStringList *done)
{
    const QString linked = LinkedFolder(definition);
    if (linked.isEmpty() || done->contains(linked) || linked == QFileInfo(folder).canonicalFilePath())
        return;
    RecoverInterruptedReplacements(linked);
    done->append(linked);
}

QString baseName(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    return name.left(name.indexOf(u'.')); // whole name when it has no dot
}

} // namespace

int ButtonCount(const QString &num)
{
    return std::clamp(WholeNumber(num), 0, MaxToolbarButtons);
}

void ReadToolbarFile(const QString &path, ToolbarArrays &arrays)
{
    // A save of this folder cut short is finished or undone before reading;
    // so is one in the folder the definition's link leads into, where a save
    // through the link does its work.
    if (!path.isEmpty()) {
        const QString resolved = resolveCasePath(path);
        const QString folder = QFileInfo(resolved).path();
        RecoverInterruptedReplacements(folder);
        QStringList linked;
        recoverLinkedFolder(resolved, folder, &linked);
    }
    ReadToolbarDocument(ProfileDocument::load(path), arrays);
}

void ReadToolbarDocument(const ProfileDocument &doc, ToolbarArrays &arrays)
{
    arrays.ToolbarHeader = {};
    arrays.ButtonDefinitions.clear();

    // The header, then the buttons it counts: each in one pass over the
    // section, which stops once every key asked for is found.
    const auto header = doc.values(kSection, {QStringLiteral("NUM"), QStringLiteral("DESC"),
                                              QStringLiteral("VISIBLE"), QStringLiteral("HELP")});
    ToolbarHeaderTexts &h = arrays.ToolbarHeader;
    h.NUM = ProfileDocument::stringOrDefault(header[0], QString(), kCapacity);
    h.DESC = ProfileDocument::stringOrDefault(header[1], QString(), kCapacity);
    h.VISIBLE = ProfileDocument::stringOrDefault(header[2], QString(), kCapacity);
    h.HELP = ProfileDocument::stringOrDefault(header[3], QStringLiteral("-1"), kCapacity);

    const int n = ButtonCount(h.NUM);
    QStringList keys;
    keys.reserve(n);
    for (int i = 0; i < n; ++i)
        keys.append(QString::number(i));
    const auto buttons = doc.values(kSection, keys);
    arrays.ButtonDefinitions.reserve(n);
    for (const auto &button : buttons)
        arrays.ButtonDefinitions.append(ProfileDocument::stringOrDefault(button, QString(), kCapacity));
}

bool WriteToolbarFile(const QString &path, const ToolbarArrays &arrays, QString *error)
{
    QByteArray bytes;
    QString resolved;
    return ToolbarFileBytes(path, arrays, &bytes, &resolved, error) && WriteFileAtomically(resolved, bytes, error);
}

bool ToolbarFileBytes(const QString &path, const ToolbarArrays &arrays, QByteArray *bytes, QString *resolvedPath,
                      QString *error)
{
    const ToolbarHeaderTexts &h = arrays.ToolbarHeader;
    QList<std::pair<QString, QString>> values = {
        {QStringLiteral("NUM"), h.NUM},
        {QStringLiteral("DESC"), h.DESC},
        {QStringLiteral("VISIBLE"), h.VISIBLE},
        {QStringLiteral("HELP"), h.HELP},
    };
    // NUM and the button keys always agree: a toolbar past the bound, or a
    // NUM above the definitions at hand, is refused rather than written with
    // a count its keys do not have.
    const qint32 count = WholeNumber(h.NUM);
    if (count > MaxToolbarButtons || count > arrays.ButtonDefinitions.size()) {
        if (error)
            *error = count > MaxToolbarButtons
                         ? QCoreApplication::translate("Reason", "A toolbar holds at most %1 buttons; this one has %2.", "TBMW00330")
                               .arg(MaxToolbarButtons)
                               .arg(count)
                         : QCoreApplication::translate("Reason", "The toolbar counts %1 buttons but defines %2.", "TBMW00331")
                               .arg(count)
                               .arg(arrays.ButtonDefinitions.size());
        return false;
    }
    const int n = ButtonCount(h.NUM);
    for (int i = 0; i < n; ++i)
        values.append({QString::number(i), arrays.ButtonDefinitions[i]});
    // Every value must read back as it is: one longer than a read gives back
    // is refused, and blanks or quotes at its ends are kept by quoting it.
    for (auto &[key, value] : values) {
        if (value.size() > MaxValueLength) {
            if (error)
                *error = QCoreApplication::translate("Reason", "The value of %1 is %2 characters long; a toolbar file gives back at most %3.", "TBMW00332")
                             .arg(key)
                             .arg(value.size())
                             .arg(MaxValueLength);
            return false;
        }
        value = storedValue(value);
    }
    return ProfileBytesWithStrings(path, kSection, values, bytes, resolvedPath, error);
}

void ReadSelectedToolbar(int selectedIndex, ToolbarArrays &arrays)
{
    if (selectedIndex < 0 || selectedIndex >= arrays.ToolbarPaths.size())
        return;
    ReadToolbarFile(arrays.ToolbarPaths[selectedIndex], arrays);
}

void CopyWorkArrays(ToolbarArrays &arrays)
{
    arrays.EditHeader = arrays.ToolbarHeader;
    arrays.EditButtons = arrays.ButtonDefinitions;
}

void CollectPanel(const QStringList &panelTags, ToolbarArrays &arrays)
{
    // The panel always has its first slot, even when it is blank.
    const qsizetype slotCount = std::max<qsizetype>(panelTags.size(), 1);
    arrays.EditButtons.clear();
    arrays.EditButtons.reserve(slotCount);
    for (qsizetype i = 0; i < slotCount; ++i)
        arrays.EditButtons.append(
            NormalizedDefinition(DefinitionOfTag(i < panelTags.size() ? panelTags[i] : QString())));
    arrays.EditHeader.NUM = QString::number(slotCount);
}

QString JoinPath(const QString &folder, const QString &name)
{
    if (folder.isEmpty() || folder.endsWith(u'/'))
        return folder + name;
    return folder + u'/' + name;
}

void ListToolbarFiles(const QString &shownDirectory, ToolbarArrays &arrays)
{
    arrays.ToolbarPaths.clear();
    // Paths as they are on disk, whatever letter case the folder was named in.
    // A save that was cut short is finished or undone first, so that every
    // listed toolbar is a matching pair.
    const QString folder = resolveCasePath(shownDirectory);
    RecoverInterruptedReplacements(folder);
    const QList<MatchingFile> files = listMatchingEntries(folder, QStringLiteral("*.def"));
    arrays.ToolbarPaths.reserve(files.size());
    QStringList linked;
    for (const auto &[file, link] : files) {
        const QString path = JoinPath(folder, file);
        // In the suite's layout the tool-set catalogue lies among the
        // toolbars; it is no toolbar (removing or saving it as one would
        // lose the user's tool sets).
        if (file.compare(QLatin1String("toolset.def"), Qt::CaseInsensitive) == 0
            && ReadProfileString(path, QStringLiteral("TOOLSETS"), QStringLiteral("NUM"), QString(), kCapacity).size() > 0
            && ReadProfileString(path, kSection, QStringLiteral("NUM"), QString(), kCapacity).isEmpty())
            continue;
        if (link)
            recoverLinkedFolder(path, folder, &linked);
        arrays.ToolbarPaths.append(path);
    }
}

QString ToolbarLabelOfFile(const QString &definitionPath)
{
    return ToolbarListLabel(ReadProfileString(definitionPath, kSection, QStringLiteral("DESC"), QString(), kCapacity),
                            definitionPath);
}

QStringList gettoolbardescs(const QString &shownDirectory, ToolbarArrays &arrays)
{
    ListToolbarFiles(shownDirectory, arrays);
    QStringList labels;
    labels.reserve(arrays.ToolbarPaths.size());
    for (const QString &path : arrays.ToolbarPaths)
        labels.append(ToolbarLabelOfFile(path));
    return labels;
}

QString ToolbarListLabel(const QString &description, const QString &definitionPath)
{
    return description.isEmpty() ? baseName(definitionPath) : description;
}

QString NewToolbarPath(const QString &shownDirectory, const QStringList &toolbarPaths,
                       QString *defaultDescription)
{
    QList<qint32> numbers;
    numbers.reserve(toolbarPaths.size());
    for (const QString &path : toolbarPaths)
        numbers.append(WholeNumber(baseName(path).mid(7)));
    std::sort(numbers.begin(), numbers.end());

    qint32 n = qint32(numbers.size());
    for (qsizetype j = 0; j < numbers.size(); ++j) {
        if (numbers[j] > j) {
            n = qint32(j);
            break;
        }
    }
    if (defaultDescription)
        *defaultDescription = QStringLiteral("Toolbar ") + QString::number(n);
    return JoinPath(shownDirectory, QStringLiteral("toolbar") + QString::number(n)
                                        + QStringLiteral(".def"));
}
