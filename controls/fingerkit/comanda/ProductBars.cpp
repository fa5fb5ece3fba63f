/*
 * Builds the SQL behind the button bars, runs it and prepares the captions. A key from
 * productionCentreRows serves as kCProd in lineRows and productRows, and a key from lineRows as
 * kLinea in productRows, so the reserved keys must keep the same meaning across these functions.
 * The queries go through open, which makes a closed connection look like a failed query: the row
 * functions pass that on as nullopt, while CentreFilter answers false and stays undecided.
 */
#include "controls/fingerkit/comanda/ProductBars.h"

#include "framework/core/Vb.h"
#include "framework/db/Connection.h"

namespace fingerkit::bars {

namespace {

std::optional<db::Recordset> open(db::Connection* connection, const QString& sql, const QVariantList& values)
{
    // Callers need no connection check of their own: a null or closed connection gives the same
    // nullopt that they already handle.
    if (!connection || !connection->isOpen())
        return std::nullopt;
    return connection->OpenRecordset(sql, values);
}

// The product classes of a production-centre key below 1.
QString classCondition(const QString& column, qint32 kCProd)
{
    // The column name is spliced into the SQL, so it must be a fixed name from the code and never
    // input. Any negative key selects class 4 alone, and 0 selects the range 2 to 4.
    return kCProd < 0 ? column + QStringLiteral(" = 4")
                      : column + QStringLiteral(" >= 2 AND ") + column + QStringLiteral(" <= 4");
}

} // namespace

bool CentreFilter::FiltroElementosPorCentroConsumo(db::Connection* connection, qint32 consumptionCentre)
{
    // The remembered answer must be dropped before it is looked at, or a new centre would get the
    // previous centre's answer.
    if (consumptionCentre != m_centre) {
        m_centre = consumptionCentre;
        m_state = Unknown;
    }
    if (m_state != Unknown)
        return m_state == On;
    const auto rows =
        open(connection, QStringLiteral("SELECT uf_grupoprod FROM CConsumo WHERE Sys_PK = ?"), {consumptionCentre});
    // Leaves before m_state is written, so the next call queries again. After a false answer,
    // state() tells a failed lookup (Unknown) from a centre without a product group (Off).
    if (!rows || !rows->hasRow())
        return false;
    m_state = rows->field(0).isNull() ? Off : On;
    return m_state == On;
}

std::optional<QList<QVariantList>> productionCentreRows(db::Connection* connection, qint32 consumptionCentre)
{
    const auto rows = open(connection,
                           QStringLiteral("SELECT CProduccion.Sys_PK, CProduccion.Descripcion FROM CProduccion "
                                          "INNER JOIN CConsumo_CProduccion_ "
                                          "ON CProduccion.Sys_PK = CConsumo_CProduccion_.ICProduccion "
                                          "WHERE CConsumo_CProduccion_.IConsumo = ? "
                                          "ORDER BY CProduccion.Codigo, CProduccion.Sys_PK"),
                           {consumptionCentre});
    if (!rows)
        return std::nullopt;
    QList<QVariantList> result{{kAnyCentre, QString::fromUtf8("Cualquier centro de producción")}};
    // The loop walks a copy because rows is const and MoveNext changes the recordset's position.
    for (db::Recordset r = *rows; r.hasRow(); r.MoveNext())
        result << QVariantList{r.field(0).asLong(), r.field(1).asString()};
    result << QVariantList{kArticles, QString::fromUtf8("Artículos o servicios")};
    return result;
}

std::optional<QList<QVariantList>> lineRows(db::Connection* connection, qint32 consumptionCentre, qint32 kCProd,
                                            bool filter)
{
    QString sql;
    QVariantList values;
    if (kCProd > 0) {
        sql = QStringLiteral("SELECT q.Sys_PK, q.Descripcion, q.Color FROM qLineasXCProd q");
        // The join alone would repeat a line for each consumption centre that lists it; the uf_icc
        // condition added below keeps the rows of one centre.
        if (filter)
            sql += QStringLiteral(" INNER JOIN ut_cc_linea ON q.Sys_PK = ut_cc_linea.uf_ilinea");
        sql += QStringLiteral(" WHERE q.Visible <> 0 AND q.ICProduccion = ?");
        // Values are bound by position, so they must be appended in the order of their question
        // marks: the production centre first, then the consumption centre.
        values << kCProd;
        if (filter) {
            sql += QStringLiteral(" AND ut_cc_linea.uf_icc = ?");
            values << consumptionCentre;
        }
        // Sys_PK settles the order of lines that share a code, which would otherwise be left to
        // the database engine.
        sql += QStringLiteral(" ORDER BY q.Codigo, q.Sys_PK");
    } else {
        sql = QStringLiteral("SELECT Linea.Sys_PK, Linea.Descripcion, Linea.Color FROM Linea");
        if (filter)
            sql += QStringLiteral(" INNER JOIN ut_cc_linea ON Linea.Sys_PK = ut_cc_linea.uf_ilinea");
        sql += QStringLiteral(" WHERE Linea.Visible <> 0 AND ") + classCondition(QStringLiteral("Linea.Clase"), kCProd);
        if (filter) {
            sql += QStringLiteral(" AND ut_cc_linea.uf_icc = ?");
            values << consumptionCentre;
        }
        sql += QStringLiteral(" ORDER BY Linea.Codigo, Linea.Sys_PK");
    }
    const auto rows = open(connection, sql, values);
    if (!rows)
        return std::nullopt;
    QList<QVariantList> result{{kAllLines, QStringLiteral("Todas las líneas"), kWhite}};
    for (db::Recordset r = *rows; r.hasRow(); r.MoveNext()) {
        const qint64 colour = r.field(2).asLong();
        // A colour of 0 or less counts as not set, so a line cannot have black (0) as its own
        // colour.
        result << QVariantList{r.field(0).asLong(), r.field(1).asString(), colour > 0 ? colour : kWhite};
    }
    return result;
}

std::optional<db::Recordset> productRows(db::Connection* connection, qint32 consumptionCentre, qint32 kLinea,
                                         qint32 kCProd, bool filter)
{
    // Only the view's own columns are selected, so the joins of the filter do not shift the column
    // positions. One arg call replaces every %1 in its text.
    const QString view = kCProd > 0 ? QStringLiteral("qProdTlvnXCProd") : QStringLiteral("qProdTlvn");
    QString sql = QStringLiteral("SELECT %1.* FROM %1").arg(view);
    QVariantList values;
    if (filter)
        sql += QStringLiteral(" INNER JOIN GrupoProductos_Producto_ ON %1.Sys_PK = GrupoProductos_Producto_.IProductos"
                              " INNER JOIN CConsumo ON GrupoProductos_Producto_.IGrupos = CConsumo.uf_grupoprod")
                   .arg(view);
    if (kCProd > 0) {
        sql += QStringLiteral(" WHERE %1.ICentrosProduccion = ?").arg(view);
        values << kCProd;
    } else {
        sql += QStringLiteral(" WHERE ") + classCondition(view + QStringLiteral(".IClase"), kCProd);
    }
    if (kLinea != 0) {
        sql += QStringLiteral(" AND %1.ILinea = ?").arg(view);
        values << kLinea;
    }
    if (filter) {
        sql += QStringLiteral(" AND CConsumo.Sys_PK = ?");
        values << consumptionCentre;
    }
    sql += QStringLiteral(" ORDER BY %1.Sys_PK").arg(view);
    return open(connection, sql, values);
}

QString productCaption(const QString& description, std::optional<Currency> price)
{
    QString caption = description.size() > 27 ? description.left(27) : description;
    // A price of 0 is still printed; only an absent price leaves the caption without its second
    // line.
    if (price)
        caption += QLatin1Char('\r') + vb::Format(QVariant::fromValue(*price), QStringLiteral("$ #.00"));
    return caption;
}

QString totalCaption(Currency total)
{
    // The comma in the pattern groups thousands, which the pattern in productCaption does not:
    // 1234.5 reads "$ 1,234.50".
    return vb::Format(QVariant::fromValue(total), QStringLiteral("$ #,#.00"));
}

} // namespace fingerkit::bars
