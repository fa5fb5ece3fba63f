#pragma once

#include "floor/floorlogic/FloorModel.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

namespace db { class Connection; }
namespace gatekeep { class UserManager; }
namespace seatbase { class Seatbase; }

namespace floorlogic {

// Loads the whole floor plan from the database, saves it back as a whole
// and finds a table by its identifier. Both sale programs hold one for the
// whole run, handed their table/zone root (SetObjects); the designer holds
// its own and hands it its user manager (SetUserManagment).
//
// Loading and saving borrow the root: for the length of the call it works on
// the connection given, and it gets its own connection back on every way out.
//
// Saving replaces the stored plan: every table and zone row is deleted and
// the plan inserted again (rows get new keys; accounts name tables by ID).
// It needs the right QJ1-90-21-000 and is all or nothing: it runs in one
// transaction, or on a savepoint of the caller's open transaction, and a
// failure anywhere leaves the plan that was stored before. A failure is
// reported as False with LastErrorCode and LastErrorDescript (-99 with
// "No se pudo guardar la zona" / "No se pudo guardar una mesa" for a row that
// could not be stored, else the database layer's number and text); a refused
// right or a missing connection is False with both cleared. Nothing else
// touches the two error members, and nothing here shows a message (the user
// manager tells a refusal itself).
class FlpLogic : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QObject* YBObj READ YBObjObject WRITE setYBObjObject)
    Q_PROPERTY(QObject* lUM READ lUMObject WRITE setlUMObject)
    Q_PROPERTY(QString LastErrorDescript MEMBER LastErrorDescript)
    Q_PROPERTY(int LastErrorCode MEMBER LastErrorCode)
public:
    static inline const QString SaveRight = QStringLiteral("QJ1-90-21-000");

    explicit FlpLogic(QObject* parent = nullptr);
    ~FlpLogic() override;

    QString LastErrorDescript;
    int LastErrorCode = 0;

    seatbase::Seatbase* YBObj() const;
    gatekeep::UserManager* lUM() const;

    // Keeps the table/zone root. Anything but a Seatbase root is refused:
    // False, and the root held before stays.
    Q_INVOKABLE bool SetObjects(QObject* Seatbase);
    Q_INVOKABLE void SetUserManagment(gatekeep::UserManager* UM);
    // Points the root at no connection and lets it go.
    Q_INVOKABLE void Dispose();

    // A new plan: the zones sorted by ID, each with its tables in the order
    // they were stored. Nothing (nullptr) when the zones cannot be read (no
    // root, no connection, a failed query); a zone whose tables cannot be
    // read comes without tables. A value that does not convert (a Null
    // position, a capacity beyond 16 bits) leaves its member at 0.
    std::unique_ptr<cZonas> LoadFromDB(db::Connection* Cnn);

    // Replaces the stored plan with Col. WithTrans is accepted for the
    // callers' sake: the save is atomic either way (see above).
    Q_INVOKABLE bool SaveToDB(floorlogic::cZonas* Col, db::Connection* Cnn, bool WithTrans = true);

    // Searches a collection of zones (through each zone's tables) or of
    // tables for the first table whose ID, without the blanks around it,
    // equals sID without its leading blanks, ignoring case. Through zones the
    // result carries the zone and the table's position in it; through tables
    // no zone and the position in the list. Anything else (a single zone,
    // nothing) gives the empty result.
    Q_INVOKABLE floorlogic::tpMesaDatos BuscarMesa(const QString& sID, QObject* Col) const;

private:
    QObject* YBObjObject() const;
    void setYBObjObject(QObject* root) { SetObjects(root); }
    QObject* lUMObject() const;
    void setlUMObject(QObject* users);
    bool fail(int code, const QString& text);
    bool failFromConnection(db::Connection& cnn);
    bool insertPlan(const cZonas& plan, db::Connection& cnn);

    QPointer<seatbase::Seatbase> m_root;
    QPointer<gatekeep::UserManager> m_users;
};

} // namespace floorlogic
