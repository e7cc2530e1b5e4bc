#pragma once

// Small helpers shared by the test files: byte-exact file fixtures in a
// temporary folder.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QString>
#include <QTemporaryDir>

#include <cerrno>
#include <cstdio>
#include <functional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

inline bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return f.write(bytes) == bytes.size();
}

inline QByteArray readBytes(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

inline QString fixture(const QString &name)
{
    return QStringLiteral(PALIX_FIXTURES "/") + name;
}

// A button image whose every pixel depends on the seed and its place, so a
// cell taken from the wrong place or shifted by one shows.
inline QImage patterned(int seed, QSize size = {18, 17})
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb((seed * 37 + x * 13) % 256, (seed * 11 + y * 7) % 256, (x * y + seed) % 256));
    return image;
}

// Runs check in a child process allowed `seconds` of time and 1 GiB more
// address space than the test had: true when it returned true in time. For
// checks whose fault would be a hang or an endless read, so that the fault
// fails the test instead of stalling it or exhausting the machine's memory.
inline bool passesInChild(const std::function<bool()> &check, unsigned seconds = 10)
{
    const pid_t pid = ::fork();
    if (pid < 0)
        return false;
    if (pid == 0) {
        ::alarm(seconds);
        unsigned long long pages = 0;
        if (FILE *statm = std::fopen("/proc/self/statm", "r")) {
            if (std::fscanf(statm, "%llu", &pages) != 1)
                pages = 0;
            std::fclose(statm);
        }
        if (pages > 0) {
            const rlim_t limit = rlim_t(pages) * rlim_t(::sysconf(_SC_PAGESIZE)) + (rlim_t(1) << 30);
            const rlimit cap{limit, limit};
            ::setrlimit(RLIMIT_AS, &cap);
        }
        ::_exit(check() ? 0 : 1);
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return false;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace testsupport
