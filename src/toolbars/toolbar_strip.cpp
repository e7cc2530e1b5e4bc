// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolbars/toolbar_strip.h"

#include "platform/atomic_file.h"
#include "platform/file_names.h"
#include "toolbars/artwork.h"
#include "toolbars/bmp_file.h"

#include <QPainter>

#include <cstring>

QImage ReadStrip(const QString &path)
{
    if (path.isEmpty())
        return {};
    return ReadBmpFile(resolveCasePath(path));
}

QImage CutBlock(const QImage &image, int x, int y, int w, int h)
{
    QImage block(w, h, QImage::Format_RGB32);
    block.fill(Qt::white);
    if (image.isNull())
        return block;
    // The part beyond the source's edges keeps the white fill.
    const QRect source = QRect(x, y, w, h).intersected(image.rect());
    if (source.isEmpty())
        return block;
    if (image.format() == QImage::Format_RGB32) {
        // Opaque pixels of the block's own format: copied row by row, which
        // for a strip of a thousand cells costs a fraction of a painter per
        // cell.
        const qsizetype bytes = qsizetype(source.width()) * 4;
        for (int row = source.top(); row <= source.bottom(); ++row)
            std::memcpy(block.scanLine(row - y) + qsizetype(source.left() - x) * 4,
                        image.constScanLine(row) + qsizetype(source.left()) * 4, size_t(bytes));
        return block;
    }
    // Transparent parts of the source land on white.
    QPainter painter(&block);
    painter.drawImage(source.topLeft() - QPoint(x, y), image, source);
    return block;
}

QImage ButtonImageOfStrip(const QImage &strip, int cell)
{
    const QRect block(ButtonImageWidth * cell, 0, ButtonImageWidth, ButtonImageHeight);
    if (strip.format() != QImage::Format_RGB32 || !strip.rect().contains(block))
        return CutBlock(strip, block.x(), block.y(), block.width(), block.height());
    // A cell wholly inside an opaque strip: a picture that reads the strip's
    // own pixels (a thousand buttons cost no copies), holding a share of the
    // strip for as long as it lives. Painting on it makes it a copy of its
    // own first, as with any shared picture.
    auto *keep = new QImage(strip);
    return QImage(keep->constScanLine(0) + qsizetype(block.x()) * 4, block.width(), block.height(),
                  keep->bytesPerLine(), QImage::Format_RGB32, [](void *info) { delete static_cast<QImage *>(info); },
                  keep);
}

QImage ToolCellOfStrip(const QImage &strip, int k)
{
    return CutBlock(strip, ToolCellWidth * k, 0, ToolCellWidth, ToolCellHeight);
}

QImage ButtonImageOfTool(const QImage &toolCell)
{
    return CutBlock(toolCell, ToolImageLeft, ToolImageTop, ButtonImageWidth, ButtonImageHeight);
}

QImage ButtonImageOfOffered(const QImage &picture)
{
    if (picture.size() == QSize(ButtonImageWidth, ButtonImageHeight))
        return CutBlock(picture, 0, 0, ButtonImageWidth, ButtonImageHeight);
    return ButtonImageOfTool(picture);
}

QImage ComposeStrip(const QList<QImage> &buttonImages)
{
    QImage strip(ButtonImageWidth * int(buttonImages.size()) + 1, WrittenStripHeight,
                 QImage::Format_RGB32);
    strip.fill(Qt::white);
    QPainter painter(&strip);
    for (int i = 0; i < buttonImages.size(); ++i)
        painter.drawImage(QPoint(ButtonImageWidth * i, 0),
                          CutBlock(buttonImages[i], 0, 0, ButtonImageWidth, ButtonImageHeight));
    return strip;
}

QString StripPathOfDefinition(const QString &definitionPath)
{
    // "A.DEF" has "A.BMP": a strip made for a definition named in capitals
    // is named as the suite names its files.
    const bool capitals = definitionPath.endsWith(QLatin1String(".DEF"));
    return definitionPath.chopped(qMin<qsizetype>(4, definitionPath.size()))
           + (capitals ? QStringLiteral(".BMP") : QStringLiteral(".bmp"));
}

bool WriteStripFile(const QString &path, const QList<QImage> &buttonImages, QString *error)
{
    return WriteFileAtomically(resolveCasePath(path), EncodeBmp24(ComposeStrip(buttonImages)), error);
}

QImage DefaultImage()
{
    const QImage art = ArtworkImage(QStringLiteral("images/default.bmp"));
    if (!art.isNull())
        return CutBlock(art, 0, 0, ToolCellWidth, ToolCellHeight);

    // Stand-in: a white card with a red cross, so a missing picture is plain.
    QImage image(ToolCellWidth, ToolCellHeight, QImage::Format_RGB32);
    image.fill(QColor(192, 192, 192));
    QPainter painter(&image);
    const QRect card(ToolImageLeft, ToolImageTop, ButtonImageWidth, ButtonImageHeight);
    painter.fillRect(card, Qt::white);
    painter.setPen(QColor(128, 128, 128));
    painter.drawRect(card.adjusted(0, 0, -1, -1));
    painter.setPen(QPen(QColor(200, 0, 0), 2));
    painter.drawLine(card.topLeft() + QPoint(4, 4), card.bottomRight() - QPoint(4, 4));
    painter.drawLine(card.topRight() + QPoint(-4, 4), card.bottomLeft() + QPoint(4, -4));
    return image;
}

QImage DefaultButtonImage()
{
    return ButtonImageOfTool(DefaultImage());
}
