// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringList>

#include <array>

// One toolbar button: group "," code "=" value "," bubble help "," full help.
// In a panel button's tag the definition is followed by its position suffix
// ":(" n ")". There is no quoting: a comma typed into the group or the value
// would shift the later parts, so the editor does not accept one there.

struct ButtonAttributes
{
    QString group;
    QString actionCode;
    QString returnValue;
    QString bubbleHelp;
    QString fullHelp;

    bool operator==(const ButtonAttributes &) const = default;
};

struct ActionType
{
    const char16_t *listName;
    char16_t code;
    // The value the type help shows when the value field is empty; null for
    // types without one.
    const char16_t *sampleValue;
};

// The fifteen action types in the order of the editor's type list.
extern const std::array<ActionType, 15> ActionTypes;

// Splits a definition, or a tag with its position suffix, into its parts.
ButtonAttributes ParseButtonDefinition(const QString &text);

// Joins the parts as they stand: group,code=value,bubble,full.
QString ComposeButtonDefinition(const ButtonAttributes &attributes);

// The list index of an action code: the first place the code occurs in
// actionCodes (letter case counts), 0 (Host) when it does not occur.
int ActionTypeIndex(const QString &code, const QString &actionCodes);

// Empties listNames, adds the fifteen list names in order and returns the
// fifteen codes in the same order (the editor keeps them as ActionCodes).
QString FillActionTypes(QStringList &listNames);

// ":(" n ")" for the button at index n.
QString PositionSuffix(int index);

// The definition part of a tag: the text before its position suffix. The
// suffix is the trailing ":(" n ")" that the panel appends, so a ":(" typed
// into a help text stays part of the definition.
QString DefinitionOfTag(const QString &tag);

// The position a tag's suffix names, -1 when it has none.
int PositionOfTag(const QString &tag);

// A definition with at least three commas: the missing parts are added empty
// at the end ("5,H=abc" gives "5,H=abc,,"); nothing else changes.
QString NormalizedDefinition(const QString &definition);

// The text with every line break (CR, LF) and, when asked, every comma
// replaced by one blank, nothing trimmed: what one value of a definition
// file (a field of a definition, a description) can hold.
QString WithBlanksForBreaks(QString text, bool commas);
