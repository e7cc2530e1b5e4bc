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

// Why a BMP file gives no picture. The refusals follow the Windows loader:
// what it refuses, the host's toolbar manager shows no pictures for.
enum class BmpRefusal {
    None,
    NotABitmap,         // no "BM" at the start
    HeaderCutShort,     // the file ends inside its headers
    HeaderTooShort,     // the header size is below the 12 bytes of the smallest header
    HeaderUnsupported,  // a header size Windows does not read (52, 56, or unknown)
    Os2Header,          // the OS/2 2.x header (16 or 64 bytes)
    PlanesNotOne,       // biPlanes other than 1
    DepthUnsupported,   // bits per pixel that no compression takes
    CompressionUnsupported, // JPEG, PNG or an unknown compression inside
    NoSize,             // zero width or height
    TooLarge,           // more than MaxBmpPixels
    PixelsMissing,      // the file ends before its first byte of pixels
};

// A BMP decoded with what the file says about itself: the picture, or why
// there is none, and whether the file gave all the pixel bytes its header
// needs.
struct BmpDecoding
{
    QImage image;
    BmpRefusal refusal = BmpRefusal::None;
    // What the header states (for the reasons shown to a user).
    quint32 headerSize = 0;
    int planes = 0;
    int bitsPerPixel = 0;
    quint32 compression = 0;
    qint64 width = 0;
    qint64 height = 0;
    // Bytes of pixel data the header needs (for RLE data cut short: at
    // least what the file gives and its end-of-bitmap code) and the bytes
    // the file gives of them.
    qint64 pixelBytesNeeded = 0;
    qint64 pixelBytesGiven = 0;
    // When the file ends before its pixels do: for each row of the picture,
    // top to bottom, how many of its pixels from the left the file gives.
    // Empty when it gives them all.
    QList<int> rowsGiven;

    bool cutShort() const { return !rowsGiven.isEmpty(); }
};

// Decodes a BMP file held in memory: 1, 4 and 8 bit paletted (also RLE4 and
// RLE8 compressed), 16 and 32 bit (plain or with bit-field masks) and 24 bit,
// bottom-up or top-down, with the core, info, V4 or V5 header. The result is
// an opaque Format_RGB32 image. Pixels that RLE data skips (delta,
// end-of-line and end-of-bitmap codes) take palette colour 0, as Windows
// shows them; pixels the file does not supply because it is cut short come
// out white, and the decoding says which. The image is null, with the
// refusal, when the bytes are not a BMP the Windows loader reads.
BmpDecoding DecodeBmpWithReport(const QByteArray &bytes);

// DecodeBmpWithReport's report without its picture (a null image): the
// same refusal, size and pixel counts, found without decoding the pixels of
// an uncompressed bitmap. For what only asks whether a file is whole.
BmpDecoding InspectBmp(const QByteArray &bytes);

// DecodeBmpWithReport's picture alone.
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

// ReadBmpFile with DecodeBmpWithReport's report; a file that cannot be read
// at all is NotABitmap with a null image, and *readable (when given) false.
BmpDecoding ReadBmpFileWithReport(const QString &path, bool *readable = nullptr);
// The same with InspectBmp.
BmpDecoding InspectBmpFile(const QString &path, bool *readable = nullptr);

// A BMP file of a DIB as it sits in memory, on the clipboard or in a
// metafile (a BMP file without its first 14 bytes): the file header put in
// front says where the pixels start, after the header and colour tables.
QByteArray BmpFileOfDib(const QByteArray &dib);

// Encodes an image as a 24-bit, bottom-up, uncompressed BMP with a
// BITMAPINFOHEADER. Transparent pixels are put on white.
QByteArray EncodeBmp24(const QImage &image);
