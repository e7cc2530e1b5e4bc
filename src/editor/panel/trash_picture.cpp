// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "editor/panel/trash_picture.h"

#include "editor/drag_payload.h"
#include "editor/svg_icon.h"

#include <QDragEnterEvent>
#include <QKeyEvent>
#include <QMouseEvent>

TrashPicture::TrashPicture(QWidget *parent) : QLabel(parent)
{
    setObjectName(QStringLiteral("TrashPicture"));
    setAcceptDrops(true);
    setAutoFillBackground(true);
    QPalette grey = palette();
    grey.setColor(QPalette::Window, QColor(192, 192, 192));
    setPalette(grey);
    setToolTip(QStringLiteral("Delete Button"));
    setAccessibleName(tr("Delete Button", "TBMM00046"));
    setFocusPolicy(Qt::TabFocus);
    setProperty("accessibleChecked", false);
    setLook(Look::Normal);
}

void TrashPicture::setLook(Look look)
{
    m_look = look;
    const QString name = look == Look::Open     ? QStringLiteral("trash-open")
                         : look == Look::OnFire ? QStringLiteral("trash-fire")
                                                : QStringLiteral("trash");
    setPixmap(ArtworkIcon(name).pixmap(QSize(32, 32), devicePixelRatioF()));
    repaint();
}

void TrashPicture::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
    event->accept();
}

void TrashPicture::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        emit clicked();
        event->accept();
        return;
    }
    QLabel::keyPressEvent(event);
}

// Whatever is dragged over the trash sets it on fire, whether the drag
// enters, moves over or leaves it; only a panel button can be dropped.
void TrashPicture::dragEnterEvent(QDragEnterEvent *event)
{
    dragMoveEvent(event);
}

// A drag from elsewhere (another window, another program) is refused and
// leaves the trash as it was.
void TrashPicture::dragMoveEvent(QDragMoveEvent *event)
{
    if (OwnDragKind(event->mimeData(), this) == DragKind::None) {
        event->ignore();
        return;
    }
    setLook(Look::OnFire);
    event->acceptProposedAction();
}

void TrashPicture::dragLeaveEvent(QDragLeaveEvent *event)
{
    setLook(Look::OnFire);
    event->accept();
}

void TrashPicture::dropEvent(QDropEvent *event)
{
    const DragKind kind = OwnDragKind(event->mimeData(), this);
    if (kind == DragKind::None) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    emit dropped(int(kind), DragIndexOf(event->mimeData()));
}
