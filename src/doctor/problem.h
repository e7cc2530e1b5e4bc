// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

// What the folder check finds: problems, each of a kind with a stable id
// (printed, and kept across versions, so that scripts and people can rely on
// it), a fixed severity and a message of its own in the message pool.

enum class Severity {
    Note,    // worth knowing
    Warning, // likely a mistake
    Error,   // the toolbar manager shows something other than the file seems to say
};

enum class ProblemKind {
    PathUnusable,
    DefinitionUnreadable,
    SectionMissing,
    SectionDuplicate,
    KeyDuplicate,
    NumMissing,
    NumNotANumber,
    NumNegative,
    NumTooLarge,
    NumBeyondKeys,
    KeyMissing,
    KeyBeyondNum,
    FlagValue,
    ValueAtLimit,
    ValueTooLong,
    Utf8Mark,
    Utf16Mark,
    UndecodableText,
    Utf8Text,
    SaveUnfinished,
    SaveLeftover,
    DefinitionUnparsable,
    ActionUnknown,
    ValueEmpty,
    GroupNotANumber,
    PositionSuffix,
    ProgramNotFound,
    MediaNotFound,
    StripMissing,
    StripUnreadable,
    StripTooNarrow,
    StripTooLow,
    StripExtraCells,
    DescriptionDuplicate,
    ToolSetBitmapMissing,
    ToolSetBitmapUnreadable,
    ToolSetTooFewTools,
    ActiveToolbarMissing,
    EntrySkipped,
    RepairFailed,
    StripTruncated,
    StripShared,
    VisibleMissing,
    FunctionUnknown,
    FolderEmpty,
};

struct ProblemKindInfo
{
    ProblemKind kind;
    const char *id;        // "num-missing"
    Severity severity;
    const char *messageId; // in the message pool
    const char *english;   // the message with its %1, %2 ...
};

// Every kind, in the order of the enum.
const ProblemKindInfo &InfoOf(ProblemKind kind);
int ProblemKindCount();

// "error", "warning", "note": the words compilers print.
QString SeverityName(Severity severity);

struct Problem
{
    ProblemKind kind;
    Severity severity;
    QString id;
    QString file;    // as it was checked (or would be, for a missing file)
    // The definition file of the toolbar it belongs to (a strip's problem
    // too); empty for a problem of the folder, the catalogue or the settings.
    QString toolbar;
    int line = 0;    // 1-based; 0 when no line applies
    // The button it is about by its key in the file (counted from 0; the
    // window and the messages count it from 1), -1 when none.
    int button = -1;
    QString message; // in the user's language

    bool operator==(const Problem &) const = default;
};

// The text with %1 ... %9 replaced by the arguments in one pass, so that an
// argument holding "%2" stays as it is.
QString FillPlaceholders(const QString &text, const QStringList &arguments);
