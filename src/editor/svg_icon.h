// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QIcon>
#include <QString>

// An icon drawn from the program's SVG artwork (images/NAME.svg below the
// artwork folder) at the size and pixel ratio it is shown at, so that it stays
// sharp on a scaled screen. When the SVG is missing or unreadable, the PNG of
// the same name is used as it is; when both are, the icon is null.
QIcon ArtworkIcon(const QString &name);
