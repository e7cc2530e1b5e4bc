// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/folder_lock.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// A toolbar as one file (NAME.kortb), for passing it on: a zip archive of
// exactly three members,
//
//   manifest.ini   [KORTB] format=1, name=NAME.def, description=...
//                  (UTF-8 with its byte-order mark, CRLF line ends)
//   toolbar.def    the definition file, byte for byte
//   toolbar.bmp    the strip, byte for byte
//
// An archive is read into memory whole and checked before anything is
// written: member names are never used as paths, and an archive that is not
// exactly such a toolbar is refused with a reason.

// The format an archive's manifest names; other formats are refused.
inline constexpr int ToolbarArchiveFormat = 1;
// The largest member taken, unpacked.
inline constexpr qint64 MaxArchiveMemberBytes = 16 * 1024 * 1024;
// The most the members may unpack to together: with the bound per member,
// what keeps a small archive from filling memory (a toolbar's own files,
// however tightly a standard tool packs them, stay far below it).
inline constexpr qint64 MaxArchiveUnpackedBytes = 2 * MaxArchiveMemberBytes;
// The largest archive file read: three full-sized members and room for the
// zip headers.
inline constexpr qint64 MaxArchiveFileBytes = 3 * MaxArchiveMemberBytes + 1024 * 1024;

// What an archive holds.
struct ToolbarArchiveContents
{
    QByteArray definition;
    QByteArray strip;
    // The definition's file name when it was exported ("tools.def"), as the
    // manifest gives it; not checked here (see UsableToolbarFileName).
    QString fileName;
    // The toolbar's description (DESC) as its definition holds it.
    QString description;
};

// The toolbar in an archive held in memory, or nothing, with the reason in
// *error, when the bytes are not a toolbar archive this program takes: not a
// zip archive; a member name that is absolute or holds ".."; a member that is
// a link, a folder or encrypted; members missing, doubled or unexpected
// (each named); a member larger than MaxArchiveMemberBytes, members larger
// than MaxArchiveUnpackedBytes together, a method other than store and
// deflate, data that does not match its CRC; a manifest of another format; a
// definition without a [TOOLBAR] header; a strip that is not a readable
// bitmap. Archives written with data descriptors (streamed) are read as any
// other. Writes nothing.
std::optional<ToolbarArchiveContents> ReadToolbarArchive(const QByteArray &archive, QString *error);

// The archive bytes for a toolbar given as the bytes of its definition and
// strip (an edited version not saved yet, or the files as they are);
// fileName is the definition's file name kept in the manifest. Nothing, with
// the reason, when the two would not make an archive ReadToolbarArchive
// takes back byte for byte.
std::optional<QByteArray> ToolbarArchiveBytes(const QString &fileName, const QByteArray &definition,
                                              const QByteArray &strip, QString *error);

// The suffix every archive's name ends in.
inline constexpr char ToolbarArchiveSuffix[] = ".kortb";

// The name as an archive's name: unchanged when it ends in ".kortb" (any
// letter case), else with ".kortb" added ("main.def" gives
// "main.def.kortb"), so that a name typed for an archive never names a
// toolbar's own file.
QString WithArchiveSuffix(const QString &path);

// The toolbar's file (a definition, strip, or a removed toolbar's copy:
// .def, .bmp, .del or .bmd, any letter case) that a write to the path would
// replace, following links as a replacement does; empty when it is none.
QString ToolbarFileAt(const QString &path);

// ToolbarArchiveBytes written to archivePath in one atomic replacement (an
// existing file there, in any letter case, is replaced only once the new one
// is complete). Refused, with nothing written, when the path is a toolbar's
// file or leads to one (ToolbarFileAt).
bool ExportToolbarArchive(const QString &archivePath, const QString &fileName, const QByteArray &definition,
                          const QByteArray &strip, QString *error);

// The toolbar whose definition file is named (and its strip beside it, the
// same name with ".bmp"), exported to archivePath. Both files are regular
// files of at most MaxArchiveMemberBytes; a save of their folder cut short is
// finished or undone first.
bool ExportToolbarFile(const QString &definitionPath, const QString &archivePath, QString *error);

// True when an archive's file name can name the imported toolbar: one plain
// file name ending in ".def" (any letter case), not hidden, with no folder
// part, no control characters (C1 ones included), none of the characters
// Windows refuses in file names and only characters Windows-1252 holds (the
// suite's programs open files by such names), short enough for the save's
// hidden work files beside it.
bool UsableToolbarFileName(const QString &fileName);

struct ToolbarImport
{
    bool imported = false;
    // The folder's lock could not be had in time (or the wait was
    // cancelled): nothing was written.
    bool lockTimedOut = false;
    QString definitionPath; // the new toolbar's definition file
    QString description;    // its description
    QString error;          // why nothing was imported, for the user
};

// Adds the toolbar of an archive to the folder under a free name: the
// archive's own file name when it is usable and free (ToolbarNameFree, and
// none of the listed paths: toolbars the caller shows without their files),
// else the name Create gives a new toolbar (FreeNewToolbarPath). Both files are
// written together (ReplaceFilesTogether): a failure or a crash leaves
// neither. The name is chosen and the files are written under the folder's
// lock (waiting as `wait` allows), after an interrupted save of the folder
// was finished or undone, so that the import never takes the name of a
// toolbar another save is writing, nor one whose save was cut off; a file
// never replaces one that another program put under the name meanwhile (the
// next free name is taken then). The archive is read as a regular file of
// at most MaxArchiveFileBytes. Nothing is written when it is refused.
ToolbarImport ImportToolbarArchive(const QString &archivePath, const QString &folder,
                                   const LockWait &wait = UserLockWait(), const QStringList &listed = {});

// The same for an archive held in memory (a drop, a download).
ToolbarImport ImportToolbarArchiveBytes(const QByteArray &archive, const QString &folder,
                                        const LockWait &wait = UserLockWait(), const QStringList &listed = {});
