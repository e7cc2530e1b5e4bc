// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

class QWidget;

// Places a window in the middle of its screen, its size unchanged.
void CenterForm(QWidget *window);
