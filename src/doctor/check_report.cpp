// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "doctor/check_report.h"

#include <QJsonDocument>
#include <QJsonObject>

QString ProblemLine(const Problem &p)
{
    // One arg() call with all five values replaces the markers in a single pass. With chained
    // calls, a "%1" inside a file name or message would be filled in by the next value.
    return QStringLiteral("%1:%2: %3: %4: %5")
        .arg(p.file, QString::number(p.line), SeverityName(p.severity), p.id, p.message);
}

QString ProblemJson(const Problem &p)
{
    QJsonObject o{
        {QStringLiteral("file"), p.file},
        {QStringLiteral("line"), p.line},
        {QStringLiteral("severity"), SeverityName(p.severity)},
        {QStringLiteral("id"), p.id},
        {QStringLiteral("message"), p.message},
    };
    // Buttons count from 0, so a negative number means that the problem is about no button and the
    // key is left out.
    if (p.button >= 0)
        o.insert(QStringLiteral("button"), p.button);
    // The compact form has no line breaks, which keeps each object on one line.
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

QString RepairLine(const RepairDone &r)
{
    return QStringLiteral("%1:0: repaired: %2: %3").arg(r.file, QLatin1String(InfoOf(r.kind).name), r.message);
}

QString RepairJson(const RepairDone &r)
{
    const QJsonObject o{
        {QStringLiteral("file"), r.file},
        {QStringLiteral("repair"), QLatin1String(InfoOf(r.kind).name)},
        {QStringLiteral("message"), r.message},
    };
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

int CheckExitStatus(const QList<Problem> &problems)
{
    int status = 0;
    for (const Problem &p : problems) {
        // An error settles the status at once, while a warning must wait for a later error:
        // warning, note gives 1, but warning, note, error gives 2.
        if (p.severity == Severity::Error)
            return 2;
        if (p.severity == Severity::Warning)
            status = 1;
    }
    return status;
}
