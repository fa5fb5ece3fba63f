/*
 * Holds one consumption centre and its linked production centres as loaded entities, and writes
 * the set back as a whole. load() fills the list through link(), the same path a later addition
 * takes, and unlink() shortens it; none of them touches the stored rows. save() then deletes the
 * centre's rows and inserts one for each entity held, inside a transaction. The centre doubles as
 * the state flag: without it key() is 0 and save() has nothing to do.
 */
#include "backoffice/menuworks/CentreLinks.h"

#include "framework/settings/GlobalVar.h"
#include "framework/db/Connection.h"
#include "framework/db/Transaction.h"
#include "framework/entities/Entities.h"

#include <optional>

namespace menuworks {
namespace {

// A row of CConsumo_CProduccion_, stored as every entity row is (its system
// columns filled by the data-object core).
class CentreLink : public entities::Entity
{
public:
    CentreLink() : Entity(table(), nullptr) {}
    static const datacore::EntityTable& table()
    {
        // Described on the first call and shared by every later row.
        static const datacore::EntityTable t = entities::describe(QStringLiteral("CConsumo_CProduccion_"));
        return t;
    }
};

// Picks the most specific text available: the entity's own error, then the connection's last one,
// then the caller's general sentence.
QString failure(const QString& entityError, db::Connection* cnn, const QString& otherwise)
{
    if (!entityError.isEmpty())
        return entityError;
    if (cnn && !cnn->lastErrorText().isEmpty())
        return cnn->lastErrorText();
    return otherwise;
}

} // namespace

ConsumptionCentreLinks::ConsumptionCentreLinks(db::Connection* cnn) : m_cnn(cnn)
{
}

// Defined here, where the entity classes are complete; the header only forward-declares them, and
// unique_ptr needs the full type to delete them.
ConsumptionCentreLinks::~ConsumptionCentreLinks() = default;

bool ConsumptionCentreLinks::load(qint64 key)
{
    m_linked.clear();
    m_error.clear();
    if (!m_centre)
        m_centre = std::make_unique<entities::CConsumo>();
    bool ok = m_centre->LoadFromADOConnection(key, QString(), m_cnn, 3);
    if (!ok)
        m_error = failure(m_centre->lastErrDescrip, m_cnn, QStringLiteral("El centro de consumo ya no existe."));
    std::optional<db::Recordset> rows;
    if (ok) {
        rows = m_cnn->OpenRecordset(QStringLiteral("SELECT ICProduccion FROM CConsumo_CProduccion_ "
                                                   "WHERE IConsumo = ? ORDER BY Sys_PK"),
                                    {key});
        ok = rows.has_value();
        if (!ok)
            m_error = failure(QString(), m_cnn, QString());
    }
    // Stops at the first production centre that cannot be read, and link() has by then left the
    // reason in m_error.
    for (db::Recordset r = ok ? *rows : db::Recordset(); ok && r.hasRow(); r.MoveNext())
        ok = link(r.field(0).asLong());
    if (!ok) {
        // Half a set of links is never stored over the whole one.
        m_centre.reset();
        m_linked.clear();
    }
    return ok;
}

void ConsumptionCentreLinks::adopt(QObject* centre)
{
    auto* handed = qobject_cast<entities::CConsumo*>(centre);
    // Handing back the centre already held must stop here, because reset() with the same pointer
    // would delete it and keep a dangling one.
    if (!handed || handed == m_centre.get())
        return;
    // Detached from its Qt parent so that the unique_ptr is its sole owner; otherwise both would
    // delete it.
    handed->setParent(nullptr);
    m_centre.reset(handed);
}

qint64 ConsumptionCentreLinks::key() const
{
    return m_centre ? m_centre->keyValue() : 0;
}

QString ConsumptionCentreLinks::description() const
{
    return m_centre ? m_centre->text(QStringLiteral("Descripcion")) : QString();
}

entities::CProduccion* ConsumptionCentreLinks::findLinked(qint64 production) const
{
    for (const auto& p : m_linked)
        if (p->keyValue() == production)
            return p.get();
    return nullptr;
}

bool ConsumptionCentreLinks::link(qint64 production)
{
    // Joins the list only after it has loaded, so a failure leaves the links as they were.
    // Duplicates are not filtered: linking key 7 twice holds two entries, and unlink(7) takes away
    // the first.
    auto made = std::make_unique<entities::CProduccion>();
    if (!made->LoadFromADOConnection(production, QString(), m_cnn, 1)) {
        m_error = failure(made->lastErrDescrip, m_cnn, QStringLiteral("El centro de producción ya no existe."));
        return false;
    }
    m_linked.push_back(std::move(made));
    return true;
}

bool ConsumptionCentreLinks::unlink(qint64 production)
{
    for (auto it = m_linked.begin(); it != m_linked.end(); ++it)
        if ((*it)->keyValue() == production) {
            m_linked.erase(it);
            return true;
        }
    return false;
}

bool ConsumptionCentreLinks::save()
{
    m_error.clear();
    if (!m_centre)
        return true;
    if (!m_cnn) {
        m_error = QStringLiteral("No hay conexión con la base de datos.");
        return false;
    }
    {
        db::Transaction tx(*m_cnn);
        bool ok = tx.ok()
                  && m_cnn->Execute(QStringLiteral("DELETE FROM CConsumo_CProduccion_ WHERE IConsumo = ?"), {key()});
        // With 3 and 5 stored and 5 and 7 held, the delete removes both old rows and this loop
        // inserts 5 and 7, in the order held.
        for (const auto& p : m_linked) {
            if (!ok)
                break;
            CentreLink row;
            row.setADOCnn(m_cnn);
            row.AddNew();
            row.set(QStringLiteral("IConsumo"), key());
            row.set(QStringLiteral("ICProduccion"), p->keyValue());
            ok = row.Update();
            if (!ok)
                m_error = row.lastErrDescrip;
        }
        // The change mark is written on the same connection before the commit, so it is stored
        // together with the new links or not at all.
        if (ok && settings::markCatalogueChanged(*m_cnn, &m_error) && tx.commit())
            return true;
    }
    m_error = failure(m_error, m_cnn, QStringLiteral("No se pudieron guardar los centros de producción."));
    return false;
}

} // namespace menuworks
