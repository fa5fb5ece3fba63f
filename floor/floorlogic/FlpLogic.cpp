/*
 * Loads a floor plan from the zone and table rows, saves one by replacing the stored rows, and
 * finds a table by its ID. Loading and saving need the data root given to SetObjects and point it
 * at the caller's connection for the length of the call; saving also needs a user manager that
 * grants the right. A save deletes and inserts within one transaction, committed only after the
 * last row is in. Searching works on the plan in memory and needs none of these.
 */
#include "floor/floorlogic/FlpLogic.h"

#include "data/seatbase/Entities.h"
#include "data/seatbase/Seatbase.h"
#include "framework/core/Vb.h"
#include "framework/db/Connection.h"
#include "framework/db/Transaction.h"
#include "framework/gatekeep/UserManager.h"

#include <limits>
#include <optional>

namespace floorlogic {
namespace {

// Points the root at a connection for the length of a call and gives it
// back the one it had on every way out.
class BorrowedRoot
{
public:
    BorrowedRoot(seatbase::Seatbase& root, db::Connection* cnn) : m_root(&root), m_previous(root.ADOCnn())
    {
        root.setADOCnn(cnn);
    }
    // Both pointers are QPointers: a root destroyed during the call is left alone, and a previous
    // connection destroyed meanwhile is given back as null.
    ~BorrowedRoot()
    {
        if (m_root)
            m_root->setADOCnn(m_previous);
    }
    // A copy would give the connection back a second time, at the wrong moment.
    BorrowedRoot(const BorrowedRoot&) = delete;
    BorrowedRoot& operator=(const BorrowedRoot&) = delete;

private:
    QPointer<seatbase::Seatbase> m_root;
    QPointer<db::Connection> m_previous;
};

// A whole number within the range of T, or nothing for a Null or a value
// that does not convert (fractions round half to even).
template <typename T>
std::optional<T> wholeNumber(const db::Field& field)
{
    if (field.isNull())
        return std::nullopt;
    const QVariant& v = field.Value();
    bool ok = false;
    qint64 n = 0;
    // Fractions and text go through double and are rounded, so 2.5 gives 2 and "3.5" gives 4.
    // Integers are read directly, because a double cannot hold each whole number above 2^53 and
    // would alter very large keys.
    const int type = v.metaType().id();
    if (type == QMetaType::Double || type == QMetaType::Float || type == QMetaType::QString) {
        const double d = v.toDouble(&ok);
        if (ok)
            n = vb::CLng(d);
    } else {
        n = v.toLongLong(&ok);
    }
    // The range is that of the member to be filled: 40000 is accepted for an int but not for a
    // qint16, whose member then keeps its default through readNumber.
    if (!ok || n < std::numeric_limits<T>::min() || n > std::numeric_limits<T>::max())
        return std::nullopt;
    return static_cast<T>(n);
}

template <typename T>
void readNumber(const db::Recordset& rs, const char* column, T& member)
{
    if (const std::optional<T> n = wholeNumber<T>(rs.field(QLatin1String(column))))
        member = *n;
}

void readText(const db::Recordset& rs, const char* column, QString& member)
{
    const db::Field f = rs.field(QLatin1String(column));
    if (!f.isNull())
        member = f.asString();
}

// The zone returned has no parent, so the caller must take it over; LoadFromDB does so by adding
// it to the plan.
cZona* readZone(const db::Recordset& rs)
{
    auto* zona = new cZona;
    zona->setID(rs.field(QStringLiteral("ID")).asString());
    readNumber(rs, "Color", zona->Color);
    // Null, 0 or anything that is no number is "no smoking".
    zona->Fumar = rs.field(QStringLiteral("Fumar")).asBool(false);
    readText(rs, "Notas", zona->Notas);
    readText(rs, "Mesero", zona->Mesero);
    readText(rs, "Archivo", zona->ArchivoImagen);
    readNumber(rs, "Sys_PK", zona->Sys_PK);
    return zona;
}

cMesa* readTable(const db::Recordset& rs)
{
    auto* mesa = new cMesa;
    mesa->setID(rs.field(QStringLiteral("ID")).asString());
    readNumber(rs, "Bandera", mesa->Bandera);
    readText(rs, "Mesero", mesa->Mesero);
    readText(rs, "Notas", mesa->Notas);
    readNumber(rs, "Personas", mesa->Personas);
    readNumber(rs, "Sys_PK", mesa->Sys_PK);
    readNumber(rs, "X", mesa->X);
    readNumber(rs, "Y", mesa->Y);
    readNumber(rs, "H", mesa->H);
    readNumber(rs, "W", mesa->W);
    return mesa;
}

// The search over one list of tables: the 1-based position of the first
// match, 0 for none.
int findIn(const cMesas& mesas, const QString& wanted)
{
    const QList<cMesa*> items = mesas.items();
    for (int i = 0; i < items.size(); ++i)
        if (items.at(i)->ID().trimmed().compare(wanted, Qt::CaseInsensitive) == 0)
            return i + 1;
    return 0;
}

} // namespace

FlpLogic::FlpLogic(QObject* parent) : QObject(parent) {}

FlpLogic::~FlpLogic() = default;

seatbase::Seatbase* FlpLogic::YBObj() const
{
    return m_root.data();
}

gatekeep::UserManager* FlpLogic::lUM() const
{
    return m_users.data();
}

QObject* FlpLogic::YBObjObject() const
{
    return m_root.data();
}

QObject* FlpLogic::lUMObject() const
{
    return m_users.data();
}

void FlpLogic::setlUMObject(QObject* users)
{
    // An object of another type casts to null and so clears the user manager, whereas SetObjects
    // keeps the root it had.
    SetUserManagment(qobject_cast<gatekeep::UserManager*>(users));
}

bool FlpLogic::SetObjects(QObject* Seatbase)
{
    auto* root = qobject_cast<seatbase::Seatbase*>(Seatbase);
    if (!root)
        return false;
    m_root = root;
    return true;
}

void FlpLogic::SetUserManagment(gatekeep::UserManager* UM)
{
    m_users = UM;
}

void FlpLogic::Dispose()
{
    // The root is only detached, not destroyed. Until SetObjects is called again, LoadFromDB
    // returns nullptr and SaveToDB fails.
    if (m_root)
        m_root->setADOCnn(nullptr);
    m_root = nullptr;
}

std::unique_ptr<cZonas> FlpLogic::LoadFromDB(db::Connection* Cnn)
{
    if (!m_root)
        return nullptr;
    seatbase::Seatbase& root = *m_root;
    BorrowedRoot borrowed(root, Cnn);

    std::optional<db::Recordset> zones = seatbase::Seatbase::CreateRecordset();
    // Zones that share an ID (case aside) keep the order they were stored
    // in, the same on every engine.
    if (!root.OpenRecordset(zones, QStringLiteral("SELECT * FROM tlvnZona ORDER BY tlvnZona.ID, tlvnZona.Sys_PK"), {},
                            root.ADOCnn(), 3))
        return nullptr;

    auto plan = std::make_unique<cZonas>();
    for (zones->MoveFirst(); !zones->eof(); zones->MoveNext()) {
        cZona* zona = plan->Add(readZone(*zones));
        std::optional<db::Recordset> tables = seatbase::Seatbase::CreateRecordset();
        if (!root.OpenRecordset(tables,
                                QStringLiteral("SELECT * FROM tlvnMesa WHERE tlvnMesa.IZona = ? ORDER BY tlvnMesa.Sys_PK"),
                                {zones->field(QStringLiteral("Sys_PK")).Value()}, root.ADOCnn(), 3))
            continue;
        for (tables->MoveFirst(); !tables->eof(); tables->MoveNext())
            zona->Mesas()->Add(readTable(*tables));
    }
    return plan;
}

bool FlpLogic::fail(int code, const QString& text)
{
    LastErrorCode = code;
    LastErrorDescript = text;
    return false;
}

bool FlpLogic::failFromConnection(db::Connection& cnn)
{
    // The connection's error is read before the caller's transaction object is destroyed. A number
    // of 0 becomes -1, so that a failure is not reported with the code that means no error.
    const int number = cnn.lastErrorNumber();
    QString text = cnn.lastErrorText();
    if (text.isEmpty())
        text = QStringLiteral("Error de la base de datos al guardar el plano de mesas.");
    return fail(number != 0 ? number : -1, text);
}

bool FlpLogic::SaveToDB(cZonas* Col, db::Connection* Cnn, bool WithTrans)
{
    Q_UNUSED(WithTrans)
    LastErrorCode = 0;
    // Cleared first, so that a refusal for lack of a connection or of the right leaves code 0 and
    // no text, not the error of an earlier save.
    LastErrorDescript.clear();
    // Nobody is asked for a right that could not be used anyway.
    if (!Cnn)
        return false;
    if (!m_root)
        return fail(-99, QStringLiteral("No se ha indicado el objeto de datos de zonas y mesas."));
    if (!Col)
        return fail(-99, QStringLiteral("No se ha indicado el plano que se va a guardar."));
    // A check that cannot run (no user manager) is a refusal.
    if (!m_users || !m_users->CheckItem(SaveRight, true, true, QString()))
        return false;

    // Declared before the transaction and so destroyed after it: the root gets its connection back
    // only once the transaction is over.
    BorrowedRoot borrowed(*m_root, Cnn);
    db::Transaction tx(*Cnn);
    if (!tx.ok())
        return failFromConnection(*Cnn);
    // Tables go first because the database refuses to delete a zone that still has tables.
    if (!Cnn->Execute(QStringLiteral("DELETE FROM tlvnMesa")) || !Cnn->Execute(QStringLiteral("DELETE FROM tlvnZona")))
        return failFromConnection(*Cnn);
    // insertPlan has already set the error code and text.
    if (!insertPlan(*Col, *Cnn))
        return false;
    if (!tx.commit())
        return failFromConnection(*Cnn);
    return true;
}

bool FlpLogic::insertPlan(const cZonas& plan, db::Connection& cnn)
{
    for (const cZona* zona : plan.items()) {
        seatbase::tlvnZona row;
        row.AddNew();
        row.setADOCnn(&cnn);
        row.setID(zona->ID());
        row.setColor(zona->Color);
        row.setFumar(zona->Fumar);
        row.setNotas(zona->Notas);
        row.setMesero(zona->Mesero);
        row.setArchivo(zona->ArchivoImagen);
        if (!row.Update())
            return fail(-99, QStringLiteral("No se pudo guardar la zona"));

        for (const cMesa* mesa : zona->Mesas()->items()) {
            seatbase::tlvnMesa table;
            table.AddNew();
            table.setADOCnn(&cnn);
            // The zone's key exists only after its Update above, so each zone is saved before its
            // tables.
            table.IZona()->SetPrimaryKey(row.Sys_PK());
            table.setBandera(mesa->Bandera);
            table.setID(mesa->ID());
            table.setMesero(mesa->Mesero);
            table.setNotas(mesa->Notas);
            table.setPersonas(mesa->Personas);
            table.setX(mesa->X);
            table.setY(mesa->Y);
            table.setH(mesa->H);
            table.setW(mesa->W);
            if (!table.Update())
                return fail(-99, QStringLiteral("No se pudo guardar una mesa"));
        }
    }
    return true;
}

tpMesaDatos FlpLogic::BuscarMesa(const QString& sID, QObject* Col) const
{
    tpMesaDatos found;
    // Only leading blanks are dropped from the text searched for, so " m1" finds M1 but "M1 " does
    // not.
    QString wanted = sID;
    while (!wanted.isEmpty() && wanted.front().isSpace())
        wanted.remove(0, 1);

    // A null or other object fails both casts and gives the empty result. Among zones the first
    // match in plan order wins, and Idx counts within that zone: with M1 and M2 in the first zone
    // and M3 in the second, "m3" gives the second zone and Idx 1.
    if (const auto* mesas = qobject_cast<const cMesas*>(Col)) {
        if (const int idx = findIn(*mesas, wanted)) {
            found.Mesa = mesas->Item(idx);
            found.Idx = idx;
        }
    } else if (const auto* zonas = qobject_cast<const cZonas*>(Col)) {
        for (cZona* zona : zonas->items()) {
            if (const int idx = findIn(*zona->Mesas(), wanted)) {
                found.Mesa = zona->Mesas()->Item(idx);
                found.Zona = zona;
                found.Idx = idx;
                break;
            }
        }
    }
    return found;
}

} // namespace floorlogic
