// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

// The full path of a file named by the user or by the program, or an empty
// string when it cannot be found.
//
// A name that exists as given (a full path, or a path relative to the
// current folder) is returned as a full path. A bare name that does not exist
// in the current folder is looked up, in order, in the program's folder, the
// current folder and the folders of PATH; the first folder holding a file of
// that name, compared without regard to letter case, gives the result, with
// the letter case the file has on disk (the exact spelling first, when a
// folder holds both). A path holding '/' is never searched for: it exists as
// given or the result is empty. Only regular files and links to them count,
// and the file is not opened. Blanks around the name are ignored; a name of
// blanks only gives an empty result.
QString ResolveFilePath(const QString &name);
