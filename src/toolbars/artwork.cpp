#include "toolbars/artwork.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>

namespace {

// True when the folder is the build tree's or lies below it.
bool insideBuildTree(const QString &folder)
{
    const QString build = QDir::cleanPath(QStringLiteral(PALIX_BUILD_DIR));
    const QString clean = QDir::cleanPath(folder);
    return clean == build || clean.startsWith(build + u'/');
}

QStringList candidateFolders()
{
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
        fromBuildTree = insideBuildTree(programFolder);
    }
    if (fromBuildTree)
        folders << QStringLiteral(PALIX_SOURCE_DATA_DIR);
    folders << QStringLiteral(PALIX_INSTALL_DATADIR);
    return folders;
}

} // namespace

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
    const QString path = ArtworkFile(relativePath);
    if (path.isEmpty())
        return {};
    // Our own files, named by their format: read them with the built-in
    // reader of that format. Guessing the format loads every image-format
    // plug-in first, which costs start-up time for nothing.
    QImageReader reader(path, QFileInfo(path).suffix().toLatin1());
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}
