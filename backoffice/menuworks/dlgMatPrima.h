#pragma once

#include "backoffice/menuworks/EditorForm.h"
#include "backoffice/menuworks/ProductEditorLogic.h"
#include "backoffice/menuworks/ProductFields.h"
#include "backoffice/menuworks/ProductNavigation.h"

#include <QList>
#include <QPointer>

#include <memory>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QTabWidget;

namespace db { class RecordsetObject; }
namespace entities { class Producto; }
namespace widgets {
class NumberField;
class TouchButton;
class eFKField;
}

namespace menuworks {

class ProductTabs;

// The raw-material editor: one product of class 1 with its code, line,
// brand, bar codes, description, currency, stock type, department, tax,
// units, last cost, valuation method, suppliers, stock limits and notes.
// It follows the editor protocol (EditorForm): the entry class makes it,
// hands it a connection, a product and an action, shows it and reads btnOK.
//
// OK saves; after a new product it asks whether to add another one, and Yes
// keeps the editor open on an empty product. Opened from the host's product
// browser it shows the navigation bar, closes with "&Cerrar" and is at
// least 9030 twips wide.
//
// The recipe editor (dlgReceta) is this editor with the recipe parts; what
// differs goes through the protected members below.
//
// The editor's state and rules that need no widget (its field checks, the
// unit check, the look-up of codes in use) are its product::EditorLogic;
// its tab pages are built in ProductPages.cpp.
class dlgMatPrima : public EditorForm, public NavigatedEditor
{
    Q_OBJECT
    Q_PROPERTY(bool FormEnabled READ FormEnabled)
    Q_PROPERTY(QObject* Logger READ Logger WRITE setLogger)
public:
    explicit dlgMatPrima(QWidget* parent = nullptr);
    ~dlgMatPrima() override;

    bool FormEnabled() const override { return m_logic.formEnabled(); }
    QObject* Logger() const { return m_logger.data(); }
    void setLogger(QObject* logger) { m_logger = logger; }

    // Validates, collects the controls into the product (taking the
    // automatic code) and stores it with its recipe rows in one
    // transaction, where the code and bar codes are checked once more; False
    // when nothing was stored. After a store the recipe's production centres
    // are rewritten, the operation log gets its note and "Saved(action,key)"
    // runs in JSE.
    Q_INVOKABLE bool Save() override;
    // Save; after a new product, the question whether to add another one.
    Q_INVOKABLE void OkButton() override;
    // "OnDiscard()" in JSE, btnOK False, the form hides.
    Q_INVOKABLE void CancelButton() override;
    // All data controls editable (FormEnabled True) or read-only (False).
    Q_INVOKABLE void UnlockForm() { EditorForm::UnlockForm(); }
    Q_INVOKABLE void LockForm() { EditorForm::LockForm(); }
    // Unlocks or locks the data controls as FormEnabled says (after a tab
    // change shows other controls).
    void applyLockState();
    // The class, the code, the visibility, the editor's plain fields and
    // what the recipe parts add (recipeFields).
    QStringList ownFields() const override;

    // Whether the editor was opened from the host's product browser.
    bool browserMode() const { return m_browserMode; }
    QTabWidget* tabs() const { return m_tabs; }
    ProductNavigation* navigation() const { return m_nav; }
    ProductTabs* productTabs() const { return m_productTabs; }

    // The editor as its navigation bar and side commands see it.
    QWidget& editorWindow() override { return *this; }
    QObject* catalogue() const override;
    bool editsRecipes() const override { return m_logic.recipe(); }
    entities::Producto* product() const override;
    db::Connection* connection() const override { return EditorForm::connection(); }
    bool addingRecord() const override { return CurrentAction() == 1; }
    QLineEdit* codeField() const override;
    QString runtimeFailure() const override { return lastRuntimeError(); }
    void editRecord() override { Edit(); }
    void showStoredRecord() override;
    void showStoredAgain() override;
    void keepAsStored() override;
    void startRecord() override;
    void leaveRecipePanel() override;
    void countAsUnchanged() override { markUnchanged(); }

protected:
    dlgMatPrima(int editor, QWidget* parent);

    // The protocol's hooks.
    void formLoaded() override;
    void initControls() override;
    void showData() override;
    bool getData() override;
    bool validateData() override;
    void applyDefaults() override;
    void setControlsEnabled(bool on) override;

    // What the recipe editor adds.
    virtual void initRecipeControls() {}
    virtual void showRecipeData(entities::Producto&) {}
    virtual void getRecipeData(entities::Producto&) {}
    // The product's fields getRecipeData writes.
    virtual QStringList recipeFields() const { return {}; }
    virtual void setRecipeDefaults() {}
    virtual void clearRecipeControls(entities::Producto&) {}
    virtual void enableRecipeControls(bool) {}
    // After the fields, before the store: false (having said why) stops it.
    virtual bool collectRecipeParts() { return true; }
    // Inside the saving transaction: before the product's store, whether its
    // links can be written (`why` tells what cannot); after it, their
    // writing. Either failing rolls the whole save back.
    virtual bool checkRecipeLinks(QString* /*why*/) { return true; }
    virtual bool storeRecipeLinks(QString* /*why*/) { return true; }
    virtual void recipeSetUp() {}
    virtual void resetRecipeParts() {}
    // After the store was committed: the recipe's own writes.
    virtual void afterStore() {}
    // The recipe's checks after the field checks (its production centres),
    // and its question on the prices of a new recipe: false (having said
    // why, or answered No) refuses the save.
    virtual bool checkRecipeParts() { return true; }
    virtual bool confirmRecipePrices() { return true; }
    // Every save: a price below 0 or below the cost is asked about first.
    virtual bool confirmPriceLevels() { return true; }
    // The operation-log note of a store made with `action`; empty: nothing
    // is logged.
    virtual QString logNote(int action);
    // Takes the before-image of the product the editor was given.
    virtual void takeChangeSnapshot() {}

    // The routines of both editors.
    void SetDefaults();
    void ClearForm();

    int editor() const { return m_logic.editor(); }
    bool loading() const { return m_logic.loading(); }
    QWidget* control(const char* name) const;
    // Whether the data controls are editable now (the form is not locked).
    bool unlocked() const;

    // Builders of the captioned controls, placed in a grid cell.
    QLineEdit* addText(QGridLayout* grid, int row, int column, const char* name, const QString& caption,
                       int columnSpan = 1);
    widgets::NumberField* addNumber(QGridLayout* grid, int row, int column, const char* name,
                                    const QString& caption);
    QComboBox* addOptions(QGridLayout* grid, int row, int column, const char* name, const QString& caption);
    widgets::eFKField* addReference(QGridLayout* grid, int row, int column, const char* name,
                                    const QString& caption, int columnSpan = 1);
    QCheckBox* addCheck(QGridLayout* grid, int row, int column, const char* name, const QString& caption);
    // A new tab page with a grid of `columns` equal columns.
    QGridLayout* addPage(const QString& title, int columns);
    static void fillOptions(QComboBox* list, const product::Options& options);
    static void selectOption(QComboBox* list, qint64 value);
    // The number fields of amounts: the catalogue's decimals, never fewer
    // than a stored amount holds.
    void formatAmount(widgets::NumberField* field) const;
    static void showAmount(widgets::NumberField* field, Currency amount);

    QLabel* m_lblCostoPromedio = nullptr;

    // Builds the tabs and controls of both editors (the recipe's own parts
    // through initRecipeControls); once, from the constructor.
    void buildCommonControls();

private:
    void moveField(const product::Field& field, entities::Producto& p, bool intoControl);
    void startNewProduct();
    // The unique columns the save must look up: every one for a new
    // product, those typed anew for a stored one; empty bar codes never.
    QList<product::UniqueField> uniqueFieldsToCheck() const;
    // Tells the person of the first of `fields` another product holds: the
    // typed texts, or the values `collected` got; true when one was told.
    bool refuseTakenValue(const QList<product::UniqueField>& fields, entities::Producto* collected);
    // Checks units B to E as they stand: each status caption is written and
    // the factor-error flag is set while any of them is wrong.
    void CheckUnitFactors();
    // The caption that names the unit the costs are given in.
    void ShowCostUnit(const QString& unit);

    // A reference field's requests: the catalogue's editor for a new row
    // (`operation`) or for the row shown (`openOperation`); when it saved,
    // the field reads its rows again and selects that row.
    void addCatalogueRow(widgets::eFKField* field, const char* operation);
    void openCatalogueRow(widgets::eFKField* field, const char* operation);
    void NewSupplier(widgets::eFKField* field);
    void EditSupplier(widgets::eFKField* field);
    static void showRow(widgets::eFKField* field, qint64 key);

    // The stock type: a product that is not stocked has the valuation
    // method 99 and no stock limits or delivery days to type.
    void stockTypeChanged();
    void setStockFieldsEnabled(bool on);
    bool stocked() const;
    // Writes the operation-log note of a store on `cnn`, inside the saving
    // transaction.
    void logStore(db::Connection& cnn, int action);
    void setDefaultTax();

    // Which editor this is, and the state and rules that need no widget.
    product::EditorLogic m_logic;
    bool m_browserMode = false;
    QPointer<QObject> m_logger;
    QTabWidget* m_tabs = nullptr;
    ProductNavigation* m_nav = nullptr;
    ProductTabs* m_productTabs = nullptr;
    // The rows of the reference fields (the fields do not own them).
    std::vector<std::unique_ptr<db::RecordsetObject>> m_sources;
    // Products made here for "add another one"; the entry class keeps the first.
    std::vector<std::unique_ptr<entities::Producto>> m_made;
};

} // namespace menuworks
