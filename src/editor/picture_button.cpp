// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "editor/picture_button.h"

#include "editor/svg_icon.h"

#include <QToolButton>

QToolButton *PictureButton(QWidget *parent, const char *name, const QString &image, const QString &toolTip,
                           QSize size)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    // Told apart from Qt's own tool buttons (in its dialogs) by the
    // accessibility factory (editor_accessibility.cpp); set first, as the
    // button's accessible interface is made, and kept, at its first change.
    b->setProperty("pictureButton", true);
    b->setAutoRaise(true);
    b->setIcon(ArtworkIcon(image));
    b->setIconSize(size - QSize(4, 4));
    b->setFixedSize(size);
    b->setToolTip(toolTip);
    b->setAccessibleName(toolTip.isEmpty() ? QString::fromLatin1(name) : toolTip.trimmed());
    b->setFocusPolicy(Qt::TabFocus);
    return b;
}
