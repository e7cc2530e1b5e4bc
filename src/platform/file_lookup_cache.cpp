// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/file_lookup_cache.h"

#include "platform/resolve_file_path.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <dirent.h>

#include <algorithm>

// The search of ResolveFilePath (its folders, in its order) over folder
// listings read once.

namespace {

bool isRegularFile(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() && info.isFile();
}

} // namespace

const QList<FileLookupCache::Folder> &FileLookupCache::folders()
{
    if (m_listed)
        return m_folders;
    m_listed = true;
    QStringList paths;
    if (QCoreApplication::instance())
        paths << QCoreApplication::applicationDirPath();
    paths << QDir::currentPath();
    paths += qEnvironmentVariable("PATH").split(u':', Qt::SkipEmptyParts);
    for (const QString &path : std::as_const(paths)) {
        Folder folder;
        folder.absolute = QDir(path).absolutePath();
        if (DIR *dir = ::opendir(QFile::encodeName(folder.absolute).constData())) {
            folder.listed = true;
            while (const dirent *entry = ::readdir(dir)) {
                const QString name = QFile::decodeName(entry->d_name);
                if (name != u"." && name != u"..")
                    folder.byFolded[name.toCaseFolded()].append(name);
            }
            ::closedir(dir);
        }
        for (auto it = folder.byFolded.begin(); it != folder.byFolded.end(); ++it) {
            std::sort(it->begin(), it->end());
            m_anywhere.insert(it.key());
        }
        m_folders.append(folder);
    }
    return m_folders;
}

QString FileLookupCache::resolve(const QString &name)
{
    const QString t = name.trimmed();
    // A name that exists as given, a path, or nothing: as ResolveFilePath.
    // Whether a bare name exists as given in the current folder, its
    // listing says first (the second folder searched).
    if (t.isEmpty() || t.contains(u'/'))
        return ResolveFilePath(t);
    const QList<Folder> &searched = folders();
    const Folder &current = searched.at(QCoreApplication::instance() ? 1 : 0);
    const auto here = current.byFolded.constFind(t.toCaseFolded());
    const bool maybeHere = !current.listed || (here != current.byFolded.cend() && here->contains(t));
    if (maybeHere && isRegularFile(t))
        return ResolveFilePath(t);
    const QString folded = t.toCaseFolded();
    const bool allListed = std::all_of(searched.cbegin(), searched.cend(), [](const Folder &f) { return f.listed; });
    if (allListed && !m_anywhere.contains(folded))
        return {};
    for (const Folder &folder : searched) {
        if (!folder.listed) {
            if (isRegularFile(folder.absolute + u'/' + t))
                return folder.absolute + u'/' + t;
            continue;
        }
        const auto found = folder.byFolded.constFind(folded);
        if (found == folder.byFolded.cend())
            continue;
        // The exact spelling first, then the others in byte order.
        if (found->contains(t) && isRegularFile(folder.absolute + u'/' + t))
            return folder.absolute + u'/' + t;
        for (const QString &entry : *found) {
            if (entry.compare(t, Qt::CaseInsensitive) == 0 && isRegularFile(folder.absolute + u'/' + entry))
                return folder.absolute + u'/' + entry;
        }
    }
    return {};
}
