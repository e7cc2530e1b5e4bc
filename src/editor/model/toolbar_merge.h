// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "editor/model/toolbar_model.h"

#include <QList>
#include <QString>

#include <optional>

// The three-way merge of a toolbar: two versions that each grew out of a
// common base (the version a window loaded or last saved, and what another
// program saved meanwhile) become one, part by part. Plain functions over
// plain data: the window and the command line both call them.
//
// The parts are the header's DESC, VISIBLE and HELP and, for each button,
// the four parts of its definition (group, type with value, bubble help,
// full help) and its picture. A part changed on one side takes that side's
// version; changed on both sides to the same result it is no conflict.
// Buttons are matched to the base by their ids where the side carries the
// base's ids (the window's own buttons), otherwise by an alignment of their
// definitions and pictures (a longest common subsequence of equal buttons,
// then similarity for the changed ones between, then equal buttons anywhere
// for moves). Added, deleted and moved buttons of either side survive, in
// the order a text merge gives lines: the other side's additions after the
// same button, mine before theirs where both added at one place.

// A toolbar as one version of it.
struct ToolbarVersion
{
    ToolbarHeaderTexts header;
    QList<ToolbarButton> buttons;
    // The buttons from this one on have no picture of their own: the strip
    // could not be read (0: missing, or no bitmap, and they have the
    // DefaultImage) or ends before their cells (they are white). That says
    // nothing of the pictures, so a merge takes them for unchanged, and
    // matches this version's buttons by their definitions alone. -1: every
    // picture was read.
    int unreadFrom = -1;
    bool pictureUnread(int i) const { return unreadFrom >= 0 && i >= unreadFrom; }
};

// The first button whose picture a strip does not hold (see
// ToolbarVersion::unreadFrom): 0 for a null strip or one lower than a
// picture, -1 when it holds all `buttons`.
int FirstUnreadPicture(const QImage &strip, int buttons);

// A toolbar as its files hold it now: the definition file (read as the
// editor reads it) and the strip beside it.
ToolbarVersion ToolbarVersionOfFiles(const QString &definitionPath);
// The same from a definition's and a strip's bytes (a kept version).
ToolbarVersion ToolbarVersionOfBytes(const QByteArray &definition, const std::optional<QByteArray> &strip);

enum class MergeSide { Mine, Theirs };

// A part both sides changed differently, or a button one side deleted and
// the other changed.
struct MergeConflict
{
    enum class Kind { Description, Visible, Help, Button, DeletedByMine, DeletedByTheirs };
    Kind kind = Kind::Button;
    // Header kinds: the field's text in the base and on each side.
    QString baseText;
    QString mineText;
    QString theirsText;
    // Button kinds: the base button, and the button as each choice leaves
    // it (parts that did not conflict are merged in both); nothing where
    // the choice deletes it.
    std::optional<ToolbarButton> base;
    std::optional<ToolbarButton> mine;
    std::optional<ToolbarButton> theirs;
    // The button's place among the merged buttons (with every conflict
    // settled as mine); -1 for header kinds.
    int position = -1;
};

// One button of a merge before its conflicts are settled.
struct MergedButton
{
    // The button where no conflict decides it (a conflict's buttons are in
    // the conflict). It carries mine's id where it stands for one of mine,
    // 0 where it came from theirs alone.
    ToolbarButton button;
    int conflict = -1;     // the conflict that decides it, -1 for none
    int theirsIndex = -1;  // the button of theirs it stands for, -1 for none
};

struct ToolbarMerge
{
    // Conflicting header fields hold mine's text until settled; NUM is
    // mine's.
    ToolbarHeaderTexts header;
    QList<MergedButton> buttons;
    QList<MergeConflict> conflicts;
};

// The merged toolbar, with the conflicts left to settle.
ToolbarMerge MergeToolbars(const ToolbarVersion &base, const ToolbarVersion &mine, const ToolbarVersion &theirs);

// A merge with every conflict settled: choices[i] decides conflict i (a
// missing choice counts as mine).
struct SettledMerge
{
    ToolbarVersion version;
    // For each button of the version, the button of theirs it stands for
    // (it is that button, or grew out of it), -1 for none.
    QList<int> theirsIndex;
};
SettledMerge SettleMerge(const ToolbarMerge &merge, const QList<MergeSide> &choices);

// One difference between two versions of a toolbar.
struct ToolbarDifference
{
    enum class Kind { Description, Visible, Help, Changed, Moved, OnlyInFirst, OnlyInSecond };
    Kind kind;
    int first = -1;  // the button's place in the first version, -1 for none
    int second = -1; // ... in the second
};

// Which parts and buttons differ between two versions (buttons matched as
// the merge matches them), in the first version's order, then what only
// the second has.
QList<ToolbarDifference> CompareToolbars(const ToolbarVersion &first, const ToolbarVersion &second);

// How alike two buttons are, from 0 (nothing in common) to 1 (equal): the
// share of equal parts, the picture counting as much as two of the four
// definition parts.
double ButtonSimilarity(const ToolbarButton &a, const ToolbarButton &b);
