// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolbars/tool_set_catalogue.h"

#include "platform/file_names.h"
#include "profiles/profile_document.h"
#include "profiles/profile_file.h"
#include "toolbars/artwork.h"
#include "toolbars/numeric_value.h"
#include "toolbars/split_off_field.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

// Keeps the tool-set catalogue present and turns its comma-separated entries into list texts and
// choices. getfilelist settles the folder, writes the defaults if NUM reads as 0, then loads the
// entries in catalogue order. Each list text carries its entry number, because sorting breaks the
// match between row and position; EntryNumberOfItem gets that number back, and it can index
// ToolSets in ToolSetOfEntry.
const QString kSection = QStringLiteral("TOOLSETS");
constexpr int kCapacity = 255;

} // namespace

const DefaultToolSet DefaultToolSets[14] = {
    {"companion.bmp", 32, 2, "Companion program tools"},
    {"screen.bmp", 32, 2, "Screen tools"},
    {"screenmod.bmp", 32, 2, "Screen modification tools"},
    {"expansion.bmp", 32, 2, "Blank expansion tools"},
    {"fkeys.bmp", 32, 2, "Keyboard function keys"},
    {"primary.bmp", 12, 3, "Primary tools"},
    {"recorder.bmp", 11, 3, "Recorder controls"},
    {"wpdocfmt.bmp", 7, 4, "Word processor document format"},
    {"wpedit.bmp", 10, 3, "Word processor edit"},
    {"wpfile.bmp", 16, 3, "Word processor file"},
    {"wpformat.bmp", 24, 3, "Word processor format"},
    {"wpinsert.bmp", 16, 3, "Word processor insert"},
    {"wptools.bmp", 26, 3, "Word processor tools"},
    {"wpview.bmp", 32, 3, "Word processor view"},
};

QString DefaultToolSetEntry(int k)
{
    const DefaultToolSet &set = DefaultToolSets[k];
    // Entry 0 becomes "companion.bmp,32,2,Companion program tools".
    return QStringLiteral("%1,%2,%3,%4")
        .arg(QLatin1String(set.bitmap))
        .arg(set.toolCount)
        .arg(set.third)
        .arg(QLatin1String(set.description));
}

QString ToolSetCataloguePath(const QString &toolbarFolder)
{
    return toolbarFolder + QStringLiteral("/toolset.def");
}

bool WriteDefaultCatalogue(const QString &toolbarFolder)
{
    QList<std::pair<QString, QString>> values{{QStringLiteral("NUM"), QStringLiteral("14")}};
    for (int k = 0; k < 14; ++k)
        values.append({QString::number(k), DefaultToolSetEntry(k)});
    // The return value covers this write alone; a bitmap that cannot be copied is passed over
    // without a message.
    const bool written = WriteProfileStrings(ToolSetCataloguePath(toolbarFolder), kSection, values);

    // The bitmaps the default entries name; a user's file of the same name
    // is never replaced.
    const QString folder = resolveCasePath(toolbarFolder);
    for (const DefaultToolSet &set : DefaultToolSets) {
        const QString name = QLatin1String(set.bitmap);
        const QString target = resolveCasePath(folder + u'/' + name);
        if (QFileInfo::exists(target))
            continue;
        const QString source = ArtworkFile(QStringLiteral("toolsets/") + name);
        // QFile::copy carries the source's permissions over, so the copy is set to 0644 and its
        // owner can change it even if the installed file is read-only.
        if (!source.isEmpty() && QFile::copy(source, target))
            QFile(target).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                         | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    }
    return written;
}

QString FileListItemText(const QString &name, int k)
{
    return name + QString(5, u'\t') + QStringLiteral("<=>") + QString::number(k);
}

void SortFileListItems(QStringList &items)
{
    // The hidden numbers take part as text: with one bitmap in entries 2 and 10, the text ending
    // in 10 comes first.
    std::stable_sort(items.begin(), items.end(), [](const QString &a, const QString &b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
}

QStringList getfilelist(const QString &dataPath, QStringList &ToolSets, QString *toolbarFolder)
{
    // The folder as it exists, in whatever letter case; only a folder that
    // exists in no spelling is made, as spelled here.
    const QString folder = resolveCasePath(dataPath + QStringLiteral("/toolbar"));
    if (toolbarFolder)
        *toolbarFolder = folder;
    const QString catalogue = ToolSetCataloguePath(folder);

    if (!QFileInfo(folder).isDir()) {
        QDir().mkpath(folder);
        WriteDefaultCatalogue(folder);
    } else if (ReadProfileInt(catalogue, kSection, QStringLiteral("NUM"), 0) == 0) {
        WriteDefaultCatalogue(folder);
    }

    const ProfileDocument doc = ProfileDocument::load(catalogue);
    // A NUM of -3 lists nothing and one of 5000 lists 1000 entries.
    const int num = std::clamp(doc.readInt(kSection, QStringLiteral("NUM"), 0), 0, MaxToolSetEntries);
    ToolSets.clear();
    ToolSets.reserve(num + 1);
    QStringList items;
    for (int k = 0; k < num; ++k) {
        ToolSets.append(doc.readString(kSection, QString::number(k), QString(), kCapacity));
        // SplitOffField consumes what it splits, so it gets a copy and ToolSets keeps the whole
        // entry.
        QString entry = ToolSets.last();
        items.append(FileListItemText(SplitOffField(entry, u","), k));
    }
    ToolSets.append(QString()); // the spare position
    SortFileListItems(items);
    return items;
}

int EntryNumberOfItem(const QString &itemText)
{
    // The marker that ends the text: a bitmap name read from the catalogue
    // may hold a TAB and "<=>" itself.
    const qsizetype at = itemText.lastIndexOf(QStringLiteral("\t<=>"));
    if (at < 0)
        return 0;
    // Skips the four characters of the TAB and "<=>": a text ending in "<=>5" gives 5.
    return WholeNumber(QStringView(itemText).mid(at + 4));
}

ToolSetChoice ToolSetOfEntry(const QStringList &ToolSets, int k, const QString &toolbarFolder)
{
    // A copy, since the splits below eat it from the front: "primary.bmp,12,3,Primary tools" gives
    // the name "primary.bmp", then the count "12". For a k out of range both are empty, and the
    // path is just the folder and a slash.
    QString entry = (k >= 0 && k < ToolSets.size()) ? ToolSets[k] : QString();
    const QString name = SplitOffField(entry, u",");
    const QString count = SplitOffField(entry, u",");
    SplitOffField(entry, u","); // the third number: read and not used
    ToolSetChoice choice;
    choice.bitmapPath = toolbarFolder + u'/' + name;
    choice.toolCount = std::clamp(WholeNumber(count), 0, MaxToolsPerSet);
    return choice;
}
