/*
 * Shows a product's ingredients and keeps the quantity chosen for each in the list itself, with no
 * second copy beside it. LoadIngredients fills the rows and sets the quantities the line already
 * holds through SetQuantity, the same path the five buttons take. rows() then reads the list back
 * for the panel, and a row whose hidden code is empty is one where nothing was chosen.
 */
#include "controls/fingerkit/modif/ctrCantIngredientes.h"

#include "controls/fingerkit/mdlCtr.h"
#include "framework/db/Recordset.h"
#include "framework/ui/MessageService.h"
#include "framework/widgets/TouchButton.h"
#include "framework/widgets/TouchStyle.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace fingerkit::modif {

namespace {

// The last column is hidden and holds the code as text, while the one before it shows its label.
// The ingredient's key travels as user data on the first column.
enum Column { kReceta = 0, kCantidad = 1, kClave = 2 };

struct QuantityButton
{
    const char* name;
    const char* caption;
    enumCantidades code;
};

constexpr QuantityButton kButtons[] = {
    {"BtnEstandar", "Estandar", cNormal}, {"BtnPoco", "Poco", cPoco},         {"BtnMucho", "Mucho", cMucho},
    {"BtnDemasiado", "Demasiado", cDemasiado}, {"BtnOmitir", "Omitir", cOmitir},
};

} // namespace

std::optional<QString> etiquetaCantidad(qint32 code)
{
    // The standard amount has an empty label, which is not the same as nullopt: the first is a
    // valid choice that shows nothing, the second refuses the code.
    switch (code) {
    case cNormal: return QString();
    case cPoco: return QStringLiteral("[Poco]");
    case cMucho: return QStringLiteral("[Mucho]");
    case cDemasiado: return QStringLiteral("[Demasiado]");
    case cOmitir: return QStringLiteral("[Omitir]");
    default: return std::nullopt;
    }
}

ctrCantIngredientes::ctrCantIngredientes(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PicCantIngredientes"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("lvw"));
    m_list->setRootIsDecorated(false);
    m_list->setHeaderLabels({QStringLiteral("Receta"), QStringLiteral("Cantidad"), QStringLiteral("Clave")});
    m_list->setColumnHidden(kClave, true);
    // The indications panel shares out its room between this page and the
    // notes.
    widgets::keepOwnRows(m_list);
    layout->addWidget(m_list, 1);

    auto* column = new QWidget(this);
    column->setObjectName(QStringLiteral("PicCantidades"));
    // The levels in two columns, so that all five stand a finger high on
    // the page's least height.
    auto* buttons = new QGridLayout(column);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(4);
    for (size_t i = 0; i < std::size(kButtons); ++i) {
        auto* button = new widgets::TouchButton(QString::fromUtf8(kButtons[i].caption), column);
        button->setObjectName(QString::fromLatin1(kButtons[i].name));
        const qint32 code = kButtons[i].code;
        connect(button, &QAbstractButton::clicked, this, [this, code] { SetQuantity(code); });
        // Filled row by row: the third button, i = 2, stands at row 1, column 0, and the fifth, i
        // = 4, alone on row 2.
        buttons->addWidget(button, int(i) / 2, int(i) % 2);
        m_buttons[i] = button;
    }
    layout->addWidget(column);
}

bool ctrCantIngredientes::LoadIngredients(db::Connection* connection, qint32 pkProducto, const cItemAB& line)
{
    m_list->clear();
    // An ingredient is listed only when all three amounts are above zero; a null amount fails the
    // comparison and leaves it out as well.
    auto rows = AbrirRecordset(connection,
                               QStringLiteral("SELECT Elemento, Descripcion FROM qRecetaConstanteTlvn "
                                              "WHERE CantPoco > 0 AND CantMucho > 0 AND CantDemasiado > 0 "
                                              "AND FK_Producto_Elementos = ? ORDER BY Sys_PK"),
                               {pkProducto});
    if (!rows)
        return false;
    const auto quantities = line.CantidadesCol();
    for (; !rows->eof(); rows->MoveNext()) {
        const QVariant key = ValorCampo(*rows, QStringLiteral("Elemento"));
        auto* item = new QTreeWidgetItem(m_list);
        item->setText(kReceta, ValorCampo(*rows, QStringLiteral("Descripcion")).toString());
        item->setData(kReceta, Qt::UserRole, key);
        if (!quantities)
            continue;
        for (const auto& entry : *quantities) {
            if (entry && entry->PKIngrediente == key.toInt()) {
                // SetQuantity works on the selected row, so the row must be made current first;
                // otherwise loading would bring up its message.
                m_list->setCurrentItem(item);
                SetQuantity(entry->Cantidad);
                // The first entry found for an ingredient decides; later ones with the same key
                // are not looked at.
                break;
            }
        }
    }
    return true;
}

void ctrCantIngredientes::SetQuantity(qint32 code)
{
    QTreeWidgetItem* item = m_list->currentItem();
    // A row can be current without being selected, and such a row does not count as a choice.
    if (!item || !item->isSelected()) {
        ui::msgBox(this, QStringLiteral("Seleccione un elemento."), ui::Icon::Information);
        return;
    }
    const auto label = etiquetaCantidad(code);
    // An unknown code leaves before either column is written, so label and hidden code cannot
    // drift apart.
    if (!label)
        return;
    item->setText(kCantidad, *label);
    item->setText(kClave, QString::number(code));
}

QList<IngredientRow> ctrCantIngredientes::rows() const
{
    QList<IngredientRow> out;
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = m_list->topLevelItem(i);
        IngredientRow row;
        row.Tag = item->data(kReceta, Qt::UserRole).toString();
        row.Descripcion = item->text(kReceta);
        bool ok = false;
        // Empty text does not convert, so Clave stays nullopt for an untouched row. A standard
        // amount also shows no label, yet its code is in the hidden column and is reported.
        const qint32 code = item->text(kClave).toInt(&ok);
        if (ok)
            row.Clave = code;
        out << row;
    }
    return out;
}

} // namespace fingerkit::modif
