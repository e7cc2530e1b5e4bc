#include "platform/file_group.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <QThread>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

const QString kNewSuffix = QStringLiteral(".palix-new");
const QString kMarkerSuffix = QStringLiteral(".palix-commit");

QString hiddenBeside(const QString &path, const QString &suffix)
{
    const QFileInfo info(path);
    return info.path() + QStringLiteral("/.") + info.fileName() + suffix;
}

// Writes the bytes to a new file and flushes them to the disk.
bool writeDurably(const QString &path, const QByteArray &bytes, QString *error)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        *error = f.errorString();
        return false;
    }
    if (f.write(bytes) != bytes.size() || !f.flush() || ::fsync(f.handle()) != 0) {
        *error = f.error() != QFileDevice::NoError ? f.errorString() : QString::fromLocal8Bit(std::strerror(errno));
        f.close();
        QFile::remove(path);
        return false;
    }
    return true;
}

void syncFolder(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

bool renameOver(const QString &from, const QString &to)
{
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

// An exclusive lock on a folder (flock on the folder itself) for as long as
// it lives: a save holds it from its first file to its last rename, and a
// recovery while it works, so that no recovery in another process (another
// window reading the folder) renames or deletes the files of a save under
// way. Where the file system has no such locks (some network file systems),
// the work goes ahead unlocked, as before there were locks.
class FolderLock
{
public:
    enum Wait { UntilFree, Briefly };

    FolderLock(const QString &folder, Wait wait)
    {
        m_fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (m_fd < 0)
            return; // nothing to lock, or no right to: nothing to wait for either
        // A save takes milliseconds: a recovery waits up to half a second
        // for one under way to finish, and then leaves the folder to it.
        for (int tries = 0;; ++tries) {
            if (::flock(m_fd, wait == UntilFree ? LOCK_EX : LOCK_EX | LOCK_NB) == 0)
                break;
            if (errno == EINTR)
                continue;
            if (errno != EWOULDBLOCK)
                break; // no locks on this file system
            if (tries == 100) {
                m_busy = true;
                break;
            }
            QThread::usleep(5000);
        }
    }
    ~FolderLock()
    {
        if (m_fd >= 0)
            ::close(m_fd); // also releases the lock
    }
    FolderLock(const FolderLock &) = delete;
    FolderLock &operator=(const FolderLock &) = delete;

    // True when another process kept the folder locked all the while.
    bool busy() const { return m_busy; }

private:
    int m_fd = -1;
    bool m_busy = false;
};

// Finishes the replacements recorded by markers in the folder and deletes
// new files without one. The caller holds the folder's lock.
bool recoverLocked(const QString &folder);

} // namespace

FileGroupWrite ReplaceFilesTogether(const QList<std::pair<QString, QByteArray>> &files)
{
    FileGroupWrite result;
    if (files.isEmpty()) {
        result.written = true;
        return result;
    }
    const QString folder = QFileInfo(files.first().first).path();
    // Whatever an earlier save left in the folder (killed before a read of
    // the folder could finish it) is finished or undone first: the hidden
    // names below are reused, and a marker of that save beside the new
    // files of this one would make a pair of both.
    const FolderLock lock(folder, FolderLock::UntilFree);
    recoverLocked(folder);
    QStringList written;
    const auto fail = [&](const QString &target, const QString &why) {
        for (const QString &path : std::as_const(written))
            QFile::remove(path);
        result.failedFile = target;
        result.error = why;
        return result;
    };
    for (const auto &[path, bytes] : files) {
        const QFileInfo target(path);
        if (!target.dir().exists())
            return fail(path, QStringLiteral("The folder %1 does not exist.").arg(target.absolutePath()));
        if ((target.exists() || target.isSymLink()) && !target.isFile())
            return fail(path, QStringLiteral("%1 is not a file.").arg(path));
        const QString fresh = hiddenBeside(path, kNewSuffix);
        QString error;
        if (!writeDurably(fresh, bytes, &error))
            return fail(path, error);
        written.append(fresh);
    }
    syncFolder(folder);

    // From here on the new files are complete: the marker says so.
    QByteArray names;
    for (const auto &file : files)
        names += QFile::encodeName(QFileInfo(file.first).fileName()) + '\n';
    // Written whole under another name first, so that a marker is never
    // found with only part of its list.
    const QString marker = hiddenBeside(files.first().first, kMarkerSuffix);
    const QString markerPart = marker + QStringLiteral("-part");
    QString error;
    if (!writeDurably(markerPart, names, &error))
        return fail(files.first().first, error);
    if (!renameOver(markerPart, marker)) {
        QFile::remove(markerPart);
        return fail(files.first().first, QString::fromLocal8Bit(std::strerror(errno)));
    }
    syncFolder(folder);

    for (int i = 0; i < files.size(); ++i) {
        if (!renameOver(written[i], files[i].first)) {
            // The marker stays: the next start puts the rest in place.
            result.failedFile = files[i].first;
            result.error = QString::fromLocal8Bit(std::strerror(errno));
            return result;
        }
    }
    syncFolder(folder);
    QFile::remove(marker);
    syncFolder(folder);
    result.written = true;
    return result;
}

bool RecoverInterruptedReplacements(const QString &folder)
{
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return false;
    const FolderLock lock(folder, FolderLock::Briefly);
    if (lock.busy())
        return false; // a save is under way: it finishes or undoes its own files
    return recoverLocked(folder);
}

namespace {

bool recoverLocked(const QString &folder)
{
    const QDir dir(folder);
    if (folder.isEmpty() || !dir.exists())
        return false;
    // One listing, matched by hand: name filters would compile a regular
    // expression for each pattern, on every toolbar read. As with those
    // filters, a name is ".", anything, then the suffix in any letter case.
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    const auto named = [](const QString &name, const QString &suffix) {
        return name.size() > suffix.size() && name.startsWith(u'.') && name.endsWith(suffix, Qt::CaseInsensitive);
    };
    bool recovered = false;
    for (const QString &markerName : names) {
        if (!named(markerName, kMarkerSuffix))
            continue;
        const QString marker = dir.filePath(markerName);
        QFile f(marker);
        if (f.open(QIODevice::ReadOnly)) {
            for (const QByteArray &line : f.read(64 * 1024).split('\n')) {
                const QString name = QFile::decodeName(line);
                if (name.isEmpty() || name.contains(u'/'))
                    continue;
                const QString target = dir.filePath(name);
                const QString fresh = hiddenBeside(target, kNewSuffix);
                if (QFileInfo(fresh).isFile())
                    renameOver(fresh, target);
            }
        }
        QFile::remove(marker);
        recovered = true;
    }
    // Left over after the markers were dealt with: what was not renamed, and
    // markers cut short while they were written.
    const QString partMarker = kMarkerSuffix + QStringLiteral("-part");
    for (const QString &leftover : names) {
        const QString path = dir.filePath(leftover);
        if ((named(leftover, kNewSuffix) || named(leftover, partMarker)) && QFileInfo::exists(path)) {
            QFile::remove(path);
            recovered = true;
        }
    }
    if (recovered)
        syncFolder(folder);
    return recovered;
}

} // namespace
