// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "editor/tool_button.h"
#include "toolbars/tool_set_catalogue.h"

#include <QList>
#include <QWidget>

// A tool of the tool-set panel, imgBtn(k): a 24 x 22 picture on grey.
// Pressing the left mouse button on it asks for a drag (dragRequested); the
// editor starts the drag.
class ToolPicture : public PictureControl
{
    Q_OBJECT
public:
    ToolPicture(int index, QWidget *parent);

signals:
    void dragRequested(int index);
    // Enter or Insert (atEnd false), Ctrl+Enter (atEnd true).
    void addRequested(int index, bool atEnd);
    void navigationKey(int index, int key);
    void contextMenuRequested(int index, QPoint globalPos);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
};

// The tool-set panel AvailableToolPanel: a light yellow area of 6975 x 975
// twips showing the tools of one tool set as the control array imgBtn.
// Elements, once created, stay until the panel goes; they are only hidden.
class AvailableToolPanel : public QWidget
{
    Q_OBJECT
public:
    explicit AvailableToolPanel(QWidget *parent = nullptr);

    ToolPicture *imgBtn(int k) const;
    int imgBtnCount() const { return int(m_tools.size()); }

    // Shows the tools of the entry named by a list item text (its hidden
    // entry number; an empty text is entry 0) of ToolSets.
    void ShowToolSet(const QString &fileListItemText, const QStringList &ToolSets,
                     const QString &toolbarFolder);

    // Shows the first toolCount cells of the tool-set bitmap. When the bitmap
    // cannot be read at all, each tool shows the DefaultImage; cells beyond a
    // readable bitmap's edges are white.
    void ShowTools(const ToolSetChoice &choice);

    // The tools are one tab stop: the current tool takes the focus by Tab,
    // arrows move it along the shown tools.
    int currentTool() const { return m_current; }
    void setCurrentTool(int k);

signals:
    // An imgBtn element was created; the editor connects its signals here.
    void toolCreated(ToolPicture *tool);
    void dragRequested(int index);
    void addRequested(int index, bool atEnd);
    void contextMenuRequested(int index, QPoint globalPos);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ToolPicture *createTool();
    void onNavigationKey(int index, int key);

    QList<ToolPicture *> m_tools;
    int m_current = 0;
};
