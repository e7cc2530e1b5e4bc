// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "editor/attributes/definition_field_validator.h"

#include "platform/ansi_codec.h"
#include "toolbars/toolbar_file.h"

#include <QLineEdit>

#include <algorithm>

DefinitionFieldValidator::DefinitionFieldValidator(bool refuseComma, QLineEdit *field, Length definitionLength,
                                                   std::function<void()> whenFull)
    : QValidator(field), m_refuseComma(refuseComma), m_definitionLength(std::move(definitionLength)),
      m_whenFull(std::move(whenFull))
{
    // The signal comes after a text has been taken, so validate() still finds the former one here.
    // It also comes for texts set from code, which makes a newly shown definition the base for the
    // next edit.
    connect(field, &QLineEdit::textChanged, this, [this](const QString &text) { m_before = text; });
}

QValidator::State DefinitionFieldValidator::validate(QString &input, int &pos) const
{
    if (m_refuseComma && input.contains(u','))
        return Invalid;
    if (!isAnsiRepresentable(input))
        return Invalid;
    const int length = m_definitionLength(input);
    if (length <= MaxValueLength)
        return Acceptable;
    const int before = m_definitionLength(m_before);
    const int allowed = std::max<int>(MaxValueLength, before);
    if (length <= before)
        return Acceptable;
    const int inserted = int(input.size() - m_before.size());
    // After a paste the cursor stands behind the new text, so the cut takes its tail: five
    // characters added, three too many, lose their last three. It never exceeds the net gain or
    // reaches before the start.
    const int cut = std::min({length - allowed, std::max(inserted, 0), pos});
    if (cut > 0) {
        input.remove(pos - cut, cut);
        pos -= cut;
    }
    m_whenFull();
    // Measured again, since the definition need not shrink by exactly the characters cut.
    return m_definitionLength(input) <= allowed ? Acceptable : Invalid;
}
