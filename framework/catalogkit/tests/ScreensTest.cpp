// Writes a picture of the record browser and of the record editors into the
// build folder (framework/catalogkit/screens/*.png) for a person to look at,
// and checks that each fits a 1024 x 768 screen with buttons a finger can hit.
#include "framework/catalogkit/Catalogkit.h"

#include "framework/db/RecordsetObject.h"
#include "framework/entities/Datakernel.h"
#include "framework/entities/Entities.h"
#include "framework/testing/RestaurantDatabaseTest.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPushButton>

#include <memory>

namespace {

// Shows the widget, checks its size and its buttons, and stores its picture under the given name.
// Failures are not fatal, so the picture is written even when a check fails.
void saveScreen(QWidget& dialog, const QString& name)
{
    // Shown before the checks because the children of a hidden window are not visible, and the
    // loop below would then skip every button.
    dialog.show();
    const QImage image = dialog.grab().toImage();
    EXPECT_LE(image.width(), 1024) << name.toStdString();
    EXPECT_LE(image.height(), 768) << name.toStdString();
    for (const QPushButton* b : dialog.findChildren<QPushButton*>())
        if (b->isVisible()) {
            EXPECT_GE(b->width(), 48) << name.toStdString() << " " << b->objectName().toStdString();
            EXPECT_GE(b->height(), 48) << name.toStdString() << " " << b->objectName().toStdString();
        }
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screens");
    // Succeeds when the folder is already there, so a later run replaces the pictures.
    QDir().mkpath(folder);
    EXPECT_TRUE(image.save(folder + QLatin1Char('/') + name + QStringLiteral(".png")));
}

using CatalogueScreensDbTest = testing_support::RestaurantDatabaseTest;

TEST_F(CatalogueScreensDbTest, TheBrowserAndEachEditorFitTheScreen)
{
    catalogkit::DlgBrowser browser(true, true, true, true, false);
    browser.setCaption(QStringLiteral("Meseros"));
    db::RecordsetObject rows;
    rows.setActiveConnection(&cnn());
    rows.setSource(QStringLiteral("SELECT * FROM V_Agentes"));
    browser.setRows(&rows, QStringLiteral("Sys_PK"));
    // Captions and widths are set by field name, so this comes after setRows() has supplied the
    // fields.
    browser.SetCaptionByFieldName(QStringLiteral("Codigo"), QStringLiteral("Código"));
    browser.SetColumnWidth(QStringLiteral("Codigo"), QStringLiteral("80"));
    browser.resize(1000, 700);
    saveScreen(browser, QStringLiteral("dlgBrowser"));

    using Kind = catalogkit::Catalogkit::Kind;
    for (Kind k : {Kind::Linea, Kind::Marca, Kind::Divisa, Kind::CfgImpuesto, Kind::Proveedor, Kind::Producto,
                   Kind::GrupoProductos, Kind::CConsumo, Kind::CProduccion}) {
        const catalogkit::EditorDef def = catalogkit::Catalogkit::definition(k);
        std::unique_ptr<datacore::DataObject> record(def.create());
        record->setADOCnn(&cnn());
        // The editor gets a new, empty record; nothing here saves it.
        record->AddNew();
        // Declared after the record it points to, so it is destroyed first in each pass.
        catalogkit::RecordEditor editor(def, &cnn(), record.get());
        // The definition's name becomes the picture's file name, so two kinds sharing one would
        // overwrite each other.
        saveScreen(editor, def.name);
    }
}

} // namespace
