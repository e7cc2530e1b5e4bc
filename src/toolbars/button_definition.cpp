// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolbars/button_definition.h"

#include "toolbars/numeric_value.h"
#include "toolbars/split_off_field.h"

// Takes a toolbar button's text apart, joins the parts again, and maps action codes to places in
// the type list. ParseButtonDefinition first drops a trailing position suffix, then splits fields
// off the front; what remains is the full help, so commas there survive. DefinitionOfTag and
// PositionOfTag both rely on suffixStart, so they agree on where a definition ends.
// FillActionTypes builds names and codes from one table, whose order therefore fixes the indexes.
const std::array<ActionType, 15> ActionTypes = {{
    {u"Host", u'H', u"/PGM1"},
    {u"Windows", u'W', u"excel"},
    {u"Sound", u'S', u"zulintro.wav"},
    {u"Sound (MCI)", u's', u"zulintro.wav"},
    {u"Video", u'V', u"wndsurf1.wav"},
    {u"Video (MCI)", u'v', u"wndsurf1.wav"},
    {u"Video (Object)", u'o', u"wndsurf1.wav"},
    {u"Image", u'I', u"pellow.dib"},
    {u"ZULImage", u'G', u"pellow.dib"},
    {u"Message", u'm', u"Operator Information"},
    {u"Message (Stop)", u'p', u"Operator Information"},
    {u"Message (?)", u'q', u"Operator Information"},
    {u"Message (!)", u'e', u"Operator Information"},
    {u"Message (i)", u'i', u"Operator Information"},
    {u"ToolBar DDE", u'T', nullptr},
}};

static const QString kSuffixStart = QStringLiteral(":(");

// Where the position suffix of a tag starts: the last ":(" when only a
// number and ")" follow it, so that ":(" typed into a text of the definition
// is never taken for the suffix. -1 when the tag has no suffix.
static qsizetype suffixStart(const QString &tag)
{
    if (!tag.endsWith(u')'))
        return -1;
    const qsizetype p = tag.lastIndexOf(kSuffixStart);
    if (p < 0)
        return -1;
    // The 3 counts ":(" and the closing ")": in "a:(12)" p is 1, so two characters are taken from
    // place 3.
    const QStringView number = QStringView(tag).sliced(p + 2, tag.size() - p - 3);
    if (number.isEmpty())
        return -1;
    for (QChar c : number) {
        // A sign is refused too, so a -1 from PositionOfTag can only mean that there is no suffix.
        if (c < u'0' || c > u'9')
            return -1;
    }
    return p;
}

QString DefinitionOfTag(const QString &tag)
{
    const qsizetype p = suffixStart(tag);
    return p < 0 ? tag : tag.left(p);
}

int PositionOfTag(const QString &tag)
{
    const qsizetype p = suffixStart(tag);
    // The slice still ends in ")", where WholeNumber stops reading; a number too large for an int
    // is clamped.
    return p < 0 ? -1 : WholeNumber(QStringView(tag).sliced(p + 2));
}

QString NormalizedDefinition(const QString &definition)
{
    QString body = definition;
    const QString group = SplitOffField(body, u",");
    const QString action = SplitOffField(body, u",");
    const QString bubble = SplitOffField(body, u",");
    return group + u',' + action + u',' + bubble + u',' + body;
}

ButtonAttributes ParseButtonDefinition(const QString &text)
{
    QString body = DefinitionOfTag(text);
    ButtonAttributes a;
    a.group = SplitOffField(body, u",");
    const QString action = SplitOffField(body, u",");
    // Only the first "=" divides: "H=a=b" gives code H and value "a=b". The code is trimmed, the
    // value is not.
    const qsizetype eq = action.indexOf(u'=');
    if (eq >= 0) {
        a.actionCode = action.left(eq).trimmed();
        a.returnValue = action.mid(eq + 1);
    } else {
        // Without "=" the whole field is the value: "5,abc" composes again as "5,H=abc,,".
        a.actionCode = QStringLiteral("H");
        a.returnValue = action;
    }
    a.bubbleHelp = SplitOffField(body, u",");
    a.fullHelp = body;
    return a;
}

QString ComposeButtonDefinition(const ButtonAttributes &a)
{
    return a.group + u',' + a.actionCode + u'=' + a.returnValue + u',' + a.bubbleHelp + u','
           + a.fullHelp;
}

int ActionTypeIndex(const QString &code, const QString &actionCodes)
{
    // The character position equals the list index only because each type adds exactly one
    // character to the codes.
    const qsizetype p = actionCodes.indexOf(code, 0, Qt::CaseSensitive);
    return p < 0 ? 0 : int(p);
}

QString FillActionTypes(QStringList &listNames)
{
    listNames.clear();
    QString codes;
    for (const ActionType &t : ActionTypes) {
        listNames.append(QString::fromUtf16(t.listName));
        codes.append(QChar(t.code));
    }
    return codes;
}

QString PositionSuffix(int index)
{
    return kSuffixStart + QString::number(index) + u')';
}

QString WithBlanksForBreaks(QString text, bool commas)
{
    // Replaced one for one, so the length stays the same and a CR LF pair becomes two blanks.
    for (QChar &c : text)
        if (c == u'\r' || c == u'\n' || (commas && c == u','))
            c = u' ';
    return text;
}
