#pragma once

#include "controls/fingerkit/LibraryContext.h"
#include "controls/fingerkit/comanda/ctrComanda.h"
#include "controls/fingerkit/eBtnsGrid.h"
#include "framework/testing/RestaurantDatabaseTest.h"

#include <QTest>

#include <gtest/gtest.h>

namespace fingerkit::modif::testing {

// The sample restaurant for the dialogs that attach products to an order
// line: the library's shared values fresh, amounts in cents, and an
// order-entry control at price level 1 for the dialogs to read it from.
class CompositionDbTest : public testing_support::RestaurantDatabaseTest
{
protected:
    void SetUp() override
    {
        RestaurantDatabaseTest::SetUp();
        if (HasFatalFailure())
            return;
        LibraryContext::instance().reset();
        LibraryContext::instance().setMoneyDecimals(2);
        comanda.setPrecioCliente(1);
    }
    void TearDown() override
    {
        LibraryContext::instance().reset();
        RestaurantDatabaseTest::TearDown();
    }

    // Touches the button of a bar whose caption (before any price) is that.
    static void touch(const eBtnsGrid* grid, const QString& caption)
    {
        for (int r = 0; r < grid->Rows(); ++r)
            if (GridButton* b = grid->GetButton(r); b && b->Caption().section(u'\r', 0, 0) == caption) {
                QTest::mouseClick(b, Qt::LeftButton);
                return;
            }
        ADD_FAILURE() << "no button " << qPrintable(caption);
    }

    ctrComanda comanda;
};

} // namespace fingerkit::modif::testing
