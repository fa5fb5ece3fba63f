/*
 * Exercises the customer search control through its pages: search, result list, new or edited
 * customer and default customer. A text typed in txtBuscar leads to the list, straight to
 * OnClickOK for a single match, or to an offer to add a customer when nothing is found. OK on a
 * customer page checks the entries, writes customer and address to the database and then emits
 * OnClickOK with key, code, text and sale notes. mode() tells which page is up, and
 * AlwaysShowResult and EditAfterFind change the path between pages.
 */
#include "controls/fingerkit/mesa/ctrTlvnBuscar.h"
#include "controls/fingerkit/mesa/tests/MesaData.h"
#include "framework/testing/Children.h"
#include "framework/testing/ScriptedMessages.h"
#include "framework/widgets/CaptionBand.h"
#include "framework/widgets/TouchButton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

using fingerkit::ctrTlvnBuscar;
using testing_support::child;
using widgets::TouchButton;

namespace {

class ctrTlvnBuscarDbTest : public mesa_test::CustomersFixture
{
protected:
    void SetUp() override
    {
        CustomersFixture::SetUp();
        if (HasFatalFailure())
            return;
        search = std::make_unique<ctrTlvnBuscar>();
        search->resize(900, 650);
        // SetConnection also switches EditAfterFind off, so a test that wants it must set it after
        // this point.
        search->SetConnection(&cnn());
        // This value is stored as IDivisa with a new customer, where a later test reads it back.
        search->DivisaPredeterminada = 1;
        search->show();
    }

    template <typename T = QLineEdit> T* field(const char* name) { return child<T>(*search, name); }
    void click(const char* name) { QTest::mouseClick(field<TouchButton>(name), Qt::LeftButton); }
    void find(const QString& text)
    {
        field("txtBuscar")->clear();
        QTest::keyClicks(field("txtBuscar"), text);
        click("btnBuscar");
    }
    // Typed key by key; letters the test's key table lacks (accents) are
    // inserted as a keyboard's input method would.
    void type(const char* name, const QString& text)
    {
        field(name)->clear();
        for (const QChar c : text) {
            if (c.unicode() < 128)
                QTest::keyClick(field(name), c.toLatin1());
            else
                field(name)->insert(QString(c));
        }
    }

    std::unique_ptr<ctrTlvnBuscar> search;
};

// The quote must reach the query as data and not end a text inside it. AlwaysShowResult keeps the
// single match in the list, so its row can be checked before OK reports it.
TEST_F(ctrTlvnBuscarDbTest, ASearchWithAQuoteFindsItsRows)
{
    search->AlwaysShowResult = true;
    search->ShowFind();
    EXPECT_FALSE(field<TouchButton>("btnOK")->isVisible()) << "no OK on the search page";
    find(QStringLiteral("O'Brien"));
    auto* list = field<QTreeWidget>("lvw");
    ASSERT_TRUE(list->isVisible());
    ASSERT_EQ(list->topLevelItemCount(), 1);
    EXPECT_EQ(list->topLevelItem(0)->text(0), QStringLiteral("C010"));
    // The second column joins name and address around " Dir:".
    EXPECT_EQ(list->topLevelItem(0)->text(1),
              QStringLiteral("Pedro O'Brien Dir:Av. Juárez 123, Centro. 44100, Guadalajara, Jalisco, México"));
    EXPECT_EQ(field<widgets::CaptionBand>("lblTitulo")->text(), QStringLiteral("Resultados de búsqueda"));
    QSignalSpy ok(search.get(), &ctrTlvnBuscar::OnClickOK);
    click("btnOK");
    ASSERT_EQ(ok.count(), 1);
    const QList<QVariant> args = ok.takeFirst();
    EXPECT_EQ(args.at(0).toLongLong(), 10);
    EXPECT_EQ(args.at(1).toString(), QStringLiteral("C010"));
    EXPECT_TRUE(args.at(3).toString().isEmpty());
}

// Ruiz matches one customer, so the signal comes during the search and the mode stays cBuscar.
// Pedro matches two, so the list opens and nothing is reported until OK is clicked there.
TEST_F(ctrTlvnBuscarDbTest, OneMatchIsReportedAtOnceUnlessTheListIsAlwaysShown)
{
    search->ShowFind();
    QSignalSpy ok(search.get(), &ctrTlvnBuscar::OnClickOK);
    find(QStringLiteral("Ruiz"));
    ASSERT_EQ(ok.count(), 1);
    EXPECT_EQ(ok.takeFirst().at(2).toString(), QStringLiteral("Pedro Ruiz Dir:"));
    EXPECT_EQ(search->mode(), ctrTlvnBuscar::cBuscar);

    find(QStringLiteral("Pedro"));
    EXPECT_EQ(ok.count(), 0);
    EXPECT_EQ(field<QTreeWidget>("lvw")->topLevelItemCount(), 2);
    EXPECT_EQ(search->mode(), ctrTlvnBuscar::cResultado);
}

// The text searched for is carried over to the new customer's page: a number goes, trimmed, to
// txtTel1 and other text to txtNombre, and the box not used stays empty. Answering No stays on the
// search page.
TEST_F(ctrTlvnBuscarDbTest, NotFoundOffersANewCustomerWithTheNumberAsPhone)
{
    search->ShowFind();
    {
        ScriptedMessages messages;
        messages.expectMessage(ui::Answer::Yes,
                               QStringLiteral("No se encontró ninguna coincidencia. ¿Desea agregar un nuevo cliente?"));
        find(QStringLiteral(" 5551234 "));
        EXPECT_EQ(messages.messagesSeen().value(0).icon, ui::Icon::Question);
    }
    EXPECT_EQ(search->mode(), ctrTlvnBuscar::cNuevoCliente);
    EXPECT_TRUE(field<QTabWidget>("TabCli")->isVisible());
    EXPECT_EQ(field("txtTel1")->text(), QStringLiteral("5551234"));
    EXPECT_TRUE(field("txtNombre")->text().isEmpty());
    // <A> stands for a code assigned on saving; a customer saved with it untouched gets GEN00001
    // in the next test.
    EXPECT_EQ(field("txtCodigo")->text(), QStringLiteral("<A>"));
    EXPECT_EQ(field<QComboBox>("cmbPais")->currentText(), QStringLiteral("México(52)"));
    EXPECT_EQ(field<QComboBox>("cmbEdo")->currentText(), QStringLiteral("Colima")) << "the first state";
    EXPECT_EQ(field<QComboBox>("cmbCd")->currentText(), QStringLiteral("Colima(312)")) << "and its first city";
    // The sample's "General" and marketing's "Prospecto".
    EXPECT_EQ(field<QComboBox>("cmbTCliente")->count(), 2);

    // A text that is not a number goes to the name; No keeps the search.
    search->ShowFind();
    {
        ScriptedMessages messages;
        // Part of the question is enough for the script to match; the full text is checked above.
        messages.expectMessage(ui::Answer::Yes, QStringLiteral("¿Desea agregar un nuevo cliente?"));
        find(QStringLiteral("Rosa"));
    }
    EXPECT_EQ(field("txtNombre")->text(), QStringLiteral("Rosa"));
    EXPECT_TRUE(field("txtTel1")->text().isEmpty());
    EXPECT_EQ(field<QComboBox>("cmbTCliente")->count(), 2) << "each type once however often the page shows";
    search->ShowFind();
    {
        ScriptedMessages messages;
        messages.expectMessage(ui::Answer::No, QStringLiteral("¿Desea agregar un nuevo cliente?"));
        find(QStringLiteral("zzz"));
    }
    EXPECT_EQ(search->mode(), ctrTlvnBuscar::cBuscar);
}

// A refused save must change nothing: the customer count stays 3 and the earlier entries are still
// there for the second click. That one writes a Domicilio row and a Cliente row that points to it
// through Domicilio1.
TEST_F(ctrTlvnBuscarDbTest, ACompletedPageStoresTheCustomerAndItsAddress)
{
    search->NewCustomer();
    QSignalSpy ok(search.get(), &ctrTlvnBuscar::OnClickOK);
    type("txtTel1", QStringLiteral("55-51 234"));  // only the digits reach the box
    EXPECT_EQ(field("txtTel1")->text(), QStringLiteral("5551234"));
    type("txtDir", QStringLiteral("Hidalgo 45"));
    type("txtCol", QStringLiteral("Centro"));
    {
        ScriptedMessages messages;
        messages.expectMessage(ui::Answer::Ok, QStringLiteral("Proporcione el nombre del cliente."));
        click("btnOK");
    }
    EXPECT_EQ(ok.count(), 0);
    EXPECT_EQ(count(QStringLiteral("Cliente")), 3);
    EXPECT_EQ(field<QTabWidget>("TabCli")->currentIndex(), 0);

    type("txtNombre", QStringLiteral("Rosa Méndez"));
    type("txtNotasVenta", QStringLiteral("Cumpleaños"));
    field<QTabWidget>("TabCli")->setCurrentIndex(1);
    // The state comes first because the city list follows it: while Colima is selected,
    // Zapopan(33) would not be found and findText would return -1.
    field<QComboBox>("cmbEdo")->setCurrentIndex(field<QComboBox>("cmbEdo")->findText(QStringLiteral("Jalisco")));
    field<QComboBox>("cmbCd")->setCurrentIndex(field<QComboBox>("cmbCd")->findText(QStringLiteral("Zapopan(33)")));
    click("btnOK");
    ASSERT_EQ(ok.count(), 1);
    const QList<QVariant> args = ok.takeFirst();
    const qint64 key = args.at(0).toLongLong();
    EXPECT_GT(key, 11);
    EXPECT_EQ(args.at(1).toString(), QStringLiteral("GEN00001"));
    // Unlike a match from the search, a saved customer is reported by name alone, without " Dir:"
    // and the address.
    EXPECT_EQ(args.at(2).toString(), QStringLiteral("Rosa Méndez"));
    EXPECT_EQ(args.at(3).toString(), QStringLiteral("Cumpleaños"));
    // Joining through Domicilio1 finds a row only if customer and address were linked, so this
    // also checks the stored key.
    auto rs = cnn().OpenRecordset(QStringLiteral("SELECT Cliente.Codigo, Cliente.IDivisa, Domicilio.Telefonos, "
                                                 "Domicilio.Direccion, Domicilio.ICiudad FROM Cliente JOIN Domicilio "
                                                 "ON Cliente.Domicilio1 = Domicilio.Sys_PK WHERE Cliente.Sys_PK = ?"),
                                  {key});
    ASSERT_TRUE(rs && rs->hasRow());
    EXPECT_EQ(rs->value("Codigo").toString(), QStringLiteral("GEN00001"));
    EXPECT_EQ(rs->value("IDivisa").toLongLong(), 1);
    EXPECT_EQ(rs->value("Telefonos").toString(), QStringLiteral("5551234"));
    EXPECT_EQ(rs->value("Direccion").toString(), QStringLiteral("Hidalgo 45"));
    EXPECT_EQ(rs->value("ICiudad").toLongLong(), 2);
}

// A refusal turns to the tab holding the missing entry: the name is on the first, index 0, and the
// code on the second, index 1. An emptied code is refused rather than generated.
TEST_F(ctrTlvnBuscarDbTest, AMissingCodeShowsTheSecondTab)
{
    search->NewCustomer();
    type("txtTel1", QStringLiteral("5551234"));
    type("txtNombre", QStringLiteral("Rosa"));
    type("txtDir", QStringLiteral("Hidalgo 45"));
    type("txtCol", QStringLiteral("Centro"));
    field("txtCodigo")->clear();
    ScriptedMessages messages;
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("Proporcione el código del cliente."));
    click("btnOK");
    EXPECT_EQ(field<QTabWidget>("TabCli")->currentIndex(), 1);
    EXPECT_EQ(messages.messagesSeen().value(0).icon, ui::Icon::None);
}

// EditAfterFind turns OK on the list from reporting the customer into opening it for editing.
// Cancel goes back to the same list with its rows intact, so another customer can be picked
// without a new search.
TEST_F(ctrTlvnBuscarDbTest, AnExistingCustomerIsEditedAndCancelReturnsToTheList)
{
    search->AlwaysShowResult = true;
    search->ShowFind();
    find(QStringLiteral("Pedro"));
    // Set after the search, so the flag must take effect when OK is clicked.
    search->EditAfterFind = true;
    auto* list = field<QTreeWidget>("lvw");
    list->setCurrentItem(list->topLevelItem(0));
    const qint64 chosen = list->topLevelItem(0)->data(0, Qt::UserRole).toLongLong();
    click("btnOK");
    EXPECT_EQ(search->mode(), ctrTlvnBuscar::cConfirmarCliente);
    EXPECT_FALSE(field<QCheckBox>("Check1")->isChecked());
    EXPECT_FALSE(field("txtRFC")->isEnabled());
    click("btnCancel");
    EXPECT_EQ(search->mode(), ctrTlvnBuscar::cResultado);
    EXPECT_EQ(list->topLevelItemCount(), 2);

    // Pedro O'Brien again, edited and saved.
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->text(0) == QStringLiteral("C010"))
            list->setCurrentItem(list->topLevelItem(i));
    click("btnOK");
    EXPECT_EQ(field("txtNombre")->text(), QStringLiteral("Pedro O'Brien"));
    EXPECT_EQ(field<QComboBox>("cmbCd")->currentText(), QStringLiteral("Guadalajara(33)"));
    field<QTabWidget>("TabCli")->setCurrentIndex(1);
    // C011 belongs to another customer and is refused; going back to C010 is accepted, so the
    // duplicate check leaves out the customer being edited.
    type("txtCodigo", QStringLiteral("C011"));
    QSignalSpy ok(search.get(), &ctrTlvnBuscar::OnClickOK);
    {
        ScriptedMessages messages;
        messages.expectMessage(ui::Answer::Ok, QStringLiteral("Ya existe un cliente con el código indicado."));
        click("btnOK");
    }
    EXPECT_EQ(ok.count(), 0);
    type("txtCodigo", QStringLiteral("C010"));
    field<QTabWidget>("TabCli")->setCurrentIndex(0);
    type("txtDir", QStringLiteral("Av. Juárez 200"));
    click("btnOK");
    ASSERT_EQ(ok.count(), 1);
    EXPECT_EQ(ok.takeFirst().at(0).toLongLong(), 10);
    // The address row keeps its key 10, so the edit updates it in place.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Direccion FROM Domicilio WHERE Sys_PK = 10")).toString(),
              QStringLiteral("Av. Juárez 200"));
    Q_UNUSED(chosen);
}

// Laying out the page again must not reset it: both the search text and a half-filled customer
// page have to survive, and eRF must still fit after shrinking to 700 by 500.
TEST_F(ctrTlvnBuscarDbTest, ResizingKeepsWhatWasTyped)
{
    search->ShowFind();
    QTest::keyClicks(field("txtBuscar"), QStringLiteral("Ped"));
    search->resize(700, 500);
    EXPECT_EQ(field("txtBuscar")->text(), QStringLiteral("Ped"));
    EXPECT_TRUE(search->rect().contains(field<QWidget>("eRF")->geometry()));

    search->NewCustomer();
    type("txtNombre", QStringLiteral("Rosa"));
    search->resize(1000, 700);
    EXPECT_EQ(field("txtNombre")->text(), QStringLiteral("Rosa"));
    EXPECT_EQ(search->mode(), ctrTlvnBuscar::cNuevoCliente);
}

// The default customer is given by key and name alone, so the code reported is empty. Accepting
// and cancelling emit their signals but leave the page up, which is why the three buttons can be
// clicked in turn; btnBuscarPredOtro then switches to the search.
TEST_F(ctrTlvnBuscarDbTest, TheDefaultCustomerIsChosenWithOneTouch)
{
    search->ShowDefaultCustomer(1, QStringLiteral("Público en general"));
    EXPECT_TRUE(field<QWidget>("picPred")->isVisible());
    EXPECT_EQ(field("txtPred")->text(), QStringLiteral("Público en general"));
    QSignalSpy ok(search.get(), &ctrTlvnBuscar::OnClickOK);
    click("btnAceptarPred");
    ASSERT_EQ(ok.count(), 1);
    const QList<QVariant> args = ok.takeFirst();
    EXPECT_EQ(args.at(0).toLongLong(), 1);
    EXPECT_TRUE(args.at(1).toString().isEmpty());
    EXPECT_EQ(args.at(2).toString(), QStringLiteral("Público en general"));
    QSignalSpy cancel(search.get(), &ctrTlvnBuscar::OnClickCancel);
    click("btnCancelDefault");
    EXPECT_EQ(cancel.count(), 1);
    click("btnBuscarPredOtro");
    EXPECT_EQ(search->mode(), ctrTlvnBuscar::cBuscar);
    EXPECT_FALSE(field<QWidget>("picPred")->isVisible());
}

TEST_F(ctrTlvnBuscarDbTest, SetConnectionTurnsEditAfterFindOffAndOkNeedsARow)
{
    search->EditAfterFind = true;
    search->SetConnection(&cnn());
    EXPECT_FALSE(search->property("EditAfterFind").toBool());
    search->AlwaysShowResult = true;
    search->ShowFind();
    find(QStringLiteral("Pedro"));
    // A search leaves a row chosen, as other tests click OK without picking one, so the selection
    // has to be cleared to reach the refusal.
    field<QTreeWidget>("lvw")->clearSelection();
    ScriptedMessages messages;
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("Seleccione un elemento de la lista."));
    click("btnOK");
}

} // namespace
