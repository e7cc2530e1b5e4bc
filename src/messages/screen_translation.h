// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "startup/startup_values.h"

#include <QString>

class QObject;

// Screen texts of the windows. A designed text may end in a text tag: ".<"
// and a number ("Configure Toolbars.<0"); a control may also carry a tag alone
// in its "Tag" property (a label captioned "Full Help" with the tag ".<7").
// Everything here works through QObject properties, so it needs no widget
// code (QtCore, and QtGui to tell a picture):
//
//   caption of a window            "windowTitle"
//   caption of a label or button   "text"   (QLabel, QAbstractButton; a
//                                  label showing a picture has none)
//   caption of a frame             "title"  (QGroupBox)
//   text of a text box             "text"   (QLineEdit)
//                                  "plainText" (QPlainTextEdit, QTextEdit)
//   tooltip                        "toolTip"
//   tag                            "Tag" (dynamic property or Q_PROPERTY)
//
// Any other control has neither a caption nor a text.

// The name of the property holding a control's caption, or nullptr when it
// has none.
const char *CaptionProperty(const QObject *control);

// The name of the property holding a control's text, or nullptr when it has
// none (only text boxes have one).
const char *TextProperty(const QObject *control);

// Removes the text tags of a window: its caption and the caption or text of
// every control inside it (also inside frames and picture boxes; each element
// of a control array is a control of its own) lose everything from the first
// ".<" on. A tag held in a control's "Tag" leaves its designed text as it is.
void TranslateForm(QObject *form);

// One translatable text of the editor window: the message id, the control
// (its objectName) and the property ("Caption" or "ToolTipText").
struct EditorTextRow
{
    const char *messageId;
    const char *control;
    const char *property;
};

// The editor's translatable texts in the order they are applied.
extern const EditorTextRow EditorTextRows[34];

// Replaces the editor window's captions and tooltips with the message pool's
// texts; a control keeps its designed text where the pool has none. The
// tooltips of ShowOption and HelpOption are copied to the pictures beside
// them (Picture1, HelpPicture). Controls are found by objectName; a control
// missing from the window is passed over.
void TranslateEditor(QObject *editorWindow, const StartupValues &values);
