#include "toolbars/artwork.h"

#include "platform/regular_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

std::optional<QStringList> &replacedFolders()
{
    static std::optional<QStringList> folders;
    return folders;
}

// Far above any picture installed with the program.
constexpr qint64 kMaxArtworkBytes = 16 * 1024 * 1024;

QStringList candidateFolders()
{
    if (replacedFolders())
        return *replacedFolders();
    QStringList folders;
    const QString env = qEnvironmentVariable("PALIX_DATA_DIR");
    if (!env.isEmpty())
        folders << env;
    if (QCoreApplication::instance())
        folders << QCoreApplication::applicationDirPath() + QStringLiteral("/../share/palix");
    folders << QStringLiteral(PALIX_SOURCE_DATA_DIR);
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
    const std::optional<QByteArray> bytes = ReadRegularFile(ArtworkFile(relativePath), kMaxArtworkBytes);
    return bytes ? QImage::fromData(*bytes) : QImage();
}
