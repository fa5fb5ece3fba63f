#include "data/clientbase/Clientbase.h"

#include "data/clientbase/Geography.h"
#include "data/core/Registration.h"
#include "framework/core/ObjectFactory.h"

namespace clientbase {

namespace {

QList<ItemConst> items(std::initializer_list<std::pair<int, const char*>> entries)
{
    QList<ItemConst> list;
    for (const auto& [id, name] : entries)
        list.append(ItemConst{id, QString::fromUtf8(name)});
    return list;
}

} // namespace

Clientbase::Clientbase(QObject* parent) : QObject(parent), m_own(CreateConnection()), m_cnn(m_own.get())
{
    m_clsValidaciones = items({{0, "cDatoSimple"}, {1, "cTablaComulmna"}, {2, "cScript"}});
    m_edoCivil = items({{0, "cSoltero"}, {1, "cCasado"}, {2, "cDivorciado"}, {3, "cViudo"}, {4, "cUnionLibre"}});
    m_responsabilidad = items({{0, "cIndeterminada"}, {1, "cNosotros"}, {2, "cOrganizacion"}, {3, "cPersona"}});
    m_sexo = items({{0, "cMasculino"}, {1, "cFemenino"}, {99, "cIndeterminado"}});
    m_tiempo = items({{0, "cSegundos"}, {1, "cMinutos"}, {2, "cDias"}, {3, "cSemanas"}, {4, "cMeses"},
                      {5, "cAños"}, {99, "cIndeterminado"}});
    m_relacion = items({{0, "cPersonaPersona"}, {1, "cPersonaOrganizacion"}, {2, "cOrganizacionOrganizacion"}});
    m_prioridades = items({{0, "cNinguna"}, {1, "cBaja"}, {2, "cMedia"}, {3, "cAlta"}, {4, "cCritica"}});
}

Clientbase::~Clientbase()
{
    // Only the connection made here is closed; a caller's stays as it is.
    if (m_own && m_own->State() == 1)
        m_own->Close();
}

ItemConst Clientbase::find(const QList<ItemConst>& list, int id)
{
    for (const ItemConst& item : list)
        if (item.ID == id)
            return item;
    return {};
}

std::unique_ptr<db::Connection> Clientbase::CreateConnection()
{
    return std::make_unique<db::Connection>();
}

bool Clientbase::OpenRecordset(std::optional<db::Recordset>& Rst, const QString& source, const QVariantList& values,
                               db::Connection* Cnn, int CursorSide)
{
    Q_UNUSED(CursorSide)
    if (Rst)
        return true;
    if (!Cnn || Cnn->State() != 1)
        return false;
    Rst = Cnn->OpenRecordset(source, values);
    return Rst.has_value();
}

int Clientbase::BeginTrans()
{
    if (!m_cnn || m_cnn->State() != 1)
        return -1;
    const int level = m_cnn->BeginTrans();
    return level > 0 ? level : -1;
}

bool Clientbase::CommitTrans(bool sBegin)
{
    if (!m_cnn || !m_cnn->CommitTrans())
        return false;
    return !sBegin || m_cnn->BeginTrans() > 0;
}

bool Clientbase::RollbackTrans(bool sBegin)
{
    if (!m_cnn || !m_cnn->RollbackTrans())
        return false;
    return !sBegin || m_cnn->BeginTrans() > 0;
}

void registerClasses(core::ObjectFactory& factory)
{
    datacore::registerClasses(factory);
    factory.registerFactory(QStringLiteral("Clientbase.Clientbase"), [] { return new Clientbase; });
    factory.registerFactory(QStringLiteral("Clientbase.Pais"), [] { return new Pais; });
    factory.registerFactory(QStringLiteral("Clientbase.EdoProv"), [] { return new EdoProv; });
    factory.registerFactory(QStringLiteral("Clientbase.Ciudad"), [] { return new Ciudad; });
}

} // namespace clientbase
