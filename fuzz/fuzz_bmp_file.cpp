// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The BMP reader on any bytes: no crash, a picture within the pixel limit,
// the same picture from only the bytes the header says are used, and a
// picture that survives being written and read back; an inspection that
// says what the decoding says.

#include "fuzz_support.h"

#include "toolbars/bmp_file.h"

#include <QImage>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (fuzzsupport::hollowHugeBmp(data, size))
        return -1; // not kept in the corpus
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const BmpDecoding decoded = DecodeBmpWithReport(bytes);
    const BmpDecoding inspected = InspectBmp(bytes);
    FUZZ_CHECK(inspected.refusal == decoded.refusal && inspected.width == decoded.width
               && inspected.height == decoded.height && inspected.pixelBytesGiven == decoded.pixelBytesGiven
               && inspected.pixelBytesNeeded == decoded.pixelBytesNeeded && inspected.rowsGiven == decoded.rowsGiven);
    const QImage image = decoded.image;
    const qint64 used = BmpBytesUsed(bytes.left(BmpHeadBytes));
    if (image.isNull()) {
        FUZZ_CHECK(DecodeBmp(bytes.left(used)).isNull());
        return 0;
    }
    FUZZ_CHECK(qint64(image.width()) * image.height() <= MaxBmpPixels);
    FUZZ_CHECK(used > 0 && used <= MaxBmpFileBytes);
    if (used < bytes.size())
        FUZZ_CHECK(DecodeBmp(bytes.left(used)) == image);

    // Writing is checked on pictures small enough to keep the run fast.
    if (qint64(image.width()) * image.height() <= 64 * 1024)
        FUZZ_CHECK(DecodeBmp(EncodeBmp24(image)) == image);
    return 0;
}
