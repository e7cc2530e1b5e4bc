// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

// The host's toolbar manager listens on the session bus. Saving the active
// toolbar sends it one method call, QuenmarkMGRMessage(15, "MainAtom"),
// without waiting for a reply.
namespace toolbarmanager {
inline const QString Service = QStringLiteral("com.quenmark.DIREROZODOVOV");
inline const QString ObjectPath = QStringLiteral("/DOVEREVU");
inline const QString Interface = QStringLiteral("com.quenmark.ToolbarManager");
inline const QString Method = QStringLiteral("QuenmarkMGRMessage");
inline constexpr int ReloadCode = 15;
inline const QString MainAtom = QStringLiteral("MainAtom");
} // namespace toolbarmanager

// Tells a running toolbar manager to pick up the active toolbar. Nothing is
// sent, and nothing reported, when no manager owns the service or there is no
// session bus. Returns true when the message was sent.
bool NotifyToolbarManager();
