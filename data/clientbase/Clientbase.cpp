/*
 * Holds what the CRM entities share: the constant lists of the root object, the clock behind their
 * starting dates, the loading of a collection element by key or GUID, and the registration of
 * classes by name. The clock is shared by the whole process: setEntityClock replaces it,
 * entityToday reads it, and startOnToday stamps fields through entityToday. Registration pairs
 * names with functions that build the objects later, so a name must match the class ID that a
 * reference field gives.
 */
#include "data/clientbase/Clientbase.h"

#include "data/clientbase/Categories.h"
#include "data/clientbase/Ejecutivo.h"
#include "framework/entities/Geography.h"
#include "data/clientbase/GroupLinks.h"
#include "data/clientbase/Groups.h"
#include "data/clientbase/Notes.h"
#include "data/clientbase/Metadata.h"
#include "data/clientbase/Parties.h"
#include "data/clientbase/PartyReferences.h"
#include "data/clientbase/Projects.h"
#include "data/clientbase/Relations.h"
#include "framework/datacore/Registration.h"
#include "framework/core/ObjectFactory.h"

#include <QStringList>

namespace clientbase {

namespace {

// An empty function stands for the system clock, which entityToday falls back to. As a static
// inside a function it is built on first use, whatever order other statics start in.
std::function<QDateTime()>& entityClock()
{
    static std::function<QDateTime()> clock;
    return clock;
}

QList<ItemConst> items(std::initializer_list<std::pair<int, const char*>> entries)
{
    QList<ItemConst> list;
    // The names are decoded as UTF-8 because one of them, cAños, holds a letter outside ASCII.
    for (const auto& [id, name] : entries)
        list.append(ItemConst{id, QString::fromUtf8(name)});
    return list;
}

} // namespace

Clientbase::Clientbase(QObject* parent) : DataRoot(parent)
{
    m_clsValidaciones = items({{0, "cDatoSimple"}, {1, "cTablaComulmna"}, {2, "cScript"}});
    m_edoCivil = items({{0, "cSoltero"}, {1, "cCasado"}, {2, "cDivorciado"}, {3, "cViudo"}, {4, "cUnionLibre"}});
    m_responsabilidad = items({{0, "cIndeterminada"}, {1, "cNosotros"}, {2, "cOrganizacion"}, {3, "cPersona"}});
    // IDs are not positions: 99 is the third entry here, so find scans for the ID instead of
    // indexing.
    m_sexo = items({{0, "cMasculino"}, {1, "cFemenino"}, {99, "cIndeterminado"}});
    m_tiempo = items({{0, "cSegundos"}, {1, "cMinutos"}, {2, "cDias"}, {3, "cSemanas"}, {4, "cMeses"},
                      {5, "cAños"}, {99, "cIndeterminado"}});
    m_relacion = items({{0, "cPersonaPersona"}, {1, "cPersonaOrganizacion"}, {2, "cOrganizacionOrganizacion"}});
    m_prioridades = items({{0, "cNinguna"}, {1, "cBaja"}, {2, "cMedia"}, {3, "cAlta"}, {4, "cCritica"}});
}

ItemConst Clientbase::find(const QList<ItemConst>& list, int id)
{
    for (const ItemConst& item : list)
        if (item.ID == id)
            return item;
    return {};
}

void setEntityClock(std::function<QDateTime()> clock)
{
    entityClock() = std::move(clock);
}

QDateTime entityToday()
{
    const QDateTime now = entityClock() ? entityClock()() : QDateTime::currentDateTime();
    // Only the date is kept, taken as local time: a clock at 17:42 on 5 March gives 5 March 00:00.
    return QDateTime(now.date(), QTime(0, 0));
}

void startOnToday(datacore::DataObject& entity, std::initializer_list<const char*> fields)
{
    // The names are copied because the array behind an initializer_list may be gone once the call
    // returns, while stamp runs again at later deletes.
    const QStringList names = [&fields] {
        QStringList out;
        for (const char* name : fields)
            out << QLatin1String(name);
        return out;
    }();
    const auto stamp = [&entity, names] {
        const QDateTime today = entityToday();
        for (const QString& name : names)
            if (datacore::clsTypeInfo* f = entity.FindField(name)) {
                f->setDefaultVal(today);
                f->setValue(today);
                // Marked empty last, so that setting the value just above cannot leave the field
                // counted as filled.
                f->setIsEmpty(true);
            }
    };
    stamp();
    // The entity is also the context object, so the connection ends with it and the captured
    // reference is not used afterwards.
    QObject::connect(&entity, &datacore::DataObject::AfterDelete, &entity, stamp);
}

bool LoadElementByID(datacore::DataObject& element, const QVariant& ID, db::Connection* cnn)
{
    // The type of the variant decides, not its content: the text "42" is looked up as a GUID, not
    // as key 42.
    switch (ID.typeId()) {
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
        return ID.toLongLong() != 0 && element.LoadFromADOConnection(ID.toLongLong(), QString(), cnn, 1);
    case QMetaType::QString:
        return !ID.toString().isEmpty() && element.LoadFromADOConnection(0, ID.toString(), cnn, 1);
    default:
        return false;
    }
}

bool FindHandingBackConnection(datacore::DataObject& entity, db::Connection** Cnn,
                               const std::function<bool(db::Connection*)>& find)
{
    db::Connection* given = Cnn ? *Cnn : nullptr;
    // Asked before the search, because find may leave the entity holding a connection. The
    // hand-back below happens whether or not a row was found.
    const bool hadOwn = entity.ADOCnn() != nullptr;
    const bool found = find(given);
    if (Cnn && !given && !hadOwn)
        *Cnn = entity.ADOCnn();
    return found;
}

void registerClasses(core::ObjectFactory& factory)
{
    datacore::registerClasses(factory);
    // The function builds its object without a parent, and only when the factory calls it.
    factory.registerFactory(QStringLiteral("Clientbase.Clientbase"), [] { return new Clientbase; });
    factory.registerFactory(QStringLiteral("Clientbase.Pais"), [] { return new Pais; });
    factory.registerFactory(QStringLiteral("Clientbase.EdoProv"), [] { return new EdoProv; });
    factory.registerFactory(QStringLiteral("Clientbase.Ciudad"), [] { return new Ciudad; });
    factory.registerFactory(QStringLiteral("Clientbase.CtPersona"), [] { return new CtPersona; });
    factory.registerFactory(QStringLiteral("Clientbase.CtOrganizacion"), [] { return new CtOrganizacion; });
    factory.registerFactory(QStringLiteral("Clientbase.Ejecutivo"), [] { return new Ejecutivo; });
    factory.registerFactory(QStringLiteral("Clientbase.eNotes"), [] { return new eNotes; });
    registerMetadataClasses(factory);
    factory.registerFactory(QStringLiteral("Clientbase.Persona"), [] { return new Persona; });
    factory.registerFactory(QStringLiteral("Clientbase.Organizacion"), [] { return new Organizacion; });
    factory.registerFactory(QStringLiteral("Clientbase.GpPersona"), [] { return new GpPersona; });
    factory.registerFactory(QStringLiteral("Clientbase.GpOrganizacion"), [] { return new GpOrganizacion; });
    factory.registerFactory(QStringLiteral("Clientbase.OrganGpOrganizaMCol"), [] { return new OrganGpOrganizaMCol; });
    factory.registerFactory(QStringLiteral("Clientbase.PersoGpPersona_MCol"), [] { return new PersoGpPersona_MCol; });
    factory.registerFactory(QStringLiteral("Clientbase.GpOrgGpOrganizaMCol"), [] { return new GpOrgGpOrganizaMCol; });
    factory.registerFactory(QStringLiteral("Clientbase.GpPerGpPersona_MCol"), [] { return new GpPerGpPersona_MCol; });
    factory.registerFactory(QStringLiteral("Clientbase.M_Persona"), [] { return new M_Persona; });
    factory.registerFactory(QStringLiteral("Clientbase.M_Organizacion"), [] { return new M_Organizacion; });
    registerProjectClasses(factory);
    registerRelationClasses(factory);
}

} // namespace clientbase
