/*
 * Runs the lint over schema descriptions held in memory; no database is opened. The suite's real
 * description must yield an empty problem list, and then a table of small descriptions is built,
 * linted and compared with the problem expected of each. A case pairs a function that fills an
 * empty Schema with a fragment of the Spanish message, so rewording a message in the lint means
 * changing the fragment here too.
 */
#include "framework/schema/Schema.h"

#include <gtest/gtest.h>

#include <functional>

using schema::OnDelete;
using schema::Schema;
using schema::Type;

namespace {

// One string for the whole list lets a case search all the problems at once and print them when it
// fails.
QString joined(const QStringList& problems)
{
    return problems.join(QStringLiteral("\n"));
}

TEST(SchemaLint, TheSuiteDescriptionHasNoFault)
{
    const QStringList problems = Schema::suite().lint();
    EXPECT_TRUE(problems.isEmpty()) << joined(problems).toStdString();
}

// Two small tables that reference each other as the suite's tables do.
void addParentAndChild(Schema& s)
{
    // The parent goes in first: a table that references one added after it is itself a fault, as a
    // case below shows.
    s.addTable(QStringLiteral("Padre")).systemColumns().text(QStringLiteral("Nombre"), 40).unique({QStringLiteral("Nombre")});
    s.addTable(QStringLiteral("Hijo"))
        .systemColumns()
        .column(QStringLiteral("IPadre"), Type::Long).notNull().references(QStringLiteral("Padre"), OnDelete::Cascade)
        .column(QStringLiteral("IOtro"), Type::Long).references(QStringLiteral("Padre"), OnDelete::SetNull)
        .index({QStringLiteral("IPadre")});
}

// Each case passes as soon as its fragment appears somewhere in the report, so a description may
// raise further problems unnoticed. Only the cases with an empty fragment demand a report with
// nothing in it.
TEST(SchemaLint, FindsEachFaultOfADescription)
{
    // One character over the limit; the case with names of exactly 64 characters holds the other
    // side of the boundary.
    const QString long65 = QString(65, QLatin1Char('x'));
    const struct
    {
        const char* fault;
        // std::function because each lambda has a type of its own and some capture long65 by
        // reference, which is sound as they run before this test returns.
        std::function<void(Schema&)> build;
        QString expected;  // a fragment of the problem reported; empty: none
    } cases[] = {
        {"clean", [](Schema& s) { addParentAndChild(s); }, {}},
        {"64 characters are allowed",
         [](Schema& s) { s.addTable(QString(64, QLatin1Char('t'))).key(QString(64, QLatin1Char('c'))); }, {}},
        {"long table name", [&](Schema& s) { s.addTable(long65).systemColumns(); }, QStringLiteral("pasa de 64")},
        {"long column name", [&](Schema& s) { s.addTable(QStringLiteral("T")).key(long65); }, QStringLiteral("pasa de 64")},
        {"long index name",
         [&](Schema& s) { s.addTable(QStringLiteral("T")).text(QString(60, QLatin1Char('c')), 5).index({QString(60, QLatin1Char('c'))}); },
         QStringLiteral("pasa de 64")},
        {"table twice, other case",
         [](Schema& s) {
             // The names differ only in case, so the lint must compare them without regard to it.
             // The problem is reported under the later name, CAJA.
             s.addTable(QStringLiteral("Caja")).systemColumns();
             s.addTable(QStringLiteral("CAJA")).systemColumns();
         },
         QStringLiteral("tabla CAJA: nombre repetido")},
        {"view named as a table",
         [](Schema& s) {
             // Tables and views share one set of names, so a view may not take a table's name even
             // in other case.
             s.addTable(QStringLiteral("Caja")).systemColumns();
             s.addView(QStringLiteral("caja"), QStringLiteral("SELECT 1"));
         },
         QStringLiteral("vista caja: nombre repetido")},
        {"column twice",
         [](Schema& s) { s.addTable(QStringLiteral("T")).systemColumns().text(QStringLiteral("sys_guid"), 32); },
         QStringLiteral("columna T.sys_guid: nombre repetido")},
        {"same index name from two tables",
         [](Schema& s) {
             // An index is named from its table and column joined by underscores: a_b with c and a
             // with b_c both give ix_a_b_c. The two tables are distinct, so the check has to span
             // the whole schema.
             s.addTable(QStringLiteral("a_b")).text(QStringLiteral("c"), 5).index({QStringLiteral("c")});
             s.addTable(QStringLiteral("a")).text(QStringLiteral("b_c"), 5).index({QStringLiteral("b_c")});
         },
         QStringLiteral("índice ix_a_b_c: nombre repetido")},
        {"text without size", [](Schema& s) { s.addTable(QStringLiteral("T")).column(QStringLiteral("Nota"), Type::Text); },
         QStringLiteral("texto sin tamaño")},
        {"index on an unknown column", [](Schema& s) { s.addTable(QStringLiteral("T")).systemColumns().index({QStringLiteral("Nada")}); },
         QStringLiteral("la columna Nada no existe")},
        {"index on a long text",
         [](Schema& s) { s.addTable(QStringLiteral("T")).column(QStringLiteral("Notas"), Type::LongText).index({QStringLiteral("Notas")}); },
         QStringLiteral("no tiene tamaño")},
        {"index key too wide",
         [](Schema& s) {
             // The width is counted in bytes, at four per character: 500 + 300 characters make
             // 3200 bytes, over 3072. At three bytes they would make 2400 and pass.
             s.addTable(QStringLiteral("T")).text(QStringLiteral("A"), 500).text(QStringLiteral("B"), 300).index({QStringLiteral("A"), QStringLiteral("B")});
         },
         QStringLiteral("pasa de 3072 bytes")},
        {"row too wide",
         [](Schema& s) {
             auto& t = s.addTable(QStringLiteral("T"));
             // Nine columns of 2000 characters at four bytes each make 72000 bytes, over 65535;
             // eight would make 64000 and fit.
             for (int i = 0; i < 9; ++i)
                 t.text(QStringLiteral("C%1").arg(i), 2000);
         },
         QStringLiteral("más de 65535 bytes")},
        {"two auto-numbered keys", [](Schema& s) { s.addTable(QStringLiteral("T")).systemColumns().key(QStringLiteral("Otra")); },
         QStringLiteral("más de una clave")},
        {"reference to an unknown table",
         [](Schema& s) { s.addTable(QStringLiteral("T")).column(QStringLiteral("IX"), Type::Long).references(QStringLiteral("Nada"), OnDelete::Restrict); },
         QStringLiteral("la tabla Nada no existe")},
        {"reference to a table created later",
         [](Schema& s) {
             // Padre does exist in the finished description, so this must be told apart from an
             // unknown table: the order of the addTable calls is the order of creation.
             s.addTable(QStringLiteral("T")).column(QStringLiteral("IP"), Type::Long).references(QStringLiteral("Padre"), OnDelete::Restrict);
             s.addTable(QStringLiteral("Padre")).systemColumns();
         },
         QStringLiteral("la tabla Padre se crea después")},
        {"reference to an unknown column",
         [](Schema& s) {
             s.addTable(QStringLiteral("Padre")).systemColumns();
             // The third argument names the column referenced; without it the reference goes to
             // Sys_PK, which would exist here.
             s.addTable(QStringLiteral("T")).column(QStringLiteral("IP"), Type::Long).references(QStringLiteral("Padre"), OnDelete::Cascade, QStringLiteral("Id"));
         },
         QStringLiteral("la columna Padre.Id no existe")},
        {"reference to a column that is not a key",
         [](Schema& s) {
             s.addTable(QStringLiteral("Padre")).systemColumns();
             // Guid has the type and size of Sys_GUID, which leaves the missing key on the target
             // as the fault.
             s.addTable(QStringLiteral("T")).text(QStringLiteral("Guid"), 32).references(QStringLiteral("Padre"), OnDelete::Cascade, QStringLiteral("Sys_GUID"));
         },
         QStringLiteral("no es una clave")},
        {"reference of another type",
         [](Schema& s) {
             s.addTable(QStringLiteral("Padre")).systemColumns();
             // A column that references the auto-numbered Sys_PK has to be Type::Long; Int is a
             // narrower type.
             s.addTable(QStringLiteral("T")).column(QStringLiteral("IP"), Type::Int).references(QStringLiteral("Padre"), OnDelete::Cascade);
         },
         QStringLiteral("el tipo no es el de Padre.Sys_PK")},
        {"set null on a column without nulls",
         [](Schema& s) {
             s.addTable(QStringLiteral("Padre")).systemColumns();
             // Deleting the parent would have to write a null into a column that refuses it.
             s.addTable(QStringLiteral("T")).column(QStringLiteral("IP"), Type::Long).notNull().references(QStringLiteral("Padre"), OnDelete::SetNull);
         },
         QStringLiteral("no admite nulos")},
        {"same constraint name twice",
         [](Schema& s) {
             s.addTable(QStringLiteral("Padre")).systemColumns();
             // Constraint names are built like index names: T_a with b and T with a_b both become
             // fk_T_a_b, again from two different tables.
             s.addTable(QStringLiteral("T_a")).column(QStringLiteral("b"), Type::Long).references(QStringLiteral("Padre"), OnDelete::Cascade);
             s.addTable(QStringLiteral("T")).column(QStringLiteral("a_b"), Type::Long).references(QStringLiteral("Padre"), OnDelete::Cascade);
         },
         QStringLiteral("restricción fk_T_a_b: nombre repetido")},
    };
    for (const auto& c : cases) {
        // A new Schema for each case, so that names such as T and Padre can be used again without
        // counting as repeated.
        Schema s;
        c.build(s);
        const QStringList problems = s.lint();
        if (c.expected.isEmpty()) {
            EXPECT_TRUE(problems.isEmpty()) << c.fault << ":\n" << joined(problems).toStdString();
        } else {
            EXPECT_TRUE(joined(problems).contains(c.expected))
                << c.fault << ": expected \"" << c.expected.toStdString() << "\" in:\n" << joined(problems).toStdString();
        }
    }
}

} // namespace
