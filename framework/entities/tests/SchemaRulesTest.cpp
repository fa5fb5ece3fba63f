/*
 * Guards the database schema from two sides: the schema as declared in memory, and the way a real
 * database reacts to statements. The first two tests walk schema::Schema::suite() without a
 * connection and check names, references and indexes. The database test runs plain SQL against a
 * prepared sample restaurant and compares acceptance or refusal with what is expected, so foreign
 * keys, unique indexes and delete rules are tested where they take effect. Its cases share one
 * database and run in the listed order, so what an accepted statement changes is there for the
 * next ones.
 */
#include "framework/entities/SampleRestaurant.h"

#include "framework/schema/Schema.h"
#include "framework/testing/RestaurantDatabaseTest.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// The framework tables hold the columns the screens and rules name, and
// each reference points where it should.
TEST(FrameworkTables, HoldTheNamedColumnsAndReferences)
{
    // One entry per table: the columns that must exist and, listed apart, the columns that must be
    // foreign keys, with the table they lead to. For example, AplicadoA under Venta must refer
    // back to Venta itself. An empty reference list means that no reference is checked, not that
    // the table has none.
    const struct
    {
        const char* table;
        QStringList columns;
        QList<QPair<const char*, const char*>> references; // column, table
    } cases[] = {
        {"Venta",
         {"Documento", "Fecha", "Referencia", "tlvnMesa", "TlvnPersonas", "TlvnNota", "Notas", "Subtotal", "Descuento1",
          "Descuento2", "Impuesto1", "Impuesto4", "ImporteAdicional", "StatusAdministrativo", "StatusFinanciero",
          "StatusFacturacion", "StatusEntrega", "FormaPago", "uf_FechaCFD", "TipoCambio"},
         {{"IFolio", "FoliosDocumentos"}, {"ICliente", "Cliente"}, {"IAgente", "Agente"}, {"ICConsumo", "CConsumo"},
          {"ICaja", "Caja"}, {"ICorte", "Corte"}, {"IMovCaja", "MovCaja"}, {"IRepartidor", "Repartidor"},
          {"IDivisa", "Divisa"}, {"AplicadoA", "Venta"}}},
        {"DVenta",
         {"Cantidad", "Precio", "Descuento1", "Descuento2", "Impuesto1", "Impuesto4", "Notas", "XSalir", "XFacturar",
          "Status", "Unidad", "Factor"},
         {{"FK_Venta_Detalle", "Venta"}, {"IProducto", "Producto"}, {"Documento", "Venta"}, {"IAlmacen", "Almacen"},
          {"ICConsumo", "CConsumo"}}},
        {"Orden",
         {"TipoCambio", "Notas", "Referencia", "Status", "Importe", "D1", "D2", "TiempoServicio", "cDirecto",
          "cIndirecto", "cManoObra", "cMaquinaria"},
         {{"IVenta", "Venta"}, {"IAgente", "Agente"}, {"ICProduccion", "CProduccion"}, {"ICConsumo", "CConsumo"},
          {"IDivisa", "Divisa"}}},
        {"DOrden", {"Cantidad", "Precio", "D1", "D2", "Especificaciones", "TiempoServicio", "TipoCambio", "cDirecto"},
         {{"FK_Orden_Detalle", "Orden"}, {"IProducto", "Producto"}, {"IDivisa", "Divisa"}}},
        {"DAdicionales", {"Cantidad", "Precio", "Notas", "cMaquinaria"},
         {{"FK_DOrden_Adicionales", "DOrden"}, {"IProducto", "Producto"}}},
        {"DAdic2", {"Cantidad", "Precio", "Notas", "cDirecto"},
         {{"FK_DAdicionales_IAdicionales", "DAdicionales"}, {"IProducto", "Producto"}}},
        {"DCantidades", {"Cantidad"}, {{"FK_DOrden_CantidadesVariadas", "DOrden"}, {"IProducto", "Producto"}}},
        {"MovCaja", {"Efectivo", "Tarjetas", "Vales", "Cheques", "Depositos"}, {{"ICorte", "Corte"}}},
        {"BlockDocumentos", {"Serie", "Documento", "Activo", "fiscal", "FolioActual"}, {}},
        {"FoliosDocumentos", {"Folio"}, {{"Block", "BlockDocumentos"}}},
        {"Corte", {"FApertura", "FCierre", "Cerrado"}, {{"ICajero", "Cajero"}, {"ICaja", "Caja"}}},
        {"Caja", {"Descripcion"}, {{"CentroConsumo", "CConsumo"}}},
        {"ut_TvCancel", {"IOrden", "Fecha", "Hora", "Usuario", "Notas", "Detalle"}, {{"IVenta", "Venta"}}},
        {"Producto",
         {"Codigo", "CodBar1", "CodBar2", "CodBar3", "Descripcion", "IClase", "ITipo", "Unidad", "UnidadE", "FactorB",
          "CostoUltimo", "CostoPromedio", "MetodoValuacion", "Precio5", "Utilidad5", "PrecioAdicional5", "lim5",
          "flagLimites", "ValorExtra4", "IndicadorB", "uf_inhabilitado", "uf_solicitarcantidad", "Comision5", "PPuntos"},
         {{"ILinea", "Linea"}, {"IMarca", "Marca"}, {"IDivisa", "Divisa"}, {"IDepartamento", "Departamento"},
          {"Impuestos", "cfgImpuesto"}, {"Proveedor3", "Proveedor"}}},
        {"IEnsamble", {"Cantidad", "CantDemasiado", "CantMucho", "CantPoco", "Omitible"},
         {{"FK_Producto_Elementos", "Producto"}, {"Elemento", "Producto"}, {"Reemplazo", "Producto"}}},
        {"IVariable", {"Descripcion", "Factor", "Minimo", "Maximo", "PAdicional", "CMaquinariaProm"},
         {{"FK_Producto_IVariables", "Producto"}, {"Grupo", "GrupoProductos"}}},
        {"Existencias", {"Existencia"}, {{"FK_Producto_IExistencias", "Producto"}, {"IAlmacen", "Almacen"}}},
        {"CConsumo", {"Descripcion", "Precio", "uf_inhabilitado"},
         {{"IAlmacen", "Almacen"}, {"uf_grupoprod", "GrupoProductos"}}},
        {"CProduccion", {"Codigo", "Descripcion"}, {{"AlmacenMP", "Almacen"}, {"AlmacenPT", "Almacen"}}},
        {"CConsumo_CProduccion_", {}, {{"IConsumo", "CConsumo"}, {"ICProduccion", "CProduccion"}}},
        {"CProduccion_Producto_", {}, {{"ICentrosProduccion", "CProduccion"}, {"IProductos", "Producto"}}},
        {"GrupoProductos_Producto_", {}, {{"IGrupos", "GrupoProductos"}, {"IProductos", "Producto"}}},
        {"Agente", {"Codigo", "Nombre", "PComision", "Telefono", "eMail", "Notas", "CodNomina", "uf_Capitan"},
         {{"IDomicilio", "Domicilio"}, {"UF_IUser", "TUser"}}},
        {"Cliente", {"Codigo", "Nombre", "RFC", "Telefonos", "Descuento", "Precio", "Uf_Sys_Baja"},
         {{"Domicilio1", "Domicilio"}, {"IDivisa", "Divisa"}, {"Tipo", "TipoCliente"}}},
        {"DCardex", {"Abonos"}, {{"FK_Cardex_Movimientos", "Cardex"}, {"IProducto", "Producto"}}},
        {"Linea", {"Codigo", "Descripcion", "Color", "Visible", "Clase", "uf_indicaciones"}, {}},
        {"cfgImpuesto", {"I1Venta", "I2Venta", "I3Venta", "I4Venta", "Nombre"}, {}},
        {"Divisa", {"Codigo", "TCambio", "Descripcion"}, {}},
        {"utdbaccessinfo", {"server", "userid", "pwd", "db", "notas", "id", "authmode", "persistsecurity"}, {}},
        {"ut_CFDInfo", {"uf_noCertificado", "uf_Certificado", "uf_LlavePrivada", "uf_PFX"}, {}},
    };
    const schema::Schema& s = schema::Schema::suite();
    for (const auto& c : cases) {
        const schema::Table* t = s.findTable(QLatin1String(c.table));
        // A missing table ends the whole test, since the checks below go through the pointer;
        // tables later in the list are then not looked at.
        ASSERT_NE(t, nullptr) << c.table;
        // The name is compared again after the lookup, so a lookup that ignores case could not
        // hide a different spelling.
        EXPECT_EQ(t->name(), QLatin1String(c.table)) << "the table's case";
        for (const QString& column : c.columns) {
            const schema::Column* found = t->findColumn(column);
            ASSERT_NE(found, nullptr) << c.table << "." << column.toStdString();
            EXPECT_EQ(found->name, column) << "the column's case";
        }
        for (const auto& [column, target] : c.references) {
            const schema::Column* found = t->findColumn(QLatin1String(column));
            ASSERT_NE(found, nullptr) << c.table << "." << column;
            // A column can exist without being a reference, so the optional must hold a value
            // before its table is read. A plain column fails here.
            ASSERT_TRUE(found->references.has_value()) << c.table << "." << column;
            EXPECT_EQ(found->references->table, QLatin1String(target)) << c.table << "." << column;
        }
    }
}

// Deletes and lookups through a reference column find its rows by an
// index: every foreign-key column leads one; and every table that an entity
// re-reads by GUID keeps the GUID unique.
TEST(FrameworkTables, EveryReferenceIsIndexedAndEveryGuidUnique)
{
    // Runs over the whole declared schema instead of a list, so a table added later is held to
    // both rules without a change here.
    for (const schema::Table& t : schema::Schema::suite().tables()) {
        for (const schema::Column& c : t.columns()) {
            if (!c.references)
                continue;
            // The first column of an index is what counts, because a composite index serves a
            // search on its leading column. An index on IProducto and then IAlmacen would satisfy
            // IProducto but not IAlmacen. first() needs a non-empty list, so an index must declare
            // at least one column.
            const bool indexed = std::any_of(t.indexes().begin(), t.indexes().end(), [&c](const schema::Index& ix) {
                return ix.columns.first().compare(c.name, Qt::CaseInsensitive) == 0;
            });
            EXPECT_TRUE(indexed) << t.name().toStdString() << "." << c.name.toStdString();
        }
        // A table without a Sys_GUID column is exempt from the second rule; its references have
        // already been checked above.
        if (!t.findColumn(QStringLiteral("Sys_GUID")))
            continue;
        // The index must consist of Sys_GUID alone. A unique index over Sys_GUID and a second
        // column would still let the same GUID in twice with different partners.
        const bool unique = std::any_of(t.indexes().begin(), t.indexes().end(), [](const schema::Index& ix) {
            return ix.unique && ix.columns == QStringList{QStringLiteral("Sys_GUID")};
        });
        EXPECT_TRUE(unique) << t.name().toStdString();
    }
}

// Adds to the sample restaurant the rows the rules act on: a sale and an order that both have a
// line of product 11, a used folio, and a product that serves as a replacement in a recipe.
class SchemaRulesDbTest : public testing_support::RestaurantDatabaseTest
{
protected:
    void SetUp() override
    {
        RestaurantDatabaseTest::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        // Parents go in before the rows that refer to them, since the foreign keys are in force.
        // Keys are given outright so that later statements and the cases can name them, such as
        // sale 1 and order 1.
        ASSERT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO Venta (Sys_PK, Documento, StatusAdministrativo) VALUES (1, 6, 1)")));
        ASSERT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO DVenta (FK_Venta_Detalle, IProducto, Cantidad) VALUES (1, 11, 1)")));
        ASSERT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO Orden (Sys_PK, IVenta, Status) VALUES (1, 1, 0)")));
        ASSERT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO DOrden (Sys_PK, FK_Orden_Detalle, IProducto, Cantidad) VALUES (1, 1, 11, 1)")));
        // Uses up number 1 in Block 1. The cases insert 1 again in Block 1, which must fail, and
        // in Block 2, which must work.
        ASSERT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO FoliosDocumentos (Block, Folio) VALUES (1, 1)")));
        // Product 30 is new, so the single tie to it is the Reemplazo set by the next statement.
        // Its deletion therefore tests the rule for that column and no other.
        ASSERT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO Producto (Sys_PK, Codigo) VALUES (30, 'CEBOLLIN')")));
        ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE IEnsamble SET Reemplazo = 30 WHERE FK_Producto_Elementos = 11 AND Elemento = 5")));
    }
};

// Nothing here names an engine: the test speaks to whatever cnn() is connected to, so the
// statements have to stay in SQL that both engines accept.
TEST_F(SchemaRulesDbTest, BothEnginesKeepTheSameRules)
{
    // The order matters: product 11 is refused for deletion while the sale and the order still use
    // it, so deleting the sale stands last. The codes in lower case must collide with the sample's
    // TACO-RES and M01, while two empty bar codes must not collide. The GUID case inserts two rows
    // in one statement, so the clash is between the new rows themselves.
    const struct
    {
        const char* rule;
        const char* sql;
        bool accepted;
        // Left empty for cases with nothing to look at afterwards. The lambdas capture this
        // because count() belongs to the fixture.
        std::function<void()> check; // after the statement
    } cases[] = {
        {"a line of a sale that does not exist", "INSERT INTO DVenta (FK_Venta_Detalle, IProducto) VALUES (99, 11)", false, {}},
        {"a sale of a customer that does not exist", "INSERT INTO Venta (Documento, ICliente) VALUES (6, 99)", false, {}},
        {"a product that was sold is kept", "DELETE FROM Producto WHERE Sys_PK = 11", false, {}},
        {"a raw material in a recipe is kept", "DELETE FROM Producto WHERE Sys_PK = 1", false, {}},
        {"a product code twice, in another case", "INSERT INTO Producto (Codigo) VALUES ('taco-res')", false, {}},
        {"a GUID twice",
         "INSERT INTO Divisa (Codigo, Sys_GUID) VALUES ('A', 'G1'), ('B', 'G1')", false, {}},
        {"a folio twice in a series", "INSERT INTO FoliosDocumentos (Block, Folio) VALUES (1, 1)", false, {}},
        {"the same folio number in another series", "INSERT INTO FoliosDocumentos (Block, Folio) VALUES (2, 1)", true, {}},
        {"a waiter code twice", "INSERT INTO Agente (Codigo) VALUES ('m01')", false, {}},
        {"empty bar codes repeat", "UPDATE Producto SET CodBar1 = '' WHERE Sys_PK IN (19, 20)", true, {}},
        {"a replacement that goes leaves the recipe row without one", "DELETE FROM Producto WHERE Sys_PK = 30", true,
         [this] {
             // The five recipe rows must stay. A cascading delete would leave 4, and a restricting
             // one would have refused the statement.
             EXPECT_EQ(count(QStringLiteral("IEnsamble"), QStringLiteral("FK_Producto_Elementos = 11")), 5);
             // The row of ingredient 5 held 30 before; its reference must now be null instead of
             // naming a product that is gone.
             EXPECT_EQ(count(QStringLiteral("IEnsamble"), QStringLiteral("Reemplazo IS NULL AND Elemento = 5")), 1);
         }},
        {"deleting a sale takes its lines and its orders' trees", "DELETE FROM Venta WHERE Sys_PK = 1", true,
         [this] {
             // The statement names none of these tables. DVenta and Orden go with the sale, and
             // DOrden goes with its order, two steps away from the deleted row.
             EXPECT_EQ(count(QStringLiteral("DVenta")), 0);
             EXPECT_EQ(count(QStringLiteral("Orden")), 0);
             EXPECT_EQ(count(QStringLiteral("DOrden")), 0);
         }},
    };
    for (const auto& c : cases) {
        const bool done = cnn().Execute(QString::fromUtf8(c.sql));
        // EXPECT rather than ASSERT, so one broken rule does not hide the results of the cases
        // after it. The message adds the connection's error text, which explains an unexpected
        // refusal.
        EXPECT_EQ(done, c.accepted) << c.rule << ": " << cnn().lastErrorText().toStdString();
        // An empty std::function tests as false, and calling it would throw
        // std::bad_function_call. The check runs right after its statement, before the next case
        // changes the rows.
        if (c.check)
            c.check();
    }
}

} // namespace
