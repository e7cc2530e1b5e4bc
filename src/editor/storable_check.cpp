// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "editor/storable_check.h"

#include "messages/message_pool.h"
#include "toolbars/button_definition.h"
#include "toolbars/toolbar_file.h"

#include <utility>

namespace {

// Goes through the edit copy and returns the message for the first text that a toolbar file could
// not give back, or an empty string. The description comes first, then the buttons in order, and a
// button's fields are tested before its whole length. A null character counts as a line break
// here, just like CR and LF.
bool hasBreak(const QString &text)
{
    return text.contains(u'\r') || text.contains(u'\n') || text.contains(QChar(0));
}

} // namespace

QString WhyNotStorable(const StartupValues &values, const ToolbarHeaderTexts &header, const QStringList &buttons)
{
    const QString &description = header.DESC;
    if (hasBreak(description))
        return GetMessageText(values, QStringLiteral("TBMX00912"),
                              QStringLiteral("The toolbar's description holds a line break, which a toolbar file "
                                             "cannot store. Nothing was saved."));
    // A text of exactly MaxValueLength characters still passes; one more is refused.
    if (description.size() > MaxValueLength)
        return GetMessageText(values, QStringLiteral("TBMX00913"),
                              QStringLiteral("The toolbar's description is %1 characters long, and a toolbar file "
                                             "gives back at most %2. Nothing was saved."))
            .arg(description.size())
            .arg(MaxValueLength);
    for (int i = 0; i < buttons.size(); ++i) {
        // The position suffix is added for the parse only, so the length test below measures the
        // definition without it.
        const ButtonAttributes a = ParseButtonDefinition(buttons[i] + PositionSuffix(i));
        const std::pair<QString, QString> fields[] = {
            {GetMessageText(values, QStringLiteral("TBMW00150"), QStringLiteral("Group")), a.group},
            {GetMessageText(values, QStringLiteral("TBMW00151"), QStringLiteral("Action")), a.returnValue},
            {GetMessageText(values, QStringLiteral("TBMM00008"), QStringLiteral("Bubble Help")), a.bubbleHelp},
            {GetMessageText(values, QStringLiteral("TBMM00009"), QStringLiteral("Full Help")), a.fullHelp},
        };
        // The fields are tested one by one so that the message can name the one to correct.
        for (const auto &[name, text] : fields) {
            if (hasBreak(text))
                return GetMessageText(values, QStringLiteral("TBMX00903"),
                                      QStringLiteral("Button %1, %2: the text holds a line break, which a toolbar "
                                                     "file cannot store. Nothing was saved."))
                    .arg(QString::number(i + 1), name);
        }
        if (buttons[i].size() > MaxValueLength)
            return GetMessageText(values, QStringLiteral("TBMX00911"),
                                  QStringLiteral("Button %1 is %2 characters long, and a toolbar file gives back at "
                                                 "most %3. Shorten its texts; nothing was saved."))
                .arg(i + 1)
                .arg(buttons[i].size())
                .arg(MaxValueLength);
    }
    return QString();
}
