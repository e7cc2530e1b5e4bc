// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDialog>
#include <QImage>

// A small editor for one button picture (18 x 17 pixels), shown enlarged
// with a grid: pencil, flood fill, eyedropper, the 16 standard colours and a
// colour chooser, undo inside the dialog, OK and Cancel. Usable by mouse and
// by keyboard (arrows move the cell cursor, Space applies the tool).
class PixelEditorDialog : public QDialog
{
    Q_OBJECT
public:
    explicit PixelEditorDialog(const QImage &image, QWidget *parent = nullptr);
    ~PixelEditorDialog() override;

    // The picture as edited so far (the one to take when exec() returns
    // Accepted).
    QImage image() const;

private:
    void setColour(QRgb colour);
    void strokeAt(QPoint cell, bool first);
    void endStroke();
    void undo();

    class Private;
    Private *d;
};
