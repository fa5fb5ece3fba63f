/*
 * Opens a table, edits the data of an open account, and lays out the table service window. A new
 * table and an edit share the panel m_abrirMesa: MostrarAbrirMesa checks the right, locks the sale
 * when it is an edit and fills the panel, and onOpenOK or onOpenCancel finishes the exchange and
 * gives the lock back. After an edit, actualizarMesaDelPlano brings the stored table record and
 * the loaded plan in line with the account. AcomodarVentana takes rectangles in twips from the
 * tableservice rules, places the window's parts by them and has AcomodarPlano divide the plan's
 * own area.
 */
#include "pos/shared/tables/screens/frmTableService.h"
#include "pos/shared/tables/screens/TableScreenParts.h"

#include "pos/shared/forms/FormKit.h"
#include "pos/shared/tables/OpenAccounts.h"
#include "pos/shared/tables/TableServiceState.h"
#include "pos/shared/sale/cAppLogic.h"
#include "pos/shared/tables/screens/TableAccountStrip.h"
#include "pos/shared/tables/screens/TableDialogPanel.h"

#include "controls/fingerkit/AccountNames.h"
#include "controls/fingerkit/cobro/ctrCobro.h"
#include "controls/fingerkit/eBtnsGrid.h"
#include "controls/fingerkit/mesa/ctrAbrirMesa.h"
#include "floor/floorlogic/FlpLogic.h"
#include "floor/flpviewer/FlpViewer.h"
#include "framework/core/Currency.h"
#include "framework/core/Vb.h"
#include "framework/db/Connection.h"
#include "framework/ui/MessageService.h"
#include "framework/widgets/TouchButton.h"
#include "framework/widgets/TouchStyle.h"
#include "libs/rulecore/cActions.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>

#include <cmath>
#include <utility>

namespace pos {

namespace ts = tableservice;
using AN = fingerkit::AccountNames;
using namespace tablescreen;

namespace {

// Design sizes, in twips.
constexpr int kAnchoOpciones = 3800;
// The waiter's panel is wider than designed: its totals stand in two
// columns under the orders grid, and amounts up to the widest one
// (kImporteMasAncho of the account grid) read whole in them and in the
// grid's amount column.
constexpr int kAnchoOpcionesMesero = 4275;
constexpr int kAltoBarra = 900;
constexpr int kAltoZonaCaption = 330;
constexpr int kAltoLeyenda = 1000;
// The waiter's totals: three rows of two.
constexpr int kAltoTotalesMesero = 960;
// The room the waiter's grid has from its top down to its totals.
int espacioGridMesero(int innerHeightTwips, double gridTop)
{
    // The 90 twips cover the gap of 30 between grid and totals and leave 60 at the bottom. With
    // 12000 inside and the grid at 1000 the room is 12000 - 1000 - 960 - 90 = 9950; a grid filling
    // it ends at 10950, and the totals run from 10980 to 11940.
    return innerHeightTwips - int(gridTop) - kAltoTotalesMesero - 90;
}
// A touch target a finger wide (widgets::kTouchSize and a little), in twips.
constexpr double kAnchoDedo = widgets::kTouchSize * 15.0;

// The command bar's buttons as the layout rule gives them, each widened to
// a finger's width where the bar is narrow; what that takes comes from the
// wider buttons, in proportion, so the bar keeps its width and order.
QList<ts::Rect> botonesAlDedo(QList<ts::Rect> buttons)
{
    // Sums what the narrow buttons lack and what the wider ones have to spare. If a finger were
    // 600 and the widths 400, 1000 and 1000, 200 would be missing and 800 spare.
    double missing = 0;
    double wide = 0;
    for (const ts::Rect& r : std::as_const(buttons)) {
        if (r.width < kAnchoDedo)
            missing += kAnchoDedo - r.width;
        else
            wide += r.width - kAnchoDedo;
    }
    // Without narrow buttons, or without enough to take from, the rule's layout stands. An empty
    // list leaves here too, so first() below has an element to read.
    if (missing <= 0 || wide <= missing)
        return buttons;
    // Below 1 after the test above, so a wide button gives up part of its excess and stays wider
    // than a finger. In the example the share is 200 / 800 = 0.25: the widths become 600, 900 and
    // 900, again 2400 together.
    const double share = missing / wide;
    QList<ts::Rect> fitted = buttons;
    double left = buttons.first().left;
    for (int i = 0; i < buttons.size(); ++i) {
        const ts::Rect& r = buttons.at(i);
        // The gap to the neighbour is measured on the original rectangles, because those in the
        // fitted list have already moved.
        if (i > 0)
            left += r.left - (buttons.at(i - 1).left + buttons.at(i - 1).width);
        fitted[i].left = left;
        fitted[i].width = r.width < kAnchoDedo ? kAnchoDedo : r.width - (r.width - kAnchoDedo) * share;
        left += fitted.at(i).width;
    }
    return fitted;
}

// One text for a table found taken before opening, one lost while the sale was being created, and
// an edit that moves an account to an occupied table.
const QString kMesaOcupada = QStringLiteral("Imposible continuar la mesa ha sido abierta por otra terminal.");

} // namespace

// --- opening a table -----------------------------------------------------------------------------

void frmTableService::abrirMesaClick()
{
    // A new table is proposed with the default customer, the current waiter and two guests. Its
    // sale key of 0 tells the rest of the exchange that no sale is locked.
    const qint64 customer = m_host.logic ? m_host.logic->sale.defaultCustomer : 0;
    const qint64 waiter = m_host.program ? m_host.program->meseroActual() : 0;
    MostrarAbrirMesa(QString(), waiter, customer, 2, QString(), false, 0);
}

void frmTableService::datosMesaClick()
{
    // A key below 1 means there is no account to edit. It must stop here: the lock needs a sale,
    // and onOpenCancel releases one only for keys from 1 up.
    const qint64 key = ObtenerCuentaSeleccionada(true);
    if (key < 1)
        return;
    MostrarAbrirMesa(CampoCuentaSel(ts::ColMesa).toString(), ts::claveDe(CampoCuentaSel(ts::ColMesero)),
                     ts::claveDe(CampoCuentaSel(ts::ColCliente)), static_cast<int>(ts::claveDe(CampoCuentaSel(ts::ColPersonas))),
                     CampoCuentaSel(ts::ColNota).toString(), true, key);
}

void frmTableService::MostrarAbrirMesa(const QString& table, qint64 waiter, qint64 customer, int guests,
                                       const QString& note, bool edit, qint64 saleKey)
{
    // An edit and an opening have different rights, and the right is asked before the lock, so a
    // refusal leaves no sale locked.
    if (edit) {
        if (!granted("QJ1-20-11-003"))
            return;
        // The lock is held for as long as the panel is open. A new way of leaving the panel has to
        // release it, as onOpenOK and onOpenCancel do.
        if (!m_host.logic || !m_host.logic->BloquearVenta(saleKey))
            return;
    } else if (!granted("QJ1-20-11-002")) {
        return;
    }
    // Paired with devolverFoco, which both ways of closing the panel call.
    guardarFoco();
    m_abrirMesa->setSoloIndicarNumPersonas(m_host.program && m_host.program->soloPersonas());
    m_abrirMesa->DivisaPredeterminada = m_host.logic ? m_host.logic->Settings.gDefaultCurrency : 0;
    m_abrirMesa->LoadData(cnn());
    m_abrirMesa->SetDefault(table, waiter, customer, guests, note, edit);
    // The panel carries the key to onOpenOK and onOpenCancel, which receive no key of their own.
    m_abrirMesa->Sys_PKVenta = saleKey;
    // The waiter terminal's waiter is the one identified.
    m_abrirMesa->DiseableWaiter(!cobra());
    m_abrirMesa->show();
    m_abrirMesa->raise();
    // Asked for an edit alone: a new table has no sale yet that could have been invoiced.
    if (edit && m_host.program && m_host.program->FacturaImpideCambios(saleKey))
        m_abrirMesa->Pantalla(false);
}

qint64 frmTableService::MeseroDeMesaSel() const
{
    // The plan keeps the waiter as a code, while the sale works with a key, so the code is looked
    // up in the database. No selected table, or a table without a code, gives 0.
    floorlogic::cMesa* mesa = m_flp->GetMesaSel();
    if (!mesa || mesa->Mesero.isEmpty())
        return 0;
    return ts::meseroPorCodigo(cnn(), mesa->Mesero);
}

void frmTableService::UbicarZonaDeMesa(const QString& table)
{
    if (!mZonas)
        return;
    // Raised before the tables are compared, so the zones count from 1, as mZonaActual and
    // mZonas->Item expect. The first zone with the name wins; if none has it, the current zone
    // stays.
    int index = 0;
    for (floorlogic::cZona* z : mZonas->items()) {
        ++index;
        for (floorlogic::cMesa* m : z->Mesas()->items()) {
            if (AN::sameName(m->ID(), table)) {
                mZonaActual = index;
                return;
            }
        }
    }
}

void frmTableService::onOpenOK(const QString& table, qint64 waiter, qint64 customer, int guests, const QString& note,
                               bool edit)
{
    cAppLogic* logic = m_host.logic;
    if (!logic)
        return;
    rulecore::cActions* rules = logic->TlvnBLogic();
    if (!edit) {
        // This refusal and the next one return without finApertura, so the panel stays open and
        // another table can be chosen.
        if (!rules->MesaDisponible(table)) {
            ui::msgBox(this, kMesaOcupada, ui::Icon::Warning);
            return;
        }
        qint64 buyer = customer;
        const qint64 key = logic->AbrirMesa(table, waiter, buyer, guests, note);
        if (key <= 0) {
            // Another terminal may have taken the table since the check: the
            // creating statement checked it again.
            const QString why = logic->LastErrDescrip;
            // A table that is still free means the failure had another cause, and its own text is
            // shown; a table taken meanwhile gets the common message.
            ui::msgBox(this, rules->MesaDisponible(table) ? why : kMesaOcupada, ui::Icon::Warning);
            return;
        }
        // The selection and its zone are set before the refresh, because onShowZone selects
        // mMesaSel again when the plan has been drawn.
        mMesaSel = table;
        UbicarZonaDeMesa(table);
        ActualizarTodo();
        finApertura();
        // Order taking starts after finApertura, when the panel is hidden and the focus has been
        // given back.
        if (logic->Settings.gOrderAfterOpen && m_host.program)
            m_host.program->AbrirComandaMesa(*this, key);
        return;
    }

    // From here on it is an edit. The old name is read from the selected account before the
    // update, as it is needed afterwards to tell a move from a plain change of data.
    const qint64 key = m_abrirMesa->Sys_PKVenta;
    const QString previous = CampoCuentaSel(ts::ColMesa).toString();
    if (!logic->ActualizarTicket(key, table, waiter, customer, guests, note)) {
        // Availability counts only when the name changed: an account that stays at its table finds
        // it occupied by itself.
        const bool taken = !AN::sameName(previous, table) && !rules->MesaDisponible(table);
        ui::msgBox(this,
                   taken ? kMesaOcupada
                         : QStringLiteral("Error al actualizar ticket (") + logic->LastErrorDescription() +
                               QStringLiteral(")"),
                   ui::Icon::Warning);
    } else {
        actualizarMesaDelPlano(previous, table, waiter, guests);
    }
    // Reached after success and after failure alike: unlike a refused opening, a failed edit also
    // gives up its lock and closes the panel.
    if (key >= 1)
        logic->DesbloquearVenta(key);
    finApertura();
}

void frmTableService::actualizarMesaDelPlano(const QString& previous, const QString& table, qint64 waiter, int guests)
{
    const bool renamed = !AN::sameName(previous, table);
    floorlogic::cZona* newZone = nullptr;
    if (renamed) {
        mMesaSel = table;
        // Null when the plan has no table with the new name; the account then takes its old
        // table's record along under that name.
        newZone = ZonaDeMesa(table);
    }
    // The plan's table record keeps the waiter's code.
    const QString code = ts::codigoDeMesero(cnn(), waiter);
    // A waiter without a code is written as a typed null, so the column gets NULL and not an empty
    // text.
    const QVariant waiterCode = code.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(code);
    if (cnn()) {
        // A table known to the plan has a record of its own. Moving from 5 to 7, with 7 on the
        // plan, writes waiter and guests to record 7; if 7 is on no zone, record 5 is renamed to
        // 7.
        if (!renamed || newZone) {
            cnn()->Execute(QStringLiteral("UPDATE tlvnMesa SET Mesero = ?, Personas = ? WHERE ID = ?"),
                           {waiterCode, guests, table});
        } else {
            cnn()->Execute(QStringLiteral("UPDATE tlvnMesa SET Mesero = ?, Personas = ?, ID = ? WHERE ID = ?"),
                           {waiterCode, guests, table, previous});
        }
    }
    // The loaded plan follows the record.
    if (mZonas) {
        // The plan in memory has not been renamed at this point, so a table getting a new name is
        // still found under its old one.
        const QString held = (!renamed || newZone) ? table : previous;
        for (floorlogic::cZona* z : mZonas->items())
            for (floorlogic::cMesa* m : z->Mesas()->items())
                if (AN::sameName(m->ID(), held)) {
                    m->Mesero = code;
                    m->Personas = static_cast<qint16>(guests);
                }
    }

    // When the plan already has the name, drawing it again is enough. Otherwise the old name is
    // still on some button, which has to be found below.
    if (ZonaDeMesa(table) || !renamed) {
        MostrarPlano();
        return;
    }
    // mOrigenSel is 0 after a touch on the plan and 1 after one on the strip.
    if (planoPulsado() && mOrigenSel == 0) {
        floorlogic::cMesa* mesa = MesaDeZonaActual(previous);
        if (!mesa) {
            ui::msgBox(this,
                       QStringLiteral("El Ticket se ha modificado correctamente pero ha ocurrido un error al "
                                      "actualizar mesa.\nPor favor cierre la ventana actual y abra nuevamente."),
                       ui::Icon::Warning);
        } else {
            mesa->setID(table);
            mesa->Mesero = code;
            m_flp->Update(mesa);
        }
    } else if (m_flp->GetMesa(previous)) {
        // The account was not picked on the plan, but the viewer shows its old table, which is
        // renamed there.
        m_flp->ChangeID(previous, table);
    } else if (fingerkit::GridButton* b = BotonExtPorClave(QString::number(m_abrirMesa->Sys_PKVenta))) {
        // The strip's button is found by the sale's key, which an edit does not change. Its
        // caption must follow, because onStripClick takes the caption as the account's name.
        b->setCaption(table);
    }
    ActualizarTodo();
}

void frmTableService::finApertura()
{
    // The target is cleared so that no box of the panel remains the keyboard's target once the
    // panel is hidden.
    if (m_host.keyboardTarget)
        m_host.keyboardTarget(nullptr);
    devolverFoco();
    m_abrirMesa->hide();
}

void frmTableService::onOpenCancel()
{
    // A key from 1 up means an edit, whose lock was taken in MostrarAbrirMesa; a new table carries
    // 0 and has nothing to release.
    if (m_abrirMesa->Sys_PKVenta >= 1 && m_host.logic)
        m_host.logic->DesbloquearVenta(m_abrirMesa->Sys_PKVenta);
    m_abrirMesa->hide();
    devolverFoco();
    if (m_host.keyboardTarget)
        m_host.keyboardTarget(nullptr);
}

// --- layout ------------------------------------------------------------------------------------------

void frmTableService::AcomodarVentana(int innerWidthTwips, int innerHeightTwips)
{
    // The parts are hidden while they move. Bar and account panel come back at the end; the plan
    // comes back according to the view button that is pressed.
    m_picUp->hide();
    m_picPlano->hide();
    m_picOpciones->hide();
    const ts::Ventana v = ts::acomodarVentana(innerWidthTwips, innerHeightTwips, kAltoBarra,
                                              m_modoOrdenes ? kAnchoOpcionesMesero : kAnchoOpciones);
    placeTwips(m_picUp, v.barra.left, v.barra.top, v.barra.width, v.barra.height);
    // The waiter's bar has its own nine buttons.
    const QList<ts::Rect> buttons =
        // The rule's gaps (300 in all) are taken off its width: the last button
        // ends inside the bar.
        botonesAlDedo(!cobra() && m_commands.size() == 9 ? ts::botonesBarraMesero(v.barra.width - 300)
                                                         : ts::botonesBarra(v.barra.width, int(m_commands.size())));
    // Bounded by both lists, as the rule may give another number of rectangles than there are
    // buttons.
    for (int i = 0; i < m_commands.size() && i < buttons.size(); ++i) {
        widgets::TouchButton* b = m_commands.at(i);
        // The rule decides left and width alone. placeTwips gets 0 for top and height, so the
        // button's own values are read first and put back in pixels.
        const int top = b->y();
        const int height = b->height();
        placeTwips(b, buttons.at(i).left, 0, buttons.at(i).width, 0);
        b->setGeometry(b->x(), top, b->width(), height);
    }
    placeTwips(m_picLista, v.lista.left, v.lista.top, v.lista.width, v.lista.height);
    // List and plan are two views of the same area. AcomodarPlano measures m_picPlano, so this
    // geometry has to be set before that call.
    m_picPlano->setGeometry(m_picLista->geometry());
    // The grids lay their buttons out now, shown or not.
    m_gbMesas->setGeometryTwips(0, 0, vb::PixelsToTwips(m_picLista->width()), vb::PixelsToTwips(m_picLista->height()));
    AcomodarPlano(false);
    // These panels share one rectangle. A pointer that is null is passed over.
    for (QWidget* panel : {static_cast<QWidget*>(m_abrirMesa), static_cast<QWidget*>(m_cobro), static_cast<QWidget*>(m_picDialog)})
        if (panel)
            placeTwips(panel, v.paneles.left, v.paneles.top, v.paneles.width, v.paneles.height);
    m_picDialog->AjustarBanda();
    // The waiter's panel reaches down into the band under it, for its grid.
    placeTwips(m_picOpciones, v.opciones.left, v.opciones.top, v.opciones.width,
               m_modoOrdenes ? innerHeightTwips - 30 : v.opciones.height);
    // Computed before the labels are placed, since it may lower or hide the total to make room for
    // grid rows.
    const ts::PanelCuenta p = cuentaConDosFilas(v.opciones, innerHeightTwips);
    placeTwips(m_lblTotal, p.lblTotal.left, p.lblTotal.top, p.lblTotal.width, p.lblTotal.height);
    placeTwips(m_lblCaja, p.lblCaja.left, p.lblCaja.top, p.lblCaja.width, p.lblCaja.height);
    placeTwips(m_lblNTicket, p.lblNTicket.left, p.lblNTicket.top, p.lblNTicket.width, p.lblNTicket.height);
    const QList<QList<const char*>> pairs = {{"btnDatosMesa", "btnCortesia"},
                                             {"BtnCobrar", "btnFacturar"},
                                             {"BtnCerrarMesa", "BtnCancelarMesa"},
                                             {"BtnComandar", "btnReimprimir"}};
    // A pair whose buttons this screen has not leaves no empty row.
    int shown = 0;
    for (int r = 0; r < pairs.size(); ++r) {
        bool any = false;
        for (int c = 0; c < 2; ++c) {
            auto* b = m_picOpciones->findChild<widgets::TouchButton*>(QString::fromLatin1(pairs.at(r).at(c)));
            if (!b)
                continue;
            any = true;
            const int top = static_cast<int>(p.filas[shown]);
            if (p.cuatroColumnas) {
                // Four columns put two pairs on a line: the pair with shown 0 takes columns 0 and
                // 1, the pair with shown 1 takes 2 and 3, and shown 2 begins again at column 0.
                const int column = 2 * (shown % 2) + c;
                placeTwips(b, column * (p.anchoBoton + 50), top, p.anchoBoton, kMedidasCuenta.buttonHeight);
            } else {
                // Two columns of 1850 with 50 between them: the second starts at 1900 and ends at
                // 3750, inside the 3800 of the cashier's panel.
                placeTwips(b, c == 0 ? 0 : 1900, top, 1850, kMedidasCuenta.buttonHeight);
            }
        }
        if (any)
            ++shown;
    }
    ts::Rect gridRect = p.grid;
    ts::Rect totals = p.picDTotal;
    int gridPixels = 0;
    if (!m_modoOrdenes) {
        const ts::GridConFlechas g = ts::acomodarFlechas(p.grid, kMedidasCuenta.buttonHeight, kAnchoDedo + 60);
        for (int i = 0; i < 2; ++i)
            placeTwips(m_btnMoveGrid[i], g.flechas[i].left, g.flechas[i].top, g.flechas[i].width, g.flechas[i].height);
        gridRect = g.grid;
    } else {
        // The view buttons stand in one row above the grid, the arrows
        // beside it.
        ts::FilaOrdenes f = ts::acomodarFilaOrdenes(p.grid, kMedidasCuenta.buttonHeight, kAnchoDedo + 60);
        for (int i = 0; i < 3; ++i)
            placeTwips(m_cmdOrdenes[i], f.botones[i].left, f.botones[i].top, f.botones[i].width, f.botones[i].height);
        for (int i = 0; i < 2; ++i)
            placeTwips(m_btnMoveGrid[i], f.flechas[i].left, f.flechas[i].top, f.flechas[i].width, f.flechas[i].height);
        // The grid takes the panel down to its totals, in their two columns,
        // and the band under them: as many whole rows a finger high as that
        // room holds, none shown in part.
        gridRect = f.grid;
        // Kept in pixels because rows are measured in pixels; the value in twips serves the
        // rectangles around the grid.
        gridPixels = filasEnteras(espacioGridMesero(innerHeightTwips, gridRect.top));
        gridRect.height = vb::PixelsToTwips(gridPixels);
        // The row is laid out a second time. The first pass gave the grid's top, from which its
        // height in whole rows follows; this one works with the shortened area, so the arrows
        // match the final grid.
        f = ts::acomodarFilaOrdenes(ts::Rect{p.grid.left, p.grid.top, p.grid.width,
                                             gridRect.bottom() - p.grid.top},
                                    kMedidasCuenta.buttonHeight, kAnchoDedo + 60);
        for (int i = 0; i < 2; ++i)
            placeTwips(m_btnMoveGrid[i], f.flechas[i].left, f.flechas[i].top, f.flechas[i].width, f.flechas[i].height);
        totals = ts::Rect{0, gridRect.bottom() + 30, v.opciones.width, kAltoTotalesMesero};
    }
    placeTwips(m_grid, gridRect.left, gridRect.top, gridRect.width, gridRect.height);
    // The exact pixel height is set again, as rounding on the way through twips could cut the last
    // row.
    if (gridPixels > 0)
        m_grid->resize(m_grid->width(), gridPixels);
    placeTwips(m_picDTotal, totals.left, totals.top, totals.width, totals.height);
    m_picUp->show();
    m_picOpciones->show();
    // MostrarPlano loads and draws the plan. With neither view pressed, its panel is merely shown.
    if (planoPulsado())
        MostrarPlano();
    else if (!listaPulsada())
        m_picPlano->show();
}

int frmTableService::filasQueCaben(int roomTwips) const
{
    // A row is a finger high plus one pixel when grid lines are drawn, the bool counting as 1.
    // Header and both frame edges come off the room first: with rows of 45 and edges of 30, 200
    // pixels hold (200 - 30) / 45 = 3 rows. Too little room gives 0.
    const int row = widgets::kTouchSize + m_grid->showGrid();
    const int edges = m_grid->horizontalHeader()->sizeHint().height() + 2 * m_grid->frameWidth();
    return std::max(0, (vb::TwipsToPixels(roomTwips) - edges) / row);
}

int frmTableService::filasEnteras(int roomTwips) const
{
    const int row = widgets::kTouchSize + m_grid->showGrid();
    const int edges = m_grid->horizontalHeader()->sizeHint().height() + 2 * m_grid->frameWidth();
    // At least one row is kept, so in a very low window the result can exceed the room. With the
    // numbers of filasQueCaben, three rows need 30 + 3 * 45 = 165 pixels.
    return edges + std::max(1, filasQueCaben(roomTwips)) * row;
}

ts::PanelCuenta frmTableService::cuentaConDosFilas(const ts::Rect& opciones, int innerHeightTwips)
{
    ts::MedidasCuenta medidas = kMedidasCuenta;
    const int linea = vb::PixelsToTwips(m_lblTotal->fontMetrics().height() + 4);
    ts::PanelCuenta p = ts::acomodarCuenta(opciones.width, opciones.height, medidas);
    // The design height is tried first. If two rows do not fit, the total shrinks to one text line
    // and the room is tested again; if that fails too, the total's height becomes 0.
    for (const int alto : {linea, 0}) {
        // The waiter's grid stands below the view buttons' row and reaches
        // down to his totals; the cashier's takes the room the panel gives.
        const int room = m_modoOrdenes
                             ? espacioGridMesero(innerHeightTwips, p.grid.top + kMedidasCuenta.buttonHeight + 30)
                             : int(p.grid.height);
        if (filasQueCaben(room) >= 2 || alto >= medidas.totalHeight)
            break;
        medidas.totalHeight = alto;
        p = ts::acomodarCuenta(opciones.width, opciones.height, medidas);
    }
    // Set on each layout, so a label hidden in a low window returns when there is room.
    m_lblTotal->setVisible(medidas.totalHeight > 0);
    return p;
}

void frmTableService::AcomodarPlano(bool reserveStrip)
{
    const double width = vb::PixelsToTwips(m_picPlano->width());
    const double height = vb::PixelsToTwips(m_picPlano->height());
    // The strip gets room when the caller asks for it, when it is showing, or when it has
    // accounts. AjustarFranjaExt asks for it explicitly.
    const bool reserve = reserveStrip || !m_gbExt->isHidden() || m_franja->filas() > 0;
    const ts::Plano p = ts::acomodarPlano(width, height, reserve, kAltoZonaCaption, kAltoLeyenda);
    // The rule works with doubles and the button grids take whole twips, so values are rounded,
    // not cut off.
    const auto grid = [](fingerkit::eBtnsGrid* g, const ts::Rect& r) {
        g->setGeometryTwips(int(std::lround(r.left)), int(std::lround(r.top)), int(std::lround(r.width)),
                            int(std::lround(r.height)));
    };
    grid(m_gbExt, p.gbExt);
    m_gbExt->setHeightButtons(static_cast<float>(p.stripButtonHeight));
    placeTwips(m_flp, p.flp.left, p.flp.top, p.flp.width, p.flp.height);
    placeTwips(m_lblZona, p.lblZona.left, p.lblZona.top, p.lblZona.width, p.lblZona.height);
    grid(m_gbZonas, p.gbZonas);
    m_gbZonas->setWidthButtons(static_cast<float>(p.zoneButtonWidth));
    placeTwips(m_picCodigoColor, p.picCodigoColor.left, p.picCodigoColor.top, p.picCodigoColor.width,
               p.picCodigoColor.height);
    // The zone buttons are filled again after their grid has changed size, which also returns them
    // to page 1.
    LlenarZonas();
}

} // namespace pos
