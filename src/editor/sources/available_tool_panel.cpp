// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "editor/sources/available_tool_panel.h"

#include "toolbars/panel_layout.h"
#include "toolbars/toolbar_strip.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {

// Shows the tools of one tool set as pictures and turns mouse and key input on them into requests.
// Each picture emits signals that carry its own index; the panel passes on the drag, add and menu
// requests unchanged, but handles navigation keys and focus itself. Pictures are created when a
// set needs more of them, then hidden and reused, so picture k stands for tool k of the set shown
// last.
const QColor kPanelColor(255, 255, 128);
const QColor kToolColor(192, 192, 192);

} // namespace

ToolPicture::ToolPicture(int index, QWidget *parent)
    : PictureControl(QStringLiteral("imgBtn"), index, QSize(ToolCellWidth, ToolCellHeight),
                     kToolColor, parent)
{
    setFocusPolicy(Qt::ClickFocus);
    setAccessibleName(tr("Tool %1", "TBMW00200").arg(index + 1));
    setToolTip(tr("Drag onto the toolbar. Enter or Insert: add before the shown button; Ctrl+Enter: add at the end",
                  "TBMW00201"));
    setCursor(Qt::OpenHandCursor);
}

void ToolPicture::keyPressEvent(QKeyEvent *event)
{
    // Enter on the keypad arrives with KeypadModifier set; with that bit masked out both Enter
    // keys pass the same tests. Other combinations, such as Shift+Enter, fall through to the base
    // class.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (modifiers == Qt::NoModifier || modifiers == Qt::ControlModifier) {
            emit addRequested(index(), modifiers == Qt::ControlModifier);
            event->accept();
            return;
        }
        break;
    case Qt::Key_Insert:
        if (modifiers == Qt::NoModifier) {
            emit addRequested(index(), false);
            event->accept();
            return;
        }
        break;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
        if (modifiers == Qt::NoModifier) {
            emit navigationKey(index(), event->key());
            event->accept();
            return;
        }
        break;
    default:
        break;
    }
    PictureControl::keyPressEvent(event);
}

void ToolPicture::contextMenuEvent(QContextMenuEvent *event)
{
    emit contextMenuRequested(index(), event->globalPos());
    event->accept();
}

void ToolPicture::mousePressEvent(QMouseEvent *event)
{
    // The base class finishes with the press first, because directly connected slots run inside
    // the emit below.
    PictureControl::mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        emit dragRequested(index());
}

AvailableToolPanel::AvailableToolPanel(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("AvailableToolPanel"));
    setFixedSize(TwipsToPixels(AvailableToolPanelWidth), TwipsToPixels(AvailableToolPanelHeight));
    // Element 0 must exist before ShowTools runs: each later tool is placed from the one before it
    // and from element 0.
    createTool()->setTwipRect(FirstToolRect);
}

ToolPicture *AvailableToolPanel::imgBtn(int k) const
{
    return (k >= 0 && k < m_tools.size()) ? m_tools[k] : nullptr;
}

ToolPicture *AvailableToolPanel::createTool()
{
    // The index is the list's size before the append, so index() and the position in m_tools
    // agree; setCurrentTool and onNavigationKey rely on that.
    auto *tool = new ToolPicture(int(m_tools.size()), this);
    tool->hide();
    m_tools.append(tool);
    connect(tool, &ToolPicture::dragRequested, this, &AvailableToolPanel::dragRequested);
    connect(tool, &ToolPicture::addRequested, this, &AvailableToolPanel::addRequested);
    connect(tool, &ToolPicture::contextMenuRequested, this, &AvailableToolPanel::contextMenuRequested);
    connect(tool, &ToolPicture::navigationKey, this, &AvailableToolPanel::onNavigationKey);
    connect(tool, &ToolPicture::focusedIn, this, &AvailableToolPanel::setCurrentTool);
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
    // Going from 8 tools to 5 must leave elements 5 to 7 hidden, so all are hidden before the
    // first 5 are shown again.
    for (ToolPicture *tool : m_tools)
        tool->hide();
    if (choice.toolCount < 1)
        return;

    const QImage strip = ReadStrip(choice.bitmapPath);
    const QImage fallback = strip.isNull() ? DefaultImage() : QImage();
    for (int i = 0; i < choice.toolCount; ++i) {
        if (i >= m_tools.size()) {
            ToolPicture *tool = createTool();
            const TwipRect previous = m_tools[i - 1]->twipRect();
            tool->setTwipRect(ToolPlaceAfter(previous, m_tools[0]->twipRect(), FirstToolRect.width,
                                             FirstToolRect.height, AvailableToolPanelWidth));
        }
        m_tools[i]->setImage(strip.isNull() ? fallback : ToolCellOfStrip(strip, i));
        m_tools[i]->show();
    }
    // With 4 tools shown, a current tool of 6 falls back to 0, while 3 is kept. The first such
    // call also gives tool 0 its tab stop.
    setCurrentTool(m_current < choice.toolCount ? m_current : 0);
}

void AvailableToolPanel::setCurrentTool(int k)
{
    if (k < 0 || k >= m_tools.size())
        return;
    m_current = k;
    // Exactly one tool accepts Tab. As focusedIn leads here too, a click moves the tab stop along
    // with the focus.
    for (ToolPicture *tool : std::as_const(m_tools))
        tool->setFocusPolicy(tool->index() == k ? Qt::StrongFocus : Qt::ClickFocus);
}

void AvailableToolPanel::onNavigationKey(int index, int key)
{
    int last = -1;
    // isHidden() reads each tool's own state, even while the panel itself is not on screen.
    // ShowTools shows a run from 0 without gaps, so clamping to 0 and last is enough: with last 4,
    // Right on tool 4 stays there.
    for (const ToolPicture *tool : std::as_const(m_tools))
        if (!tool->isHidden())
            last = tool->index();
    if (last < 0)
        return;
    int next = index;
    if (key == Qt::Key_Left)
        next = std::max(0, index - 1);
    else if (key == Qt::Key_Right)
        next = std::min(last, index + 1);
    else if (key == Qt::Key_Home)
        next = 0;
    else if (key == Qt::Key_End)
        next = last;
    setCurrentTool(next);
    m_tools[next]->setFocus(Qt::OtherFocusReason);
}

void AvailableToolPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), kPanelColor);
}
