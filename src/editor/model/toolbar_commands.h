// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "editor/model/toolbar_model.h"

#include <QUndoCommand>

// Every edit of the shown toolbar is one of these commands on the editor's
// undo stack. Each leaves the model's shown button where the edit puts it and
// gives the one before back when undone.

// A new button at index (index == count appends); it is shown.
class AddButtonCommand : public QUndoCommand
{
public:
    AddButtonCommand(ToolbarModel *model, int index, const ToolbarButton &button);
    void redo() override;
    void undo() override;

private:
    ToolbarModel *m_model;
    int m_index;
    ToolbarButton m_button;
    int m_shownBefore;
};

// The button at source moves to target; shownAfter is shown.
class MoveButtonCommand : public QUndoCommand
{
public:
    MoveButtonCommand(ToolbarModel *model, int target, int source, int shownAfter);
    void redo() override;
    void undo() override;

private:
    ToolbarModel *m_model;
    int m_target;
    int m_source;
    int m_shownAfter;
    int m_shownBefore;
};

// The button at index goes; the last remaining button is shown, or with
// Show::Before the one before it (the first when it was the first), where a
// paste after the shown button puts it back: a cut.
class DeleteButtonCommand : public QUndoCommand
{
public:
    enum class Show { Last, Before };
    DeleteButtonCommand(ToolbarModel *model, int index, Show show = Show::Last);
    void redo() override;
    void undo() override;

private:
    ToolbarModel *m_model;
    int m_index;
    ToolbarButton m_button;
    int m_shownBefore;
    Show m_show;
};

// Which part of a button an edit changes: successive edits of the same part
// of the same button merge into one step (typing a word is one step), and a
// store of the whole button (Whole) joins the edit before it.
enum class ButtonPart { Group = 1, Value, Type, BubbleHelp, FullHelp, Whole };

class EditDefinitionCommand : public QUndoCommand
{
public:
    EditDefinitionCommand(ToolbarModel *model, int index, const QString &after, ButtonPart part);
    void redo() override;
    void undo() override;
    int id() const override { return 1; }
    bool mergeWith(const QUndoCommand *other) override;

private:
    ToolbarModel *m_model;
    int m_index;
    QString m_before;
    QString m_after;
    ButtonPart m_part;
};

class EditImageCommand : public QUndoCommand
{
public:
    EditImageCommand(ToolbarModel *model, int index, const QImage &after);
    void redo() override;
    void undo() override;

private:
    ToolbarModel *m_model;
    int m_index;
    QImage m_before;
    QImage m_after;
};

// The whole toolbar replaced by what its files hold now (read again after
// another program changed them); undone, the edits made here come back.
class ReplaceToolbarCommand : public QUndoCommand
{
public:
    ReplaceToolbarCommand(ToolbarModel *model, const ToolbarHeaderTexts &header, const QList<ToolbarButton> &buttons);
    void redo() override;
    void undo() override;

private:
    ToolbarModel *m_model;
    ToolbarHeaderTexts m_headerBefore;
    QList<ToolbarButton> m_buttonsBefore;
    ToolbarHeaderTexts m_headerAfter;
    QList<ToolbarButton> m_buttonsAfter;
};

// The header texts (the options VISIBLE and HELP, the description).
class EditHeaderCommand : public QUndoCommand
{
public:
    EditHeaderCommand(ToolbarModel *model, const ToolbarHeaderTexts &after, const QString &text);
    void redo() override;
    void undo() override;

private:
    ToolbarModel *m_model;
    ToolbarHeaderTexts m_before;
    ToolbarHeaderTexts m_after;
};
