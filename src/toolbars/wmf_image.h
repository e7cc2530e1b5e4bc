// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// Windows metafiles (WMF), drawn by our own code: a metafile is a list of
// drawing records, and this plays the ones icons and clip art use (pens,
// brushes, lines, rectangles, ellipses, arcs, polygons, embedded bitmaps,
// the window and viewport mapping, saved states). Text is not drawn. Every
// size, count and offset is checked against the bytes left, the number of
// records and the drawing work are bounded, so a broken or hostile file gives
// an error or a partial picture quickly, never a crash or a hang.

// The largest picture rendered, each way, in pixels.
inline constexpr int MaxWmfImageSide = 1024;

// The most records played; the rest of a longer file is ignored.
inline constexpr qint64 MaxWmfRecords = 1000000;

// Renders a metafile (with or without the placeable header) on white. The
// picture's size comes from the placeable header's bounding box at its units
// per inch (96 pixels to the inch), else from the window the metafile sets,
// else from what it draws; it is scaled down to fit MaxWmfImageSide and is at
// least 1 x 1. A null image and a message in *error when the bytes are not a
// metafile or a record runs past the end of the data.
QImage RenderWmf(const QByteArray &bytes, QString *error = nullptr);
