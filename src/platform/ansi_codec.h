// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Windows-1252 text as the host suite writes it. Every byte value maps to one
// character and back, including the five bytes the code page leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D map to U+0081 ... U+009D), so decoding and
// encoding an unchanged text gives back the very same bytes.

QString decodeAnsi(QByteArrayView bytes);

// The bytes of a text, or nothing when a character has no Windows-1252 byte.
std::optional<QByteArray> encodeAnsi(QStringView text);

// True when every character of the text has a Windows-1252 byte.
bool isAnsiRepresentable(QStringView text);
