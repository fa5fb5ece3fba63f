/*
 * Opens the recipe and raw material editors, checks that they fit the available screen and have no
 * layout faults on their visible tabs, and writes a picture of each of those tabs. The tests queue
 * handlers in a ScriptedDialogs object before calling the catalogue; a handler runs while its
 * editor is open, hands it to measure() and then cancels. One test opens stored products by key,
 * the other opens the editors while a product browser is showing.
 */
#include "backoffice/menuworks/tests/ProductEditing.h"

#include "backoffice/menuworks/dlgMatPrima.h"
#include "framework/catalogkit/QueryBrowser.h"
#include "framework/testing/ScreenCheck.h"
#include "framework/widgets/TouchStyle.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QTabWidget>

namespace {

using namespace menuworks_test;

class ProductEditorScreensDbTest : public ProductEditorDbTest
{
protected:
    // The back-office host starts with the suite's touch look, as every program does.
    void SetUp() override
    {
        // The style goes in before the base fixture's setup, so the dialogs opened later are
        // measured with the touch look.
        widgets::installTouchStyle();
        ProductEditorDbTest::SetUp();
    }

    // Every tab of the editor as a person sees it: inside the screen, texts
    // whole, targets a finger wide, nothing overlapping; a picture of each.
    void measure(QDialog& d, const QString& screen)
    {
        // The cast also has to succeed for dlgReceta, so the recipe editor must stay derived from
        // the raw material editor. If it fails, the ASSERT leaves only measure() and the handler
        // still cancels the dialog.
        auto* editor = qobject_cast<menuworks::dlgMatPrima*>(&d);
        ASSERT_NE(editor, nullptr);
        const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
        EXPECT_LE(d.width(), room.width()) << screen.toStdString();
        EXPECT_LE(d.height(), room.height()) << screen.toStdString();
        QTabWidget* tabs = editor->tabs();
        for (int i = 0; i < tabs->count(); ++i) {
            if (!tabs->isTabVisible(i))
                continue;
            tabs->setCurrentIndex(i);
            // Spaces become underscores in the picture name: a tab "Costos y precios" of dlgReceta
            // gives "dlgReceta-Costos_y_precios".
            const QString name = screen + QLatin1Char('-') + tabs->tabText(i).replace(QLatin1Char(' '), QLatin1Char('_'));
            const QStringList faults = testing_support::screenFaults(&d);
            EXPECT_TRUE(faults.isEmpty()) << name.toStdString() << ":\n" << faults.join(QLatin1Char('\n')).toStdString();
            testing_support::writeScreenPicture(&d, QStringLiteral(SUITE_SCREENS_DIR), QStringLiteral("menuworks"), name);
        }
        tabs->setCurrentIndex(0);
    }
};

TEST_F(ProductEditorScreensDbTest, BothEditorsFitTheScreenOnEveryTab)
{
    ScriptedDialogs dialogs;
    dialogs.expectDialog(QStringLiteral("dlgReceta"), [this](QDialog& d) {
        measure(d, QStringLiteral("dlgReceta"));
        cancel(d);
        return d.result();
    });
    EXPECT_EQ(cat->dlgReceta_BySysPK(14), QVariant(false));
    dialogs.expectDialog(QStringLiteral("dlgMatPrima"), [this](QDialog& d) {
        measure(d, QStringLiteral("dlgMatPrima"));
        cancel(d);
        return d.result();
    });
    EXPECT_EQ(cat->dlgMateriaPrima_BySysPK(2), QVariant(false));
}

TEST_F(ProductEditorScreensDbTest, BothEditorsFitTheScreenOpenedFromTheProductBrowser)
{
    setSetting(QStringLiteral("CAT_ProductosQBNames"), QStringLiteral("Recetas"));
    catalogkit::OwnerForm owner;
    auto* browser = new catalogkit::cQueryBrw;
    browser->setMyname(QStringLiteral("Recetas"));
    ASSERT_TRUE(browser->setQuery(&cnn(), QStringLiteral("SELECT Sys_PK, Descripcion FROM Producto ORDER BY Sys_PK")));
    owner.showBrowser(browser);
    qobject_cast<catalogkit::BrowserService*>(catalogue.Browser())->setOwnerForm(&owner);
    ScriptedDialogs dialogs;
    for (const char* form : {"dlgReceta", "dlgMatPrima"}) {
        // form is captured by value because both handlers are queued before either editor opens,
        // when the loop variable is already gone.
        dialogs.expectDialog(QLatin1String(form), [this, form](QDialog& d) {
            measure(d, QLatin1String(form) + QStringLiteral("-navegacion"));
            cancel(d);
            return d.result();
        });
    }
    EXPECT_FALSE(cat->dlgReceta());
    EXPECT_FALSE(cat->dlgMateriaPrima());
}

} // namespace
