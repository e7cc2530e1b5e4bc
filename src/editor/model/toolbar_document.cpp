// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "editor/model/toolbar_document.h"

#include "editor/model/toolbar_commands.h"

#include <QUndoStack>

ToolbarDocument::ToolbarDocument(QObject *parent)
    : QObject(parent), m_model(new ToolbarModel(this)), m_undo(new QUndoStack(this))
{
}

void ToolbarDocument::load(const ToolbarHeaderTexts &header, const QList<ToolbarButton> &buttons, bool open)
{
    m_open = open;
    m_model->reset(header, buttons);
    m_storedImages = m_model->stripImages();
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
    m_undo->setClean();
    noteLoaded();
}

void ToolbarDocument::reload(const ToolbarHeaderTexts &header, const QList<ToolbarButton> &buttons)
{
    m_undo->push(new ReplaceToolbarCommand(m_model, header, buttons));
    markSaved();
}

bool ToolbarDocument::imagesEdited() const
{
    return m_model->stripImages() != m_storedImages;
}
