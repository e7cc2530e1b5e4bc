// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

// MD5 serves as a digest of content here, never for security: it tells
// whether a file is still the one a window loaded.

#include "platform/file_digest.h"

#include "platform/regular_file.h"

#include <QCryptographicHash>

std::optional<QByteArray> FileDigest(const QString &path)
{
    if (path.isEmpty())
        return std::nullopt;
    RegularFile file(path);
    if (!file.isOpen() || file.size() > MaxDigestedFileBytes)
        return std::nullopt;
    QCryptographicHash hash(QCryptographicHash::Md5);
    qint64 total = 0;
    for (;;) {
        const QByteArray piece = file.read(64 * 1024);
        if (piece.isEmpty())
            break;
        total += piece.size();
        if (total > MaxDigestedFileBytes)
            return std::nullopt;
        hash.addData(piece);
    }
    if (file.failed())
        return std::nullopt;
    return hash.result();
}

QByteArray BytesDigest(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Md5);
}
