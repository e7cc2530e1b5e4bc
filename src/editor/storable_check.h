// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "toolbars/toolbar_arrays.h"

#include <QString>
#include <QStringList>

struct StartupValues;

// A definition line cannot hold a line break, and a read gives back at most
// MaxValueLength characters of a value: the first button or description of
// the edit copy that the file could not give back as it is, named for the
// user (only a program error, or a definition read in a form that grew when
// its fields were composed, can make one). Empty when all can be stored.
QString WhyNotStorable(const StartupValues &values, const ToolbarHeaderTexts &header, const QStringList &buttons);
