#pragma once

#include "controls/fingerkit/DialogCountdown.h"
#include "controls/fingerkit/modif/ChangePrice.h"

#include <QDialog>
#include <QPointer>

#include <array>
#include <functional>

class QGridLayout;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTimer;

namespace widgets { class TouchButton; }

namespace fingerkit::modif {

// "Precios de producto": changes the unit price of one order line. The user
// picks one of the product's five list prices or types another, and may give
// two discount percentages in cascade. The dialog never writes the line: on
// Aceptar it leaves the chosen price and the two discount amounts per unit
// in NuevoPrecio, Descuento1 and Descuento2 for the caller to re-price with.
//
// A typed price on a line without a price of its own needs the right
// "QJ1-20-10-003", any discount "QJ1-20-10-004"; a refused right, or one
// that cannot be checked, leaves the dialog open as it was. The discount
// amounts are always worked out from the price chosen at the moment, and a
// negative net price is refused.
class dlgCambiarPrecio : public QDialog
{
    Q_OBJECT
public:
    // Asks for a right: the code and the text to show when a supervisor's
    // authorisation is asked for. True when granted.
    using RightCheck = std::function<bool(const QString& code, const QString& prompt)>;

    explicit dlgCambiarPrecio(QWidget* parent = nullptr);

    QString CodigoProducto;
    // The product's five list prices, without taxes, for the levels 1 to 5.
    Currency PrecioLista1;
    Currency PrecioLista2;
    Currency PrecioLista3;
    Currency PrecioLista4;
    Currency PrecioLista5;
    // The list price of a level, 0 to 4 for the levels 1 to 5.
    Currency precioLista(int level) const;
    // All five at once, levels 1 to 5.
    void setPreciosLista(const std::array<Currency, 5>& prices);

    bool Aceptado = false;
    Currency NuevoPrecio;
    Currency Descuento1;
    Currency Descuento2;
    Currency Total;

    // The line, the currency code, the consumption centre's price level (1
    // to 5), the customer's price (0 for none), the line's current unit
    // price and its 1-based position. Only kept: the display is built each
    // time the dialog is shown.
    void SetObject(cItemAB* line, const QString& divisa, qint16 nivelCConsumo, Currency precioCliente,
                   Currency precioActual, int posicion);
    // Prices one unit of the line at a net price (the order-entry control's
    // pricing); without it the taxes shown are 0.
    void setPricing(UnitQuote quote) { m_quote = std::move(quote); }
    // The right check; by default the library's user manager, and refused
    // when there is none.
    void setRightCheck(RightCheck check) { m_rightCheck = std::move(check); }
    // The numeric keypad "Calculadora" opens (start value, title → the number
    // entered, or below 0 when cancelled): the number entered becomes the
    // other price. Without one the button says no calculator is there.
    using Keypad = std::function<double(double start, const QString& title)>;
    void setKeypad(Keypad keypad) { m_keypad = std::move(keypad); }

    int ticks() const { return m_countdown.ticks(); }
    qint16 timeoutSeconds() const { return m_countdown.timeoutSeconds(); }

public slots:
    void tick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    static constexpr int kOtro = 5;

    void setUp();
    int selectedOption() const;
    void select(int option);
    void placeMarker(QLabel* marker, int option);
    std::optional<Currency> chosenPrice() const;
    double percentage(const QLineEdit* field) const;
    void percentageEdited(QLineEdit* field);
    void recompute();
    void accept_();
    void calculadora();
    void finish(bool accepted);
    bool allowed(const QString& code, const QString& prompt) const;

    QPointer<cItemAB> m_line;
    QString m_divisa;
    qint16 m_nivel = 1;
    Currency m_precioCliente;
    Currency m_precioActual;
    int m_posicion = 0;
    bool m_precioPropio = false;
    UnitQuote m_quote;
    RightCheck m_rightCheck;
    Keypad m_keypad;

    QGridLayout* m_prices;
    std::array<QRadioButton*, 6> m_options{};
    std::array<QLabel*, 5> m_listPrices{};
    QLineEdit* m_precio;
    QLineEdit* m_desc1;
    QLineEdit* m_desc2;
    QLabel* m_lblDesc1;
    QLabel* m_lblDesc2;
    QLabel* m_subtotal;
    QLabel* m_total;
    QLabel* m_codigo;
    QLabel* m_producto;
    QLabel* m_divisaLabel;
    QLabel* m_markerCliente;
    QLabel* m_markerCConsumo;
    widgets::TouchButton* m_aceptar;
    widgets::TouchButton* m_cancelar;
    widgets::TouchButton* m_calculadora;
    QTimer* m_timer;
    DialogCountdown m_countdown;
};

// The amount as the dialog shows it: only the decimals the value has.
QString textoImporte(Currency value);

} // namespace fingerkit::modif
