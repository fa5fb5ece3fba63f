/*
 * Runs the product chooser against a test database, with scripted handlers acting as the user. The
 * fixture fills Producto with 60 rows, more than one page, and connects the assistants object to
 * that database. One test reads the whole list under several switch settings; the other types,
 * accepts and checks the returned choice.
 */
#include "framework/datacore/DataRoot.h"
#include "framework/assistkit/Asistentes.h"
#include "framework/testing/ScriptedDialogs.h"
#include "framework/testing/TestDatabase.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class AsistentesDbTest : public testing_support::DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // 55 raw materials, 3 recipes (one disabled), 2 articles.
        QList<QVariantList> rows;
        // Keys 100 to 154, codes MP00 to MP54. The two-digit padding keeps text order equal to
        // number order.
        for (int i = 0; i < 55; ++i)
            rows << QVariantList{100 + i, QStringLiteral("MP%1").arg(i, 2, 10, QLatin1Char('0')),
                                 QStringLiteral("Materia %1").arg(i, 2, 10, QLatin1Char('0')), 1, 0, QVariant()};
        rows << QVariantList{200, "REC1", "Receta uno", 2, 0, "111"} << QVariantList{201, "REC2", "Receta dos", 2, 0, QVariant()}
             << QVariantList{202, "REC3", "Receta vieja", 2, 1, QVariant()}
             << QVariantList{300, "ART1", "Refresco", 4, 0, QVariant()} << QVariantList{301, "ART2", "Agua", 4, 0, QVariant()};
        ASSERT_TRUE(cnn().InsertRows("Producto", {"Sys_PK", "Codigo", "Descripcion", "IClase", "uf_inhabilitado", "CodBar1"},
                                     rows))
            << cnn().lastErrorText().toStdString();
        root.setADOCnn(&cnn());
        assistants.SetUp(&root);
    }

    // What the chooser lists for a search, all pages read.
    QStringList listed(const QString& text, bool s1, bool s2, bool s3, bool s4, bool s7 = false)
    {
        QStringList out;
        // The handler is registered before BuscarProducto opens the dialog, and fills out by
        // reference while that call runs.
        dialogs.expectDialog("dlgBuscarProducto", [&out](QDialog& d) {
            auto* list = d.findChild<QListWidget*>("lstProductos");
            auto* more = d.findChild<QPushButton*>("cmdMas");
            // Ends because the chooser disables the button on the last page; 60 products take one
            // click.
            while (more->isEnabled())
                QTest::mouseClick(more, Qt::LeftButton);
            for (int i = 0; i < list->count(); ++i)
                out << list->item(i)->text();
            return int(QDialog::Rejected);
        });
        // The handler rejects the dialog, so the key must be 0 whatever was listed.
        EXPECT_EQ(assistants.BuscarProducto(text, s1, s2, s3, s4, false, false, s7).key, 0);
        return out;
    }

    ScriptedDialogs dialogs;
    datacore::DataRoot root;
    assistkit::Asistentes assistants;
};

TEST_F(AsistentesDbTest, TheProductChooserListsWhatItsSwitchesLetThroughAPageAtATime)
{
    EXPECT_EQ(listed({}, false, false, false, false).size(), 60);
    EXPECT_EQ(listed({}, false, false, false, true).size(), 59) << "the fourth leaves disabled products out";
    // Ordered by description, so dos comes before uno; Receta vieja is missing because it is
    // disabled.
    EXPECT_EQ(listed({}, false, true, false, true), (QStringList{"Receta dos · REC2", "Receta uno · REC1"}));
    EXPECT_EQ(listed({}, false, true, true, false).size(), 5);
    // Also shows that case is ignored, and that Materia 05 does not match, since it does not
    // contain "materia 5".
    EXPECT_EQ(listed("materia 5", true, false, false, false).size(), 5);  // 50 to 54
    // The bar code 111 finds nothing until the seventh switch is on.
    EXPECT_EQ(listed("111", false, false, false, false), QStringList{});
    EXPECT_EQ(listed("111", false, false, false, false, true), QStringList{"Receta uno · REC1"});
}

TEST_F(AsistentesDbTest, TheChosenProductComesBackWithItsKeyFirstAndDescriptionFourth)
{
    dialogs.expectDialog("dlgBuscarProducto", [](QDialog& d) {
        auto* text = d.findChild<QLineEdit*>("txtBuscar");
        // The dialog opens with "re" already searched, so the field is emptied before the new text
        // is typed.
        text->clear();
        QTest::keyClicks(text, "agua");
        // Return runs the search at once, so row 0 on the next line is already a row of the new
        // list.
        QTest::keyClick(text, Qt::Key_Return);
        d.findChild<QListWidget*>("lstProductos")->setCurrentRow(0);
        QTest::mouseClick(d.findChild<QPushButton*>("cmdAceptar"), Qt::LeftButton);
        return d.result();
    });
    const assistkit::ProductChoice chosen = assistants.BuscarProducto("re", false, false, false, true, false, false,
                                                                      false);
    EXPECT_EQ(chosen.key, 301);
    EXPECT_EQ(chosen.code, "ART2");
    EXPECT_EQ(chosen.description, "Agua");
}

} // namespace
