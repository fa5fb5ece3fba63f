#pragma once

#include "backoffice/menuworks/dlgMatPrima.h"

#include <QPointer>

class QComboBox;
class QLabel;
class QListWidget;

namespace dishform {
class CtrRecetaConstante;
class CtrRecetaVariable;
}
namespace widgets { class ctrlPrices; class TouchButton; }
namespace core { class ObjectFactory; }

namespace menuworks {

// The recipe editor: the raw-material editor's fields plus what a dish has
// that is sold: its visibility and colour, five prices with their margins,
// commissions, extra prices and limits (the price control ctrlPrices), the
// minimum margin, the commission, the points, and on tabs of their own its
// fixed and variable recipe grids and the cost analysis with the production
// centres. Stored with class 2.
//
// In browse mode a record saved during browsing still counts as saved when
// the editor is closed.
class dlgReceta : public dlgMatPrima
{
    Q_OBJECT
    Q_PROPERTY(QObject* TolvenaCat READ TolvenaCat WRITE setTolvenaCat)
public:
    explicit dlgReceta(QWidget* parent = nullptr);
    ~dlgReceta() override;

    QObject* TolvenaCat() const { return m_tolvenaCat.data(); }
    void setTolvenaCat(QObject* entry) { m_tolvenaCat = entry; }

    Q_INVOKABLE void CancelButton() override;

protected:
    void initControls() override;
    void initRecipeControls() override;
    void showRecipeData(entities::Producto& p) override;
    void getRecipeData(entities::Producto& p) override;
    QStringList recipeFields() const override;
    void setRecipeDefaults() override;
    void clearRecipeControls(entities::Producto& p) override;
    void enableRecipeControls(bool on) override;
    bool collectRecipeParts() override;
    bool checkRecipeLinks(QString* why) override { return CheckProductionCentres(why); }
    bool storeRecipeLinks(QString* why) override { return SaveProductionCentres(why); }
    // Refuses (false, the path in the runtime error) a recipe that reaches
    // itself directly or through other recipes.
    bool refuseCycle();
    void recipeSetUp() override;
    void resetRecipeParts() override;
    void afterStore() override;
    bool checkRecipeParts() override;
    bool confirmRecipePrices() override;
    bool confirmPriceLevels() override;
    QString logNote(int action) override;
    void takeChangeSnapshot() override { TakeChangeSnapshot(); }

private:
    // A recipe panel with its caption row (where its add buttons go).
    QWidget* recipePanel(const char* name, const QString& caption);
    // The fixed recipe, the variable recipe and the cost analysis, each
    // shown in a tab of its own.
    void buildRecipePanels();
    void handPrices(entities::Producto& p, bool withMargins);

    // The commission: the forms each type allows, and what the chosen form
    // asks of the commission field and of the price control.
    void FillCommissionForms();
    void CommissionFormChanged();
    // The commission field and form list as the type and form chosen allow
    // (while the editor is unlocked).
    void applyCommissionState();
    int commissionType() const;
    int commissionForm() const;

    // The cost analysis: the raw materials are the fixed and the variable
    // part, the total adds labour and indirect cost; a new recipe's last
    // cost follows the total.
    void RecalcMaterials();
    void RecalcCostTotal();
    // The panels' buttons: a product (or group) made in its own editor
    // becomes selectable in the grid's lists.
    void addIngredient(const char* operation, bool fromCatalogue);
    void addGroup();

    // The production centres: every centre one line of lvwCProduccion,
    // ticked when it prepares the recipe shown.
    void CargarCProduccion();
    bool IsCentreLinked(qint64 centre) const;
    // Replaces the stored links of the recipe by the ticked centres in one
    // transaction; false (the stored links kept) when a ticked centre cannot
    // be read or the rows cannot be written.
    // The centres ticked, each read again: false with the warning in `why`
    // when one cannot be read.
    bool CheckProductionCentres(QString* why);
    QList<qint64> tickedCentres() const;
    // The consumption centres that sell the recipe, and the group to add
    // when none does.
    void showWhereSold();
    void sellInGroup();
    QList<qint64> productGroups();
    // Rewrites the recipe's centre links inside the saving transaction.
    bool SaveProductionCentres(QString* why);
    bool AnyCentreChecked() const;

    // The change log: the recipe as read, and what changed since.
    void TakeChangeSnapshot();
    product::ChangeSnapshot readSnapshot(qint64 key) const;
    QString ComposeChangeLog() const;

    QPointer<QObject> m_tolvenaCat;
    widgets::ctrlPrices* m_prices = nullptr;
    QComboBox* m_color = nullptr;
    dishform::CtrRecetaConstante* m_fixed = nullptr;
    dishform::CtrRecetaVariable* m_variable = nullptr;
    QListWidget* m_centres = nullptr;
    QLabel* m_soldAt = nullptr;
    widgets::TouchButton* m_sellInGroup = nullptr;
    qint64 m_groupToSell = 0;
    bool m_fillingForms = false;
    QList<qint64> m_linkedCentres;
    product::ChangeSnapshot m_before;
};

// Makes both product editors known under the names the entry class opens
// them by ("Menuworks.dlgReceta", "Menuworks.dlgMatPrima"); true when both
// are known afterwards. The host calls it once at start-up and then opens
// the editors through cTolvenaCat (dlgReceta, dlgMateriaPrima and their
// _BySysPK forms).
bool registerProductEditors(core::ObjectFactory& factory);

} // namespace menuworks
