// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QValidator>

#include <functional>

class QLineEdit;

// Accepts only what one field of a definition line can carry: characters of
// the file's code page, where asked no comma (a comma would move the later
// parts of the definition one place to the right), and no more characters
// than the definition file gives back for the whole definition. Text put in
// past that length is taken back (a paste keeps what fits) and `whenFull`
// says so; a definition read longer than the limit may only get shorter.
class DefinitionFieldValidator : public QValidator
{
    Q_OBJECT
public:
    // The length of the definition the button would have with a text in the
    // field.
    using Length = std::function<int(const QString &fieldText)>;

    DefinitionFieldValidator(bool refuseComma, QLineEdit *field, Length definitionLength,
                             std::function<void()> whenFull);

    State validate(QString &input, int &pos) const override;

private:
    bool m_refuseComma;
    // The field's text before an edit: the field holds the new one while it
    // is checked.
    QString m_before;
    Length m_definitionLength;
    std::function<void()> m_whenFull;
};
