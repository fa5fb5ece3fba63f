/*
 * Connects the back office's services to the database and user of each log-in and opens the
 * screens its menu asks for. install hangs the shell on the application; LoadConfig then hands the
 * open connection to the catalogue, customer and marketing objects and builds a new main window.
 * Product lists are shown inside that window, while plain record lists go through browseRows,
 * whose buttons call methods by name. Until LoadConfig has run, the window, customer and marketing
 * pointers are null, so the methods that depend on them return without doing anything.
 */
#include "backoffice/host/BackofficeShell.h"

#include "crm/campaigner/Campaigner.h"
#include "crm/clientdesk/Clientdesk.h"
#include "crm/clientdesk/PartyEditor.h"
#include "framework/widgets/CityPicker.h"

#include "backoffice/menuworks/Library.h"

#include "backoffice/host/frmBackoffice.h"
#include "backoffice/host/frmFuerzaVentas.h"
#include "backoffice/host/frmPlano.h"
#include "backoffice/host/frmProductos.h"

#include "backoffice/menuworks/FormExtensions.h"
#include "backoffice/menuworks/cTolvenaCat.h"
#include "pos/shared/forms/FormKit.h"
#include "pos/shared/shell/screens/PosApplication.h"
#include "pos/shared/forms/WindowModel.h"
#include "pos/shared/shell/screens/frmMain.h"

#include "backoffice/costwise/Funciones.h"

#include "framework/catalogkit/QueryBrowser.h"
#include "framework/core/ObjectFactory.h"
#include "framework/core/TypedNumber.h"
#include "framework/db/Recordset.h"
#include "framework/db/RecordsetObject.h"
#include "framework/gatekeep/UserManager.h"
#include "framework/ui/MessageService.h"
#include "framework/vqruntime/eBasic.h"

#include <QTableView>

namespace backoffice {

// The application is the QObject parent and so deletes the shell. The catalogue entry object
// exists from here on, which lets catalogue() return a reference, but it has no connection until
// LoadConfig calls SetObjects.
BackofficeShell::BackofficeShell(pos::PosApplication& app)
    : QObject(&app), m_app(app), m_cat(std::make_unique<menuworks::cTolvenaCat>())
{
}

// The script source and the printer list are held by the library, not by the shell, so they are
// cleared here; the printer lambda keeps a pointer to the application. The windows are deleted in
// the body, before the members they use, such as the locations given to the sales force form. Each
// is a QPointer, which turns null if its window has already gone, and deleting null does nothing.
BackofficeShell::~BackofficeShell()
{
    menuworks::SetExtensionScriptSource(nullptr);
    menuworks::library().printers = {};
    delete m_plan;
    delete m_salesForce;
    delete m_window;
}

BackofficeShell* BackofficeShell::install(pos::PosApplication& app)
{
    auto* shell = new BackofficeShell(app);
    app.setProgram(shell);
    return shell;
}

frmBackoffice* BackofficeShell::mainWindow() const
{
    return m_window;
}

// Runs after every log-in, so each step must also work a second time: the customer and marketing
// objects are rebuilt, the shared hooks are set again and the old main window is replaced. The
// data root gets its connection before the catalogue objects are handed the root.
void BackofficeShell::LoadConfig()
{
    m_root.setADOCnn(m_app.DataAccess());
    m_kit.Dataobjects = &m_root;
    m_kit.UM = m_app.gUM();
    // The catalogue's editors open the program's help through its runtime utility object.
    if (vqruntime::eBasic* basic = m_app.eBasic())
        basic->setHelpFile(pos::programHelpPage());
    m_cat->SetObjects(&m_root, &m_kit, nullptr, nullptr, m_app.eBasic());
    // The kitchen-order routing offers the printers the program prints on.
    menuworks::library().printers = [app = &m_app] {
        QStringList names;
        for (const auto& printer : app->installedPrinters())
            names << printer.first;
        return names;
    };
    // A catalogue editor gains the extra fields and the script of its
    // extended form from the workstation's form folder; only scripts the
    // workstation trusts run.
    m_cat->SetXMLPath(m_app.gXMLFormsPath());
    menuworks::SetExtensionScriptSource(m_app.gScriptSource());
    // The customer screens read and store on the same database; their
    // extended forms come from the same folder.
    m_campaign.reset();
    // The marketing service was given the customer facade, and the facade holds plain pointers to
    // the data root and the locations. The users are therefore dropped first, and only then are
    // the things they point to replaced below.
    m_crm.reset();
    m_crmRoot = std::make_unique<clientbase::Clientbase>();
    m_crmRoot->setADOCnn(m_app.DataAccess());
    m_lands = std::make_unique<widgets::Lands>(m_app.DataAccess());
    m_crm = std::make_unique<clientdesk::Clientdesk>();
    m_crm->setDataObjects(m_crmRoot.get());
    m_crm->SetXMLPath(m_app.gXMLFormsPath());
    m_crm->SetExtensionSource(m_app.gScriptSource());
    m_crm->SetUILands(m_lands.get());
    m_crm->Init();
    clientdesk::registerDialogs();
    // Marketing shares the connection, the facade and the locations; its
    // SQL is the form the data layer speaks.
    m_campaign.reset(qobject_cast<campaigner::Campaigner*>(
        core::ObjectFactory::instance().create(QStringLiteral("Campaigner.Campaigner"))));
    // Null when the factory makes no such object or one of another class; the project and lead
    // methods test for that. The engine number is set before Ini, and a log-in without a current
    // user passes an empty name.
    if (m_campaign) {
        gatekeep::User* user = m_app.gUM() ? m_app.gUM()->CurrentUser() : nullptr;
        m_campaign->setMotor(qint16(m_app.DataAccess()->Motor()));
        m_campaign->Ini(m_app.DataAccess(), m_crm.get(), m_lands.get(), m_app.gXMLFormsPath(),
                        user ? user->UserName() : QString());
    }
    delete m_window;
    m_window = new frmBackoffice(*this, m_app.MainForm());
    m_window->setWindowFlags(pos::kScreenWindow);
    // The browser service is told its owner again at each log-in, since the window it named before
    // was deleted just above.
    m_kit.Browser()->setProperty("OwnerForm", QVariant::fromValue<QObject*>(m_window.data()));
    pos::showOnWholeScreen(m_window);
}

void BackofficeShell::showProductsByLine(int productClass)
{
    if (!m_window)
        return;
    const catalogkit::StructTypeProductos s = m_cat->StructTypeProductos(productClass);
    // Without the right the structure comes empty: nothing to show.
    if (s.GrupoTabla.isEmpty())
        return;
    // The product panel takes the browser as its parent, and the browser itself is handed to the
    // main window.
    auto* browser = new catalogkit::cQueryBrw;
    browser->setMyname(QStringLiteral("Productos"));
    m_window->showBrowser(browser, new frmProductos(m_app.DataAccess(), frmProductos::byLine(s, productClass), browser));
}

void BackofficeShell::showProductsByGroup(int productClass)
{
    if (!m_window)
        return;
    const catalogkit::StructProdXGrupo s = m_cat->StructProdXGrupo(productClass);
    if (s.GrupoTabla.isEmpty())
        return;
    auto* browser = new catalogkit::cQueryBrw;
    browser->setMyname(QStringLiteral("ProductosPorGrupo"));
    frmProductos::Level level = frmProductos::byGroup(s);
    // Gives the structure for another class when the panel asks for one. Only 1 and 2 have their
    // own; any other class falls back to 4, so a member of class 5 is looked up with the structure
    // of class 4. The lambda uses the shell, so it must not outlive it.
    level.forClass = [this](int memberClass) {
        return frmProductos::byGroup(m_cat->StructProdXGrupo(memberClass == 1 || memberClass == 2 ? memberClass : 4));
    };
    m_window->showBrowser(browser, new frmProductos(m_app.DataAccess(), level, browser));
}

void BackofficeShell::findCustomer()
{
    if (!m_crm)
        return;
    const QString key = m_crm->BuscarPersonaOrg();
    // A key is one letter for the kind and then the number: "O15" opens organisation 15, and any
    // other first letter opens a person. Fewer than two characters leave no number to read, so
    // nothing opens.
    if (key.size() < 2)
        return;
    const qint32 pk = key.mid(1).toInt();
    if (key.startsWith(QLatin1Char('O')))
        m_crm->dlgOrganizacion_BySysPK(pk);
    else
        m_crm->dlgPersona_BySysPK(pk);
}

void BackofficeShell::newPerson()
{
    if (m_crm)
        m_crm->dlgPersona_BySysPK(0, 0);
}

void BackofficeShell::newOrganisation()
{
    if (m_crm)
        m_crm->dlgOrganizacion_BySysPK(0, 0);
}

void BackofficeShell::openSalesForce()
{
    if (!m_window)
        return;
    // One form at a time: while it is open, a second call only brings it to the front. Closing
    // deletes it, the QPointer turns null and the next call makes a new one.
    if (m_salesForce) {
        m_salesForce->raise();
        return;
    }
    m_salesForce = new frmFuerzaVentas(m_app, m_lands.get(), m_window);
    m_salesForce->setAttribute(Qt::WA_DeleteOnClose);
    pos::showOnWholeScreen(m_salesForce);
}

void BackofficeShell::leadIntake()
{
    if (!m_campaign)
        return;
    gatekeep::User* user = m_app.gUM() ? m_app.gUM()->CurrentUser() : nullptr;
    // With no user logged in, key 0 is looked up. An answer of 0 means there is no agent to assign
    // the lead to, so the intake is refused with an explanation.
    const qint32 agent = agentOfUser(m_app.DataAccess(), user ? user->Sys_PK() : 0);
    if (agent == 0) {
        ui::msgBox(m_window,
                   QStringLiteral("Su usuario no es agente de ventas: cada prospecto se asigna al agente del usuario "
                                  "que lo captura. Entre con el usuario de un agente de ventas para capturarlo."),
                   ui::Icon::Warning);
        return;
    }
    m_campaign->AltaProyecto(agent, 0);
}

void BackofficeShell::customerRelations()
{
    if (!m_crm)
        return;
    const QString key = m_crm->BuscarPersonaOrg();
    if (key.size() < 2)
        return;
    const int type = key.startsWith(QLatin1Char('O')) ? clientdesk::cOrganizacion : clientdesk::cPersona;
    const qint32 pk = key.mid(1).toInt();
    // The name is read first because it goes into the dialog's title; when there is none for that
    // key, the dialog is not opened.
    if (const std::optional<QString> name = clientdesk::partyName(m_app.DataAccess(), type, pk))
        m_crm->EditRelaciones(type, pk, QStringLiteral("Relaciones de ") + *name);
}

void BackofficeShell::relationTypes()
{
    if (m_crm)
        m_crm->EditTRelaciones();
}

void BackofficeShell::findProduct()
{
    if (!m_window)
        return;
    // Finds the product in three steps: its class picks the list, its line picks the group in that
    // list, and only then can the browser go to the product's row. Classes other than 1 and 2 are
    // shown in list 4.
    const qint64 key = m_kit.BuscarProducto();
    if (key < 1)
        return;
    auto found = m_app.DataAccess()->OpenRecordset(QStringLiteral("SELECT IClase, ILinea FROM Producto WHERE Sys_PK = ?"),
                                                   {key});
    if (!found || !found->hasRow())
        return;
    const qint64 productClass = found->field(0).asLong();
    showProductsByLine(productClass == 1 || productClass == 2 ? int(productClass) : 4);
    // showProductsByLine returns nothing, so the panel and browser it made are looked up again
    // through the main window. If the line can't be chosen, the list stays as it opened.
    auto* products = m_window->browserArea() ? m_window->browserArea()->findChild<frmProductos*>() : nullptr;
    auto* browser = qobject_cast<catalogkit::cQueryBrw*>(m_window->ActiveForm());
    if (products && browser && products->chooseGroupKey(found->field(1).asLong()))
        browser->GoToKey(key);
}

void BackofficeShell::organiseGroups()
{
    // The class is written here three times: in the structure asked for and in the two SQL
    // conditions, one a range from 3 to 5 and the other exactly 4. A change to one has to be
    // weighed against the others.
    m_kit.ShowDlgOrgGpo(m_cat->StructProdXGrupo(4), m_app.DataAccess(), QStringLiteral("Organizar artículos por grupo"),
                        QStringLiteral("Clase >= 3 AND Clase <= 5"), QStringLiteral("IClase = 4"));
}

QWidget* BackofficeShell::window() const
{
    return m_window.data();
}

void BackofficeShell::browseProductionCentres()
{
    browseRows(QStringLiteral("Centros de producción"), QStringLiteral("SELECT Sys_PK, Codigo, Descripcion FROM CProduccion"),
               QStringLiteral("dlgCProduccion_BySysPK"), QStringLiteral("DelCProduccion_BySysPK"),
               {{QStringLiteral("Codigo"), QStringLiteral("Código"), QStringLiteral("80")},
                {QStringLiteral("Descripcion"), QStringLiteral("Descripción"), QStringLiteral("380")}});
}

void BackofficeShell::browseProductGroups()
{
    browseRows(QStringLiteral("Grupos de productos"), QStringLiteral("SELECT Sys_PK, Nombre FROM GrupoProductos"),
               QStringLiteral("dlgGrupoProductos_BySysPK"), QStringLiteral("DelGrupoProductos_BySysPK"),
               {{QStringLiteral("Nombre"), QStringLiteral("Nombre"), QStringLiteral("380")}});
}

void BackofficeShell::browseRows(const QString& caption, const QString& sql, const QString& editMethod,
                                 const QString& deleteMethod, const QList<BrowsedColumn>& columns)
{
    // The same catalogue method serves for adding and for editing, so it is passed twice.
    browseRows(caption, sql, &m_kit, editMethod, editMethod, deleteMethod, columns);
}

void BackofficeShell::browseProjects()
{
    if (!m_campaign)
        return;
    // The left join keeps projects that have no organisation, with an empty Empresa. The highest
    // keys come first. The empty delete method leaves that button out, and the two others must
    // match the names of the shell's invokable methods.
    browseRows(QStringLiteral("Proyectos de venta"),
               QStringLiteral("SELECT P.Sys_PK, P.Codigo, P.Descripcion, O.Nombre AS Empresa FROM Proyecto AS P LEFT "
                              "JOIN Organizacion AS O ON O.Sys_PK = P.IOrganizacion ORDER BY P.Sys_PK DESC"),
               this, QStringLiteral("NewProject"), QStringLiteral("OpenProject"), QString(),
               {{QStringLiteral("Codigo"), QStringLiteral("Código"), QStringLiteral("180")},
                {QStringLiteral("Descripcion"), QStringLiteral("Descripción"), QStringLiteral("300")},
                {QStringLiteral("Empresa"), QStringLiteral("Empresa"), QStringLiteral("240")}});
}

// The parameter is there for the browser's call and is ignored: a new project has no key yet.
qint64 BackofficeShell::NewProject(qint64)
{
    return m_campaign ? m_campaign->NewProy(campaigner::Campaigner::cProyectos, 0) : 0;
}

void BackofficeShell::OpenProject(qint64 key)
{
    if (m_campaign && key > 0)
        m_campaign->ShowProy(qint32(key));
}

void BackofficeShell::browseRows(const QString& caption, const QString& sql, QObject* target, const QString& addMethod,
                                 const QString& editMethod, const QString& deleteMethod,
                                 const QList<BrowsedColumn>& columns)
{
    auto* service = static_cast<catalogkit::BrowserService*>(m_kit.Browser());
    // A button is offered only where a method name was given. The browser and its rows belong to
    // this function and are freed when it returns, so nothing may keep them after ShowBrowserLng.
    std::unique_ptr<QObject> browser(
        service->CreateDlgBrowser(!addMethod.isEmpty(), !editMethod.isEmpty(), !deleteMethod.isEmpty(), false, false));
    auto rows = std::make_unique<db::RecordsetObject>();
    rows->setActiveConnection(m_app.DataAccess());
    rows->setSource(sql);
    rows->Open();
    // Sys_PK is the key column, so every query passed in has to select it, even though the callers
    // leave it out of the columns they caption.
    service->SetBrowser(browser.get(), rows.get(), QStringLiteral("Sys_PK"), QStringLiteral("Sys_PK"));
    service->SetMethods(browser.get(), target, addMethod, editMethod, deleteMethod);
    browser->setProperty("Caption", caption);
    auto* dialog = static_cast<catalogkit::DlgBrowser*>(browser.get());
    for (const BrowsedColumn& c : columns) {
        dialog->SetCaptionByFieldName(c.field, c.caption);
        dialog->SetColumnWidth(c.field, c.width);
    }
    service->ShowBrowserLng(browser.get());
}

void BackofficeShell::openFloorPlan()
{
    if (m_plan) {
        m_plan->raise();
        return;
    }
    m_plan = new frmPlano(m_app, m_window);
    pos::showOnWholeScreen(m_plan);
}

bool BackofficeShell::holds(const char* right, bool tellRefusal) const
{
    // Without a user manager the answer is no, and no message is shown from here even when one was
    // asked for.
    gatekeep::UserManager* users = m_app.gUM();
    return users && users->CheckItem(QLatin1String(right), tellRefusal);
}

QObject* BackofficeShell::costing()
{
    if (!m_costing)
        m_costing.reset(core::ObjectFactory::instance().create(QStringLiteral("Costwise.Funciones")));
    // Set on every call and not just at creation, because the service outlives the main window,
    // which each log-in replaces.
    if (auto* functions = qobject_cast<costwise::Funciones*>(m_costing.get()))
        functions->setParentWidget(m_window);
    return m_costing.get();
}

void BackofficeShell::recostRecipes()
{
    // Checked here as well as named in the menu's table, so a call that doesn't come through the
    // menu meets the same refusal, with its message.
    if (!holds(kRecostingRight, true))
        return;
    if (auto* functions = qobject_cast<costwise::Funciones*>(costing()))
        functions->DlgReValuarRecetas(m_app.DataAccess());
}

std::optional<qint64> BackofficeShell::askKey(const QString& prompt, const QString& what, const QString& table,
                                              const QString& defaultKey)
{
    const std::optional<QString> typed = ui::inputBox(m_window, prompt, QStringLiteral("Explosión de insumos"), defaultKey);
    if (!typed)
        return std::nullopt;
    const std::optional<double> number = core::typedDouble(typed->trimmed());
    // Casting to a whole number and back exposes a fraction: 12.5 becomes 12 and no longer
    // matches, while 12.0 passes. Text that isn't a number, zero and negative numbers end here
    // too.
    if (!number || *number < 1 || *number != double(qint64(*number))) {
        // The prompt's last character, its colon, is cut off to build the sentence: "Clave de la
        // venta:" gives "La clave de la venta debe ser...". A new prompt must therefore end in one
        // such character and suit the feminine article.
        ui::msgBox(m_window, QStringLiteral("La %1 debe ser un número entero mayor que cero.").arg(prompt.chopped(1).toLower()),
                   ui::Icon::Warning);
        return std::nullopt;
    }
    const qint64 key = qint64(*number);
    // The table is one of the two this shell names, never a typed text.
    const std::optional<QVariant> found =
        m_app.DataAccess()->scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Sys_PK = ?").arg(table), {key});
    if (!found || found->toLongLong() == 0) {
        ui::msgBox(m_window, QStringLiteral("No existe %1 %2.").arg(what).arg(key), ui::Icon::Warning);
        return std::nullopt;
    }
    return key;
}

void BackofficeShell::explodeSale()
{
    const std::optional<qint64> sale =
        askKey(QStringLiteral("Clave de la venta:"), QStringLiteral("la venta"), QStringLiteral("Venta"), QString());
    if (!sale)
        return;
    // Offers the lowest warehouse key as the default, so with warehouses 3 and 8 the box opens
    // with 3. MIN over an empty table gives null, and the box then opens empty.
    const std::optional<QVariant> first = m_app.DataAccess()->scalar(QStringLiteral("SELECT MIN(Sys_PK) FROM Almacen"));
    const std::optional<qint64> warehouse =
        askKey(QStringLiteral("Clave del almacén:"), QStringLiteral("el almacén"), QStringLiteral("Almacen"),
               first && !first->isNull() ? first->toString() : QString());
    // Either question left unanswered or refused ends the whole request; askKey has already told
    // the person what was wrong, and a cancel needs no message.
    if (!warehouse)
        return;
    if (auto* functions = qobject_cast<costwise::Funciones*>(costing()))
        functions->dlgExplosion(m_app.DataAccess(), *sale, *warehouse);
}

} // namespace backoffice
