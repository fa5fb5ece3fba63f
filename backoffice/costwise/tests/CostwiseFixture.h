#pragma once

#include "framework/core/Currency.h"
#include "framework/testing/TestDatabase.h"

#include <QString>

#include <initializer_list>

namespace costwise_testing {

// A database with what the costing library reads, each row put in by the
// test that needs it: currencies, products with their costs, recipes'
// ingredients and groups, stock, sales.
class CostwiseDbTest : public testing_support::DatabaseTest
{
protected:
    void currency(qint64 key, const char* code, double rate);
    // A product in a currency (0: none) with its last and average cost.
    void product(qint64 key, const QString& description, int productClass, qint64 currencyKey, double last = 0,
                 double average = 0);
    // A recipe's own indirect and labour costs.
    void recipeCosts(qint64 recipe, double indirect, double labour);
    void ingredient(qint64 recipe, qint64 element, double quantity);
    // A product group with its members.
    void group(qint64 key, std::initializer_list<qint64> members);
    // A variable group of a recipe on a product group, with its stored
    // indirect and labour averages; the IVariable row's key.
    qint64 variable(qint64 recipe, qint64 groupKey, double factor, double maximum, double indirect = 0,
                    double labour = 0);
    void warehouse(qint64 key);
    void stock(qint64 productKey, qint64 warehouseKey, double quantity);
    void totalStock(qint64 productKey, double quantity);
    void sale(qint64 key);
    void saleLine(qint64 saleKey, qint64 productKey, double quantity);

    // Divisa 1 at rate 1, 2 at rate 2; A (last 1.50, average 1.40) and B
    // (4.00, 3.00) in the base currency; Pizza (key 30) in currency 2 of 3
    // A and 1 B, indirect 0.50 and labour 0.25.
    void pizza();
    // Sale 500 of 4 pizzas (40); a pizza holds 0.25 kg of Queso (1: last
    // cost 10, average 9, total stock 50, 0.5 in warehouse 1) and 0.5 kg of
    // Masa (41, a recipe); a kg of Masa 0.6 kg of Harina (2: last cost 2,
    // total stock 20); both hold a servilleta (3, a concept, class 3).
    void pizzaSale();
    // A recipe's stored direct and last cost: "4.2500/5.0000".
    QString amounts(qint64 key);

    // A stored amount of a row.
    Currency money(const QString& table, const QString& column, qint64 key);
};

} // namespace costwise_testing
