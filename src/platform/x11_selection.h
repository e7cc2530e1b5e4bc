// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QList>

// Reads an X selection (the clipboard, or the primary selection) on a
// connection of its own, with a deadline for the whole read. Qt's own
// clipboard waits up to five seconds for each request to the selection's
// owner, and asks several times; a program that holds the clipboard and
// never answers would hold the window up for half a minute. This read gives
// up once the deadline has passed, and tells so.

struct X11SelectionRead
{
    // The display could be reached on a connection of its own.
    bool reached = false;
    // The owner answered every request in time (a selection nobody owns
    // counts as answered, with nothing offered).
    bool answered = true;
    // The types the owner offers, as X atom names ("image/png",
    // "UTF8_STRING", ...).
    QList<QByteArray> offered;
    // The first of the wanted types that is offered, and its data (empty
    // type when none is offered, or the owner refused to convert it).
    QByteArray type;
    QByteArray data;
};

// Reads the selection `selection` ("CLIPBOARD" or "PRIMARY") of the X
// display `display` (as DISPLAY names it): its list of types, then the data
// of the first type of `wanted` that the owner offers. Data larger than
// maxBytes is not taken. Returns at the latest after deadlineMs.
X11SelectionRead ReadX11Selection(const QByteArray &display, const QByteArray &selection,
                                  const QList<QByteArray> &wanted, int deadlineMs, qsizetype maxBytes);
