// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/regular_file.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

RegularFile::RegularFile(const QString &path)
{
    if (path.isEmpty())
        return;
    const QByteArray name = QFile::encodeName(path);
    // Looking first spares devices the side effects of an open; the check
    // after opening covers a file replaced in between.
    struct stat info;
    if (::stat(name.constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return;
    // O_NONBLOCK: opening a pipe with no writer would otherwise wait for one.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return;
    }
    m_fd = fd;
    m_size = info.st_size;
}

RegularFile::~RegularFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

QByteArray RegularFile::read(qint64 maxBytes)
{
    QByteArray bytes;
    readOnto(bytes, maxBytes);
    return bytes;
}

void RegularFile::readOnto(QByteArray &bytes, qint64 maxBytes)
{
    if (m_fd < 0 || m_failed || maxBytes <= 0)
        return;
    // Sized by what the file holds, not by what is asked for, so a large
    // limit on a small file allocates little; a file that grows meanwhile is
    // read on in steps.
    const qint64 start = bytes.size();
    const qint64 end = start + maxBytes;
    qint64 done = start;
    bytes.resize(start + std::min<qint64>(maxBytes, std::max<qint64>(m_size - m_read, 4096)));
    for (;;) {
        if (done == bytes.size()) {
            if (done >= end)
                break;
            bytes.resize(std::min<qint64>(end, done + std::max<qint64>(done - start, 4096)));
        }
        const ssize_t n = ::read(m_fd, bytes.data() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            m_failed = true;
            break;
        }
        if (n == 0)
            break;
        done += n;
        m_read += n;
    }
    bytes.truncate(done);
}

std::optional<QByteArray> ReadRegularFile(const QString &path, qint64 maxBytes)
{
    RegularFile file(path);
    if (!file.isOpen() || file.size() > maxBytes)
        return std::nullopt;
    // One byte beyond the limit tells a file that grew past it.
    QByteArray bytes = file.read(maxBytes + 1);
    if (file.failed() || bytes.size() > maxBytes)
        return std::nullopt;
    return bytes;
}
