// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QColor>

// The colour of the strip cells of version v of the saving child's toolbar.
inline QRgb VersionColour(int v)
{
    static const QRgb colours[] = {qRgb(255, 0, 0), qRgb(0, 0, 255), qRgb(0, 160, 0), qRgb(200, 200, 0)};
    return colours[unsigned(v) % 4];
}
