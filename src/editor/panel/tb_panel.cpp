// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "editor/panel/tb_panel.h"

#include "toolbars/numeric_value.h"
#include "toolbars/toolbar_file.h"
#include "toolbars/button_definition.h"
#include "toolbars/toolbar_strip.h"

#include <QDragEnterEvent>
#include <QPainter>

#include "editor/drag_payload.h"
#include "editor/transfer_payload.h"

namespace {

// Draws a toolbar as rows of button widgets and reports what is dragged over it or dropped on it.
// showButtons stores the buttons in m_data, while m_buttons holds one entry per slot that stays
// null until its row comes into view or TBtn asks for it. A slot keeps its index and place, so
// after a change the slots are filled anew and no widget moves. Drops are turned into slot numbers
// from the layout alone and leave as signals; the toolbar itself is changed elsewhere.
const QColor kPanelColor(255, 255, 128);
constexpr int kFrameTwips = 4;
constexpr int kFramePixels = 2;

} // namespace

HighLightFrame::HighLightFrame(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("HighLightShape"));
    // The frame lies over the button it marks, so presses and drags must pass through to that
    // button.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // paintEvent draws just the four edges; without a background the button stays visible inside
    // them.
    setAttribute(Qt::WA_NoSystemBackground);
    hide();
}

void HighLightFrame::frame(const TwipRect &r)
{
    // Each edge is converted by itself and the size is taken from the difference, so the right and
    // bottom edges do not add up two separate roundings.
    const int left = TwipsToPixels(r.left - kFrameTwips);
    const int top = TwipsToPixels(r.top - kFrameTwips);
    const int right = TwipsToPixels(r.left + r.width + kFrameTwips);
    const int bottom = TwipsToPixels(r.top + r.height + kFrameTwips);
    setGeometry(left, top, right - left, bottom - top);
    raise();
}

void HighLightFrame::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QColor red(255, 0, 0);
    const int w = width();
    const int h = height();
    painter.fillRect(0, 0, w, kFramePixels, red);
    painter.fillRect(0, h - kFramePixels, w, kFramePixels, red);
    painter.fillRect(0, 0, kFramePixels, h, red);
    painter.fillRect(w - kFramePixels, 0, kFramePixels, h, red);
}

ToolbarPanel::ToolbarPanel(QWidget *parent)
    : QWidget(parent), m_highLight(new HighLightFrame(this)), m_insertionMark(new QWidget(this))
{
    setObjectName(QStringLiteral("TBPanel"));
    setAcceptDrops(true);
    m_insertionMark->setObjectName(QStringLiteral("InsertionMark"));
    m_insertionMark->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_insertionMark->setAutoFillBackground(true);
    QPalette markColour = m_insertionMark->palette();
    markColour.setColor(QPalette::Window, Qt::black);
    m_insertionMark->setPalette(markColour);
    m_insertionMark->hide();
    setFixedSize(TwipsToPixels(TBPanelWidth), TwipsToPixels(TBPanelHeight));
    // Until setVisibleRect is first called, the whole designed area counts as in view.
    m_visible = rect();
    // make writes into m_buttons[i], so the entry must exist first. Slot 0 is made here and never
    // removed; its buttonCreated signal goes out before an owner can connect, so the owner has to
    // hook up slot 0 itself.
    m_buttons.append(nullptr);
    make(0);
    setTabStop(0);
}

// Makes a missing button on demand, so a null result means that the index is out of range, not
// that the button is still unmade. Loops that must not create widgets read m_buttons directly.
ToolButton *ToolbarPanel::TBtn(int i) const
{
    if (i < 0 || i >= m_buttons.size())
        return nullptr;
    return m_buttons[i] ? m_buttons[i] : make(i);
}

// Fills entry i, which must exist and be null. Tab stop and shown mark come from the remembered
// m_tabStop and m_shown, so a button made late by scrolling agrees with those made earlier.
ToolButton *ToolbarPanel::make(int i) const
{
    auto *self = const_cast<ToolbarPanel *>(this);
    auto *button = new ToolButton(i, self);
    button->hide();
    button->setTwipRect(ButtonPlace(i, FirstButtonRect, TBPanelWidth));
    // Every element stands between the first and the trash in the Tab
    // order; only the tab stop takes Tab.
    if (m_lastMade)
        setTabOrder(m_lastMade, button);
    m_lastMade = button;
    m_buttons[i] = button;
    button->setFocusPolicy(i == m_tabStop ? Qt::StrongFocus : Qt::ClickFocus);
    button->setAccessibleChecked(i == m_shown);
    showSlot(button);
    // A new child widget is stacked on top of its siblings and would cover the frame.
    m_highLight->raise();
    // Sent last, when the button is stored and filled: a receiver may call TBtn with its index and
    // gets this button instead of making a second one.
    emit self->buttonCreated(button);
    return button;
}

// Slot i carries button i's picture and its definition with its position
// suffix; the first slot of an empty toolbar is blank and hidden.
void ToolbarPanel::showSlot(ToolButton *button) const
{
    const int i = button->index();
    if (i >= m_data.size()) {
        button->hide();
        button->setTag(QString());
        button->setImage(QImage());
        button->setAccessibleDescription(QString());
        return;
    }
    button->setImage(m_data[i].image);
    button->setTag(m_data[i].definition + PositionSuffix(i));
    button->setAccessibleDescription(ParseButtonDefinition(button->Tag()).bubbleHelp);
    // isHidden tells whether the button itself was hidden, as make does, and not whether its
    // window is on screen.
    if (button->isHidden())
        button->show();
}

ToolButton *ToolbarPanel::addTBtn()
{
    m_buttons.append(nullptr);
    return make(int(m_buttons.size()) - 1);
}

// Takes the last slot away, made or not, but keeps slot 0, which stands for an empty toolbar.
void ToolbarPanel::removeLastTBtn()
{
    if (m_buttons.size() <= 1)
        return;
    ToolButton *last = m_buttons.takeLast();
    if (last && last == m_lastMade) {
        // m_lastMade must not point to the deleted button, since make passes it to setTabOrder.
        // The remaining button with the highest index takes over, or none.
        m_lastMade = nullptr;
        for (ToolButton *button : std::as_const(m_buttons))
            if (button && (!m_lastMade || button->index() > m_lastMade->index()))
                m_lastMade = button;
    }
    delete last;
}

void ToolbarPanel::ClearButtonPanel()
{
    // Emptied first, so that nothing filled from here on shows an old button.
    m_data.clear();
    while (m_buttons.size() > 1)
        removeLastTBtn();
    ToolButton *first = TBtn(0);
    first->hide();
    first->setTag(QString());
    first->setImage(QImage());
    first->setTwipRect(FirstButtonRect);
    // The earlier tab stop may have been one of the removed slots.
    setTabStop(0);
    fitHeight();
}

void ToolbarPanel::setTabStop(int index)
{
    // Set before TBtn below, because make reads it to choose the focus policy of a button it
    // creates.
    m_tabStop = index;
    for (ToolButton *button : std::as_const(m_buttons))
        if (button)
            button->setFocusPolicy(button->index() == index ? Qt::StrongFocus : Qt::ClickFocus);
    // Tab must find it.
    TBtn(index);
}

void ToolbarPanel::markShown(int index)
{
    m_shown = index;
    for (ToolButton *button : std::as_const(m_buttons))
        if (button)
            button->setAccessibleChecked(button->index() == index);
}

// Works out the slot a key leads to from the number of buttons, without needing their widgets.
// Left and Right stop at the ends, and -1 means there is nowhere to go, as on an empty toolbar.
int ToolbarPanel::neighbour(int index, int key) const
{
    const int n = int(m_data.size());
    const auto visible = [n](int i) { return i >= 0 && i < n; };
    switch (key) {
    case Qt::Key_Left:
        return visible(index - 1) ? index - 1 : (visible(index) ? index : -1);
    case Qt::Key_Right:
        return visible(index + 1) ? index + 1 : (visible(index) ? index : -1);
    case Qt::Key_Home:
        return visible(0) ? 0 : -1;
    case Qt::Key_End:
        return n > 0 ? n - 1 : -1;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: {
        if (!visible(index))
            return -1;
        // A row, or the rows in view, up or down; down from the last full
        // row goes to the last button.
        const int perRow = ButtonsPerRow(FirstButtonRect, TBPanelWidth);
        const int rowHeight = TwipsToPixels(FirstButtonRect.height + ButtonGap);
        // A page is one row less than fits, so a row stays in view for orientation: a view of 100
        // pixels with rows of 20 moves 5 - 1 = 4 rows. A very low view still moves one.
        const int rows = key == Qt::Key_Up || key == Qt::Key_Down
                             ? 1
                             : std::max(1, (m_visible.isEmpty() ? height() : m_visible.height()) / rowHeight - 1);
        const int step = rows * perRow;
        // Going up past the top lands in the same column of the first row: with 10 buttons per
        // row, Page Up by 30 from 13 gives 13 % 10 = 3.
        if (key == Qt::Key_Up || key == Qt::Key_PageUp)
            return index - step >= 0 ? index - step : index % perRow;
        return index + step < n ? index + step : n - 1;
    }
    default:
        return -1;
    }
}

QStringList ToolbarPanel::panelTags() const
{
    QStringList tags;
    for (int i = 0; i < m_buttons.size(); ++i)
        tags.append(i < m_data.size() ? m_data[i].definition + PositionSuffix(i) : QString());
    return tags;
}

HeaderOptions ToolbarPanel::LoadButtons(const ToolbarArrays &arrays, const QString &stripPath)
{
    const HeaderOptions options{arrays.EditHeader.VISIBLE == QStringLiteral("-1"),
                                arrays.EditHeader.HELP == QStringLiteral("-1")};
    emit optionsRead(options.ShowOption, options.HelpOption);
    showButtons(ButtonsOfToolbar(arrays, stripPath));
    return options;
}

void ToolbarPanel::showButtons(const QList<ToolbarButton> &buttons, int first, int last)
{
    // Must come before any slot is made or filled, since showSlot reads m_data.
    m_data = buttons;
    const int n = int(buttons.size());
    // An empty toolbar still has one slot, which showSlot leaves blank and hidden.
    const int slotCount = std::max(n, 1);
    const int before = TBtnCount();
    while (TBtnCount() > slotCount)
        removeLastTBtn();
    while (TBtnCount() < slotCount)
        m_buttons.append(nullptr);
    if (TBtnCount() != before)
        fitHeight();
    // A negative last means up to the end; one past the end is cut back to the last slot.
    if (last < 0 || last >= slotCount)
        last = slotCount - 1;
    // Unmade slots are skipped, as make fills them from m_data when they are needed.
    for (int i = std::max(first, 0); i <= last; ++i)
        if (m_buttons[i])
            showSlot(m_buttons[i]);
    makeVisible();
}

void ToolbarPanel::setVisibleRect(const QRect &visible)
{
    m_visible = visible;
    makeVisible();
}

// The elements of the rows in view are made.
void ToolbarPanel::makeVisible()
{
    const int perRow = ButtonsPerRow(FirstButtonRect, TBPanelWidth);
    // Rounded up, so a part-filled row counts: 11 slots at 10 per row give 20 / 10 = 2 rows.
    const int rows = (int(m_buttons.size()) + perRow - 1) / perRow;
    for (int row = 0; row < rows; ++row) {
        const QRect first = slotRect(row * perRow);
        if (first.bottom() < m_visible.top())
            continue;
        // Rows run downwards, so none after this one can be in view.
        if (first.top() > m_visible.bottom())
            break;
        for (int i = row * perRow; i < std::min<int>(int(m_buttons.size()), (row + 1) * perRow); ++i)
            TBtn(i);
    }
}

QRect ToolbarPanel::slotRect(int index) const
{
    const TwipRect r = ButtonPlace(index, FirstButtonRect, TBPanelWidth);
    return QRect(TwipsToPixels(r.left), TwipsToPixels(r.top), TwipsToPixels(r.width), TwipsToPixels(r.height));
}

void ToolbarPanel::fitHeight()
{
    const TwipRect last = ButtonPlace(TBtnCount() - 1, FirstButtonRect, TBPanelWidth);
    // The space above the first row is repeated below the last, and the panel never gets lower
    // than its designed height.
    setFixedHeight(std::max(TwipsToPixels(TBPanelHeight), TwipsToPixels(last.top + last.height + FirstButtonRect.top)));
}

void ToolbarPanel::ButtonPlacement(int index)
{
    if (ToolButton *button = TBtn(index); button && index > 0)
        button->setTwipRect(ButtonPlace(index, FirstButtonRect, TBPanelWidth));
}

bool ToolbarPanel::WriteToolbarBitmap(const QString &definitionPath, QString *error) const
{
    QList<QImage> images;
    // Pictures come from m_data, so buttons that were never scrolled into view are written too,
    // without making them.
    for (int i = 0; i < m_buttons.size(); ++i)
        images.append(i < m_data.size() ? m_data[i].image : (m_buttons[i] ? m_buttons[i]->image() : QImage()));
    return WriteStripFile(StripPathOfDefinition(definitionPath), images, error);
}

void ToolbarPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), kPanelColor);
}

// The button under a point, found from where buttons sit; -1 for the empty
// part of the panel.
int ToolbarPanel::buttonAt(QPoint pos) const
{
    const int perRow = ButtonsPerRow(FirstButtonRect, TBPanelWidth);
    const int rowHeight = TwipsToPixels(FirstButtonRect.height + ButtonGap);
    // Rows start below the panel's top margin, so a point can lie in the
    // row before the one its height divides out to: that row, its own and
    // the next are looked at.
    const int row = std::max(0, pos.y() / rowHeight - 1);
    // The bound is m_data, so the blank slot of an empty toolbar is never hit. At y = 50 with rows
    // of 24, 50 / 24 - 1 = 1, and rows 1 to 3 are tested.
    for (int i = row * perRow; i < std::min<int>(int(m_data.size()), (row + 3) * perRow); ++i)
        if (slotRect(i).contains(pos))
            return i;
    return -1;
}

void ToolbarPanel::markInsertion(int target)
{
    QRect r;
    const int n = int(m_data.size());
    if (target >= 0 && target < n) {
        const QRect at = slotRect(target);
        r = QRect(at.x() - 2, at.y() - 1, 2, at.height() + 2);
    } else if (n > 0) {
        const QRect last = slotRect(n - 1);
        // QRect::right() is the last pixel inside the rectangle, so the mark starts one further,
        // directly after the last button. This is the place for target -1, where a drop goes to
        // the end.
        r = QRect(last.right() + 1, last.y() - 1, 2, last.height() + 2);
    } else {
        const QRect first = slotRect(0);
        r = QRect(first.x() - 2, first.y() - 1, 2, first.height() + 2);
    }
    m_insertionMark->setGeometry(r);
    m_insertionMark->show();
    m_insertionMark->raise();
}

// The window's own payloads are taken, and from elsewhere a button, a
// picture or a button definition (copied in); anything else shows the
// no-drop cursor. Where a drop would land is marked as the drag moves.
void ToolbarPanel::dragEnterEvent(QDragEnterEvent *event)
{
    dragMoveEvent(event);
}

void ToolbarPanel::dragMoveEvent(QDragMoveEvent *event)
{
    if (OwnDragKind(event->mimeData(), this) != DragKind::None) {
        event->acceptProposedAction();
    } else if (MayOffer(event->mimeData())) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
        return;
    }
    markInsertion(buttonAt(event->position().toPoint()));
    emit dragHovering(event->position().toPoint());
}

void ToolbarPanel::dragLeaveEvent(QDragLeaveEvent *event)
{
    m_insertionMark->hide();
    event->accept();
}

void ToolbarPanel::dropEvent(QDropEvent *event)
{
    // A drop is not followed by a leave event, so the mark has to be hidden here as well.
    m_insertionMark->hide();
    const DragKind kind = OwnDragKind(event->mimeData(), this);
    const int target = buttonAt(event->position().toPoint());
    if (kind != DragKind::None) {
        event->acceptProposedAction();
        emit dropped(int(kind), DragIndexOf(event->mimeData()), target);
    } else if (MayOffer(event->mimeData())) {
        // A copy: the source keeps what it had.
        event->setDropAction(Qt::CopyAction);
        event->accept();
        emit foreignDropped(event->mimeData(), target);
    } else {
        event->ignore();
    }
}
