// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolbars/split_off_field.h"

// Cuts a source string in place at its first separator; an empty separator counts as absent, so
// the swap empties the source.
QString SplitOffField(QString &source, QStringView separator)
{
    const qsizetype p = separator.isEmpty() ? -1 : source.indexOf(separator);
    if (p < 0) {
        QString field;
        field.swap(source);
        return field;
    }
    QString field = source.left(p);
    source.remove(0, p + separator.size());
    return field;
}
