/*
 * Runs the grid strip against a test database: the fixture stores three products, opens a lookup
 * on them and sets up a table view with one column for each kind of editor. The tests drive the
 * grid from the keyboard: they open a cell's editor, type, press Enter and then read the row set,
 * the lookup's current record and the signals. Opening and closing editors depends on queued
 * events, so the helpers process those before looking for an editor. The toolbar's confirmation
 * questions are answered by scripted messages.
 */
#include "framework/testing/ScriptedMessages.h"
#include "framework/testing/TestDatabase.h"
#include "framework/widgets/Tablestrip.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace widgets;

// The definition holds its flags as integers, -1 for true and 0 for false, so the two booleans are
// converted here.
ColumnDefinition column(const char* caption, const char* field, int kind, int valueType, bool hidden = false,
                        bool readOnly = false)
{
    ColumnDefinition c;
    c.caption = QString::fromUtf8(caption);
    c.fieldName = QLatin1String(field);
    c.editorKind = kind;
    c.valueType = valueType;
    c.hidden = hidden ? -1 : 0;
    c.readOnly = readOnly ? -1 : 0;
    return c;
}

class TablestripDbTest : public testing_support::DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // Harina's bar code is "2", which is also the Sys_PK of Azúcar. Typing 2 as a code must
        // therefore find Harina, and would show at once if the key were searched by mistake.
        for (const auto& [key, code, name, bar] :
             {std::tuple{1, "SAL", "Sal de mar", "7501"}, std::tuple{2, "AZU", "Azúcar", ""},
              std::tuple{3, "HAR", "Harina", "2"}})
            ASSERT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO Producto (Sys_PK, Codigo, Descripcion, IClase, "
                                                     "CodBar2) VALUES (?,?,?,1,?)"),
                                      {key, QLatin1String(code), QString::fromUtf8(name), QLatin1String(bar)}));
        // Takes only rows whose IClase is 1, the value the inserts above give, and orders them by
        // Descripcion: Azúcar, Harina, Sal de mar. The pick by position in a later test relies on
        // that order.
        products = std::make_shared<LookupSource>(
            &cnn(), LookupSource::Query{{"Sys_PK", "Codigo", "Descripcion", "CodBar2"}, "Producto", "IClase=?", {1},
                                        {"Descripcion"}});
        ASSERT_TRUE(products->open());

        GridToolbarSetup setup;
        setup.lookups = {LookupDefinition{"Sys_PK", "Codigo", "Descripcion", "CodBar1,CodBar2", products,
                                          "Descripcion;Codigo"}};
        setup.columns = {column("Código", "Codigo", ButtonEditor, TextValue),
                         column("Descripción", "Descripcion", LookupEditor, TextValue),
                         column("Cantidad", "Cantidad", NumberEditor, DecimalNumber),
                         column("Unidad", "Unidad", PickListEditor, TextValue),
                         column("Listo", "Listo", CheckEditor, YesNo),
                         column("Importe", "Importe", CurrencyEditor, DecimalNumber, false, true),
                         column("Nota", "Nota", PlainEditor, TextValue, true)};
        // Enter stops only at the columns listed here, which are named by caption and not by
        // field. The last entry is no column: reaching it adds a row.
        setup.editableColumns = {"Código", "Cantidad", "<Nueva Fila>"};
        setup.amountDecimals = 2;
        strip.setup(&view, setup);
        strip.setBooleanSwitch(true);
        view.resize(900, 400);
        view.show();
        // Each test starts with one empty row already posted, row 0.
        strip.rows()->append();
        strip.rows()->post();
    }

    // The editor open on the grid after the events so far, or nullptr.
    QWidget* openEditor()
    {
        QCoreApplication::processEvents();
        // processEvents does not deliver deferred deletions, so they are sent by hand; otherwise
        // an editor that was just closed could still be among the viewport's children.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Editors are recognised by an object name that starts with "edt", followed by the field
        // name as the tests below expect. Other children of the viewport are passed over.
        for (QWidget* w : view.viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (w->objectName().startsWith(QLatin1String("edt")) && w->isVisible())
                return w;
        return nullptr;
    }

    // Makes the cell current and opens its editor; returns nullptr when none appears, so check the
    // result before using it.
    QWidget* edit(int row, const char* field)
    {
        const QModelIndex at = strip.rows()->index(row, strip.rows()->columnIndex(QLatin1String(field)));
        view.setCurrentIndex(at);
        view.edit(at);
        return openEditor();
    }

    // Some editors are a line edit and others contain one, so both are tried. The editor itself
    // must not be null.
    static QLineEdit* text(QWidget* editor)
    {
        auto* line = qobject_cast<QLineEdit*>(editor);
        return line ? line : editor->findChild<QLineEdit*>();
    }

    void typeAndEnter(QWidget* editor, const QString& typed)
    {
        QLineEdit* line = text(editor);
        ASSERT_NE(line, nullptr);
        line->selectAll();
        // With nothing to type, no key would replace the selected text, so Delete empties the box.
        if (typed.isEmpty())
            QTest::keyClick(line, Qt::Key_Delete);
        QTest::keyClicks(line, typed);
        QTest::keyClick(line, Qt::Key_Return);
    }

    // Members are destroyed in reverse order, so the strip goes before the view it was set up on,
    // and the view before this reference to the products.
    std::shared_ptr<LookupSource> products;
    QTableView view;
    Tablestrip strip;
};

TEST_F(TablestripDbTest, EnterMovesThroughTheListedColumnsAndOnToANewRow)
{
    QSignalSpy edited(&strip, &Tablestrip::afterEdit);
    QWidget* editor = edit(0, "Codigo");
    ASSERT_NE(editor, nullptr);
    typeAndEnter(editor, "sal");
    editor = openEditor();
    ASSERT_NE(editor, nullptr);
    // Enter skipped Descripcion, which has an editor but is not in the list of editable columns.
    EXPECT_EQ(editor->objectName(), "edtCantidad");
    typeAndEnter(editor, "2.5");
    // "<Nueva Fila>": a new row, on its code.
    editor = openEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->objectName(), "edtCodigo");
    EXPECT_EQ(strip.rows()->count(), 2);
    EXPECT_EQ(view.currentIndex().row(), 1);
    // One signal for the code and one for the quantity; adding the new row gives none.
    EXPECT_EQ(edited.count(), 2);
    EXPECT_EQ(strip.rows()->text(0, "Cantidad"), "2.5");

    // With the switch off Enter keeps to the cell.
    QTest::keyClick(editor, Qt::Key_Escape);
    strip.setBooleanSwitch(false);
    typeAndEnter(edit(1, "Codigo"), "HAR");
    EXPECT_EQ(openEditor(), nullptr);
    EXPECT_EQ(strip.rows()->count(), 2);
}

TEST_F(TablestripDbTest, ATypedCodeResolvesByItsCodeThenByTheFurtherFields)
{
    QSignalSpy edited(&strip, &Tablestrip::afterEdit);
    strip.setBooleanSwitch(false);
    // Case and surrounding spaces do not matter: "azu" finds AZU, and " 7501 " finds Sal de mar by
    // its bar code. An empty or unknown code clears both the code and the description.
    const struct
    {
        const char* typed;
        const char* code;
        const char* shown;
    } cases[] = {{"azu", "AZU", "Azúcar"}, {" 7501 ", "SAL", "Sal de mar"}, {"2", "HAR", "Harina"},
                 {"", "", ""},           {"NADA", "", ""}};
    // The cases share row 0, so the empty and unknown codes have to remove what Harina left there.
    for (const auto& c : cases) {
        typeAndEnter(edit(0, "Codigo"), QLatin1String(c.typed));
        EXPECT_EQ(strip.rows()->text(0, "Codigo"), c.code) << c.typed;
        EXPECT_EQ(strip.rows()->text(0, "Descripcion"), QString::fromUtf8(c.shown)) << c.typed;
        // The list is left on the product the code named.
        EXPECT_EQ(products->current().field("Codigo").asString(), c.code) << c.typed;
    }
    // Every entry counts as an edit, including the empty one and the one that found nothing.
    EXPECT_EQ(edited.count(), 5);

    // Picked from the list, the product brings its code.
    auto* combo = qobject_cast<QComboBox*>(edit(0, "Descripcion"));
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->count(), 3);
    EXPECT_EQ(combo->itemText(0), "Azúcar · AZU");
    // Position 2 is Sal de mar, the last by description.
    combo->setCurrentIndex(2);
    QTest::keyClick(combo, Qt::Key_Return);
    EXPECT_EQ(strip.rows()->text(0, "Codigo"), "SAL");
    // The cell stores the product's key, 1, although its text shows the description.
    EXPECT_EQ(strip.rows()->value(0, "Descripcion").toLongLong(), 1);
}

TEST_F(TablestripDbTest, EachColumnGetsTheEditorOfItsKind)
{
    strip.setBooleanSwitch(false);
    GridRowSet* rows = strip.rows();
    EXPECT_TRUE(view.isColumnHidden(rows->columnIndex("Nota")));
    EXPECT_FALSE(view.isColumnHidden(rows->columnIndex("Importe")));
    EXPECT_FALSE(rows->flags(rows->index(0, rows->columnIndex("Importe"))) & Qt::ItemIsEditable);
    EXPECT_TRUE(rows->flags(rows->index(0, rows->columnIndex("Listo"))) & Qt::ItemIsUserCheckable);

    // A number cell refuses letters.
    typeAndEnter(edit(0, "Cantidad"), "x1y2");
    // The x and y are dropped while the digits around them stay, which leaves 12.
    EXPECT_EQ(rows->value(0, "Cantidad").toDouble(), 12);
    // The owner fills the pick list as the editor is prepared.
    QObject::connect(&strip, &Tablestrip::editorPreparation, &strip, [this](int, int, const QString& field) {
        if (field == QLatin1String("Unidad")) {
            // The list is cleared first, so that preparing the editor again does not add the same
            // options twice.
            strip.ListEditor()->Clear();
            strip.ListEditor()->AddItem("kg", 0);
            strip.ListEditor()->AddItem("g", 1);
            // Selects by key, not by text: 1 is "g", so Enter alone stores "g" in the cell.
            strip.ListEditor()->setValue(1);
        }
    });
    auto* combo = qobject_cast<QComboBox*>(edit(0, "Unidad"));
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->currentText(), "g");
    QTest::keyClick(combo, Qt::Key_Return);
    EXPECT_EQ(rows->text(0, "Unidad"), "g");
    // Amounts show with the toolbar's decimals.
    rows->setValue(0, "Importe", 1234.5);
    EXPECT_EQ(rows->text(0, "Importe"), "1234.50");
    // The toolbar's buttons add a row and delete the current one.
    QSignalSpy recompute(&strip, &Tablestrip::recompute);
    // The recompute spy is already listening here, so the single signal expected at the end also
    // proves that adding a row sends none.
    strip.findChild<QPushButton*>("cmdNuevaFila")->click();
    EXPECT_EQ(rows->count(), 2);
    // A row is deleted only when the person says so; No is the default.
    ScriptedMessages messages;
    // The answers are used up in this order, one for each click on the delete button: the first No
    // keeps both rows and the Yes then removes one.
    messages.expectMessage(ui::Answer::No, QStringLiteral("¿Desea borrar la fila "));
    messages.expectMessage(ui::Answer::Yes, QStringLiteral("¿Desea borrar la fila "));
    strip.findChild<QPushButton*>("cmdBorrarFila")->click();
    EXPECT_EQ(rows->count(), 2);
    // Button 2 is No, so pressing Enter on the question by habit does not delete the row.
    EXPECT_EQ(messages.messagesSeen().value(0).defaultButton, 2);
    strip.findChild<QPushButton*>("cmdBorrarFila")->click();
    EXPECT_EQ(rows->count(), 1);
    // Only the deletion that was carried out asks for a recompute; the refused one does not.
    EXPECT_EQ(recompute.count(), 1);
    EXPECT_TRUE(messages.allConsumed());
}

} // namespace
