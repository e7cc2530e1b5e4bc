// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

// The common application data folder: $XDG_DATA_HOME when it is an absolute
// path, else $HOME/.local/share, followed by one '/'. Empty when neither can
// be had (no usable environment at all).
QString commonAppDataFolder();
