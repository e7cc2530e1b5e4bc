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

const QColor kPanelColor(255, 255, 128);
constexpr int kFrameTwips = 4;
constexpr int kFramePixels = 2;

} // namespace

HighLightFrame::HighLightFrame(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("HighLightShape"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    hide();
}

void HighLightFrame::frame(const TwipRect &r)
{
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
    ToolButton *first = addTBtn();
    first->setTwipRect(FirstButtonRect);
    setTabStop(0);
}

ToolButton *ToolbarPanel::TBtn(int i) const
{
    return (i >= 0 && i < m_buttons.size()) ? m_buttons[i] : nullptr;
}

ToolButton *ToolbarPanel::addTBtn()
{
    auto *button = new ToolButton(int(m_buttons.size()), this);
    button->hide();
    if (!m_buttons.isEmpty())
        setTabOrder(m_buttons.last(), button);
    m_buttons.append(button);
    m_highLight->raise();
    emit buttonCreated(button);
    return button;
}

void ToolbarPanel::removeLastTBtn()
{
    if (m_buttons.size() <= 1)
        return;
    delete m_buttons.takeLast();
}

void ToolbarPanel::ClearButtonPanel()
{
    while (m_buttons.size() > 1)
        removeLastTBtn();
    ToolButton *first = m_buttons.first();
    first->hide();
    first->setTag(QString());
    first->setImage(QImage());
    first->setTwipRect(FirstButtonRect);
    setTabStop(0);
    fitHeight();
}

void ToolbarPanel::setTabStop(int index)
{
    for (ToolButton *button : std::as_const(m_buttons))
        button->setFocusPolicy(button->index() == index ? Qt::StrongFocus : Qt::ClickFocus);
}

void ToolbarPanel::markShown(int index)
{
    for (ToolButton *button : std::as_const(m_buttons))
        button->setAccessibleChecked(button->index() == index);
}

int ToolbarPanel::neighbour(int index, int key) const
{
    const auto visible = [this](int i) { return i >= 0 && i < m_buttons.size() && !m_buttons[i]->isHidden(); };
    switch (key) {
    case Qt::Key_Left:
        return visible(index - 1) ? index - 1 : (visible(index) ? index : -1);
    case Qt::Key_Right:
        return visible(index + 1) ? index + 1 : (visible(index) ? index : -1);
    case Qt::Key_Home:
        return visible(0) ? 0 : -1;
    case Qt::Key_End:
        for (int i = int(m_buttons.size()) - 1; i >= 0; --i)
            if (visible(i))
                return i;
        return -1;
    default:
        return -1;
    }
}

QStringList ToolbarPanel::panelTags() const
{
    QStringList tags;
    for (const ToolButton *button : m_buttons)
        tags.append(button->Tag());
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
    const int n = int(buttons.size());
    const int slotCount = std::max(n, 1);
    const int before = TBtnCount();
    while (TBtnCount() > slotCount)
        removeLastTBtn();
    while (TBtnCount() < slotCount) {
        addTBtn();
        ButtonPlacement(TBtnCount() - 1);
    }
    if (TBtnCount() != before)
        fitHeight();
    if (n == 0) {
        ToolButton *blank = m_buttons.first();
        blank->hide();
        blank->setTag(QString());
        blank->setImage(QImage());
        blank->setAccessibleDescription(QString());
        return;
    }
    if (last < 0 || last >= n)
        last = n - 1;
    for (int i = std::max(first, 0); i <= last; ++i) {
        ToolButton *button = m_buttons[i];
        button->setImage(buttons[i].image);
        button->setTag(buttons[i].definition + PositionSuffix(i));
        button->setAccessibleDescription(ParseButtonDefinition(button->Tag()).bubbleHelp);
        if (button->isHidden())
            button->show();
    }
}

void ToolbarPanel::fitHeight()
{
    int bottom = TwipsToPixels(TBPanelHeight);
    for (const ToolButton *button : std::as_const(m_buttons)) {
        const TwipRect r = button->twipRect();
        bottom = std::max(bottom, TwipsToPixels(r.top + r.height + FirstButtonRect.top));
    }
    setFixedHeight(bottom);
}

void ToolbarPanel::ButtonPlacement(int index)
{
    ToolButton *button = TBtn(index);
    ToolButton *previous = TBtn(index - 1);
    if (!button || !previous)
        return;
    button->setTwipRect(ButtonPlaceAfter(previous->twipRect(), TBtn(0)->twipRect(),
                                         FirstButtonRect.width, FirstButtonRect.height,
                                         TBPanelWidth));
}

bool ToolbarPanel::WriteToolbarBitmap(const QString &definitionPath, QString *error) const
{
    QList<QImage> images;
    for (const ToolButton *button : m_buttons)
        images.append(button->image());
    return WriteStripFile(StripPathOfDefinition(definitionPath), images, error);
}

void ToolbarPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), kPanelColor);
}

int ToolbarPanel::buttonAt(QPoint pos) const
{
    for (const ToolButton *button : m_buttons)
        if (!button->isHidden() && button->geometry().contains(pos))
            return button->index();
    return -1;
}

void ToolbarPanel::markInsertion(int target)
{
    const ToolButton *at = TBtn(target);
    const ToolButton *last = nullptr;
    for (const ToolButton *button : m_buttons)
        if (!button->isHidden())
            last = button;
    QRect r;
    if (at)
        r = QRect(at->x() - 2, at->y() - 1, 2, at->height() + 2);
    else if (last)
        r = QRect(last->geometry().right() + 1, last->y() - 1, 2, last->height() + 2);
    else
        r = QRect(TBtn(0)->x() - 2, TBtn(0)->y() - 1, 2, TBtn(0)->height() + 2);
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
