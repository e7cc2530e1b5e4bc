// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QGroupBox>

// A group box that looks exactly as the style draws one. Under Qt's Fusion
// style the frame is a picture the style loads by file name, without a
// format, on every paint; the first such load makes Qt's image reader try
// every image-format plug-in, which maps those plug-ins (and the JPEG
// library) into the program while the window's first frame is being drawn.
// This box draws the same picture at the same place, decoded once without
// Qt's image reader; the title and every other style are left to the style.
class GroupFrame : public QGroupBox
{
public:
    explicit GroupFrame(const QString &title, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
