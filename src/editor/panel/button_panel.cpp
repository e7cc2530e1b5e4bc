// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "editor/panel/button_panel.h"

#include "editor/clipboard_reader.h"
#include "editor/model/toolbar_commands.h"
#include "editor/transfer_payload.h"
#include "editor/model/toolbar_document.h"
#include "editor/panel/tb_panel.h"
#include "editor/panel/trash_picture.h"
#include "messages/message_pool.h"
#include "startup/startup_values.h"
#include "toolbars/panel_layout.h"
#include "toolbars/toolbar_file.h"
#include "toolbars/toolbar_strip.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QDrag>
#include <QMenu>
#include <QMessageBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QUndoStack>

ButtonPanel::ButtonPanel(ToolbarDocument *document, const StartupValues &values, QWidget *parent)
    : QWidget(parent), m_document(document), m_values(values)
{
    setObjectName(QStringLiteral("ButtonPanel"));
    m_clipboard = new ClipboardReader(this);
    // The panel grows downwards with its rows; the window shows its designed
    // size and scrolls.
    m_TBPanelScroll = new QScrollArea(this);
    m_TBPanelScroll->setObjectName(QStringLiteral("TBPanelScroll"));
    m_TBPanel = new ToolbarPanel;
    m_TBPanel->setObjectName(QStringLiteral("TBPanel"));
    m_TBPanelScroll->setFrameShape(QFrame::NoFrame);
    m_TBPanelScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_TBPanelScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_TBPanelScroll->setWidget(m_TBPanel);
    m_TBPanelScroll->setFocusPolicy(Qt::NoFocus);
    m_TBPanelScroll->setGeometry(0, 0, m_TBPanel->width() + style()->pixelMetric(QStyle::PM_ScrollBarExtent),
                                 m_TBPanel->height());
    // Only the rows in view have their buttons made.
    const auto visible = [this] {
        m_TBPanel->setVisibleRect(QRect(QPoint(0, m_TBPanelScroll->verticalScrollBar()->value()),
                                        m_TBPanelScroll->viewport()->size()));
    };
    connect(m_TBPanelScroll->verticalScrollBar(), &QScrollBar::valueChanged, this, visible);
    connect(m_TBPanelScroll->verticalScrollBar(), &QScrollBar::rangeChanged, this, visible);
    m_TrashPicture = new TrashPicture(this);
    m_TrashPicture->setGeometry(598, 26, 32, 32);
    resize(660, m_TBPanel->height());

    ToolbarModel *model = m_document->model();
    connect(model, &ToolbarModel::buttonsChanged, this, &ButtonPanel::onButtonsChanged);
    connect(model, &ToolbarModel::shownChanged, this, &ButtonPanel::onShownChanged);
    connect(m_TBPanel, &ToolbarPanel::buttonCreated, this, [this](ToolButton *b) { connectButton(b->index()); });
    connectButton(0);
    connect(m_TBPanel, &ToolbarPanel::dropped, this, &ButtonPanel::onDrop);
    connect(m_TBPanel, &ToolbarPanel::foreignDropped, this, &ButtonPanel::onForeignDrop);
    connect(m_TBPanel, &ToolbarPanel::dragHovering, this, [this](QPoint pos) {
        // Over the panel the trash is a plain trash again; near the edges of
        // the scroll area the panel scrolls.
        if (m_TrashPicture->look() != TrashPicture::Look::Normal)
            m_TrashPicture->setLook(TrashPicture::Look::Normal);
        m_TBPanelScroll->ensureVisible(pos.x(), pos.y(), 0, 12);
    });
    connect(m_TrashPicture, &TrashPicture::clicked, this, &ButtonPanel::ToggleDeleteMode);
    connect(m_TrashPicture, &TrashPicture::dropped, this, &ButtonPanel::onTrashDrop);
}

void ButtonPanel::connectButton(int index)
{
    ToolButton *b = m_TBPanel->TBtn(index);
    connect(b, &PictureControl::pressed, this, [this](int i, Qt::MouseButton m) { onPress(i, m); });
    connect(b, &PictureControl::doubleClicked, this, &ButtonPanel::onDoubleClick);
    connect(b, &PictureControl::activated, this, [this](int i) {
        if (i < m_document->model()->count())
            focusButton(i);
    });
    connect(b, &ToolButton::commandKey, this, [this](int i, int key) { onCommandKey(i, key); });
    connect(b, &ToolButton::contextMenuRequested, this, &ButtonPanel::showButtonMenu);
    connect(b, &PictureControl::focusedIn, this, &ButtonPanel::onFocus);
    connect(b, &ToolButton::navigationKey, this, &ButtonPanel::onNavigation);
}

// The slots show the model's buttons.
void ButtonPanel::onButtonsChanged(int first, int last)
{
    m_TBPanel->showButtons(m_document->model()->buttons(), first, last);
}

// The shown button is framed, is the panel's tab stop, is marked for a
// screen reader and is scrolled into view.
void ButtonPanel::onShownChanged(int index)
{
    ToolButton *button = index >= 0 ? m_TBPanel->TBtn(index) : nullptr;
    if (!button) {
        m_TBPanel->HighLightShape()->hide();
        m_TBPanel->markShown(-1);
        return;
    }
    m_TBPanel->HighLightShape()->frame(button->twipRect());
    m_TBPanel->HighLightShape()->show();
    m_TBPanel->setTabStop(index);
    m_TBPanel->markShown(index);
    m_TBPanelScroll->ensureWidgetVisible(button, 0, 8);
}

// A press shows the button; in drag mode a left press then starts dragging
// it (released over itself, it stays shown and nothing moves).
void ButtonPanel::onPress(int index, Qt::MouseButton button)
{
    if (index >= m_document->model()->count())
        return;
    m_document->show(index);
    if (button == Qt::LeftButton && !m_deleteMode && m_document->isOpen())
        startDrag(index);
}

void ButtonPanel::onFocus(int index)
{
    emit buttonFocusing(index);
    if (index < m_document->model()->count())
        m_document->show(index);
}

// Left, Right, Up, Down, Page Up, Page Down, Home and End move the focus
// (and so the shown button) along the panel and its rows.
void ButtonPanel::onNavigation(int index, int key)
{
    const int next = m_TBPanel->neighbour(index, key);
    if (next >= 0 && next != index)
        focusButton(next);
}

void ButtonPanel::focusButton(int index)
{
    ToolButton *b = m_TBPanel->TBtn(index);
    if (!b)
        return;
    b->setFocus(Qt::OtherFocusReason);
    // Without an active window no focus event comes; show the button anyway.
    if (!b->hasFocus())
        onFocus(index);
}

void ButtonPanel::startDrag(int index)
{
    auto *drag = new QDrag(this);
    // The button's data comes along: another window takes a copy of it.
    QMimeData *payload = NewDragPayload(DragKind::Button, index, DragTokenOf(this));
    AddButtonData(payload, m_document->model()->button(index));
    drag->setMimeData(payload);
    drag->setPixmap(QPixmap::fromImage(m_document->model()->button(index).image));
    emit dragStarting();
    drag->exec(Qt::MoveAction);
}

// A toolbar file holds a bounded number of buttons: past it a new button is
// refused with a message and the panel stays as it was.
bool ButtonPanel::refusedAsFull()
{
    if (m_document->model()->canAdd())
        return false;
    QMessageBox::warning(window(), QStringLiteral("PALIX"),
                         GetMessageText(m_values, QStringLiteral("TBMX00905"),
                                        QStringLiteral("A toolbar holds at most %1 buttons. Delete a button "
                                                       "before adding another."))
                             .arg(MaxToolbarButtons));
    return true;
}

bool ButtonPanel::addNewButton(DragKind kind, int index, int before)
{
    if (!m_document->isOpen() || !m_newButton || refusedAsFull())
        return false;
    const std::optional<ToolbarButton> button = m_newButton(kind, index);
    if (!button)
        return false;
    const int count = m_document->model()->count();
    const int at = before < 0 || before >= count ? count : before;
    m_document->edit(new AddButtonCommand(m_document->model(), at, *button));
    focusButton(at);
    return true;
}

void ButtonPanel::MoveButton(int target, int source, int shownAfter)
{
    if (target == source) {
        m_document->show(shownAfter);
        return;
    }
    m_document->edit(new MoveButtonCommand(m_document->model(), target, source, shownAfter));
}

// The last remaining button is shown and focused; with none left the focus
// goes elsewhere.
void ButtonPanel::DeleteButton(int index)
{
    if (index < 0 || index >= m_document->model()->count())
        return;
    m_TBPanel->HighLightShape()->hide();
    m_document->edit(new DeleteButtonCommand(m_document->model(), index));
    if (m_document->model()->shown() >= 0)
        focusButton(m_document->model()->shown());
    else
        emit emptied();
}

void ButtonPanel::ToggleDeleteMode()
{
    m_deleteMode = !m_deleteMode;
    m_TrashPicture->setLook(m_deleteMode ? TrashPicture::Look::Open : TrashPicture::Look::Normal);
    m_TrashPicture->setProperty("accessibleChecked", m_deleteMode);
    QAccessible::State changed;
    changed.checked = true;
    QAccessibleStateChangeEvent event(m_TrashPicture, changed);
    QAccessible::updateAccessibility(&event);
}

void ButtonPanel::onDrop(int kind, int index, int target)
{
    if (!m_document->isOpen())
        return;
    m_document->settle();
    const int count = m_document->model()->count();
    if (DragKind(kind) == DragKind::Button) {
        if (index < 0 || index >= count)
            return;
        if (target < 0) {
            // To the end; the button now at its old place is shown.
            MoveButton(count - 1, index, index);
            focusButton(index);
            return;
        }
        // Before the button dropped on: dropped on its right neighbour, it
        // stays where it was; dropped on itself, it is only shown.
        const int to = target > index ? target - 1 : target;
        MoveButton(to, index, to);
        focusButton(to);
        return;
    }
    addNewButton(DragKind(kind), index, target);
}

// A payload from another window or program is copied in: a button as it is,
// a picture (image data, a picture file) as a new button with the block at
// (3, 2) and the empty definition of the type shown (dropped on a button, it
// becomes that button's picture), a definition text as a new button with the
// "no image" picture. One undoable step.
void ButtonPanel::onForeignDrop(const QMimeData *data, int target)
{
    if (!m_document->isOpen())
        return;
    const ForeignOffer offer = ReadForeignOffer(data);
    takeOffer(offer, target, target >= 0, false);
}

// What was refused says why in the note over the panel: it asks nothing, so
// it is no box.
bool ButtonPanel::takeOffer(const ForeignOffer &offer, int target, bool ontoButton, bool pasted)
{
    ToolbarModel *model = m_document->model();
    switch (offer.kind) {
    case ForeignOffer::Nothing:
        if (!pasted)
            return false;
        if (!offer.text.isEmpty()) {
            emit refused(GetMessageText(m_values, QStringLiteral("TBMX00941"),
                                        QStringLiteral("The text on the clipboard is no button definition "
                                                       "(group,code=value,bubble help,full help, on one line of at "
                                                       "most %1 characters a toolbar file can hold)."))
                             .arg(MaxValueLength));
        } else {
            emit refused(GetMessageText(m_values, QStringLiteral("TBMX00940"),
                                        QStringLiteral("The clipboard holds nothing a button can be made of: no "
                                                       "button, picture, picture file or button definition.")));
        }
        return false;
    case ForeignOffer::Refused:
        if (offer.refusal == ForeignOffer::BadButtonData) {
            emit refused(GetMessageText(m_values, QStringLiteral("TBMX00943"),
                                        QStringLiteral("The button offered was not made by PALIX, or was damaged "
                                                       "on the way: nothing was added."))
                         + QStringLiteral(" (%1)").arg(offer.error));
        } else {
            emit refused(GetMessageText(m_values, QStringLiteral("TBMX00907"),
                                        QStringLiteral("\"%1\" cannot be used as a button picture.\n\n%2"))
                             .arg(offer.name, offer.error));
        }
        return false;
    case ForeignOffer::Picture:
        if (ontoButton && !offer.fromTool && target < model->count()) {
            m_document->edit(new EditImageCommand(model, target, ButtonImageOfOffer(offer)));
            focusButton(target);
            return true;
        }
        break;
    case ForeignOffer::Button:
    case ForeignOffer::Definition:
        break;
    }
    if (refusedAsFull())
        return false;
    ToolbarButton button = offer.button;
    if (offer.kind == ForeignOffer::Picture) {
        const QString code = m_newCode ? m_newCode() : QStringLiteral("H");
        button = {u',' + code + QStringLiteral("=,,"), ButtonImageOfOffer(offer)};
    } else if (offer.kind == ForeignOffer::Definition) {
        button.image = DefaultButtonImage();
    }
    button.id = 0;
    const int count = model->count();
    const int at = target < 0 || target >= count ? count : target;
    m_document->edit(new AddButtonCommand(model, at, button));
    focusButton(at);
    return true;
}

void ButtonPanel::copyButton(int index)
{
    if (index < 0 || index >= m_document->model()->count())
        return;
    m_document->settle();
    auto *data = new QMimeData;
    AddButtonData(data, m_document->model()->button(index));
    QApplication::clipboard()->setMimeData(data);
}

void ButtonPanel::cutButton(int index)
{
    if (!m_document->isOpen() || index < 0 || index >= m_document->model()->count())
        return;
    copyButton(index);
    m_TBPanel->HighLightShape()->hide();
    m_document->edit(new DeleteButtonCommand(m_document->model(), index, DeleteButtonCommand::Show::Before));
    if (m_document->model()->shown() >= 0)
        focusButton(m_document->model()->shown());
    else
        emit emptied();
}

void ButtonPanel::paste()
{
    if (!m_document->isOpen())
        return;
    m_document->settle();
    const int shown = m_document->model()->shown();
    // Asked only now, and for a second at most.
    const ClipboardReader::Read read =
        ClipboardReader::read(QClipboard::Clipboard, {ButtonDataMimeType, QStringLiteral("image/png"),
                                                      QStringLiteral("image/bmp"), QStringLiteral("text/uri-list"),
                                                      QStringLiteral("text/plain")});
    if (!read.answered) {
        m_clipboard->forget();
        emit refused(GetMessageText(m_values, QStringLiteral("TBMX00942"),
                                    QStringLiteral("The program that holds the clipboard did not answer within a "
                                                   "second, so nothing was pasted.")));
        return;
    }
    const ForeignOffer offer = ReadForeignOffer(read.data.get());
    m_clipboard->setFound(offer.kind != ForeignOffer::Nothing);
    takeOffer(offer, shown < 0 ? -1 : shown + 1, false, true);
}

// Only a panel button dropped on the trash is deleted; the trash shows its
// plain picture again whatever was dropped.
void ButtonPanel::onTrashDrop(int kind, int index)
{
    m_TrashPicture->setLook(TrashPicture::Look::Normal);
    if (DragKind(kind) == DragKind::Button && m_document->isOpen())
        DeleteButton(index);
    if (m_deleteMode)
        m_TrashPicture->setLook(TrashPicture::Look::Open);
}

void ButtonPanel::onDoubleClick(int index)
{
    if (!m_deleteMode)
        return;
    m_TrashPicture->setLook(TrashPicture::Look::OnFire);
    m_TBPanel->HighLightShape()->hide();
    m_TrashPicture->setLook(TrashPicture::Look::Open);
    DeleteButton(index);
}

// The keyboard's way to every drag: Ctrl+Left and Ctrl+Right move the shown
// button, Delete sends it to the trash, Insert adds the current tool before
// it and Ctrl+Enter at the end.
void ButtonPanel::onCommandKey(int index, int key)
{
    if (!m_document->isOpen() || index >= m_document->model()->count())
        return;
    m_document->settle();
    const int tool = m_currentTool ? m_currentTool() : 0;
    switch (key) {
    case Qt::Key_Left:
        if (index > 0) {
            MoveButton(index - 1, index, index - 1);
            focusButton(index - 1);
        }
        break;
    case Qt::Key_Right:
        if (index + 1 < m_document->model()->count()) {
            MoveButton(index + 1, index, index + 1);
            focusButton(index + 1);
        }
        break;
    case Qt::Key_Delete:
        DeleteButton(index);
        break;
    case Qt::Key_Insert:
        addNewButton(DragKind::Tool, tool, index);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        addNewButton(DragKind::Tool, tool, -1);
        break;
    case Qt::Key_C:
        copyButton(index);
        break;
    case Qt::Key_X:
        cutButton(index);
        break;
    case Qt::Key_V:
        paste();
        break;
    default:
        break;
    }
}

void ButtonPanel::showButtonMenu(int index, QPoint globalPos)
{
    if (!m_document->isOpen() || index >= m_document->model()->count())
        return;
    m_document->show(index);
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("ButtonMenu"));
    QAction *left = menu.addAction(tr("Move left", "TBMW00102"), QKeySequence(Qt::CTRL | Qt::Key_Left));
    left->setEnabled(index > 0);
    QAction *right = menu.addAction(tr("Move right", "TBMW00103"), QKeySequence(Qt::CTRL | Qt::Key_Right));
    right->setEnabled(index + 1 < m_document->model()->count());
    QAction *remove = menu.addAction(tr("Delete", "TBMW00104"), QKeySequence(Qt::Key_Delete));
    menu.addSeparator();
    QAction *cut = menu.addAction(tr("Cut", "TBMW00105"), QKeySequence::Cut);
    QAction *copy = menu.addAction(tr("Copy", "TBMW00106"), QKeySequence::Copy);
    QAction *pasteAfter = menu.addAction(tr("Paste after", "TBMW00107"), QKeySequence::Paste);
    // Whether the clipboard holds something is known only by asking its
    // owner, which a menu must not wait for.
    pasteAfter->setEnabled(m_clipboard->mayHoldSomething());
    menu.addSeparator();
    QAction *editOutside = menu.addAction(tr("Edit image...", "TBMW00108"));
    QAction *editHere = menu.addAction(tr("Edit image here...", "TBMW00109"));
    menu.addSeparator();
    QAction *undo = m_document->undoStack()->createUndoAction(&menu, tr("Undo", "TBMW00110"));
    undo->setShortcut(QKeySequence::Undo);
    QAction *redo = m_document->undoStack()->createRedoAction(&menu, tr("Redo", "TBMW00111"));
    redo->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    menu.addAction(undo);
    menu.addAction(redo);
    QAction *chosen = menu.exec(globalPos);
    if (chosen == left)
        onCommandKey(index, Qt::Key_Left);
    else if (chosen == right)
        onCommandKey(index, Qt::Key_Right);
    else if (chosen == remove)
        onCommandKey(index, Qt::Key_Delete);
    else if (chosen == cut)
        cutButton(index);
    else if (chosen == copy)
        copyButton(index);
    else if (chosen == pasteAfter)
        paste();
    else if (chosen == editOutside)
        emit editImageRequested(index, false);
    else if (chosen == editHere)
        emit editImageRequested(index, true);
}
