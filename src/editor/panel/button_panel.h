// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "editor/drag_payload.h"
#include "editor/transfer_payload.h"
#include "editor/model/toolbar_model.h"

#include <QWidget>

#include <functional>
#include <optional>

class ClipboardReader;
class QMimeData;
class QScrollArea;
class ToolbarDocument;
class ToolbarPanel;
class TrashPicture;
struct StartupValues;

// The toolbar's buttons and the trash: shows the model's buttons (and marks
// the shown one), starts drags of buttons, takes drops of buttons, tools and
// the single image, moves, deletes and adds buttons by keyboard and by a
// button's context menu, and switches delete mode. Every change is a command
// on the document; positions come from the model.
class ButtonPanel : public QWidget
{
    Q_OBJECT
public:
    // A new button from a dragged tool or the single image (kind and index
    // as the drag carries them); nothing when there is no such source.
    using NewButton = std::function<std::optional<ToolbarButton>(DragKind kind, int index)>;

    ButtonPanel(ToolbarDocument *document, const StartupValues &values, QWidget *parent = nullptr);

    ToolbarPanel *panel() const { return m_TBPanel; }
    bool deleteMode() const { return m_deleteMode; }

    // Where new buttons come from, which tool the keyboard adds, and the
    // action code a new button from a picture gets.
    void setNewButton(NewButton newButton) { m_newButton = std::move(newButton); }
    void setCurrentTool(std::function<int()> currentTool) { m_currentTool = std::move(currentTool); }
    void setNewCode(std::function<QString()> newCode) { m_newCode = std::move(newCode); }

    // The clipboard: the shown button copied (its definition and picture),
    // cut (copied, then deleted), and a button, a picture or a definition on
    // the clipboard pasted after the shown button.
    void copyButton(int index);
    void cutButton(int index);
    void paste();

    // Gives the button the focus, which shows it.
    void focusButton(int index);
    // Adds a new button from a tool or the single image before the button
    // at `before` (at the end when -1 or past the last): one undoable step,
    // shown and focused. False when the toolbar is full (after saying so).
    bool addNewButton(DragKind kind, int index, int before);
    // The same, refused with the message when the toolbar holds no more.
    bool refusedAsFull();

    void MoveButton(int target, int source, int shownAfter);
    void DeleteButton(int index);
    void ToggleDeleteMode();

signals:
    // A drag is about to start (its event loop runs until the drop).
    void dragStarting();
    // A button takes the focus and is about to be shown.
    void buttonFocusing(int index);
    // The last button went: the focus goes elsewhere in the window.
    void emptied();
    // A button's context menu asked for its picture in an image editor.
    void editImageRequested(int index, bool builtIn);
    // A paste or a drop from elsewhere was refused (nothing changed): why,
    // for the note over the panel.
    void refused(const QString &why);

private:
    void connectButton(int index);
    void onButtonsChanged(int first, int last);
    void onShownChanged(int index);
    void onPress(int index, Qt::MouseButton button);
    void onFocus(int index);
    void onDoubleClick(int index);
    void onNavigation(int index, int key);
    void onCommandKey(int index, int key);
    void onDrop(int kind, int index, int target);
    void onTrashDrop(int kind, int index);
    void onForeignDrop(const QMimeData *data, int target);
    bool takeOffer(const ForeignOffer &offer, int target, bool ontoButton, bool pasted);
    void showButtonMenu(int index, QPoint globalPos);
    void startDrag(int index);

    ToolbarDocument *m_document;
    const StartupValues &m_values;
    NewButton m_newButton;
    std::function<int()> m_currentTool;
    std::function<QString()> m_newCode;
    // Delete mode: buttons do not drag, a double click deletes.
    bool m_deleteMode = false;

    ClipboardReader *m_clipboard = nullptr;
    QScrollArea *m_TBPanelScroll = nullptr;
    ToolbarPanel *m_TBPanel = nullptr;
    TrashPicture *m_TrashPicture = nullptr;
};
