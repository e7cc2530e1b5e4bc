// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Button definitions and tags: any text parses, and composing attributes
// and parsing the result keeps every field the format can carry.

#include "fuzz_support.h"

#include "toolbars/button_definition.h"

#include <QStringList>

namespace {

// Attributes made from the input's lines, cut to what a definition can hold:
// no comma before the full help (commas separate the parts), no "=" in the
// action code (it ends the code), and no spaces around the code (they are
// trimmed off).
ButtonAttributes attributesFrom(const QString &text)
{
    QStringList parts = text.split(u'\n');
    while (parts.size() < 5)
        parts.append(QString());
    ButtonAttributes a;
    a.group = parts[0].remove(u',');
    a.actionCode = parts[1].remove(u',').remove(u'=').trimmed();
    a.returnValue = parts[2].remove(u',');
    a.bubbleHelp = parts[3].remove(u',');
    a.fullHelp = parts.mid(4).join(u'\n');
    return a;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));

    // Any text: a definition, a tag, or neither.
    const ButtonAttributes parsed = ParseButtonDefinition(text);
    FUZZ_CHECK(!parsed.group.contains(u',') && !parsed.bubbleHelp.contains(u','));
    FUZZ_CHECK(!parsed.actionCode.contains(u'='));
    const QString definition = DefinitionOfTag(text);
    FUZZ_CHECK(text.startsWith(definition));
    FUZZ_CHECK((PositionOfTag(text) < 0) == (definition == text));
    NormalizedDefinition(text);

    // A tag is the definition and its position suffix; the editor parses
    // tags, so every field comes back whatever the full help holds.
    const ButtonAttributes a = attributesFrom(text);
    const QString composed = ComposeButtonDefinition(a);
    const int position = int(size % 1000);
    const QString tag = composed + PositionSuffix(position);
    FUZZ_CHECK(ParseButtonDefinition(tag) == a);
    FUZZ_CHECK(DefinitionOfTag(tag) == composed);
    FUZZ_CHECK(PositionOfTag(tag) == position);
    // The composed definition has its four parts already.
    FUZZ_CHECK(NormalizedDefinition(composed) == composed);
    return 0;
}
