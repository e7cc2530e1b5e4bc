// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Shared by the fuzz targets: a scratch folder for readers that take a path,
// and a check that aborts (so libFuzzer records the input) when a property
// does not hold.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace fuzzsupport {

// A folder of this process's own, made once, removed by nobody: fuzzing runs
// are short and the folder lives below $TMPDIR (or /tmp).
inline const QString &scratchFolder()
{
    static const QString folder = [] {
        QByteArray pattern = qEnvironmentVariable("TMPDIR", QStringLiteral("/tmp")).toLocal8Bit()
                             + "/palix-fuzz-XXXXXX";
        if (!::mkdtemp(pattern.data())) {
            std::perror("mkdtemp");
            std::abort();
        }
        return QString::fromLocal8Bit(pattern);
    }();
    return folder;
}

// Replaces the file at path with the bytes.
inline void writeFile(const QString &path, const uint8_t *data, size_t size)
{
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        std::perror("open");
        std::abort();
    }
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, data + done, size - done);
        if (n <= 0) {
            std::perror("write");
            std::abort();
        }
        done += size_t(n);
    }
    ::close(fd);
}

// True for a BMP whose header claims far more pixels than its bytes could
// describe. Such a picture spends a run mostly on filling millions of pixels
// white, through the same code a small one takes, so the BMP targets skip
// it to stay fast. Large inputs with data to match (the regression seeds)
// still run.
inline bool hollowHugeBmp(const uint8_t *data, size_t size)
{
    auto le = [&](size_t at, int bytes) {
        quint32 v = 0;
        for (int i = bytes - 1; i >= 0; --i)
            v = v << 8 | (at + i < size ? data[at + i] : 0);
        return v;
    };
    if (size < 26)
        return false;
    const qint64 pixels = le(14, 4) == 12
                              ? qint64(le(18, 2)) * qAbs(qint64(qint16(le(20, 2))))
                              : qAbs(qint64(qint32(le(18, 4)))) * qAbs(qint64(qint32(le(22, 4))));
    return pixels > std::max<qint64>(1 << 20, 4 * qint64(size));
}

} // namespace fuzzsupport

// Aborts with the failed condition when a property does not hold.
#define FUZZ_CHECK(condition)                                                                     \
    do {                                                                                          \
        if (!(condition)) {                                                                       \
            std::fprintf(stderr, "%s:%d: property failed: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                         \
        }                                                                                         \
    } while (false)
