// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

// Gives a new data folder what a first start needs to show a working editor:
// when the fallback toolbar folder DataPath + "/toolbar/zevuvu" does not exist
// yet (in any letter case), it is created and receives the sample toolbar
// installed with the program (a definition file and its strip). An existing
// folder is left alone, so a user's toolbars are never touched. The tool-set
// catalogue and its bitmaps are written later, by getfilelist.
//
// Call it after ReadStartupValues and before LoadActiveToolbar. False, with a
// reason in *error, when the folder or the files could not be created; the
// program can carry on without them.
bool InstallDefaultData(const QString &dataPath, QString *error = nullptr);

// The sample toolbar's file names, below "sample/" in the artwork folder and
// in the fallback toolbar folder.
inline constexpr char SampleToolbarDefinition[] = "sample.def";
inline constexpr char SampleToolbarStrip[] = "sample.bmp";
