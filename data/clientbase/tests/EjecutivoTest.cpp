/*
 * Checks that an Ejecutivo behaves as a row of table Agente whose column Sys_Info is reached under
 * two names, Sys_Info and Sys_GUID_Agente. The first test looks at descriptors, lookup, setters
 * and factory creation without a database. The EjecutivoDbTest cases insert agents with plain SQL
 * or save them through the entity, then read the table or the Ejecutivo view back with SQL, so the
 * entity's answers are compared with what is stored. Some descriptors are addressed by position,
 * so the field order checked first underlies the later index lookups.
 */
#include "data/clientbase/Clientbase.h"
#include "data/clientbase/Ejecutivo.h"
#include "framework/core/ObjectFactory.h"
#include "framework/testing/TestDatabase.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QUuid>

#include <memory>

using clientbase::Ejecutivo;

namespace {

// Id128 leaves out braces and hyphens, so the result is 32 hex digits, turned to upper case.
QString newGuid()
{
    return QUuid::createUuid().toString(QUuid::Id128).toUpper();
}

TEST(EjecutivoTest, ItsFieldsStandInThePartsOrderWithTwoOnColumnSysInfo)
{
    Ejecutivo e;
    EXPECT_EQ(e.tbName, "Agente");
    QStringList classFields, tableFields;
    for (const datacore::clsTypeInfo* f : e.cTypeInfo()) {
        classFields << f->ClassField();
        tableFields << f->TableField();
    }
    EXPECT_EQ(classFields, QStringList({"Codigo", "FKUsuario", "Nombre", "Sys_GUID_Agente", "Sys_PK", "Sys_TimeStamp",
                                        "Sys_GUID", "Sys_DTCreated", "Sys_User", "Sys_LastUser", "Sys_Exported",
                                        "Sys_DTExported", "Sys_Info"}));
    EXPECT_EQ(tableFields, QStringList({"Codigo", "UF_IUser", "Nombre", "Sys_Info", "Sys_PK", "Sys_TimeStamp",
                                        "Sys_GUID", "Sys_DTCreated", "Sys_User", "Sys_LastUser", "Sys_Exported",
                                        "Sys_DTExported", "Sys_Info"}));
    // Four own fields take positions 0 to 3 and the nine system fields 4 to 12, so these are the
    // two descriptors on column Sys_Info: the agent identity at 3 and the system field at 12.
    const datacore::clsTypeInfo* agente = e.cTypeInfo().at(3);
    const datacore::clsTypeInfo* ownInfo = e.cTypeInfo().at(12);
    // Both names lead to position 3 in each letter case tried; the descriptor at 12 is reached by
    // position, not by the name Sys_Info.
    for (const char* name : {"Sys_Info", "sYs_InFo", "SYS_INFO", "Sys_GUID_Agente", "sys_guid_agente"})
        EXPECT_EQ(e.FindField(QLatin1String(name)), agente) << name;
    for (const char* name : {"UF_IUser", "uf_iuser", "FKUsuario"})
        EXPECT_EQ(e.FindField(QLatin1String(name)), e.cTypeInfo().at(1)) << name;
    EXPECT_NE(agente, ownInfo);
    EXPECT_EQ(e.cTypeInfo().at(0)->Size(), 10);
    EXPECT_EQ(e.cTypeInfo().at(2)->Size(), 80);
    EXPECT_TRUE(e.cTypeInfo().at(1)->IsRequired());
    EXPECT_FALSE(agente->IsRequired());

    // Sys_Info and Sys_GUID_Agente are one value.
    QSignalSpy changes(&e, &Ejecutivo::OnFieldChange);
    e.setSys_Info(QStringLiteral("Y"));
    EXPECT_EQ(e.Sys_GUID_Agente(), "Y");
    ASSERT_EQ(changes.size(), 1);
    EXPECT_EQ(changes.at(0).at(0).toString(), "Sys_Info");
    e.setSys_GUID_Agente(QStringLiteral("Z"));
    EXPECT_EQ(e.Sys_Info(), "Z");
    // The value went to position 3, and the second descriptor on the column stays empty and
    // unmodified. If it took a value too, one column would have two sources when saved.
    EXPECT_EQ(ownInfo->Value().toString(), "");
    EXPECT_FALSE(ownInfo->IsModified());

    // AddNew clears the Z set above and marks the object for an insert.
    e.AddNew();
    EXPECT_EQ(e.Codigo(), "");
    EXPECT_EQ(e.Nombre(), "");
    EXPECT_EQ(e.Sys_GUID_Agente(), "");
    EXPECT_EQ(e.FKUsuario(), 0);
    EXPECT_EQ(e.CurrentAction(), datacore::AddNew);

    core::ObjectFactory factory;
    clientbase::registerClasses(factory);
    // create hands over a raw QObject, which the unique_ptr owns and frees.
    std::unique_ptr<QObject> byName(factory.create(QStringLiteral("Clientbase.Ejecutivo")));
    EXPECT_NE(qobject_cast<Ejecutivo*>(byName.get()), nullptr);
    EXPECT_EQ(byName->property("Sys_GUID_Agente").toString(), "");
}

class EjecutivoDbTest : public testing_support::DatabaseTest
{
protected:
    // Writes the row with SQL instead of the entity, so the load tests do not depend on Update.
    // The fresh GUID finds the row again and gives its generated key. A null QVariant as info
    // stores NULL.
    qint64 insertAgent(const QString& codigo, const QString& nombre, const QVariant& info)
    {
        const QString guid = newGuid();
        // EXPECT and not ASSERT, because ASSERT returns without a value and cannot stand in a
        // function that returns qint64.
        EXPECT_TRUE(cnn().Execute(
            QStringLiteral("INSERT INTO Agente (Sys_GUID, Codigo, Nombre, Sys_Info) VALUES (?, ?, ?, ?)"),
            {guid, codigo, nombre, info}))
            << cnn().lastErrorText().toStdString();
        return scalar(QStringLiteral("SELECT Sys_PK FROM Agente WHERE Sys_GUID = ?"), {guid}).toLongLong();
    }
};

TEST_F(EjecutivoDbTest, AnAgentRowLoadsAsItsExecutiveWithItsSysInfoInBothNames)
{
    const QString x = newGuid();
    // The quotes in code and name would end an SQL literal if the finders pasted the text into the
    // statement.
    const qint64 key = insertAgent(QStringLiteral("E'01"), QStringLiteral("Ana O'Hara"), x);

    using Loader = std::function<bool(Ejecutivo&, int)>;
    const struct
    {
        const char* name;
        Loader load;
    } loaders[] = {
        {"key", [&](Ejecutivo& e, int level) { return e.LoadFromADOConnection(key, {}, &cnn(), level); }},
        {"code", [&](Ejecutivo& e, int level) { return e.LoadFromADOCByCodigo(QStringLiteral("E'01"), &cnn(), level); }},
        {"name", [&](Ejecutivo& e, int level) {
             return e.LoadFromADOCByNombre(QStringLiteral("Ana O'Hara"), &cnn(), level);
         }},
    };
    // Three ways to load by three levels gives nine runs, each on a fresh object so that no state
    // carries over.
    for (const auto& l : loaders)
        for (const int level : {1, 2, 3}) {
            Ejecutivo e;
            ASSERT_TRUE(l.load(e, level)) << l.name << " " << level;
            EXPECT_EQ(e.Loadstate(), level);
            EXPECT_EQ(e.CurrentAction(), datacore::Edit);
            EXPECT_EQ(e.Sys_PK(), key);
            EXPECT_EQ(e.Codigo(), "E'01");
            EXPECT_EQ(e.Nombre(), "Ana O'Hara");
            // insertAgent leaves UF_IUser out, and the missing user reads as 0.
            EXPECT_EQ(e.FKUsuario(), 0);
            EXPECT_EQ(e.Sys_GUID_Agente(), x);
            EXPECT_EQ(e.Sys_Info(), x);
            const datacore::clsTypeInfo* ownInfo = e.cTypeInfo().at(12);
            EXPECT_EQ(ownInfo->Value().toString(), "");
            EXPECT_FALSE(ownInfo->Loaded());
            EXPECT_FALSE(ownInfo->IsModified());
            EXPECT_TRUE(e.cTypeInfo().at(3)->Loaded());
            // Columns no descriptor names come along.
            EXPECT_NE(e.FindField(QStringLiteral("uf_Capitan")), nullptr);
        }

    Ejecutivo none;
    // The whole text is compared as one code, so the OR part has no effect and no agent matches.
    // The miss leaves the object in AddNew.
    EXPECT_FALSE(none.LoadFromADOCByCodigo(QStringLiteral("E'01' OR '1'='1"), &cnn()));
    EXPECT_EQ(none.CurrentAction(), datacore::AddNew);
}

TEST_F(EjecutivoDbTest, SavingWritesColumnSysInfoOnceWithTheExecutivesValue)
{
    const QString x = newGuid();
    const qint64 key = insertAgent(QStringLiteral("E02"), QStringLiteral("Luis"), x);

    Ejecutivo e;
    ASSERT_TRUE(e.LoadFromADOConnection(key, {}, &cnn()));
    // Unchanged: the save answers True on both engines (MariaDB counts the row matched).
    EXPECT_TRUE(e.Update()) << e.lastErrDescrip.toStdString();
    EXPECT_EQ(scalar("SELECT Sys_Info FROM Agente WHERE Sys_PK = ?", {key}).toString(), x);
    // FKUsuario reads 0 but is stored as NULL, not as a key 0.
    EXPECT_TRUE(scalar("SELECT UF_IUser FROM Agente WHERE Sys_PK = ?", {key}).isNull());

    QSignalSpy changes(&e, &Ejecutivo::OnFieldChange);
    e.setSys_Info(QStringLiteral("Y"));
    ASSERT_EQ(changes.size(), 1);
    EXPECT_EQ(changes.at(0).at(0).toString(), "Sys_Info");
    // The event carries the field name, the old value and the new one, in that order.
    EXPECT_EQ(changes.at(0).at(1).toString(), x);
    EXPECT_EQ(changes.at(0).at(2).toString(), "Y");
    ASSERT_TRUE(e.Update()) << e.lastErrDescrip.toStdString();
    EXPECT_EQ(scalar("SELECT Sys_Info FROM Agente WHERE Sys_PK = ?", {key}).toString(), "Y");

    // A new executive is a new agent row, its identity in Sys_Info; its user
    // key 0 names no user.
    Ejecutivo nuevo;
    nuevo.setADOCnn(&cnn());
    nuevo.AddNew();
    nuevo.setCodigo(QStringLiteral("E03"));
    nuevo.setNombre(QStringLiteral("Marta"));
    const QString agentGuid = newGuid();
    nuevo.setSys_GUID_Agente(agentGuid);
    ASSERT_TRUE(nuevo.Update()) << nuevo.lastErrDescrip.toStdString();
    EXPECT_EQ(scalar("SELECT Sys_Info FROM Agente WHERE Sys_PK = ?", {nuevo.Sys_PK()}).toString(), agentGuid);
    EXPECT_TRUE(scalar("SELECT UF_IUser FROM Agente WHERE Sys_PK = ?", {nuevo.Sys_PK()}).isNull());
    EXPECT_EQ(scalar("SELECT Codigo FROM Agente WHERE Sys_PK = ?", {nuevo.Sys_PK()}).toString(), "E03");

    // A name too long for the executive is refused with a text, never cut.
    nuevo.setNombre(QString(81, QLatin1Char('n')));
    // 81 characters against the size of 80 checked on the Nombre descriptor. The refusal leaves
    // the stored name untouched, as the query below shows.
    EXPECT_FALSE(nuevo.Update());
    EXPECT_FALSE(nuevo.lastErrDescrip.isEmpty());
    EXPECT_EQ(scalar("SELECT Nombre FROM Agente WHERE Sys_PK = ?", {nuevo.Sys_PK()}).toString(), "Marta");

    // Deleting an executive deletes the agent.
    const qint64 agents = count("Agente");
    ASSERT_TRUE(nuevo.Delete());
    EXPECT_EQ(count("Agente"), agents - 1);
    EXPECT_EQ(nuevo.Sys_PK(), 0);
}

TEST_F(EjecutivoDbTest, TheViewListsEveryAgentOnceUnderItsOwnKeyWithItsIdentity)
{
    const QString x = newGuid();
    const qint64 withInfo = insertAgent(QStringLiteral("E10"), QStringLiteral("Con"), x);
    const qint64 withoutInfo = insertAgent(QStringLiteral("E11"), QStringLiteral("Sin"), QVariant());
    // The two counts work together: equal totals alone could hide one agent listed twice and
    // another missing, while the distinct keys rule that out.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM Ejecutivo").toLongLong(), count("Agente"));
    EXPECT_EQ(scalar("SELECT COUNT(DISTINCT Sys_PK) FROM Ejecutivo").toLongLong(), count("Agente"));
    EXPECT_EQ(scalar("SELECT Sys_GUID_Agente FROM Ejecutivo WHERE Sys_PK = ?", {withInfo}).toString(), x);
    // An agent whose Sys_Info is still empty is known by its own GUID, so
    // that no second executive is made for it.
    EXPECT_EQ(scalar("SELECT Sys_GUID_Agente FROM Ejecutivo WHERE Sys_PK = ?", {withoutInfo}).toString(),
              scalar("SELECT Sys_GUID FROM Agente WHERE Sys_PK = ?", {withoutInfo}).toString());

    // A key picked from the view loads that agent.
    const qint64 picked = scalar("SELECT Sys_PK FROM Ejecutivo WHERE Sys_GUID_Agente = ?", {x}).toLongLong();
    Ejecutivo e;
    ASSERT_TRUE(e.LoadFromADOConnection(picked, {}, &cnn()));
    EXPECT_EQ(e.Codigo(), "E10");
    EXPECT_EQ(e.Sys_GUID_Agente(), x);
    EXPECT_EQ(e.Nombre(), scalar("SELECT Nombre FROM Ejecutivo WHERE Sys_PK = ?", {picked}).toString());
}

} // namespace
