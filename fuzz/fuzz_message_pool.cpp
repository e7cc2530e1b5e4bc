// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A message pool of any bytes: no crash, and no message longer than the
// longest text shown.

#include "fuzz_support.h"

#include "messages/message_pool.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = fuzzsupport::scratchFolder() + QStringLiteral("/pool.ini");
    fuzzsupport::writeFile(path, data, size);

    StartupValues values;
    values.MessagePoolFile = path;
    values.MessagePoolFound = true;
    // Ids the program asks for, and the first line of the input (which a
    // mutated pool may well hold as a key).
    const QByteArray firstLine = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size))
                                     .split('\n')
                                     .first();
    for (const QString &id : {QStringLiteral("TBMM00012"), QStringLiteral("TBMX00002"),
                              QString::fromLatin1(firstLine)}) {
        const QString text = LookupPoolMessage(path, id);
        FUZZ_CHECK(text.size() <= MaxMessageLength);
        const QString shown = GetMessageText(values, id, QStringLiteral("default"));
        FUZZ_CHECK(shown == (text.isEmpty() ? QStringLiteral("default") : text));
    }
    return 0;
}
