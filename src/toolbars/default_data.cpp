// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolbars/default_data.h"

#include "platform/file_names.h"
#include "toolbars/artwork.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Sets up the fallback toolbar folder below the data path and copies the sample definition and its
// strip into it. The folder's existence alone decides whether there is anything to do. Otherwise
// the folder must be made before the copies, and the first step that fails ends the work through
// fail, which fills in the reason if the caller asked for one and returns false.
bool fail(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}

} // namespace

bool InstallDefaultData(const QString &dataPath, QString *error)
{
    // An empty path would turn the folder below into "/toolbar/zevuvu", at the root of the file
    // system.
    if (dataPath.isEmpty())
        return fail(error, QStringLiteral("No data folder is known."));
    const QString fallback = dataPath + QStringLiteral("/toolbar/zevuvu");
    if (QFileInfo::exists(resolveCasePath(fallback)))
        return true;

    // Created as the catalogue step spells it; an existing "Toolbar" is used.
    const QString folder = resolveCasePath(dataPath + QStringLiteral("/toolbar"))
                           + QStringLiteral("/zevuvu");
    // mkpath also creates missing parent folders, so neither the data folder nor its toolbar
    // folder has to exist yet.
    if (!QDir().mkpath(folder))
        return fail(error, QStringLiteral("The folder %1 could not be created.").arg(folder));

    for (const char *name : {SampleToolbarDefinition, SampleToolbarStrip}) {
        const QString source = ArtworkFile(QStringLiteral("sample/") + QLatin1String(name));
        if (source.isEmpty())
            return fail(error, QStringLiteral("The sample toolbar file %1 is not installed.")
                                   .arg(QLatin1String(name)));
        const QString target = folder + u'/' + QLatin1String(name);
        QFile file(source);
        // QFile::copy does not overwrite: a target that already exists counts as a failure.
        if (!file.copy(target))
            return fail(error, QStringLiteral("%1 could not be copied to %2: %3")
                                   .arg(source, target, file.errorString()));
        // Installed files may be read-only; the user's copy must be writable.
        QFile(target).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                     | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    }
    return true;
}
