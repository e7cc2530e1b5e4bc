#include "toolbars/panel_layout.h"

#include <QtGlobal>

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

TwipRect ToolPlaceAfter(const TwipRect &previous, const TwipRect &first, int width, int height,
                        int panelWidth)
{
    TwipRect place{previous.left + previous.width + 1, previous.top, width, height};
    if (place.left + width + 10 > panelWidth) {
        place.left = first.left;
        place.top = previous.top + previous.height + 20;
    }
    return place;
}
