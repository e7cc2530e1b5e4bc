// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Reads files that come from outside the program (strips, tool sets,
// artwork). Only regular files are opened, and opening never blocks: a pipe,
// a socket or a device (such as /dev/zero, which never ends) is refused, also
// behind a symbolic link, and no more bytes are read than the caller asks
// for.
class RegularFile
{
public:
    explicit RegularFile(const QString &path);
    ~RegularFile();
    RegularFile(const RegularFile &) = delete;
    RegularFile &operator=(const RegularFile &) = delete;

    // True when the path named a regular file and it could be opened.
    bool isOpen() const { return m_fd >= 0; }
    // True once a read has failed (an I/O error, not the end of the file).
    bool failed() const { return m_failed; }
    // The size of the file when it was opened.
    qint64 size() const { return m_size; }

    // Up to maxBytes more bytes: fewer at the end of the file or after a
    // failed read, nothing when the file is not open.
    QByteArray read(qint64 maxBytes);
    // The same, added to the end of bytes in place (no second buffer).
    void readOnto(QByteArray &bytes, qint64 maxBytes);

private:
    int m_fd = -1;
    qint64 m_size = 0;
    qint64 m_read = 0; // bytes read so far
    bool m_failed = false;
};

// The whole of a regular file of at most maxBytes bytes; nothing when it is
// missing, not a regular file, larger, or could not be read.
std::optional<QByteArray> ReadRegularFile(const QString &path, qint64 maxBytes);
