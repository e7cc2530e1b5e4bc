// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

// Peels the text before the first separator off the source: returns it and
// leaves the source holding what follows the separator. Without a separator
// the whole source is returned and the source becomes empty.
QString SplitOffField(QString &source, QStringView separator);
