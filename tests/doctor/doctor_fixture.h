// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Shared by the folder check's tests: fixture folders copied into a
// temporary folder (the check must never be run on the source tree, whose
// leftovers a repair would delete), problems as short comparable texts, and
// a snapshot of a folder's files to show what changed.

#include "doctor/problem.h"
#include "test_support.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QString>
#include <QStringList>

#include <algorithm>

namespace doctortest {

// Copies a folder's regular files (hidden ones too) into target.
inline bool copyFolder(const QString &from, const QString &to)
{
    if (!QDir().mkpath(to))
        return false;
    const QStringList names = QDir(from).entryList(QDir::Files | QDir::Hidden);
    for (const QString &name : names) {
        if (!QFile::copy(from + u'/' + name, to + u'/' + name))
            return false;
    }
    return true;
}

// The toolbar a file belongs to: its name without a leading dot and
// without anything from its first dot on (".a.bmp.palix-new" is "a").
inline QString toolbarOf(const QString &file)
{
    QString name = QFileInfo(file).fileName();
    while (name.startsWith(u'.'))
        name.remove(0, 1);
    return name.left(name.indexOf(u'.'));
}

// Copies the files of these toolbars (leftovers of their saves too) from a
// fixture folder into target.
inline bool copyToolbars(const QString &from, const QString &to, const QStringList &toolbars)
{
    if (!QDir().mkpath(to))
        return false;
    const QStringList names = QDir(from).entryList(QDir::Files | QDir::Hidden);
    for (const QString &name : names) {
        if (toolbars.contains(toolbarOf(name)) && !QFile::copy(from + u'/' + name, to + u'/' + name))
            return false;
    }
    return true;
}

inline QString fixtureFolder(const QString &name)
{
    return testsupport::fixture(QStringLiteral("doctor/") + name);
}

// "id@line", with "#button" when the problem is about one.
inline QString shortForm(const Problem &p)
{
    QString s = p.id + u'@' + QString::number(p.line);
    if (p.button >= 0)
        s += u'#' + QString::number(p.button);
    return s;
}

inline QStringList shortForms(const QList<Problem> &problems)
{
    QStringList forms;
    for (const Problem &p : problems)
        forms.append(shortForm(p));
    std::sort(forms.begin(), forms.end());
    return forms;
}

// Every file below a folder (hidden ones too) with its bytes, by path
// relative to the folder.
inline QMap<QString, QByteArray> snapshot(const QString &folder)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(QDir(folder).relativeFilePath(path), testsupport::readBytes(path));
    }
    return files;
}

// The names of the files that differ between two snapshots (added, removed
// or changed), sorted.
inline QStringList changedFiles(const QMap<QString, QByteArray> &before, const QMap<QString, QByteArray> &after)
{
    QStringList changed;
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        if (!after.contains(it.key()) || after.value(it.key()) != it.value())
            changed.append(it.key());
    }
    for (auto it = after.cbegin(); it != after.cend(); ++it) {
        if (!before.contains(it.key()))
            changed.append(it.key());
    }
    std::sort(changed.begin(), changed.end());
    return changed;
}

} // namespace doctortest
