// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "editor/picture_button.h"

#include "editor/svg_icon.h"

#include <QToolButton>

// Builds a flat button of fixed size. The icon is 4 pixels smaller each way (24 x 24 gives 20 x
// 20), and the accessible name is the trimmed tooltip, or the object name when the tooltip is
// empty.
QToolButton *PictureButton(QWidget *parent, const char *name, const QString &image, const QString &toolTip,
                           QSize size)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoRaise(true);
    b->setIcon(ArtworkIcon(image));
    b->setIconSize(size - QSize(4, 4));
    b->setFixedSize(size);
    b->setToolTip(toolTip);
    b->setAccessibleName(toolTip.isEmpty() ? QString::fromLatin1(name) : toolTip.trimmed());
    b->setFocusPolicy(Qt::TabFocus);
    return b;
}
