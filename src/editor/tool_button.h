// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "toolbars/panel_layout.h"

#include <QImage>
#include <QString>
#include <QWidget>

// One picture of a control array on a panel: a borderless picture that keeps
// its image, carries a Tag and reports presses, double clicks and focus to
// its owner by index. The toolbar panel's buttons (objectName "TBtn", 18 x 17)
// and the tool-set panel's tools ("imgBtn", 24 x 22) are both of this kind.
class PictureControl : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString Tag READ Tag WRITE setTag)
public:
    PictureControl(const QString &name, int index, QSize pixelSize, QColor background,
                   QWidget *parent);

    int index() const { return m_index; }

    QString Tag() const { return m_tag; }
    void setTag(const QString &tag) { m_tag = tag; }

    // The permanent picture: always pixelSize, cut or padded with the
    // background colour from the given image's top-left corner.
    QImage image() const { return m_image; }
    void setImage(const QImage &image);

    // The designed place in twips; the widget sits at the nearest pixels.
    TwipRect twipRect() const { return m_twips; }
    void setTwipRect(const TwipRect &rect);

    QSize sizeHint() const override { return m_image.size(); }

    // Pressed by other means than the mouse (a screen reader's press action).
    void activate() { emit activated(m_index); }

    // Marks the picture as on or off for a screen reader (the shown button,
    // delete mode), announcing a change.
    void setAccessibleChecked(bool on);

signals:
    void activated(int index);
    void pressed(int index, Qt::MouseButton button, QPoint position);
    void doubleClicked(int index);
    void focusedIn(int index);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    int m_index;
    QString m_tag;
    QColor m_background;
    QImage m_image;
    TwipRect m_twips;
};

// A button of the toolbar panel, TBtn(i). The panel is one tab stop: only
// its current button takes the focus by Tab; the others take it by a click.
// Left, Right, Home and End ask the panel to move the focus to a neighbour.
class ToolButton : public PictureControl
{
    Q_OBJECT
public:
    ToolButton(int index, QWidget *parent);

signals:
    void navigationKey(int index, int key);
    // Ctrl+Left, Ctrl+Right, Delete, Insert and Ctrl+Enter on the button:
    // the editor's keyboard path for the panel's drag and drop; Ctrl+C,
    // Ctrl+X and Ctrl+V: the clipboard.
    void commandKey(int index, int key, Qt::KeyboardModifiers modifiers);
    void contextMenuRequested(int index, QPoint globalPos);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
};
