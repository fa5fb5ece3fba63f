/*
 * Works the home delivery screen through its own buttons, fields and keys on a test database, then
 * reads the tables to see what each action left behind. The fixtures build on one another: the
 * first signs in and seeds customers and delivery persons, the next adds order defaults and script
 * functions that record printing, the last adds helpers for charging. Much turns on the lock in
 * Venta.Sys_Info, which a sale carries while a panel works on it and which must be empty
 * afterwards. Other terminals are played by SQL updates made between loading the list and pressing
 * a button. Messages are scripted before the action that raises them.
 */
#include "pos/shared/forms/FormKit.h"
#include "pos/tillfront/tests/CashierWorld.h"

#include "pos/tillfront/frmHomeDelivery.h"

#include "controls/fingerkit/cobro/ctrCobro.h"
#include "controls/fingerkit/eBtnsGrid.h"
#include "controls/fingerkit/mesa/ctrTlvnBuscar.h"
#include "framework/core/Vb.h"
#include "framework/db/Recordset.h"
#include "framework/gatekeep/LoginService.h"
#include "framework/gatekeep/UserManager.h"
#include "pos/shared/sale/SaleCodes.h"
#include "pos/shared/sale/screens/dlgComanda.h"
#include "framework/testing/ScriptedDialogs.h"
#include "framework/widgets/CaptionBand.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSet>
#include <QTableWidget>

using namespace cashier_tests;

namespace {

class DeliveryScreenDbTest : public WorkdayDbTest
{
protected:
    void SetUp() override
    {
        WorkdayDbTest::SetUp();
        if (HasFatalFailure())
            return;
        // The tests reach the delivery screen through the shell, so a signed-in session with its
        // home form has to be up first. Tests that need a user with fewer rights log this one out.
        openSession(QStringLiteral("admin"));
        ASSERT_TRUE(shell->homeForm());
        // The long name of customer 3 is there for the detail panel, whose label shortens it, and
        // for the search message, which shows it in full.
        run(QStringLiteral("INSERT INTO Cliente (Sys_PK, Codigo, Nombre) VALUES (2, 'C2', 'María Hernández'), "
                           "(3, 'C3', 'Un cliente con un nombre tan largo que no cabe en la etiqueta')"));
        // Enough delivery persons to fill more than one page of buttons.
        for (int p = 1; p <= 30; ++p)
            run(QStringLiteral("INSERT INTO Repartidor (Sys_PK, Codigo, Nombre) VALUES (?, ?, ?)"),
                {p, QStringLiteral("R%1").arg(p), QStringLiteral("Repartidor %1").arg(p)});
    }
    void run(const QString& sql, const QVariantList& values = {})
    {
        ASSERT_TRUE(cnn().Execute(sql, values)) << sql.toStdString() << cnn().lastErrorText().toStdString();
    }
    // In `status`, 4 is in preparation, 5 out with a delivery person, 3 delivered and 99
    // cancelled; `financial` 2 is charged. Person 0 is stored as NULL. The total is 100 + 16 =
    // 116, and `minute` sets the place in the list. The sale has no order and no lines, which
    // matters to tests that charge it.
    qint64 sale(const QString& reference, qint64 customer, int status, qint64 person, int minute, int financial = 0)
    {
        const QDateTime at(QDate(2026, 12, 18), QTime(12, minute));
        run(QStringLiteral("INSERT INTO Venta (Documento, Referencia, ICliente, StatusAdministrativo, IRepartidor, "
                           "StatusFinanciero, Sys_DTCreated, Fecha, Subtotal, Impuesto1) "
                           "VALUES (6, ?, ?, ?, ?, ?, ?, ?, 100, 16)"),
            {reference, customer, status, person > 0 ? QVariant(person) : QVariant(), financial, at, at});
        return scalar(QStringLiteral("SELECT MAX(Sys_PK) FROM Venta")).toLongLong();
    }
    // The screen comes from the shell and is owned there, so the pointer must not be used once the
    // screen was closed and deleted. Sales inserted after this call are not listed until the list
    // is reloaded, for instance with F5.
    tillfront::frmHomeDelivery* open()
    {
        shell->MostrarDomicilio();
        return shell->deliveryForm();
    }
    static widgets::TouchButton* button(QWidget& screen, const char* name)
    {
        return child<widgets::TouchButton>(screen, name);
    }
};

TEST_F(DeliveryScreenDbTest, ChargeButtonsFollowTheSelectedSale)
{
    tillfront::frmHomeDelivery* screen = open();
    ASSERT_TRUE(screen);
    EXPECT_TRUE(pos::onWholeScreen(screen));
    // An empty list: nothing to act on, the charge buttons mark delivered.
    for (const char* name : {"btnAgregar", "BtnEnviar", "BtnCobrar", "btnCancelar", "btnCobrarSel", "btnCobrarTodo",
                             "btnCambiarRep", "btnFacturar"})
        EXPECT_FALSE(button(*screen, name)->isEnabled()) << name;
    EXPECT_EQ(button(*screen, "BtnCobrar")->Caption(), QStringLiteral("Entregado"));
    // The Tag carries the button's mode beside the caption: -1 while it marks sales delivered, 0
    // once it charges, as checked further down after selecting an unpaid sale.
    EXPECT_EQ(button(*screen, "btnCobrarSel")->Tag().toString(), QStringLiteral("-1"));
    EXPECT_EQ(button(*screen, "BtnCobrar")->property("pictureKey").toString(), QStringLiteral("DELIVERED"));

    sale(QStringLiteral("A1"), 2, 4, 0, 0, 2); // charged already
    const qint64 open = sale(QStringLiteral("A2"), 2, 4, 0, 1);
    // Both sales were written after the screen loaded its list. After the reload the charged A1 is
    // the current row, so the button still reads "Entregado"; only moving to A2 turns it into
    // "Cobrar".
    QTest::keyClick(screen, Qt::Key_F5);
    ASSERT_EQ(screen->listedSales().size(), 2);
    EXPECT_EQ(button(*screen, "BtnCobrar")->Caption(), QStringLiteral("Entregado"));
    EXPECT_TRUE(button(*screen, "BtnEnviar")->isEnabled());
    auto* grid = child<QTableWidget>(*screen, "Grid");
    // Row 1 is A2, the later of the two. Column 2 is a visible one; 0, 11 and 12 are hidden.
    grid->setCurrentCell(1, 2);
    EXPECT_EQ(screen->VentaSeleccionada(false), open);
    EXPECT_EQ(button(*screen, "BtnCobrar")->Caption(), QStringLiteral("Cobrar"));
    EXPECT_EQ(button(*screen, "btnCobrarSel")->Caption(), QStringLiteral("Cobrar seleccionado"));
    EXPECT_EQ(button(*screen, "BtnCobrar")->Tag().toString(), QStringLiteral("0"));
    EXPECT_EQ(button(*screen, "btnCobrarSel")->property("pictureKey").toString(), QStringLiteral("PAY"));
    EXPECT_TRUE(button(*screen, "btnFacturar")->isEnabled());
    // The list's columns as the cashier sees them.
    EXPECT_EQ(grid->horizontalHeaderItem(3)->text(), QStringLiteral("Cliente"));
    EXPECT_TRUE(grid->isColumnHidden(0) && grid->isColumnHidden(11) && grid->isColumnHidden(12));
    EXPECT_EQ(grid->item(1, 3)->text(), QStringLiteral("María Hernández"));
    EXPECT_EQ(grid->item(1, 10)->text(), QStringLiteral("$ 116.00"));
}

TEST_F(DeliveryScreenDbTest, ADeliveryPersonsListHidesTheSaleButtonsAndShowsTheBottomBar)
{
    sale(QStringLiteral("B1"), 2, 5, 1, 0);
    sale(QStringLiteral("B2"), 2, 4, 0, 1);
    tillfront::frmHomeDelivery* screen = open();
    ASSERT_TRUE(screen);
    auto* grid = child<QTableWidget>(*screen, "Grid");
    // Taken before the bottom bar appears, as the reference for how much the list shrinks and for
    // its return to full height.
    const int fullHeight = grid->height();
    auto* persons = child<fingerkit::eBtnsGrid>(*screen, "gbRepartidor");
    ASSERT_GT(persons->Pages(), 1);
    fingerkit::GridButton* first = persons->GetButton(0);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->Caption(), QStringLiteral("Repartidor 1"));
    QTest::mouseClick(first, Qt::LeftButton);

    EXPECT_FALSE(screen->enPreparacion());
    // isVisibleTo tells whether the button would show when the screen does, so the result depends
    // on the button's own state and not on whether the window is up.
    for (const char* name : {"btnAgregar", "BtnEnviar", "BtnCobrar", "btnFacturar"})
        EXPECT_FALSE(button(*screen, name)->isVisibleTo(screen)) << name;
    EXPECT_TRUE(child<QWidget>(*screen, "picBottom")->isVisibleTo(screen));
    // Only B1 is out with person 1; B2 is still in preparation and must not appear here.
    EXPECT_EQ(screen->listedSales().size(), 1);
    // "Cancelar" moves next to "Nueva venta"; the list shortens by the bar.
    EXPECT_LT(button(*screen, "btnCancelar")->x(), button(*screen, "btnArqueo")->x());
    EXPECT_LT(button(*screen, "btnCancelar")->x(), button(*screen, "btnNueva")->x() + 2 * button(*screen, "btnNueva")->width());
    // The bar and its gap are given in twips: 840 + 30 = 870, which is 58 pixels at 15 twips a
    // pixel. The tolerance of 2 absorbs rounding.
    EXPECT_NEAR(fullHeight - grid->height(), vb::TwipsToPixels(840 + 30), 2);

    // Going back to the list in preparation has to undo the whole layout change: the buttons
    // return, the bar goes and the list regains its exact former height.
    QTest::mouseClick(button(*screen, "BtnEnPrep"), Qt::LeftButton);
    EXPECT_TRUE(screen->enPreparacion());
    EXPECT_TRUE(button(*screen, "btnFacturar")->isVisibleTo(screen));
    EXPECT_FALSE(child<QWidget>(*screen, "picBottom")->isVisibleTo(screen));
    EXPECT_EQ(grid->height(), fullHeight);

    // A resize while not maximised moves nothing.
    screen->showNormal();
    const QRect before = grid->geometry();
    screen->resize(screen->width() - 100, screen->height() - 100);
    EXPECT_EQ(grid->geometry(), before);
}

TEST_F(DeliveryScreenDbTest, SearchSelectsTheSaleOnItsListOrSaysWhatHappened)
{
    const qint64 wanted = sale(QStringLiteral("A1234"), 2, 5, 28, 0); // the 28th person's button is on a later page
    sale(QStringLiteral("A9999"), 2, 4, 0, 1);
    sale(QStringLiteral("D5"), 3, 3, 2, 2);
    tillfront::frmHomeDelivery* screen = open();
    ASSERT_TRUE(screen);
    auto* text = child<QLineEdit>(*screen, "txtBuscarVenta");
    ScriptedMessages messages;

    // The text "12" is contained in A1234, which is out with person 28. The search therefore has
    // to leave the list in preparation, load that person's list, select the sale, and check the
    // person's button although it is not on the first page. A hit also empties the search field.
    QTest::keyClicks(text, QStringLiteral("12"));
    QTest::keyClick(text, Qt::Key_Return);
    EXPECT_FALSE(screen->enPreparacion());
    EXPECT_EQ(screen->VentaSeleccionada(false), wanted);
    EXPECT_TRUE(text->text().isEmpty());
    auto* persons = child<fingerkit::eBtnsGrid>(*screen, "gbRepartidor");
    ASSERT_TRUE(persons->GetChecked());
    EXPECT_EQ(persons->GetChecked()->Tag().toLongLong(), 28);

    // The expectation comes before the click because click() runs the whole handler, message
    // included, before it returns. The same order is kept throughout these tests.
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("Escriba la referencia de venta."));
    button(*screen, "btnBuscarOK")->click();
    // The quote and the wildcard are looked for as plain characters. No reference holds them
    // together, so nothing is found.
    text->setText(QStringLiteral("'%"));
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("No se encontró ninguna coincidencia."));
    button(*screen, "btnBuscarOK")->click();
    text->setText(QStringLiteral("D5"));
    messages.expectMessage(ui::Answer::Ok,
                           QStringLiteral("La venta con referencia D5 ya ha sido entregada.\r\nCliente: Un cliente con "
                                          "un nombre tan largo que no cabe en la etiqueta\r\nNotas de entrega:  Ninguna "));
    button(*screen, "btnBuscarOK")->click();

    // By customer: the customer step opens on the text; no text asks for one.
    child<QComboBox>(*screen, "cmbBuscarpor")->setCurrentIndex(1);
    text->clear();
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("Escriba el Teléfono, RFC, Nombre o Código de cliente."));
    button(*screen, "btnBuscarOK")->click();
    EXPECT_FALSE(child<QWidget>(*screen, "ctrB")->isVisibleTo(screen));
    text->setText(QStringLiteral("María"));
    button(*screen, "btnBuscarOK")->click();
    EXPECT_TRUE(screen->BuscandoPorCliente());
    EXPECT_TRUE(child<QWidget>(*screen, "ctrB")->isVisibleTo(screen));
    // Stands in for picking customer 2 in the customer step. He has two open sales, A1234 at
    // minute 0 and A9999 at minute 1, and the earlier one is selected although it is on a person's
    // list.
    screen->BuscarVentaPorCliente(2);
    EXPECT_EQ(screen->VentaSeleccionada(false), wanted);
    // A message that was expected but never shown raises no failure by itself; this check catches
    // it.
    EXPECT_TRUE(messages.allConsumed());
}

TEST_F(DeliveryScreenDbTest, DetailPanelShowsTheLinesAndHoldsTheScreenOpen)
{
    const qint64 s = sale(QStringLiteral("A77"), 3, 4, 0, 0);
    // The lines add up to 2 × 85 + 27.2 = 197.20 and 30 + 4.8 = 34.80, together 232.00. The sale's
    // own row says 116, so the panel's total can only come from its lines.
    run(QStringLiteral("INSERT INTO DVenta (FK_Venta_Detalle, IProducto, Cantidad, Precio, Impuesto1) "
                       "VALUES (?, 11, 2, 85, 27.2), (?, 19, 1, 30, 4.8)"),
        {s, s});
    tillfront::frmHomeDelivery* screen = open();
    ASSERT_TRUE(screen);
    button(*screen, "btnDVenta")->click();
    EXPECT_EQ(screen->TipoPanel(), tillfront::frmHomeDelivery::PanelDetalle);
    EXPECT_TRUE(screen->PanelActivo());
    EXPECT_EQ(child<QLabel>(*screen, "lblTituloDVenta")->text(), QStringLiteral("Detalle de venta A77"));
    // The label is cut at 50 characters with its prefix: "Cliente: " takes 9 and the name keeps
    // 41.
    EXPECT_EQ(child<QLabel>(*screen, "lblDVentaCliente")->text(),
              QStringLiteral("Cliente: Un cliente con un nombre tan largo que no"));
    EXPECT_EQ(child<QLabel>(*screen, "lblDVentaRep")->text(),
              QStringLiteral("Repartidor: La venta aún no ha sido enviada."));
    EXPECT_EQ(child<QTableWidget>(*screen, "GridDVenta")->rowCount(), 2);
    EXPECT_EQ(child<QLabel>(*screen, "lblDTotal")->text(), QStringLiteral("Total: $ 232.00"));

    EXPECT_FALSE(screen->close()); // refused while the panel is open
    button(*screen, "btnOKDVenta")->click();
    EXPECT_FALSE(screen->PanelActivo());
    EXPECT_EQ(screen->TipoPanel(), tillfront::frmHomeDelivery::SinPanel);
    button(*screen, "btnCloseHDelivery")->click();
    // A deferred delete waits for the event loop, which the test does not enter, so it is
    // delivered here by hand. Without it the shell would still hand out the closed screen. From
    // here on `screen` points to a deleted object.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(shell->deliveryForm(), nullptr);
    EXPECT_TRUE(shell->homeForm() && shell->homeForm()->isVisible());
}

TEST_F(DeliveryScreenDbTest, KeysRunTheOptionsCommands)
{
    tillfront::frmHomeDelivery* screen = open();
    ASSERT_TRUE(screen);
    // Alt with the keypad's 1 runs the customer payment, which asks its
    // amount; F9 opens the ticket search, which hides this screen and
    // calls it back when it closes.
    {
        ScriptedDialogs documents;
        // Rejecting the dialog at once keeps the payment from being made; the test only wants to
        // know that the key opened it.
        documents.expectDialog(QStringLiteral("dlgDocumentoCaja"), [](QDialog& d) {
            d.reject();
            return d.result();
        });
        QTest::keyClick(screen, Qt::Key_1, Qt::AltModifier | Qt::KeypadModifier);
        // The same key without the keypad modifier must open nothing, which is why the list of
        // dialogs seen holds a single entry after two key presses.
        QTest::keyClick(screen, Qt::Key_1, Qt::AltModifier); // not the keypad
        EXPECT_EQ(documents.dialogsSeen(), QStringList{QStringLiteral("dlgDocumentoCaja")});
    }
    QTest::keyClick(screen, Qt::Key_F9);
    QWidget* search = nullptr;
    // The search window is found by its object name among the top-level windows. The visibility
    // check skips a window of that name that exists but is not shown.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QStringLiteral("frmBuscarTicket") && w->isVisible())
            search = w;
    }
    ASSERT_TRUE(search);
    EXPECT_FALSE(screen->isVisible());
    search->close();
    screen->showMaximized();
    EXPECT_TRUE(commands.isEmpty());
    // F5 reloads the list shown.
    sale(QStringLiteral("N1"), 2, 4, 0, 0);
    EXPECT_TRUE(screen->listedSales().isEmpty());
    QTest::keyClick(screen, Qt::Key_F5);
    EXPECT_EQ(screen->listedSales().size(), 1);
}

// --- the sale flow ------------------------------------------------------------

class DeliveryFlowDbTest : public DeliveryScreenDbTest
{
protected:
    void SetUp() override
    {
        DeliveryScreenDbTest::SetUp();
        if (HasFatalFailure())
            return;
        // The script functions replace printing: TicketDom keeps each delivery ticket as
        // key/reference/seven further arguments, and ImprimirOrden keeps the key of each kitchen
        // order. The tests read both arrays back through script() to see what would have been
        // printed and how often.
        ASSERT_TRUE(pos->scriptHost()
                        .addCode(QStringLiteral("var doms = []; function TicketDom(k, r, a, b, c, d, e, f, g) "
                                                "{ doms.push(k + '/' + r + '/' + [a, b, c, d, e, f, g].join(',')); }"
                                                "var ordenes = []; function ImprimirOrden(k) { ordenes.push(k); }"),
                                 QStringLiteral("reparto.js"))
                        .ok);
        // The register's centre and warehouse and the default customer.
        pos::cAppLogic* logic = pos->gAppLogic();
        logic->sale.centre = 1;
        logic->sale.warehouse = 1;
        logic->sale.defaultCustomer = 1;
    }
    // Decides whether a new sale starts with the customer or with the order. On is stored as -1,
    // unlike the switch for delivery notes further down, which is stored as 1. The tests set it
    // before they open the screen.
    void setCustomerFirst(bool on)
    {
        settings::NodeVars node;
        ASSERT_TRUE(node.Set(QStringLiteral("Tolvena"), QStringLiteral("NodeVars"), QStringLiteral("QJCT202"),
                             on ? QStringLiteral("-1") : QStringLiteral("0")));
    }
    // NULL and an empty text both mean that nobody holds the sale, so COALESCE folds them together
    // and tests need only check for an empty string.
    QString lockOf(qint64 sale)
    {
        return scalar(QStringLiteral("SELECT COALESCE(Sys_Info, '') FROM Venta WHERE Sys_PK = ?"), {sale}).toString();
    }
    // Builds an order as the order dialog would return it: one line, 2 units at 85, so 170 before
    // whatever the rules add. Product 11 is accepted by the sale rules, while a test passes 999 to
    // have the order refused.
    static std::shared_ptr<fingerkit::cItemABCol> order(qint64 product)
    {
        auto lines = std::make_shared<fingerkit::cItemABCol>();
        auto i = std::make_shared<fingerkit::cItemAB>();
        i->PKProducto = qint32(product);
        i->CProduccion = 1;
        i->FactorEstandar = 1;
        i->UnidadEstandar = QStringLiteral("orden");
        fingerkit::tImporteAB base;
        base.Cantidad = 2;
        base.PrecioU = Currency::fromUnits(85);
        // The amounts are filled in a copy and handed over as a whole; changing `base` after this
        // point would not be a change to the item.
        i->setImporteBase(base);
        lines->Add(i);
        return lines;
    }
};

TEST_F(DeliveryFlowDbTest, SendingASaleNeedsAnOrderAndPrintsTheDeliveryTicket)
{
    const qint64 empty = sale(QStringLiteral("E1"), 2, 4, 0, 0);
    // A total of zero is what makes this sale count as one without orders. Sending it is refused,
    // and the refusal must leave neither a lock nor an open panel.
    run(QStringLiteral("UPDATE Venta SET Subtotal = 0, Impuesto1 = 0 WHERE Sys_PK = ?"), {empty});
    const qint64 ready = sale(QStringLiteral("E2"), 2, 4, 0, 1);
    tillfront::frmHomeDelivery* screen = open();
    ASSERT_TRUE(screen);
    auto* grid = child<QTableWidget>(*screen, "Grid");
    ScriptedMessages messages;

    grid->setCurrentCell(0, 2);
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("No se puede enviar la venta porque aun no se han agregado ordenes."));
    button(*screen, "BtnEnviar")->click();
    EXPECT_TRUE(lockOf(empty).isEmpty());
    EXPECT_FALSE(screen->PanelActivo());

    grid->setCurrentCell(1, 2);
    button(*screen, "BtnEnviar")->click();
    ASSERT_EQ(screen->TipoPanel(), tillfront::frmHomeDelivery::PanelRepartidor);
    EXPECT_TRUE(child<QWidget>(*screen, "eRRep")->isVisibleTo(screen));
    EXPECT_EQ(child<QLabel>(*screen, "lblEnvioTicket")->text(), QStringLiteral("Ticket: E2"));
    // The lock is taken when the panel opens, not when it is confirmed, so no other terminal can
    // change the sale while the cashier chooses a person.
    EXPECT_FALSE(lockOf(ready).isEmpty());
    EXPECT_FALSE(screen->close()); // the panel holds the screen open
    auto* persons = child<QComboBox>(*screen, "cmbRep");
    // Each entry carries the person's key as its data, so the choice does not depend on the
    // sorting of the box. findData gives -1 for a missing key, which would clear the selection.
    persons->setCurrentIndex(persons->findData(7));
    button(*screen, "btnOKRep")->click();

    EXPECT_EQ(scalar(QStringLiteral("SELECT StatusAdministrativo FROM Venta WHERE Sys_PK = ?"), {ready}).toInt(), 5);
    EXPECT_EQ(scalar(QStringLiteral("SELECT IRepartidor FROM Venta WHERE Sys_PK = ?"), {ready}).toLongLong(), 7);
    EXPECT_TRUE(lockOf(ready).isEmpty());
    EXPECT_FALSE(screen->PanelActivo());
    // The sent sale is now in status 5 and leaves the list in preparation without a reload by the
    // test; only the empty one stays.
    EXPECT_EQ(screen->listedSales(), QList<qint64>{empty});
    EXPECT_EQ(script("doms.join(';')"), QStringLiteral("%1/E2/0,0,0,0,0,0,0").arg(ready));

    // Changing the person of the sent sale: the panel preselects its person.
    screen->SeleccionarRepartidor(7);
    ASSERT_EQ(screen->listedSales(), QList<qint64>{ready});
    // Changing the person uses the same panel and the same OK button as sending. What differs is
    // the caption and the preselected person, and the sale stays in status 5.
    button(*screen, "btnCambiarRep")->click();
    EXPECT_EQ(persons->currentData().toLongLong(), 7);
    EXPECT_EQ(child<widgets::CaptionBand>(*screen, "lblRep")->text(), QStringLiteral("Cambiar repartidor"));
    persons->setCurrentIndex(persons->findData(3));
    button(*screen, "btnOKRep")->click();
    EXPECT_EQ(scalar(QStringLiteral("SELECT IRepartidor FROM Venta WHERE Sys_PK = ?"), {ready}).toLongLong(), 3);
    EXPECT_TRUE(lockOf(ready).isEmpty());
    EXPECT_TRUE(messages.allConsumed());
}

TEST_F(DeliveryFlowDbTest, ASaleChangedOrHeldElsewhereIsRefused)
{
    const qint64 s = sale(QStringLiteral("F1"), 2, 4, 0, 0);
    tillfront::frmHomeDelivery* screen = open();
    ASSERT_TRUE(screen);
    ScriptedMessages messages;
    // Another terminal sent it meanwhile.
    run(QStringLiteral("UPDATE Venta SET StatusAdministrativo = 5, IRepartidor = 2 WHERE Sys_PK = ?"), {s});
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("La venta no se encuentra disponible para enviar."));
    button(*screen, "BtnEnviar")->click();
    EXPECT_TRUE(screen->listedSales().isEmpty()); // reloaded
    EXPECT_TRUE(lockOf(s).isEmpty());

    // Another terminal holds it.
    run(QStringLiteral("UPDATE Venta SET StatusAdministrativo = 4, Sys_Info = 'caja9' WHERE Sys_PK = ?"), {s});
    QTest::keyClick(screen, Qt::Key_F5);
    ASSERT_EQ(screen->listedSales(), QList<qint64>{s});
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("bloqueada por otro usuario"));
    button(*screen, "BtnEnviar")->click();
    EXPECT_FALSE(screen->PanelActivo());
    // A refused attempt must leave the other terminal's lock as it was; clearing it here would
    // free a sale that is still being worked on there.
    EXPECT_EQ(lockOf(s), QStringLiteral("caja9"));

    // A charged sale takes no more orders.
    run(QStringLiteral("UPDATE Venta SET Sys_Info = NULL, StatusFinanciero = 2 WHERE Sys_PK = ?"), {s});
    QTest::keyClick(screen, Qt::Key_F5);
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("La venta seleccionada ya ha sido cobrada."));
    screen->AgregarOrdenVenta();
    EXPECT_TRUE(messages.allConsumed());
}

TEST_F(DeliveryFlowDbTest, CustomerFirstOpensTheOrderDialogForThatCustomer)
{
    setCustomerFirst(true);
    tillfront::frmHomeDelivery* screen = open();
    ASSERT_TRUE(screen);
    auto* customers = child<fingerkit::ctrTlvnBuscar>(*screen, "ctrB");
    button(*screen, "btnNueva")->click();
    EXPECT_TRUE(customers->isVisibleTo(screen));
    // Emitting the control's signal plays the cashier's choice without working the customer list
    // itself. Cancelling closes the step before a sale has been written.
    emit customers->OnClickCancel();
    EXPECT_FALSE(customers->isVisibleTo(screen));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Venta")).toLongLong(), 0);

    button(*screen, "btnNueva")->click();
    // The chosen key and the delivery note are kept on the screen while the order dialog is up,
    // and the dialog gets the customer's key as well. The delivery screen hides meanwhile.
    emit customers->OnClickOK(2, QStringLiteral("C2"), QStringLiteral("María"), QStringLiteral("timbre roto"));
    EXPECT_EQ(screen->SysPK_Cliente, 2);
    EXPECT_EQ(screen->NotasVenta, QStringLiteral("timbre roto"));
    ASSERT_TRUE(screen->orderDialog());
    EXPECT_TRUE(screen->orderDialog()->isVisible());
    EXPECT_EQ(screen->orderDialog()->comandaPKCliente, 2);
    EXPECT_FALSE(screen->isVisible());
}

TEST_F(DeliveryFlowDbTest, OrderFirstWritesTheSaleWithItsOrderOrNothing)
{
    setCustomerFirst(false);
    tillfront::frmHomeDelivery* screen = open();
    ASSERT_TRUE(screen);
    auto* customers = child<fingerkit::ctrTlvnBuscar>(*screen, "ctrB");
    button(*screen, "btnNueva")->click();
    ASSERT_TRUE(screen->orderDialog());
    EXPECT_TRUE(screen->orderDialog()->isVisible());
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Venta")).toLongLong(), 0);

    // The order came back and the customer step is cancelled: nothing stays.
    screen->ComandaCol = order(11);
    screen->BuscarCliente(true, QString(), false);
    emit customers->OnClickCancel();
    // The pending order must be dropped on cancel, otherwise the next new sale could pick it up.
    EXPECT_EQ(screen->ComandaCol, nullptr);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Venta")).toLongLong(), 0);

    // An order the rules refuse leaves no sale.
    ScriptedMessages messages;
    // Product 999 makes the order fail while the sale is being saved. No Venta row may remain,
    // since a sale without its order could not be sent.
    screen->ComandaCol = order(999);
    screen->BuscarCliente(true, QString(), false);
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("Error al guardar venta. "));
    emit customers->OnClickOK(2, QStringLiteral("C2"), QStringLiteral("María"), QString());
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Venta")).toLongLong(), 0);

    screen->ComandaCol = order(11);
    screen->NotasGenerales = QStringLiteral("sin cebolla");
    screen->BuscarCliente(true, QString(), false);
    emit customers->OnClickOK(2, QStringLiteral("C2"), QStringLiteral("María"), QStringLiteral("timbre roto"));
    const qint64 s = scalar(QStringLiteral("SELECT MAX(Sys_PK) FROM Venta")).toLongLong();
    ASSERT_GT(s, 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT StatusAdministrativo FROM Venta WHERE Sys_PK = ?"), {s}).toInt(), 4);
    EXPECT_EQ(scalar(QStringLiteral("SELECT ICliente FROM Venta WHERE Sys_PK = ?"), {s}).toLongLong(), 2);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Orden WHERE IVenta = ?"), {s}).toLongLong(), 1);
    // The sale's note is the one given in the customer step. The general note "sin cebolla" set
    // above does not end up in this column.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Notas FROM Venta WHERE Sys_PK = ?"), {s}).toString(),
              QStringLiteral("timbre roto"));
    EXPECT_EQ(screen->listedSales(), QList<qint64>{s});
    EXPECT_EQ(script("ordenes.length"), QStringLiteral("1")); // the kitchen order, printed once committed
    EXPECT_TRUE(messages.allConsumed());
}

} // namespace

TEST_F(DeliveryFlowDbTest, CancellingAnUnpaidSaleReloadsTheListThroughTheCallBack)
{
    const qint64 charged = sale(QStringLiteral("K1"), 2, 4, 0, 0, 2);
    const qint64 prepared = sale(QStringLiteral("K2"), 2, 4, 0, 1);
    const qint64 sent = sale(QStringLiteral("K3"), 2, 5, 4, 2);
    tillfront::frmHomeDelivery* screen = open();
    ASSERT_TRUE(screen);
    auto* grid = child<QTableWidget>(*screen, "Grid");
    ScriptedMessages messages;
    QList<bool> editOffered;
    int answer = 0; // the whole sale
    // Takes the place of the cancellation dialog. It returns `answer`, captured by reference so
    // that the test can change it between clicks: 0 cancels the whole sale and 4 is the dialog
    // closed without a choice. Each call also records whether editing the orders was offered.
    pos->gAppLogic()->afterSaleSetup.cancelDialog = [&](const QString&, bool whole, bool edit) {
        EXPECT_TRUE(whole);
        editOffered << edit;
        return answer;
    };

    // A sale charged since the list was loaded is cancelled from the options
    // panel; a charged one has the button disabled.
    grid->setCurrentCell(0, 2);
    EXPECT_FALSE(button(*screen, "btnCancelar")->isEnabled());
    grid->setCurrentCell(1, 2);
    // The list was loaded while K2 was unpaid, so its button is still enabled. The click has to
    // read the sale again, refuse and show the hint without ever opening the dialog, which is why
    // `editOffered` stays empty.
    run(QStringLiteral("UPDATE Venta SET StatusFinanciero = 2 WHERE Sys_PK = ?"), {prepared});
    messages.expectMessage(ui::Answer::Ok,
                           QStringLiteral("Intente cancelar desde la opción 'cancelación' del panel opciones."));
    button(*screen, "btnCancelar")->click();
    EXPECT_TRUE(editOffered.isEmpty());
    run(QStringLiteral("UPDATE Venta SET StatusFinanciero = 0 WHERE Sys_PK = ?"), {prepared});

    // The dialog closed without a choice changes nothing and says nothing.
    grid->setCurrentCell(1, 2);
    answer = 4;
    button(*screen, "btnCancelar")->click();
    EXPECT_EQ(scalar(QStringLiteral("SELECT StatusAdministrativo FROM Venta WHERE Sys_PK = ?"), {prepared}).toInt(), 4);

    // The whole sale: cancelled, and the call-back without arguments reloads.
    answer = 0;
    button(*screen, "btnCancelar")->click();
    EXPECT_EQ(scalar(QStringLiteral("SELECT StatusAdministrativo FROM Venta WHERE Sys_PK = ?"), {prepared}).toInt(), 99);
    EXPECT_EQ(screen->listedSales(), QList<qint64>{charged});
    EXPECT_TRUE(lockOf(prepared).isEmpty());

    // From a delivery person's list the orders are not offered.
    screen->SeleccionarRepartidor(4);
    ASSERT_EQ(screen->listedSales(), QList<qint64>{sent});
    button(*screen, "btnCancelar")->click();
    EXPECT_EQ(scalar(QStringLiteral("SELECT StatusAdministrativo FROM Venta WHERE Sys_PK = ?"), {sent}).toInt(), 99);
    EXPECT_TRUE(screen->listedSales().isEmpty());
    // Three dialogs were opened: two from the list in preparation, for the answers 4 and 0, and
    // one from person 4's list, where the orders are not offered. The refused click added none.
    EXPECT_EQ(editOffered, (QList<bool>{true, true, false}));

    // A sale cancelled elsewhere meanwhile: the cause is shown.
    const qint64 gone = sale(QStringLiteral("K4"), 2, 4, 0, 3);
    screen->MostrarEnPreparacion();
    // The row is looked up by key because the charged K1 is still listed as well. The update after
    // it makes the listed row outdated, as another terminal would.
    grid->setCurrentCell(int(screen->listedSales().indexOf(gone)), 2);
    run(QStringLiteral("UPDATE Venta SET StatusAdministrativo = 99 WHERE Sys_PK = ?"), {gone});
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("Error al cancelar venta La venta ya no está abierta"));
    button(*screen, "btnCancelar")->click();
    EXPECT_TRUE(messages.allConsumed());
}

// --- charging -------------------------------------------------------------------

class DeliveryChargeDbTest : public DeliveryFlowDbTest
{
protected:
    // A sale out with delivery person 4, total 100.
    qint64 sentSale(const QString& reference, int minute, int financial = 0)
    {
        const qint64 s = sale(reference, 2, 5, 4, minute, financial);
        // Without the tax the total is a round 100, which the cases of the payment form count on.
        run(QStringLiteral("UPDATE Venta SET Impuesto1 = 0 WHERE Sys_PK = ?"), {s});
        return s;
    }
    int column(const char* name, qint64 s)
    {
        // A column name cannot be bound as a parameter, so it is pasted into the text; pass only
        // literal names. NULL reads as 0 here, so tests that must tell the two apart use scalar()
        // and isNull().
        return scalar(QStringLiteral("SELECT %1 FROM Venta WHERE Sys_PK = ?").arg(QLatin1String(name)), {s}).toInt();
    }
    void setNotesRequired(bool on)
    {
        settings::NodeVars node;
        ASSERT_TRUE(node.Set(QStringLiteral("Tolvena"), QStringLiteral("NodeVars"), QStringLiteral("QJCT203"),
                             on ? QStringLiteral("1") : QStringLiteral("0")));
    }
    // A sale with an order (two at 85), out with `person` (0: in preparation).
    qint64 orderedSale(qint64 person)
    {
        // Written through the application logic, so the sale gets the order, lines and stock
        // amounts that charging works on, which sale() does not provide. It starts in preparation,
        // and the update below moves it to the person. On failure the test is marked failed and 0
        // is returned, since ASSERT cannot be used in a function with a result.
        const std::optional<qint64> made = pos->gAppLogic()->CrearVentaConComanda(
            *order(11), 2, QString(), QString(), pos::sale::DomicilioEnPreparacion);
        EXPECT_TRUE(made);
        if (made && person > 0)
            run(QStringLiteral("UPDATE Venta SET StatusAdministrativo = 5, IRepartidor = ? WHERE Sys_PK = ?"),
                {person, *made});
        return made.value_or(0);
    }
    QString reference(qint64 s)
    {
        return scalar(QStringLiteral("SELECT Referencia FROM Venta WHERE Sys_PK = ?"), {s}).toString();
    }
    // What a charge leaves of a sale beside its own keys and texts: its
    // statuses, the link to the open cut, its cash movement, production, the
    // stock exits of its lines and its lock.
    QStringList chargeState(qint64 s)
    {
        // The queries return statuses, counts and sums instead of keys, so that the states of two
        // different sales can be compared. Where MIN and MAX of a status agree, every row of the
        // sale has that status. StatusAdministrativo is left out because a batch may also mark its
        // sales delivered.
        static const char* const queries[] = {
            "SELECT StatusFinanciero FROM Venta WHERE Sys_PK = ?",
            "SELECT FormaPago FROM Venta WHERE Sys_PK = ?",
            "SELECT StatusEntrega FROM Venta WHERE Sys_PK = ?",
            "SELECT StatusFacturacion FROM Venta WHERE Sys_PK = ?",
            "SELECT COUNT(*) FROM Venta v JOIN Corte c ON c.Sys_PK = v.ICorte AND c.ICaja = v.ICaja "
            "WHERE v.Sys_PK = ? AND c.Cerrado = 0",
            "SELECT COUNT(*) FROM MovCaja m JOIN Venta v ON v.IMovCaja = m.Sys_PK "
            "WHERE v.Sys_PK = ? AND m.ICorte = v.ICorte AND m.Ingreso <> 0 AND m.TipoDocumento = 6",
            "SELECT SUM(m.Efectivo) FROM MovCaja m JOIN Venta v ON v.IMovCaja = m.Sys_PK WHERE v.Sys_PK = ?",
            "SELECT MIN(Status) FROM Orden WHERE IVenta = ?",
            "SELECT MAX(Status) FROM Orden WHERE IVenta = ?",
            "SELECT MIN(Status) FROM DVenta WHERE FK_Venta_Detalle = ?",
            "SELECT MAX(Status) FROM DVenta WHERE FK_Venta_Detalle = ?",
            "SELECT SUM(XSalir) FROM DVenta WHERE FK_Venta_Detalle = ?",
            "SELECT COUNT(*) FROM DCardex x JOIN DVenta d ON d.Sys_PK = x.IDVenta WHERE d.FK_Venta_Detalle = ?",
            "SELECT COALESCE(Sys_Info, '') FROM Venta WHERE Sys_PK = ?",
        };
        QStringList state;
        // Each value is stored with its query, so a failed comparison shows which part of the
        // state differs.
        for (const char* sql : queries)
            state << QString::fromLatin1(sql) + QStringLiteral(" = ") + scalar(QString::fromLatin1(sql), {s}).toString();
        return state;
    }
    // The cash movement's notes of a charged sale.
    QString movementNotes(qint64 s)
    {
        return scalar(QStringLiteral("SELECT m.Notas FROM MovCaja m JOIN Venta v ON v.IMovCaja = m.Sys_PK "
                                     "WHERE v.Sys_PK = ?"),
                      {s})
            .toString();
    }
    // Opens the batch panel on person's list.
    void openBatch(tillfront::frmHomeDelivery& screen, qint64 person)
    {
        // The panel is filled from the list on show, so the person has to be selected first. The
        // ASSERTs below return only from this helper; a caller goes on even when the panel did not
        // open.
        screen.SeleccionarRepartidor(person);
        button(screen, "btnCobrarTodo")->click();
        ASSERT_EQ(screen.TipoPanel(), tillfront::frmHomeDelivery::PanelCobroTodo);
        ASSERT_TRUE(screen.PanelActivo());
    }
    // The references listed in the batch panel.
    static QStringList batchReferences(QWidget& screen)
    {
        auto* grid = child<QTableWidget>(screen, "GridPTodo");
        QStringList references;
        for (int r = 0; r < grid->rowCount(); ++r)
            references << grid->item(r, 2)->text();
        return references;
    }
};

// Follows the lock through four ends of a charge: nothing to charge, paid, refused because already
// paid, and cancelled. In each of them the sale has to be free afterwards.
TEST_F(DeliveryChargeDbTest, ChargingThroughThePaymentControlReleasesTheSale)
{
    const qint64 zero = sale(QStringLiteral("P0"), 2, 4, 0, 0);
    run(QStringLiteral("UPDATE Venta SET Subtotal = 0, Impuesto1 = 0 WHERE Sys_PK = ?"), {zero});
    // A sale with an order (two at 85), out with person 4.
    const std::optional<qint64> made = pos->gAppLogic()->CrearVentaConComanda(
        *order(11), 2, QString(), QString(), pos::sale::DomicilioEnPreparacion);
    ASSERT_TRUE(made);
    const qint64 s = *made;
    run(QStringLiteral("UPDATE Venta SET StatusAdministrativo = 5, IRepartidor = 4 WHERE Sys_PK = ?"), {s});
    tillfront::frmHomeDelivery* screen = open();
    ASSERT_TRUE(screen);
    ScriptedMessages messages;

    // Nothing to charge: said, and the sale is free again.
    ASSERT_EQ(screen->listedSales(), QList<qint64>{zero});
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("No existe un monto a cobrar."));
    button(*screen, "BtnCobrar")->click();
    EXPECT_TRUE(lockOf(zero).isEmpty());
    EXPECT_FALSE(screen->PanelActivo());

    // Out with a delivery person: the payment control holds the sale until paid.
    screen->SeleccionarRepartidor(4);
    ASSERT_EQ(screen->listedSales(), QList<qint64>{s});
    // The control is shown inside the screen and the call returns with the sale still unpaid, so
    // the state in between can be checked: the sale is locked and the screen refuses to close.
    screen->CobrarVenta(false);
    auto* cobro = child<fingerkit::ctrCobro>(*screen, "ctrCobro");
    ASSERT_TRUE(cobro->isVisibleTo(screen));
    EXPECT_EQ(cobro->Sys_PKVenta(), s);
    EXPECT_FALSE(lockOf(s).isEmpty());
    EXPECT_FALSE(screen->close());
    // Ticket has to exist before the payment is confirmed, because the charge prints through it.
    ASSERT_TRUE(pos->scriptHost().addCode(QStringLiteral("var tickets = []; function Ticket(k) { tickets.push(k); }"),
                                          QStringLiteral("ticket.js")).ok);
    // This workday has no partial-collection session: the drawer check says so.
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("Error al evaluar los saldos"));
    // Typed over the proposal: what the customer handed over.
    const Currency total = cobro->totalToCharge();
    QTest::keyClicks(child<QLineEdit>(*cobro, "txtEfectivo"), QStringLiteral("500"));
    button(*cobro, "btnOK")->click();
    EXPECT_NE(column("StatusFinanciero", s), 0);
    EXPECT_TRUE(lockOf(s).isEmpty());
    EXPECT_TRUE(cobro->isHidden());
    // The change stays on the screen after the charge.
    auto* notice = screen->findChild<QLabel*>(QStringLiteral("lblCambioCobro"));
    ASSERT_TRUE(notice);
    EXPECT_TRUE(notice->isVisibleTo(screen));
    EXPECT_EQ(notice->text(), QStringLiteral("Cambio: $ ") + (Currency::fromUnits(500) - total).toString(2));
    EXPECT_FALSE(screen->PanelActivo());
    // The list shows it charged: the buttons now mark it delivered.
    EXPECT_EQ(button(*screen, "btnCobrarSel")->Caption(), QStringLiteral("Entregado"));

    // Charged meanwhile elsewhere: refused, the list reloaded.
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("La venta actual ya ha sido cobrada."));
    // The sale is still selected after its charge. A second attempt must be refused and must not
    // leave behind a lock of its own.
    screen->CobrarVenta(false);
    EXPECT_TRUE(lockOf(s).isEmpty());

    // Cancelling the payment control releases the sale.
    const std::optional<qint64> second = pos->gAppLogic()->CrearVentaConComanda(
        *order(11), 2, QString(), QString(), pos::sale::DomicilioEnPreparacion);
    ASSERT_TRUE(second);
    const qint64 other = *second;
    run(QStringLiteral("UPDATE Venta SET StatusAdministrativo = 5, IRepartidor = 4 WHERE Sys_PK = ?"), {other});
    QTest::keyClick(screen, Qt::Key_F5);
    // The charged sale is still on the person's list, so the row of the new one is found by its
    // key.
    child<QTableWidget>(*screen, "Grid")->setCurrentCell(int(screen->listedSales().indexOf(other)), 2);
    screen->CobrarVenta(false);
    EXPECT_FALSE(lockOf(other).isEmpty());
    button(*cobro, "btnCancel")->click();
    EXPECT_TRUE(lockOf(other).isEmpty());
    EXPECT_EQ(column("StatusFinanciero", other), 0);
    EXPECT_FALSE(screen->PanelActivo());
    EXPECT_TRUE(messages.allConsumed());
}

TEST_F(DeliveryChargeDbTest, PaymentFormRecordsHowTheSaleWillBePaid)
{
    const qint64 s = sentSale(QStringLiteral("F1"), 0);
    tillfront::frmHomeDelivery* screen = open();
    ASSERT_TRUE(screen);
    ScriptedMessages messages;
    screen->SeleccionarRepartidor(4);
    button(*screen, "btnCobrarSel")->click();
    ASSERT_EQ(screen->TipoPanel(), tillfront::frmHomeDelivery::PanelFormaPago);
    EXPECT_FALSE(lockOf(s).isEmpty());
    // The payment control has fields of the same names: look inside the panel.
    auto* form = child<QWidget>(*screen, "eRFP");
    auto* cash = child<QLineEdit>(*form, "txtEfectivo");
    auto* change = child<QLabel>(*form, "lblCambio");

    // Only digits, one point and commas are typed.
    cash->clear();
    // The `a`, the second point and the blank are dropped while the comma stays, so "1.2a,5. 5"
    // becomes "1.2,55". In the same way "1.2.5" becomes "1.25".
    QTest::keyClicks(cash, QStringLiteral("1.2a,5. 5"));
    EXPECT_EQ(cash->text(), QStringLiteral("1.2,55"));
    cash->clear();
    QTest::keyClicks(cash, QStringLiteral("1.2.5"));
    EXPECT_EQ(cash->text(), QStringLiteral("1.25"));

    struct Case
    {
        const char* typed;
        bool enough;
        int change;
    };
    // The total is 100. Typing 90 is short by 10: it is refused and the panel stays open, so the
    // next case goes on in it. Typing 100 is accepted and closes the panel, so the case of 150 has
    // to open it again and then finds the notes of the previous one.
    for (const Case& c : {Case{"90", false, 10}, Case{"100", true, 0}, Case{"150", true, 50}}) {
        SCOPED_TRACE(c.typed);
        if (!screen->PanelActivo())
            button(*screen, "btnCobrarSel")->click();
        cash->clear();
        QTest::keyClicks(cash, QString::fromLatin1(c.typed));
        // Copied before OK is pressed, since the accepted cases close the panel and the text is
        // needed afterwards to check the notes.
        const QString changeText = change->text();
        // The expected text is the total's own label with 100 replaced by the difference, so the
        // currency format is not spelled out here. The difference is shown without a sign: 90
        // against 100 gives 10, although money is missing.
        EXPECT_EQ(changeText, child<QLabel>(*form, "lblTotal")->text().replace(QStringLiteral("100"),
                                                                                  QString::number(c.change)));
        if (!c.enough)
            messages.expectMessage(ui::Answer::Ok, QStringLiteral("El importe proporcionado es insuficiente."));
        button(*screen, "btnOKFP")->click();
        EXPECT_EQ(screen->PanelActivo(), !c.enough);
        const QString notes = scalar(QStringLiteral("SELECT COALESCE(Notas, '') FROM Venta WHERE Sys_PK = ?"), {s})
                                  .toString();
        if (c.enough) {
            // The block stands between two "@#" marks at the end of the notes. The case of 150
            // must replace the block that the case of 100 wrote, so that the words appear once.
            EXPECT_TRUE(notes.endsWith(QStringLiteral("@#FORMA DE PAGO: EFECTIVO= ") + QString::fromLatin1(c.typed)
                                       + QStringLiteral("; CAMBIO= ") + changeText + QStringLiteral("@#")))
                << notes.toStdString();
            // Only one block of payment notes.
            EXPECT_EQ(notes.count(QStringLiteral("FORMA DE PAGO")), 1);
            EXPECT_TRUE(lockOf(s).isEmpty());
        } else {
            EXPECT_FALSE(notes.contains(QStringLiteral("FORMA DE PAGO")));
        }
    }

    // Another form of payment: required, stored trimmed.
    button(*screen, "btnCobrarSel")->click();
    auto* other = child<QCheckBox>(*form, "chkExt");
    auto* otherText = child<QLineEdit>(*form, "txtExt");
    // Ticking the box swaps the fields: the free text becomes the one to fill in and the cash
    // amount is locked. Blanks alone do not count as a form of payment.
    other->setChecked(true);
    EXPECT_TRUE(otherText->isEnabled());
    EXPECT_FALSE(cash->isEnabled());
    otherText->setText(QStringLiteral("   "));
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("Proporcione la forma de pago para la venta actual."));
    button(*screen, "btnOKFP")->click();
    EXPECT_TRUE(screen->PanelActivo());
    // The percent sign and the quote have to reach the notes unchanged; only the blanks at both
    // ends are removed.
    otherText->setText(QStringLiteral("  Vale 50% O'Brien "));
    button(*screen, "btnOKFP")->click();
    EXPECT_TRUE(scalar(QStringLiteral("SELECT Notas FROM Venta WHERE Sys_PK = ?"), {s})
                    .toString()
                    .endsWith(QStringLiteral("@#FORMA DE PAGO: Vale 50% O'Brien@#")));
    EXPECT_TRUE(lockOf(s).isEmpty());

    // Closing the panel releases the sale.
    button(*screen, "btnCobrarSel")->click();
    EXPECT_FALSE(lockOf(s).isEmpty());
    button(*screen, "btnCancelFP")->click();
    EXPECT_TRUE(lockOf(s).isEmpty());
    EXPECT_FALSE(screen->PanelActivo());
    // The form notes how the customer is going to pay. It charges nothing, so the sale is still
    // unpaid after all the accepted entries above.
    EXPECT_EQ(column("StatusFinanciero", s), 0);
    EXPECT_TRUE(messages.allConsumed());
}

TEST_F(DeliveryChargeDbTest, MarkingDeliveredAsksAndWithTheSwitchNeedsAJustification)
{
    // Both sales are already charged, so the button that otherwise charges now marks them
    // delivered.
    const qint64 first = sentSale(QStringLiteral("D1"), 0, 2);
    const qint64 second = sentSale(QStringLiteral("D2"), 1, 2);
    tillfront::frmHomeDelivery* screen = open();
    ASSERT_TRUE(screen);
    ScriptedMessages messages;
    screen->SeleccionarRepartidor(4);
    ASSERT_EQ(screen->listedSales(), (QList<qint64>{first, second}));

    // No: nothing changes.
    messages.expectMessage(ui::Answer::No, QStringLiteral("¿Está seguro que desea marcar la venta como entregada?"));
    button(*screen, "btnCobrarSel")->click();
    EXPECT_EQ(column("StatusAdministrativo", first), 5);
    // Yes: delivered, unlocked, gone from the list.
    messages.expectMessage(ui::Answer::Yes, QStringLiteral("¿Está seguro que desea marcar la venta como entregada?"));
    button(*screen, "btnCobrarSel")->click();
    EXPECT_EQ(column("StatusAdministrativo", first), 3);
    EXPECT_TRUE(lockOf(first).isEmpty());
    EXPECT_EQ(screen->listedSales(), QList<qint64>{second});

    // With the switch on a justification is asked for.
    setNotesRequired(true);
    messages.expectMessage(ui::Answer::Yes, QStringLiteral("¿Está seguro que desea marcar la venta como entregada?"));
    button(*screen, "btnCobrarSel")->click();
    ASSERT_EQ(screen->TipoPanel(), tillfront::frmHomeDelivery::PanelNotas);
    EXPECT_EQ(child<QLabel>(*screen, "lblEntregaTicket")->text(), QStringLiteral("Ticket: D2"));
    // Unlike the plain question before, the justification is entered in a panel, and the sale
    // stays locked until it is accepted. A blank text is refused with the panel left open.
    EXPECT_FALSE(lockOf(second).isEmpty());
    auto* notes = child<QLineEdit>(*screen, "txtEntregaNotas");
    notes->setText(QStringLiteral("  "));
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("Proporcione una justificación de la entrega."));
    button(*screen, "btnEntregaNotas")->click();
    EXPECT_EQ(column("StatusAdministrativo", second), 5);
    EXPECT_TRUE(screen->PanelActivo());
    notes->setText(QStringLiteral(" Portón 'azul' 100% "));
    button(*screen, "btnEntregaNotas")->click();
    EXPECT_EQ(column("StatusAdministrativo", second), 3);
    // The justification is kept in the sale's delivery note with the outer blanks removed and the
    // quotes and percent sign untouched.
    EXPECT_EQ(scalar(QStringLiteral("SELECT tlvnNota FROM Venta WHERE Sys_PK = ?"), {second}).toString(),
              QStringLiteral("Portón 'azul' 100%"));
    EXPECT_TRUE(lockOf(second).isEmpty());
    EXPECT_FALSE(screen->PanelActivo());
    EXPECT_TRUE(screen->listedSales().isEmpty());

    // An unpaid sale is not marked delivered.
    const qint64 unpaid = sentSale(QStringLiteral("D3"), 2);
    QTest::keyClick(screen, Qt::Key_F5);
    ASSERT_EQ(screen->listedSales(), QList<qint64>{unpaid});
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("La venta ya ha sido entregada."));
    // Called directly because the button offers to charge an unpaid sale instead of marking it.
    // The method has to check this itself and report false without changing the status.
    EXPECT_FALSE(screen->MarcarEntregada(QString()));
    EXPECT_EQ(column("StatusAdministrativo", unpaid), 5);
    EXPECT_TRUE(messages.allConsumed());
}

TEST_F(DeliveryChargeDbTest, ABatchMeetingASaleChargedElsewhereAsksAndYesLeavesItOut)
{
    // Charged elsewhere and, besides, still open there, held by that
    // terminal, or already closed: the question is the same.
    struct Case
    {
        const char* name;
        qint64 person;
        const char* alsoThere;
    };
    // Each case has its own person, because the sales charged in one round stay on that person's
    // list and would upset the row count of the next. `alsoThere` is a piece of SQL that is pasted
    // into the update below.
    for (const Case& c : {Case{"open", 4, "Sys_Info = NULL"}, Case{"held", 7, "Sys_Info = 'caja9'"},
                          Case{"closed", 8, "StatusAdministrativo = 3"}}) {
        SCOPED_TRACE(c.name);
        // The script host outlives the round, so the tickets recorded by the previous case are
        // removed first.
        script("tickets.length = 0");
        const qint64 first = orderedSale(c.person);
        const qint64 second = orderedSale(c.person);
        const qint64 third = orderedSale(c.person);
        // The state before charging, used for both the first and the third sale, since all three
        // are built alike.
        const QStringList unpaid = chargeState(first);
        tillfront::frmHomeDelivery* screen = open();
        ASSERT_TRUE(screen);
        ScriptedMessages messages;
        openBatch(*screen, c.person);
        EXPECT_EQ(batchReferences(*screen), (QStringList{reference(first), reference(second), reference(third)}));
        // Filling the panel leaves the main list on its last row.
        EXPECT_EQ(child<QTableWidget>(*screen, "Grid")->currentRow(), 2);

        // Another terminal charges the second meanwhile.
        run(QStringLiteral("UPDATE Venta SET StatusFinanciero = 2, %1 WHERE Sys_PK = ?").arg(QLatin1String(c.alsoThere)),
            {second});
        const QString question = QStringLiteral("No se puede cobrar la venta con referencia ") + reference(second)
                                 + QStringLiteral(" porque ya ha sido cobrada en otra terminal.");
        messages.expectMessage(ui::Answer::No, question);
        button(*screen, "btnOKPTodo")->click();
        EXPECT_EQ(messages.messagesSeen().last().icon, ui::Icon::Question);
        // The sale in trouble is the second of three. Answering No must leave the first as it was
        // before the batch, and the third must not have been started.
        EXPECT_EQ(chargeState(first), unpaid);
        EXPECT_EQ(chargeState(third), unpaid);
        EXPECT_TRUE(screen->PanelActivo());
        EXPECT_EQ(script("tickets.length"), QStringLiteral("0"));

        messages.expectMessage(ui::Answer::Yes, question);
        // Nothing is typed again after No: the same panel runs the batch once more and meets the
        // same question. Yes skips the second sale and charges the other two.
        button(*screen, "btnOKPTodo")->click();
        EXPECT_EQ(column("StatusFinanciero", first), 2);
        EXPECT_EQ(column("StatusFinanciero", third), 2);
        // The other terminal only set the status, so a cash movement on this sale could only come
        // from the batch having charged it again.
        EXPECT_TRUE(scalar(QStringLiteral("SELECT IMovCaja FROM Venta WHERE Sys_PK = ?"), {second}).isNull());
        EXPECT_TRUE(lockOf(first).isEmpty());
        EXPECT_TRUE(lockOf(third).isEmpty());
        EXPECT_FALSE(screen->PanelActivo());
        // Each sale's ticket, once the batch was committed.
        EXPECT_EQ(script("tickets.join(',')"), QStringLiteral("%1 %2,%3 %4")
                                                  .arg(first)
                                                  .arg(reference(first))
                                                  .arg(third)
                                                  .arg(reference(third)));
        EXPECT_TRUE(messages.allConsumed());
    }
}

TEST_F(DeliveryChargeDbTest, ASaleChargedElsewhereWhileTheBatchRunsIsCaughtByItsClaim)
{
    // SQLite lets one connection write at a time: once the batch has written,
    // no other terminal can charge until it ends.
    if (engine() == db::Engine::SQLite)
        GTEST_SKIP() << "only MariaDB lets another terminal write while the batch runs";
    const qint64 first = orderedSale(4);
    const qint64 second = orderedSale(4);
    const QStringList unpaid = chargeState(first);
    tillfront::frmHomeDelivery* screen = open();
    ASSERT_TRUE(screen);
    ScriptedMessages messages;
    openBatch(*screen, 4);
    // Once the first sale is claimed, another terminal charges the second:
    // the batch has already read the second's status.
    pos::cAppLogic* logic = pos->gAppLogic();
    bool chargedElsewhere = false;
    // The logic reports its steps by name. At the first "reclamada" the second sale is charged
    // through SQL, and the flag keeps the later claims from doing it again. Comparing through
    // string_view compares the characters and not the pointers.
    logic->workProgress = [&](const char* step) {
        if (chargedElsewhere || std::string_view(step) != "reclamada")
            return;
        chargedElsewhere = true;
        EXPECT_TRUE(cnn().Execute(QStringLiteral("UPDATE Venta SET StatusFinanciero = 2 WHERE Sys_PK = ?"), {second}));
    };
    messages.expectMessage(ui::Answer::No, QStringLiteral("No se puede cobrar la venta con referencia ")
                                               + reference(second)
                                               + QStringLiteral(" porque ya ha sido cobrada en otra terminal."));
    button(*screen, "btnOKPTodo")->click();
    // The hook captures local variables by reference, so it has to be removed before they go out
    // of scope.
    logic->workProgress = nullptr;
    EXPECT_TRUE(chargedElsewhere);
    // The first sale had already been claimed when the second failed, so its lock and everything
    // else written for it must be gone as well.
    EXPECT_EQ(chargeState(first), unpaid);
    EXPECT_TRUE(scalar(QStringLiteral("SELECT IMovCaja FROM Venta WHERE Sys_PK = ?"), {second}).isNull());
    EXPECT_TRUE(screen->PanelActivo());
    EXPECT_TRUE(messages.allConsumed());
}

TEST_F(DeliveryChargeDbTest, ChargingAllLeavesEachSaleAsIfChargedAloneAndMarksThemDelivered)
{
    // Created first, so it is the first row of the list and the one CobrarVenta takes when no
    // other row was chosen.
    const qint64 alone = orderedSale(4);
    const qint64 first = orderedSale(4);
    const qint64 second = orderedSale(4);
    tillfront::frmHomeDelivery* screen = open();
    ASSERT_TRUE(screen);
    ScriptedMessages messages;
    // One sale charged alone through the payment control, for comparison.
    screen->SeleccionarRepartidor(4);
    screen->CobrarVenta(false);
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("Error al evaluar los saldos"));
    // The amount proposed by the control is accepted unchanged, so this sale is paid exactly, as
    // the batch pays its own.
    button(*child<fingerkit::ctrCobro>(*screen, "ctrCobro"), "btnOK")->click();
    ASSERT_EQ(column("StatusFinanciero", alone), 2);

    // The charged one is left out.
    openBatch(*screen, 4);
    EXPECT_EQ(batchReferences(*screen), (QStringList{reference(first), reference(second)}));
    const QString total = child<QLabel>(*screen, "lblTotalTodo")->text();
    auto* cash = child<QLineEdit>(*screen, "txtEfectivoTodo");
    EXPECT_EQ(cash->text(), total);
    // Too little cash: nothing written.
    cash->clear();
    // The `x` is dropped, which leaves 1.50, far below the total of two orders. The refusal must
    // come before a sale is written.
    QTest::keyClicks(cash, QStringLiteral("1.5x0"));
    EXPECT_EQ(cash->text(), QStringLiteral("1.50"));
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("El importe proporcionado es insuficiente."));
    button(*screen, "btnOKPTodo")->click();
    EXPECT_EQ(column("StatusFinanciero", first), 0);
    EXPECT_TRUE(screen->PanelActivo());
    // The change shown is the difference in either direction.
    cash->setText(total);
    const QString exact = child<QLabel>(*screen, "lblCambioTodo")->text();
    cash->setText(QStringLiteral("100000"));
    EXPECT_NE(child<QLabel>(*screen, "lblCambioTodo")->text(), exact);

    child<QCheckBox>(*screen, "chkEntregados")->setChecked(true);
    button(*screen, "btnOKPTodo")->click();
    EXPECT_FALSE(screen->PanelActivo());
    // Read after the batch, so it also shows that the batch left the sale charged alone in place.
    // The comparison covers statuses, cut, cash amount, production, stock and lock, but not the
    // delivery status, which is 3 for the batch and unchanged for this one.
    const QStringList charged = chargeState(alone);
    for (const qint64 s : {first, second}) {
        SCOPED_TRACE(s);
        EXPECT_EQ(chargeState(s), charged);
        EXPECT_EQ(column("FormaPago", s), 1);
        EXPECT_EQ(column("StatusAdministrativo", s), 3);
        EXPECT_EQ(scalar(QStringLiteral("SELECT tlvnNota FROM Venta WHERE Sys_PK = ?"), {s}).toString(),
                  QStringLiteral("Venta entregada, cobro de conjunto de ventas"));
        EXPECT_EQ(movementNotes(s).trimmed(), QStringLiteral("Cobro de venta con referencia ") + reference(s));
        EXPECT_TRUE(lockOf(s).isEmpty());
    }
    // Each cash movement has a reference of its own.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(DISTINCT m.Referencia) FROM MovCaja m JOIN Venta v "
                                    "ON v.IMovCaja = m.Sys_PK WHERE v.Sys_PK IN (?, ?) AND m.Referencia <> ''"),
                     {first, second})
                  .toInt(),
              2);
    // The delivered sales left the list; the sale charged alone stays.
    EXPECT_EQ(screen->listedSales(), QList<qint64>{alone});
    // One ticket comes from the sale charged alone and two from the batch. The attempt with too
    // little cash printed none.
    EXPECT_EQ(script("tickets.length"), QStringLiteral("3"));
    EXPECT_TRUE(messages.allConsumed());
}

TEST_F(DeliveryChargeDbTest, AFailureInMidBatchUndoesTheWholeBatch)
{
    struct Case
    {
        const char* name;
        qint64 person;
        bool heldElsewhere; // else the second sale has no lines to take out of stock
        const char* message;
    };
    for (const Case& c : {Case{"no lines", 5, false, "Error al realizar cobro de venta X2("},
                          Case{"held", 6, true, "bloqueada por otro usuario"}}) {
        SCOPED_TRACE(c.name);
        const qint64 first = orderedSale(c.person);
        // A sale from sale() has no order and no lines, so its charge fails when it comes to the
        // stock. In the other case the sale is complete but held by another terminal.
        const qint64 second = c.heldElsewhere ? orderedSale(c.person) : sale(QStringLiteral("X2"), 2, 5, c.person, 30);
        if (c.heldElsewhere)
            run(QStringLiteral("UPDATE Venta SET Sys_Info = 'caja9' WHERE Sys_PK = ?"), {second});
        else // between the other two, as its key is
            run(QStringLiteral("UPDATE Venta SET Sys_DTCreated = ? WHERE Sys_PK = ?"),
                {scalar(QStringLiteral("SELECT Sys_DTCreated FROM Venta WHERE Sys_PK = ?"), {first}), second});
        const qint64 third = orderedSale(c.person);
        // All three are compared afterwards, the failing one included: its foreign lock is part of
        // the state and must survive.
        const QList<QStringList> before{chargeState(first), chargeState(second), chargeState(third)};
        // Counted over the whole table, because a movement left behind without a sale pointing to
        // it would not show in chargeState.
        const QVariant movements = scalar(QStringLiteral("SELECT COUNT(*) FROM MovCaja"));
        tillfront::frmHomeDelivery* screen = open();
        ASSERT_TRUE(screen);
        ScriptedMessages messages;
        openBatch(*screen, c.person);
        // Makes sure that the failing sale is really part of the batch, without which the test
        // would prove nothing.
        ASSERT_EQ(batchReferences(*screen).size(), 3);
        child<QCheckBox>(*screen, "chkEntregados")->setChecked(true);
        messages.expectMessage(ui::Answer::Ok, QString::fromLatin1(c.message));
        button(*screen, "btnOKPTodo")->click();
        // A warning and not a question: unlike a sale charged elsewhere, this failure cannot be
        // skipped, and the batch ends.
        EXPECT_EQ(messages.messagesSeen().last().icon, ui::Icon::Warning);
        EXPECT_EQ((QList<QStringList>{chargeState(first), chargeState(second), chargeState(third)}), before);
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM MovCaja")), movements);
        EXPECT_EQ(column("StatusAdministrativo", first), 5);
        EXPECT_TRUE(screen->PanelActivo());
        EXPECT_EQ(script("tickets.length"), QStringLiteral("0"));
        EXPECT_TRUE(messages.allConsumed());
        button(*screen, "btnCancelPTodo")->click();
        EXPECT_FALSE(screen->PanelActivo());
    }
}

TEST_F(DeliveryChargeDbTest, AUserWithoutTheRightChargesNoSaleInPreparationButChargesABatch)
{
    const qint64 preparing = orderedSale(0);
    const qint64 sent = orderedSale(4);
    gatekeep::UserManager* users = pos->gUM();
    // Answers the supervisor prompt with nobody, so a missing right stays missing instead of being
    // granted for this one action.
    users->setSupervisorPrompt([](const QString&, const QString&) { return std::nullopt; });
    users->LogOut();
    ASSERT_TRUE(users->Login()->Login(QStringLiteral("mesero"), QStringLiteral("mesero")));
    tillfront::frmHomeDelivery* screen = open();
    ASSERT_TRUE(screen);
    ScriptedMessages messages;
    ASSERT_EQ(screen->listedSales(), QList<qint64>{preparing});
    // The message names the right that is missing. The refusal must come before the payment
    // control opens and must leave the sale unlocked.
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("QJ1-20-13-002"));
    button(*screen, "BtnCobrar")->click();
    EXPECT_TRUE(child<fingerkit::ctrCobro>(*screen, "ctrCobro")->isHidden());
    EXPECT_FALSE(screen->PanelActivo());
    EXPECT_TRUE(lockOf(preparing).isEmpty());
    EXPECT_EQ(column("StatusFinanciero", preparing), 0);

    // Sales out with a delivery person are charged together without a right.
    openBatch(*screen, 4);
    button(*screen, "btnOKPTodo")->click();
    EXPECT_EQ(column("StatusFinanciero", sent), 2);
    EXPECT_EQ(column("StatusAdministrativo", sent), 5);
    EXPECT_TRUE(lockOf(sent).isEmpty());
    EXPECT_FALSE(screen->PanelActivo());
    EXPECT_TRUE(messages.allConsumed());
}

TEST_F(DeliveryChargeDbTest, EachSaleOfABatchIsChargedForItsOwnTotalWithTheCurrencyRate)
{
    pos::cAppLogic* logic = pos->gAppLogic();
    const qint64 currency = logic->Settings.gDefaultCurrency;
    ASSERT_GT(currency, 0);
    // The default currency gets a rate of 1.25 and a second currency one of 20, so that a movement
    // written with the wrong currency shows at once in its rate.
    run(QStringLiteral("UPDATE Divisa SET TCambio = 1.25 WHERE Sys_PK = ?"), {currency});
    run(QStringLiteral("INSERT INTO Divisa (Sys_PK, Codigo, Descripcion, TCambio) VALUES (77, 'OTR', 'Otra', 20)"));
    const qint64 first = orderedSale(4);
    const qint64 second = orderedSale(4);
    const qint64 third = orderedSale(4);
    // The second costs more and is in another currency; the third already
    // names the open cut.
    run(QStringLiteral("UPDATE Venta SET Subtotal = Subtotal + 7.5, IDivisa = 77 WHERE Sys_PK = ?"), {second});
    run(QStringLiteral("UPDATE Venta SET ICorte = (SELECT ICorte FROM Venta WHERE Sys_PK = ?) WHERE Sys_PK = ?"),
        {first, third});
    QList<Currency> totals;
    QVariantList notes;
    for (const qint64 s : {first, second, third}) {
        // Read before the batch, since these are the values each movement and each delivery note
        // is compared with afterwards.
        totals << logic->GetSaleTotal(s);
        notes << scalar(QStringLiteral("SELECT tlvnNota FROM Venta WHERE Sys_PK = ?"), {s});
    }
    ASSERT_NE(totals[0], totals[1]);
    tillfront::frmHomeDelivery* screen = open();
    ASSERT_TRUE(screen);
    ScriptedMessages messages;
    openBatch(*screen, 4);
    // Not marked delivered: the sales stay out with their person, paid.
    child<QCheckBox>(*screen, "chkEntregados")->setChecked(false);
    button(*screen, "btnOKPTodo")->click();
    EXPECT_FALSE(screen->PanelActivo());
    QSet<qint64> movements;
    const QList<qint64> sales{first, second, third};
    for (int i = 0; i < sales.size(); ++i) {
        const qint64 s = sales[i];
        SCOPED_TRACE(s);
        const qint64 movement = scalar(QStringLiteral("SELECT IMovCaja FROM Venta WHERE Sys_PK = ?"), {s}).toLongLong();
        movements.insert(movement);
        // Reads a money column of this sale's movement as Currency through db::Field, so the
        // amounts are compared as Currency and not as raw database values.
        const auto money = [&](const char* column) {
            return db::Field(QString(), db::adVariant,
                             scalar(QStringLiteral("SELECT %1 FROM MovCaja WHERE Sys_PK = ?").arg(QLatin1String(column)),
                                    {movement}))
                .asCurrency();
        };
        EXPECT_EQ(money("Efectivo"), totals[i]);
        // The rate is 1.25 for all three, the second sale included: the cash is booked in the
        // default currency even where the sale names another one.
        EXPECT_EQ(money("TipoCambio"), Currency::fromDouble(1.25));
        EXPECT_EQ(scalar(QStringLiteral("SELECT IDivisa FROM MovCaja WHERE Sys_PK = ?"), {movement}).toLongLong(),
                  currency);
        EXPECT_EQ(movementNotes(s).trimmed(), QStringLiteral("Cobro de venta con referencia ") + reference(s));
        EXPECT_EQ(column("StatusFinanciero", s), 2);
        EXPECT_EQ(column("FormaPago", s), 1);
        EXPECT_EQ(column("StatusAdministrativo", s), 5);
        // With the delivered box off, the batch must not write its own delivery note, so the
        // earlier value, NULL or not, has to be there still.
        EXPECT_EQ(scalar(QStringLiteral("SELECT tlvnNota FROM Venta WHERE Sys_PK = ?"), {s}), notes[i]);
        // Each sale has to name the same cut as its movement. For the third, which named a cut
        // beforehand, this shows that the link still agrees after the charge.
        EXPECT_EQ(scalar(QStringLiteral("SELECT ICorte FROM Venta WHERE Sys_PK = ?"), {s}),
                  scalar(QStringLiteral("SELECT ICorte FROM MovCaja WHERE Sys_PK = ?"), {movement}));
        EXPECT_TRUE(lockOf(s).isEmpty());
    }
    // The set folds equal keys together and a missing link reads as 0, so three entries without a
    // 0 mean that each sale has a movement of its own.
    EXPECT_EQ(movements.size(), 3);
    EXPECT_FALSE(movements.contains(0));
    EXPECT_EQ(script("tickets.length"), QStringLiteral("3"));
    EXPECT_TRUE(messages.allConsumed());
}
