// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "editor/group_frame.h"

#include <qdrawutil.h>

#include <png.h>
#include <QFile>
#include <QSysInfo>
#include <QStyleOptionGroupBox>
#include <QStylePainter>

namespace {

// Where Fusion keeps its group box frame, and the margins it stretches the
// picture by.
const QString kFusionFrame = QStringLiteral(":/qt-project.org/styles/commonstyle/images/fusion_groupbox.png");
const QMargins kFusionFrameMargins(6, 6, 6, 6);
// Fusion's gap between the title's line and the frame's top.
constexpr int kFusionTitleGap = 3;

// The PNG decoded by libpng straight into a QImage: setting up Qt's image
// reader, even with the format named, first reads the meta-data of every
// image-format plug-in from disk, a millisecond of start-up.
QImage decodePng(const QByteArray &bytes)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.constData(), size_t(bytes.size())))
        return {};
    if (image.width > 4096 || image.height > 4096) {
        png_image_free(&image);
        return {};
    }
    // Byte order B, G, R, A is QImage's ARGB32 on a little-endian machine.
    image.format = QSysInfo::ByteOrder == QSysInfo::LittleEndian ? PNG_FORMAT_BGRA : PNG_FORMAT_ARGB;
    QImage decoded(int(image.width), int(image.height), QImage::Format_ARGB32);
    if (decoded.isNull()
        || !png_image_finish_read(&image, nullptr, decoded.bits(), png_int_32(decoded.bytesPerLine()), nullptr)) {
        png_image_free(&image);
        return {};
    }
    return decoded;
}

// Read once; a null image when this Qt has no such picture, and then the
// style draws the box itself.
const QImage &fusionFramePicture()
{
    static const QImage picture = [] {
        QFile file(kFusionFrame);
        return file.open(QIODevice::ReadOnly) ? decodePng(file.readAll()) : QImage();
    }();
    return picture;
}

bool isFusion(const QStyle *style)
{
    return style->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) == 0;
}

} // namespace

GroupFrame::GroupFrame(const QString &title, QWidget *parent) : QGroupBox(title, parent)
{
}

void GroupFrame::paintEvent(QPaintEvent *event)
{
    // Boxes without a title, checkable or flat ones are drawn by the style.
    if (!isFusion(style()) || fusionFramePicture().isNull() || title().isEmpty() || isCheckable() || isFlat()) {
        QGroupBox::paintEvent(event);
        return;
    }
    QStylePainter painter(this);
    QStyleOptionGroupBox option;
    initStyleOption(&option);
    const QRect frame = style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxFrame, this);
    const int titleSpace = qMax(style()->pixelMetric(QStyle::PM_ExclusiveIndicatorHeight, &option, this),
                                option.fontMetrics.height())
                           + kFusionTitleGap;
    qDrawBorderPixmap(&painter, frame.adjusted(0, titleSpace, 0, 0), kFusionFrameMargins,
                      QPixmap::fromImage(fusionFramePicture()));
    option.subControls &= ~QStyle::SC_GroupBoxFrame;
    painter.drawComplexControl(QStyle::CC_GroupBox, option);
}
