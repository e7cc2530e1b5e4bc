// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

// ResolveFilePath for many names at once (the folder check looks up every
// program and media file of a folder's toolbars): the same answers, as long
// as the folders searched do not change meanwhile, with each folder of the
// search listed once by name (no look at each entry) instead of once per
// name. A name no folder holds in any letter case then costs no look at
// the disk beyond the one for the name as given.
class FileLookupCache
{
public:
    QString resolve(const QString &name);

private:
    struct Folder
    {
        QString absolute;
        // False when the folder cannot be listed (it may still be searched
        // by the exact name, as ResolveFilePath does).
        bool listed = false;
        // Entry names by their case-folded form, each list in byte order.
        QHash<QString, QStringList> byFolded;
    };
    const QList<Folder> &folders();

    bool m_listed = false;
    QList<Folder> m_folders;
    // Every case-folded name of every listed folder: a name not among them
    // is in none of them.
    QSet<QString> m_anywhere;
};
