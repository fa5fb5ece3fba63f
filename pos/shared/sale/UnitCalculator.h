#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace db { class Connection; }

namespace pos {

// A product's units of measure: unit 1 is the base unit, units 2 to 5 hold
// how many base units one of them is. Converts a quantity in any of them
// into base units.
class UnitCalculator
{
public:
    // Loads the product; false when there is none with that key.
    bool load(db::Connection* connection, qint64 product);
    bool loaded() const { return m_loaded; }

    const QString& code() const { return m_code; }
    const QString& description() const { return m_description; }
    // The names of units 1 to 5 (empty before a load).
    const QStringList& units() const { return m_units; }

    // 1 for unit 1, the product's factor for units 2 to 5, 0 for anything
    // else (no unit chosen).
    double factor(int unit) const;
    // The quantity in base units, rounded to 6 decimals (a half to the even
    // neighbour); nothing when the product does not fit a number.
    std::optional<double> convert(double quantity, int unit) const;

    // " X " and the factor.
    static QString factorText(double factor);
    // The converted quantity with four decimals and no digit before the
    // point when the whole part is 0 ("24.0000", ".5000", "-.2500").
    static QString quantityText(double value);

private:
    bool m_loaded = false;
    QString m_code;
    QString m_description;
    QStringList m_units;
    double m_factors[5] = {1, 0, 0, 0, 0};
};

} // namespace pos
