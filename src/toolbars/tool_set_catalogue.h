// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once


#include <QString>
#include <QStringList>

// The tool-set catalogue "toolset.def" in the toolbar folder: section
// "TOOLSETS" with "NUM" and entries "0" to NUM - 1, each
//   bitmap file name, tool count, a third number, description
// The list of tool sets shows each entry's bitmap name followed, out of
// sight, by five TABs, "<=>" and the entry number.

// The most entries listed and the most tools shown of one set. A corrupt
// count would otherwise create millions of list items or pictures.
inline constexpr int MaxToolSetEntries = 1000;
inline constexpr int MaxToolsPerSet = 1000;

struct DefaultToolSet
{
    const char *bitmap;
    int toolCount;
    int third;
    const char *description;
};

// The fourteen entries written when the catalogue is missing or empty; their
// bitmaps are installed with the program below "toolsets/".
extern const DefaultToolSet DefaultToolSets[14];

// The entry text of a default tool set: "bitmap,count,third,description".
QString DefaultToolSetEntry(int k);

// The catalogue's path in a toolbar folder.
QString ToolSetCataloguePath(const QString &toolbarFolder);

// Writes NUM = 14 and keys "0" to "13" with the default entries in one write
// (other keys stay), then copies each default bitmap from the installed
// artwork into the folder where no file of that name (in any letter case)
// exists yet. False when the catalogue could not be written.
bool WriteDefaultCatalogue(const QString &toolbarFolder);

// Makes sure the catalogue exists and reads it: the toolbar folder is
// dataPath + "/toolbar" in whatever letter case it exists (given back in
// *toolbarFolder); the folder is created and the default catalogue written
// when the folder is missing or NUM is missing or 0, and ToolSets is filled
// with the entries (positions 0 to NUM, the last one spare and empty).
// Returns the list item texts of the entries, sorted as the list box sorts
// them.
QStringList getfilelist(const QString &dataPath, QStringList &ToolSets, QString *toolbarFolder = nullptr);

// The list item text of entry k with bitmap name `name`.
QString FileListItemText(const QString &name, int k);

// Sorts list item texts as the sorted list box does: letter case ignored,
// then bytewise, so equal texts in other cases keep a fixed order.
void SortFileListItems(QStringList &items);

// The entry number hidden in a list item text: the number after the last
// TAB followed by "<=>"; 0 for an empty text or one without the marker.
int EntryNumberOfItem(const QString &itemText);

// A tool set as shown: its bitmap path and how many tools to show.
struct ToolSetChoice
{
    QString bitmapPath;
    int toolCount = 0;

    bool operator==(const ToolSetChoice &) const = default;
};

// Entry k of ToolSets: the bitmap path (toolbar folder + "/" + field 1) and
// the tool count of field 2 (0 when not a number, at most MaxToolsPerSet).
// An entry number outside ToolSets gives an empty entry: no tools.
ToolSetChoice ToolSetOfEntry(const QStringList &ToolSets, int k, const QString &toolbarFolder);
