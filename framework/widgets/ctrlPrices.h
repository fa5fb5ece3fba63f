#pragma once

#include "framework/core/Currency.h"

#include <QList>
#include <QString>
#include <QWidget>

class QCheckBox;
class QGridLayout;
class QLabel;
class QLineEdit;

namespace widgets {

// The price field of a product that is sold: for each of five price levels
// a price, a margin, a commission and the price it is sold at as an extra,
// the four limits between the levels, four further values kept with the
// product, the extra switch (whether the product may be sold as an extra),
// the percentage-method switch and a cost with a minimum margin.
//
// Lists travel whole, indexed from 0: five elements (four for the limits
// and the further values); prices and extra prices as Currency, the rest as
// doubles. A list handed over is returned exactly as handed until the
// person changes a box: what a box shows is rounded for the eye only.
//
// The price rule: under the percentage method a price is the cost times
// (1 + margin / 100), the margin being at least the minimum margin. Typing
// a margin then works out that level's price from the cost, and typing a
// price works out its margin; without the percentage method (or without a
// cost) prices and margins are independent numbers.
//
// hidecom hides the commission row and hidelim the limit row; the extra
// prices can be typed only while the extra switch is on.
class ctrlPrices : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(bool Adicional READ Adicional WRITE setAdicional NOTIFY Changed)
    Q_PROPERTY(bool MetodoPorcentaje READ MetodoPorcentaje WRITE setMetodoPorcentaje)
    Q_PROPERTY(bool hidecom READ hidecom WRITE setHidecom)
    Q_PROPERTY(bool hidelim READ hidelim WRITE setHidelim)
public:
    static constexpr int kLevels = 5;
    static constexpr int kLimits = 4;
    static constexpr int kExtraValues = 4;

    explicit ctrlPrices(QWidget* parent = nullptr);

    QList<Currency> Precios() const { return m_prices; }
    void setPrecios(const QList<Currency>& prices);
    QList<double> Utilidades() const { return m_margins; }
    void setUtilidades(const QList<double>& margins);
    QList<double> Comisiones() const { return m_commissions; }
    void setComisiones(const QList<double>& commissions);
    QList<Currency> PreciosAdicionales() const { return m_extraPrices; }
    void setPreciosAdicionales(const QList<Currency>& prices);
    QList<double> Limites() const { return m_limits; }
    void setLimites(const QList<double>& limits);
    QList<double> ValoresExtra() const { return m_extraValues; }
    void setValoresExtra(const QList<double>& values);

    // The cost the prices are worked out from and the least margin a price
    // gets from it.
    void SetCosto(Currency cost, double minimumMargin);
    Currency Costo() const { return m_cost; }
    double UtilidadMinima() const { return m_minimumMargin; }
    // Under the percentage method, every price from the cost and its
    // margin; without it (or without a cost) the prices stay as they are.
    Q_INVOKABLE void CalcularPrecios();
    // The price rule for one level (see above).
    static Currency PriceFor(Currency cost, double margin, double minimumMargin);

    bool Adicional() const { return m_extra; }
    void setAdicional(bool on);
    bool MetodoPorcentaje() const { return m_percentage; }
    void setMetodoPorcentaje(bool on) { m_percentage = on; }
    bool hidecom() const { return m_hideCommissions; }
    void setHidecom(bool on);
    bool hidelim() const { return m_hideLimits; }
    void setHidelim(bool on);

    // Decimals and display format of amounts ("$ #,#.00"), in one call.
    void SetFormat(int decimals, const QString& format);
    int decimals() const { return m_decimals; }

signals:
    // The person changed a box or the extra switch.
    void Changed();

protected:
    void changeEvent(QEvent* event) override;

private:
    enum Row { PriceRow, MarginRow, CommissionRow, ExtraRow, LimitRow, RowCount };
    QLineEdit* box(Row row, int level) const;
    void showAll();
    void showRow(Row row);
    void edited(Row row, int level, const QString& text);
    void updateRows();

    QList<Currency> m_prices;
    QList<double> m_margins;
    QList<double> m_commissions;
    QList<Currency> m_extraPrices;
    QList<double> m_limits;
    QList<double> m_extraValues;
    Currency m_cost;
    double m_minimumMargin = 0;
    bool m_extra = false;
    bool m_percentage = false;
    bool m_hideCommissions = false;
    bool m_hideLimits = false;
    int m_decimals = 2;
    QString m_format;

    QGridLayout* m_grid;
    QList<QLabel*> m_rowCaptions;
    QList<QList<QLineEdit*>> m_boxes; // by row, then level (limits: levels 2 to 5)
    QCheckBox* m_extraSwitch;
};

} // namespace widgets
