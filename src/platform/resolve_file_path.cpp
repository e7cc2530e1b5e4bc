// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/resolve_file_path.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

bool isRegularFile(const QString &path)
{
    // QFileInfo follows links: a link to a regular file counts, a dangling
    // link or a link to a folder does not. Nothing is opened.
    const QFileInfo info(path);
    return info.exists() && info.isFile();
}

// The entry of the folder that is the named regular file: the exact spelling
// first, else the first name (in byte order, so the answer does not depend on
// the folder's order) that differs only in letter case.
QString findInFolder(const QString &folder, const QString &name)
{
    if (folder.isEmpty())
        return {};
    const QDir dir(folder);
    const QString absolute = dir.absolutePath();
    if (isRegularFile(dir.filePath(name)))
        return absolute + u'/' + name;
    QStringList entries = dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::NoSort);
    std::sort(entries.begin(), entries.end());
    for (const QString &entry : std::as_const(entries)) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0 && isRegularFile(dir.filePath(entry)))
            return absolute + u'/' + entry;
    }
    return {};
}

} // namespace

QString ResolveFilePath(const QString &name)
{
    const QString t = name.trimmed();
    if (t.isEmpty())
        return {};

    if (isRegularFile(t))
        return QDir::isAbsolutePath(t) ? t : QDir::currentPath() + u'/' + t;
    // Only a bare name is searched for; a path that does not exist is not
    // there.
    if (t.contains(u'/'))
        return {};

    QStringList folders;
    if (QCoreApplication::instance())
        folders << QCoreApplication::applicationDirPath();
    folders << QDir::currentPath();
    const QString path = qEnvironmentVariable("PATH");
    for (const QString &folder : path.split(u':', Qt::SkipEmptyParts))
        folders << folder;

    for (const QString &folder : std::as_const(folders)) {
        const QString found = findInFolder(folder, t);
        if (!found.isEmpty())
            return found;
    }
    return {};
}
