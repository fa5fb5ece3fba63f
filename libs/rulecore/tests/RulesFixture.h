/*
 * Gives the rule tests a ready restaurant: keys of its sample rows, builders for ordered items,
 * and a fixture that connects a cActions to the test database. The builders make items in memory,
 * which batch() gathers into the collection a test passes to the rules. The fixture's SetUp
 * prepares the shared library context, the rules and one open sale, in that order. The query
 * helpers then let a test compare stored rows with plain numbers or amounts.
 */
#pragma once

#include "libs/rulecore/cActions.h"

#include "controls/fingerkit/LibraryContext.h"
#include "controls/fingerkit/OrderLine.h"
#include "framework/db/Connection.h"
#include "framework/settings/NodeVars.h"
#include "framework/testing/RestaurantDatabaseTest.h"
#include "framework/testing/TemporaryFolders.h"

#include <gtest/gtest.h>

#include <memory>

namespace rules_tests {

using Item = std::shared_ptr<fingerkit::cItemAB>;

// Sample restaurant keys the rule tests name.
constexpr qint64 Tacos = 11;      // recipe, 16%|11%
constexpr qint64 Enchiladas = 12; // recipe
constexpr qint64 Quesadilla = 13; // recipe
constexpr qint64 ExtraQueso = 17;
constexpr qint64 ExtraCrema = 18;
constexpr qint64 Refresco = 19;   // article
constexpr qint64 Cocina = 1;
constexpr qint64 Barra = 2;
constexpr qint64 Salon = 1;       // consumption centre
constexpr qint64 Pesos = 1;
constexpr qint64 Mesero = 2;
constexpr qint64 Almacen = 1;

// The text must be an amount that Currency::parse accepts, since the result is dereferenced
// directly; it is meant for literals.
inline Currency money(const char* text)
{
    return *Currency::parse(QString::fromLatin1(text));
}

// An ordered item: quantity, unit price and discounts per unit.
inline Item item(qint64 product, qint64 centre, double quantity, const char* price, const char* d1 = "0",
                 const char* d2 = "0")
{
    auto i = std::make_shared<fingerkit::cItemAB>();
    i->PKProducto = qint32(product);
    i->CProduccion = qint32(centre);
    i->FactorEstandar = 1;
    i->UnidadEstandar = QStringLiteral("pza");
    fingerkit::tImporteAB base;
    // Price and discounts are per unit, so the quantity is kept beside them and not multiplied in.
    base.Cantidad = quantity;
    base.PrecioU = money(price);
    base.D1 = money(d1);
    base.D2 = money(d2);
    i->setImporteBase(base);
    return i;
}

// A line of tacos with an extra of `extra` per unit that holds an extra of
// `second` per unit of the line, and one changed ingredient (onion).
inline Item lineWithExtras(double quantity, const char* d1, double extra, double second, fingerkit::enumCantidades code)
{
    // With 2, "5", 1 and 0.5 this gives 2 tacos at 85 less 5, an extra of 1 at 15, and below that
    // an extra of 0.5 at 10. The extras' quantities stay per unit here and are not multiplied by
    // the line's 2.
    Item line = item(Tacos, Cocina, quantity, "85", d1);
    Item e = item(ExtraQueso, 0, extra, "15");
    auto deeper = std::make_shared<fingerkit::cItemABCol>();
    deeper->Add(item(ExtraCrema, 0, second, "10"));
    e->setAdicionalesCol(deeper);
    auto extras = std::make_shared<fingerkit::cItemABCol>();
    extras->Add(e);
    line->setAdicionalesCol(extras);
    auto changes = std::make_shared<fingerkit::cItmIngredienteCol>();
    auto change = std::make_shared<fingerkit::cItmIngrediente>();
    change->PKIngrediente = 5;
    // Despite its name this field takes an enumCantidades code here, not an amount.
    change->Cantidad = code;
    changes->Add(change);
    line->setCantidadesCol(changes);
    return line;
}

inline fingerkit::cItemABCol batch(const QList<Item>& items)
{
    fingerkit::cItemABCol col;
    for (const Item& i : items)
        col.Add(i);
    return col;
}

// The rules on the sample restaurant, amounts to two decimals; order
// lines keep four so that the rules do their own rounding.
class RulesFixture : public testing_support::RestaurantDatabaseTest
{
protected:
    void SetUp() override
    {
        RestaurantDatabaseTest::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so without this check
        // the lines below would go on with no usable database.
        if (HasFatalFailure())
            return;
        // This context is a single shared instance, so the setting outlives the test unless
        // TearDown resets it.
        fingerkit::LibraryContext::instance().setMoneyDecimals(4);
        rules.SetObjects(&cnn(), nullptr, QStringLiteral("caja1"));
        rules.setNodeVars(&nodeVars);
        rules.DecPreMontos = 2;
        // Comes last because newSale needs the open connection.
        sale = newSale();
    }
    // GoogleTest runs this even when SetUp failed, so the shared context is reset in that case
    // too.
    void TearDown() override
    {
        fingerkit::LibraryContext::instance().reset();
        RestaurantDatabaseTest::TearDown();
    }

    qint64 newSale(const QString& notes = QString())
    {
        // The counter keeps Sys_GUID distinct within a test: VENTA1, VENTA2 and so on.
        EXPECT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO Venta (Sys_GUID, Documento, StatusAdministrativo, "
                                                 "IDivisa, TipoCambio, ICConsumo, Notas) VALUES (?, 6, 1, 1, 1, 1, ?)"),
                                  {QStringLiteral("VENTA%1").arg(++m_sales), notes}))
            << cnn().lastErrorText().toStdString();
        return cnn().lastInsertId();
    }
    // Pass four taxes when overriding the default: value() yields a null pointer for an index past
    // the end of the list. The quantity is bound twice, as Cantidad and as XFacturar.
    void addSaleLine(qint64 sale, qint64 product, double quantity, const char* price,
                     const QList<const char*>& taxes = {"0", "0", "0", "0"})
    {
        ASSERT_TRUE(cnn().Execute(
            QStringLiteral("INSERT INTO DVenta (Sys_GUID, FK_Venta_Detalle, IProducto, Cantidad, Precio, Impuesto1, "
                           "Impuesto2, Impuesto3, Impuesto4, XFacturar, XSalir, Status) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 2)"),
            {QStringLiteral("LINEA%1").arg(++m_lines), sale, product, quantity, QVariant::fromValue(money(price)),
             QVariant::fromValue(money(taxes.value(0))), QVariant::fromValue(money(taxes.value(1))),
             QVariant::fromValue(money(taxes.value(2))), QVariant::fromValue(money(taxes.value(3))), quantity}))
            << cnn().lastErrorText().toStdString();
    }
    // When the query gives no value the result is a raw -1, which a check for a normal amount
    // cannot mistake for a match.
    Currency moneyOf(const QString& sql, const QVariantList& values = {})
    {
        const std::optional<QVariant> v = cnn().scalar(sql, values);
        return v ? db::Field(QString(), db::adVariant, *v).asCurrency() : Currency::fromRaw(-1);
    }
    // Returns -1 when there is no value, so a missing row fails a comparison with 0 instead of
    // passing it. numberOf does the same.
    double real(const QString& sql, const QVariantList& values = {})
    {
        const std::optional<QVariant> v = cnn().scalar(sql, values);
        return v ? v->toDouble() : -1;
    }
    qint64 numberOf(const QString& sql, const QVariantList& values = {})
    {
        const std::optional<QVariant> v = cnn().scalar(sql, values);
        return v ? v->toLongLong() : -1;
    }

    testing_support::TemporaryFolders folders;
    // Declared before the rules, which are given its address: members are destroyed in reverse
    // order, so it outlives them.
    settings::NodeVars nodeVars;
    rulecore::cActions rules;
    // A sale of the restaurant's dining room, open, with no lines.
    qint64 sale = 0;

private:
    int m_sales = 0;
    int m_lines = 0;
};

} // namespace rules_tests
