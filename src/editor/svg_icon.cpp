// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "editor/svg_icon.h"

#include "platform/regular_file.h"
#include "toolbars/artwork.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPixmapCache>
#include <QStyle>
#include <QStyleOption>
#include <QSvgRenderer>

#include <memory>

namespace {

// Far above any icon drawn for the program.
constexpr qint64 kMaxSvgBytes = 1024 * 1024;

// Draws an icon from parsed SVG on demand, one pixmap per requested size and mode, and keeps the
// results in the application-wide QPixmapCache. paint() goes through pixmap(), so both share the
// same cached pictures.
class SvgIconEngine : public QIconEngine
{
public:
    SvgIconEngine(QByteArray svg, std::shared_ptr<QSvgRenderer> renderer)
        : m_svg(std::move(svg)), m_renderer(std::move(renderer))
    {
    }

    // The copy shares the parsed renderer through the shared pointer, so the SVG is not parsed
    // again.
    QIconEngine *clone() const override { return new SvgIconEngine(m_svg, m_renderer); }
    QString key() const override { return QStringLiteral("PalixSvgIconEngine"); }

    // QIcon asks for size times the pixel ratio on a scaled screen: the
    // picture is drawn at that many pixels, never enlarged from a small one.
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State) override
    {
        if (size.isEmpty())
            return {};
        // The state is left out because it does not change the picture. A 36 x 36 request in
        // Normal mode (0) ends in "-36x36-0".
        const QString cacheKey = QStringLiteral("palix-svg-%1-%2x%3-%4")
                                     .arg(qHash(m_svg))
                                     .arg(size.width())
                                     .arg(size.height())
                                     .arg(int(mode));
        QPixmap cached;
        if (QPixmapCache::find(cacheKey, &cached))
            return cached;
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            // The inner block ends the painter before the image is moved into a pixmap.
            QPainter painter(&image);
            // Square artwork stays square in a wider or taller box.
            QSizeF drawn = m_renderer->defaultSize();
            // A 24 x 24 drawing in a 48 x 36 box grows to 36 x 36 and starts at (6, 0), centred.
            drawn.scale(size, Qt::KeepAspectRatio);
            m_renderer->render(&painter, QRectF(QPointF((size.width() - drawn.width()) / 2,
                                                     (size.height() - drawn.height()) / 2),
                                             drawn));
        }
        QPixmap pixmap = QPixmap::fromImage(std::move(image));
        // Disabled and Selected pictures are derived by the style from the plain one, using the
        // application's palette.
        if (mode != QIcon::Normal && mode != QIcon::Active) {
            QStyleOption option;
            option.palette = QApplication::palette();
            pixmap = QApplication::style()->generatedIconPixmap(mode, pixmap, &option);
        }
        QPixmapCache::insert(cacheKey, pixmap);
        return pixmap;
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        // At ratio 1.5 a 36 x 36 rectangle asks for 54 x 54 pixels; setting the ratio on the
        // pixmap makes them cover 36 x 36 again.
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        QPixmap p = pixmap(rect.size() * ratio, mode, state);
        p.setDevicePixelRatio(ratio);
        painter->drawPixmap(rect, p);
    }

    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override { return size; }

private:
    QByteArray m_svg; // the cache key's source
    std::shared_ptr<QSvgRenderer> m_renderer;
};

} // namespace

QIcon ArtworkIcon(const QString &name)
{
    const QString svgPath = ArtworkFile(QStringLiteral("images/") + name + QStringLiteral(".svg"));
    // A missing file, a failed read and an SVG the renderer rejects all fall through to the PNG.
    if (!svgPath.isEmpty()) {
        std::optional<QByteArray> svg = ReadRegularFile(svgPath, kMaxSvgBytes);
        if (svg) {
            auto renderer = std::make_shared<QSvgRenderer>(*svg);
            // The QIcon takes ownership of the engine.
            if (renderer->isValid())
                return QIcon(new SvgIconEngine(std::move(*svg), std::move(renderer)));
        }
    }
    const QImage png = ArtworkImage(QStringLiteral("images/") + name + QStringLiteral(".png"));
    return png.isNull() ? QIcon() : QIcon(QPixmap::fromImage(png));
}
