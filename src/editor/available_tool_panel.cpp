/*
 * Draws the panel of tools the user can drag from, one picture for each cell of the chosen set's
 * bitmap strip. A list entry's text is resolved to a tool count and a bitmap path, and the
 * pictures are then filled from that strip. Pictures are created on demand and kept: a smaller set
 * hides the surplus ones, a larger one adds more. A left press on a picture is passed on as the
 * panel's own drag request with the picture's index.
 */
#include "editor/available_tool_panel.h"

#include "toolbars/panel_layout.h"
#include "toolbars/toolbar_strip.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

const QColor kPanelColor(255, 255, 128);
const QColor kToolColor(192, 192, 192);

} // namespace

ToolPicture::ToolPicture(int index, QWidget *parent)
    : PictureControl(QStringLiteral("imgBtn"), index, QSize(ToolCellWidth, ToolCellHeight),
                     kToolColor, parent)
{
    setFocusPolicy(Qt::NoFocus);
    setAccessibleName(QStringLiteral("Tool %1").arg(index + 1));
    setCursor(Qt::OpenHandCursor);
}

void ToolPicture::mousePressEvent(QMouseEvent *event)
{
    PictureControl::mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        emit dragRequested(index());
}

AvailableToolPanel::AvailableToolPanel(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("AvailableToolPanel"));
    setFixedSize(TwipsToPixels(AvailableToolPanelWidth), TwipsToPixels(AvailableToolPanelHeight));
    createTool()->setTwipRect(FirstToolRect);
}

ToolPicture *AvailableToolPanel::imgBtn(int k) const
{
    return (k >= 0 && k < m_tools.size()) ? m_tools[k] : nullptr;
}

ToolPicture *AvailableToolPanel::createTool()
{
    // The index is the list's size before the append, so it equals the tool's place in m_tools.
    auto *tool = new ToolPicture(int(m_tools.size()), this);
    tool->hide();
    m_tools.append(tool);
    connect(tool, &ToolPicture::dragRequested, this, &AvailableToolPanel::dragRequested);
    emit toolCreated(tool);
    return tool;
}

void AvailableToolPanel::ShowToolSet(const QString &fileListItemText, const QStringList &ToolSets,
                                     const QString &toolbarFolder)
{
    ShowTools(ToolSetOfEntry(ToolSets, EntryNumberOfItem(fileListItemText), toolbarFolder));
}

void AvailableToolPanel::ShowTools(const ToolSetChoice &choice)
{
    for (ToolPicture *tool : m_tools)
        tool->hide();
    // A choice without tools leaves the panel empty, as all pictures are hidden by now.
    if (choice.toolCount < 1)
        return;

    const QImage strip = ReadStrip(choice.bitmapPath);
    // The default picture is loaded only when the strip could not be read, and then every tool
    // shows it.
    const QImage fallback = strip.isNull() ? DefaultImage() : QImage();
    for (int i = 0; i < choice.toolCount; ++i) {
        if (i >= m_tools.size()) {
            ToolPicture *tool = createTool();
            // The constructor made tool 0, so i is at least 1 here and a previous tool exists to
            // place this one after.
            const TwipRect previous = m_tools[i - 1]->twipRect();
            tool->setTwipRect(ToolPlaceAfter(previous, m_tools[0]->twipRect(), FirstToolRect.width,
                                             FirstToolRect.height, AvailableToolPanelWidth));
        }
        m_tools[i]->setImage(strip.isNull() ? fallback : ToolCellOfStrip(strip, i));
        m_tools[i]->show();
    }
}

void AvailableToolPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), kPanelColor);
}
