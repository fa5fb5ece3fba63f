/*
 * Runs the product editor window for raw materials and holds the shared base of the recipe editor.
 * Values travel between the entity and the controls through one field table: showData walks it
 * towards the screen, getData walks it back. Save validates, prepares the automatic code's
 * counter, then collects, checks again and stores inside one transaction. A loading flag in
 * m_logic is raised while the code itself fills controls, so that the reactions meant for typing
 * stay quiet. The recipe editor joins in through virtual hooks at fixed points of these routes.
 */
#include "backoffice/menuworks/dlgMatPrima.h"
#include "backoffice/MessageTitle.h"

#include "backoffice/menuworks/FormExtensions.h"
#include "backoffice/menuworks/FormScript.h"
#include "backoffice/menuworks/Library.h"
#include "backoffice/menuworks/ProductTabs.h"
#include "backoffice/menuworks/ProductSideCommands.h"
#include "backoffice/menuworks/mdlGeneral.h"
#include "controls/fingerkit/mesa/AutoCodigo.h"
#include "framework/core/CallByName.h"
#include "libs/auditrail/cMain.h"
#include "framework/core/Vb.h"
#include "framework/db/RecordsetObject.h"
#include "framework/db/Transaction.h"
#include "framework/entities/Datakernel.h"
#include "framework/entities/Entities.h"
#include "framework/settings/NodeVars.h"
#include "framework/ui/MessageService.h"
#include "framework/widgets/AppInfoPanel.h"
#include "framework/widgets/FKField.h"
#include "framework/widgets/NumberField.h"
#include "framework/core/TypedNumber.h"
#include "framework/settings/GlobalVar.h"
#include "framework/widgets/TouchButton.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace menuworks {
namespace {

using product::kAmountDecimals;

// Shows the wait cursor for as long as an instance lives. Qt keeps override cursors on a stack, so
// every set needs its own restore; tying the pair to a scope gives Save that restore on whichever
// return it takes.
class WaitPointer
{
public:
    WaitPointer() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitPointer() { QApplication::restoreOverrideCursor(); }
};

const QString kCostUnitCaption = QStringLiteral("Los costos se encuentran expresados en la unidad estandar : ");

// The stock type of a product that is kept in stock, and the valuation
// method of one that is not.
constexpr int kStocked = 2;
constexpr int kNotStockedValuation = 99;

} // namespace

// Delegates to the constructor both editors share, then gives the window the name and title of the
// raw-material editor.
dlgMatPrima::dlgMatPrima(QWidget* parent) : dlgMatPrima(product::RawMaterial, parent)
{
    setObjectName(QStringLiteral("dlgMatPrima"));
    setWindowTitle(QStringLiteral("Materia prima"));
}

// Builds the frame for either editor, but the controls for the raw material alone. A virtual call
// made while this base constructor runs reaches the base version of a hook, so a derived editor
// has to call buildCommonControls from its own constructor for its initRecipeControls to take
// part.
dlgMatPrima::dlgMatPrima(int editor, QWidget* parent) : EditorForm(parent), m_logic(editor)
{
    m_tabs = new QTabWidget(body());
    m_tabs->setObjectName(QStringLiteral("sTb"));
    auto* column = new QVBoxLayout(body());
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_tabs);
    m_nav = new ProductNavigation(*this);
    m_productTabs = new ProductTabs(this, m_tabs, [this] { applyLockState(); });
    // The protocol's OK and Cancel are this editor's own.
    disconnect(okButton(), &QPushButton::clicked, this, nullptr);
    disconnect(cancelButton(), &QPushButton::clicked, this, nullptr);
    connect(okButton(), &QPushButton::clicked, this, &dlgMatPrima::OkButton);
    // The question about unsaved changes is asked here, before CancelButton; CancelButton called
    // directly discards without asking.
    connect(cancelButton(), &QPushButton::clicked, this, [this] {
        if (mayDiscardChanges())
            CancelButton();
    });
    installSideCommands(*this, editor == product::Recipe);
    if (editor == product::RawMaterial)
        buildCommonControls();
    resize(1000, 660);
}

// Defined here and not in the header, because the unique_ptr members point to types the header
// merely declares, and deleting them needs the complete types.
dlgMatPrima::~dlgMatPrima() = default;

// ------------------------------------------------------- reference fields

void dlgMatPrima::showRow(widgets::eFKField* field, qint64 key)
{
    // The order matters: the rows are read again first, so that a row just added is among them
    // when its key is selected.
    if (db::RecordsetObject* rows = field->RSource())
        rows->Requery();
    field->Refresh();
    field->setValue(key);
}

// Lets the catalogue's own editor make a row and then selects it in the field. The operation is
// called by name and hands back the new record through its first argument. A call that fails,
// answers false or leaves no data object there changes nothing in the field.
void dlgMatPrima::addCatalogueRow(widgets::eFKField* field, const char* operation)
{
    QObject* cat = catalogue();
    if (!cat || !field)
        return;
    // This slot goes in as null and is read again after the call, when the operation has put the
    // record it made there.
    QVariantList args{QVariant::fromValue<QObject*>(nullptr)};
    const bool line = QLatin1String(operation) == QLatin1String("dlgLinea");
    if (line) // a line made here is one of this editor's class
        args << (m_logic.productClass());
    const std::optional<QVariant> saved = core::callByName(cat, QLatin1String(operation), args);
    // Owned from here on, so the record is deleted on each way out, also when it was not saved.
    const std::unique_ptr<QObject> made(args.value(0).value<QObject*>());
    auto* record = qobject_cast<datacore::DataObject*>(made.get());
    if (!saved || !saved->toBool() || !record)
        return;
    showRow(field, record->keyValue());
}

// Opens the row shown for editing, or lets the catalogue add one when the field is empty. The
// answer is either a plain true or false, or the key of a row that was added.
void dlgMatPrima::openCatalogueRow(widgets::eFKField* field, const char* operation)
{
    QObject* cat = catalogue();
    if (!cat || !field)
        return;
    const qint64 key = field->Value();
    QVariantList args{key};
    // The catalogue opens a line only as one of the class it is asked for.
    if (QLatin1String(operation) == QLatin1String("dlgLinea_BySysPK"))
        args << (m_logic.productClass());
    const std::optional<QVariant> saved = core::callByName(cat, QLatin1String(operation), args);
    if (!saved || !saved->toBool())
        return;
    // Without a row shown the catalogue adds one, and answers its key.
    const qint64 made = saved->typeId() == QMetaType::Bool ? 0 : saved->toLongLong();
    // A field at key 12 answered with true gives made 0 and shows 12 again with its changed texts.
    // An empty field answered with 57 shows 57. An empty field answered with a plain true stays
    // empty.
    showRow(field, key == 0 && made > 0 ? made : key);
}

void dlgMatPrima::NewSupplier(widgets::eFKField* field)
{
    addCatalogueRow(field, "dlgProveedor");
}

void dlgMatPrima::EditSupplier(widgets::eFKField* field)
{
    openCatalogueRow(field, "dlgProveedor_BySysPK");
}

// ------------------------------------------------------------ stock type

bool dlgMatPrima::unlocked() const
{
    // The stock type follows the lock of the form and nothing else.
    const QWidget* type = control("ctrlITipo");
    // isEnabled is also false while a parent widget is disabled, and a missing control counts as
    // locked.
    return type && type->isEnabled();
}

// Compares the value stored with the chosen entry, not its position, so the list may be reordered.
// With nothing chosen the product counts as not stocked.
bool dlgMatPrima::stocked() const
{
    const QComboBox* type = findChild<QComboBox*>(QStringLiteral("ctrlITipo"));
    return type && type->currentIndex() >= 0 && type->currentData().toInt() == kStocked;
}

// Sets the four fields as told without looking at lock or stock type; the caller has to combine
// both, or a locked form would become editable here.
void dlgMatPrima::setStockFieldsEnabled(bool on)
{
    for (const char* name : {"ctrlMinimo", "ctrlMaximo", "ctrlMetodoValuacion", "ctrlDiasEntrega"})
        if (QWidget* w = control(name))
            w->setEnabled(on);
}

// Reacts to a change of stock type. Leaving the stocked type forces the valuation method for
// products not stocked; going back to it enables the fields again, but nothing here brings back
// the method chosen before.
void dlgMatPrima::stockTypeChanged()
{
    const bool kept = stocked();
    // A record shown keeps the valuation method it was stored with.
    if (!kept && !m_logic.loading())
        selectOption(findChild<QComboBox*>(QStringLiteral("ctrlMetodoValuacion")), kNotStockedValuation);
    setStockFieldsEnabled(kept && unlocked());
}

void dlgMatPrima::formatAmount(widgets::NumberField* field) const
{
    if (!field)
        return;
    const QObject* cat = catalogue();
    const int decimals = cat ? cat->property("DecPreMontos").toInt() : 2;
    // kAmountDecimals is the floor: a catalogue set to fewer decimals does not narrow the field,
    // one set to more widens it.
    field->setDecimals(std::max(decimals, kAmountDecimals));
    field->setAmount(true);
}

void dlgMatPrima::showAmount(widgets::NumberField* field, Currency amount)
{
    // Two decimals at least, as money is shown; as many as the amount holds.
    QString text = amount.toString(kAmountDecimals);
    // Drops trailing zeros while more than two decimals are left. 12.5000 has its point at 2 and
    // size 7, and 2 < 4 drops a zero; 12.500 gives 2 < 3 and drops another; 12.50 gives 2 < 2 and
    // stops. The test counts from the point, so kAmountDecimals must stay above zero.
    while (text.endsWith(QLatin1Char('0')) && text.indexOf(QLatin1Char('.')) < text.size() - 3)
        text.chop(1);
    // Written as text and not through setValue, so the amount is not turned into a double on its
    // way to the screen.
    field->editor()->setText(text);
}

// ----------------------------------------------------------------- protocol

QObject* dlgMatPrima::catalogue() const
{
    return library().catalogue.data();
}

// Searches the whole widget tree by object name and answers null when there is no such control,
// which lets shared routines name controls that one editor lacks.
QWidget* dlgMatPrima::control(const char* name) const
{
    return findChild<QWidget*>(QLatin1String(name));
}

// Null while the form holds no object, or one that is not a Producto; the routines that read or
// write fields test for this first.
entities::Producto* dlgMatPrima::product() const
{
    return qobject_cast<entities::Producto*>(ThisObj());
}

QLineEdit* dlgMatPrima::codeField() const
{
    return findChild<QLineEdit*>(QStringLiteral("ctrlCodigo"));
}

// ------------------------------------------------- what the bar asks for

void dlgMatPrima::showStoredRecord()
{
    // With loading raised, showing a product that is not stocked keeps the valuation method it was
    // stored with, instead of having it replaced by stockTypeChanged. The snapshot is taken once
    // the record is on screen, and markUnchanged comes last so that the steps before it do not
    // count as the person's changes.
    m_logic.setLoading(true);
    Edit();
    ShowObject();
    recipeSetUp();
    m_logic.setLoading(false);
    takeChangeSnapshot();
    LockForm();
    markUnchanged();
}

void dlgMatPrima::showStoredAgain()
{
    // Here the snapshot comes before the display, and neither the action nor the lock is touched.
    takeChangeSnapshot();
    m_logic.setLoading(true);
    ShowObject();
    m_logic.setLoading(false);
}

void dlgMatPrima::keepAsStored()
{
    LockForm();
    // btnOK turns true although the window stays open; a later CancelButton sets it back to false.
    setBtnOK(true);
    markUnchanged();
}

void dlgMatPrima::startRecord()
{
    // The flag covers the defaults as well, so filling in a stock type does not overwrite the
    // valuation method.
    m_logic.setLoading(true);
    AddNew();
    applyDefaults();
    resetRecipeParts();
    m_logic.setLoading(false);
    m_tabs->setCurrentIndex(0);
}

void dlgMatPrima::applyLockState()
{
    if (FormEnabled())
        UnlockForm();
    else
        LockForm();
}

void dlgMatPrima::leaveRecipePanel()
{
    if (m_productTabs->showsFixedRecipe())
        m_tabs->setCurrentIndex(0);
}

// Finishes the window once it is loaded. Outside the product browser it keeps the usual OK and
// Cancel. In the browser the navigation bar goes on top, its save-and-close button takes the place
// of OK, and Cancel becomes a plain close button.
void dlgMatPrima::formLoaded()
{
    m_productTabs->prepareAssemblyTab();
    m_tabs->setCurrentIndex(0);
    m_browserMode = m_nav->detect();
    if (!m_browserMode)
        return;
    QWidget* bar = m_nav->bar();
    widgets::TouchButton* saveAndClose = m_nav->button(8);
    auto* column = qobject_cast<QBoxLayout*>(layout());
    if (column)
        column->insertWidget(0, bar);
    bar->show();
    // At 15 twips to the pixel the extra 90 twips are 6 pixels, so a bar 40 pixels high asks for
    // 46 more.
    const int grown = bar->sizeHint().height() + vb::TwipsToPixels(90);
    okButton()->hide();
    // Finds the row of buttons by looking for the layout that holds Cancel, and puts the save
    // button just before it. Entries that are widgets or spacers have no layout and are passed
    // over.
    if (column)
        for (int i = 0; i < column->count(); ++i)
            if (auto* strip = qobject_cast<QBoxLayout*>(column->itemAt(i)->layout());
                strip && strip->indexOf(cancelButton()) >= 0)
                strip->insertWidget(strip->indexOf(cancelButton()), saveAndClose);
    saveAndClose->show();
    cancelButton()->setText(QStringLiteral("&Cerrar"));
    // Taller by the bar, yet never beyond the screen it opens on.
    const QRect room = screen() ? screen()->availableGeometry() : QRect(0, 0, width(), height() + grown);
    // With a window 660 high, 46 to add and 720 available, the height is the smaller of 706 and
    // 704, so 704. The 16 pixels held back leave space for the window's frame.
    resize(std::max(width(), vb::TwipsToPixels(9030)), std::min(height() + grown, room.height() - 16));
    m_nav->showRecordPosition();
}

void dlgMatPrima::initControls()
{
    const bool recipe = m_logic.recipe();
    auto* root = qobject_cast<datacore::DataRoot*>(library().dataobjects());
    // Rows of an earlier call are released here; the fields are given new ones below.
    m_sources.clear();
    std::unique_ptr<db::RecordsetObject> lines =
        OpenRecordset(product::linesQuery(recipe ? product::kRecipeClass : product::kRawMaterialClass));
    SetupFKField(findChild<widgets::eFKField*>(QStringLiteral("ctrlILinea")), QStringLiteral("Sys_PK"),
                 QStringLiteral("Codigo"), QStringLiteral("Descripcion"), lines.get(), QStringLiteral("Línea"));
    // Moving the unique_ptr does not move the rowset it owns, so the bare pointer just given to
    // the field stays valid.
    m_sources.push_back(std::move(lines));
    for (const product::ReferenceList& list : product::referenceLists()) {
        std::unique_ptr<db::RecordsetObject> rows;
        if (root) {
            // The operation hands over a rowset that this editor must delete, so rows takes it at
            // once. Without a data root, or when the call fails, the field is still set up, with
            // no rows to choose from.
            const std::optional<QVariant> made = core::callByName(root, QLatin1String(list.source));
            if (made)
                rows.reset(made->value<db::RecordsetObject*>());
        }
        SetupFKField(findChild<widgets::eFKField*>(QLatin1String(list.control)), QStringLiteral("Sys_PK"),
                     QLatin1String(list.codeField), QLatin1String(list.listField), rows.get(),
                     QString::fromUtf8(list.caption));
        m_sources.push_back(std::move(rows));
    }
    fillOptions(findChild<QComboBox*>(QStringLiteral("ctrlITipo")), product::stockTypes());
    FillListFromArray(findChild<QComboBox*>(QStringLiteral("ctrlMetodoValuacion")),
                      entities::Datakernel::ctcMetodosValuacionArray());
    formatAmount(findChild<widgets::NumberField*>(QStringLiteral("ctrlCostoUltimo")));
    FillAppInfo(findChild<widgets::AppInfoPanel*>(QStringLiteral("AppInfo")));
}

// Carries one field of the table in the direction asked for: intoControl true copies the product
// to the screen, false copies the screen to the product. A control that is missing or of another
// class than the kind expects fails the cast, and the field is left alone on both sides.
void dlgMatPrima::moveField(const product::Field& field, entities::Producto& p, bool intoControl)
{
    using product::Kind;
    QWidget* w = control(field.control);
    const QString name = QLatin1String(field.field);
    switch (field.kind) {
    case Kind::Text:
    case Kind::Trimmed:
        if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            if (intoControl)
                edit->setText(p.text(name));
            else
                p.set(name, field.kind == Kind::Trimmed ? edit->text().trimmed() : edit->text());
        }
        break;
    case Kind::Memo:
        if (auto* memo = qobject_cast<QPlainTextEdit*>(w)) {
            if (intoControl)
                memo->setPlainText(p.text(name));
            else
                p.set(name, memo->toPlainText());
        }
        break;
    case Kind::Reference:
        if (auto* fk = qobject_cast<widgets::eFKField*>(w)) {
            if (intoControl) {
                fk->setValue(p.referenceKey(name));
            } else if (fk->Value() <= 0) {
                // An empty field is stored as key 0, which takes the reference off the product.
                p.setReferenceKey(name, 0);
            } else if (datacore::DataObject* ref = p.reference(name)) {
                // Loaded by key through the reference; a key the database
                // does not hold leaves the field as it was.
                ref->LoadFromADOConnection(fk->Value(), QString(), connection(), 1);
            }
        }
        break;
    case Kind::Option:
        // With no entry chosen the product keeps the value it had, instead of being given a
        // made-up one.
        if (auto* list = qobject_cast<QComboBox*>(w)) {
            if (intoControl)
                selectOption(list, p.number(name));
            else if (list->currentIndex() >= 0)
                p.set(name, list->currentData().toInt());
        }
        break;
    case Kind::Number:
    case Kind::Money:
    case Kind::DeliveryDays:
        // The kinds differ mainly on the way back: money is turned into Currency, delivery days
        // pass through product::deliveryDays, and a plain number is stored as it reads.
        if (auto* number = qobject_cast<widgets::NumberField*>(w)) {
            if (intoControl && field.kind == Kind::Money)
                showAmount(number, p.money(name));
            else if (intoControl)
                number->setValue(p.real(name));
            else if (field.kind == Kind::Money)
                p.setMoney(name, Currency::fromDouble(number->Value()));
            else if (field.kind == Kind::DeliveryDays)
                p.set(name, product::deliveryDays(number->Value()));
            else
                p.set(name, number->Value());
        }
        break;
    case Kind::Flag:
        if (auto* box = qobject_cast<QCheckBox*>(w)) {
            if (intoControl)
                box->setChecked(p.flag(name));
            else
                p.set(name, box->isChecked());
        }
        break;
    }
}

// Fills the screen from the product: the code first, then the table, the average cost and the
// recipe's parts. A new product gets the defaults on top, so they have to come after the table or
// its empty values would replace them.
void dlgMatPrima::showData()
{
    entities::Producto* p = product();
    if (!p)
        return;
    m_logic.setLoading(true);
    findChild<QLineEdit*>(QStringLiteral("ctrlCodigo"))->setText(p->text(QStringLiteral("Codigo")));
    const bool adding = CurrentAction() == 1;
    for (const product::Field& f : product::fieldsOf(editor())) {
        const QLatin1String name(f.field);
        // For a new product these two are left to SetDefaults, further down.
        if (adding && (name == QLatin1String("Visible") || name == QLatin1String("ITipo")))
            continue;
        moveField(f, *p, true);
    }
    // Shown in a label, so it cannot be typed over. The shortest form prints no padding zeros:
    // 12.5 stays at one decimal.
    m_lblCostoPromedio->setText(QStringLiteral("Costo Promedio: $ ")
                                + QLocale().toString(p->money(QStringLiteral("CostoPromedio")).toDouble(), 'f',
                                                     QLocale::FloatingPointShortest));
    showRecipeData(*p);
    if (adding)
        SetDefaults();
    m_logic.setLoading(false);
    // The unit captions and the cost caption are derived from the fields, so they are worked out
    // after these have their final texts.
    CheckUnitFactors();
    ShowCostUnit(findChild<QLineEdit*>(QStringLiteral("ctrlUnidad"))->text());
    // A combo box set to the entry it already has reports no change, so the stock fields are
    // brought in line here without waiting for one.
    setStockFieldsEnabled(stocked() && unlocked());
}

void dlgMatPrima::SetDefaults()
{
    const product::Defaults& d = product::defaults();
    findChild<QLineEdit*>(QStringLiteral("ctrlCodigo"))->setText(d.code);
    findChild<QLineEdit*>(QStringLiteral("ctrlUnidad"))->setText(d.unit);
    findChild<QLineEdit*>(QStringLiteral("ctrlUnidadB"))->setText(d.unitB);
    const std::pair<const char*, double> factors[] = {
        {"ctrlFactorB", d.factorB}, {"ctrlFactorC", d.factorC}, {"ctrlFactorD", d.factorD}, {"ctrlFactorE", d.factorE}};
    for (const auto& [name, value] : factors)
        findChild<widgets::NumberField*>(QLatin1String(name))->setValue(value);
    setRecipeDefaults();
    // showData and startNewProduct call this with loading raised; without it, a default stock type
    // that is not stocked would replace this valuation method on the next line.
    selectOption(findChild<QComboBox*>(QStringLiteral("ctrlMetodoValuacion")), d.valuationMethod);
    selectOption(findChild<QComboBox*>(QStringLiteral("ctrlITipo")), d.stockType);
    if (auto* check = findChild<QCheckBox*>(QStringLiteral("ctrlVisible")))
        check->setChecked(d.visible);
    const QObject* cat = catalogue();
    const qint64 currency = cat ? cat->property("PKDivisaPredeterminada").toLongLong() : 0;
    // Without a catalogue or a default currency there, the field keeps what it shows.
    if (currency > 0)
        findChild<widgets::eFKField*>(QStringLiteral("ctrlIDivisa"))->setValue(currency);
    setDefaultTax();
}

// Chooses the tax of a new product. A recipe takes the catalogue's default, and keeps the tax
// shown when there is none. A raw material takes the one named in the application's settings.
void dlgMatPrima::setDefaultTax()
{
    auto* tax = findChild<widgets::eFKField*>(QStringLiteral("ctrlImpuestos"));
    if (m_logic.recipe()) {
        const QObject* cat = catalogue();
        const qint64 key = cat ? cat->property("PKImpuestoPredeterminado").toLongLong() : 0;
        if (key > 0)
            tax->setValue(key);
        return;
    }
    Library& lib = library();
    const QString setting = lib.settings().Get(lib.appName, product::kRawMaterialTaxSection,
                                               product::kRawMaterialTaxKey, product::kRawMaterialTaxDefault);
    tax->setValue(product::leadingNumber(setting));
    // When the setting gives no tax, the row the tax rowset stands on is used; an empty rowset
    // leaves the field at 0.
    if (tax->Value() == 0 && tax->RSource() && tax->RSource()->rows().hasRow())
        tax->setValue(tax->RSource()->field(tax->FKField()).asLong());
}

// Shows the current product's values, which for a product just made are its empty ones, so the new
// product has to be in place before the call. The tax is left as shown, for setDefaultTax to
// decide.
void dlgMatPrima::ClearForm()
{
    entities::Producto* p = product();
    if (!p)
        return;
    findChild<QLineEdit*>(QStringLiteral("ctrlCodigo"))->setText(p->text(QStringLiteral("Codigo")));
    for (const product::Field& f : product::fieldsOf(editor()))
        if (QLatin1String(f.field) != QLatin1String("Impuestos"))
            moveField(f, *p, true);
    clearRecipeControls(*p);
    ClearExtendedForm(this);
}

void dlgMatPrima::applyDefaults()
{
    recipeSetUp();
    auto* code = findChild<QLineEdit*>(QStringLiteral("ctrlCodigo"));
    // A code already filled in is kept; a blank one becomes the mark that asks for an automatic
    // code, which getData replaces when saving.
    if (code->text().trimmed().isEmpty())
        code->setText(product::kAutoCode);
    m_logic.setFormEnabled(true);
    takeChangeSnapshot();
    if (m_browserMode)
        m_nav->showRecordPosition();
}

void dlgMatPrima::setControlsEnabled(bool on)
{
    m_logic.setFormEnabled(on);
    for (const QString& name : product::lockedControls(editor()))
        if (QWidget* w = findChild<QWidget*>(name))
            w->setEnabled(on);
    // Follows the general list because a second condition applies: a product not stocked keeps
    // these fields locked in an unlocked form too.
    setStockFieldsEnabled(on && stocked());
    enableRecipeControls(on);
}

// ---------------------------------------------------------------- checking

bool dlgMatPrima::validateData()
{
    // Tells the reason, brings the tab with the control in question to the front and answers
    // false, so that a check can return its result directly.
    const auto refuse = [this](const QString& text, const char* focus) {
        ui::msgBox(this, text, ui::Icon::Information, ui::Buttons::Ok, backoffice::kMessageTitle);
        FocusTabOfControl(control(focus), m_tabs);
        return false;
    };
    const auto key = [this](const char* name) { return findChild<widgets::eFKField*>(QLatin1String(name))->Value(); };
    const auto option = [this](const char* name) {
        const QComboBox* list = findChild<QComboBox*>(QLatin1String(name));
        // No choice reads as 0, the same as an empty reference field.
        return list->currentIndex() < 0 ? 0 : list->currentData().toInt();
    };
    const auto text = [this](const char* name) { return findChild<QLineEdit*>(QLatin1String(name))->text(); };
    product::Entries typed;
    typed.code = text("ctrlCodigo");
    typed.description = text("ctrlDescripcion");
    // Passed on as text, since an empty field and a typed 0 could not be told apart as numbers.
    typed.factorB = findChild<widgets::NumberField*>(QStringLiteral("ctrlFactorB"))->editor()->text();
    typed.currency = key("ctrlIDivisa");
    typed.line = key("ctrlILinea");
    typed.tax = key("ctrlImpuestos");
    typed.stockType = option("ctrlITipo");
    typed.valuation = option("ctrlMetodoValuacion");
    typed.unit = text("ctrlUnidad");
    if (const std::optional<product::Refusal> refusal = m_logic.firstRefusal(typed))
        return refuse(refusal->text, refusal->control);
    if (!checkRecipeParts())
        return false;
    // A cost of zero is questioned just when the product is new; saving a stored one again does
    // not repeat the question.
    if (CurrentAction() == 1) {
        if (findChild<widgets::NumberField*>(QStringLiteral("ctrlCostoUltimo"))->Value() == 0
            && ui::msgBox(this, QStringLiteral("Aun no ha asignado el costo. ¿Está seguro que desea continuar?"),
                          ui::Icon::Question, ui::Buttons::YesNo, backoffice::kMessageTitle, 2)
                   != ui::Answer::Yes) {
            FocusTabOfControl(control("ctrlCostoUltimo"), m_tabs);
            return false;
        }
        if (!confirmRecipePrices())
            return false;
    }
    if (!confirmPriceLevels())
        return false;
    // The database is asked last, once the form's own checks and questions are through. The null
    // says that the typed texts are meant, not collected values.
    return !refuseTakenValue(uniqueFieldsToCheck(), nullptr);
}

// Builds two lists in the order of uniqueFields, so that an index means the same column in both,
// and lets the editor logic pick from them. It must run before getData writes the typed values
// into the product, because afterwards typed and stored are equal and no change would be found.
QList<product::UniqueField> dlgMatPrima::uniqueFieldsToCheck() const
{
    QStringList typed;
    QStringList stored;
    entities::Producto* p = product();
    for (const product::UniqueField& f : product::uniqueFields()) {
        typed << findChild<QLineEdit*>(QLatin1String(f.control))->text();
        if (p)
            stored << p->text(QLatin1String(f.field));
    }
    return product::EditorLogic::fieldsToCheck(typed, CurrentAction() == 1, stored);
}

bool dlgMatPrima::refuseTakenValue(const QList<product::UniqueField>& fields, entities::Producto* collected)
{
    for (const product::UniqueField& f : fields) {
        // What was typed while validating; inside the store, what the product
        // got (the automatic code taken).
        const QString value = collected ? collected->text(QLatin1String(f.field))
                                        : product::uniqueValue(findChild<QLineEdit*>(QLatin1String(f.control))->text());
        // Empty values are not looked up. A typed request for an automatic code has no value yet,
        // so it is left to the second look-up inside the store, where the code is known.
        if (value.isEmpty() || (!collected && product::asksForAutoCode(value)))
            continue;
        db::Connection* cnn = connection();
        const entities::Producto* p = product();
        // Without a connection the value counts as taken, so the save is refused instead of going
        // on unchecked. The product's own key goes along so that its stored row is not mistaken
        // for another product's.
        if (!cnn || product::EditorLogic::valueInUse(*cnn, f.field, value, p ? p->keyValue() : 0, collected != nullptr)) {
            ui::msgBox(this, m_logic.said(f.recipeMessage, f.rawMaterialMessage), ui::Icon::Information, ui::Buttons::Ok,
                       backoffice::kMessageTitle);
            return true;
        }
    }
    return false;
}

void dlgMatPrima::CheckUnitFactors()
{
    QList<product::UnitEntry> units;
    for (const product::AlternativeUnit& unit : product::alternativeUnits())
        units << product::UnitEntry{findChild<widgets::NumberField*>(QLatin1String(unit.factor))->Value(),
                                    findChild<QLineEdit*>(QLatin1String(unit.unit))->text()};
    const QList<product::FactorCheck> outcomes =
        m_logic.checkUnits(units, findChild<QLineEdit*>(QStringLiteral("ctrlUnidad"))->text());
    // Outcomes are matched to units by position, so checkUnits has to answer in the order of
    // alternativeUnits. An outcome without a verdict is shown in the normal style.
    for (qsizetype i = 0; i < outcomes.size(); ++i)
        if (auto* label = findChild<QLabel*>(QLatin1String(product::alternativeUnits()[i].caption))) {
            label->setText(outcomes[i].caption);
            // A wrong unit stands out from the equivalences.
            label->setStyleSheet(outcomes[i].error.value_or(false) ? QStringLiteral("color: #b00020; font-weight: bold;")
                                                                   : QString());
        }
}

void dlgMatPrima::ShowCostUnit(const QString& unit)
{
    if (auto* label = findChild<QLabel*>(QStringLiteral("lblInfoUnidad")))
        label->setText(kCostUnitCaption + unit);
}

// ------------------------------------------------------------------ saving

QStringList dlgMatPrima::ownFields() const
{
    // These three can be written by getData apart from the field table, so they are named here by
    // hand.
    QStringList names{QStringLiteral("IClase"), QStringLiteral("Codigo"), QStringLiteral("Visible")};
    for (const product::Field& f : product::fieldsOf(editor()))
        names << QLatin1String(f.field);
    return names + recipeFields();
}

bool dlgMatPrima::getData()
{
    entities::Producto* p = product();
    if (!p)
        return false;
    p->set(QStringLiteral("IClase"), m_logic.productClass());
    // The line has to be the table's first field: it is moved alone here, and the loop further
    // down starts at index 1.
    const QList<product::Field> fields = product::fieldsOf(editor());
    moveField(fields.first(), *p, false); // the line, whose code the automatic code takes
    const QString typed = findChild<QLineEdit*>(QStringLiteral("ctrlCodigo"))->text().trimmed();
    QString code = typed;
    if (product::asksForAutoCode(typed)) {
        entities::Linea* line = p->ILinea();
        const QString prefix = line && p->referenceKey(QStringLiteral("ILinea")) > 0 ? line->text(QStringLiteral("Codigo"))
                                                                                  : QString();
        auto* given = qobject_cast<fingerkit::mesa::AutoCodigo*>(library().autoCode.data());
        fingerkit::mesa::AutoCodigo own;
        // The shared counter is used if it works on this editor's connection. On another one the
        // code would be drawn outside the transaction that Save has open, so a local counter takes
        // over.
        fingerkit::mesa::AutoCodigo* codes = given && given->connection() == connection() ? given : &own;
        if (codes == &own)
            own.setConnection(connection());
        const QString next = codes->NewCode(product::kAutoCodeEntity, prefix);
        // Ends the save with a text for OkButton to show; nothing has been stored at this point.
        if (next.isEmpty()) {
            runtimeError = QStringLiteral("No se pudo obtener el código automático: ") + codes->lastError;
            return false;
        }
        code = product::withAutoCode(typed, next);
    }
    p->set(QStringLiteral("Codigo"), code);
    for (qsizetype i = 1; i < fields.size(); ++i)
        moveField(fields[i], *p, false);
    // Comes after the table so that it has the last word: a raw material is stored as not visible,
    // whatever its control shows.
    if (!m_logic.recipe())
        p->set(QStringLiteral("Visible"), false);
    getRecipeData(*p);
    return true;
}

bool dlgMatPrima::Save()
{
    entities::Producto* p = product();
    db::Connection* cnn = connection();
    // Both places for an error are emptied first, or OkButton could show the text of an earlier
    // attempt.
    runtimeError.clear();
    if (p) {
        p->lastErr = 0;
        p->lastErrDescrip.clear();
    }
    // Kept in a variable because a recipe is switched to editing after the store, while the log
    // note and the script call still need the action the save began with.
    const int action = CurrentAction();
    if (!Validate() || !p || !cnn || action == 3)
        return false;
    const WaitPointer wait;
    const QString typed = findChild<QLineEdit*>(QStringLiteral("ctrlCodigo"))->text().trimmed();
    if (product::asksForAutoCode(typed)) {
        // The counter is made outside the saving transaction (see AutoCodigo).
        entities::Linea line;
        // Read from the field, as the product gets its line later, in getData. The prefix must
        // come out the same in both places, so that the counter prepared here is the one drawn
        // from there.
        const qint64 lineKey = findChild<widgets::eFKField*>(QStringLiteral("ctrlILinea"))->Value();
        const QString prefix =
            lineKey > 0 && line.LoadFromADOConnection(lineKey, QString(), cnn, 1) ? line.text(QStringLiteral("Codigo"))
                                                                                 : QString();
        fingerkit::mesa::AutoCodigo codes;
        codes.setConnection(cnn);
        codes.Prepare(product::kAutoCodeEntity, prefix);
    }
    // Looked up again inside the store, so that two editors saving one
    // code at once cannot both succeed.
    const QList<product::UniqueField> unique = uniqueFieldsToCheck();
    {
        // The inner block ends the transaction's life before afterStore and the script call run.
        db::Transaction tx(*cnn);
        if (!tx.ok()) {
            runtimeError = cnn->lastErrorText();
            return false;
        }
        if (!getData())
            return false;
        GetExtendedData(this);
        if (!collectRecipeParts())
            return false;
        // Checks the collected values this time, so a code just drawn from the counter is looked
        // up as well.
        if (refuseTakenValue(unique, p))
            return false;
        QString why;
        if (!checkRecipeLinks(&why)) {
            tx.rollback();
            runtimeError = why;
            return false;
        }
        // The reason for a failure here is looked for in the product's lastErr, which OkButton
        // reads before runtimeError.
        if (!p->Update())
            return false;
        // The mark that the catalogue changed belongs to the same commit, so it is not set for a
        // product that was not stored.
        if (!storeRecipeLinks(&why) || !settings::markCatalogueChanged(*cnn, &why)) {
            tx.rollback();
            runtimeError = why;
            return false;
        }
        // The note is part of the store: one commit writes both or neither.
        logStore(*cnn, action);
        if (!tx.commit()) {
            runtimeError = cnn->lastErrorText();
            return false;
        }
    }
    // Runs after the commit, so nothing that happens from here on can take the stored product
    // back.
    afterStore();
    if (m_logic.recipe())
        Edit(); // a saved recipe is edited from now on
    // For a new product stored under key 57 the script receives Saved(1,57).
    JSE()->evaluate(QStringLiteral("Saved(%1,%2)").arg(action).arg(p->keyValue()));
    markUnchanged();
    return true;
}

// Reads the product without testing it; logStore has made sure there is one before it asks for the
// note.
QString dlgMatPrima::logNote(int action)
{
    entities::Producto* p = product();
    return product::rawMaterialNote(action == 1, p->text(QStringLiteral("Codigo")), p->text(QStringLiteral("Descripcion")));
}

// Without a logger of the expected class, or with an empty note, nothing is written and the save
// goes on.
void dlgMatPrima::logStore(db::Connection& cnn, int action)
{
    auto* log = qobject_cast<auditrail::cMain*>(m_logger.data());
    entities::Producto* p = product();
    if (!log || !p)
        return;
    const QString note = logNote(action);
    if (note.isEmpty())
        return;
    log->LogProcessOn(cnn, p->keyValue(), m_logic.recipe() ? auditrail::cMain::Receta : auditrail::cMain::Materia_Prima,
                      action == 1 ? auditrail::cMain::Nuevo : auditrail::cMain::Modificado, note);
}

void dlgMatPrima::OkButton()
{
    // Asked before saving, because Save leaves a recipe in editing and the question about another
    // product would then not appear.
    const bool adding = CurrentAction() == 1;
    if (!Save()) {
        entities::Producto* p = product();
        // The product's own error goes before the editor's text. Both are empty when validation
        // refused or the person answered No; that was dealt with in its own message, so no second
        // one follows.
        const QString text = p && p->lastErr > 0 ? p->lastErrDescrip : runtimeError;
        if (!text.isEmpty())
            ui::msgBox(this, text, ui::Icon::None, ui::Buttons::Ok, backoffice::kMessageTitle);
        return;
    }
    if (adding
        && ui::msgBox(this,
                      m_logic.said("¿Desea agregar una nueva receta?", "¿Desea agregar una nueva materia prima?"),
                      ui::Icon::Question, ui::Buttons::YesNo, backoffice::kMessageTitle, 1)
               == ui::Answer::Yes) {
        startNewProduct();
        return;
    }
    setBtnOK(true);
    // Calls QDialog's own done, so an override in a class between is not run.
    QDialog::done(QDialog::Accepted);
}

// Puts an empty product into the open editor. The order counts: SetObjects comes before ClearForm,
// which reads the current product, and SetDefaults after it, or the empty values would cover the
// defaults.
void dlgMatPrima::startNewProduct()
{
    auto fresh = std::make_unique<entities::Producto>();
    fresh->setADOCnn(connection());
    fresh->AddNew();
    entities::Producto* p = fresh.get();
    // The form receives a bare pointer, so the editor keeps the product until it is destroyed
    // itself; products from earlier rounds stay valid too.
    m_made.push_back(std::move(fresh));
    m_logic.setLoading(true);
    SetObjects(connection(), p, 1);
    ClearForm();
    resetRecipeParts();
    SetDefaults();
    m_logic.setLoading(false);
    // Worked out after the defaults are in, since the captions depend on the units and factors
    // just set.
    CheckUnitFactors();
    ShowCostUnit(findChild<QLineEdit*>(QStringLiteral("ctrlUnidad"))->text());
    m_tabs->setCurrentIndex(0);
    findChild<QLineEdit*>(QStringLiteral("ctrlCodigo"))->setFocus();
}

void dlgMatPrima::CancelButton()
{
    // The script hears of the discard first, while the form is still open and its values are in
    // place.
    JSE()->evaluate(QStringLiteral("OnDiscard()"));
    setBtnOK(false);
    QDialog::done(QDialog::Rejected);
}

} // namespace menuworks
