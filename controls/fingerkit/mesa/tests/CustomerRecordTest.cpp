/*
 * Checks customer validation, storing, loading and automatic codes against a sample database, up
 * to twenty terminals saving at the same moment. Tests start from complete(), a set of entries
 * that passes validation, and change only what they are about. Database tests then save through a
 * CustomerRecord and read the rows back with SQL, so that they judge what was stored and not what
 * the record reports. The recurring rule is that a customer, its address and its automatic code
 * are stored together or not at all.
 */
#include "controls/fingerkit/mesa/AutoCodigo.h"
#include "controls/fingerkit/mesa/CustomerRecord.h"
#include "controls/fingerkit/mesa/tests/MesaData.h"
#include "framework/db/Transaction.h"

#include <gtest/gtest.h>

#include <QMutex>
#include <QSet>

using namespace fingerkit::mesa;

namespace {

// Gives entries that pass validation as they stand. Most texts carry blanks at both ends on
// purpose, so that the storing test can tell which columns are trimmed.
CustomerEntries complete()
{
    CustomerEntries e;
    e.telefono = QStringLiteral(" 5551234 ");
    e.nombre = QStringLiteral(" Rosa Méndez ");
    e.direccion = QStringLiteral(" Hidalgo 45 ");
    e.referencia = QStringLiteral(" entre Morelos y Juárez ");
    e.colonia = QStringLiteral(" Centro ");
    e.codPos = QStringLiteral("44100");
    e.eMail = QStringLiteral(" rosa@example.com ");
    e.rfc = QStringLiteral(" MERR800101AB1 ");
    e.curp = QStringLiteral("CURP1");
    e.ciudad = 2;
    e.tipo = 1;
    e.codigo = QStringLiteral("<A>");
    e.telAlterno = QStringLiteral(" 3300001111 ");
    e.notasCliente = QStringLiteral(" Prefiere terraza ");
    return e;
}

// Adds one code generator, bound to the fixture's connection, to the sample customers 10 and 11.
// Saves within a test share it, so consecutive automatic codes can be compared.
class CustomerRecordDbTest : public mesa_test::CustomersFixture
{
protected:
    void SetUp() override
    {
        CustomersFixture::SetUp();
        // A fatal assertion in the base SetUp() only leaves that function; without this check the
        // code below would run on a connection that may not be open.
        if (HasFatalFailure())
            return;
        codes = std::make_unique<AutoCodigo>();
        codes->setConnection(&cnn());
    }

    // Saves through a fresh record each time, as a new customer in currency 1, so nothing carries
    // over from an earlier save. The key is copied out even when the save fails.
    bool saveNew(const CustomerEntries& e, CustomerProblem* problem, qint64* key = nullptr)
    {
        CustomerRecord record(&cnn(), codes.get());
        const bool ok = record.save(e, true, 1, problem);
        if (key)
            *key = record.key();
        return ok;
    }

    std::unique_ptr<AutoCodigo> codes;
};

TEST(ValidateCustomer, ProblemsInThePagesOrder)
{
    struct Case
    {
        const char* name;
        std::function<void(CustomerEntries&)> change;
        const char* message;
        int tab;
        const char* field;
        ui::Icon icon;
    };
    // Each case spoils the valid entries in one respect, apart from the last, which spoils two to
    // pin the order. The RFC cases cover length and date: MERR8001 has 8 characters, while
    // MERR801301AB1 has the right 13 but its date part 801301 names month 13.
    const Case cases[] = {
        {"no phone", [](CustomerEntries& e) { e.telefono = QStringLiteral("  "); },
         "Proporcione el número telefónico del cliente.", 0, "txtTel1", ui::Icon::Information},
        {"no name", [](CustomerEntries& e) { e.nombre.clear(); }, "Proporcione el nombre del cliente.", 0, "txtNombre",
         ui::Icon::Information},
        {"no street", [](CustomerEntries& e) { e.direccion = QStringLiteral(" "); }, "Proporcione una dirección.", 0,
         "txtDir", ui::Icon::Information},
        {"no colonia", [](CustomerEntries& e) { e.colonia.clear(); }, "Proporcione la colonia.", 0, "txtCol",
         ui::Icon::Information},
        {"no code", [](CustomerEntries& e) { e.codigo = QStringLiteral("   "); }, "Proporcione el código del cliente.",
         1, "txtCodigo", ui::Icon::None},
        {"invoicing without RFC",
         [](CustomerEntries& e) {
             // Invoicing is what makes the RFC compulsory; the same blank RFC passes further down
             // without it.
             e.facturar = true;
             e.rfc.clear();
         },
         "Proporcione el RFC del cliente.", 0, "txtRFC", ui::Icon::Information},
        {"an RFC too short", [](CustomerEntries& e) { e.rfc = QStringLiteral("MERR8001"); },
         "El RFC «MERR8001» no es válido: escriba 12 o 13 caracteres", 0, "txtRFC", ui::Icon::Information},
        {"an RFC with no date", [](CustomerEntries& e) { e.rfc = QStringLiteral("MERR801301AB1"); },
         "El RFC «MERR801301AB1» no es válido", 0, "txtRFC", ui::Icon::Information},
        {"no type", [](CustomerEntries& e) { e.tipo = 0; }, "Seleccione un tipo de cliente.", 1, "cmbTCliente",
         ui::Icon::Information},
        {"name and phone both missing: phone first",
         [](CustomerEntries& e) {
             e.nombre.clear();
             e.telefono.clear();
         },
         "Proporcione el número telefónico del cliente.", 0, "txtTel1", ui::Icon::Information},
    };
    for (const Case& c : cases) {
        CustomerEntries e = complete();
        c.change(e);
        const std::optional<CustomerProblem> p = validateCustomer(e);
        // Fatal because the lines below dereference the result.
        ASSERT_TRUE(p.has_value()) << c.name;
        // Only the start is compared, since the messages about a malformed RFC go on after the
        // part listed here.
        EXPECT_TRUE(p->text.startsWith(QString::fromUtf8(c.message))) << c.name << ": " << p->text.toStdString();
        EXPECT_EQ(p->tab, c.tab) << c.name;
        EXPECT_EQ(p->field, QString::fromLatin1(c.field)) << c.name;
        EXPECT_EQ(p->icon, c.icon) << c.name;
    }
    CustomerEntries noRfc = complete();
    noRfc.rfc.clear();
    EXPECT_FALSE(validateCustomer(noRfc).has_value()) << "a blank RFC passes without invoicing";
    // A company's 12 characters and the generic RFC have the form.
    for (const char* rfc : {"ABC800101AB1", "XAXX010101000", "xexx010101000"}) {
        // The lower-case xexx010101000 in the list shows that the form check ignores case.
        CustomerEntries formed = complete();
        formed.rfc = QString::fromLatin1(rfc);
        EXPECT_FALSE(validateCustomer(formed).has_value()) << rfc;
    }
}

TEST_F(CustomerRecordDbTest, ANewCustomerIsStoredWithItsAddressAndAnAutomaticCode)
{
    CustomerProblem problem;
    qint64 key = 0;
    ASSERT_TRUE(saveNew(complete(), &problem, &key)) << problem.text.toStdString();
    ASSERT_GT(key, 0);
    // The inner join on Domicilio1 gives a row only if the customer really points at its address,
    // so a missing link fails the test as well.
    auto rs = cnn().OpenRecordset(
        QStringLiteral("SELECT Cliente.Codigo, Cliente.Nombre, Cliente.RFC, Cliente.CURP, Cliente.eMail, "
                       "Cliente.Telefonos, Cliente.Notas, Cliente.IDivisa, Cliente.Tipo, Cliente.Estatus, "
                       "Domicilio.Telefonos AS Tel, Domicilio.Direccion, Domicilio.Notas AS Ref, Domicilio.Colonia, "
                       "Domicilio.CodPos, Domicilio.ICiudad FROM Cliente JOIN Domicilio ON Cliente.Domicilio1 = "
                       "Domicilio.Sys_PK WHERE Cliente.Sys_PK = ?"),
        {key});
    ASSERT_TRUE(rs && rs->hasRow());
    // The "<A>" in the entries was replaced by the prefix GEN and the counter's first number,
    // padded to five digits.
    EXPECT_EQ(rs->value("Codigo").toString(), QStringLiteral("GEN00001"));
    EXPECT_EQ(rs->value("Nombre").toString(), QStringLiteral(" Rosa Méndez ")) << "the name keeps its blanks";
    EXPECT_EQ(rs->value("RFC").toString(), QStringLiteral("MERR800101AB1"));
    EXPECT_EQ(rs->value("CURP").toString(), QStringLiteral("CURP1"));
    EXPECT_EQ(rs->value("eMail").toString(), QStringLiteral("rosa@example.com"));
    // The two phones go to different tables: telAlterno to the customer's own row, and telefono to
    // the address row, read below as Tel.
    EXPECT_EQ(rs->value("Telefonos").toString(), QStringLiteral("3300001111"));
    EXPECT_EQ(rs->value("Notas").toString(), QStringLiteral("Prefiere terraza"));
    EXPECT_EQ(rs->value("IDivisa").toLongLong(), 1);
    EXPECT_EQ(rs->value("Tipo").toLongLong(), 1);
    EXPECT_EQ(rs->value("Estatus").toLongLong(), 1);
    EXPECT_EQ(rs->value("Tel").toString(), QStringLiteral("5551234"));
    EXPECT_EQ(rs->value("Direccion").toString(), QStringLiteral("Hidalgo 45"));
    EXPECT_EQ(rs->value("Ref").toString(), QStringLiteral("entre Morelos y Juárez"));
    EXPECT_EQ(rs->value("Colonia").toString(), QStringLiteral("Centro"));
    EXPECT_EQ(rs->value("CodPos").toString(), QStringLiteral("44100"));
    EXPECT_EQ(rs->value("ICiudad").toLongLong(), 2);
}

TEST_F(CustomerRecordDbTest, EveryWayOfAskingForAnAutomaticCodeGetsTheNextFreeOne)
{
    // A code typed by hand that the counter would give next is skipped.
    mesa_test::addCustomer(cnn(), mesa_test::CustomerRow{12, "GEN00002", "A mano", "", "", "", "", "", 0});
    // Upper case, lower case and surrounding blanks must all count as a request for an automatic
    // code.
    const char* asks[] = {"<A>", "<a>", "  <a>  "};
    QStringList got;
    for (const char* ask : asks) {
        CustomerEntries e = complete();
        e.codigo = QString::fromUtf8(ask);
        CustomerProblem problem;
        qint64 key = 0;
        ASSERT_TRUE(saveNew(e, &problem, &key)) << ask << ": " << problem.text.toStdString();
        got << scalar(QStringLiteral("SELECT Codigo FROM Cliente WHERE Sys_PK = ?"), {key}).toString();
    }
    // The first save takes 1. The second would get 2, but GEN00002 is in use, so it moves on to 3,
    // and the third gets 4.
    EXPECT_EQ(got, QStringList({"GEN00001", "GEN00003", "GEN00004"}));
    // The marker must be the whole text; with anything after it, the code counts as typed by hand.
    EXPECT_FALSE(asksAutomaticCode(QStringLiteral("<A>x")));
}

TEST_F(CustomerRecordDbTest, ATypedCodeInUseIsRefusedAndNothingIsStored)
{
    const qint64 customers = count(QStringLiteral("Cliente"));
    const qint64 addresses = count(QStringLiteral("Domicilio"));
    // "c010 " must collide with the stored C010, so the comparison ignores case and outer blanks.
    for (const char* code : {"C010", "c010 ", "PUBGEN"}) {
        CustomerEntries e = complete();
        e.codigo = QString::fromUtf8(code);
        CustomerProblem problem;
        EXPECT_FALSE(saveNew(e, &problem)) << code;
        EXPECT_EQ(problem.text, QStringLiteral("Ya existe un cliente con el código indicado.")) << code;
        EXPECT_EQ(problem.tab, 1);
    }
    // Both tables are counted, because an address left behind by a refused customer would not show
    // in Cliente.
    EXPECT_EQ(count(QStringLiteral("Cliente")), customers);
    EXPECT_EQ(count(QStringLiteral("Domicilio")), addresses);
    CustomerEntries fresh = complete();
    fresh.codigo = QStringLiteral(" C099 ");
    CustomerProblem problem;
    qint64 key = 0;
    ASSERT_TRUE(saveNew(fresh, &problem, &key)) << problem.text.toStdString();
    EXPECT_EQ(scalar(QStringLiteral("SELECT Codigo FROM Cliente WHERE Sys_PK = ?"), {key}).toString(),
              QStringLiteral("C099"));
}

TEST_F(CustomerRecordDbTest, APhoneAnotherCustomerHasIsAccepted)
{
    CustomerEntries e = complete();
    e.telefono = QStringLiteral("3312345678");
    CustomerProblem problem;
    EXPECT_TRUE(saveNew(e, &problem)) << problem.text.toStdString();
    // Customer 10 already has this phone, so two address rows carry it after the save; phones,
    // unlike codes, need not be unique.
    EXPECT_EQ(count(QStringLiteral("Domicilio"), QStringLiteral("Telefonos = ?"), {QStringLiteral("3312345678")}), 2);
}

TEST_F(CustomerRecordDbTest, AFailedCustomerRowTakesItsAddressAndCodeBackWithIt)
{
    const qint64 addresses = count(QStringLiteral("Domicilio"));
    CustomerEntries e = complete();
    // The name is not blank and so passes validation; the failure comes only when the database
    // refuses the row, after the save has begun.
    e.nombre = QString(151, QLatin1Char('x'));  // longer than the column
    CustomerRecord record(&cnn(), codes.get());
    CustomerProblem problem;
    EXPECT_FALSE(record.save(e, true, 1, &problem));
    EXPECT_TRUE(problem.text.startsWith(QStringLiteral("Error al guardar cliente. "))) << problem.text.toStdString();
    EXPECT_EQ(count(QStringLiteral("Domicilio")), addresses);
    // Siguiente holds the next number to give out, so 1 means that GEN00001 is still free.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Siguiente FROM AutoCodigo WHERE Entidad = 'Cliente' AND Prefijo = 'GEN'"))
                  .toLongLong(),
              1)
        << "the number taken goes back with the rollback";
    // A transaction left open would swallow later work on this connection.
    EXPECT_EQ(cnn().transactionLevel(), 0);

    // Mended on the same page, the next save stores both rows.
    e.nombre = QStringLiteral("Rosa");
    // The same record object is used again, so it must have dropped the address key and code of
    // the undone attempt. The expected GEN00001 and the linked address below depend on that.
    ASSERT_TRUE(record.save(e, true, 1, &problem)) << problem.text.toStdString();
    EXPECT_EQ(count(QStringLiteral("Domicilio")), addresses + 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Codigo FROM Cliente WHERE Sys_PK = ?"), {record.key()}).toString(),
              QStringLiteral("GEN00001"));
    EXPECT_GT(scalar(QStringLiteral("SELECT Domicilio1 FROM Cliente WHERE Sys_PK = ?"), {record.key()}).toLongLong(), 0);
}

TEST_F(CustomerRecordDbTest, AnUnknownCurrencyOrTypeIsRefusedBeforeWriting)
{
    const qint64 customers = count(QStringLiteral("Cliente"));
    CustomerRecord record(&cnn(), codes.get());
    CustomerProblem problem;
    EXPECT_FALSE(record.save(complete(), true, 99, &problem));
    EXPECT_TRUE(problem.text.startsWith(QStringLiteral("Error al cargar divisa ("))) << problem.text.toStdString();
    CustomerEntries e = complete();
    // Type 42 is not the 0 that validation catches as missing, so it is refused only when the type
    // itself is looked up.
    e.tipo = 42;
    EXPECT_FALSE(record.save(e, true, 1, &problem));
    EXPECT_TRUE(problem.text.startsWith(QStringLiteral("Error al cargar tipo de cliente ("))) << problem.text.toStdString();
    EXPECT_EQ(count(QStringLiteral("Cliente")), customers);
}

TEST_F(CustomerRecordDbTest, LoadingAndEditingAnExistingCustomer)
{
    CustomerRecord record(&cnn(), codes.get());
    LoadedCustomer loaded;
    CustomerProblem problem;
    ASSERT_TRUE(record.load(10, &loaded, &problem)) << problem.text.toStdString();
    EXPECT_EQ(loaded.entries.nombre, QStringLiteral("Pedro O'Brien"));
    EXPECT_EQ(loaded.entries.telefono, QStringLiteral("3312345678"));
    EXPECT_EQ(loaded.entries.codigo, QStringLiteral("C010"));
    // The entries hold only the city; the state and the country are reported beside them. City 1
    // is Guadalajara, which lies in state 1, Jalisco, in country 1.
    EXPECT_EQ(loaded.entries.ciudad, 1);
    EXPECT_EQ(loaded.estado, 1);
    EXPECT_EQ(loaded.pais, 1);

    CustomerEntries e = loaded.entries;
    // C011 belongs to customer 11, so an edit is held to the same uniqueness rule as a new
    // customer.
    e.codigo = QStringLiteral("C011");
    EXPECT_FALSE(record.save(e, false, 1, &problem));
    EXPECT_EQ(problem.text, QStringLiteral("Ya existe un cliente con el código indicado."));

    // Its own code must not count as a duplicate, or no customer could be saved without changing
    // the code.
    e.codigo = QStringLiteral("C010");
    e.direccion = QStringLiteral("Juárez 2");
    e.tab = 1;
    e.rfc = QStringLiteral("AAA800101AA0");
    // The two RFCs differ so that the stored value reveals which copy was used.
    e.rfc2 = QStringLiteral("BBB800101BB1");
    ASSERT_TRUE(record.save(e, false, 1, &problem)) << problem.text.toStdString();
    EXPECT_EQ(record.key(), 10);
    EXPECT_EQ(count(QStringLiteral("Cliente"), QStringLiteral("Sys_PK = 10 AND RFC = 'BBB800101BB1'")), 1)
        << "saving on tab 1 stores the tab-1 copy";
    // The fixture gives an address the same key as its customer, hence 10 here too.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Direccion FROM Domicilio WHERE Sys_PK = 10")).toString(),
              QStringLiteral("Juárez 2"));
    EXPECT_EQ(count(QStringLiteral("Domicilio")), 1) << "the address is updated, not added";
    EXPECT_FALSE(record.load(999, &loaded, &problem));
    EXPECT_TRUE(problem.text.startsWith(QStringLiteral("Error al cargar cliente ("))) << problem.text.toStdString();
}

TEST_F(CustomerRecordDbTest, PlaceListsCascadeFromCountryToCity)
{
    const auto countryList = countries(&cnn());
    ASSERT_TRUE(countryList && countryList->size() == 1);
    // Countries and cities show their phone code in brackets after the name; states show the name
    // alone.
    EXPECT_EQ(countryList->at(0).text, QStringLiteral("México(52)"));
    const auto stateList = states(&cnn(), 1);
    ASSERT_TRUE(stateList && stateList->size() == 2);
    // Colima comes first although its key is 2 and Jalisco's is 1, so the list does not follow the
    // keys.
    EXPECT_EQ(stateList->at(0).text, QStringLiteral("Colima"));
    const auto cityList = cities(&cnn(), 1);
    // State 1 has Guadalajara and Zapopan; the city of Colima belongs to state 2 and must be
    // absent.
    ASSERT_TRUE(cityList && cityList->size() == 2);
    EXPECT_EQ(cityList->at(0).text, QStringLiteral("Guadalajara(33)"));
    const auto types = customerTypes(&cnn());
    // The sample's general type and the one marketing gives a lead's company.
    ASSERT_TRUE(types && types->size() == 2);
    EXPECT_EQ(types->at(0).text, QStringLiteral("General"));
    EXPECT_EQ(types->at(1).text, QStringLiteral("Prospecto"));
}

// Outside a transaction a number could not be returned when the customer's save fails, so the
// generator gives an empty code and sets lastError.
TEST_F(CustomerRecordDbTest, AutomaticCodesAreTakenOnlyInsideATransaction)
{
    EXPECT_TRUE(codes->NewCode(QStringLiteral("Cliente"), QStringLiteral("GEN")).isEmpty());
    EXPECT_FALSE(codes->lastError.isEmpty());
}

TEST_F(CustomerRecordDbTest, TwentyTerminalsSavingNewCustomersNeverGetTheSameAutomaticCode)
{
    QMutex lock;
    QList<qint64> keys;
    QStringList failures;
    const QStringList notOpened = database().raceTerminals(20, [&](db::Connection& c, int terminal) {
        // Each terminal has its own connection, generator and record, as separate tills would;
        // only the database can keep their codes apart.
        AutoCodigo mine;
        CustomerRecord record(&c, &mine);
        CustomerEntries e = complete();
        e.telefono = QString::number(5550000 + terminal);
        CustomerProblem problem;
        const bool ok = record.save(e, true, 1, &problem);
        // Locked only after the save, to guard the shared lists. Taking it earlier would make the
        // terminals save in turn and there would be no race.
        QMutexLocker guard(&lock);
        if (ok)
            keys << record.key();
        else
            failures << problem.text;
    });
    ASSERT_TRUE(notOpened.isEmpty()) << notOpened.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(failures.isEmpty()) << failures.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(keys.size(), 20);
    EXPECT_EQ(count(QStringLiteral("Cliente"), QStringLiteral("Codigo LIKE 'GEN%'")), 20);
    // Counting distinct codes exposes a duplicate that the plain row count above would miss.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(DISTINCT Codigo) FROM Cliente WHERE Codigo LIKE 'GEN%'")).toLongLong(),
              20);
    EXPECT_EQ(count(QStringLiteral("Cliente"), QStringLiteral("Codigo = 'GEN00020'")), 1);
    // Customer 10's address plus one for each of the twenty new customers.
    EXPECT_EQ(count(QStringLiteral("Domicilio")), 21);
}

// Here the code is typed, so the losers cannot move on to another number: one save wins and the
// others must get the ordinary duplicate message, not a raw database error.
TEST_F(CustomerRecordDbTest, TerminalsTypingTheSameNewCodeAtOnceStoreItOnce)
{
    QMutex lock;
    int stored = 0;
    QStringList refusals;
    const QStringList notOpened = database().raceTerminals(20, [&](db::Connection& c, int terminal) {
        AutoCodigo mine;
        CustomerRecord record(&c, &mine);
        CustomerEntries e = complete();
        e.codigo = QStringLiteral("MISMO");
        e.telefono = QString::number(5550000 + terminal);
        CustomerProblem problem;
        const bool ok = record.save(e, true, 1, &problem);
        QMutexLocker guard(&lock);
        if (ok)
            ++stored;
        else
            refusals << problem.text;
    });
    ASSERT_TRUE(notOpened.isEmpty()) << notOpened.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(stored, 1);
    for (const QString& text : refusals)
        EXPECT_EQ(text, QStringLiteral("Ya existe un cliente con el código indicado."));
    EXPECT_EQ(count(QStringLiteral("Cliente"), QStringLiteral("Codigo = 'MISMO'")), 1);
    // The two are customer 10's address and the winner's.
    EXPECT_EQ(count(QStringLiteral("Domicilio")), 2) << "a refused customer leaves no address behind";
}

} // namespace
