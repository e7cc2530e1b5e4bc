// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "toolbars/toolbar_arrays.h"

#include <QImage>
#include <QList>
#include <QObject>
#include <QString>

// One button of a toolbar: its definition (without a position suffix) and
// its 18 x 17 picture.
struct ToolbarButton
{
    QString definition;
    QImage image;
    // Who the button is, whatever its place: given by the model when the
    // button first enters it and kept through moves, and through a delete
    // and its undo. Not part of the button's content.
    quint64 id = 0;

    bool operator==(const ToolbarButton &other) const
    {
        return definition == other.definition && image == other.image;
    }
};

// The buttons of a toolbar as its files give them: the edit copy's
// definitions (at most NUM of them) with the cells of the strip at
// stripPath. An unreadable strip gives every button the DefaultImage; cells
// beyond a readable strip's edges are white.
QList<ToolbarButton> ButtonsOfToolbar(const ToolbarArrays &arrays, const QString &stripPath);

// The shown toolbar: its header texts, its ordered buttons and the shown
// button. No widget owns it; the panel, the attribute fields and the big
// picture show it, and every edit goes through its operations (from the
// undo commands).
class ToolbarModel : public QObject
{
    Q_OBJECT
public:
    explicit ToolbarModel(QObject *parent = nullptr) : QObject(parent) {}

    // A newly loaded toolbar (no button shown).
    void reset(const ToolbarHeaderTexts &header, const QList<ToolbarButton> &buttons);

    const ToolbarHeaderTexts &header() const { return m_header; }
    void setHeader(const ToolbarHeaderTexts &header);

    int count() const { return int(m_buttons.size()); }
    const QList<ToolbarButton> &buttons() const { return m_buttons; }
    const ToolbarButton &button(int i) const { return m_buttons.at(i); }
    // The place of the button with that id, -1 when it is not on the
    // toolbar (deleted, or the toolbar was replaced).
    int indexOfId(quint64 id) const;
    // Room for one more button (the bound a definition file can hold).
    bool canAdd() const;

    // The shown button, -1 for none.
    int shown() const { return m_shown; }
    void setShown(int index);

    // Adds a button at the end; returns its index.
    int AppendButton(const ToolbarButton &button);
    // Adds a button before the one at index (at the end for index == count).
    void InsertButton(int index, const ToolbarButton &button);
    // The button at source moves to position target; those between shift by
    // one place.
    void MoveButton(int target, int source);
    // Removes the button at index (the later ones move one place left) and
    // returns it.
    ToolbarButton DeleteButton(int index);

    // The whole toolbar replaced (its files read again): the buttons keep
    // the ids they are given (new ones where they have none), and the shown
    // button stays where it still exists.
    void replace(const ToolbarHeaderTexts &header, const QList<ToolbarButton> &buttons);

    void setDefinition(int index, const QString &definition);
    void setImage(int index, const QImage &image);

    // What the panel's slots carry: each definition followed by its position
    // suffix; a toolbar without buttons is one blank slot (an empty tag).
    QStringList panelTags() const;
    // The pictures a strip is written from, one per slot (a white cell for
    // the blank slot).
    QList<QImage> stripImages() const;

signals:
    // The buttons first to last changed; last is -1 when everything from
    // first on may have (the count changed).
    void buttonsChanged(int first, int last);
    void headerChanged();
    void shownChanged(int index);

private:
    ToolbarHeaderTexts m_header;
    QList<ToolbarButton> m_buttons;
    int m_shown = -1;
    quint64 m_lastId = 0;
};
