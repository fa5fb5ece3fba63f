/*
 * Shows the sub-accounts of one table, lets the user pick one and can open a further one. Ofrecer
 * fills m_list and runs the dialog, and Aceptar closes it and passes the chosen name to the
 * table-service screen. AgregarSubcuenta derives both the new name and, where no waiter is
 * identified, the waiter from the names in m_list, so that list must hold the accounts of a single
 * table. A created account is appended to the same list and the count label is then set again.
 */
#include "pos/shared/tables/screens/dlgSelCuenta.h"

#include "controls/fingerkit/AccountNames.h"
#include "framework/core/Vb.h"
#include "framework/db/Connection.h"
#include "framework/db/Recordset.h"
#include "framework/ui/DialogRunner.h"
#include "framework/ui/MessageService.h"
#include "framework/widgets/TouchButton.h"
#include "libs/rulecore/cActions.h"
#include "pos/shared/forms/FormKit.h"
#include "pos/shared/sale/cAppLogic.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>

namespace pos {

namespace {

int px(int twips)
{
    return vb::TwipsToPixels(twips);
}

} // namespace

dlgSelCuenta::dlgSelCuenta(AccountDialogContext context, QWidget* parent)
    : QDialog(parent), m_context(std::move(context))
{
    setObjectName(QStringLiteral("dlgSelCuenta"));
    setWindowTitle(QStringLiteral("Seleccionar cuenta de mesa dividida"));
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("lst"));
    QFont big = m_list->font();
    big.setBold(true);
    big.setPointSize(big.pointSize() * 2);
    m_list->setFont(big);
    m_list->setGeometry(px(75), px(30), px(5400), px(5055));
    auto* label = new QLabel(QStringLiteral("Sub-cuentas totales:"), this);
    label->setObjectName(QStringLiteral("Label1"));
    label->setGeometry(px(5600), px(100), px(2300), px(400));
    m_count = new QLabel(QStringLiteral("0"), this);
    m_count->setObjectName(QStringLiteral("lblCant"));
    QFont bold = m_count->font();
    bold.setBold(true);
    m_count->setFont(bold);
    m_count->setGeometry(px(5600), px(550), px(2300), px(400));
    m_more = namedButton(this, "cmdMas", QStringLiteral("Agregar sub-cuenta"));
    m_more->setGeometry(px(5600), px(1200), px(2300), px(1400));
    auto* ok = namedButton(this, "cmdOk", QStringLiteral("&Aceptar"));
    ok->setGeometry(0, px(5160), px(8000), px(750));
    connect(ok, &QPushButton::clicked, this, &dlgSelCuenta::Aceptar);
    connect(m_more, &QPushButton::clicked, this, &dlgSelCuenta::AgregarSubcuenta);
    resize(px(8000), px(5910));
}

dlgSelCuenta::~dlgSelCuenta() = default;

// The result only tells whether the table had sub-accounts; it is also true when the user closes
// the dialog without choosing. With no match the dialog is not run at all.
bool dlgSelCuenta::Ofrecer(const QStringList& accounts, const QString& table)
{
    m_list->clear();
    for (const QString& name : accounts)
        if (fingerkit::AccountNames::isSubAccountOf(name, table))
            m_list->addItem(name);
    if (m_list->count() == 0)
        return false;
    ui::runDialog(*this);
    return true;
}

// Ofrecer fills the list without touching the count label, so the total is brought up to date at
// each showing.
void dlgSelCuenta::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    MostrarTotalCuentas();
}

void dlgSelCuenta::MostrarTotalCuentas()
{
    m_count->setText(QString::number(m_list->count()));
}

void dlgSelCuenta::Aceptar()
{
    if (m_list->count() == 0) {
        hide();
        return;
    }
    // A current row may be unselected in Qt, so a mere current item is not taken as a choice.
    const QListWidgetItem* item = m_list->currentItem();
    if (!item || !item->isSelected()) {
        ui::msgBox(this, QStringLiteral("Debe seleccionar una cuenta de la lista"));
        return;
    }
    // The name is copied and the dialog closed before the screen is called, so the screen acts
    // without this dialog in front and without depending on the list's item.
    const QString name = item->text();
    accept();
    hide();
    if (m_context.screen)
        m_context.screen->SeleccionarExt(name);
}

// An identified waiter wins without a query; otherwise the first listed name decides. Returns 0
// when there is no connection, no listed account or no matching sale, and the caller treats
// anything below 1 as a failure.
qint64 dlgSelCuenta::ObtenerMeseroCuenta()
{
    if (m_context.currentWaiter >= 1)
        return m_context.currentWaiter;
    if (!m_context.cnn || m_list->count() == 0)
        return 0;
    // The waiter of the table's account that is still open, newest first:
    // an earlier, finished account of the same name may have had another.
    const std::optional<db::Recordset> rs = m_context.cnn->OpenRecordset(
        QStringLiteral("SELECT IAgente FROM Venta WHERE tlvnMesa = ? AND StatusAdministrativo IN (1, 2) "
                       "ORDER BY Sys_PK DESC"),
        {m_list->item(0)->text()});
    if (!rs || !rs->hasRow())
        return 0;
    return rs->field(QStringLiteral("IAgente")).asLong();
}

// The name was worked out from the list on screen, and another terminal may have opened it since,
// so availability is asked just before opening. Returns the new sale's key, or a value below 1 on
// failure.
qint64 dlgSelCuenta::CrearSubcuenta(const QString& name, qint64 waiter)
{
    cAppLogic& logic = *m_context.logic;
    if (!logic.TlvnBLogic()->MesaDisponible(name)) {
        ui::msgBox(this, QStringLiteral("Imposible continuar la mesa ha sido abierta por otra terminal."),
                   ui::Icon::Warning);
        return 0;
    }
    qint64 customer = logic.sale.defaultCustomer;
    return logic.AbrirMesa(name, waiter, customer, 1, QStringLiteral("Subcuenta"));
}

void dlgSelCuenta::AgregarSubcuenta()
{
    // The next name is derived from those already listed, so an empty list gives nothing to start
    // from.
    if (m_list->count() == 0)
        return;
    // The message boxes and processEvents below handle pending events, and a second click could
    // otherwise start another creation. Each return after this point enables the button again.
    m_more->setEnabled(false);
    QStringList listed;
    for (int i = 0; i < m_list->count(); ++i)
        listed << m_list->item(i)->text();
    const QString name = fingerkit::AccountNames::nextSubAccount(listed);
    // A proposed name that is already listed means no new one was found, so creation stops before
    // the database is touched.
    for (const QString& entry : std::as_const(listed)) {
        if (fingerkit::AccountNames::sameName(entry, name)) {
            ui::msgBox(this, QStringLiteral("No se pudo crear la sub-cuenta"));
            m_more->setEnabled(true);
            return;
        }
    }
    const qint64 waiter = ObtenerMeseroCuenta();
    if (waiter < 1) {
        ui::msgBox(this, QStringLiteral("No se pudo obtener la clave del mesero asignado."), ui::Icon::Warning);
        m_more->setEnabled(true);
        return;
    }
    // Qt stacks override cursors, so each branch below must restore exactly once.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const qint64 created = CrearSubcuenta(name, waiter);
    if (created >= 1) {
        if (m_context.screen)
            m_context.screen->ActualizarTodo();
        m_list->addItem(name);
        MostrarTotalCuentas();
        m_list->setCurrentRow(m_list->count() - 1);
        // Lets the new row and total be painted before the wait cursor goes away.
        QCoreApplication::processEvents();
        QGuiApplication::restoreOverrideCursor();
    } else {
        // Restored first, so the message box does not appear under a wait cursor.
        QGuiApplication::restoreOverrideCursor();
        ui::msgBox(this, QStringLiteral("Error al crear sub-cuenta"));
    }
    m_more->setEnabled(true);
}

} // namespace pos
