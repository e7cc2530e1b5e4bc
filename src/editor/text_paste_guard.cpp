// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The text fields' paste and context menu of text_paste_guard.h.

#include "editor/text_paste_guard.h"

#include "editor/clipboard_reader.h"
#include "messages/message_pool.h"
#include "startup/startup_values.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QToolTip>
#include <QUndoStack>

// Takes over paste and the context menu in the line edits of one window and its dialogs, by
// filtering the whole application's events. The paste key, a middle click and the menu's Paste
// entry all end in paste(), which reads through ClipboardReader and leaves the field unchanged
// when no answer comes. Other events go on to the field as usual. The window is the guard's parent
// and so owns it.
TextPasteGuard::TextPasteGuard(QWidget *window, const StartupValues &values, QUndoStack *history)
    : QObject(window), m_window(window), m_values(values), m_history(history)
{
    // Filtering at the application also covers fields and dialogs created later, without
    // registering each one.
    qApp->installEventFilter(this);
}

TextPasteGuard::~TextPasteGuard()
{
    qApp->removeEventFilter(this);
}

// A field of the window, or of a dialog the window opened.
bool TextPasteGuard::belongs(const QWidget *widget) const
{
    // Climbs from top-level window to top-level window through their parents. A field in a dialog
    // opened from another dialog is found in three steps: inner dialog, outer dialog, m_window. A
    // null widget gives false.
    for (const QWidget *w = widget ? widget->window() : nullptr; w;
         w = w->parentWidget() ? w->parentWidget()->window() : nullptr) {
        if (w == m_window)
            return true;
    }
    return false;
}

bool TextPasteGuard::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    // Every event of the application passes here, so the cheap test on the type comes before the
    // cast and the climb.
    if (type != QEvent::KeyPress && type != QEvent::ContextMenu && type != QEvent::MouseButtonRelease)
        return QObject::eventFilter(watched, event);
    auto *edit = qobject_cast<QLineEdit *>(watched);
    if (!edit || !belongs(edit))
        return QObject::eventFilter(watched, event);
    switch (type) {
    case QEvent::KeyPress:
        if (!static_cast<QKeyEvent *>(event)->matches(QKeySequence::Paste))
            break;
        if (!edit->isReadOnly())
            paste(edit, QClipboard::Clipboard);
        // The key is consumed even in a read-only field or after a failed read; otherwise the
        // field would go on to run its own paste.
        return true;
    case QEvent::ContextMenu:
        showMenu(edit, static_cast<QContextMenuEvent *>(event)->globalPos());
        return true;
    case QEvent::MouseButtonRelease:
        // QLineEdit pastes the selection when the middle button is released, so the release is
        // what must be caught. Where the platform has no selection clipboard, the event goes on.
        if (static_cast<QMouseEvent *>(event)->button() != Qt::MiddleButton
            || !QGuiApplication::clipboard()->supportsSelection())
            break;
        if (!edit->isReadOnly())
            paste(edit, QClipboard::Selection);
        return true;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void TextPasteGuard::paste(QLineEdit *edit, QClipboard::Mode mode)
{
    const ClipboardReader::Read read = ClipboardReader::read(mode, {QStringLiteral("text/plain")});
    if (!read.answered) {
        QToolTip::showText(edit->mapToGlobal(QPoint(0, edit->height())),
                           GetMessageText(m_values, QStringLiteral("TBMX00942"),
                                          QStringLiteral("The program that holds the clipboard did not answer within "
                                                         "a second, so nothing was pasted.")),
                           edit);
        return;
    }
    const QString text = read.data->text();
    // insert() replaces the selected text, so an empty clipboard text still deletes a selection.
    // With neither text nor selection there is nothing to do.
    if (!text.isEmpty() || edit->hasSelectedText())
        edit->insert(text);
}

// The entries of a text field's usual menu. Paste is offered whenever the
// field takes text: whether the clipboard holds any is known only by asking
// its owner.
void TextPasteGuard::showMenu(QLineEdit *edit, const QPoint &globalPos)
{
    // Fields of the window itself undo through the shared history, if there is one; fields in
    // dialogs use their own undo.
    const bool own = edit->window() == m_window && m_history;
    const bool writable = !edit->isReadOnly();
    const bool selected = edit->hasSelectedText();
    // Text that is not echoed normally, such as a password, must not leave the field by Cut or
    // Copy.
    const bool hidden = edit->echoMode() != QLineEdit::Normal;
    QMenu menu(edit);
    menu.setObjectName(QStringLiteral("TextFieldMenu"));
    const auto add = [&](const char *id, const char *english, QKeySequence::StandardKey key, bool enabled) {
        QString text = GetMessageText(m_values, QString::fromLatin1(id), QString::fromLatin1(english));
        // The part after the tab is shown as the key's label and binds no shortcut. UnknownKey
        // gives an empty text, so Delete gets no label.
        const QString keys = QKeySequence(key).toString(QKeySequence::NativeText);
        if (!keys.isEmpty())
            text += u'\t' + keys;
        QAction *action = menu.addAction(text);
        action->setEnabled(enabled);
        return action;
    };
    // In a read-only field the entries that change text are not made, and their pointers stay
    // null.
    QAction *undo = nullptr;
    QAction *redo = nullptr;
    QAction *cut = nullptr;
    QAction *remove = nullptr;
    QAction *paste = nullptr;
    if (writable) {
        undo = add("TBMM00941", "&Undo", QKeySequence::Undo, own ? m_history->canUndo() : edit->isUndoAvailable());
        redo = add("TBMM00942", "&Redo", QKeySequence::Redo, own ? m_history->canRedo() : edit->isRedoAvailable());
        menu.addSeparator();
        cut = add("TBMM00943", "Cu&t", QKeySequence::Cut, selected && !hidden);
    }
    QAction *copy = add("TBMM00944", "&Copy", QKeySequence::Copy, selected && !hidden);
    if (writable) {
        paste = add("TBMM00945", "&Paste", QKeySequence::Paste, true);
        remove = add("TBMM00946", "Delete", QKeySequence::UnknownKey, selected);
    }
    if (!menu.isEmpty())
        menu.addSeparator();
    QAction *all = add("TBMM00947", "Select All", QKeySequence::SelectAll, !edit->text().isEmpty());
    QAction *chosen = menu.exec(globalPos);
    // This must come before the comparisons: when the menu of a read-only field is dismissed,
    // chosen and undo are both null and would match.
    if (!chosen)
        return;
    // The entries act only here, after the menu has closed. The call to this->paste is spelled out
    // because the local action named paste hides the method.
    if (chosen == undo)
        own ? m_history->undo() : edit->undo();
    else if (chosen == redo)
        own ? m_history->redo() : edit->redo();
    else if (chosen == cut)
        edit->cut();
    else if (chosen == copy)
        edit->copy();
    else if (chosen == paste)
        this->paste(edit, QClipboard::Clipboard);
    else if (chosen == remove)
        edit->del();
    else if (chosen == all)
        edit->selectAll();
}
