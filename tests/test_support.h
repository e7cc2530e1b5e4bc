#pragma once

// Small helpers shared by the test files: byte-exact file fixtures in a
// temporary folder.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QString>
#include <QTemporaryDir>

namespace testsupport {

inline bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return f.write(bytes) == bytes.size();
}

inline QByteArray readBytes(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

inline QString fixture(const QString &name)
{
    return QStringLiteral(PALIX_FIXTURES "/") + name;
}

// A button image whose every pixel depends on the seed and its place, so a
// cell taken from the wrong place or shifted by one shows.
inline QImage patterned(int seed, QSize size = {18, 17})
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb((seed * 37 + x * 13) % 256, (seed * 11 + y * 7) % 256, (x * y + seed) % 256));
    return image;
}

} // namespace testsupport
