// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "editor/tool_button.h"

#include "toolbars/toolbar_strip.h"

#include <QAccessible>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

// Shows fixed-size pictures as widgets and turns mouse, focus, key and menu events into signals
// that carry the widget's index. The base class owns the image, whose size is set once here and
// then rules what later pictures are cut or padded to. The derived button sorts each key press
// into a command, a navigation key or neither. The widgets carry out no command themselves:
// whoever receives the signal acts on it.
PictureControl::PictureControl(const QString &name, int index, QSize pixelSize, QColor background,
                               QWidget *parent)
    : QWidget(parent), m_index(index), m_background(background),
      m_image(pixelSize, QImage::Format_RGB32)
{
    setObjectName(name);
    m_image.fill(background);
    setFixedSize(pixelSize);
    setFocusPolicy(Qt::StrongFocus);
    // Qt then skips erasing the background, which is sound because the image has no alpha and
    // covers the whole fixed size.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PictureControl::setImage(const QImage &image)
{
    if (image.size() == m_image.size()) {
        // The usual case: a picture of the control's own size, shared.
        m_image = image.convertToFormat(QImage::Format_RGB32);
    } else {
        // A 24 x 22 picture given to an 18 x 17 control loses its right 6 columns and bottom 5
        // rows; a null image leaves plain background.
        QImage padded(m_image.size(), QImage::Format_RGB32);
        padded.fill(m_background);
        if (!image.isNull()) {
            QPainter painter(&padded);
            painter.drawImage(0, 0, image);
        }
        m_image = padded;
    }
    update();
}

void PictureControl::setAccessibleChecked(bool on)
{
    // An invalid value means the state was never set, which differs from a stored false.
    const QVariant before = property("accessibleChecked");
    if (before.isValid() && before.toBool() == on)
        return;
    setProperty("accessibleChecked", on);
    if (!before.isValid() && !on)
        return; // a new control that is not checked: nothing changed
    // The event's state tells which flags changed, not their new values, so checked is true here
    // even when turning off.
    QAccessible::State changed;
    changed.checked = true;
    QAccessibleStateChangeEvent event(this, changed);
    QAccessible::updateAccessibility(&event);
}

void PictureControl::setTwipRect(const TwipRect &rect)
{
    // Pixel rounding loses precision, so the exact twips are kept; only left and top move the
    // widget.
    m_twips = rect;
    move(TwipsToPixels(rect.left), TwipsToPixels(rect.top));
}

void PictureControl::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawImage(0, 0, m_image);
}

void PictureControl::mousePressEvent(QMouseEvent *event)
{
    emit pressed(m_index, event->button(), event->position().toPoint());
    event->accept();
}

void PictureControl::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The base handler is not called because QWidget's would run mousePressEvent and emit pressed
    // again.
    emit doubleClicked(m_index);
    event->accept();
}

void PictureControl::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    emit focusedIn(m_index);
}

ToolButton::ToolButton(int index, QWidget *parent)
    : PictureControl(QStringLiteral("TBtn"), index, QSize(ButtonImageWidth, ButtonImageHeight),
                     Qt::white, parent)
{
    // Indexes start at 0, spoken numbers at 1.
    setAccessibleName(tr("Toolbar button %1", "TBMW00100").arg(index + 1));
    setToolTip(tr("Drag to move, onto the trash to delete. Arrows: choose; Ctrl+Left, Ctrl+Right: move; Delete: "
                  "delete; Insert: add the current tool before it",
                  "TBMW00101"));
    // Overrides the base's StrongFocus, so a new button is no tab stop.
    setFocusPolicy(Qt::ClickFocus);
}

void ToolButton::keyPressEvent(QKeyEvent *event)
{
    // Keypad keys carry an extra flag that would defeat the exact comparisons below, such as Ctrl
    // with the keypad's Enter.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const bool ctrl = modifiers == Qt::ControlModifier;
    // The clipboard's other keys on the desktop: Ctrl+Insert copies,
    // Shift+Insert pastes, Shift+Delete cuts.
    const int clipboardKey = ctrl && event->key() == Qt::Key_Insert                               ? Qt::Key_C
                             : modifiers == Qt::ShiftModifier && event->key() == Qt::Key_Insert ? Qt::Key_V
                             : modifiers == Qt::ShiftModifier && event->key() == Qt::Key_Delete ? Qt::Key_X
                                                                                                : 0;
    if (clipboardKey) {
        // Sent as Ctrl+C, Ctrl+V or Ctrl+X, so receivers need to know only one form.
        emit commandKey(index(), clipboardKey, Qt::ControlModifier);
        event->accept();
        return;
    }
    if ((ctrl && (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right))
        || (modifiers == Qt::NoModifier && (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Insert))
        || (ctrl && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter))
        || (ctrl && (event->key() == Qt::Key_C || event->key() == Qt::Key_X || event->key() == Qt::Key_V))) {
        emit commandKey(index(), event->key(), modifiers);
        event->accept();
        return;
    }
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        // Tests the unmasked modifiers, so the keypad flag is allowed by name; Ctrl+Home or
        // Shift+Left falls through to the base.
        if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
            emit navigationKey(index(), event->key());
            event->accept();
            return;
        }
        break;
    default:
        break;
    }
    // QWidget ignores the key, which lets it travel on to the parent.
    PictureControl::keyPressEvent(event);
}

void ToolButton::contextMenuEvent(QContextMenuEvent *event)
{
    emit contextMenuRequested(index(), event->globalPos());
    event->accept();
}
