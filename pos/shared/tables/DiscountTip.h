#pragma once

#include "framework/core/Currency.h"

#include <QString>
#include <QVariant>
#include <QtGlobal>

#include <optional>

class QObject;

namespace pos { class cAppLogic; }

namespace pos::tableservice {

// The amount of money as the account panel shows it: rounded to the money
// decimals of the sale settings, in their money format (two decimals and no
// mask without a sale logic).
QString dinero(const cAppLogic* logic, const QVariant& amount);

// Whether the user manager grants that right (asked, and remembered, as the
// screen's commands ask); false without a user manager.
bool concedido(QObject* users, const char* right);

// What a typed percentage or discount amount of the frames is taken for.
enum class Revision {
    Aceptado,      // it is worked out
    Incorrecto,    // out of range: "Valor incorrecto."
    MayorAlTotal,  // a discount above the total
    Cortesia,      // the whole total: a courtesy charge is the way
};

// The discount and tip frames of the table screen without a widget: the
// account a frame locked while it is up, the amounts it works on and what a
// typed percentage or amount becomes under the sale settings.
class DescuentoPropina
{
public:
    explicit DescuentoPropina(cAppLogic* logic) : m_logic(logic) {}

    // --- the account ------------------------------------------------------------
    // Locks the account for the frame; false when the sale logic refuses.
    bool bloquear(qint64 saleKey);
    // The account the frame locked (0: none).
    qint64 venta() const { return m_venta; }
    void tomarVenta(qint64 saleKey) { m_venta = saleKey; }
    // The frame is gone: its account is forgotten, and handed back.
    qint64 soltarVenta();
    // Cancel: the account is released, when the frame locked one.
    void liberar();

    // --- discount ---------------------------------------------------------------
    // The total the discount works on, rounded to the money decimals.
    void abrirDescuento(const QVariant& total);
    Currency totalDescuento() const { return m_totalDescuento; }
    // A percentage of the discount box: 0 to 100 is worked out, except 100,
    // which is a courtesy.
    static Revision revisarPorcentajeDescuento(double percentage);
    // A discount amount: up to the total, which is a courtesy.
    Revision revisarDescuento(Currency discount) const;
    // The percentage a discount amount is of the total, under the
    // percentage method, to four decimals.
    double porcentajeDeDescuento(Currency discount) const;

    // --- tip --------------------------------------------------------------------
    // The amounts the tip works on: before taxes (subtotal less both
    // discounts) and after them (the total), rounded to the money decimals.
    void abrirPropina(const QVariant& subtotal, const QVariant& discount1, const QVariant& discount2,
                      const QVariant& total);
    Currency antesImpuestos() const { return m_antesImpuestos; }
    Currency despuesImpuestos() const { return m_despuesImpuestos; }
    // A tip percentage: 0 to 100.
    static Revision revisarPorcentajePropina(double percentage);
    // The tip text of a box: empty is no tip; nothing (with why) for a text
    // that is no amount.
    static std::optional<Currency> importePropina(const QString& text, QString* error);

    // The discount amount a percentage represents of an amount, under the
    // sale settings' percentage method, rounded to the money decimals; 0
    // without a sale logic.
    Currency montoDePorcentaje(Currency base, double percentage) const;
    int decimales() const;

    // While code fills the discount boxes their change handlers wait.
    bool llenando = false;

private:
    cAppLogic* m_logic = nullptr;
    qint64 m_venta = 0;
    Currency m_totalDescuento;
    Currency m_antesImpuestos;
    Currency m_despuesImpuestos;
};

} // namespace pos::tableservice
