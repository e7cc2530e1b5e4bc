// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The metafile renderer on any bytes: no crash, no hang, a picture within
// the size limit, and the same picture when played twice.

#include "fuzz_support.h"

#include "toolbars/wmf_image.h"

#include <QImage>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    QString error;
    const QImage image = RenderWmf(bytes, &error);
    if (image.isNull()) {
        FUZZ_CHECK(!error.isEmpty());
        return 0;
    }
    FUZZ_CHECK(error.isEmpty());
    FUZZ_CHECK(image.width() >= 1 && image.width() <= MaxWmfImageSide);
    FUZZ_CHECK(image.height() >= 1 && image.height() <= MaxWmfImageSide);
    // Small pictures are drawn again: the result depends on the bytes alone.
    if (qint64(image.width()) * image.height() <= 64 * 64)
        FUZZ_CHECK(RenderWmf(bytes) == image);
    return 0;
}
