#pragma once

#include <QPointer>
#include <QString>

#include <memory>
#include <vector>

class QObject;

namespace db { class Connection; }
namespace entities {
class CConsumo;
class CProduccion;
}

namespace menuworks {

// One consumption centre of the centres dialog's list.
class cColConsumo
{
public:
    QString Descripcion;
    qint64 Sys_PK = 0;
    bool uf_inhabilitado = false;
};

// A consumption centre with the production centres that serve it (the rows
// of CConsumo_CProduccion_ the order-entry control offers for its sales).
// The links change in memory only; save() replaces the stored rows by them
// in one transaction, so that a store that fails keeps the old rows.
class ConsumptionCentreLinks
{
public:
    explicit ConsumptionCentreLinks(db::Connection* cnn);
    ~ConsumptionCentreLinks();
    ConsumptionCentreLinks(const ConsumptionCentreLinks&) = delete;
    ConsumptionCentreLinks& operator=(const ConsumptionCentreLinks&) = delete;

    // Loads the centre and the production centres linked to it, dropping
    // what was held; false with lastError() when either cannot be read,
    // and then nothing is held (and nothing will be stored).
    bool load(qint64 key);
    // The centre, as the catalogue's editors and deletions take it.
    entities::CConsumo* centre() const { return m_centre.get(); }
    // Takes the centre an editor handed back in place of the one held; the
    // links stay. Another kind of object, or none, changes nothing.
    void adopt(QObject* centre);
    qint64 key() const;
    QString description() const;

    int count() const { return int(m_linked.size()); }
    bool isLinked(qint64 production) const { return findLinked(production) != nullptr; }
    // The first linked production centre with that key, or nullptr.
    entities::CProduccion* findLinked(qint64 production) const;
    // Loads the production centre and adds it to the links; false with
    // lastError() when it cannot be read (deleted meanwhile, say).
    bool link(qint64 production);
    // Removes the first link to that key; false when there is none.
    bool unlink(qint64 production);
    // Replaces the stored links of the centre by the ones held; false with
    // lastError() when nothing was stored. True when no centre is held.
    bool save();

    QString lastError() const { return m_error; }

private:
    QPointer<db::Connection> m_cnn;
    std::unique_ptr<entities::CConsumo> m_centre;
    std::vector<std::unique_ptr<entities::CProduccion>> m_linked;
    QString m_error;
};

} // namespace menuworks
