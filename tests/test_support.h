// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Small helpers shared by the test files: byte-exact file fixtures in a
// temporary folder, a second reader for the strips the program writes, and a
// guard that puts environment variables back.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QList>
#include <QMap>
#include <QStringList>
#include <QString>
#include <QTemporaryDir>
#include <QtGlobal>

#include <optional>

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

// A folder's files, hidden ones too, with their bytes: the whole of what a
// command left there, to compare with what it should have left.
using FolderFiles = QMap<QString, QByteArray>;

inline FolderFiles folderState(const QString &path)
{
    FolderFiles state;
    const QDir dir(path);
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
        state.insert(name, readBytes(dir.filePath(name)));
    return state;
}

// The files of a folder state in a line, for a failure message.
inline QString describeFolder(const FolderFiles &folder)
{
    QStringList parts;
    for (auto it = folder.begin(); it != folder.end(); ++it)
        parts << QStringLiteral("%1 (%2 bytes: %3)")
                     .arg(it.key())
                     .arg(it.value().size())
                     .arg(QString::fromLatin1(it.value().left(12)));
    return parts.join(QStringLiteral(", "));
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

// A BMP file as Qt's own image reader decodes it: a reader apart from the
// program's, for checking what the program wrote.
inline QImage decodedByQt(const QString &path)
{
    const QImage image = QImage::fromData(readBytes(path), "BMP");
    return image.isNull() ? image : image.convertToFormat(QImage::Format_RGB32);
}

// What differs between a saved toolbar strip and the button images it should
// hold, 18 x 17 each: the file is 18 N + 1 by 23 pixels, image i at (18 i, 0),
// white everywhere else. Empty when they agree.
inline QString stripDifference(const QString &path, const QList<QImage> &images)
{
    const QImage strip = decodedByQt(path);
    if (strip.isNull())
        return QStringLiteral("%1 is not a readable BMP").arg(path);
    const QSize expectedSize(18 * int(images.size()) + 1, 23);
    if (strip.size() != expectedSize)
        return QStringLiteral("%1 is %2 x %3, not %4 x %5")
            .arg(path)
            .arg(strip.width())
            .arg(strip.height())
            .arg(expectedSize.width())
            .arg(expectedSize.height());
    for (const QImage &image : images)
        if (image.size() != QSize(18, 17))
            return QStringLiteral("a button image is %1 x %2").arg(image.width()).arg(image.height());
    for (int y = 0; y < strip.height(); ++y)
        for (int x = 0; x < strip.width(); ++x) {
            const int cell = x / 18;
            const QRgb expected = cell < images.size() && y < 17 ? images[cell].pixel(x % 18, y) | 0xff000000u
                                                                 : qRgb(255, 255, 255);
            const QRgb seen = strip.pixel(x, y);
            if (seen != expected)
                return QStringLiteral("pixel (%1, %2) is #%3, expected #%4")
                    .arg(x)
                    .arg(y)
                    .arg(seen & 0xffffff, 6, 16, QLatin1Char('0'))
                    .arg(expected & 0xffffff, 6, 16, QLatin1Char('0'));
        }
    return {};
}

// Sets an environment variable for as long as it lives, then puts back what
// was there before (unset when it was unset), also when a check fails
// part-way through a test.
class EnvironmentGuard
{
public:
    explicit EnvironmentGuard(const char *name) : m_name(name)
    {
        if (qEnvironmentVariableIsSet(name))
            m_old = qgetenv(name);
    }
    EnvironmentGuard(const char *name, const QByteArray &value) : EnvironmentGuard(name) { set(value); }
    ~EnvironmentGuard()
    {
        if (m_old)
            qputenv(m_name, *m_old);
        else
            qunsetenv(m_name);
    }
    EnvironmentGuard(const EnvironmentGuard &) = delete;
    EnvironmentGuard &operator=(const EnvironmentGuard &) = delete;

    void set(const QByteArray &value) const { qputenv(m_name, value); }
    void unset() const { qunsetenv(m_name); }

private:
    const char *m_name;
    std::optional<QByteArray> m_old;
};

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

// A loose bound, in milliseconds, for work that takes well under a second in
// an ordinary build: loose enough for a busy machine, tight enough to catch a
// cost that grows with the square of a file's lines. Sanitizer builds run
// several times slower and get more.
inline qint64 looseBoundMs()
{
#if defined(__SANITIZE_ADDRESS__)
    return 30'000;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    return 30'000;
#endif
#endif
    return 5'000;
}

// Where the extra lines of a large toolbar definition are.
enum class ExtraLines {
    SectionBefore,  // a section of their own before [TOOLBAR]
    BeforeTheKeys,  // in [TOOLBAR], before NUM and the buttons
    SectionAfter,   // after the buttons, past a second [TOOLBAR] that does not count
};

// A definition file: `header` and `buttons` (lines "NUM=..." and "0=...",
// CRLF ended) in [TOOLBAR], with `extra` short lines of other keys, comments
// and lines without "=", laid out as told.
inline QByteArray withExtraLines(const QByteArray &toolbarKeys, qsizetype extra, ExtraLines where)
{
    QByteArray junk;
    junk.reserve(extra * 12);
    for (qsizetype i = 0; i < extra; ++i) {
        switch (i % 8) {
        case 0: junk += "; note " + QByteArray::number(i) + "\r\n"; break;
        case 1: junk += "loose text\r\n"; break;
        default: junk += "n" + QByteArray::number(i) + "=x\r\n"; break;
        }
    }
    switch (where) {
    case ExtraLines::SectionBefore:
        return "[NOTES]\r\n" + junk + "[TOOLBAR]\r\n" + toolbarKeys;
    case ExtraLines::BeforeTheKeys:
        return "[TOOLBAR]\r\n" + junk + toolbarKeys;
    case ExtraLines::SectionAfter:
        break;
    }
    return "[TOOLBAR]\r\n" + toolbarKeys + "[toolbar]\r\nNUM=1\r\n0=not this one\r\n[NOTES]\r\n" + junk;
}

} // namespace testsupport
