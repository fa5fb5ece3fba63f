/*
 * Runs a dialog that turns a quantity in one of a product's units into the product's base unit.
 * Calcular is the way in: it stores the key, has ShowData load the units into m_calculator, fills
 * in the quantity and returns Result once the dialog has run. Edits to the unit or the quantity go
 * through Recalcular, which changes labels only. Result is written in two places, the reset in
 * ShowData and the conversion in Aceptar.
 */
#include "pos/shared/sale/screens/dlgCalcUnidades.h"

#include "pos/shared/forms/FormKit.h"

#include "framework/ui/DialogRunner.h"
#include "framework/ui/MessageService.h"
#include "framework/widgets/TouchButton.h"

#include <QComboBox>
#include <QDoubleValidator>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>

#include <cmath>

namespace pos {

dlgCalcUnidades::dlgCalcUnidades(db::Connection* connection, QWidget* parent)
    : QDialog(parent), m_connection(connection)
{
    setObjectName(QStringLiteral("dlgCalcUnidades"));
    setWindowTitle(QStringLiteral("Calculadora de unidades de medida"));
    auto* form = new QFormLayout(this);
    m_product = new QLabel(this);
    m_product->setObjectName(QStringLiteral("lblProducto"));
    m_unit = new QComboBox(this);
    m_unit->setObjectName(QStringLiteral("fUnidad"));
    m_quantity = new QLineEdit(this);
    m_quantity->setObjectName(QStringLiteral("fCantidad"));
    auto* validator = new QDoubleValidator(m_quantity);
    // The C locale uses a point as decimal mark, as do the formatting in Calcular and the parsing
    // in quantity(), so 2.5 reads the same in all three whatever the system language.
    validator->setLocale(QLocale::c());
    m_quantity->setValidator(validator);
    m_factor = new QLabel(this);
    m_factor->setObjectName(QStringLiteral("lblFactor"));
    m_result = new QLabel(QStringLiteral("0 Pza"), this);
    m_result->setObjectName(QStringLiteral("lblPzas"));
    form->addRow(m_product);
    form->addRow(QStringLiteral("Unidad:"), m_unit);
    form->addRow(QStringLiteral("Cantidad:"), m_quantity);
    form->addRow(m_factor);
    form->addRow(m_result);
    auto* ok = namedButton(this, "cmdOk", QStringLiteral("&Aceptar"));
    auto* cancel = namedButton(this, "CmdCancel", QStringLiteral("&Cancelar"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    form->addRow(buttons);
    connect(m_unit, &QComboBox::currentIndexChanged, this, &dlgCalcUnidades::Recalcular);
    connect(m_quantity, &QLineEdit::textChanged, this, &dlgCalcUnidades::Recalcular);
    connect(ok, &QPushButton::clicked, this, &dlgCalcUnidades::Aceptar);
    connect(cancel, &QPushButton::clicked, this, &dlgCalcUnidades::Cancelar);
}

void dlgCalcUnidades::ShowData()
{
    Result = 0;
    m_unit->clear();
    // A failed load leaves the unit list empty, so unit() gives 0; Calcular still runs the dialog
    // after the message.
    if (!m_calculator.load(m_connection, PKProd)) {
        ui::msgBox(this, QStringLiteral("No se pudo cargar la información del producto"), ui::Icon::None);
        return;
    }
    const QStringList& units = m_calculator.units();
    // The item data is the position counted from 1: the third unit sits at index 2 and carries 3.
    // That leaves 0 for "no unit".
    for (int i = 0; i < units.size(); ++i)
        m_unit->addItem(units.at(i), i + 1);
    m_unit->setCurrentIndex(0);
    m_product->setText(m_calculator.code() + QStringLiteral(" - ") + m_calculator.description());
}

double dlgCalcUnidades::Calcular(qint64 product, double quantityGiven)
{
    PKProd = product;
    ShowData();
    // Fifteen significant digits hide binary rounding noise: 0.1 + 0.2 is shown as 0.3.
    m_quantity->setText(QLocale::c().toString(quantityGiven, 'g', 15));
    ui::runDialog(*this);
    return Result;
}

double dlgCalcUnidades::quantity() const
{
    return QLocale::c().toDouble(m_quantity->text().trimmed());
}

int dlgCalcUnidades::unit() const
{
    return m_unit->currentIndex() < 0 ? 0 : m_unit->currentData().toInt();
}

void dlgCalcUnidades::Recalcular()
{
    const double factor = m_calculator.factor(unit());
    const double product = quantity() * factor;
    // An infinite or NaN product leaves both labels at their last values.
    if (!std::isfinite(product))
        return;
    m_factor->setText(UnitCalculator::factorText(factor));
    const QString base = m_calculator.units().isEmpty() ? QString() : m_calculator.units().first();
    m_result->setText(UnitCalculator::quantityText(product) + QLatin1Char(' ') + base);
}

void dlgCalcUnidades::Aceptar()
{
    // When convert gives no value, Result keeps the 0 set by ShowData and the dialog is accepted
    // all the same.
    if (const std::optional<double> value = m_calculator.convert(quantity(), unit()))
        Result = *value;
    accept();
}

void dlgCalcUnidades::Cancelar()
{
    reject();
}

} // namespace pos
