// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The free-name rule of new toolbars (see toolbar_names.h): one look at the
// folder per candidate, letter case ignored as the suite ignores it.

#include "toolbars/toolbar_names.h"

#include "platform/file_names.h"
#include "toolbars/toolbar_file.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

namespace {

bool taken(const QString &path)
{
    const QFileInfo info(resolveCasePath(path));
    return info.exists() || info.isSymLink();
}

QString folded(const QString &path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath()).toCaseFolded();
}

} // namespace

bool ToolbarNameFree(const QString &definitionPath)
{
    if (definitionPath.size() <= 4)
        return false;
    const QString base = definitionPath.chopped(4);
    for (const char *extension : {".def", ".bmp", ".del", ".bmd"})
        if (taken(base + QLatin1String(extension)))
            return false;
    return true;
}

bool ToolbarNameListed(const QString &definitionPath, const QStringList &listed)
{
    const QString name = folded(definitionPath);
    return std::any_of(listed.begin(), listed.end(), [&](const QString &path) {
        return folded(path) == name || sameFilePath(path, definitionPath);
    });
}

QString FreeNewToolbarPath(const QString &folder, const QStringList &listed)
{
    // The numbering sees each toolbar once, whether the folder, the caller
    // or both name it.
    QStringList toolbars;
    QSet<QString> seen;
    const auto add = [&](const QString &path) {
        if (!seen.contains(folded(path))) {
            seen.insert(folded(path));
            toolbars.append(path);
        }
    };
    for (const QString &path : listed)
        add(path);
    for (const QString &name : listMatchingFiles(folder, QStringLiteral("*.def")))
        add(JoinPath(folder, name));

    // NewToolbarPath names "toolbarN.def"; N goes up from there.
    QString path = NewToolbarPath(folder, toolbars, nullptr);
    qint64 n = QFileInfo(path).fileName().mid(7).chopped(4).toLongLong();
    while (!ToolbarNameFree(path) || seen.contains(folded(path)))
        path = JoinPath(folder, QStringLiteral("toolbar%1.def").arg(++n));
    return path;
}
