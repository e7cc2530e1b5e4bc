// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QLabel>

// The trash TrashPicture: a grey picture that deletes the buttons dropped on
// it and switches delete mode when clicked. It shows one of three pictures:
// the normal trash, the open trash (delete mode), the trash on fire
// (something is dragged over it, or a button is being deleted).
class TrashPicture : public QLabel
{
    Q_OBJECT
public:
    enum class Look { Normal, Open, OnFire };

    explicit TrashPicture(QWidget *parent = nullptr);

    Look look() const { return m_look; }
    void setLook(Look look);

signals:
    void clicked();
    // A payload of the given kind and index was dropped (a button deletes).
    void dropped(int kind, int index);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    Look m_look = Look::Normal;
};
