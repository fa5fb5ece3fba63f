/*
 * Builds the price dialog's widgets once, then lets the user pick or type a unit price and two
 * discounts while the net and taxed amounts follow. The inputs kept by SetObject, setPreciosLista
 * and the other setters are read when the dialog is shown, where setUp fills the fields and
 * chooses the starting option. The widgets hold the working state: chosenPrice and percentage read
 * them afresh, both for recompute, which refreshes the amounts on display, and for accept_, which
 * checks rights and fills the result fields. The two buttons and the countdown leave through
 * finish, which records the outcome before closing.
 */
#include "controls/fingerkit/modif/dlgCambiarPrecio.h"

#include "framework/core/TypedNumber.h"

#include "controls/fingerkit/LibraryContext.h"
#include "controls/fingerkit/mdlCtr.h"
#include "framework/gatekeep/UserManager.h"
#include "framework/ui/MessageService.h"
#include "framework/widgets/TouchButton.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

namespace fingerkit::modif {

namespace {

const char* const kRightPrice = "QJ1-20-10-003";
const char* const kRightDiscount = "QJ1-20-10-004";

QLabel* namedLabel(const QString& name, QWidget* parent, const QString& text = {})
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

QLineEdit* numberField(const QString& name, QWidget* parent)
{
    auto* field = new QLineEdit(parent);
    field->setObjectName(name);
    field->setAlignment(Qt::AlignRight);
    // Room for any amount the cashier types, with its four decimals.
    field->setMinimumWidth(field->fontMetrics().horizontalAdvance(QStringLiteral("9,999,999.9999")) + 16);
    return field;
}

} // namespace

QString textoImporte(Currency value)
{
    QString text = value.toString(4);
    // Only text with a decimal point is trimmed, so the zeros of a whole number survive: "100"
    // stays "100", while "12.5000" becomes "12.5" and "12.0000" loses its zeros and then the
    // point, giving "12".
    if (text.contains(u'.')) {
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(u'.'))
            text.chop(1);
    }
    return text;
}

dlgCambiarPrecio::dlgCambiarPrecio(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlgCambiarPrecio"));
    setWindowTitle(QStringLiteral("Precios de producto"));
    auto* layout = new QVBoxLayout(this);

    auto* header = new QGridLayout;
    header->addWidget(new QLabel(QStringLiteral("Producto:"), this), 0, 0);
    m_codigo = namedLabel(QStringLiteral("lblCodigo"), this);
    m_producto = namedLabel(QStringLiteral("lblProducto"), this);
    m_divisaLabel = namedLabel(QStringLiteral("lblDivisa"), this);
    header->addWidget(m_codigo, 0, 1);
    header->addWidget(m_producto, 0, 2);
    header->addWidget(m_divisaLabel, 1, 2);
    layout->addLayout(header);
    layout->addWidget(new QLabel(QStringLiteral("Los siguientes precios no incluyen impuesto"), this));

    m_prices = new QGridLayout;
    const QStringList captions = {QStringLiteral("Precio máximo (1):"), QStringLiteral("Precio de lista 2:"),
                                  QStringLiteral("Precio de lista 3:"), QStringLiteral("Precio de lista 4:"),
                                  QStringLiteral("Precio de lista 5:"), QStringLiteral("Otro precio:")};
    // The row in the grid, the index in m_options and the price level are the same number; row 5
    // is kOtro, which has an edit field in place of a list price label. The six buttons share the
    // dialog as parent, and that is what makes Qt keep them mutually exclusive.
    for (int i = 0; i < 6; ++i) {
        m_options[static_cast<size_t>(i)] = new QRadioButton(captions.at(i), this);
        m_options[static_cast<size_t>(i)]->setObjectName(QStringLiteral("optPrecio%1").arg(i));
        m_prices->addWidget(m_options[static_cast<size_t>(i)], i, 0);
        // A change of option toggles two buttons, one off and one on; reacting only to the one
        // switched on gives a single recompute, made when the new choice is in place.
        connect(m_options[static_cast<size_t>(i)], &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                recompute();
        });
        if (i < 5) {
            m_listPrices[static_cast<size_t>(i)] = namedLabel(QStringLiteral("lblPrecio%1").arg(i), this);
            m_prices->addWidget(m_listPrices[static_cast<size_t>(i)], i, 1);
        }
    }
    m_precio = numberField(QStringLiteral("dxPrecio"), this);
    m_prices->addWidget(m_precio, kOtro, 1);
    // The two markers get no cell here, because their rows depend on the line; setUp puts them in
    // the grid through placeMarker.
    m_markerCliente = namedLabel(QStringLiteral("lblPrecioCliente"), this, QStringLiteral(" Precio del cliente "));
    m_markerCConsumo =
        namedLabel(QStringLiteral("lblCConsumo"), this, QStringLiteral(" Precio del centro de consumo "));
    layout->addLayout(m_prices);
    connect(m_precio, &QLineEdit::textChanged, this, [this] { recompute(); });

    layout->addWidget(new QLabel(QStringLiteral("Proporcione hasta dos descuentos en cascada"), this));
    auto* discounts = new QGridLayout;
    m_desc1 = numberField(QStringLiteral("dxDesc1"), this);
    m_desc2 = numberField(QStringLiteral("dxDesc2"), this);
    m_lblDesc1 = namedLabel(QStringLiteral("lblDesc1"), this);
    m_lblDesc2 = namedLabel(QStringLiteral("lblDesc2"), this);
    discounts->addWidget(new QLabel(QStringLiteral("% Descuento principal:  "), this), 0, 0);
    discounts->addWidget(m_desc1, 0, 1);
    discounts->addWidget(m_lblDesc1, 0, 2);
    discounts->addWidget(new QLabel(QStringLiteral("% Descuento secundario:  "), this), 1, 0);
    discounts->addWidget(m_desc2, 1, 1);
    discounts->addWidget(m_lblDesc2, 1, 2);
    m_subtotal = namedLabel(QStringLiteral("lblSubtotal"), this);
    m_total = namedLabel(QStringLiteral("lblTotal"), this);
    discounts->addWidget(new QLabel(QStringLiteral("Precio a pagar sin impuestos:"), this), 2, 0);
    discounts->addWidget(m_subtotal, 2, 2);
    discounts->addWidget(new QLabel(QStringLiteral("Precio a pagar con impuestos:"), this), 3, 0);
    discounts->addWidget(m_total, 3, 2);
    layout->addLayout(discounts);
    // Percentages are checked when editing ends, not at each keystroke, so a half-typed number
    // raises no message. This signal does not come from setText, so code that fills these fields
    // has to call recompute itself.
    for (QLineEdit* field : {m_desc1, m_desc2})
        connect(field, &QLineEdit::editingFinished, this, [this, field] { percentageEdited(field); });

    auto* buttons = new QHBoxLayout;
    m_aceptar = new widgets::TouchButton(QStringLiteral("&Aceptar"), this);
    m_aceptar->setObjectName(QStringLiteral("cmdAceptar"));
    m_cancelar = new widgets::TouchButton(QStringLiteral("&Cancelar"), this);
    m_cancelar->setObjectName(QStringLiteral("cmdCancelar"));
    m_calculadora = new widgets::TouchButton(QStringLiteral("Calculadora"), this);
    m_calculadora->setObjectName(QStringLiteral("cmdCalculadora"));
    buttons->addWidget(m_aceptar);
    buttons->addWidget(m_cancelar);
    buttons->addWidget(m_calculadora);
    layout->addLayout(buttons);
    connect(m_calculadora, &QAbstractButton::clicked, this, [this] { calculadora(); });
    connect(m_aceptar, &QAbstractButton::clicked, this, [this] { accept_(); });
    connect(m_cancelar, &QAbstractButton::clicked, this, [this] { finish(false); });

    m_timer = new QTimer(this);
    m_timer->setInterval(1000);
    connect(m_timer, &QTimer::timeout, this, &dlgCambiarPrecio::tick);
}

void dlgCambiarPrecio::SetObject(cItemAB* line, const QString& divisa, qint16 nivelCConsumo, Currency precioCliente,
                                 Currency precioActual, int posicion)
{
    m_line = line;
    m_divisa = divisa;
    // Clamped so that m_nivel - 1 is a valid list index from 0 to 4: a level of 0 becomes 1 and a
    // level of 9 becomes 5.
    m_nivel = static_cast<qint16>(qBound(1, static_cast<int>(nivelCConsumo), 5));
    m_precioCliente = precioCliente;
    m_precioActual = precioActual;
    m_posicion = posicion;
}

// The line, list prices and pricing must be set before the dialog is shown, since setUp reads them
// from here.
void dlgCambiarPrecio::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    setUp();
}

// Chooses the starting option by precedence: a modified line keeps its own price under kOtro, then
// the customer's price counts, then the centre's list price if it equals the current one, and
// otherwise the current price goes under kOtro. The focus step further down can still move the
// selection to the level that holds the current price.
void dlgCambiarPrecio::setUp()
{
    m_countdown.start();
    m_timer->start();

    m_codigo->setText(u' ' + CodigoProducto);
    m_producto->setText(u' ' + (m_line ? m_line->Descripcion : QString()));
    m_divisaLabel->setText(QStringLiteral("Divisa: ") + m_divisa);
    for (QLabel* label : {m_lblDesc1, m_lblDesc2, m_subtotal, m_total})
        label->setText(QStringLiteral("0"));
    for (size_t i = 0; i < 5; ++i)
        m_listPrices[i]->setText(textoImporte(precioLista(int(i))));

    const int centre = m_nivel - 1;
    // Gives the first level with that price, so when levels 2 and 4 cost the same, index 1 is
    // returned; -1 means that no list price matches.
    auto levelOf = [this](Currency price) {
        for (int i = 0; i < 5; ++i)
            if (precioLista(i) == price)
                return i;
        return -1;
    };
    {
        // Clearing would otherwise trigger recompute through textChanged while the dialog is only
        // partly filled for this line.
        const QSignalBlocker block(m_precio);
        m_precio->clear();
    }
    if (m_line && m_line->Modificado()) {
        // Marks the line as already having a price outside the lists, which lets accept_ skip the
        // price right for kOtro.
        m_precioPropio = true;
        m_precio->setText(textoImporte(m_precioActual));
        select(kOtro);
    } else if (m_precioCliente != Currency()) {
        // A customer's price equal to a list price is shown as that level; otherwise it goes into
        // the free field. Unlike the branches for the line's own price, this one does not set
        // m_precioPropio.
        const int level = levelOf(m_precioCliente);
        if (level < 0) {
            m_precio->setText(textoImporte(m_precioCliente));
            select(kOtro);
            placeMarker(m_markerCliente, kOtro);
        } else {
            placeMarker(m_markerCliente, level);
            select(level);
        }
    } else if (precioLista(centre) == m_precioActual) {
        select(centre);
    } else {
        m_precioPropio = true;
        m_precio->setText(textoImporte(m_precioActual));
        select(kOtro);
    }
    placeMarker(m_markerCConsumo, centre);
    // With no customer's price both markers share the centre's row; placeMarker gives them
    // different columns, so they do not overlap.
    if (m_precioCliente == Currency())
        placeMarker(m_markerCliente, centre);

    // Focus on the choice that holds the line's price.
    int focus = levelOf(m_precioActual);
    // The free field wins when it already holds the current price, even if a list level has the
    // same amount: a modified line priced like level 2 stays on kOtro.
    if (focus < 0 || Currency::parse(m_precio->text()) == m_precioActual)
        focus = kOtro;
    if (focus == kOtro) {
        m_precio->setFocus();
    } else {
        // Can replace the option chosen above: if the customer's price is level 2 but the line
        // currently has the price of level 3, level 3 ends up selected and the customer marker
        // stays on level 2.
        select(focus);
        m_options[static_cast<size_t>(focus)]->setFocus();
    }

    const tImporteAB base = m_line ? m_line->ImporteBase() : tImporteAB();
    // The line keeps discounts as amounts, but the fields take percentages. The second is worked
    // out on what the first leaves: with a price of 100 and discounts of 10 and 9, the 9 is
    // measured against 90, not 100. A discount of zero leaves its field empty.
    m_desc1->setText(base.D1 > Currency() ? QString::number(porcentajeDe(m_precioActual, base.D1)) : QString());
    const Currency rest = Currency::checkedSub(m_precioActual, base.D1).value_or(Currency());
    m_desc2->setText(base.D2 > Currency() ? QString::number(porcentajeDe(rest, base.D2)) : QString());
    recompute();
}

void dlgCambiarPrecio::calculadora()
{
    if (!m_keypad) {
        ui::msgBox(this, QStringLiteral("Error 0 (No hay calculadora disponible.)"), ui::Icon::Warning);
        return;
    }
    // A price that cannot be read starts the keypad at 0.
    const Currency start = chosenPrice().value_or(Currency());
    const double value = m_keypad(start.toDouble(), QStringLiteral("Otro precio"));
    if (value < 0)
        return;
    // A number that does not convert to Currency is dropped, leaving the field and the selection
    // as they were.
    const std::optional<Currency> price = Currency::checkedFromDouble(value);
    if (!price)
        return;
    m_precio->setText(textoImporte(*price));
    // Filling the field is not enough, since chosenPrice reads it only while kOtro is selected.
    select(kOtro);
    m_precio->setFocus();
}

int dlgCambiarPrecio::selectedOption() const
{
    for (int i = 0; i < 6; ++i)
        if (m_options[static_cast<size_t>(i)]->isChecked())
            return i;
    return -1;
}

// The explicit recompute covers an option that was already checked, for which setChecked emits no
// toggled signal.
void dlgCambiarPrecio::select(int option)
{
    m_options[static_cast<size_t>(option)]->setChecked(true);
    recompute();
}

void dlgCambiarPrecio::placeMarker(QLabel* marker, int option)
{
    // The marker is taken out of its old cell before it is added again, as it may change rows
    // between one showing and the next. removeWidget only detaches it from the layout; the dialog
    // still owns it.
    m_prices->removeWidget(marker);
    m_prices->addWidget(marker, option, marker == m_markerCliente ? 2 : 3);
}

// Zero and nullopt mean different things to the callers: no option or an empty free field counts
// as a price of 0, while typed text that cannot be converted gives nullopt, which makes accept_
// refuse.
std::optional<Currency> dlgCambiarPrecio::chosenPrice() const
{
    const int option = selectedOption();
    if (option < 0)
        return Currency();
    if (option == kOtro)
        return m_precio->text().trimmed().isEmpty() ? std::optional<Currency>(Currency())
                                                     : core::readTypedNumber(m_precio->text()).toCurrency();
    return precioLista(option);
}

double dlgCambiarPrecio::percentage(const QLineEdit* field) const
{
    const QString text = field->text().trimmed();
    if (text.isEmpty())
        return 0;
    const core::TypedNumber typed = core::readTypedNumber(text);
    // NaN tells unreadable text apart from an empty field, which is simply no discount.
    return typed.ok() ? typed.toDouble() : std::numeric_limits<double>::quiet_NaN();
}

// A rejected percentage is replaced by 0 before recomputing, so the amounts shown match what the
// field now says.
void dlgCambiarPrecio::percentageEdited(QLineEdit* field)
{
    if (!porcentajeValido(percentage(field))) {
        ui::msgBox(this, QStringLiteral("Valor incorrecto."), ui::Icon::Information);
        field->setText(QStringLiteral("0"));
    }
    recompute();
}

void dlgCambiarPrecio::recompute()
{
    const auto price = chosenPrice();
    const double p1 = percentage(m_desc1);
    const double p2 = percentage(m_desc2);
    // For display an invalid percentage counts as 0, so the rest of the amounts can still be
    // shown; accept_ passes the percentages on as typed.
    const auto amounts = price ? calcularCambio({*price, porcentajeValido(p1) ? p1 : 0, porcentajeValido(p2) ? p2 : 0})
                               : std::nullopt;
    if (!amounts) {
        // A price that cannot be read or leaves a negative net: nothing to show.
        for (QLabel* label : {m_lblDesc1, m_lblDesc2, m_subtotal, m_total})
            label->setText(QStringLiteral("0"));
        return;
    }
    m_lblDesc1->setText(textoImporte(amounts->descuento1));
    m_lblDesc2->setText(textoImporte(amounts->descuento2));
    const qint16 decimals = LibraryContext::instance().moneyDecimals();
    // Only the text is rounded. Taxes and total are worked out from the unrounded net, as accept_
    // does, so the total shown and the one handed over come from the same figures.
    m_subtotal->setText(textoImporte(amounts->neto.round(decimals)));
    const tImporteAB taxes = impuestosUnitarios(amounts->neto, m_quote);
    m_total->setText(textoImporte(precioConImpuestos(amounts->neto, taxes).value_or(Currency())));
}

// A check that was set decides alone: its refusal is final and the user manager is not asked.
bool dlgCambiarPrecio::allowed(const QString& code, const QString& prompt) const
{
    if (m_rightCheck)
        return m_rightCheck(code, prompt);
    gatekeep::UserManager* users = LibraryContext::instance().userManager();
    return users && users->CheckItem(code, true, true, prompt);
}

// Reads the widgets again instead of relying on the last display. The result fields are written
// only after the amounts and the rights have passed, so each early return leaves them untouched
// and the dialog open.
void dlgCambiarPrecio::accept_()
{
    const auto price = chosenPrice();
    const double p1 = percentage(m_desc1);
    const double p2 = percentage(m_desc2);
    const auto amounts = price ? calcularCambio({*price, p1, p2}) : std::nullopt;
    if (!amounts) {
        ui::msgBox(this, QStringLiteral("El precio a pagar no puede ser negativo ni quedar sin leer."),
                   ui::Icon::Information);
        return;
    }
    // Picking a list price never asks for this right. It is independent of the discount right
    // below, so a typed price with a discount can ask for both, one after the other.
    if (selectedOption() == kOtro && !m_precioPropio && !allowed(QString::fromLatin1(kRightPrice), {}))
        return;
    // One request covers both discounts, whichever of them is above 0.
    if ((p1 > 0 || p2 > 0) &&
        !allowed(QString::fromLatin1(kRightDiscount), QStringLiteral("Requiere Autorización para aplicar descuento")))
        return;
    NuevoPrecio = *price;
    Descuento1 = amounts->descuento1;
    Descuento2 = amounts->descuento2;
    Total = precioConImpuestos(amounts->neto, impuestosUnitarios(amounts->neto, m_quote)).value_or(Currency());
    finish(true);
}

void dlgCambiarPrecio::tick()
{
    // Running out of time counts as a cancel, so prices typed but not accepted do not reach the
    // result fields.
    if (m_countdown.tick())
        finish(false);
}

void dlgCambiarPrecio::finish(bool accepted)
{
    // Set before accept() or reject(), because those emit signals and end exec(), and a caller
    // reacting to them must already find the outcome here.
    Aceptado = accepted;
    m_timer->stop();
    if (accepted)
        accept();
    else
        reject();
}

// Levels outside 0 to 4, kOtro included, give a price of 0 instead of failing.
Currency dlgCambiarPrecio::precioLista(int level) const
{
    switch (level) {
    case 0: return PrecioLista1;
    case 1: return PrecioLista2;
    case 2: return PrecioLista3;
    case 3: return PrecioLista4;
    case 4: return PrecioLista5;
    default: return Currency();
    }
}

void dlgCambiarPrecio::setPreciosLista(const std::array<Currency, 5>& prices)
{
    PrecioLista1 = prices[0];
    PrecioLista2 = prices[1];
    PrecioLista3 = prices[2];
    PrecioLista4 = prices[3];
    PrecioLista5 = prices[4];
}

} // namespace fingerkit::modif
