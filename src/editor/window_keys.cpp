// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "editor/window_keys.h"

#include "editor/chooser/directory_list.h"
#include "editor/panel/trash_picture.h"
#include "editor/tool_button.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QUndoStack>

namespace {

// The standard keys differ between platforms, so the two fixed combinations are tested as well.
// Every shortcut the constructor sets must be matched here, or a text field with the focus would
// claim it for its own undo.
bool isUndoOrRedo(const QKeyEvent *key)
{
    return key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo)
           || key->keyCombination() == QKeyCombination(Qt::CTRL | Qt::SHIFT, Qt::Key_Z)
           || key->keyCombination() == QKeyCombination(Qt::CTRL, Qt::Key_Y);
}

// Widgets whose Enter must reach them instead of the default command. Three are known by class and
// three by object name, so renaming one of those objects changes what Enter does there.
bool takesEnterItself(const QWidget *target)
{
    return qobject_cast<const DirectoryList *>(target) || qobject_cast<const PictureControl *>(target)
           || qobject_cast<const TrashPicture *>(target) || target->objectName() == u"removebox"
           || target->objectName() == u"undobox" || target->objectName() == u"SingleFileName";
}

} // namespace

WindowKeys::WindowKeys(QWidget *window, QUndoStack *history) : QObject(window), m_window(window)
{
    QAction *undo = history->createUndoAction(this);
    undo->setObjectName(QStringLiteral("UndoAction"));
    undo->setShortcuts(QKeySequence::Undo);
    QAction *redo = history->createRedoAction(this);
    redo->setObjectName(QStringLiteral("RedoAction"));
    redo->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    // A window shortcut works only for an action that has been added to a widget of that window;
    // being a child of this object is not enough.
    for (QAction *a : {undo, redo}) {
        a->setShortcutContext(Qt::WindowShortcut);
        window->addAction(a);
    }
    // Keys go to the widget with the focus, not to the window, so the filter watches the whole
    // application and eventFilter() sorts out other windows.
    qApp->installEventFilter(this);
}

WindowKeys::~WindowKeys()
{
    stop();
}

void WindowKeys::stop()
{
    // Removing a filter that is no longer installed does nothing, so the destructor may call this
    // after an earlier stop().
    qApp->removeEventFilter(this);
}

bool WindowKeys::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    // Key events also pass through objects that are no widgets, such as the native window; the
    // cast gives null for them.
    auto *target = qobject_cast<QWidget *>(watched);
    if (!target || target->window() != m_window)
        return QObject::eventFilter(watched, event);
    // The window's undo and redo take their keys from the text fields.
    if (event->type() == QEvent::ShortcutOverride)
        return isUndoOrRedo(key) || QObject::eventFilter(watched, event);
    // The keypad's Enter carries the keypad modifier.
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
        && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && !takesEnterItself(target)) {
        // Enter clicks a focused button, but on a check box it runs the default command and leaves
        // the tick alone.
        auto *button = qobject_cast<QAbstractButton *>(target);
        if (button && !qobject_cast<QCheckBox *>(button))
            button->click();
        else
            emit defaultCommand();
        // Ends the event here, so the widget does not act on the same Enter again.
        return true;
    }
    return QObject::eventFilter(watched, event);
}
