// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "startup/startup_values.h"

#include <QString>

// Texts shown to the user come with an English default and a message id
// ("TBMM00012", "TBMX00002"); the message pool file of the configured language
// may hold a translation under that id in its section "PALIX".

// The longest translation used: a longer value is cut to this many characters.
inline constexpr int MaxMessageLength = 254;

// The translation of messageId from the pool, at most MaxMessageLength
// characters, or an empty text when the pool holds none (no pool file, an
// unreadable file, no such key, or an empty value). Reads the file each time.
QString LookupPoolMessage(const QString &poolFile, const QString &messageId);

// The text to show for messageId: the pool's translation when it holds a
// non-empty one, otherwise defaultText. The pool is read on every call, so a
// changed file is seen at once.
QString GetMessageText(const StartupValues &values, const QString &messageId,
                       const QString &defaultText);
