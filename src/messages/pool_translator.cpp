// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "messages/pool_translator.h"

#include "messages/message_pool.h"

// Answers Qt's translation calls from the message pool by disambiguation alone, ignoring context,
// source text and plural number.
PoolTranslator::PoolTranslator(const QString &poolFile, QObject *parent) : QTranslator(parent), m_poolFile(poolFile)
{
}

bool PoolTranslator::isMessageId(const char *text)
{
    if (!text || qstrlen(text) != 9)
        return false;
    for (int i = 0; i < 9; ++i) {
        const char c = text[i];
        if (i < 4 ? (c < 'A' || c > 'Z') : (c < '0' || c > '9'))
            return false;
    }
    return true;
}

QString PoolTranslator::translate(const char *, const char *, const char *disambiguation, int) const
{
    // A null disambiguation is also turned away here, before it is converted to a string.
    if (m_poolFile.isEmpty() || !isMessageId(disambiguation))
        return {};
    const QString text = LookupPoolMessage(m_poolFile, QString::fromLatin1(disambiguation));
    // Qt asks the next translator only after a null string, so an empty but non-null text must
    // become null.
    return text.isEmpty() ? QString() : text;
}

bool PoolTranslator::isEmpty() const
{
    return m_poolFile.isEmpty();
}
