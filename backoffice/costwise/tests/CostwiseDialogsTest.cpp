// The re-costing dialog and the requirement report, as the back office
// opens them through the service object.
#include "backoffice/costwise/Funciones.h"
#include "backoffice/costwise/tests/CostwiseFixture.h"

#include "framework/db/Connection.h"
#include "framework/testing/ScriptedDialogs.h"
#include "framework/testing/ScriptedMessages.h"
#include "framework/testing/TemporaryFolders.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>

#include <tuple>

namespace {

using costwise::Funciones;
using costwise_testing::CostwiseDbTest;

// Finds a widget by its object name. A missing one is recorded as a failure but still returned as
// null, which is why tap() tests the pointer before using it.
template <typename T = QWidget>
T* child(QDialog& d, const char* name)
{
    T* w = d.findChild<T*>(QLatin1String(name));
    EXPECT_TRUE(w) << name;
    return w;
}

// Clicks a button as a person would. Visibility and enabled state are checked first, so a click
// that could have no effect is reported under the button's name.
void tap(QDialog& d, const char* name)
{
    if (auto* b = child<QPushButton>(d, name)) {
        EXPECT_TRUE(b->isVisible() && b->isEnabled()) << name;
        QTest::mouseClick(b, Qt::LeftButton);
    }
}

// Gives an empty array both for an empty file and for one that cannot be opened, so callers check
// for emptiness before comparing contents.
QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Drives both dialogs through `calcs`, with a scripted handler in the person's place. The handler
// has to be registered before the call that opens the dialog, because that call returns only after
// the dialog has closed; the captured results are complete by then.
class CostwiseDialogsDbTest : public CostwiseDbTest
{
protected:
    // Runs the re-costing dialog: `fill` plays the person before "&Aceptar";
    // answers what lblInfo and the bar showed at each event ("Flan(3/37)@8").
    QStringList recost(const std::function<void(QDialog&)>& fill)
    {
        QStringList shown;
        dialogs.expectDialog(QStringLiteral("dlgRecostear"), [&](QDialog& d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Re valuar recetas"));
            EXPECT_EQ(child<QComboBox>(d, "cmbOpt")->currentText(), QStringLiteral("Último costo"));
            EXPECT_FALSE(child<QProgressBar>(d, "PG")->isVisible());
            EXPECT_FALSE(child<QLabel>(d, "lblInfo")->isVisible());
            // Read once the dialog has shown the event (it lets queued work
            // run to repaint).
            QObject::connect(
                &calcs, &Funciones::ProgressInfo, &d,
                [&shown, &d] {
                    // Runs from the processEvents() call in the dialog's progress(), after the
                    // label and bar took their new values. A direct connection, made earlier than
                    // the dialog's own, would read the previous ones.
                    auto* info = d.findChild<QLabel*>(QStringLiteral("lblInfo"));
                    auto* bar = d.findChild<QProgressBar*>(QStringLiteral("PG"));
                    // Hidden widgets give "<oculto>", so a run that never showed its progress
                    // differs from one with wrong text.
                    shown << (info && info->isVisible() && bar && bar->isVisible()
                                  ? info->text() + QStringLiteral("@%1").arg(bar->value())
                                  : QStringLiteral("<oculto>"));
                },
                Qt::QueuedConnection);
            fill(d);
            // The tap returns only when the whole run is over, since accepting re-costs within the
            // click; the result read next is final.
            tap(d, "cmdAceptar");
            return d.result();
        });
        calcs.DlgReValuarRecetas(&cnn());
        EXPECT_TRUE(dialogs.allConsumed());
        return shown;
    }
    // The report of a sale as the window shows it ("" when none showed).
    QString report(qint64 sale, bool topLevel = false)
    {
        QString text;
        dialogs.expectDialog(QStringLiteral("dlgExplosion"), [&text](QDialog& d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Explosión de insumos"));
            text = child<QTextBrowser>(d, "web")->toPlainText();
            tap(d, "cmdCerrar");
            return d.result();
        });
        // Warehouse 1 is the one that pizzaSale() creates and stocks.
        calcs.dlgExplosion(&cnn(), sale, 1, topLevel);
        return text;
    }

    // The report's file is written below this folder. Being declared before `calcs`, it is set up
    // earlier and removed later than the service object.
    testing_support::TemporaryFolders folders;
    ScriptedDialogs dialogs;
    ScriptedMessages messages;
    Funciones calcs;
};

// Pizza takes 3 A and 1 B. At last cost that is 3 x 1.50 + 4.00 = 8.50, or 4.25 in its currency at
// rate 2; adding 0.50 indirect and 0.25 labour gives 5.00. At average cost it is 3 x 1.40 + 3.00 =
// 7.20, hence 3.60 and 4.35. The greater cost of both materials is the last one, so "El mayor"
// equals the first case.
TEST_F(CostwiseDialogsDbTest, TheDialogOpensOnTheLastCostAndRecostsByTheBasisChosen)
{
    pizza();
    // entry chosen -> CDirecto/CostoUltimo
    const std::tuple<int, const char*> cases[] = {
        {-1, "4.2500/5.0000"}, // as it opens: "Último costo"
        {0, "3.6000/4.3500"},  // "Costo promedio"
        {2, "4.2500/5.0000"},  // "El mayor"
    };
    // The cases share one database and their order matters: the average run changes the amounts in
    // between, so the third has to write 4.2500/5.0000 anew to pass.
    for (const auto& [entry, expected] : cases) {
        const QStringList shown = recost([entry = entry](QDialog& d) {
            if (entry >= 0)
                child<QComboBox>(d, "cmbOpt")->setCurrentIndex(entry);
        });
        // Progress is told with the count of recipes already done, so a single recipe gives one
        // event at 0 of 1.
        EXPECT_EQ(shown, QStringList{QStringLiteral("Pizza(0/1)@0")}) << entry;
        EXPECT_EQ(amounts(30), QLatin1String(expected)) << entry;
        // No message follows: the count is not shown.
        EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(u'/').toStdString();
    }
}

// The count starts at 0, so the fourth recipe shows 3/37 = 8.1, cut to 8, and the last shows 36/37
// = 97.3, cut to 97. The bar does not reach 100 through these events.
TEST_F(CostwiseDialogsDbTest, TheBarAndTheTextFollowTheRunAndTheFourthOf37IsFlan)
{
    currency(1, "MXN", 1);
    product(1, QStringLiteral("Harina"), 1, 1, 1);
    for (int i = 0; i < 37; ++i) {
        // The names carry "<", ">" and "&" to show that the label prints them literally. Keys run
        // from 100 to 136, with Flan at 103.
        product(100 + i, i == 3 ? QStringLiteral("Flan") : QStringLiteral("Receta <%1> & más").arg(i), 2, 1);
        ingredient(100 + i, 1, 1);
    }
    const QStringList shown = recost([](QDialog&) {});
    ASSERT_EQ(shown.size(), 37);
    EXPECT_EQ(shown.at(0), QStringLiteral("Receta <0> & más(0/37)@0"));
    EXPECT_EQ(shown.at(3), QStringLiteral("Flan(3/37)@8"));
    EXPECT_EQ(shown.at(36), QStringLiteral("Receta <36> & más(36/37)@97"));
    // Key 136 is the last recipe. One unit of Harina at cost 1, with no indirect or labour cost,
    // makes both amounts 1.0000.
    EXPECT_EQ(amounts(136), QStringLiteral("1.0000/1.0000"));
}

// Flan is priced in a currency with rate 0, so its cost cannot be converted. It keeps its zero
// amounts while Pizza is still re-costed: one failing recipe does not end the run.
TEST_F(CostwiseDialogsDbTest, RecipesThatCouldNotBeRecostedAreToldBeforeTheDialogCloses)
{
    pizza();
    currency(3, "XXX", 0);
    product(31, QStringLiteral("Flan"), 2, 3);
    ingredient(31, 1, 1);
    // Registered before the run, because the message appears while the dialog is still open.
    messages.expectMessage(ui::Answer::Ok,
                           QStringLiteral("No se pudieron re-valuar 1 recetas. Primera: Flan (el tipo de cambio de su "
                                          "divisa es 0)"));
    recost([](QDialog&) {});
    EXPECT_TRUE(messages.allConsumed());
    EXPECT_EQ(amounts(30), QStringLiteral("4.2500/5.0000"));
    EXPECT_EQ(amounts(31), QStringLiteral("0.0000/0.0000"));
}

TEST_F(CostwiseDialogsDbTest, AcceptWithNoEntryChosenAsksForOneAndCancelRecostsNothing)
{
    pizza();
    dialogs.expectDialog(QStringLiteral("dlgRecostear"), [this](QDialog& d) {
        // No person can empty the list's choice; the dialog still asks for one.
        child<QComboBox>(d, "cmbOpt")->setCurrentIndex(-1);
        messages.expectMessage(ui::Answer::Ok, QStringLiteral("Elija una opción"));
        tap(d, "cmdAceptar");
        // The missing choice is caught before the controls are locked, so the dialog stays open
        // and "&Cancelar" still works.
        EXPECT_TRUE(d.isVisible());
        EXPECT_TRUE(child<QPushButton>(d, "cmdCancelar")->isEnabled());
        tap(d, "cmdCancelar");
        return d.result();
    });
    calcs.DlgReValuarRecetas(&cnn());
    EXPECT_TRUE(messages.allConsumed());
    // pizza() stores no costs for the recipe itself, so zeros mean that nothing was re-costed.
    EXPECT_EQ(amounts(30), QStringLiteral("0.0000/0.0000"));
}

// Four pizzas need 4 x 0.25 = 1 kg of Queso against 0.5 in the warehouse: difference -0.5, at
// 10.00 each -5.00. Harina comes through the dough, 4 x 0.5 x 0.6 = 1.2 kg, with none in the
// warehouse: -1.2 at 2.00 is -2.40. The last figure of each row is the total stock.
TEST_F(CostwiseDialogsDbTest, TheReportIsThePageOfTheSaleWrittenToItsFileAndShown)
{
    pizzaSale();
    const QString shown = report(500);
    const QByteArray page = fileBytes(costwise::reportFilePath());
    ASSERT_FALSE(page.isEmpty()) << costwise::reportFilePath().toStdString();
    EXPECT_TRUE(costwise::reportFilePath().startsWith(folders.path()));
    EXPECT_TRUE(page.startsWith("<html>\r\n<Table border='1'>\r\n<tr>\r\n<td>\r\n<b>Codigo</b>\r\n</td>\r\n"));
    // Turns "1|0.5" into adjoining right-aligned cells, so one contains() check covers the
    // figures' values, order and markup together.
    const auto cells = [](const char* values) {
        QByteArray row;
        for (const QByteArray& v : QByteArray(values).split('|'))
            row += "<td>\r\n<p align='right'>" + v + "</p>\r\n</td>\r\n";
        return row;
    };
    EXPECT_TRUE(page.contains("<td>\r\nP1\r\n</td>\r\n<td>\r\nQueso\r\n</td>\r\n<td>\r\nkg\r\n</td>\r\n"
                              + cells("1|0.5|-0.5|10.00|-5.00|50") + "</tr>\r\n"))
        << page.toStdString();
    EXPECT_TRUE(page.contains("<td>\r\nHarina\r\n</td>\r\n<td>\r\nkg\r\n</td>\r\n" + cells("1.2|0|-1.2|2.00|-2.40|20")))
        << page.toStdString();
    EXPECT_TRUE(page.endsWith("</tr>\r\n</Table>\r\n</html>\r\n"));
    EXPECT_TRUE(shown.contains(QStringLiteral("Queso"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("Disponibilidad total")));

    // A second report replaces the first; texts show as typed and an amount
    // below 1 has no digit before its point.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE Producto SET Descripcion = 'Queso <añejo> & fresco', "
                                             "CostoUltimo = 0.5 WHERE Sys_PK = 1")));
    const QString again = report(500);
    const QByteArray second = fileBytes(costwise::reportFilePath());
    EXPECT_TRUE(second.contains("Queso &lt;añejo&gt; &amp; fresco")) << second.toStdString();
    EXPECT_FALSE(second.contains("<td>\r\nQueso\r\n</td>"));
    // The new cost of 0.5 times the difference of -0.5 gives -0.25, written "-.25".
    EXPECT_TRUE(second.contains(cells(".50|-.25"))) << second.toStdString();
    EXPECT_TRUE(again.contains(QStringLiteral("Queso <añejo> & fresco"))) << again.toStdString();

    // "Copiar": the page on the clipboard, as HTML and as text.
    dialogs.expectDialog(QStringLiteral("dlgExplosion"), [](QDialog& d) {
        tap(d, "cmdCopiar");
        tap(d, "cmdCerrar");
        return d.result();
    });
    calcs.dlgExplosion(&cnn(), 500, 1);
    const QMimeData* copied = QApplication::clipboard()->mimeData();
    ASSERT_TRUE(copied);
    // The data has not changed since the second report, so the page is the same byte for byte. The
    // HTML copied has to be the file's own text, not markup regenerated by the browser.
    EXPECT_EQ(copied->html().toUtf8(), second);
    EXPECT_TRUE(copied->text().contains(QStringLiteral("Harina"))) << copied->text().toStdString();
    EXPECT_TRUE(dialogs.allConsumed());
}

// Covers the two ways of getting no report. Refresco has no ingredients, so sale 501 needs no
// materials; later the dough is made to contain the pizza, which closes a loop and makes sale 500
// fail. No dialog is scripted for either.
TEST_F(CostwiseDialogsDbTest, ASaleWithoutIngredientsIsToldAndWritesNoFile)
{
    pizzaSale();
    product(19, QStringLiteral("Refresco"), 4, 1, 8);
    sale(501);
    saleLine(501, 19, 2);
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("No hay productos que requieran materias primas"));
    calcs.dlgExplosion(&cnn(), 501, 1);
    EXPECT_FALSE(QFile::exists(costwise::reportFilePath()));
    // An explosion that fails says why instead, and writes no file either.
    ingredient(41, 40, 1);
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("se contiene a sí misma: Masa → Pizza → Masa"));
    calcs.dlgExplosion(&cnn(), 500, 1);
    EXPECT_FALSE(QFile::exists(costwise::reportFilePath()));
    EXPECT_TRUE(messages.allConsumed());
    EXPECT_TRUE(dialogs.allConsumed());
}

} // namespace
