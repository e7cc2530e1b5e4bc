// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Where the buttons of the toolbar panel and the tools of the tool-set panel
// go. Positions are kept in twips (15 to a pixel) as the layout rules are
// stated in them; 40 twips is not a whole number of pixels, so converting
// each step to pixels would drift.

inline constexpr int TwipsPerPixel = 15;

// Nearest pixel of a twip position.
int TwipsToPixels(double twips);

struct TwipRect
{
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    bool operator==(const TwipRect &) const = default;
};

// The toolbar panel and its buttons, as designed.
inline constexpr int TBPanelWidth = 8535;
inline constexpr int TBPanelHeight = 1575;
inline constexpr TwipRect FirstButtonRect{90, 120, 275, 260};
inline constexpr int ButtonGap = 40;

// The tool-set panel and its tools, as designed.
inline constexpr int AvailableToolPanelWidth = 6975;
inline constexpr int AvailableToolPanelHeight = 975;
inline constexpr TwipRect FirstToolRect{120, 120, 360, 330};

// The place of a button following `previous`: 40 twips to its right, or, when
// it would then reach within 40 twips of the panel's right edge, at the left
// of the first button, 40 twips below the previous one.
TwipRect ButtonPlaceAfter(const TwipRect &previous, const TwipRect &first, int width, int height,
                          int panelWidth);

// The place of button `index` (0 for the first), as ButtonPlaceAfter puts
// each button after the one before it from the first: the buttons fill rows
// of equal length. Found directly, so that a toolbar of many buttons places
// any one of them at once.
TwipRect ButtonPlace(int index, const TwipRect &first, int panelWidth);
// How many buttons a row holds.
int ButtonsPerRow(const TwipRect &first, int panelWidth);

// The place of a tool following `previous`: one twip to its right (edge to
// edge in pixels), or a new row 20 twips below when it would reach within 10
// twips of the panel's right edge.
TwipRect ToolPlaceAfter(const TwipRect &previous, const TwipRect &first, int width, int height,
                        int panelWidth);
