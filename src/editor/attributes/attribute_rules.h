// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "toolbars/toolbar_arrays.h"

#include <QString>

#include <optional>

// The text rules of the attribute fields and the tag updates they make, over
// plain texts, so that the window's handlers only forward to them.

struct TypeHelp
{
    QString caption;    // the sample shown beside the type list (CRLF line breaks)
    QString actionPart; // "," code "=" value, for the tag
};

// The sample of an action type for a value field text: the trimmed value, or
// the type's sample value when it is empty; a Windows value without a dot
// gets ".exe".
TypeHelp DisplayTypeHelp(int typeIndex, const QString &valueField, const QString &actionCodes);

// A help text with every comma replaced by a blank and then trimmed; nothing
// when the text holds no comma (the field is then taken as it stands).
std::optional<QString> HelpTextWithoutCommas(const QString &text);


// A help text as it is stored: WithBlanksForBreaks with commas, then
// trimmed of spaces.
QString StorableHelpText(const QString &text);

// A tag with one part replaced. A definition with fewer than three commas
// first gets its missing parts (empty); the old position suffix stays, or
// ":(" s ")" is added when the tag had none.
QString TagWithGroup(const QString &tag, const QString &group, int s);
QString TagWithBubbleHelp(const QString &tag, const QString &bubbleHelp, int s);
// The full help update always ends the tag with ":(" s ")".
QString TagWithFullHelp(const QString &tag, const QString &fullHelp, int s);

// The tag rebuilt from the fields with the action part of DisplayTypeHelp.
QString TagFromFields(const QString &group, const QString &actionPart, const QString &bubbleHelp,
                      const QString &fullHelp, int s);

// True when the edit copy differs from the work arrays in any header text, in
// the number of buttons or in any button definition (exact text).
bool ToolbarDiffers(const ToolbarArrays &arrays);

// A text built with CR or CRLF line breaks, as a Qt widget shows it.
QString WithDisplayLineBreaks(QString text);
