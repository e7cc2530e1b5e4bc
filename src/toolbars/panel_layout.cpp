// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolbars/panel_layout.h"

#include <QtGlobal>

// Lays out buttons and tools from left to right in rows, in twips, with TwipsToPixels for the
// final conversion. ButtonPlaceAfter holds the wrapping rule; ButtonsPerRow applies it repeatedly
// to count a row, and ButtonPlace computes any place from that count.
int TwipsToPixels(double twips)
{
    return qRound(twips / TwipsPerPixel);
}

TwipRect ButtonPlaceAfter(const TwipRect &previous, const TwipRect &first, int width, int height,
                          int panelWidth)
{
    TwipRect place{previous.left + previous.width + ButtonGap, previous.top, width, height};
    // Compared in single precision, as the layout rule states.
    if (float(place.left) + float(width) + float(ButtonGap) > float(panelWidth)) {
        place.left = first.left;
        place.top = previous.top + previous.height + ButtonGap;
    }
    return place;
}

int ButtonsPerRow(const TwipRect &first, int panelWidth)
{
    // The first button is never tested against the panel width, so the result is at least 1 and
    // ButtonPlace can divide by it.
    int n = 1;
    TwipRect place = first;
    for (;;) {
        const TwipRect next = ButtonPlaceAfter(place, first, first.width, first.height, panelWidth);
        // A changed top is the sign of a new row. With the designed sizes the 27th button wraps,
        // giving 26.
        if (next.top != place.top)
            return n;
        place = next;
        ++n;
    }
}

TwipRect ButtonPlace(int index, const TwipRect &first, int panelWidth)
{
    // Holds only while all buttons have the first one's size. With 26 to a row, index 30 is row 1,
    // column 4: left 1350, top 420.
    const int perRow = ButtonsPerRow(first, panelWidth);
    const int row = index / perRow;
    const int column = index % perRow;
    return {first.left + column * (first.width + ButtonGap), first.top + row * (first.height + ButtonGap), first.width,
            first.height};
}

TwipRect ToolPlaceAfter(const TwipRect &previous, const TwipRect &first, int width, int height,
                        int panelWidth)
{
    TwipRect place{previous.left + previous.width + 1, previous.top, width, height};
    // With the designed sizes 18 tools fit; the next would start at 6618 and goes to left 120, top
    // 470 instead.
    if (place.left + width + 10 > panelWidth) {
        place.left = first.left;
        place.top = previous.top + previous.height + 20;
    }
    return place;
}
