// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include "platform/file_group.h"

#include <functional>

#include <optional>

// The history of a toolbar's saved versions: every command that replaces a
// toolbar's files first keeps the pair it replaces, whoever wrote it. The
// history is the user's own, under $XDG_STATE_HOME/palix/history/ (default
// ~/.local/state/), never in the toolbar folder, which the host suite
// shares. Each toolbar has a folder there, named after its definition file
// and a digest of its path, that holds a file naming where it came from and
// one file per version, TIME_ID.version: what is known of it (the time it
// was replaced, what replaced it, who, the digest of the pair) followed by
// the definition's and the strip's bytes. A version's ID is the start of its
// digest, so a pair kept twice is kept once (the later time counts). A
// toolbar keeps at most 50 versions and none older than 90 days. A keep
// writes one file and reads no other: a save waits for it.
//
// Keeping a version never stops the command that replaces the files: a full
// disk or a state folder that cannot be written gives a note, nothing more.

inline constexpr int MaxHistoryVersions = 50;
inline constexpr int HistoryDays = 90;

// The history's folder: $XDG_STATE_HOME/palix/history, or
// ~/.local/state/palix/history when XDG_STATE_HOME is unset or not an
// absolute path; empty when neither gives an absolute folder.
QString HistoryFolder();

// One kept version of a toolbar.
struct HistoryVersion
{
    QString id;             // the start of the digest, as shown and typed
    QDateTime time;         // when it was replaced (UTC)
    QString replacedBy;     // what replaced it ("save", "restore of ...")
    QString user;           // who replaced it
    QString digest;         // the pair's digest (hex)
    QString definitionPath; // the toolbar it was kept from
    QString file;           // the version's file in the history
    bool hasStrip = false;  // a strip was kept with the definition
};

struct HistoryKeep
{
    bool kept = false;      // the version is in the history now
    bool duplicate = false; // ... it already was (its time refreshed)
    QString error;          // why it could not be kept, for a note
};

// Keeps the pair a command is about to replace: the definition file at
// definitionPath held oldDefinition and its strip oldStrip (nothing: no
// file). Nothing is kept when there was no definition (a new toolbar).
// Then the toolbar's history is cut to its bounds.
HistoryKeep KeepReplacedVersion(const QString &definitionPath, const std::optional<QByteArray> &oldDefinition,
                                const std::optional<QByteArray> &oldStrip, const QString &replacedBy,
                                const QDateTime &now = QDateTime::currentDateTimeUtc());

// The versions kept of a toolbar, newest first.
QList<HistoryVersion> ToolbarVersions(const QString &definitionPath);

// The version whose id starts with idPrefix; nothing (with why in *error)
// when none does, or more than one.
std::optional<HistoryVersion> FindToolbarVersion(const QString &definitionPath, const QString &idPrefix,
                                                 QString *error);

// The kept pair of a version: false, with why, when it cannot be read.
bool ReadVersionFiles(const HistoryVersion &version, QByteArray *definition, std::optional<QByteArray> *strip,
                      QString *error);

// What a version holds in short: its description and number of buttons.
struct VersionSummary
{
    QString description;
    int buttons = 0;
};
VersionSummary SummaryOfVersion(const HistoryVersion &version);

// A toolbar of a folder whose definition file is gone, with versions kept.
struct GoneToolbar
{
    QString definitionPath;
    QList<HistoryVersion> versions; // newest first
};
QList<GoneToolbar> GoneToolbars(const QString &folder);

// The history kept around one replacement of a toolbar's files: what the
// targets held just before they were replaced (ReplaceFilesTogether's
// beforeReplace gives them, under the folder's lock). Files other than a
// definition (.def) and its strip are not toolbars, and are not kept.
HistoryKeep KeepReplacedFiles(const QList<ReplacedFile> &targets, const QString &replacedBy);

// The hook for ReplaceOptions::beforeReplace that keeps what a replacement
// replaces; *keep receives how that went (it must outlive the replacement).
// Every command that replaces a toolbar's files passes it.
std::function<void(const QList<ReplacedFile> &)> HistoryHook(const QString &replacedBy, HistoryKeep *keep);
