// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// Windows bitmap (BMP/DIB) files, read and written by our own code so that
// every variant Windows programs write reads the same way, and what we write
// is the plain form every Windows program reads.

// The largest picture decoded, in pixels; a header that claims more is
// treated as broken rather than allocating gigabytes.
inline constexpr qint64 MaxBmpPixels = 16 * 1024 * 1024;

// The most bytes of a BMP file ever read.
inline constexpr qint64 MaxBmpFileBytes = 256 * 1024 * 1024;

// Enough of the start of a BMP file to hold every header, the bit-field
// masks and the largest palette.
inline constexpr qint64 BmpHeadBytes = 14 + 124 + 16 + 256 * 4;

// Decodes a BMP file held in memory: 1, 4 and 8 bit paletted (also RLE4 and
// RLE8 compressed), 16 and 32 bit (plain or with bit-field masks) and 24 bit,
// bottom-up or top-down, with the core, info, V4 or V5 header. The result is
// an opaque Format_RGB32 image. Pixels the file does not supply (pixel data
// cut short, RLE runs that skip pixels) come out white. A null image when the
// bytes are not a BMP or its header is unusable.
QImage DecodeBmp(const QByteArray &bytes);

// How many bytes from the start of a BMP file its picture can use (tables
// and pixel data as its header describes them, at most MaxBmpFileBytes),
// judged from its first BmpHeadBytes bytes (or all of it, when shorter).
// DecodeBmp gives the same picture for those bytes as for the whole file.
// 0 when the header is unusable.
qint64 BmpBytesUsed(const QByteArray &head);

// DecodeBmp on a file's contents, of which at most BmpBytesUsed bytes are
// read. Null when the file is missing, unreadable, not a regular file (a
// pipe or a device is never opened for reading) or not a usable bitmap.
QImage ReadBmpFile(const QString &path);

// A BMP file of a DIB as it sits in memory, on the clipboard or in a
// metafile (a BMP file without its first 14 bytes): the file header put in
// front says where the pixels start, after the header and colour tables.
QByteArray BmpFileOfDib(const QByteArray &dib);

// Encodes an image as a 24-bit, bottom-up, uncompressed BMP with a
// BITMAPINFOHEADER. Transparent pixels are put on white.
QByteArray EncodeBmp24(const QImage &image);
