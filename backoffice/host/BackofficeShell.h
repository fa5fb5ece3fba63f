#pragma once

#include "framework/catalogkit/Catalogkit.h"
#include "framework/entities/Datakernel.h"
#include "pos/shared/shell/screens/ProgramHooks.h"

#include <QObject>
#include <QPointer>

#include <memory>
#include <optional>

namespace campaigner { class Campaigner; }
namespace clientbase { class Clientbase; }
namespace clientdesk { class Clientdesk; }
namespace pos { class PosApplication; }
namespace widgets { class Lands; }
namespace menuworks { class cTolvenaCat; }

namespace backoffice {

class frmBackoffice;
class frmFuerzaVentas;
class frmPlano;

// The back office's work after each log-in, on top of the shared start-up
// of the POS programs (connection chooser, log-in form): the catalogue
// object and the catalogue library's entry class wired to the open
// database and the logged-in user, and the main window with the menu.
// Owned by the program's application object.
class BackofficeShell : public QObject, public pos::ProgramHooks
{
    Q_OBJECT
public:
    explicit BackofficeShell(pos::PosApplication& app);
    ~BackofficeShell() override;

    // Makes the shell the program's own steps on the shared start-up.
    static BackofficeShell* install(pos::PosApplication& app);

    pos::PosApplication& app() const { return m_app; }
    catalogkit::Catalogkit& catalogueObject() { return m_kit; }
    menuworks::cTolvenaCat& catalogue() { return *m_cat; }
    // The main window (nullptr before it shows).
    QWidget* window() const;
    frmBackoffice* mainWindow() const;

    // After a successful log-in: the objects handed their connection and
    // user, then the main window.
    void LoadConfig() override;

    // What the menu opens.
    // The products of a class (4: articles and services, 1 raw materials,
    // 2 recipes) by line, or by product group, in the main window.
    void showProductsByLine(int productClass);
    void showProductsByGroup(int productClass);
    // The product search; the product chosen shown among those of its line.
    void findProduct();
    // Which articles of each line belong to each product group.
    void organiseGroups();
    // The record browser on the production centres.
    void browseProductionCentres();
    // The product groups, made, edited and deleted from their browser.
    void browseProductGroups();
    // The floor-plan designer on the stored plan.
    void openFloorPlan();
    // Every recipe re-costed from the re-costing dialog, for a user who may
    // modify recipes.
    static constexpr const char* kRecostingRight = "QJ1-10-242-003";
    void recostRecipes();
    // The requirement report of a sale in a warehouse, both asked for.
    void explodeSale();
    // The customers' persons and organisations: one found by the search
    // opens in its editor; a new one opens empty.
    void findCustomer();
    void newPerson();
    void newOrganisation();
    // The contact desk of the sales force, for the logged-in user.
    void openSalesForce();
    // The lead intake for the logged-in user's agent; a user who is no
    // sales agent is told so and nothing opens.
    void leadIntake();
    // The relations of a person or organisation found by the search, and
    // the relation types.
    void customerRelations();
    void relationTypes();
    // The customer screens' facade, on the open database (nullptr before
    // the first log-in).
    clientdesk::Clientdesk* customerDesk() const { return m_crm.get(); }
    // The sales projects in a record browser: "Agregar" makes one in the
    // project dialog, "Editar" opens the one chosen there.
    void browseProjects();
    // What the projects' browser calls by name: a new project with no
    // party preset (its key, 0 when none was saved) and an existing one.
    Q_INVOKABLE qint64 NewProject(qint64 key);
    Q_INVOKABLE void OpenProject(qint64 key);
    // The marketing service on the open database (nullptr before the
    // first log-in).
    campaigner::Campaigner* campaign() const { return m_campaign.get(); }
    // Whether the logged-in user holds the right (refusing with a message
    // when told to).
    bool holds(const char* right, bool tellRefusal = false) const;

private:
    struct BrowsedColumn
    {
        QString field;
        QString caption;
        QString width;
    };
    // The costing library's service object, made by name on first use.
    QObject* costing();
    // A whole number above 0 asked for with that prompt (nullopt: the person
    // cancelled, or was told the answer is no key).
    std::optional<qint64> askKey(const QString& prompt, const QString& what, const QString& table,
                                 const QString& defaultKey);
    // A record browser over `sql`'s rows, whose buttons call the catalogue's
    // methods of those names.
    void browseRows(const QString& caption, const QString& sql, const QString& editMethod, const QString& deleteMethod,
                    const QList<BrowsedColumn>& columns);
    // The same over another object's members; an empty member's button
    // is not offered.
    void browseRows(const QString& caption, const QString& sql, QObject* target, const QString& addMethod,
                    const QString& editMethod, const QString& deleteMethod, const QList<BrowsedColumn>& columns);

    pos::PosApplication& m_app;
    entities::Datakernel m_root;
    catalogkit::Catalogkit m_kit;
    std::unique_ptr<menuworks::cTolvenaCat> m_cat;
    QPointer<frmBackoffice> m_window;
    QPointer<frmPlano> m_plan;
    QPointer<frmFuerzaVentas> m_salesForce;
    std::unique_ptr<QObject> m_costing;
    std::unique_ptr<clientbase::Clientbase> m_crmRoot;
    std::unique_ptr<widgets::Lands> m_lands;
    std::unique_ptr<clientdesk::Clientdesk> m_crm;
    std::unique_ptr<campaigner::Campaigner> m_campaign;
};

} // namespace backoffice
