#include "pos/tillfront/tests/CashierWorld.h"

#include "pos/tillfront/frmHomeDelivery.h"

#include "controls/fingerkit/eBtnsGrid.h"
#include "controls/fingerkit/mesa/ctrTlvnBuscar.h"
#include "framework/core/Vb.h"
#include "pos/shared/dlgComanda.h"
#include "framework/testing/ScriptedDialogs.h"
#include "framework/widgets/CaptionBand.h"

#include <QApplication>
#include <QComboBox>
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
        openSession(QStringLiteral("admin"));
        ASSERT_TRUE(shell->homeForm());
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
    qint64 sale(const QString& reference, qint64 customer, int status, qint64 person, int minute, int financial = 0)
    {
        const QDateTime at(QDate(2026, 12, 18), QTime(12, minute));
        run(QStringLiteral("INSERT INTO Venta (Documento, Referencia, ICliente, StatusAdministrativo, IRepartidor, "
                           "StatusFinanciero, Sys_DTCreated, Fecha, Subtotal, Impuesto1) "
                           "VALUES (6, ?, ?, ?, ?, ?, ?, ?, 100, 16)"),
            {reference, customer, status, person > 0 ? QVariant(person) : QVariant(), financial, at, at});
        return scalar(QStringLiteral("SELECT MAX(Sys_PK) FROM Venta")).toLongLong();
    }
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
    EXPECT_TRUE(screen->isMaximized());
    // An empty list: nothing to act on, the charge buttons mark delivered.
    for (const char* name : {"btnAgregar", "BtnEnviar", "BtnCobrar", "btnCancelar", "btnCobrarSel", "btnCobrarTodo",
                             "btnCambiarRep", "btnFacturar"})
        EXPECT_FALSE(button(*screen, name)->isEnabled()) << name;
    EXPECT_EQ(button(*screen, "BtnCobrar")->Caption(), QStringLiteral("Entregado"));
    EXPECT_EQ(button(*screen, "btnCobrarSel")->Tag().toString(), QStringLiteral("-1"));
    EXPECT_EQ(button(*screen, "BtnCobrar")->property("pictureKey").toString(), QStringLiteral("DELIVERED"));

    sale(QStringLiteral("A1"), 2, 4, 0, 0, 2); // charged already
    const qint64 open = sale(QStringLiteral("A2"), 2, 4, 0, 1);
    QTest::keyClick(screen, Qt::Key_F5);
    ASSERT_EQ(screen->listedSales().size(), 2);
    EXPECT_EQ(button(*screen, "BtnCobrar")->Caption(), QStringLiteral("Entregado"));
    EXPECT_TRUE(button(*screen, "BtnEnviar")->isEnabled());
    auto* grid = child<QTableWidget>(*screen, "Grid");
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
    EXPECT_EQ(grid->item(1, 10)->text(), QStringLiteral("$ 116"));
}

TEST_F(DeliveryScreenDbTest, ADeliveryPersonsListHidesTheSaleButtonsAndShowsTheBottomBar)
{
    sale(QStringLiteral("B1"), 2, 5, 1, 0);
    sale(QStringLiteral("B2"), 2, 4, 0, 1);
    tillfront::frmHomeDelivery* screen = open();
    ASSERT_TRUE(screen);
    auto* grid = child<QTableWidget>(*screen, "Grid");
    const int fullHeight = grid->height();
    auto* persons = child<fingerkit::eBtnsGrid>(*screen, "gbRepartidor");
    ASSERT_GT(persons->Pages(), 1);
    fingerkit::GridButton* first = persons->GetButton(0);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->Caption(), QStringLiteral("Repartidor 1"));
    QTest::mouseClick(first, Qt::LeftButton);

    EXPECT_FALSE(screen->enPreparacion());
    for (const char* name : {"btnAgregar", "BtnEnviar", "BtnCobrar", "btnFacturar"})
        EXPECT_FALSE(button(*screen, name)->isVisibleTo(screen)) << name;
    EXPECT_TRUE(child<QWidget>(*screen, "picBottom")->isVisibleTo(screen));
    EXPECT_EQ(screen->listedSales().size(), 1);
    // "Cancelar" moves next to "Nueva venta"; the list shortens by the bar.
    EXPECT_LT(button(*screen, "btnCancelar")->x(), button(*screen, "btnArqueo")->x());
    EXPECT_LT(button(*screen, "btnCancelar")->x(), button(*screen, "btnNueva")->x() + 2 * button(*screen, "btnNueva")->width());
    EXPECT_NEAR(fullHeight - grid->height(), vb::TwipsToPixels(765 + 30), 2);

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

    QTest::keyClicks(text, QStringLiteral("12"));
    QTest::keyClick(text, Qt::Key_Return);
    EXPECT_FALSE(screen->enPreparacion());
    EXPECT_EQ(screen->VentaSeleccionada(false), wanted);
    EXPECT_TRUE(text->text().isEmpty());
    auto* persons = child<fingerkit::eBtnsGrid>(*screen, "gbRepartidor");
    ASSERT_TRUE(persons->GetChecked());
    EXPECT_EQ(persons->GetChecked()->Tag().toLongLong(), 28);

    messages.expectMessage(ui::Answer::Ok, QStringLiteral("Escriba la referencia de venta."));
    button(*screen, "btnBuscarOK")->click();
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
    screen->BuscarVentaPorCliente(2);
    EXPECT_EQ(screen->VentaSeleccionada(false), wanted);
    EXPECT_TRUE(messages.allConsumed());
}

TEST_F(DeliveryScreenDbTest, DetailPanelShowsTheLinesAndHoldsTheScreenOpen)
{
    const qint64 s = sale(QStringLiteral("A77"), 3, 4, 0, 0);
    run(QStringLiteral("INSERT INTO DVenta (FK_Venta_Detalle, IProducto, Cantidad, Precio, Impuesto1) "
                       "VALUES (?, 11, 2, 85, 27.2), (?, 19, 1, 30, 4.8)"),
        {s, s});
    tillfront::frmHomeDelivery* screen = open();
    ASSERT_TRUE(screen);
    button(*screen, "btnDVenta")->click();
    EXPECT_EQ(screen->TipoPanel(), tillfront::frmHomeDelivery::PanelDetalle);
    EXPECT_TRUE(screen->PanelActivo());
    EXPECT_EQ(child<QLabel>(*screen, "lblTituloDVenta")->text(), QStringLiteral("Detalle de venta A77"));
    EXPECT_EQ(child<QLabel>(*screen, "lblDVentaCliente")->text(),
              QStringLiteral("Cliente: Un cliente con un nombre tan largo que no"));
    EXPECT_EQ(child<QLabel>(*screen, "lblDVentaRep")->text(),
              QStringLiteral("Repartidor: La venta aún no ha sido enviada."));
    EXPECT_EQ(child<QTableWidget>(*screen, "GridDVenta")->rowCount(), 2);
    EXPECT_EQ(child<QLabel>(*screen, "lblDTotal")->text(), QStringLiteral("Total: $ 232"));

    EXPECT_FALSE(screen->close()); // refused while the panel is open
    button(*screen, "btnOKDVenta")->click();
    EXPECT_FALSE(screen->PanelActivo());
    EXPECT_EQ(screen->TipoPanel(), tillfront::frmHomeDelivery::SinPanel);
    button(*screen, "btnCloseHDelivery")->click();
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
        documents.expectDialog(QStringLiteral("dlgDocumentoCaja"), [](QDialog& d) {
            d.reject();
            return d.result();
        });
        QTest::keyClick(screen, Qt::Key_1, Qt::AltModifier | Qt::KeypadModifier);
        QTest::keyClick(screen, Qt::Key_1, Qt::AltModifier); // not the keypad
        EXPECT_EQ(documents.dialogsSeen(), QStringList{QStringLiteral("dlgDocumentoCaja")});
    }
    QTest::keyClick(screen, Qt::Key_F9);
    QWidget* search = nullptr;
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
    void setCustomerFirst(bool on)
    {
        settings::NodeVars node;
        ASSERT_TRUE(node.Set(QStringLiteral("Tolvena"), QStringLiteral("NodeVars"), QStringLiteral("QJCT202"),
                             on ? QStringLiteral("-1") : QStringLiteral("0")));
    }
    QString lockOf(qint64 sale)
    {
        return scalar(QStringLiteral("SELECT COALESCE(Sys_Info, '') FROM Venta WHERE Sys_PK = ?"), {sale}).toString();
    }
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
        i->setImporteBase(base);
        lines->Add(i);
        return lines;
    }
};

TEST_F(DeliveryFlowDbTest, SendingASaleNeedsAnOrderAndPrintsTheDeliveryTicket)
{
    const qint64 empty = sale(QStringLiteral("E1"), 2, 4, 0, 0);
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
    EXPECT_FALSE(lockOf(ready).isEmpty());
    EXPECT_FALSE(screen->close()); // the panel holds the screen open
    auto* persons = child<QComboBox>(*screen, "cmbRep");
    persons->setCurrentIndex(persons->findData(7));
    button(*screen, "btnOKRep")->click();

    EXPECT_EQ(scalar(QStringLiteral("SELECT StatusAdministrativo FROM Venta WHERE Sys_PK = ?"), {ready}).toInt(), 5);
    EXPECT_EQ(scalar(QStringLiteral("SELECT IRepartidor FROM Venta WHERE Sys_PK = ?"), {ready}).toLongLong(), 7);
    EXPECT_TRUE(lockOf(ready).isEmpty());
    EXPECT_FALSE(screen->PanelActivo());
    EXPECT_EQ(screen->listedSales(), QList<qint64>{empty});
    EXPECT_EQ(script("doms.join(';')"), QStringLiteral("%1/E2/0,0,0,0,0,0,0").arg(ready));

    // Changing the person of the sent sale: the panel preselects its person.
    screen->SeleccionarRepartidor(7);
    ASSERT_EQ(screen->listedSales(), QList<qint64>{ready});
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
    emit customers->OnClickCancel();
    EXPECT_FALSE(customers->isVisibleTo(screen));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Venta")).toLongLong(), 0);

    button(*screen, "btnNueva")->click();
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
    EXPECT_EQ(screen->ComandaCol, nullptr);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Venta")).toLongLong(), 0);

    // An order the rules refuse leaves no sale.
    ScriptedMessages messages;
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
    EXPECT_EQ(scalar(QStringLiteral("SELECT Notas FROM Venta WHERE Sys_PK = ?"), {s}).toString(),
              QStringLiteral("timbre roto"));
    EXPECT_EQ(screen->listedSales(), QList<qint64>{s});
    EXPECT_EQ(script("ordenes.length"), QStringLiteral("1")); // the kitchen order, printed once committed
    EXPECT_TRUE(messages.allConsumed());
}

} // namespace
