// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "doctor/check_report.h"

#include "doctor/doctor_texts.h"
#include "doctor/problem_explanation.h"
#include "doctor/toolbar_check.h"
#include "startup/command_line.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

// The printed forms of problems and repairs: text lines, JSON lines, a
// SARIF log, the summary, and the exit status.

namespace {

// Turns problems and repairs into printed text, JSON lines or a SARIF log, and a list of problems
// into a summary and an exit status. Text and JSON pass file names and messages through one
// escaping routine, so a line break in a name does not split a record; SARIF carries names as
// percent-encoded URIs instead. Nothing here writes to a stream: the functions return their
// result. The DoctorRun passed in supplies translated texts and, for the summary, the number of
// toolbars, so it must be the run that did the check.
QString hexByte(uint byte)
{
    return QStringLiteral("\\x") + QString::number(byte, 16).rightJustified(2, u'0');
}

// A control character (C0, DEL or C1): it would break or hide a line.
bool isControl(char32_t c)
{
    return c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0);
}

// Works in two passes: a scan that returns the text untouched when no character needs an escape,
// then a rebuild character by character. The two tests must name the same characters, or one that
// the scan lets through would be printed raw.
QString printed(const QString &text, bool escapeBackslash)
{
    // Most texts need no escape: they are given back as they are.
    const auto plain = [&](QChar c) {
        const char16_t u = c.unicode();
        return !(u >= 0xDC80 && u <= 0xDCFF) && !isControl(u) && !(u == u'\\' && escapeBackslash);
    };
    if (std::all_of(text.cbegin(), text.cend(), plain))
        return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const char16_t u = c.unicode();
        if (u >= 0xDC80 && u <= 0xDCFF) { // a byte that is not UTF-8 (NameOfBytes)
            // 0xDCE9, for example, stands for the byte E9 and prints as \xe9.
            out += hexByte(u - 0xDC00);
        } else if (isControl(u)) {
            // Escapes go by UTF-8 byte, not by character: a line feed gives \x0a, and U+0085 gives
            // \xc2\x85. The cast to uchar keeps a byte above 7F from turning into a huge number
            // where char is signed.
            for (const char byte : QString(c).toUtf8())
                out += hexByte(uchar(byte));
        } else if (u == u'\\' && escapeBackslash) {
            // Without the doubling, a name that holds the four characters \x0a could not be told
            // from one with a line feed.
            out += QStringLiteral("\\\\");
        } else {
            out += c;
        }
    }
    return out;
}

QString levelOf(Severity severity)
{
    return SeverityName(severity); // SARIF's levels are the same words
}

// A file URI of a path, its bytes percent-encoded, so that a name that is
// not UTF-8 keeps its bytes.
QString fileUri(const QString &path)
{
    QByteArray bytes = BytesOfName(path);
    if (!bytes.startsWith('/'))
        bytes.prepend('/');
    return QStringLiteral("file://") + QString::fromLatin1(bytes.toPercentEncoding("/"));
}

} // namespace

QString PrintedName(const QString &name)
{
    return printed(name, true);
}

QString PrintedMessage(const QString &text)
{
    return printed(text, false);
}

QString ProblemLine(const Problem &p)
{
    return QStringLiteral("%1:%2: %3: %4: %5")
        .arg(PrintedName(p.file), QString::number(p.line), SeverityName(p.severity), p.id, PrintedMessage(p.message));
}

QString ProblemJson(const Problem &p)
{
    // Backslashes in names are escaped twice: a\b becomes a\\b through PrintedName and a\\\\b in
    // the JSON. A reader undoes the JSON escapes first, then those of PrintedName.
    QJsonObject o{
        {QStringLiteral("file"), PrintedName(p.file)},
        {QStringLiteral("line"), p.line},
        {QStringLiteral("severity"), SeverityName(p.severity)},
        {QStringLiteral("id"), p.id},
        {QStringLiteral("message"), PrintedMessage(p.message)},
    };
    // A negative button means the problem is not about one button; key 0 is written as button 1.
    if (p.button >= 0) {
        o.insert(QStringLiteral("button"), p.button + 1);
        o.insert(QStringLiteral("key"), p.button);
    }
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

QString RepairLine(const RepairDone &r)
{
    return QStringLiteral("%1:0: repaired: %2: %3")
        .arg(PrintedName(r.file), QLatin1String(InfoOf(r.kind).name), PrintedMessage(r.message));
}

QString RepairJson(const RepairDone &r)
{
    const QJsonObject o{
        {QStringLiteral("file"), PrintedName(r.file)},
        {QStringLiteral("repair"), QLatin1String(InfoOf(r.kind).name)},
        {QStringLiteral("message"), PrintedMessage(r.message)},
    };
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

QString SarifLog(DoctorRun &run, const QList<Problem> &problems)
{
    QJsonArray rules;
    // Rules are added in the order of the kinds' numbers, because ruleIndex below is the kind's
    // number used as a place in this array.
    for (int i = 0; i < ProblemKindCount(); ++i) {
        const ProblemKindInfo &info = InfoOf(ProblemKind(i));
        rules.append(QJsonObject{
            {QStringLiteral("id"), QLatin1String(info.id)},
            {QStringLiteral("shortDescription"),
             QJsonObject{{QStringLiteral("text"), run.text(info.messageId, info.english)}}},
            {QStringLiteral("fullDescription"),
             QJsonObject{{QStringLiteral("text"), ProblemExplanation(run, info.kind)}}},
            {QStringLiteral("defaultConfiguration"), QJsonObject{{QStringLiteral("level"), levelOf(info.severity)}}},
        });
    }
    QJsonArray results;
    for (const Problem &p : problems) {
        QJsonObject location{{QStringLiteral("artifactLocation"), QJsonObject{{QStringLiteral("uri"), fileUri(p.file)}}}};
        if (p.line > 0)
            location.insert(QStringLiteral("region"), QJsonObject{{QStringLiteral("startLine"), p.line}});
        QJsonObject result{
            {QStringLiteral("ruleId"), p.id},
            {QStringLiteral("ruleIndex"), int(p.kind)},
            {QStringLiteral("level"), levelOf(p.severity)},
            {QStringLiteral("message"), QJsonObject{{QStringLiteral("text"), PrintedMessage(p.message)}}},
            {QStringLiteral("locations"), QJsonArray{QJsonObject{{QStringLiteral("physicalLocation"), location}}}},
        };
        if (p.button >= 0)
            result.insert(QStringLiteral("properties"),
                          QJsonObject{{QStringLiteral("button"), p.button + 1}, {QStringLiteral("key"), p.button}});
        results.append(result);
    }
    const QJsonObject driver{
        {QStringLiteral("name"), QStringLiteral("palix")},
        {QStringLiteral("version"), ProgramVersion()},
        {QStringLiteral("rules"), rules},
    };
    const QJsonObject log{
        {QStringLiteral("$schema"), QStringLiteral("https://json.schemastore.org/sarif-2.1.0.json")},
        {QStringLiteral("version"), QStringLiteral("2.1.0")},
        {QStringLiteral("runs"), QJsonArray{QJsonObject{
                                     {QStringLiteral("tool"), QJsonObject{{QStringLiteral("driver"), driver}}},
                                     {QStringLiteral("results"), results},
                                 }}},
    };
    return QString::fromUtf8(QJsonDocument(log).toJson(QJsonDocument::Indented));
}

QString CheckSummary(DoctorRun &run, const QList<Problem> &problems)
{
    // Indexed by the number of the severity, which must stay within 0 to 2: a fourth severity
    // needs a larger array.
    int counts[3] = {0, 0, 0};
    for (const Problem &p : problems)
        ++counts[int(p.severity)];
    // Zero takes the plural form: 0 errors, 1 error, 2 errors.
    const auto count = [&](int n, const DoctorText &one, const DoctorText &many) {
        return FillPlaceholders(run.text(n == 1 ? one : many), {QString::number(n)});
    };
    namespace t = doctortext;
    return FillPlaceholders(run.text(t::Summary),
                            {count(counts[int(Severity::Error)], t::OneError, t::Errors),
                             count(counts[int(Severity::Warning)], t::OneWarning, t::Warnings),
                             count(counts[int(Severity::Note)], t::OneNote, t::Notes),
                             count(run.toolbarsChecked(), t::OneToolbar, t::Toolbars)});
}

int CheckExitStatus(const QList<Problem> &problems)
{
    for (const Problem &p : problems) {
        if (p.severity == Severity::Error)
            return 1;
    }
    return 0;
}
