#include "pos/tillfront/tests/CashierWorld.h"

#include "pos/tillfront/frmHomeDelivery.h"

#include "controls/fingerkit/eBtnsGrid.h"
#include "controls/fingerkit/mesa/ctrTlvnBuscar.h"
#include "framework/core/Vb.h"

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
    QTest::keyClick(screen, Qt::Key_1, Qt::AltModifier | Qt::KeypadModifier);
    QTest::keyClick(screen, Qt::Key_1, Qt::AltModifier); // not the keypad
    QTest::keyClick(screen, Qt::Key_F9);
    EXPECT_EQ(commands, (QStringList{QStringLiteral("3"), QStringLiteral("2")}));
    // F5 reloads the list shown.
    sale(QStringLiteral("N1"), 2, 4, 0, 0);
    EXPECT_TRUE(screen->listedSales().isEmpty());
    QTest::keyClick(screen, Qt::Key_F5);
    EXPECT_EQ(screen->listedSales().size(), 1);
}

} // namespace
