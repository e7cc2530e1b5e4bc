// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QImage>
#include <QList>
#include <QString>

// Geometry of button images, toolbar strips and tool-set cells.
//
// A toolbar strip holds the 18 x 17 images of its buttons side by side in one
// row, button i at (18 i, 0). A tool-set strip holds 24 x 22 tool cells side
// by side, tool k at (24 k, 0); the button image made from a tool is the
// 18 x 17 block at (3, 2) of its cell. Every copy is one-to-one, never scaled.

inline constexpr int ButtonImageWidth = 18;
inline constexpr int ButtonImageHeight = 17;
inline constexpr int ToolCellWidth = 24;
inline constexpr int ToolCellHeight = 22;
inline constexpr int ToolImageLeft = 3;
inline constexpr int ToolImageTop = 2;
// A strip written for N buttons is 18 N + 1 pixels wide and this high.
inline constexpr int WrittenStripHeight = 23;

// The strip or tool set in a bitmap file, found regardless of the letter case
// of its path; a null image when it is missing or not a readable bitmap.
// Strips of any width are read whole.
QImage ReadStrip(const QString &path);

// The w x h block at (x, y) of an image, white wherever the image has no
// pixels (beyond its edges, or all of it when the image is null).
QImage CutBlock(const QImage &image, int x, int y, int w, int h);

// Button image i of a toolbar strip.
QImage ButtonImageOfStrip(const QImage &strip, int cell);

// Tool cell k of a tool-set strip.
QImage ToolCellOfStrip(const QImage &strip, int k);

// The button image made from a tool cell or any larger picture: its 18 x 17
// block at (3, 2).
QImage ButtonImageOfTool(const QImage &toolCell);

// The button image made from a picture another program offers (picture
// data, a picture file dropped): a picture of exactly 18 x 17 pixels is a
// button's picture as it is (what a copied button carries); any other size
// gives its 18 x 17 block at (3, 2), as the single image does.
QImage ButtonImageOfOffered(const QImage &picture);

// The strip for a row of button images: 18 N + 1 by 23 pixels on white, image
// i (cut to 18 x 17 from its top-left corner) at (18 i, 0).
QImage ComposeStrip(const QList<QImage> &buttonImages);

// The strip path of a toolbar definition file: the path with ".bmp" in place
// of its last four characters (".BMP" in place of ".DEF").
QString StripPathOfDefinition(const QString &definitionPath);

// Composes the button images into a strip and writes it as a 24-bit BMP in one
// atomic replacement (an existing file of the same name in another letter
// case is the one replaced). False with a reason in *error when the file
// could not be written; an old file is then left as it was.
bool WriteStripFile(const QString &path, const QList<QImage> &buttonImages, QString *error);

// The picture for "no image": a 24 x 22 cell from the installed artwork
// (images/default.bmp), or a drawn stand-in when the artwork is missing.
QImage DefaultImage();

// The DefaultImage as a button image (its 18 x 17 block at (3, 2)).
QImage DefaultButtonImage();
