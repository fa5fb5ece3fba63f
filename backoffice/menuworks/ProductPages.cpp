// The pages of the product editors' tab strip (General, Unidades, Costos or
// "Costos y precios", Existencias, the recipe's own pages, Notas) and the
// builders of their captioned controls; what their controls' changes set
// off. The editor's rules are in dlgMatPrima.cpp and ProductEditorLogic.

#include "backoffice/menuworks/dlgMatPrima.h"

#include "framework/core/CallByName.h"
#include "framework/entities/Entities.h"
#include "framework/widgets/AppInfoPanel.h"
#include "framework/widgets/FKField.h"
#include "framework/widgets/NumberField.h"
#include "framework/widgets/TouchButton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QVBoxLayout>

namespace menuworks {
namespace {

// A caption over a control, both in one cell.
QWidget* captioned(QWidget* parent, const QString& caption, QWidget* field)
{
    auto* cell = new QWidget(parent);
    auto* column = new QVBoxLayout(cell);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    auto* label = new QLabel(caption, cell);
    // Drops the four letters of "ctrl", so ctrlCodigo gives lblCodigo. The field must have its
    // name before it comes here; without one the label would be called just "lbl".
    label->setObjectName(QStringLiteral("lbl") + field->objectName().mid(4));
    column->addWidget(label);
    // addText and addOptions create their control without a parent; from here the cell owns it.
    field->setParent(cell);
    field->setMinimumHeight(widgets::kTouchSize);
    column->addWidget(field);
    return cell;
}

// The reference fields whose rows the catalogue's own editors add and open.
struct CatalogueReference
{
    const char* control;
    // The operation names handed to addCatalogueRow and openCatalogueRow.
    const char* add;
    const char* open;
};
// Each control named here must have been built when buildCommonControls connects it, because it is
// looked up by this name.
const CatalogueReference kCatalogueReferences[] = {
    {"ctrlILinea", "dlgLinea", "dlgLinea_BySysPK"},
    {"ctrlIMarca", "dlgMarca", "dlgMarca_BySysPK"},
    {"ctrlIDepartamento", "dlgDepartamento", "dlgDepartamento_BySysPK"},
    {"ctrlIDivisa", "dlgDivisa", "dlgDivisa_BySysPK"},
    {"ctrlImpuestos", "dlgcfgImpuesto", "dlgcfgImpuesto_BySysPK"},
};
// Suppliers have their own handlers, NewSupplier and EditSupplier, and so stay out of the table
// above.
const char* const kSupplierFields[] = {"ctrlProveedor1", "ctrlProveedor2", "ctrlProveedor3"};

} // namespace

// Tabs stand in the order of the calls. The columns share spare width equally, and the builders
// below reach the page through the parent of the returned grid.
QGridLayout* dlgMatPrima::addPage(const QString& title, int columns)
{
    auto* page = new QWidget(m_tabs);
    auto* grid = new QGridLayout(page);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(6);
    for (int c = 0; c < columns; ++c)
        grid->setColumnStretch(c, 1);
    m_tabs->addTab(page, title);
    return grid;
}

// The name is set before captioned runs, which derives the label's name from it. Later code finds
// the control by that name, so it has to be unique in the editor.
QLineEdit* dlgMatPrima::addText(QGridLayout* grid, int row, int column, const char* name, const QString& caption,
                                int columnSpan)
{
    auto* edit = new QLineEdit;
    edit->setObjectName(QLatin1String(name));
    grid->addWidget(captioned(grid->parentWidget(), caption, edit), row, column, 1, columnSpan);
    return edit;
}

// The field takes its caption itself and needs no captioned cell. It starts with the four decimals
// a stored amount can hold; a caller may lower that, as the delivery days do.
widgets::NumberField* dlgMatPrima::addNumber(QGridLayout* grid, int row, int column, const char* name,
                                             const QString& caption)
{
    auto* field = new widgets::NumberField(caption, grid->parentWidget());
    field->setObjectName(QLatin1String(name));
    field->setDecimals(product::kAmountDecimals);
    grid->addWidget(field, row, column);
    return field;
}

// The list comes back empty; its rows are put in by fillOptions.
QComboBox* dlgMatPrima::addOptions(QGridLayout* grid, int row, int column, const char* name, const QString& caption)
{
    auto* list = new QComboBox;
    list->setObjectName(QLatin1String(name));
    grid->addWidget(captioned(grid->parentWidget(), caption, list), row, column);
    return list;
}

widgets::eFKField* dlgMatPrima::addReference(QGridLayout* grid, int row, int column, const char* name,
                                             const QString& caption, int columnSpan)
{
    auto* field = new widgets::eFKField(grid->parentWidget());
    field->setObjectName(QLatin1String(name));
    field->setListFieldName(caption);
    grid->addWidget(field, row, column, 1, columnSpan);
    return field;
}

// Bottom alignment keeps the box level with neighbours that carry a caption above them.
QCheckBox* dlgMatPrima::addCheck(QGridLayout* grid, int row, int column, const char* name, const QString& caption)
{
    auto* box = new QCheckBox(caption, grid->parentWidget());
    box->setObjectName(QLatin1String(name));
    box->setMinimumHeight(widgets::kTouchSize);
    grid->addWidget(box, row, column, Qt::AlignBottom);
    return box;
}

// Each value is kept as the item's data, where selectOption looks for it. Adding the first item to
// an emptied list makes it current, so the list's change signal fires here too.
void dlgMatPrima::fillOptions(QComboBox* list, const product::Options& options)
{
    list->clear();
    for (const auto& [text, value] : options)
        list->addItem(text, value);
}

// A value that is not in the list gives index -1, which leaves nothing selected instead of a wrong
// option.
void dlgMatPrima::selectOption(QComboBox* list, qint64 value)
{
    list->setCurrentIndex(list->findData(int(value)));
}

// Builds the pages in tab order and connects the controls at the end, since the connections find
// them by name. It is meant to run once, as a second run would add every page again, and m_logic
// must already know which editor this is, because captions depend on it.
void dlgMatPrima::buildCommonControls()
{
    const bool recipe = m_logic.recipe();
    QGridLayout* g = addPage(QStringLiteral("General"), 3);
    addText(g, 0, 0, "ctrlCodigo", QStringLiteral("Código"));
    addText(g, 0, 1, "ctrlDescripcion", QStringLiteral("Descripción"), 2);
    addReference(g, 1, 0, "ctrlILinea", QStringLiteral("Línea"));
    addReference(g, 1, 1, "ctrlIMarca", QStringLiteral("Marca"));
    addReference(g, 1, 2, "ctrlIDepartamento", QStringLiteral("Departamento"));
    addText(g, 2, 0, "ctrlCodBar1", QStringLiteral("Código de barras 1"));
    addText(g, 2, 1, "ctrlCodBar2", QStringLiteral("Código de barras 2"));
    addText(g, 2, 2, "ctrlCodBar3", QStringLiteral("Código de barras 3"));
    addReference(g, 3, 0, "ctrlIDivisa", QStringLiteral("Divisa"));
    addReference(g, 3, 1, "ctrlImpuestos", QStringLiteral("Impuestos"));
    addOptions(g, 3, 2, "ctrlITipo", recipe ? QStringLiteral("Tipo de receta") : QStringLiteral("Tipo de materia prima"));
    // The stretched row takes the spare height and keeps the controls together at the top.
    g->setRowStretch(5, 1);

    QGridLayout* u = addPage(QStringLiteral("Unidades"), 3);
    addText(u, 0, 0, "ctrlUnidad", QStringLiteral("Unidad"));
    // Beside each unit, what its check found; beside the standard unit, the
    // unit the costs are given in.
    const auto status = [u](const char* name, int row, int column, int span) {
        // The label starts empty and wraps, so a longer finding grows in height instead of
        // widening the column.
        auto* label = new QLabel(u->parentWidget());
        label->setObjectName(QLatin1String(name));
        label->setWordWrap(true);
        label->setMinimumHeight(widgets::kTouchSize);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        u->addWidget(label, row, column, 1, span, Qt::AlignBottom);
    };
    status("lblInfoUnidad", 0, 1, 2);
    // Row 0 holds the standard unit, so i = 0 puts unit B in row 1 and i = 3 puts unit E in row 4.
    // The list of alternative units must hold at least four entries in the order B to E, or the
    // letters would not match the controls.
    for (int i = 0; i < 4; ++i) {
        const QChar letter(u'B' + i);
        addNumber(u, i + 1, 0, product::alternativeUnits()[i].factor, QStringLiteral("Factor ") + letter);
        addText(u, i + 1, 1, product::alternativeUnits()[i].unit, QStringLiteral("Unidad ") + letter);
        status(product::alternativeUnits()[i].caption, i + 1, 2, 1);
    }
    u->setRowStretch(5, 1);

    QGridLayout* c = addPage(recipe ? QStringLiteral("Costos y precios") : QStringLiteral("Costos"), 3);
    formatAmount(addNumber(c, 0, 0, "ctrlCostoUltimo", QStringLiteral("Último costo")));
    addOptions(c, 0, 1, "ctrlMetodoValuacion", QStringLiteral("Método de valuación"));
    m_lblCostoPromedio = new QLabel(QStringLiteral("Costo Promedio: $ 0"), c->parentWidget());
    m_lblCostoPromedio->setObjectName(QStringLiteral("lblCostoPromedio"));
    c->addWidget(m_lblCostoPromedio, 1, 0);
    if (!recipe)
        c->setRowStretch(2, 1);

    QGridLayout* s = addPage(QStringLiteral("Existencias"), 3);
    addNumber(s, 0, 0, "ctrlMinimo", QStringLiteral("Mínimo"));
    addNumber(s, 0, 1, "ctrlMaximo", QStringLiteral("Máximo"));
    addNumber(s, 0, 2, "ctrlPRO", QStringLiteral("Punto de reorden"));
    widgets::NumberField* days = addNumber(s, 1, 0, "ctrlDiasEntrega", QStringLiteral("Días de entrega"));
    // Fractions can be typed although whole days are stored; the rounding comes when the value
    // moves to the product, where 2.5 becomes 2.
    days->setDecimals(2);
    days->setAllowNegative(true); // typed below 0, it becomes 0
    auto* maxMin = new widgets::TouchButton(QStringLiteral("Max Min X Almacén"), s->parentWidget());
    maxMin->setObjectName(QStringLiteral("btnMaxMin"));
    maxMin->setMinimumHeight(widgets::kTouchSize);
    s->addWidget(maxMin, 1, 1, Qt::AlignBottom);
    addReference(s, 2, 0, "ctrlProveedor1", QStringLiteral("Proveedor 1"));
    addReference(s, 2, 1, "ctrlProveedor2", QStringLiteral("Proveedor 2"));
    addReference(s, 2, 2, "ctrlProveedor3", QStringLiteral("Proveedor 3"));
    s->setRowStretch(3, 1);

    // Called at this point so that pages it adds fall between Existencias and Notas.
    initRecipeControls();

    QGridLayout* n = addPage(QStringLiteral("Notas"), 1);
    auto* notes = new QPlainTextEdit(n->parentWidget());
    notes->setObjectName(QStringLiteral("ctrlNotas"));
    n->addWidget(notes, 0, 0);
    auto* info = new widgets::AppInfoPanel(n->parentWidget());
    info->setObjectName(QStringLiteral("AppInfo"));
    n->addWidget(info, 1, 0);
    // The notes take the spare height and the information panel keeps its own.
    n->setRowStretch(0, 1);

    // The units are checked as a factor or a name is edited; a change of
    // the standard unit names the unit of the costs as well.
    const auto check = [this] {
        // While a record loads, its factors and units arrive one by one, and a check in between
        // could judge a new factor against an old unit.
        if (!m_logic.loading()) // a record is checked whole once it is shown
            CheckUnitFactors();
    };
    // Each connection holds its own copy of the check, so it goes on working after this function
    // returns.
    for (const product::AlternativeUnit& unit : product::alternativeUnits()) {
        connect(findChild<widgets::NumberField*>(QLatin1String(unit.factor)), &widgets::NumberField::ValueChanged,
                this, check);
        connect(findChild<QLineEdit*>(QLatin1String(unit.unit)), &QLineEdit::textChanged, this, check);
    }
    // The check holds back while a record loads, but the unit of the costs is updated even then.
    connect(findChild<QLineEdit*>(QStringLiteral("ctrlUnidad")), &QLineEdit::textChanged, this,
            [this, check](const QString& unit) {
                check();
                ShowCostUnit(unit);
            });

    // Each reference field adds and opens its catalogue's rows.
    for (const CatalogueReference& ref : kCatalogueReferences) {
        auto* field = findChild<widgets::eFKField*>(QLatin1String(ref.control));
        // The field and the operation name are copied into the handler; the name points to a
        // string literal, which lasts as long as the program.
        connect(field, &widgets::eFKField::AddRequest, this, [this, field, op = ref.add] { addCatalogueRow(field, op); });
        connect(field, &widgets::eFKField::OpenRequest, this,
                [this, field, op = ref.open] { openCatalogueRow(field, op); });
    }
    for (const char* name : kSupplierFields) {
        auto* field = findChild<widgets::eFKField*>(QLatin1String(name));
        connect(field, &widgets::eFKField::AddRequest, this, [this, field] { NewSupplier(field); });
        connect(field, &widgets::eFKField::OpenRequest, this, [this, field] { EditSupplier(field); });
    }

    // The signal follows changes made by code as well as by the person, so stockTypeChanged can
    // also run while the list is filled or a record is shown.
    connect(findChild<QComboBox*>(QStringLiteral("ctrlITipo")), &QComboBox::currentIndexChanged, this,
            [this] { stockTypeChanged(); });
    // Written as a negation so that a value that is not a number becomes 0 too. Typing -3 gives 0,
    // and the signal this sets off passes the test, so it ends there.
    connect(days, &widgets::NumberField::ValueChanged, days, [days](double value) {
        if (!(value >= 0))
            days->setValue(0);
    });
    connect(maxMin, &QPushButton::clicked, this, [this] {
        // The product is asked for at each click, so the key is that of the record then in the
        // editor, or 0 when there is none. Without a catalogue the button does nothing.
        const entities::Producto* p = product();
        if (QObject* cat = catalogue())
            core::callByName(cat, QStringLiteral("MaximoMinimoXAlmacen"), {p ? p->keyValue() : qint64(0)});
    });
}

} // namespace menuworks
