// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolbars/numeric_value.h"

#include <cmath>
#include <limits>

// Reads the number at the start of a text and ignores whatever follows it; WholeNumber builds on
// NumericValue to give a clamped integer. Exponents are not read, so "1e3" gives 1.
double NumericValue(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    const qsizetype start = i;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    const qsizetype digitsStart = i;
    while (i < text.size() && text[i].isDigit() && text[i].unicode() < 0x80)
        ++i;
    qsizetype end = i;
    if (i < text.size() && text[i] == u'.') {
        ++i;
        while (i < text.size() && text[i].unicode() >= u'0' && text[i].unicode() <= u'9')
            ++i;
        end = i;
    }
    // Rejects a text without digits, such as "-" or "."; ".5" and "5." both pass.
    if (end == digitsStart || (end == digitsStart + 1 && text[digitsStart] == u'.'))
        return 0.0;
    bool ok = false;
    const double v = text.sliced(start, end - start).toString().toDouble(&ok);
    return ok ? v : 0.0;
}

qint32 WholeNumber(QStringView text)
{
    // In the default rounding mode 2.5 gives 2 and 3.5 gives 4.
    const double v = std::nearbyint(NumericValue(text));
    // Clamped before the cast, since converting an out-of-range double to an integer is undefined.
    if (v >= double(std::numeric_limits<qint32>::max()))
        return std::numeric_limits<qint32>::max();
    if (v <= double(std::numeric_limits<qint32>::min()))
        return std::numeric_limits<qint32>::min();
    return qint32(v);
}
