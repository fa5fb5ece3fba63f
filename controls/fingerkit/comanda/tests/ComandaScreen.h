#pragma once

#include "controls/fingerkit/LibraryContext.h"
#include "controls/fingerkit/comanda/ctrComanda.h"
#include "controls/fingerkit/eBtnsGrid.h"
#include "framework/salesrules/SalesRules.h"
#include "framework/testing/Children.h"
#include "framework/testing/RestaurantDatabaseTest.h"
#include "framework/testing/TemporaryFolders.h"
#include "framework/widgets/TouchButton.h"

#include <QLabel>
#include <QTableWidget>
#include <QTest>

#include <memory>

namespace fingerkit::testing {

// The order-entry control on the sample restaurant's dining room, set up
// as a host sets it up (price level 1, two money decimals, the sales rules
// on the test's connection), on screen; settings in a folder of the
// test's own. The test calls InitInterface itself, or init().
class ComandaScreen : public testing_support::RestaurantDatabaseTest
{
protected:
    void SetUp() override
    {
        RestaurantDatabaseTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(folders.isValid());
        context().reset();
        rules.SetConnection(&cnn());
        control = std::make_unique<ctrComanda>();
        // By name, as the hosts do.
        control->setProperty("lVentas", QVariant::fromValue<QObject*>(&rules));
        control->setProperty("ScrollMode", ctrComanda::cByRow);
        control->setProperty("PrecioCConsumo", 1);
        control->setProperty("PK_CConsumo", 1);
        control->setProperty("DecimalesDinero", 2);
        control->resize(1024, 600);
        control->show();
        grid = testing_support::child<QTableWidget>(*control, "Grid");
        produccion = testing_support::child<eBtnsGrid>(*control, "gbProduccion");
        lineas = testing_support::child<eBtnsGrid>(*control, "gbLineas");
        productos = testing_support::child<eBtnsGrid>(*control, "gbProductos");
        ASSERT_TRUE(grid && produccion && lineas && productos);
    }
    void TearDown() override
    {
        control.reset();
        context().reset();
        RestaurantDatabaseTest::TearDown();
    }

    void init() { control->InitInterface(&cnn(), nullptr, 1); }

    // Touches a button of the bottom strip.
    void click(const char* name)
    {
        auto* button = testing_support::child<widgets::TouchButton>(*control, name);
        ASSERT_TRUE(button);
        QTest::mouseClick(button, Qt::LeftButton);
    }

    // The item button of a bar whose caption begins with that text.
    GridButton* buttonCaptioned(const eBtnsGrid& bar, const QString& caption)
    {
        for (int i = 1; i < bar.buttonCount(); ++i)
            if (bar.button(i)->isVisibleSetting()
                && bar.button(i)->Caption().section(QLatin1Char('\r'), 0, 0) == caption)
                return bar.button(i);
        ADD_FAILURE() << "no button \"" << caption.toStdString() << "\" on " << bar.objectName().toStdString();
        return nullptr;
    }
    void touch(const eBtnsGrid& bar, const QString& caption)
    {
        if (GridButton* b = buttonCaptioned(bar, caption))
            QTest::mouseClick(b, Qt::LeftButton);
    }

    QString total() const { return control->findChild<QLabel*>(QStringLiteral("lblTotal"))->text(); }
    QString rowText(int row) const { return grid->item(row, 0) ? grid->item(row, 0)->text() : QString(); }

    testing_support::TemporaryFolders folders;
    salesrules::SalesRules rules;
    std::unique_ptr<ctrComanda> control;
    QTableWidget* grid = nullptr;
    eBtnsGrid* produccion = nullptr;
    eBtnsGrid* lineas = nullptr;
    eBtnsGrid* productos = nullptr;
};

// The same, set up on the dining room (InitInterface) before each test.
class ComandaReadyScreen : public ComandaScreen
{
protected:
    void SetUp() override
    {
        ComandaScreen::SetUp();
        if (HasFatalFailure())
            return;
        init();
    }
};

} // namespace fingerkit::testing
