// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// What a screen reader gets of the editor's own controls: the pictures that
// act as buttons (toolbar buttons, tools, the trash) are push buttons with a
// press action and their state, and the window is a frame named by its
// title. Installed once, before the first window is built.
void InstallEditorAccessibility();
