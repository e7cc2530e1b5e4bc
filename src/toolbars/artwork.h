// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

#include <optional>

// The program's installed artwork (tool-set bitmaps, default images, icons,
// the sample toolbar), found without a fixed path. Looked up in order:
//   1. $PALIX_DATA_DIR, when set;
//   2. <folder of the executable>/../share/palix (an installed program);
//   3. the source tree's data/ folder, for a program run from its build tree;
//   4. the data folder of the configured install prefix (PALIX_INSTALL_DATADIR).

// Replaces the folders looked in, in order, for as long as it is set; an
// empty optional goes back to the order above. Tests use it to see what the
// program does when a file is missing, which the source tree's data/ folder
// would otherwise always provide.
void SetArtworkFolders(std::optional<QStringList> folders);

// The first of those folders that exists, or empty.
QString ArtworkFolder();

// The full path of a file below the artwork folder, or empty when missing.
QString ArtworkFile(const QString &relativePath);

// The image in that file, or a null image when it is missing or unreadable.
QImage ArtworkImage(const QString &relativePath);
