// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Digests of a toolbar file's content: what a window loaded or wrote, held
// against what is on disk before anything replaces it. A file that is not
// there (or no regular file, or too large to be a toolbar's) has no digest.

// A toolbar's files are small; the bound keeps a huge file from being read.
constexpr qint64 MaxDigestedFileBytes = 64 * 1024 * 1024;

// The digest of the file's content now (the path taken as written, links
// followed), read in small pieces; nothing when there is no regular file.
std::optional<QByteArray> FileDigest(const QString &path);
// The digest the same bytes have as a file.
QByteArray BytesDigest(const QByteArray &bytes);

// What a toolbar's two files held: the base a command compares the disk
// with before it replaces them.
struct PairDigests
{
    std::optional<QByteArray> definition;
    std::optional<QByteArray> strip;
    bool operator==(const PairDigests &) const = default;
};
