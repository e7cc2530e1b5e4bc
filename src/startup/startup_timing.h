// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Start-up timing: with PALIX_STARTUP_TIMES set in the environment, each
// StartupStep prints to stderr the milliseconds since the first step and
// since the step before, so a slow part of the start shows by name.
// Without the variable a step costs one branch.
void StartupStep(const char *name);

// True when PALIX_STARTUP_TIMES is set.
bool StartupTimingEnabled();
