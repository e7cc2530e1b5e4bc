// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "editor/model/toolbar_model.h"

#include <QImage>
#include <QString>

class QMimeData;

// What a button, a tool or a picture carries to another window, another
// program, or the clipboard: the data itself, never an index. A button
// carries its definition as text/plain, its picture as image/png, and both
// in a private type; a tool or the single image carries its picture.

inline const QString ButtonDataMimeType = QStringLiteral("application/x-palix-button-data");

// Adds a button's definition and picture to a payload.
void AddButtonData(QMimeData *data, const ToolbarButton &button);
// Adds a picture to a payload (a tool cell, the single image's picture).
void AddPictureData(QMimeData *data, const QImage &picture);

// A text that is one button definition as a toolbar file holds it: one line
// of at most the length a file gives back, at least three commas, and an
// action code of a known type before its "=".
bool IsButtonDefinitionText(const QString &text);

// What a payload from elsewhere offers the toolbar.
struct ForeignOffer
{
    enum Kind { Nothing, Button, Picture, Definition, Refused };
    // Refused: a picture that cannot be used, or the private button type
    // holding what no PALIX window writes (made by hand, or damaged).
    enum Refusal { BadPicture, BadButtonData };
    Kind kind = Nothing;
    ToolbarButton button;  // Button: definition and picture; Definition: the definition
    QImage picture;        // Picture: the whole picture
    QString name;          // Picture, Refused: the file or kind of data it came from
    // Picture: a tool or the single image of another PALIX window, which
    // goes onto the toolbar as a new button wherever it is dropped (picture
    // data from another program dropped on a button becomes its picture).
    bool fromTool = false;
    Refusal refusal = BadPicture;
    QString error;         // Refused: why it cannot be used
    // Nothing: the text offered, which is no button definition (empty when
    // no text was offered).
    QString text;
};

// Whether a payload could offer something, without reading any file (while
// a drag moves over the panel): a local file only when its name (or, with a
// name that tells nothing, its content type) is that of a picture.
bool MayOffer(const QMimeData *data);
// What the payload offers: a button of another window, a picture (image data,
// or one local picture file by its address, read with the single image's
// rules and bounds), or a definition text; Refused when the picture or the
// button data cannot be used, Nothing when it offers none of these.
ForeignOffer ReadForeignOffer(const QMimeData *data);

// The button picture an offered picture gives (see ButtonImageOfOffered): a
// tool or the single image of another window always gives its block at
// (3, 2), as it does in its own window.
QImage ButtonImageOfOffer(const ForeignOffer &offer);
