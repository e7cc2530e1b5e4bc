// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "editor/model/toolbar_document.h"

#include "editor/model/toolbar_commands.h"

#include "toolbars/button_definition.h"
#include "toolbars/toolbar_strip.h"

#include <QUndoStack>

// Keeps a toolbar model together with its undo stack and remembers what the files hold: header,
// definition tags, pictures and the merge base. Edits come in as commands on the stack, and edit()
// and show() emit settling() before they touch anything. Loading, saving, reloading and merging
// each renew the remembered state, and asLoaded() and imagesEdited() compare the model with it.
ToolbarDocument::ToolbarDocument(QObject *parent)
    : QObject(parent), m_model(new ToolbarModel(this)), m_undo(new QUndoStack(this))
{
}

void ToolbarDocument::load(const ToolbarHeaderTexts &header, const QList<ToolbarButton> &buttons, bool open)
{
    m_open = open;
    // The model has to be reset first: the stored pictures, the base and the loaded tags are all
    // read back from it.
    m_model->reset(header, buttons);
    m_storedImages = m_model->stripImages();
    m_base = shownVersion();
    m_undo->clear();
    noteLoaded();
}

void ToolbarDocument::noteLoaded()
{
    m_loadedHeader = m_model->header();
    m_loadedTags = m_model->panelTags();
    m_loadedValid = true;
}

bool ToolbarDocument::asLoaded() const
{
    return m_loadedValid && m_model->header() == m_loadedHeader && m_model->panelTags() == m_loadedTags;
}

void ToolbarDocument::edit(QUndoCommand *command)
{
    settle();
    m_undo->push(command);
}

void ToolbarDocument::show(int index)
{
    settle();
    m_model->setShown(index);
}

void ToolbarDocument::settle()
{
    emit settling();
}

void ToolbarDocument::markSaved()
{
    m_storedImages = m_model->stripImages();
    m_base = shownVersion();
    m_undo->setClean();
    noteLoaded();
}

void ToolbarDocument::merge(const ToolbarVersion &theirs, const SettledMerge &merged)
{
    auto *command = new ReplaceToolbarCommand(m_model, merged.version.header, merged.version.buttons);
    command->setText(tr("Merge with the changes of others"));
    // push() runs the command at once, so the model already holds the merged buttons when their
    // ids are read below.
    m_undo->push(command);
    // The files hold theirs: its buttons take the ids of the merged buttons
    // that stand for them, so that the next merge finds them.
    m_base = theirs;
    for (int i = 0; i < m_model->count() && i < merged.theirsIndex.size(); ++i) {
        const int t = merged.theirsIndex[i];
        // A negative index marks a merged button that theirs does not have; it has no base button
        // to give its id to.
        if (t >= 0 && t < m_base.buttons.size())
            m_base.buttons[t].id = m_model->button(i).id;
    }
    // ... and they are what counts as loaded.
    m_loadedHeader = theirs.header;
    m_loadedTags.clear();
    for (int i = 0; i < theirs.buttons.size(); ++i)
        m_loadedTags.append(theirs.buttons[i].definition + PositionSuffix(i));
    // asLoaded() compares this list with panelTags(), so a toolbar without buttons is noted as one
    // empty tag, not as an empty list.
    if (m_loadedTags.isEmpty())
        m_loadedTags.append(QString());
    m_loadedValid = true;
    m_storedImages.clear();
    for (const ToolbarButton &b : theirs.buttons)
        m_storedImages.append(b.image);
    if (m_storedImages.isEmpty()) {
        QImage white(ButtonImageWidth, ButtonImageHeight, QImage::Format_RGB32);
        white.fill(Qt::white);
        m_storedImages.append(white);
    }
}

void ToolbarDocument::reload(const ToolbarHeaderTexts &header, const QList<ToolbarButton> &buttons)
{
    m_undo->push(new ReplaceToolbarCommand(m_model, header, buttons));
    // Must follow the push: the clean state is then the one after the reload, and undoing the
    // reload leaves the stack unclean.
    markSaved();
}

bool ToolbarDocument::imagesEdited() const
{
    return m_model->stripImages() != m_storedImages;
}
