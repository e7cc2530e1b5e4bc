#include "editor/group_frame.h"

#include <qdrawutil.h>
#include <QImageReader>
#include <QStyleOptionGroupBox>
#include <QStylePainter>

namespace {

// Where Fusion keeps its group box frame, and the margins it stretches the
// picture by.
const QString kFusionFrame = QStringLiteral(":/qt-project.org/styles/commonstyle/images/fusion_groupbox.png");
const QMargins kFusionFrameMargins(6, 6, 6, 6);
// Fusion's gap between the title's line and the frame's top.
constexpr int kFusionTitleGap = 3;

// Read once; a null image when this Qt has no such picture, and then the
// style draws the box itself.
const QImage &fusionFramePicture()
{
    static const QImage picture = [] {
        QImageReader reader(kFusionFrame, "png");
        reader.setAutoDetectImageFormat(false);
        return reader.read();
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
