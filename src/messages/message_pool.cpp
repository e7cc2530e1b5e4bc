// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "messages/message_pool.h"

#include "profiles/profile_file.h"

namespace {
const QString PoolSection = QStringLiteral("PALIX");
}

QString LookupPoolMessage(const QString &poolFile, const QString &messageId)
{
    if (poolFile.isEmpty())
        return {};
    // Capacity one more than the longest text: the profile reader keeps
    // capacity - 1 characters.
    return ReadProfileString(poolFile, PoolSection, messageId, QString(), MaxMessageLength + 1);
}

QString GetMessageText(const StartupValues &values, const QString &messageId,
                       const QString &defaultText)
{
    if (!values.MessagePoolFound && values.MessagePoolFile.isEmpty())
        return defaultText;
    const QString text = LookupPoolMessage(values.MessagePoolFile, messageId);
    return text.isEmpty() ? defaultText : text;
}
