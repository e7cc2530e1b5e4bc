// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "editor/attributes/attribute_rules.h"

#include "platform/text_trim.h"
#include "toolbars/button_definition.h"

namespace {

const QString kCrlf = QStringLiteral("\r\n");

// Splits a tag into its definition (with at least three commas) and its
// suffix (empty when the tag has none).
std::pair<QString, QString> splitTag(const QString &tag)
{
    const QString definition = DefinitionOfTag(tag);
    // The suffix is cut at the length of the definition as it was read, not of the normalized one,
    // which may have grown by added commas and would cut too late.
    return {NormalizedDefinition(definition), tag.mid(definition.size())};
}

// The position of the n-th comma, counted from 1, or -1 when there are fewer. In "5,H=abc,," the
// three commas are at 1, 7 and 8. The callers pass definitions from splitTag(), so their commas
// are there.
qsizetype nthComma(const QString &text, int n)
{
    qsizetype p = -1;
    for (int i = 0; i < n; ++i) {
        p = text.indexOf(u',', p + 1);
        if (p < 0)
            break;
    }
    return p;
}

// An existing suffix wins, so editing a part never moves a button that has its position; s counts
// only for a tag without one.
QString suffixOr(const QString &suffix, int s)
{
    return suffix.isEmpty() ? PositionSuffix(s) : suffix;
}

} // namespace

TypeHelp DisplayTypeHelp(int typeIndex, const QString &valueField, const QString &actionCodes)
{
    // An index outside either table, such as -1 for no selected row, falls back to the first type.
    if (typeIndex < 0 || typeIndex >= int(ActionTypes.size()) || typeIndex >= actionCodes.size())
        typeIndex = 0;
    const ActionType &type = ActionTypes[typeIndex];
    // The code written into the tag comes from actionCodes, while the caption is chosen by the
    // table's own code. Both are read at the same index, so the two lists must keep the same
    // order.
    const QChar code = actionCodes[typeIndex];
    QString v = valueField.trimmed();
    // A type may have no sample value; the value then stays empty.
    if (v.isEmpty() && type.sampleValue)
        v = QString::fromUtf16(type.sampleValue);

    const QString play = v + QStringLiteral(" = Play '") + v + u'\'';
    const QString display = v + QStringLiteral(" = Display '") + v + u'\'';
    QString caption;
    QString used = v;
    switch (type.code) {
    case u'H':
        caption = QStringLiteral("Host Return Keys") + kCrlf + kCrlf + v + QStringLiteral(" = SendKeys '") + v + u'\'';
        break;
    case u'W':
        // The caption keeps the value as typed on its left side and shows the completed name on
        // its right: "notepad" gives "notepad = Run Program 'notepad.exe'", and the action part
        // carries "notepad.exe" too. Any dot in the value counts as an extension.
        used = v.contains(u'.') ? v : v + QStringLiteral(".exe");
        caption = QStringLiteral("Windows Application") + kCrlf + kCrlf + v + QStringLiteral(" = ") + kCrlf
                  + QStringLiteral("Run Program '") + used + u'\'';
        break;
    case u'S':
        caption = QStringLiteral("Windows Sound File") + kCrlf + kCrlf + play;
        break;
    case u's':
        caption = QStringLiteral("Windows Sound File +") + kCrlf + QStringLiteral(" Media Control Interface") + kCrlf + kCrlf + play;
        break;
    case u'V':
        caption = QStringLiteral("Windows Video File") + kCrlf + kCrlf + play;
        break;
    case u'v':
        caption = QStringLiteral("Windows Video File +") + kCrlf + QStringLiteral(" Media Control Interface") + kCrlf + kCrlf + play;
        break;
    case u'o':
        caption = QStringLiteral("Windows Video File") + kCrlf + QStringLiteral("Play in selected Object") + kCrlf + play;
        break;
    case u'I':
        caption = QStringLiteral("Standard Image Display") + kCrlf + kCrlf + display;
        break;
    case u'G':
        caption = QStringLiteral("ZULImage Display") + kCrlf + kCrlf + display;
        break;
    case u'T':
        caption = QStringLiteral("Toolbar DDE Function") + kCrlf + kCrlf
                  + QStringLiteral("MAINTAIN, HIDE, SHOW, HELP, NOHELP, MINIMIZE, RESTORE");
        break;
    default: // the message types
        caption = QString::fromUtf16(type.listName) + kCrlf + kCrlf + v + QStringLiteral(" = Message '") + v + u'\'';
        break;
    }
    // The part starts with its own comma, so TagFromFields() can join it straight to the group.
    return {caption, u',' + QString(code) + u'=' + used};
}

std::optional<QString> HelpTextWithoutCommas(const QString &text)
{
    if (!text.contains(u','))
        return std::nullopt;
    // Each comma becomes one blank, and blanks inside the text are not merged: "a, b" becomes "a
    // b" with two. A text of commas alone gives an empty string, which is not the same as nothing.
    QString replaced = text;
    replaced.replace(u',', u' ');
    return trimSpaces(replaced).toString();
}

QString StorableHelpText(const QString &text)
{
    // Trimming comes last, so a break or comma at either end, by then a blank, goes too.
    return trimSpaces(WithBlanksForBreaks(text, true)).toString();
}

QString TagWithGroup(const QString &tag, const QString &group, int s)
{
    // The rest is taken from the first comma on, comma included: "5,H=abc" is completed to
    // "5,H=abc,,", and group "7" makes it "7,H=abc,,".
    const auto [definition, suffix] = splitTag(tag);
    return group + definition.mid(nthComma(definition, 1)) + suffixOr(suffix, s);
}

QString TagWithBubbleHelp(const QString &tag, const QString &bubbleHelp, int s)
{
    // The left piece ends with the second comma and the right one starts at the third, so just the
    // text between them is exchanged: "5,H=abc,," with "Copy" becomes "5,H=abc,Copy,".
    const auto [definition, suffix] = splitTag(tag);
    return definition.left(nthComma(definition, 2) + 1) + bubbleHelp
           + definition.mid(nthComma(definition, 3)) + suffixOr(suffix, s);
}

QString TagWithFullHelp(const QString &tag, const QString &fullHelp, int s)
{
    // The full help is the last part, so everything after the third comma is replaced, further
    // commas included. The old suffix is dropped for one made from s.
    const QString definition = splitTag(tag).first;
    return definition.left(nthComma(definition, 3) + 1) + fullHelp + PositionSuffix(s);
}

QString TagFromFields(const QString &group, const QString &actionPart, const QString &bubbleHelp,
                      const QString &fullHelp, int s)
{
    // Nothing of an earlier tag is kept here, unlike in the updates of a single part.
    return group + actionPart + u',' + bubbleHelp + u',' + fullHelp + PositionSuffix(s);
}

bool ToolbarDiffers(const ToolbarArrays &arrays)
{
    // Compared in the form the editor keeps a definition, with its four
    // parts ("" is ",,,", "5,H=abc" is "5,H=abc,,"): a file read in a short
    // form (a key missing, a hand-written line) is no edit until the user
    // makes one. The header is compared as it stands.
    if (arrays.EditHeader != arrays.ToolbarHeader || arrays.EditButtons.size() != arrays.ButtonDefinitions.size())
        return true;
    // The sizes are known to be equal here, so one index serves both lists.
    for (qsizetype i = 0; i < arrays.EditButtons.size(); ++i)
        if (NormalizedDefinition(arrays.EditButtons[i]) != NormalizedDefinition(arrays.ButtonDefinitions[i]))
            return true;
    return false;
}

QString WithDisplayLineBreaks(QString text)
{
    // The pairs go first; replacing single CRs before them would turn each CRLF into two line
    // breaks.
    text.replace(kCrlf, QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}
