// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QImage>
#include <QString>

// Reads a picture file chosen by the user: BMP and DIB through the program's
// own bitmap reader, WMF through its metafile renderer, and PNG, GIF, ICO,
// SVG and XPM through Qt's readers. Only regular files are read, and only up
// to a size and pixel count that a button picture can need, so a huge, a
// truncated or a hostile file gives an error, never a hang or a crash.
// A null image and a message in *error when the file cannot be shown.
QImage ReadPictureFile(const QString &path, QString *error = nullptr);

// The same for a picture given as bytes (picture data dropped or pasted from
// another program), named for the messages and, for a headerless DIB, by its
// suffix; at most 16 MB are taken.
QImage ReadPictureBytes(const QByteArray &bytes, const QString &name, QString *error = nullptr);
