/*
 * Keeps a product's prices, margins, commissions, extra prices and limits in lists and shows them
 * in a grid of touch-sized boxes, one row per list and one column per price level. The lists hold
 * the true values and the boxes only rounded text: setters and calculations write a list and then
 * redraw its row. Typing goes the other way, through edited, which stores the number, works out
 * the linked price or margin where a cost applies, and emits Changed. Lists are brought to their
 * fixed length on the way in, because drawing and editing index them without a check.
 */
#include "framework/widgets/ctrlPrices.h"

#include "framework/widgets/NumberField.h"
#include "framework/widgets/TouchButton.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>

#include <algorithm>
#include <cmath>

namespace widgets {
namespace {

// Both arrays are indexed by Row, so their order must follow that enum. The names also become
// object names: the level is added for a box, and the first three letters are swapped for "lbl"
// for a caption.
const char* const kRowNames[] = {"txtPrecio", "txtUtilidad", "txtComision", "txtPrecioAdicional", "txtLimite"};
const char* const kRowCaptions[] = {"Precio", "Utilidad %", "Comisión", "Precio adicional", "Límite"};

// Works on its own copy, cutting a list that is too long and filling a short one with zero values,
// so three prices handed over for five levels leave levels 4 and 5 at zero.
template <typename T>
QList<T> sized(QList<T> list, int size)
{
    list.resize(size);
    return list;
}

// Anything that would round to zero becomes a plain 0 first: with two decimals the threshold is
// 0.005, so -0.004 shows as "0.00". Infinite and NaN values show as zero too.
QString plain(double value, int decimals)
{
    if (!std::isfinite(value) || std::abs(value) < 0.5 * std::pow(10.0, -decimals))
        value = 0; // never "-0.00"
    return QString::number(value, 'f', decimals);
}

} // namespace

ctrlPrices::ctrlPrices(QWidget* parent)
    : QWidget(parent), m_prices(kLevels), m_margins(kLevels), m_commissions(kLevels), m_extraPrices(kLevels),
      m_limits(kLimits), m_extraValues(kExtraValues), m_grid(new QGridLayout(this)),
      m_extraSwitch(new QCheckBox(QStringLiteral("Se vende como adicional"), this))
{
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setHorizontalSpacing(6);
    m_grid->setVerticalSpacing(4);
    for (int level = 0; level < kLevels; ++level) {
        auto* head = new QLabel(QStringLiteral("Nivel %1").arg(level + 1), this);
        head->setObjectName(QStringLiteral("lblNivel%1").arg(level + 1));
        head->setAlignment(Qt::AlignCenter);
        m_grid->addWidget(head, 0, level + 1);
    }
    // Takes an optional minus, digits, and a point or comma with up to four decimals. An empty box
    // or a lone "-" also passes, so edited can be called with text that is not yet a number.
    auto* numbers = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?\\d*([.,]\\d{0,4})?")), this);
    for (int row = 0; row < RowCount; ++row) {
        auto* caption = new QLabel(QString::fromUtf8(kRowCaptions[row]), this);
        caption->setObjectName(QStringLiteral("lbl") + QString::fromLatin1(kRowNames[row]).mid(3));
        m_rowCaptions << caption;
        m_grid->addWidget(caption, row + 1, 0);
        QList<QLineEdit*> boxes;
        // The first limit lies between levels 1 and 2, so the limit row starts under level 2. Its
        // list index is one less than for other rows: m_limits[0] belongs to txtLimite2.
        const int first = row == LimitRow ? 1 : 0;
        for (int level = first; level < kLevels; ++level) {
            auto* edit = new QLineEdit(this);
            edit->setObjectName(QString::fromLatin1(kRowNames[row]) + QString::number(level + 1));
            edit->setMinimumSize(kTouchSize + 30, kTouchSize);
            edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            edit->setValidator(numbers);
            markNumberBox(edit, row == PriceRow || row == ExtraRow);
            // textEdited fires for typing but not for setText, so redrawing a row from code never
            // comes back into edited.
            connect(edit, &QLineEdit::textEdited, this,
                    [this, row, index = level - first](const QString& text) { edited(Row(row), index, text); });
            m_grid->addWidget(edit, row + 1, level + 1);
            boxes << edit;
        }
        m_boxes << boxes;
    }
    m_extraSwitch->setObjectName(QStringLiteral("chkAdicional"));
    m_extraSwitch->setMinimumHeight(kTouchSize);
    m_grid->addWidget(m_extraSwitch, RowCount + 1, 0, 1, kLevels + 1);
    // setAdicional stores m_extra before it moves the switch, so this handler then finds nothing
    // new and stays silent. Only a change that starts at the switch emits Changed.
    connect(m_extraSwitch, &QCheckBox::toggled, this, [this](bool on) {
        if (on == m_extra)
            return;
        m_extra = on;
        updateRows();
        emit Changed();
    });
    showAll();
    updateRows();
}

QLineEdit* ctrlPrices::box(Row row, int index) const
{
    return m_boxes.value(row).value(index);
}

void ctrlPrices::setPrecios(const QList<Currency>& prices)
{
    m_prices = sized(prices, kLevels);
    showRow(PriceRow);
}

void ctrlPrices::setUtilidades(const QList<double>& margins)
{
    m_margins = sized(margins, kLevels);
    showRow(MarginRow);
}

void ctrlPrices::setComisiones(const QList<double>& commissions)
{
    m_commissions = sized(commissions, kLevels);
    showRow(CommissionRow);
}

void ctrlPrices::setPreciosAdicionales(const QList<Currency>& prices)
{
    m_extraPrices = sized(prices, kLevels);
    showRow(ExtraRow);
}

void ctrlPrices::setLimites(const QList<double>& limits)
{
    m_limits = sized(limits, kLimits);
    showRow(LimitRow);
}

// These values have no boxes, so nothing is redrawn.
void ctrlPrices::setValoresExtra(const QList<double>& values)
{
    m_extraValues = sized(values, kExtraValues);
}

// Only stores the figures; the prices stay as they are until CalcularPrecios is called or a box is
// typed in.
void ctrlPrices::SetCosto(Currency cost, double minimumMargin)
{
    m_cost = cost;
    m_minimumMargin = std::isfinite(minimumMargin) ? minimumMargin : 0;
}

// With a cost of 50, a margin of 10 and a minimum of 20, the minimum wins and the price is 60.
Currency ctrlPrices::PriceFor(Currency cost, double margin, double minimumMargin)
{
    return cost * (1.0 + std::max(margin, minimumMargin) / 100.0);
}

// Overwrites all five prices but leaves the margins alone, even those below the minimum, and does
// not emit Changed.
void ctrlPrices::CalcularPrecios()
{
    if (!m_percentage || m_cost == Currency())
        return;
    for (int level = 0; level < kLevels; ++level)
        m_prices[level] = PriceFor(m_cost, m_margins[level], m_minimumMargin);
    showRow(PriceRow);
}

void ctrlPrices::setAdicional(bool on)
{
    m_extra = on;
    m_extraSwitch->setChecked(on);
    updateRows();
}

void ctrlPrices::setHidecom(bool on)
{
    m_hideCommissions = on;
    updateRows();
}

void ctrlPrices::setHidelim(bool on)
{
    m_hideLimits = on;
    updateRows();
}

void ctrlPrices::SetFormat(int decimals, const QString& format)
{
    // Four decimals is also the most the validator lets a person type.
    m_decimals = std::clamp(decimals, 0, 4);
    m_format = format;
    showAll();
}

void ctrlPrices::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        updateRows();
}

void ctrlPrices::showAll()
{
    for (int row = 0; row < RowCount; ++row)
        showRow(Row(row));
}

// Every list is as long as its row has boxes, five or four for the limits, which keeps the index
// in range.
void ctrlPrices::showRow(Row row)
{
    const QList<QLineEdit*>& boxes = m_boxes[row];
    for (int i = 0; i < boxes.size(); ++i) {
        QString text;
        switch (row) {
        case PriceRow: text = m_prices[i].toString(m_decimals); break;
        case ExtraRow: text = m_extraPrices[i].toString(m_decimals); break;
        case MarginRow: text = plain(m_margins[i], 2); break;
        case CommissionRow: text = plain(m_commissions[i], 2); break;
        case LimitRow: text = plain(m_limits[i], 2); break;
        case RowCount: break;
        }
        boxes[i]->setText(text);
    }
}

// The row being typed in is not redrawn, since that would replace half-typed text; only the linked
// row is.
void ctrlPrices::edited(Row row, int index, const QString& text)
{
    const double value = typedValue(text);
    const bool working = m_percentage && m_cost != Currency();
    switch (row) {
    case PriceRow:
        m_prices[index] = Currency::fromDouble(value);
        if (working) {
            // Rounds the margin to two decimals: a price of 40 on a cost of 30 gives 33.33. The
            // zero-cost test above also keeps this division from dividing by zero.
            m_margins[index] = std::round((m_prices[index] / m_cost - 1.0) * 10000.0) / 100.0;
            showRow(MarginRow);
        }
        break;
    case MarginRow:
        m_margins[index] = value;
        if (working) {
            // The typed margin is kept even when the minimum sets the price.
            m_prices[index] = PriceFor(m_cost, value, m_minimumMargin);
            showRow(PriceRow);
        }
        break;
    case CommissionRow: m_commissions[index] = value; break;
    case ExtraRow: m_extraPrices[index] = Currency::fromDouble(value); break;
    case LimitRow: m_limits[index] = value; break;
    case RowCount: break;
    }
    emit Changed();
}

void ctrlPrices::updateRows()
{
    const auto showRowWidgets = [this](Row row, bool shown) {
        m_rowCaptions[row]->setVisible(shown);
        for (QLineEdit* edit : m_boxes[row])
            edit->setVisible(shown);
    };
    showRowWidgets(CommissionRow, !m_hideCommissions);
    showRowWidgets(LimitRow, !m_hideLimits);
    // The extra prices stay visible when the switch is off; they just cannot be typed.
    for (QLineEdit* edit : m_boxes[ExtraRow])
        edit->setEnabled(m_extra);
}

} // namespace widgets
