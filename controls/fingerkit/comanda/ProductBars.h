#pragma once

#include "framework/core/Currency.h"
#include "framework/db/Recordset.h"

#include <QList>
#include <QString>
#include <QVariantList>
#include <QtGlobal>

#include <optional>

namespace db { class Connection; }

// What the three bars of the order-entry control offer, without any widget:
// production centres, the product lines of a centre and the products of a
// line, read from the database. Keys are bound, never spliced. Every list
// comes in a fixed order (centres and lines by code, products by key) so
// that both engines show the same buttons in the same places.
namespace fingerkit::bars {

// Keys of the production-centre bar besides the real centres.
inline constexpr qint32 kAnyCentre = 0;  // classes 2 to 4, any centre
inline constexpr qint32 kArticles = -1;  // articles and services (class 4)
// The key of "all lines" on the line bar.
inline constexpr qint32 kAllLines = 0;
// The colour of a line button without one of its own (&HFFFFFF).
inline constexpr qint32 kWhite = 0xFFFFFF;

// Whether a consumption centre sells only its product group. Worked out
// for the centre asked about and kept while the same centre is asked
// again; another centre is worked out afresh, never judged by an earlier
// one's answer. A centre without a row, or a query that fails, answers
// false and leaves it unknown, to ask again.
class CentreFilter
{
public:
    enum State { Unknown, On, Off };
    bool FiltroElementosPorCentroConsumo(db::Connection* connection, qint32 consumptionCentre);
    State state() const { return m_state; }

private:
    State m_state = Unknown;
    qint32 m_centre = 0;
};

// (key, caption): "Cualquier centro de producción" (0), the centres that
// serve the consumption centre, "Artículos o servicios" (-1). nullopt when
// the query fails.
std::optional<QList<QVariantList>> productionCentreRows(db::Connection* connection, qint32 consumptionCentre);

// (key, caption, BGR colour): "Todas las líneas" (0, white), then the
// visible lines of the production centre (articles and services for -1,
// classes 2 to 4 for 0), limited with `filter` to the lines listed for the
// consumption centre in ut_cc_linea. nullopt when the query fails.
std::optional<QList<QVariantList>> lineRows(db::Connection* connection, qint32 consumptionCentre, qint32 kCProd,
                                            bool filter);

// The product rows (the columns of qProdTlvn, and for a real centre its
// key after them) of a line (0: all) and a production centre, limited
// with `filter` to the consumption centre's product group. nullopt when
// the query fails.
std::optional<db::Recordset> productRows(db::Connection* connection, qint32 consumptionCentre, qint32 kLinea,
                                         qint32 kCProd, bool filter);

// A product button: the description (its first 27 characters), then, when
// a price is given, a carriage return and the price as "$ #.00".
QString productCaption(const QString& description, std::optional<Currency> price);

// The order total as shown under the lines: "$ #,#.00".
QString totalCaption(Currency total);

} // namespace fingerkit::bars
