// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "startup/startup_timing.h"

#include <QElapsedTimer>

#include <cstdio>
#include <cstdlib>

// Prints step times to stderr from a clock shared by all calls. The environment is read once, so
// later changes to it have no effect.
bool StartupTimingEnabled()
{
    static const bool enabled = std::getenv("PALIX_STARTUP_TIMES") != nullptr;
    return enabled;
}

void StartupStep(const char *name)
{
    if (!StartupTimingEnabled())
        return;
    static QElapsedTimer clock;
    static qint64 last = 0;
    // The first step starts the clock, so its own times are near zero.
    if (!clock.isValid())
        clock.start();
    const qint64 now = clock.nsecsElapsed();
    std::fprintf(stderr, "startup %8.2f ms  +%7.2f ms  %s\n", now / 1e6, (now - last) / 1e6, name);
    last = now;
}
