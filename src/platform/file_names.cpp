// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/file_names.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <dirent.h>

#include <algorithm>
#include <numeric>
#include <utility>

namespace {

QChar upper(QChar c)
{
    return c.toUpper();
}

bool matchFrom(QStringView name, QStringView pattern)
{
    // Iterative glob with single backtracking point for the last '*'.
    qsizetype n = 0, p = 0, starP = -1, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == u'*') {
            starP = p++;
            starN = n;
        } else if (p < pattern.size()
                   && (pattern[p] == u'?' || upper(pattern[p]) == upper(name[n]))) {
            ++p;
            ++n;
        } else if (starP >= 0) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == u'*')
        ++p;
    return p == pattern.size();
}

// The listing's order of the names, as indexes into them: the comparison
// folds and encodes both names, so for a folder of thousands of files each
// name's key is made once, not once per comparison.
std::vector<qsizetype> directoryOrder(const QStringList &names)
{
    struct Keyed {
        QString upper;
        QByteArray bytes;
        qsizetype index;
    };
    std::vector<Keyed> keys;
    keys.reserve(size_t(names.size()));
    for (qsizetype i = 0; i < names.size(); ++i)
        keys.push_back({names[i].toUpper(), QFile::encodeName(names[i]), i});
    std::sort(keys.begin(), keys.end(), [](const Keyed &a, const Keyed &b) {
        const int c = QStringView(a.upper).compare(QStringView(b.upper), Qt::CaseSensitive);
        return c != 0 ? c < 0 : a.bytes < b.bytes;
    });
    std::vector<qsizetype> order;
    order.reserve(keys.size());
    for (const Keyed &k : keys)
        order.push_back(k.index);
    return order;
}

} // namespace

bool wildcardMatch(QStringView name, QStringView pattern)
{
    if (matchFrom(name, pattern))
        return true;
    // "name.*" also takes "name" with no extension at all.
    if (pattern.endsWith(u".*") && !name.contains(u'.'))
        return matchFrom(name, pattern.chopped(2));
    return false;
}

bool directoryOrderLess(const QString &a, const QString &b)
{
    const QString ua = a.toUpper();
    const QString ub = b.toUpper();
    const int c = QStringView(ua).compare(QStringView(ub), Qt::CaseSensitive);
    if (c != 0)
        return c < 0;
    return QFile::encodeName(a) < QFile::encodeName(b);
}

void sortInDirectoryOrder(QStringList &names)
{
    QStringList sorted;
    sorted.reserve(names.size());
    for (const qsizetype i : directoryOrder(names))
        sorted.append(std::move(names[i]));
    names = std::move(sorted);
}

QStringList folderEntryNames(const QString &folder, EntryNames which)
{
    QStringList names;
    DIR *dir = ::opendir(QFile::encodeName(folder.isEmpty() ? QStringLiteral(".") : folder).constData());
    if (!dir)
        return names;
    while (const dirent *entry = ::readdir(dir)) {
        const char *name = entry->d_name;
        if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
            continue;
        if (which == EntryNames::HiddenOnly && name[0] != '.')
            continue; // not decoded: most names of a big folder are not wanted
        names.append(QFile::decodeName(name));
    }
    ::closedir(dir);
    return names;
}

QString resolveCasePath(const QString &path)
{
    if (path.isEmpty() || QFileInfo::exists(path))
        return path;

    const bool absolute = path.startsWith(u'/');
    const QStringList parts = path.split(u'/');
    QString resolved = absolute ? QStringLiteral("/") : QString();
    bool missing = false;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString &part = parts[i];
        if (part.isEmpty())
            continue;
        QString next = resolved.isEmpty() || resolved.endsWith(u'/') ? resolved + part
                                                                       : resolved + u'/' + part;
        if (!missing && part != u"." && part != u".." && !QFileInfo::exists(next)) {
            QStringList entries = folderEntryNames(resolved.isEmpty() ? QStringLiteral(".") : resolved);
            sortInDirectoryOrder(entries);
            const auto hit = std::find_if(entries.cbegin(), entries.cend(), [&](const QString &e) {
                return e.compare(part, Qt::CaseInsensitive) == 0;
            });
            if (hit != entries.cend())
                next = resolved.isEmpty() || resolved.endsWith(u'/') ? resolved + *hit
                                                                       : resolved + u'/' + *hit;
            else
                missing = true;
        }
        resolved = next;
    }
    if (path.endsWith(u'/') && !resolved.endsWith(u'/'))
        resolved += u'/';
    return resolved;
}

bool sameFilePath(const QString &a, const QString &b)
{
    return !a.isEmpty() && !b.isEmpty()
           && QFileInfo(resolveCasePath(a)).absoluteFilePath() == QFileInfo(resolveCasePath(b)).absoluteFilePath();
}

QStringList listMatchingFiles(const QString &folder, const QString &pattern)
{
    QStringList names;
    for (MatchingFile &file : listMatchingEntries(folder, pattern))
        names.append(std::move(file.name));
    return names;
}

QList<MatchingFile> listMatchingEntries(const QString &folder, const QString &pattern)
{
    const QString resolved = resolveCasePath(folder.isEmpty() ? QStringLiteral(".") : folder);
    // Toolbars, message pools and tool sets are regular files, or links to
    // them. Hidden names (editor lock files such as ".#a.def", which are
    // dangling links, backups and swap files), dangling links, pipes, sockets,
    // devices and folders are no such file, and a pipe would block its reader.
    // Only names that match are looked at, and only links and entries of a
    // file system that does not say what they are need a look of their own
    // (QFileInfo::isFile() follows links and is true for regular files only).
    QList<MatchingFile> found;
    DIR *dir = ::opendir(QFile::encodeName(resolved).constData());
    if (!dir)
        return found;
    const QDir qdir(resolved);
    while (const dirent *entry = ::readdir(dir)) {
        if (entry->d_name[0] == '.')
            continue;
        if (entry->d_type != DT_REG && entry->d_type != DT_LNK && entry->d_type != DT_UNKNOWN)
            continue;
        QString name = QFile::decodeName(entry->d_name);
        if (!wildcardMatch(name, pattern))
            continue;
        bool link = entry->d_type == DT_LNK;
        if (entry->d_type != DT_REG) {
            const QFileInfo info(qdir, name);
            if (!info.isFile())
                continue;
            link = info.isSymLink();
        }
        found.append({std::move(name), link});
    }
    ::closedir(dir);
    QStringList names;
    names.reserve(found.size());
    for (const MatchingFile &file : std::as_const(found))
        names.append(file.name);
    QList<MatchingFile> sorted;
    sorted.reserve(found.size());
    for (const qsizetype i : directoryOrder(names))
        sorted.append(std::move(found[i]));
    return sorted;
}

QString firstMatchingFile(const QString &folder, const QString &pattern)
{
    const QStringList names = listMatchingFiles(folder, pattern);
    return names.isEmpty() ? QString() : names.first();
}
