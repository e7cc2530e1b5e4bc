// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "editor/model/toolbar_merge.h"
#include "editor/model/toolbar_model.h"

#include <QImage>
#include <QList>
#include <QObject>

class QUndoCommand;
class QUndoStack;

// The shown toolbar as the parts of the window share it: the model, the
// history of its edits, whether a toolbar is open at all, and what its files
// held when it was loaded or last saved.
//
// Every part changes the toolbar through edit() and changes the shown button
// through show(): both first settle() the toolbar, which asks whoever holds
// edits not yet in the model (the attribute fields) to put them in, so that
// no edit is lost or lands on the wrong button.
class ToolbarDocument : public QObject
{
    Q_OBJECT
public:
    explicit ToolbarDocument(QObject *parent = nullptr);

    ToolbarModel *model() const { return m_model; }
    QUndoStack *undoStack() const { return m_undo; }

    // A toolbar is open on the panel (a folder change closes it; the file it
    // saves to may not exist yet).
    bool isOpen() const { return m_open; }

    // A newly loaded toolbar (or none: no buttons, closed): no button shown,
    // an empty history, and these pictures as the stored ones.
    void load(const ToolbarHeaderTexts &header, const QList<ToolbarButton> &buttons, bool open = true);
    // The same toolbar, opened or closed without loading it again.
    void setOpen(bool open) { m_open = open; }

    // Pending edits first, then the command onto the history.
    void edit(QUndoCommand *command);
    // Pending edits first, then the button shown (-1 for none).
    void show(int index);
    // Asks whoever holds edits not yet in the model to put them in now.
    void settle();

    // The files now hold what the model holds: later edits start a step of
    // their own, and undoing back to here leaves nothing to save.
    void markSaved();
    // The toolbar read again from its files, changed by another program:
    // as one step (undone, the edits made here come back), after which the
    // files hold what the model holds.
    void reload(const ToolbarHeaderTexts &header, const QList<ToolbarButton> &buttons);
    // The toolbar merged with what others saved (theirs, what the files hold
    // now) becomes the shown one as one step (undone, the window's own
    // unmerged state comes back); it is unsaved, and theirs is the base of
    // the next merge.
    void merge(const ToolbarVersion &theirs, const SettledMerge &merged);
    // What the files held when the toolbar was loaded, last saved, read
    // again or merged: the common base of a merge, with the ids of the
    // buttons that stand for its buttons.
    const ToolbarVersion &base() const { return m_base; }
    // The shown toolbar as a version.
    ToolbarVersion shownVersion() const { return {m_model->header(), m_model->buttons()}; }

    // The buttons' pictures differ from the stored ones: an edited image, or
    // pictures that changed places among buttons whose definitions are alike.
    bool imagesEdited() const;
    // True while the toolbar is what was last loaded, read again or saved
    // (its header and every button's definition): whatever form the file
    // had (empty, short, hand-written), what was read from it is no edit.
    bool asLoaded() const;
    // The shown toolbar is new content, not what a file holds (a toolbar
    // just created): it is not as loaded until it is saved.
    void forgetLoaded() { m_loadedValid = false; }

signals:
    // Edits that are not in the model yet are wanted in it now.
    void settling();

private:
    ToolbarModel *m_model;
    QUndoStack *m_undo;
    bool m_open = false;
    QList<QImage> m_storedImages;
    ToolbarVersion m_base;
    // The header and definitions as last loaded or saved.
    ToolbarHeaderTexts m_loadedHeader;
    QStringList m_loadedTags;
    bool m_loadedValid = false;
    void noteLoaded();
};
