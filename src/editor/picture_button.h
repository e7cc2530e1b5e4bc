// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QSize>
#include <QString>

class QToolButton;
class QWidget;

// A command drawn as a picture: the artwork of that name, drawn for the
// screen, with a tooltip and an accessible name. It takes Tab.
QToolButton *PictureButton(QWidget *parent, const char *name, const QString &image, const QString &toolTip,
                           QSize size);
