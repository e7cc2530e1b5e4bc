// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

// The numeric value of a text: its leading decimal number (blanks before it
// are skipped; an optional sign, digits and an optional fraction), 0 when it
// has none.
double NumericValue(QStringView text);

// The numeric value rounded to a whole number (halves to the even neighbour),
// clamped to the 32-bit range.
qint32 WholeNumber(QStringView text);
