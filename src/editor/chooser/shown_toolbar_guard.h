// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QString>

// What the toolbar chooser asks of the window about the shown toolbar before
// it replaces it, and to save it.
class ShownToolbarGuard
{
public:
    virtual ~ShownToolbarGuard() = default;
    // The shown toolbar may be left: its pending edits are put in and, when
    // it has unsaved changes, the user is asked (Yes saves it). False when a
    // save asked for failed: whatever asked must stop, so that the edits
    // stay.
    virtual bool mayLeave() = 0;
    // Saves the shown toolbar to the chooser's file name; true when saved.
    virtual bool save() = 0;
    // The shown toolbar holds edits its files do not have (pending ones in
    // the fields included).
    virtual bool hasUnsavedEdits() = 0;
    // The shown toolbar's files as a save would write them now (its edits
    // included); false with the reason when they cannot be made.
    virtual bool editedFiles(QByteArray *definition, QByteArray *strip, QString *error) = 0;
};
