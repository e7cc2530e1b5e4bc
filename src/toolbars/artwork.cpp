// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolbars/artwork.h"

#include "platform/regular_file.h"
#include "toolbars/bmp_file.h"

#include <QCoreApplication>
#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>

namespace {

std::optional<QStringList> &replacedFolders()
{
    static std::optional<QStringList> folders;
    return folders;
}

// Far above any picture installed with the program.
constexpr qint64 kMaxArtworkBytes = 16 * 1024 * 1024;

#ifdef PALIX_SOURCE_DATA_DIR
// True when the folder is the build tree's or lies below it.
bool insideBuildTree(const QString &folder)
{
    const QString build = QDir::cleanPath(QStringLiteral(PALIX_BUILD_DIR));
    const QString clean = QDir::cleanPath(folder);
    return clean == build || clean.startsWith(build + u'/');
}
#endif

QStringList candidateFolders()
{
    if (replacedFolders())
        return *replacedFolders();
    QStringList folders;
    const QString env = qEnvironmentVariable("PALIX_DATA_DIR");
    if (!env.isEmpty())
        folders << env;
    // An installed program must not pick up the source tree's data (which may
    // have changed or gone since): only a program run from its build tree,
    // or code running without an application object, reads it.
    bool fromBuildTree = true;
    if (QCoreApplication::instance()) {
        const QString programFolder = QCoreApplication::applicationDirPath();
        folders << programFolder + QStringLiteral("/../share/palix");
#ifdef PALIX_SOURCE_DATA_DIR
        fromBuildTree = insideBuildTree(programFolder);
#endif
    }
#ifdef PALIX_SOURCE_DATA_DIR
    if (fromBuildTree)
        folders << QStringLiteral(PALIX_SOURCE_DATA_DIR);
#else
    Q_UNUSED(fromBuildTree);
#endif
    folders << QStringLiteral(PALIX_INSTALL_DATADIR);
    return folders;
}

} // namespace

void SetArtworkFolders(std::optional<QStringList> folders)
{
    replacedFolders() = std::move(folders);
}

QString ArtworkFolder()
{
    for (const QString &folder : candidateFolders()) {
        if (QFileInfo(folder).isDir())
            return QDir::cleanPath(folder);
    }
    return {};
}

QString ArtworkFile(const QString &relativePath)
{
    for (const QString &folder : candidateFolders()) {
        const QString path = folder + u'/' + relativePath;
        if (QFileInfo(path).isFile())
            return QDir::cleanPath(path);
    }
    return {};
}

QImage ArtworkImage(const QString &relativePath)
{
    // The data folder can be named from outside (PALIX_DATA_DIR): the file
    // is read as bounded bytes, never handed to the image loader by name.
    const QString path = ArtworkFile(relativePath);
    if (path.isEmpty())
        return {};
    std::optional<QByteArray> bytes = ReadRegularFile(path, kMaxArtworkBytes);
    if (!bytes)
        return {};
    // Bitmaps (the picture start-up needs) are read by our own decoder: no
    // image reader is set up, so no image-format plug-in is even looked at.
    if (QFileInfo(path).suffix().compare(QLatin1String("bmp"), Qt::CaseInsensitive) == 0)
        return DecodeBmp(*bytes);
    // Our other files, named by their format: read them with the built-in
    // reader of that format. Guessing the format loads every image-format
    // plug-in first, which costs start-up time for nothing.
    QBuffer buffer(&*bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, QFileInfo(path).suffix().toLatin1());
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}
