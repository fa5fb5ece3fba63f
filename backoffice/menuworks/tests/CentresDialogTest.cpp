// The production and consumption centres dialog, opened as the back-office
// host opens it (the catalogue entry class's dlgCProduccionCConsumo) and
// worked by touch; the centres' editors and deletions are the catalogue
// object's own.
#include "backoffice/menuworks/tests/CentresFixture.h"

#include "controls/fingerkit/comanda/ProductBars.h"
#include "framework/testing/ScriptedMessages.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include <functional>

using namespace centres_test;

namespace {

const QString kDialog = QStringLiteral("dlgCProduccionCConsumo");

QListWidget* consumption(QDialog& d) { return d.findChild<QListWidget*>(QStringLiteral("lstCConsumo")); }
QTreeWidget* production(QDialog& d) { return d.findChild<QTreeWidget*>(QStringLiteral("lvwCProduccion")); }
QString shownCentre(QDialog& d) { return d.findChild<QLabel*>(QStringLiteral("lblCC"))->text(); }
QString selectedCentre(QDialog& d)
{
    const QList<QListWidgetItem*> s = consumption(d)->selectedItems();
    return s.isEmpty() ? QString() : s.first()->text();
}

class CentresDialogDbTest : public CentresDbTest
{
protected:
    // Opens the dialog through the entry class; `work` plays the person.
    void open(const std::function<void(QDialog&)>& work)
    {
        ScriptedDialogs dialogs;
        dialogs.expectDialog(kDialog, [work](QDialog& d) {
            work(d);
            return d.result();
        });
        EXPECT_FALSE(cat->dlgCProduccionCConsumo().isValid());
    }

    // The production centres linked to the consumption centre, by key.
    QList<qint64> links(const QString& centre)
    {
        QList<qint64> keys;
        const auto rows = cnn().OpenRecordset(
            QStringLiteral("SELECT l.ICProduccion FROM CConsumo_CProduccion_ l INNER JOIN CConsumo c "
                           "ON c.Sys_PK = l.IConsumo WHERE c.Descripcion = ? ORDER BY l.ICProduccion"),
            {centre});
        EXPECT_TRUE(rows.has_value()) << cnn().lastErrorText().toStdString();
        for (db::Recordset r = rows ? *rows : db::Recordset(); r.hasRow(); r.MoveNext())
            keys << r.field(0).asLong();
        return keys;
    }

    qint64 centreKey(const QString& centre)
    {
        return scalar(QStringLiteral("SELECT Sys_PK FROM CConsumo WHERE Descripcion = ?"), {centre}).toLongLong();
    }

    // A consumption centre added with "Agregar" on the open dialog.
    static void addConsumption(QDialog& d, const QString& name, bool disabled = false)
    {
        ScriptedDialogs editor;
        editor.expectDialog(QStringLiteral("dlgCConsumo"),
                            fillEditor({{"Descripcion", name}, {"Precio", "1"}}, {{"uf_inhabilitado", disabled}}));
        tap(d, "btnAddCC");
    }

    // Adds a consumption centre in a session of its own, closed with "&Cerrar".
    void addConsumptionCentre(const QString& name)
    {
        open([name](QDialog& d) {
            addConsumption(d, name);
            tap(d, "btnClose");
        });
        ASSERT_GT(centreKey(name), 0);
    }

    static void addProduction(QDialog& d, const QString& code, const QString& name)
    {
        ScriptedDialogs editor;
        editor.expectDialog(QStringLiteral("dlgCProduccion"), fillEditor({{"Codigo", code}, {"Descripcion", name}}));
        tap(d, "btnAddCP");
    }

    void renameTable(const char* from, const char* to)
    {
        ASSERT_TRUE(cnn().Execute(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(QLatin1String(from), QLatin1String(to))))
            << cnn().lastErrorText().toStdString();
    }
};

// A disabled centre (ticked "Inhabilitado" in its editor) is shown by name
// with nothing to tick; an enabled one has its production side back. A
// name longer than 60 characters is cut to its first 57 and "...".
TEST_F(CentresDialogDbTest, ACentreShowsItsNameWithItsProductionSideOnlyWhenEnabled)
{
    const QString name60 = QStringLiteral("Salón ") + QString(54, QLatin1Char('A'));
    const QString name61 = QStringLiteral("Salón ") + QString(55, QLatin1Char('B'));
    ASSERT_EQ(name60.size(), 60);
    ASSERT_EQ(name61.size(), 61);
    const struct
    {
        QString centre;
        QString label;
        bool enabled;
        QStringList productionRows;
        QStringList tickedRows;
    } cases[] = {
        {QStringLiteral("Terraza"), QStringLiteral("Terraza"), false, {}, {}},
        {QStringLiteral("Restaurante"), QStringLiteral("Restaurante"), true, {"Barra", "Cocina"}, {"Barra", "Cocina"}},
        {name61, name61.left(57) + QStringLiteral("..."), true, {"Barra", "Cocina"}, {}},
        {QStringLiteral("Terraza"), QStringLiteral("Terraza"), false, {}, {}},
        {name60, name60, true, {"Barra", "Cocina"}, {}},
    };
    open([&](QDialog& d) {
        addConsumption(d, QStringLiteral("Terraza"), true);
        addConsumption(d, name60);
        addConsumption(d, name61);
        EXPECT_EQ(rows(consumption(d)), (QStringList{"Restaurante", name60, name61, "Terraza"}));
        for (const auto& c : cases) {
            ASSERT_TRUE(tapRow(consumption(d), c.centre)) << c.centre.toStdString();
            EXPECT_EQ(shownCentre(d), c.label) << c.centre.toStdString();
            EXPECT_EQ(d.findChild<QTabWidget*>(QStringLiteral("TabControl"))->isEnabled(), c.enabled)
                << c.centre.toStdString();
            EXPECT_EQ(production(d)->isEnabled(), c.enabled) << c.centre.toStdString();
            EXPECT_EQ(rows(production(d)), c.productionRows) << c.centre.toStdString();
            EXPECT_EQ(ticked(production(d)), c.tickedRows) << c.centre.toStdString();
        }
        tap(d, "btnClose");
    });
    EXPECT_EQ(count(QStringLiteral("CConsumo"), QStringLiteral("Descripcion = ? AND uf_inhabilitado <> 0"),
                    {QStringLiteral("Terraza")}),
              1);
    EXPECT_EQ(count(QStringLiteral("CConsumo"), QStringLiteral("uf_inhabilitado = 0")), 3);
}

// Ticks are stored by "&Cerrar" and by selecting another centre, never by
// the close box; the order-entry control then offers exactly the centres
// stored for a sale in that centre.
TEST_F(CentresDialogDbTest, TicksAreStoredByCerrarOrAnotherSelectionAndNotByTheCloseBox)
{
    addConsumptionCentre(QStringLiteral("Terraza"));
    ASSERT_EQ(links(QStringLiteral("Terraza")), QList<qint64>{});
    const struct
    {
        const char* closer;
        QList<qint64> terraza;
    } cases[] = {
        {nullptr, {}},  // the close box
        {"btnClose", {1, 2}},
    };
    for (const auto& c : cases) {
        open([&](QDialog& d) {
            EXPECT_EQ(selectedCentre(d), QStringLiteral("Restaurante"));
            ASSERT_TRUE(tapRow(consumption(d), QStringLiteral("Terraza")));
            EXPECT_EQ(ticked(production(d)), QStringList{});
            ASSERT_TRUE(toggleTick(production(d), QStringLiteral("Cocina")));
            ASSERT_TRUE(toggleTick(production(d), QStringLiteral("Barra")));
            EXPECT_EQ(ticked(production(d)), (QStringList{"Barra", "Cocina"}));
            if (c.closer)
                tap(d, c.closer);
            else
                closeBox(d);
            EXPECT_FALSE(d.isVisible());
        });
        EXPECT_EQ(links(QStringLiteral("Terraza")), c.terraza) << (c.closer ? c.closer : "close box");
        EXPECT_EQ(links(QStringLiteral("Restaurante")), (QList<qint64>{1, 2}));
    }

    // Clearing a tick is stored as soon as another centre is selected.
    open([&](QDialog& d) {
        ASSERT_TRUE(toggleTick(production(d), QStringLiteral("Barra")));
        ASSERT_TRUE(tapRow(consumption(d), QStringLiteral("Terraza")));
        EXPECT_EQ(links(QStringLiteral("Restaurante")), QList<qint64>{1});
        ASSERT_TRUE(tapRow(consumption(d), QStringLiteral("Restaurante")));
        EXPECT_EQ(ticked(production(d)), QStringList{"Cocina"});
        closeBox(d);
    });
    EXPECT_EQ(links(QStringLiteral("Restaurante")), QList<qint64>{1});

    const auto offered = fingerkit::bars::productionCentreRows(&cnn(), qint32(centreKey(QStringLiteral("Terraza"))));
    ASSERT_TRUE(offered.has_value());
    QStringList names;
    for (const QVariantList& row : *offered)
        names << row.value(1).toString();
    EXPECT_EQ(names, (QStringList{"Cualquier centro de producción", "Barra", "Cocina", "Artículos o servicios"}));
}

// A production centre added here comes unticked; ticking it once another
// workstation deleted it is refused with the reason and leaves it unticked.
TEST_F(CentresDialogDbTest, TickingAProductionCentreDeletedMeanwhileIsRefusedAndLeftUnticked)
{
    ScriptedMessages messages;
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("No se pudo agregar el centro de producción seleccionado. "
                                                          "El centro de producción ya no existe."));
    open([&](QDialog& d) {
        addProduction(d, QStringLiteral("POS"), QStringLiteral("Postres"));
        EXPECT_EQ(rows(production(d)), (QStringList{"Barra", "Cocina", "Postres"}));
        EXPECT_EQ(ticked(production(d)), (QStringList{"Barra", "Cocina"}));
        const auto other = database().openAnother();
        ASSERT_TRUE(other->Execute(QStringLiteral("DELETE FROM CProduccion WHERE Codigo = ?"), {QStringLiteral("POS")}));
        ASSERT_TRUE(toggleTick(production(d), QStringLiteral("Postres")));
        EXPECT_EQ(ticked(production(d)), (QStringList{"Barra", "Cocina"}));
        tap(d, "btnClose");
    });
    EXPECT_EQ(links(QStringLiteral("Restaurante")), (QList<qint64>{1, 2}));
}

// After a centre is edited the list is read again and its first centre,
// not the edited one, is on screen.
TEST_F(CentresDialogDbTest, AfterEditingAConsumptionCentreTheListReloadsWithTheFirstSelected)
{
    addConsumptionCentre(QStringLiteral("Barra exterior"));
    open([&](QDialog& d) {
        EXPECT_EQ(selectedCentre(d), QStringLiteral("Barra exterior"));
        ASSERT_TRUE(tapRow(consumption(d), QStringLiteral("Restaurante")));
        ScriptedDialogs editor;
        editor.expectDialog(QStringLiteral("dlgCConsumo"), fillEditor({{"Descripcion", "Terraza norte"}}));
        tap(d, "BtnEditCC");
        EXPECT_EQ(rows(consumption(d)), (QStringList{"Barra exterior", "Terraza norte"}));
        EXPECT_EQ(selectedCentre(d), QStringLiteral("Barra exterior"));
        EXPECT_EQ(shownCentre(d), QStringLiteral("Barra exterior"));
        EXPECT_EQ(ticked(production(d)), QStringList{});
        tap(d, "btnClose");
    });
    EXPECT_EQ(count(QStringLiteral("CConsumo"), QStringLiteral("Sys_PK = 1 AND Descripcion = ?"),
                    {QStringLiteral("Terraza norte")}),
              1);
    EXPECT_EQ(links(QStringLiteral("Terraza norte")), (QList<qint64>{1, 2}));
}

// A production centre is edited from the list, ticked (the linked centre
// itself) or not (by its key); its row shows the new name.
TEST_F(CentresDialogDbTest, AProductionCentreEditedFromTheListShowsItsNewName)
{
    const struct
    {
        const char* centre;
        bool untickFirst;
        const char* newName;
    } cases[] = {
        {"Cocina", false, "Cocina caliente"},
        {"Barra", true, "Barra fría"},
    };
    open([&](QDialog& d) {
        for (const auto& c : cases) {
            if (c.untickFirst)
                ASSERT_TRUE(toggleTick(production(d), QString::fromUtf8(c.centre)));
            else
                ASSERT_TRUE(tapRow(production(d), QString::fromUtf8(c.centre)));
            ScriptedDialogs editor;
            editor.expectDialog(QStringLiteral("dlgCProduccion"), fillEditor({{"Descripcion", QString::fromUtf8(c.newName)}}));
            tap(d, "btnEdit");
        }
        EXPECT_EQ(rows(production(d)), (QStringList{"Barra fría", "Cocina caliente"}));
        EXPECT_EQ(ticked(production(d)), QStringList{"Cocina caliente"});
        tap(d, "btnClose");
    });
    EXPECT_EQ(scalar(QStringLiteral("SELECT Descripcion FROM CProduccion WHERE Sys_PK = 1")).toString(),
              QStringLiteral("Cocina caliente"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT Descripcion FROM CProduccion WHERE Sys_PK = 2")).toString(),
              QStringLiteral("Barra fría"));
    EXPECT_EQ(links(QStringLiteral("Restaurante")), QList<qint64>{1});
}

// "Modificar" and "Eliminar" of either side first want a centre selected.
TEST_F(CentresDialogDbTest, EditingOrDeletingWithoutASelectionAsksForOne)
{
    const struct
    {
        const char* button;
        const char* message;
    } cases[] = {
        {"BtnEditCC", "Seleccione un centro de consumo."},
        {"btnEliminarCC", "Seleccione un centro de consumo."},
        {"btnEdit", "Seleccione un centro de producción"},
        {"btnDelete", "Seleccione un centro de producción"},
    };
    ScriptedMessages messages;
    for (const auto& c : cases)
        messages.expectMessage(ui::Answer::Ok, QString::fromUtf8(c.message));
    open([&](QDialog& d) {
        // The selected centre is cleared as a person does, with Ctrl.
        QListWidget* list = consumption(d);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier,
                          list->visualItemRect(list->item(0)).center());
        ASSERT_EQ(selectedCentre(d), QString());
        EXPECT_TRUE(production(d)->selectedItems().isEmpty());
        for (const auto& c : cases)
            tap(d, c.button);
        tap(d, "btnClose");
    });
    EXPECT_EQ(messages.texts().size(), 4);
    EXPECT_EQ(count(QStringLiteral("CConsumo")), 1);
    EXPECT_EQ(count(QStringLiteral("CProduccion")), 2);
}

// Deleting a production centre asks whether it is really meant (unticking
// only takes it off the centre); No changes nothing, Yes deletes it through
// the catalogue, which asks once more, and takes it off the centre.
TEST_F(CentresDialogDbTest, DeletingAProductionCentreAsksFirst)
{
    const QString question = QStringLiteral(
        "Está acción borrará definitivamente el centro de producción Postres. Si unicamente desea quitarlo del centro "
        "de consumo entonces sólo desmarquelo.\nSeleccione sí para eliminar el centro de producción.");
    const struct
    {
        ui::Answer answer;
        QStringList rowsAfter;
        qint64 postres;
    } cases[] = {
        {ui::Answer::No, {"Barra", "Cocina", "Postres"}, 1},
        {ui::Answer::Yes, {"Barra", "Cocina"}, 0},
    };
    open([&](QDialog& d) { addProduction(d, QStringLiteral("POS"), QStringLiteral("Postres")); closeBox(d); });
    for (const auto& c : cases) {
        ScriptedMessages messages;
        messages.expectMessage(c.answer, question);
        if (c.answer == ui::Answer::Yes)
            messages.expectMessage(ui::Answer::Yes, QStringLiteral("¿Seguro desea eliminar este elemento?"));
        open([&](QDialog& d) {
            // Ticked and stored first, then deleted while ticked.
            if (c.answer == ui::Answer::No)
                ASSERT_TRUE(toggleTick(production(d), QStringLiteral("Postres")));
            else
                ASSERT_TRUE(tapRow(production(d), QStringLiteral("Postres")));
            EXPECT_EQ(ticked(production(d)), (QStringList{"Barra", "Cocina", "Postres"}));
            tap(d, "btnDelete");
            EXPECT_EQ(rows(production(d)), c.rowsAfter);
            tap(d, "btnClose");
        });
        EXPECT_EQ(messages.messagesSeen().value(0).text, question);
        EXPECT_EQ(count(QStringLiteral("CProduccion"), QStringLiteral("Codigo = 'POS'")), c.postres);
        const qint64 key = c.postres ? scalar(QStringLiteral("SELECT Sys_PK FROM CProduccion WHERE Codigo = 'POS'")).toLongLong() : 0;
        EXPECT_EQ(links(QStringLiteral("Restaurante")), c.postres ? (QList<qint64>{1, 2, key}) : (QList<qint64>{1, 2}));
    }
}

// Production centres that cannot be read are told; the centre can then not
// be shown either, and nothing is stored.
TEST_F(CentresDialogDbTest, AProductionListThatCannotLoadIsTold)
{
    renameTable("CProduccion", "CProduccionFuera");
    {
        ScriptedMessages messages;
        messages.expectMessage(ui::Answer::Ok, QStringLiteral("Error al cargar Centros de producción"));
        messages.expectMessage(ui::Answer::Ok, QStringLiteral("Error al cargar centro de consumo. "));
        open([&](QDialog& d) {
            EXPECT_EQ(rows(consumption(d)), QStringList{"Restaurante"});
            EXPECT_EQ(rows(production(d)), QStringList{});
            tap(d, "btnClose");
        });
        EXPECT_EQ(messages.messagesSeen().value(0).icon, ui::Icon::Information);
        EXPECT_EQ(messages.messagesSeen().value(1).icon, ui::Icon::Warning);
    }
    renameTable("CProduccionFuera", "CProduccion");
    EXPECT_EQ(links(QStringLiteral("Restaurante")), (QList<qint64>{1, 2}));
}

// A store of the links that fails is told, with or without ticks left,
// and the stored links stay as they were.
TEST_F(CentresDialogDbTest, AFailedStoreOfTheLinksIsToldWithOrWithoutTicks)
{
    const struct
    {
        QStringList untick;
    } cases[] = {
        {{"Barra"}},
        {{"Barra", "Cocina"}},
    };
    for (const auto& c : cases) {
        ScriptedMessages messages;
        messages.expectMessage(ui::Answer::Ok, QStringLiteral("Error al actualizar centro de consumo Restaurante"));
        open([&](QDialog& d) {
            for (const QString& name : c.untick)
                ASSERT_TRUE(toggleTick(production(d), name));
            renameTable("CConsumo_CProduccion_", "CConsumoFuera");
            tap(d, "btnClose");
        });
        renameTable("CConsumoFuera", "CConsumo_CProduccion_");
        EXPECT_EQ(links(QStringLiteral("Restaurante")), (QList<qint64>{1, 2})) << c.untick.join(',').toStdString();
    }
}

} // namespace
