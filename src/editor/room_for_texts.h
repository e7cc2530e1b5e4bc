// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

class QWidget;

// Room for translated texts in a window laid out by hand. The window keeps
// its geometry while every caption fits; a caption (a button's, a check
// box's, a label's, a frame's) that needs more width than it has gets it,
// and what stands to its right moves over by as much, so that nothing is
// cut or covered; the frames around it and the window grow with it.
//
// A control hidden until it has something to say (a note) takes its room
// when its "roomWhenHidden" property is set, with the text it will show.
//
// Controls given the same "textColumn" property (a column of command
// buttons) take the width the widest of them needs, so the column stays
// straight.
void GrowForTexts(QWidget *window);

// How much wider than it is a control must be to show its caption whole (0
// when it fits, or has no caption).
int MissingTextWidth(const QWidget *control);
