/*
 * Fills the test database row by row and builds two ready scenarios, pizza() and pizzaSale(), from
 * the same small helpers. Tests choose the keys themselves, so they can name the same rows in
 * their expectations; variable() alone returns a key given by the database. Helpers that update a
 * product need product() to have inserted it first. Everything is written through run(), which
 * reports a failing statement with its SQL.
 */
#include "backoffice/costwise/tests/CostwiseFixture.h"

#include "framework/db/Connection.h"

namespace costwise_testing {

namespace {

// ASSERT_TRUE leaves only this function, which is why it returns void: the failure is recorded,
// but the calling helper and the test go on.
void run(db::Connection& cn, const QString& sql, const QVariantList& values)
{
    ASSERT_TRUE(cn.Execute(sql, values)) << sql.toStdString() << ": " << cn.lastErrorText().toStdString();
}

// Money is bound as Currency, whereas quantities and factors are bound as plain doubles.
QVariant amount(double value)
{
    return QVariant::fromValue(Currency::fromDouble(value));
}

} // namespace

void CostwiseDbTest::currency(qint64 key, const char* code, double rate)
{
    run(cnn(), QStringLiteral("INSERT INTO Divisa (Sys_PK, Codigo, Descripcion, TCambio) VALUES (?, ?, ?, ?)"),
        {key, QLatin1String(code), QLatin1String(code), amount(rate)});
}

// The code follows from the key (key 1 is "P1") and the unit is "kg" for every product. A currency
// key of 0 is stored as NULL, not as 0.
void CostwiseDbTest::product(qint64 key, const QString& description, int productClass, qint64 currencyKey,
                             double last, double average)
{
    run(cnn(),
        QStringLiteral("INSERT INTO Producto (Sys_PK, Codigo, Descripcion, IClase, IDivisa, Unidad, CostoUltimo, "
                       "CostoPromedio) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
        {key, QStringLiteral("P%1").arg(key), description, productClass,
         currencyKey > 0 ? QVariant(currencyKey) : QVariant(), QStringLiteral("kg"), amount(last),
         amount(average)});
}

// An UPDATE that matches no row still succeeds, so a recipe not yet inserted would go unnoticed
// here.
void CostwiseDbTest::recipeCosts(qint64 recipe, double indirect, double labour)
{
    run(cnn(), QStringLiteral("UPDATE Producto SET CIndirecto = ?, CManoObra = ? WHERE Sys_PK = ?"),
        {amount(indirect), amount(labour), recipe});
}

// The quantity is per unit of the recipe, and the element may itself be a recipe, which is how
// sub-recipes are nested.
void CostwiseDbTest::ingredient(qint64 recipe, qint64 element, double quantity)
{
    run(cnn(), QStringLiteral("INSERT INTO IEnsamble (FK_Producto_Elementos, Elemento, Cantidad) VALUES (?, ?, ?)"),
        {recipe, element, quantity});
}

void CostwiseDbTest::group(qint64 key, std::initializer_list<qint64> members)
{
    run(cnn(), QStringLiteral("INSERT INTO GrupoProductos (Sys_PK, Nombre) VALUES (?, ?)"),
        {key, QStringLiteral("Grupo %1").arg(key)});
    // An empty list leaves a group without members.
    for (qint64 member : members)
        run(cnn(), QStringLiteral("INSERT INTO GrupoProductos_Producto_ (IGrupos, IProductos) VALUES (?, ?)"),
            {key, member});
}

qint64 CostwiseDbTest::variable(qint64 recipe, qint64 groupKey, double factor, double maximum, double indirect,
                                double labour)
{
    run(cnn(),
        QStringLiteral("INSERT INTO IVariable (FK_Producto_IVariables, Descripcion, Grupo, Factor, Minimo, Maximo, "
                       "CIndirectoProm, CManoObraProm) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
        {recipe, QStringLiteral("Grupo"), groupKey, factor, 0, maximum, amount(indirect),
         amount(labour)});
    // Read straight after the insert, before another statement can change the connection's last
    // key.
    return cnn().lastInsertId();
}

void CostwiseDbTest::warehouse(qint64 key)
{
    run(cnn(), QStringLiteral("INSERT INTO Almacen (Sys_PK, Codigo, Descripcion) VALUES (?, ?, ?)"),
        {key, QStringLiteral("A%1").arg(key), QStringLiteral("Almacén %1").arg(key)});
}

void CostwiseDbTest::stock(qint64 productKey, qint64 warehouseKey, double quantity)
{
    run(cnn(),
        QStringLiteral("INSERT INTO Existencias (FK_Producto_IExistencias, IAlmacen, Existencia) VALUES (?, ?, ?)"),
        {productKey, warehouseKey, quantity});
}

// The total lives on the product and is not summed from the warehouse rows; a test sets each on
// its own, as with Queso's 50 in total and 0.5 in warehouse 1.
void CostwiseDbTest::totalStock(qint64 productKey, double quantity)
{
    run(cnn(), QStringLiteral("UPDATE Producto SET Existencia = ? WHERE Sys_PK = ?"), {quantity, productKey});
}

void CostwiseDbTest::sale(qint64 key)
{
    run(cnn(), QStringLiteral("INSERT INTO Venta (Sys_PK, Documento) VALUES (?, 6)"), {key});
}

void CostwiseDbTest::saleLine(qint64 saleKey, qint64 productKey, double quantity)
{
    run(cnn(), QStringLiteral("INSERT INTO DVenta (FK_Venta_Detalle, IProducto, Cantidad) VALUES (?, ?, ?)"),
        {saleKey, productKey, quantity});
}

void CostwiseDbTest::pizza()
{
    currency(1, "MXN", 1);
    currency(2, "USD", 2);
    product(1, QStringLiteral("A"), 1, 1, 1.50, 1.40);
    product(2, QStringLiteral("B"), 1, 1, 4.00, 3.00);
    // Pizza's own last and average costs stay 0, so a stored cost can only come from a re-costing.
    product(30, QStringLiteral("Pizza"), 2, 2);
    ingredient(30, 1, 3);
    ingredient(30, 2, 1);
    recipeCosts(30, 0.50, 0.25);
}

void CostwiseDbTest::pizzaSale()
{
    currency(1, "MXN", 1);
    warehouse(1);
    product(1, QStringLiteral("Queso"), 1, 1, 10, 9);
    product(2, QStringLiteral("Harina"), 1, 1, 2, 1.5);
    product(3, QStringLiteral("Servilleta"), 3, 1, 1);
    product(40, QStringLiteral("Pizza"), 2, 1);
    product(41, QStringLiteral("Masa"), 2, 1, 3);
    ingredient(40, 1, 0.25);
    ingredient(40, 41, 0.5);
    ingredient(40, 3, 1);
    ingredient(41, 2, 0.6);
    ingredient(41, 3, 1);
    // Harina gets no row here, so its stock in the warehouse counts as 0 although its total is 20.
    stock(1, 1, 0.5);
    totalStock(1, 50);
    totalStock(2, 20);
    sale(500);
    saleLine(500, 40, 4);
}

QString CostwiseDbTest::amounts(qint64 key)
{
    return money(QStringLiteral("Producto"), QStringLiteral("CDirecto"), key).toString() + QLatin1Char('/')
           + money(QStringLiteral("Producto"), QStringLiteral("CostoUltimo"), key).toString();
}

Currency CostwiseDbTest::money(const QString& table, const QString& column, qint64 key)
{
    // Table and column names cannot be bound as parameters, so they go into the SQL text and have
    // to be fixed names; the key is bound.
    return Currency::fromVariant(scalar(QStringLiteral("SELECT %1 FROM %2 WHERE Sys_PK = ?").arg(column, table), {key}));
}

} // namespace costwise_testing
