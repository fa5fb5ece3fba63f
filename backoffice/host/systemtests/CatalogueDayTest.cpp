// The back office as a manager uses it: the log-in, each catalogue of the
// menu on the sample restaurant, and the floor plan a cashier then works on.
#include "backoffice/host/systemtests/Backoffice.h"

#include "pos/tillfront/TillfrontStart.h"

#include "framework/catalogkit/Browser.h"
#include "framework/catalogkit/QueryBrowser.h"
#include "framework/widgets/DataGrid.h"

#include <QAbstractButton>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QTableView>
#include <QTreeWidget>

namespace {

using system_tests::BackofficeSystemTest;

// The texts of a grid's column, in order.
QStringList columnTexts(const QAbstractItemModel* model, int column)
{
    QStringList texts;
    for (int row = 0; row < model->rowCount(); ++row)
        texts << model->index(row, column).data().toString();
    return texts;
}

// Gives -1 when no header carries the caption. The caller below passes that on unchecked, and an
// index outside the model has no data by Qt's convention, so a renamed column shows up as a failed
// comparison of codes.
int columnNamed(const QAbstractItemModel* model, const QString& caption)
{
    for (int c = 0; c < model->columnCount(); ++c)
        if (model->headerData(c, Qt::Horizontal).toString() == caption)
            return c;
    return -1;
}

TEST_F(BackofficeSystemTest, EachCatalogueOfTheMenuOpensOnTheSampleRows)
{
    QWidget* window = logIn();
    // The window is the parent for the taps and searches that follow, so the test stops here when
    // the log-in gives none.
    ASSERT_TRUE(window);
    snap(QStringLiteral("menu"));

    // The record browsers: title, the codes shown, the rows the database holds.
    const struct
    {
        // Serves three times: as the name of the menu entry to tap, as the name of the snapshot
        // and as the trace text in a failure.
        const char* entry;
        const char* title;
        QStringList codes;
        // A query whose count the browser's rows must match, so the number comes from the database
        // while the codes are fixed here.
        const char* rows;
    } browsers[] = {
        {"mnuLineasArticulos", "Líneas de artículos y servicios", {"BAR"},
         "SELECT COUNT(*) FROM Linea WHERE Clase = 3 OR Clase = 4"},
        {"mnuLineasMateriasPrimas", "Líneas de Materias Primas", {"MP"}, "SELECT COUNT(*) FROM Linea WHERE Clase = 1"},
        {"mnuLineasRecetas", "Líneas de Recetas", {"COC", "EXT"}, "SELECT COUNT(*) FROM Linea WHERE Clase = 2"},
        {"mnuMeseros", "Meseros", {"M01", "M02", "M03"}, "SELECT COUNT(*) FROM Agente"},
        {"mnuCentros", "Centros de producción", {"COC", "BAR"}, "SELECT COUNT(*) FROM CProduccion"},
    };
    for (const auto& b : browsers) {
        SCOPED_TRACE(b.entry);
        // The handler is registered before the tap that opens the dialog. It uses the loop's
        // variables by reference, so it has to run within this turn of the loop.
        dialogs.expectDialog(QStringLiteral("dlgBrowser"), [&](QDialog& d) {
            EXPECT_EQ(d.windowTitle(), QString::fromUtf8(b.title));
            const auto* model = find<widgets::DataGrid>("grdRegistros", &d)->view()->model();
            EXPECT_EQ(model->rowCount(), count(QString::fromLatin1(b.rows)));
            QStringList codes = columnTexts(model, columnNamed(model, QStringLiteral("Código")));
            // Both lists are sorted before they are compared, so the order of the browser's rows
            // is not part of the test: COC, BAR and BAR, COC pass alike.
            codes.sort();
            QStringList expected = b.codes;
            expected.sort();
            EXPECT_EQ(codes, expected);
            snap(QString::fromLatin1(b.entry));
            tap("cmdCerrar", &d);
            return d.result();
        });
        tap(b.entry, window);
        // Fails when the dialog never opened. Without it the expectations inside the handler would
        // be skipped and the turn would pass unnoticed.
        EXPECT_TRUE(dialogs.allConsumed());
    }

    // The products of the first line or group, beside the list of them.
    const struct
    {
        const char* entry;
        QStringList groups;
        // Left empty, the names are not compared and only the number of records is checked.
        QStringList products;
    } productBrowsers[] = {
        {"mnuProductosPorTipo", {"Barra"}, {"Refresco de cola", "Agua embotellada", "Cerveza"}},
        {"mnuProductosPorGrupo", {"Extras", "Guarniciones", "Menú"}, {}},
    };
    for (const auto& p : productBrowsers) {
        SCOPED_TRACE(p.entry);
        tap(p.entry, window);
        auto* groups = find<QListWidget>("lstGrupos", window);
        ASSERT_TRUE(groups);
        QStringList shownGroups;
        for (int i = 0; i < groups->count(); ++i)
            shownGroups << groups->item(i)->text();
        // Unlike the codes above, the groups are compared unsorted, so their order on the screen
        // counts.
        EXPECT_EQ(shownGroups, p.groups);
        auto* browser = find<catalogkit::cQueryBrw>("cQueryBrw", window);
        ASSERT_TRUE(browser);
        EXPECT_EQ(window->property("ActiveForm").value<QObject*>(), browser);
        // The list item keeps the key of its line or group as user data. The key feeds the query
        // for the expected number.
        const qint64 first = groups->item(0)->data(Qt::UserRole).toLongLong();
        // A product names its line in its own row, but belongs to groups through a link table, so
        // each entry needs its own query with the same key.
        const qint64 expected =
            QLatin1String(p.entry) == QLatin1String("mnuProductosPorTipo")
                ? count(QStringLiteral("SELECT COUNT(*) FROM Producto WHERE ILinea = ?"), {first})
                : count(QStringLiteral("SELECT COUNT(*) FROM GrupoProductos_Producto_ WHERE IGrupos = ?"), {first});
        // Keeps an empty first group from passing as 0 equal to 0.
        EXPECT_GT(expected, 0);
        EXPECT_EQ(browser->RecordCount(), expected);
        if (!p.products.isEmpty()) {
            EXPECT_EQ(columnTexts(browser->view()->model(), 2), p.products);
        }
        snap(QString::fromLatin1(p.entry));
    }
}

TEST_F(BackofficeSystemTest, ATableAddedAndSavedOnTheFloorPlanShowsOnTheCashierTableScreen)
{
    QWidget* window = logIn();
    ASSERT_TRUE(window);
    tap("mnuPlano", window);
    QWidget* plan = find("frmPlano");
    ASSERT_TRUE(plan);
    // The sample's plan: its zones under their heading, the first one
    // (by ID) with its tables.
    auto* zones = find<QListWidget>("TP", plan);
    ASSERT_TRUE(zones);
    QStringList listed;
    for (int i = 0; i < zones->count(); ++i)
        listed << zones->item(i)->text();
    // The heading is an item of the list too, so two zones make three texts.
    EXPECT_EQ(listed, (QStringList{QStringLiteral("Zonas"), QStringLiteral("Patio"), QStringLiteral("Salón")}));
    // No zone has been tapped yet: P1 on the paper shows that the first zone's tables are drawn
    // when the plan opens.
    EXPECT_TRUE(button(QStringLiteral("P1"), find("picPaper", plan)));
    dialogs.expectDialog(QStringLiteral("dlgPropMesa"), [this](QDialog& d) {
        type("Text1", QStringLiteral("S9"), &d);
        snap(QStringLiteral("mesa"));
        tap("cmdAceptar", &d);
        return d.result();
    });
    tapCaption(QStringLiteral("Agregar mesa"), plan);
    // The table is on the plan as soon as its dialog is accepted, before anything is saved.
    EXPECT_TRUE(button(QStringLiteral("S9"), find("picPaper", plan)));
    snap(QStringLiteral("plano"));
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("El plano de mesas se guardó."));
    tap("cmdGuardar", plan);
    // The test typed only the name S9. The zone must be the one shown, Patio, and the 4 persons
    // are what a new table gets unasked.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tlvnMesa m JOIN tlvnZona z ON z.Sys_PK = m.IZona "
                                   "WHERE m.ID = ? AND z.ID = ? AND m.Personas = 4"),
                    {QStringLiteral("S9"), QStringLiteral("Patio")}),
              1);
    // Counts the whole table, S9 included, so a save that dropped tables or wrote them twice would
    // fail here.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tlvnMesa")), 13);
    tap("cmdCerrar", plan);
    EXPECT_FALSE(shown("frmPlano"));
    // The back office ends before the cashier program starts, so its windows must not be used from
    // here on. What the cashier sees of S9 has to come from what was saved.
    killProgram();

    // The cashier program on the same workstation: the new table on its
    // zone of the table-service screen.
    startOtherProgram(tillfront::prepareProgram, tillfront::start, QStringLiteral("Ejemplo/admin/admin"));
    QWidget* session = find("frmSesionCaja");
    ASSERT_TRUE(session);
    // The user is chosen in the list first, then the password is typed for that choice.
    tapRow(find<QTreeWidget>("List2", session), 0);
    type("txtPWD", QStringLiteral("admin"), session);
    tap("cmdAceptar", session);
    tap("btnTableService");
    QWidget* tables = find("frmTableService");
    ASSERT_TRUE(tables);
    // The zone is tapped before the search, so S9 is looked for among the tables of Patio, where
    // the back office saved it.
    tapCaption(QStringLiteral("Patio"), tables);
    EXPECT_TRUE(button(QStringLiteral("S9"), find("Flp", tables)));
    snap(QStringLiteral("mesas"));
}

} // namespace
