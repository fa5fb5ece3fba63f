#pragma once

// What the delivery screen's source files share: the measures of its
// layout, the columns of its list and of the batch panel, and placing in
// twips.

#include "framework/core/Vb.h"
#include "framework/widgets/TwipsPlace.h"

#include <QWidget>

namespace tillfront::deliveryscreen {

// Fixed sizes of the layout, in twips.
inline constexpr double PanelWidth = 2790;
inline constexpr double CaptionHeight = 465;
inline constexpr double PreparationHeight = 615;
inline constexpr double TopBarHeight = 1695; // the search row a finger high
// A finger-high button with a few pixels above and below it.
inline constexpr double BottomBarHeight = 840;
inline constexpr double SearchComboHeight = 720;
inline constexpr double BottomButtonHeight = 615;
// The cancellation mode that lets the user choose through the cancel dialog.
inline constexpr int CancelThroughDialog = 3;
// The band at the foot of the screen that panels never cover.
inline constexpr double FootBand = 600;

// The batch panel's columns.
enum BatchColumn { BatchKey, BatchCreated, BatchReference, BatchAmount, BatchColumnCount };

// The list's columns, in the order of its query.
enum GridColumn { ColKey, ColCreated, ColReference, ColCustomer, ColPhones, ColStreet, ColColonia, ColTown, ColState,
                  ColCountry, ColAmount, ColPerson, ColFinancial, ColumnCount };

inline int px(double twips)
{
    return vb::TwipsToPixels(int(twips < 0 ? twips - 0.5 : twips + 0.5));
}

inline double tw(int pixels)
{
    return vb::PixelsToTwips(pixels);
}

inline void place(QWidget* w, double left, double top, double width, double height)
{
    widgets::placeTwips(w, left, top, width, height);
}

} // namespace tillfront::deliveryscreen
