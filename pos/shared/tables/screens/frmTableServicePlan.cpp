/*
 * Shows the open accounts on the zone plan, in the list and in the strip, and turns touches on
 * them into the selected account. MostrarZona loads the accounts and draws a zone, and PintarMesas
 * colours its tables, attaches the sale keys and fills the strip with accounts that have no table
 * on the plan. The touch handlers set mMesaSel and show the account, or open the panel for a free
 * table. The flags mActualizando, m_seleccionando, mAcomodando and mCambiandoZona hold off
 * handlers while the code itself is changing the screen.
 */
#include "pos/shared/tables/screens/frmTableService.h"

#include "pos/shared/tables/OpenAccounts.h"
#include "pos/shared/tables/TableServiceState.h"
#include "pos/shared/sale/cAppLogic.h"
#include "pos/shared/tables/screens/TableAccountStrip.h"

#include "controls/fingerkit/AccountNames.h"
#include "controls/fingerkit/eBtnsGrid.h"
#include "floor/floorlogic/FlpLogic.h"
#include "floor/flpviewer/FlpViewer.h"
#include "framework/core/Vb.h"
#include "framework/db/Connection.h"
#include "framework/ui/MessageService.h"
#include "framework/widgets/BgrColor.h"
#include "framework/widgets/TouchButton.h"

#include <utility>

namespace pos {

namespace ts = tableservice;
using AN = fingerkit::AccountNames;

// --- plan ------------------------------------------------------------------------------------

void frmTableService::LlenarZonas()
{
    // The grid is cut to one cell first, so no zone of an earlier fill remains when there are none
    // now.
    m_gbZonas->RedimArray(1, 1);
    const int count = ZonasCount();
    if (count > 0) {
        m_gbZonas->RedimArray(count, 2);
        for (int i = 0; i < count; ++i) {
            m_gbZonas->LetItem(i, 0, mZonas->Item(i + 1)->ID());
            // Grid rows count from 0 and zones from 1: row 0 carries "1", the index that
            // MostrarZona expects.
            m_gbZonas->LetItem(i, 1, QString::number(i + 1));
        }
    }
    m_gbZonas->GoToPage(1);
}

void frmTableService::onZoneClick(fingerkit::GridButton* button)
{
    // The former value is put back at the end instead of false, so a nested call does not end the
    // outer one's protection. onTableClick reads this flag on the waiter terminal.
    const bool before = std::exchange(mCambiandoZona, true);
    MostrarZona(button->tagText().toInt());
    mPaginaZona = m_gbZonas->CurrentPage();
    mCambiandoZona = before;
}

bool frmTableService::MostrarZona(int index)
{
    // A button text that is not a number turns into 0 and is refused here.
    if (index < 1 || index > ZonasCount())
        return false;
    mZonaActual = index;
    // Stays false until the zone is drawn, which makes PintarMesas fill the strip. If the accounts
    // cannot be loaded, it remains false.
    mZonaMostrada = false;
    if (!CargarListaCuentas())
        return false;
    m_flp->setZona(mZonas->Item(index));
    m_flp->ShowZona();
    mZonaMostrada = true;
    return true;
}

void frmTableService::seleccionarEnPlano(const QString& table)
{
    if (table.isEmpty())
        return;
    // onTableClick returns while this is set, so a selection made by the code does not open an
    // account or the panel.
    m_seleccionando = true;
    m_flp->SelectByID(table);
    m_seleccionando = false;
}

void frmTableService::onShowZone()
{
    PintarMesas();
    if (mMesaSel.isEmpty())
        return;
    // A table of the zone shown is selected on the plan. An account without one, such as a joined
    // account, is looked for in the strip.
    if (m_flp->GetMesa(mMesaSel))
        seleccionarEnPlano(mMesaSel);
    else if (fingerkit::GridButton* b = BotonExtPorMesa(mMesaSel))
        m_gbExt->ClickByTag(b->tagText());
}

void frmTableService::PintarMesas()
{
    // AjustarFranjaExt changes the layout from inside this method; the flag stops a repaint set
    // off by that from starting over.
    if (mAcomodando || !mCuentas.cargadas())
        return;
    AjustarFranjaExt();
    // The strip is filled once for each showing of a zone; later repaints only renew the tables'
    // colours and keys.
    const bool llenarFranja = !mZonaMostrada;
    if (llenarFranja) {
        m_franja->vaciar();
    }
    for (db::Recordset rows = mCuentas.filas(); !rows.eof(); rows.MoveNext()) {
        const QString name = rows.value(ts::ColMesa).toString();
        const qint64 key = ts::claveDe(rows.value(ts::ColSysPK));
        const qint64 status = ts::claveDe(rows.value(ts::ColStatus));
        // The sale's key travels in the table's help context id, where onTableClick reads it. A
        // status without a colour leaves the table's colour as it is.
        if (MesaEnZona(name)) {
            if (const std::optional<quint32> color = ts::colorDeStatus(status))
                m_flp->Color(name, false, *color);
            m_flp->SetHelpContextID(name, static_cast<qint32>(key));
            continue;
        }
        if (name.trimmed().isEmpty())
            continue;
        if (AN::isSubAccount(name) || AN::isJoined(name)) {
            // The tables the account is made of are marked at every pass:
            // a drawing of the viewer loses their colour.
            MarcarMesasUnidas(name);
            if (llenarFranja)
                m_franja->agregar(name, key, status);
        } else if (llenarFranja && !ZonaDeMesa(name)) {
            // A plain name that lies in no zone goes to the strip. One that lies in another zone
            // is left out, since it is drawn when that zone is shown.
            m_franja->agregar(name, key, status);
        }
    }
    DeshabilitarMesasAjenas();
    if (m_franja->filas() > 0)
        m_gbExt->GoToPage(1);
}

void frmTableService::DeshabilitarMesasAjenas()
{
    // No value at all, unlike an empty list, means there is nothing to go by, and the tables keep
    // their state.
    const std::optional<QStringList> tables = ts::mesasAjenas(cnn(), centre());
    if (!tables)
        return;
    for (const QString& t : *tables)
        m_flp->EnabledBtn(t, false);
}

bool frmTableService::MesaEnZona(const QString& table) const
{
    floorlogic::cZona* zona = m_flp->Zona();
    if (!zona || table.isEmpty())
        return false;
    for (floorlogic::cMesa* m : zona->Mesas()->items())
        if (AN::sameName(m->ID(), table))
            return true;
    return false;
}

floorlogic::cZona* frmTableService::ZonaDeMesa(const QString& table) const
{
    // Null stands for a table on no zone and for a plan not loaded; PintarMesas and
    // AjustarFranjaExt take both as a case for the strip.
    floorlogic::cZona* found = nullptr;
    if (!mZonas)
        return nullptr;
    for (floorlogic::cZona* z : mZonas->items())
        for (floorlogic::cMesa* m : z->Mesas()->items())
            if (AN::sameName(m->ID(), table))
                found = z;
    return found;
}

floorlogic::cMesa* frmTableService::MesaDeZonaActual(const QString& table) const
{
    if (mZonaActual < 1 || mZonaActual > ZonasCount())
        return nullptr;
    for (floorlogic::cMesa* m : mZonas->Item(mZonaActual)->Mesas()->items())
        if (AN::sameName(m->ID(), table))
            return m;
    return nullptr;
}

void frmTableService::onTableClick(const QString& id)
{
    if (mActualizando || m_seleccionando)
        return;
    mOrigenSel = 0;
    mMesaAnterior = mMesaSel;
    mMesaSel = id;
    // Plan and strip share one selection, so a touch on the plan releases the strip's button.
    if (fingerkit::GridButton* checked = m_gbExt->GetChecked())
        checked->setValue(false);
    // The key PintarMesas left on the table; below 1 the table has no account of its own.
    const qint64 key = m_flp->GetHelpContextID(id);
    if (key >= 1) {
        MostrarInformacionCuenta(key);
        return;
    }
    LimpiarInformacionCuenta();
    floorlogic::cMesa* mesa = m_flp->GetMesa(id);
    // The mark comes from MarcarMesasUnidas: the table belongs to a joined or split account, whose
    // sale is under another name. The plan's selection is dropped before that account is looked
    // for.
    if (mesa && mesa->Notas == ts::kMarcaUnidaDividida) {
        m_seleccionando = true;
        m_flp->setIdxMesaSel(0);
        m_seleccionando = false;
        const bool handled = RutinaUnidaDividida(id);
        // The cashier stops here; the waiter terminal opens a table whose
        // joined or split account is gone.
        if (handled || cobra())
            return;
        // The mark must go before the table is opened, because Notas is handed to the panel as the
        // account's note. The table is selected again because MeseroDeMesaSel reads the selected
        // one.
        mesa->Notas.clear();
        seleccionarEnPlano(id);
    }
    const qint64 assigned = MeseroDeMesaSel();
    qint64 waiter = assigned;
    if (!cobra()) {
        // A table assigned to a waiter needs the program's consent; one without a waiter does not.
        // The account is then opened for the current waiter, not the assigned one.
        if (assigned >= 1 && m_host.program && !m_host.program->PermiteAbrirMesaDe(*this, assigned))
            return;
        // A touch that comes while a zone button is handled opens nothing.
        if (mCambiandoZona)
            return;
        waiter = m_host.program ? m_host.program->meseroActual() : 0;
    }
    const qint64 customer = m_host.logic ? m_host.logic->sale.defaultCustomer : 0;
    const QString table = cobra() ? id : m_flp->GetSelIDMesa();
    MostrarAbrirMesa(table.isEmpty() ? id : table, waiter, customer, mesa ? mesa->Personas : 0,
                     mesa ? mesa->Notas : QString(), false, 0);
}

void frmTableService::btnPlanoClick()
{
    if (ZonasCount() >= 1) {
        // Keeps onTableClick from answering to selections made while the plan is drawn.
        mActualizando = true;
        MostrarPlano();
        mActualizando = false;
        return;
    }
    ui::msgBox(this,
               QStringLiteral("Para ver el plano de mesas primero debe configurar por lo menos una zona en el "
                              "BackOffice."),
               ui::Icon::Information);
    // Without zones there is no plan to show, so the view buttons go back to the list.
    m_btnPlano->setValue(false);
    m_btnLista->setValue(true);
}

// --- list ----------------------------------------------------------------------------------------

void frmTableService::onListItem(fingerkit::GridButton* button, int row)
{
    const QVariant name = m_gbMesas->getItem(row, ts::ColMesa);
    const QVariant total = m_gbMesas->getItem(row, ts::ColTotal);
    button->setCaption((vb::IsNull(name) ? QString() : name.toString()) + QStringLiteral("\n") +
                       (vb::IsNull(total) ? QString() : dinero(total)));
    // The tag holds the sale's key, by which onListClick shows the account and seleccionarEnLista
    // presses the button.
    button->setTag(m_gbMesas->getItem(row, ts::ColSysPK).toString());
    button->setHelpContextID(row);
    const qint64 status = ts::claveDe(m_gbMesas->getItem(row, ts::ColStatus));
    button->setBackColorIfNew(widgets::colorFromBgr(status == 2 ? ts::kColorCerrada : ts::kColorAbierta));
}

void frmTableService::onListClick(fingerkit::GridButton* button)
{
    // A second touch releases the button, which clears the selection and the account shown.
    if (button->Value()) {
        mMesaAnterior = mMesaSel;
        mMesaSel = CampoCuentaSel(ts::ColMesa).toString();
        MostrarInformacionCuenta(ts::claveDe(button->Tag()));
    } else {
        mMesaSel.clear();
        LimpiarInformacionCuenta();
    }
}

bool frmTableService::seleccionarEnLista(const QString& table)
{
    // The account is found by its data, on whatever page its button lies.
    for (int row = 0; row < m_gbMesas->Rows(); ++row) {
        if (!AN::sameName(m_gbMesas->getItem(row, ts::ColMesa).toString(), table))
            continue;
        // The page is changed first, so that the button to be pressed is on the page showing.
        const int page = m_gbMesas->PageOfRow(row);
        if (page >= 1 && page != m_gbMesas->CurrentPage())
            m_gbMesas->GoToPage(page);
        return m_gbMesas->ClickByTag(m_gbMesas->getItem(row, ts::ColSysPK).toString());
    }
    return false;
}

// --- strip -----------------------------------------------------------------------------------------

void frmTableService::AjustarFranjaExt()
{
    bool visible = false;
    const QStringList names = mCuentas.nombres();
    // One account with a name found in no zone is enough to need the strip. A joined "5+6" counts
    // when no table bears that whole name.
    for (const QString& name : names)
        visible = visible || (!name.trimmed().isEmpty() && !ZonaDeMesa(name));
    if (visible == !m_gbExt->isHidden())
        return;
    // Showing the strip takes room from the plan, and PintarMesas must not run again while the
    // plan is being resized.
    mAcomodando = true;
    m_gbExt->setVisible(visible);
    AcomodarPlano(true);
    mAcomodando = false;
}

void frmTableService::MarcarMesasUnidas(const QString& name)
{
    for (const QString& table : AN::plainTables(name)) {
        // Tables the viewer does not find are passed over. For "5+6" with only 5 on display, 5
        // alone is marked.
        floorlogic::cMesa* mesa = m_flp->GetMesa(table);
        if (!mesa)
            continue;
        mesa->Notas = ts::kMarcaUnidaDividida;
        m_flp->Color(table, false, ts::kColorUnida);
    }
}

void frmTableService::onStripClick(fingerkit::GridButton* button)
{
    mMesaAnterior = mMesaSel;
    mMesaSel = button->Caption();
    // Records the strip as the origin, which MarcarSeleccionExt and a later rename of the account
    // go by.
    mOrigenSel = 1;
    m_flp->AnythingSelected();
    MostrarInformacionCuenta(ts::claveDe(button->Tag()));
    MarcarSeleccionExt();
}

void frmTableService::MarcarSeleccionExt()
{
    m_franja->marcarSeleccion(mMesaSel, mOrigenSel == 1);
}

void frmTableService::ColorCuentaExt(quint32 color, const QString& table, bool showError)
{
    if (!m_franja->colorear(color, table) && showError)
        ui::msgBox(this, QStringLiteral("Error al asignar color a mesa."), ui::Icon::Information);
}

fingerkit::GridButton* frmTableService::BotonExtPorMesa(const QString& table) const
{
    return m_franja->porMesa(table);
}

fingerkit::GridButton* frmTableService::BotonExtPorClave(const QString& tag) const
{
    return m_franja->porClave(tag);
}

bool frmTableService::RutinaUnidaDividida(const QString& table)
{
    // filaUnida counts from 1 so that 0 can mean none, while elegirFila counts from 0: a result of
    // 3 chooses row 2.
    if (const int row = m_franja->filaUnida(table)) {
        m_franja->elegirFila(row - 1);
        return true;
    }
    if (m_franja->filaDividida(table)) {
        const QStringList accounts = m_franja->subcuentas(table);
        // The choice is offered when sub-accounts were found. The touch counts as handled even if
        // there were none.
        if (!accounts.isEmpty() && m_host.program)
            m_host.program->ElegirSubcuenta(*this, accounts);
        return true;
    }
    if (!cobra() && mCuentas.cargadas()) {
        // The open accounts of the plan's last load tell a table of a joined
        // account (whose button the strip has not: the waiter looks for it
        // in the list) from a split table whose sub-accounts are gone: both
        // are handled here.
        const QStringList names = mCuentas.nombres();
        for (const QString& name : names) {
            if (AN::hasJoinPart(name, table)) {
                ui::msgBox(this, QStringLiteral("No se pudo encontrar la cuenta, busque en la lista de mesas"));
                return true;
            }
            if (AN::isSubAccountOf(name, table))
                return true;
        }
    }
    // A marked table whose account is gone (paid, cancelled): the cashier
    // keeps its mark until the screen is loaded again; the waiter terminal
    // goes on to open it.
    if (cobra())
        ui::msgBox(this, QStringLiteral("No se pudo encontrar la cuenta, busque en la lista de mesas"));
    return false;
}

void frmTableService::SeleccionarNuevaMesaUnida(const QString& table)
{
    // A new joined account has no table of its own on the plan, so it is pressed in the strip; in
    // the list view it is searched by name.
    if (planoPulsado()) {
        if (fingerkit::GridButton* b = BotonExtPorMesa(table))
            m_gbExt->ClickByTag(b->tagText());
        return;
    }
    seleccionarEnLista(table);
}

void frmTableService::SeleccionarExt(const QString& table)
{
    // Rows count from 0 here, and a negative one means that the strip has no such account.
    const int row = m_franja->filaDe(table);
    if (row >= 0)
        m_franja->elegirFila(row);
}

} // namespace pos
