// The table-record writer: one new row from a list of declared fields.
#include "framework/entities/TableRecordWriter.h"
#include "framework/testing/RestaurantDatabaseTest.h"

#include <gtest/gtest.h>

using entities::TableRecordWriter;

namespace {

// A writer is driven in a fixed order: fields are declared once, NewRecord starts a row, SetValue
// fills it and Save writes it. The tests then read the row back with SQL of their own, so a result
// does not rest on what the writer reports.
class TableRecordWriterDbTest : public testing_support::RestaurantDatabaseTest
{
protected:
    // A person writer with the declarations marketing uses.
    void declarePerson(TableRecordWriter& w)
    {
        // The arguments are name, kind, default and width. ASSERT_TRUE leaves a function by a
        // plain return, so this helper has to return void.
        ASSERT_TRUE(w.AddField(QStringLiteral("Nombre"), TableRecordWriter::Text, QString(), 50));
        ASSERT_TRUE(w.AddField(QStringLiteral("apellido1"), TableRecordWriter::Text, QString(), 50));
        // Nothing sets this field later, so a stored 'sin clave' can only come from this default.
        ASSERT_TRUE(w.AddField(QStringLiteral("AutoID"), TableRecordWriter::Text, QStringLiteral("sin clave"), 150));
        ASSERT_TRUE(w.AddField(QStringLiteral("ICategoria"), TableRecordWriter::Long, 0, 0));
        ASSERT_TRUE(w.AddField(QStringLiteral("ICiudad"), TableRecordWriter::Long, 0, 0));
    }
};

TEST_F(TableRecordWriterDbTest, ARowIsInsertedWithItsValuesBoundItsSystemColumnsAndItsNewKey)
{
    // The spelling varies between declaration, SetValue and query (persona and Persona, apellido1
    // and Apellido1), so names have to be matched without regard to case.
    TableRecordWriter w(QStringLiteral("persona"), &cnn());
    declarePerson(w);
    w.NewRecord();
    // The quotes and the second statement have to come back as plain text, which they do when the
    // value is bound and not pasted into the SQL.
    ASSERT_TRUE(w.SetValue(QStringLiteral("NOMBRE"), QStringLiteral("Eva'); DROP TABLE Persona; --")));
    ASSERT_TRUE(w.SetValue(QStringLiteral("Apellido1"), QStringLiteral("O'Brien")));
    ASSERT_TRUE(w.SetValue(QStringLiteral("ICategoria"), 1));
    ASSERT_TRUE(w.Save()) << w.LastError().toStdString();
    ASSERT_GT(w.NewKey(), 0);
    EXPECT_EQ(w.LastError(), QString());

    // The GUID and the two times differ from run to run, so the query reduces them to a length and
    // to a test for presence.
    const QStringList rows = testing_support::queryRows(
        cnn(), QStringLiteral("SELECT Nombre, Apellido1, ICategoria, ICiudad, LENGTH(Sys_GUID), "
                              "Sys_DTCreated IS NOT NULL, Sys_TimeStamp IS NOT NULL FROM Persona WHERE Sys_PK = ?"),
        {w.NewKey()});
    // A key of 0 in a referencing column is no reference (NULL), not a row 0.
    EXPECT_EQ(rows, QStringList{QStringLiteral("Eva'); DROP TABLE Persona; --|O'Brien|1|<NULL>|32|1|1")});

    // A second row of the same writer starts from the defaults again.
    w.NewRecord();
    // Only Nombre is set. Apellido1 must be saved as its empty default and not as the O'Brien of
    // the row before.
    ASSERT_TRUE(w.SetValue(QStringLiteral("Nombre"), QStringLiteral("Luis")));
    ASSERT_TRUE(w.Save()) << w.LastError().toStdString();
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Persona WHERE Nombre = 'Luis' AND Apellido1 = '' AND AutoID = 'sin clave'")).toInt(), 1);
}

// UF_ISource and FTReal are declared but not set, so they show the defaults of their kinds; the
// other three fields show a value that was given.
TEST_F(TableRecordWriterDbTest, EachKindWritesItsValueAndItsDefault)
{
    TableRecordWriter w(QStringLiteral("Proyecto"), &cnn());
    ASSERT_TRUE(w.AddField(QStringLiteral("Descripcion"), TableRecordWriter::Text, QString(), 100));
    ASSERT_TRUE(w.AddField(QStringLiteral("UF_monto"), TableRecordWriter::Amount, 0, 0));
    ASSERT_TRUE(w.AddField(QStringLiteral("UF_ISource"), TableRecordWriter::Long, 0, 0));
    ASSERT_TRUE(w.AddField(QStringLiteral("FInicio"), TableRecordWriter::DateTime, QVariant(), 0));
    ASSERT_TRUE(w.AddField(QStringLiteral("FTReal"), TableRecordWriter::DateTime, QVariant(), 0));
    w.NewRecord();
    w.SetValue(QStringLiteral("Descripcion"), QStringLiteral("Cocina"));
    w.SetValue(QStringLiteral("UF_monto"), 1234.5);
    w.SetValue(QStringLiteral("FInicio"), QDateTime(QDate(2026, 12, 30), QTime(9, 15)));
    // The save happens between this moment and the last check. One second of margin on either side
    // absorbs a difference in precision between the clock and the column.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    ASSERT_TRUE(w.Save()) << w.LastError().toStdString();
    const QStringList rows = testing_support::queryRows(
        cnn(), QStringLiteral("SELECT Descripcion, UF_monto, UF_ISource, FInicio FROM Proyecto WHERE Sys_PK = ?"),
        {w.NewKey()});
    ASSERT_EQ(rows.size(), 1);
    // The amount comes back with four decimals, so 1234.5 reads 1234.5000. This check and the next
    // together cover all four columns.
    EXPECT_TRUE(rows[0].startsWith(QStringLiteral("Cocina|1234.5000|"))) << rows[0].toStdString();
    // The unset Long is stored as 0 here, while the unset ICiudad of a person becomes NULL because
    // that column is a reference.
    EXPECT_TRUE(rows[0].endsWith(QStringLiteral("|0|2026-12-30T09:15:00.000"))) << rows[0].toStdString();
    // Kind 4 without a value: the time of the save.
    const QDateTime real = scalar(QStringLiteral("SELECT FTReal FROM Proyecto WHERE Sys_PK = ?"), {w.NewKey()}).toDateTime();
    EXPECT_GE(real, before);
    EXPECT_LE(real, QDateTime::currentDateTime().addSecs(1));
}

TEST_F(TableRecordWriterDbTest, WhatCannotBeWrittenIsRefusedWithItsReasonAndWritesNothing)
{
    // Taken before the refusals and compared after them, so rows already in the table do not
    // matter.
    const qint64 persons = count(QStringLiteral("Persona"));
    struct Case
    {
        const char* what;
        QString table;
        QString field;
        QVariant value;
        // 0 declares no width; the column's own limit of 50 then has to refuse the same 51
        // characters.
        int width;
        const char* error;
    };
    const QString longName(51, QLatin1Char('x'));
    const QList<Case> cases{
        {"a text over its declared width", QStringLiteral("Persona"), QStringLiteral("Nombre"), longName, 50,
         "El campo 'Nombre' de la tabla 'Persona' admite 50 caracteres y el valor tiene 51."},
        {"a text over its column without a width", QStringLiteral("Persona"), QStringLiteral("Nombre"), longName, 0,
         "El campo 'Nombre' de la tabla 'Persona' admite 50 caracteres y el valor tiene 51."},
        {"a table the schema does not have", QStringLiteral("Persona; DROP TABLE Persona"), QStringLiteral("Nombre"),
         QStringLiteral("Eva"), 50, "La tabla 'Persona; DROP TABLE Persona' no existe."},
        {"a field its table does not have", QStringLiteral("Persona"), QStringLiteral("Nombre) VALUES (1); --"),
         QStringLiteral("Eva"), 50, "El campo 'Nombre) VALUES (1); --' no existe en la tabla 'Persona'."},
        {"a system column", QStringLiteral("Persona"), QStringLiteral("sys_guid"), QStringLiteral("X"), 32,
         "El campo 'Sys_GUID' de la tabla 'Persona' lo escribe el sistema."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TableRecordWriter w(c.table, &cnn());
        // Declaring succeeds even for a table or field that does not exist; the refusal is
        // expected from Save.
        ASSERT_TRUE(w.AddField(c.field, TableRecordWriter::Text, QString(), c.width));
        w.NewRecord();
        w.SetValue(c.field, c.value);
        EXPECT_FALSE(w.Save());
        // The message uses the schema's spelling: sys_guid is declared and Sys_GUID is reported.
        EXPECT_EQ(w.LastError().toStdString(), c.error);
        EXPECT_EQ(w.NewKey(), 0);
    }
    EXPECT_EQ(count(QStringLiteral("Persona")), persons);

    // The engine's refusal comes back as the last error: Nombre is required.
    TableRecordWriter w(QStringLiteral("Persona"), &cnn());
    // Nombre is left undeclared, so the writer has nothing to object to and the INSERT itself
    // fails.
    ASSERT_TRUE(w.AddField(QStringLiteral("Apellido1"), TableRecordWriter::Text, QString(), 50));
    w.NewRecord();
    EXPECT_FALSE(w.Save());
    EXPECT_FALSE(w.LastError().isEmpty());

    // A name can be declared once, even if the second declaration asks for another kind.
    EXPECT_FALSE(w.AddField(QStringLiteral("Apellido1"), TableRecordWriter::Long));
    EXPECT_EQ(w.LastError().toStdString(), "El campo 'Apellido1' ya está declarado.");
    // Kind 5 is refused and leaves no field behind, which is why setting Apellido2 next fails as
    // undeclared.
    EXPECT_FALSE(w.AddField(QStringLiteral("Apellido2"), 5));
    EXPECT_FALSE(w.SetValue(QStringLiteral("Apellido2"), QStringLiteral("Ruiz")));
    EXPECT_EQ(w.LastError().toStdString(), "El campo 'Apellido2' no está declarado.");
    // A writer can be built without a connection; Save is what refuses.
    TableRecordWriter none(QStringLiteral("Persona"), nullptr);
    EXPECT_FALSE(none.Save());
    EXPECT_EQ(none.LastError().toStdString(), "No hay una conexión abierta a la base de datos.");
}

} // namespace
