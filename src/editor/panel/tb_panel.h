// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "editor/model/toolbar_model.h"
#include "editor/tool_button.h"
#include "startup/startup_values.h"
#include "toolbars/toolbar_arrays.h"

#include <QImage>
#include <QList>
#include <QWidget>

class QMimeData;

// The red frame that marks the shown button: 2 pixels wide, 4 twips beyond
// the button's edges on every side. It lets the mouse through.
class HighLightFrame : public QWidget
{
    Q_OBJECT
public:
    explicit HighLightFrame(QWidget *parent);

    // Frames a control placed at the given twips.
    void frame(const TwipRect &controlRect);

protected:
    void paintEvent(QPaintEvent *event) override;
};

// The states of the two header check boxes, as LoadButtons reads them.
struct HeaderOptions
{
    bool ShowOption = false;
    bool HelpOption = false;
};

// The toolbar panel TBPanel: a light yellow area of 8535 x 1575 twips holding
// the control array TBtn and the frame HighLightShape. It shows a toolbar's
// buttons (a view of the toolbar model); when their rows pass its lower edge
// it grows downwards, and the window shows it in a scroll area of its
// designed size.
//
// A toolbar may hold a thousand buttons, of which a few rows are on screen:
// an element is made when it is first needed (its rows come into view, or
// it is asked for), so that the cost of showing a toolbar follows what is on
// screen. Where a button sits follows from its index alone.
class ToolbarPanel : public QWidget
{
    Q_OBJECT
public:
    explicit ToolbarPanel(QWidget *parent = nullptr);

    // The control array: elements 0 to TBtnCount() - 1; TBtn(0) always exists.
    // An element not made yet is made when asked for.
    ToolButton *TBtn(int i) const;
    int TBtnCount() const { return int(m_buttons.size()); }
    // The part of the panel on screen (the window's scroll area shows part
    // of it): its elements are made.
    void setVisibleRect(const QRect &visible);
    // A new element at index TBtnCount(), hidden, with an empty Tag, not yet
    // placed.
    ToolButton *addTBtn();
    // Removes the last element; TBtn(0) is never removed.
    void removeLastTBtn();

    HighLightFrame *HighLightShape() const { return m_highLight; }

    // The panel is one tab stop: Tab reaches only this element (the shown
    // button); the others take the focus by a click or a navigation key.
    void setTabStop(int index);
    // The shown button is marked as checked for a screen reader; -1 for none.
    void markShown(int index);
    // The visible button that Left, Right, Home or End leads to from index;
    // -1 when there is none (an empty toolbar).
    int neighbour(int index, int key) const;

    // Every TBtn but the first is removed; the first becomes the blank first
    // slot (hidden, empty Tag, no picture) at its designed place.
    void ClearButtonPanel();

    // The tags of all elements, for collecting the panel into the edit copy.
    QStringList panelTags() const;

    // Shows the buttons: slot i carries button i's picture and its
    // definition with its position suffix. Slots first to last (-1: to the
    // end) are brought up to date; slots are added or removed at the end
    // only. No buttons leave the blank first slot.
    void showButtons(const QList<ToolbarButton> &buttons, int first = 0, int last = -1);

    // Shows the buttons of the edit copy with the cells of the strip at
    // stripPath (see ButtonsOfToolbar). The header check boxes' states are
    // returned (and announced by optionsRead before any button is shown).
    HeaderOptions LoadButtons(const ToolbarArrays &arrays, const QString &stripPath);

    // Places TBtn(index) after TBtn(index - 1) by the panel's layout rule.
    void ButtonPlacement(int index);
    // The pixel rectangle of slot index, made or not.
    QRect slotRect(int index) const;

    // Writes the images of all elements (a hidden blank first slot included)
    // as the strip of the definition file at definitionPath (".bmp" in place
    // of its last four characters). False with the reason in *error when the
    // strip could not be written; the old strip then stays as it was.
    bool WriteToolbarBitmap(const QString &definitionPath, QString *error = nullptr) const;

signals:
    void optionsRead(bool showOption, bool helpOption);
    // A drag of a known kind moves over the panel (at pos, panel pixels).
    void dragHovering(QPoint pos);
    // A payload of the given kind and index was dropped on the button at
    // target, or on the empty part of the panel (target -1).
    void dropped(int kind, int index, int target);
    // A payload from another window or program was dropped there (read it
    // before returning: it lives as long as the drop).
    void foreignDropped(const QMimeData *data, int target);
    // A TBtn element was created; the editor connects its signals here.
    void buttonCreated(ToolButton *button);

protected:
    void paintEvent(QPaintEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    // Makes element i (a slot below TBtnCount()) and shows what it carries.
    ToolButton *make(int i) const;
    void showSlot(ToolButton *button) const;
    void makeVisible();
    // The designed height, or more when the rows of buttons reach further.
    void fitHeight();
    // The visible button under a point of the panel, -1 for the empty part.
    int buttonAt(QPoint pos) const;
    // Where a drop would land, marked while a drag is over the panel: before
    // the button under the pointer, or after the last button.
    void markInsertion(int target);

    // The elements, nullptr where not made yet; what the slots carry.
    mutable QList<ToolButton *> m_buttons;
    QList<ToolbarButton> m_data;
    QRect m_visible;
    int m_tabStop = 0;
    int m_shown = -1;
    mutable ToolButton *m_lastMade = nullptr;
    HighLightFrame *m_highLight;
    QWidget *m_insertionMark;
};
