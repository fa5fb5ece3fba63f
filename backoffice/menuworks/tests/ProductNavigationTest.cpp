/*
 * Drives the recipe and raw-material editors with button presses and keystrokes against a
 * database, and checks how they follow the rows of the product browser. A test calls browse()
 * first, to fill the list and choose its current row, then open(), which opens that row and runs
 * the test's script inside the editor. The editor and the script share the one browser, so a
 * script can replace its query while the record is on screen. Messages and nested dialogs are
 * queued before the press that raises them. Tests on BothEditorsDbTest run once per Editor value;
 * the remaining ones cover the recipe panels and their tabs.
 */
#include "backoffice/menuworks/tests/ProductEditing.h"

#include "backoffice/menuworks/ProductFields.h"
#include "backoffice/menuworks/ProductTabs.h"
#include "backoffice/menuworks/dlgReceta.h"
#include "framework/catalogkit/QueryBrowser.h"
#include "framework/core/Vb.h"
#include "framework/gatekeep/LoginService.h"
#include "framework/gatekeep/UserAdmin.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QUuid>

#include <functional>

namespace {

using namespace menuworks_test;
using ui::Answer;

// Compared with the text the editor shows, so it must match exactly. The search asks this same
// question before it replaces an edited record.
const QString kMoveQuestion = QStringLiteral("¿Guardar cambios al registro actual antes de moverse a otro?");
const QString kAddQuestion = QStringLiteral("¿Guardar cambios al registro actual antes de agregar uno nuevo?");

// One of the two editors, as the tests drive it.
struct Editor
{
    // Name under which open() expects the dialog; it also serves as the suffix of the
    // parameterised test's name.
    const char* form;
    // Value of Producto.IClase, 2 for recipes and 1 for raw materials; open() also uses it to
    // choose which editor to call.
    int productClass;
    // Has to be one of the names SetUp() stores in CAT_ProductosQBNames, because the bar stays
    // hidden for a browser with another name.
    const char* browseName;
    const char* searchText; // a product of this class the search finds alone
    // Sys_PK of the product that searchText finds. The search test also derives from it a key
    // limit that keeps this product out of the list.
    qint64 searchKey;
};

// GoogleTest finds this through argument-dependent lookup, so it has to stay in Editor's
// namespace; a failure then prints the form name instead of raw bytes.
void PrintTo(const Editor& e, std::ostream* os)
{
    *os << e.form;
}

const Editor kRecipe{"dlgReceta", 2, "Recetas", "GUAR-FRIJOL", 16};
const Editor kRawMaterial{"dlgMatPrima", 1, "Materias primas", "MP-FRIJOL", 8};

// Holds either a position such as "3 / 25" or a state text such as "Agregando...", so one label
// shows both where the editor stands and what it is doing.
QString title(QDialog& d)
{
    return d.findChild<QLabel*>(QStringLiteral("lblTitle"))->text();
}

// Button numbers as the tests use them: 0 first, 1 previous, 2 next, 3 last, 4 add, 5 modify, 6
// search, 7 and 8 the two saves.
bool enabled(QDialog& d, int button)
{
    return widget(d, QStringLiteral("toolBtn%1").arg(button))->isEnabled();
}

void press(QDialog& d, int button)
{
    tap(d, QStringLiteral("toolBtn%1").arg(button));
}

// A key pressed and let go where the focus is, as the keyboard sends it.
void key(QDialog& d, Qt::Key k)
{
    // focusWidget() is null while no child has taken the focus; the key then goes to the dialog
    // itself. Otherwise a key the focused control ignores travels up to its parents.
    QWidget* target = d.focusWidget() ? d.focusWidget() : &d;
    QTest::keyClick(target, k);
}

class ProductNavigationDbTest : public ProductEditorDbTest
{
protected:
    void SetUp() override
    {
        ProductEditorDbTest::SetUp();
        // A fatal assertion in the base SetUp() returns only from that function, so without this
        // test the lines below would run on a half-built fixture.
        if (HasFatalFailure())
            return;
        // A semicolon-separated list holding the browseName of both editors.
        setSetting(QStringLiteral("CAT_ProductosQBNames"), QStringLiteral("Recetas;Materias primas"));
        browser = new catalogkit::cQueryBrw;
        owner.showBrowser(browser);
        // The editors are opened with a key alone, so the browser is never handed to them; it is
        // registered here, through its owner form, before a test opens one.
        qobject_cast<catalogkit::BrowserService*>(catalogue.Browser())->setOwnerForm(&owner);
    }

    // The product browser lists the products of the editor's class (and
    // `more` condition), the row of `current` made current.
    void browse(const Editor& e, const QString& more = {}, qint64 current = 0)
    {
        browser->setMyname(QLatin1String(e.browseName));
        // The class is a bound parameter but `more` is pasted into the SQL text, so it must be a
        // complete condition. The query has no ORDER BY, while the tests compare positions with
        // keyAt(), so they rely on rows coming in Sys_PK order.
        ASSERT_TRUE(browser->setQuery(&cnn(),
                                      QStringLiteral("SELECT Sys_PK, Codigo, Descripcion FROM Producto WHERE IClase = ?")
                                          + (more.isEmpty() ? QString() : QStringLiteral(" AND ") + more),
                                      {e.productClass}));
        // Zero leaves the current row as setQuery() set it. An ASSERT here ends only browse(); the
        // calling test carries on.
        if (current > 0) {
            ASSERT_TRUE(browser->GoToKey(current));
        }
    }

    // Opens the browser's current row as its "Editar" does and runs
    // `script` in the editor, which is closed afterwards when still open;
    // what the editor returned.
    QVariant open(const Editor& e, const std::function<void(QDialog&)>& script)
    {
        // Queued before the editor is called, because the call returns only once the dialog has
        // closed. The handler captures by reference, so it has to run while open() is still
        // active.
        dialogs.expectDialog(QLatin1String(e.form), [&](QDialog& d) {
            script(d);
            // Some scripts end with the dialog already closed, by F8 or by an unreadable record;
            // cancelling is only for the others.
            if (d.isVisible())
                cancel(d);
            return d.result();
        });
        // The editor receives the key of the browser's current row, so browse() must have left the
        // cursor on a real row.
        const qint64 key = browser->GetFieldValue(QStringLiteral("Sys_PK")).toLongLong();
        return e.productClass == 2 ? cat->dlgReceta_BySysPK(key) : cat->dlgMateriaPrima_BySysPK(key);
    }

    QString codeOf(qint64 key)
    {
        return cnn().scalar(QStringLiteral("SELECT Codigo FROM Producto WHERE Sys_PK = ?"), {key})->toString();
    }

    // The row of the browser, 1-based, by key order.
    qint64 keyAt(const Editor& e, int row)
    {
        // Row 3 becomes OFFSET 2. The count runs over the whole class without browse()'s extra
        // condition, and the table is read again on each call, so an insert or delete in between
        // can change the answer.
        return cnn()
            .scalar(QStringLiteral("SELECT Sys_PK FROM Producto WHERE IClase = ? ORDER BY Sys_PK LIMIT 1 OFFSET ?"),
                    {e.productClass, row - 1})
            ->toLongLong();
    }

    // More products of the editor's class, up to `rows` in all.
    void fillTo(const Editor& e, int rows)
    {
        // With 8 recipes stored and 25 wanted, i runs from 8 to 24 and adds 17 rows, NAV-8 to
        // NAV-24. When enough rows exist the loop adds none and an empty list is passed on.
        const int have =
            int(cnn().scalar(QStringLiteral("SELECT COUNT(*) FROM Producto WHERE IClase = ?"), {e.productClass})->toLongLong());
        QList<QVariantList> made;
        for (int i = have; i < rows; ++i)
            made << QVariantList{QUuid::createUuid().toString(QUuid::Id128), QStringLiteral("NAV-%1").arg(i),
                                 QStringLiteral("Producto %1").arg(i), e.productClass, e.productClass == 2 ? 2 : 1, 1,
                                 e.productClass == 2 ? 1 : 3, QStringLiteral("pza"), 2, 1};
        // Values are matched to columns by position, so a change here needs the same change in the
        // list built above.
        ASSERT_TRUE(cnn().InsertRows(QStringLiteral("Producto"),
                                     {QStringLiteral("Sys_GUID"), QStringLiteral("Codigo"), QStringLiteral("Descripcion"),
                                      QStringLiteral("IClase"), QStringLiteral("ILinea"), QStringLiteral("IDivisa"),
                                      QStringLiteral("Impuestos"), QStringLiteral("Unidad"), QStringLiteral("ITipo"),
                                      QStringLiteral("MetodoValuacion")},
                                     made))
            << cnn().lastErrorText().toStdString();
    }

    // The read-only view: modify on, the saves off, no data control takes input.
    void expectReadOnly(QDialog& d, const Editor& e)
    {
        EXPECT_TRUE(enabled(d, 5));
        EXPECT_FALSE(enabled(d, 7));
        EXPECT_FALSE(enabled(d, 8));
        EXPECT_FALSE(d.property("FormEnabled").toBool());
        const int editor = e.productClass == 2 ? menuworks::product::Recipe : menuworks::product::RawMaterial;
        // The names come from the editors' own list, so a control added there is checked here
        // without touching the test.
        for (const QString& name : menuworks::product::lockedControls(editor))
            EXPECT_FALSE(widget(d, name)->isEnabled()) << name.toStdString();
        if (e.productClass == 2) {
            EXPECT_FALSE(widget(d, QStringLiteral("lvwCProduccion"))->isEnabled());
            EXPECT_FALSE(widget(d, QStringLiteral("PicRecetaConstante"))->isEnabled());
        }
    }

    // Counterpart of expectReadOnly(): the modify button and the two saves swap states. A record
    // opened from the browser starts in this state.
    void expectEditing(QDialog& d)
    {
        EXPECT_FALSE(enabled(d, 5));
        EXPECT_TRUE(enabled(d, 7));
        EXPECT_TRUE(enabled(d, 8));
        EXPECT_TRUE(d.property("FormEnabled").toBool());
    }

    // What a new product of the editor needs besides its defaults.
    static void fillNew(QDialog& d, const Editor& e, const QString& code)
    {
        type(d, QStringLiteral("ctrlCodigo"), code);
        type(d, QStringLiteral("ctrlDescripcion"), QStringLiteral("Nuevo ") + code);
        // The line and tax keys depend on the class, with the same values fillTo() writes: 2 and 1
        // for recipes, 1 and 3 for raw materials.
        pick(d, QStringLiteral("ctrlILinea"), e.productClass == 2 ? 2 : 1);
        pick(d, QStringLiteral("ctrlIDivisa"), 1);
        pick(d, QStringLiteral("ctrlImpuestos"), e.productClass == 2 ? 1 : 3);
        // The cost fields sit on another tab, whose caption differs between the editors, so that
        // tab is brought forward before typing.
        showTab(d, e.productClass == 2 ? QStringLiteral("Costos y precios") : QStringLiteral("Costos"));
        type(d, QStringLiteral("ctrlCostoUltimo"), QStringLiteral("10"));
        if (e.productClass == 2)
            type(d, QStringLiteral("txtPrecio1"), QStringLiteral("25"));
        // Back to the first page, since the production list tapped next for a recipe is there.
        showTab(d, QStringLiteral("General"));
        if (e.productClass == 2)
            tapLine(d, QStringLiteral("lvwCProduccion"), QStringLiteral("Cocina"));
    }

    catalogkit::OwnerForm owner;
    // Scripts use this pointer while the editor is open, to change the query and to compare its
    // position with the title.
    catalogkit::cQueryBrw* browser = nullptr;
    ScriptedMessages messages;
    ScriptedDialogs dialogs;
};

// Takes its Editor from the instantiation further down, so each test written on it must hold for
// both classes.
class BothEditorsDbTest : public ProductNavigationDbTest, public testing::WithParamInterface<Editor> {};

TEST_P(BothEditorsDbTest, TheBarShowsThePositionAndMovesThroughTheBrowsersRowsAskingOnlyForAnEditedRecord)
{
    const Editor e = GetParam();
    // Filling up to 25 lets the titles be written as literals, and starting at row 3 leaves room
    // to move both ways.
    fillTo(e, 25);
    browse(e, {}, keyAt(e, 3));
    open(e, [&](QDialog& d) {
        EXPECT_TRUE(widget(d, QStringLiteral("picTop"))->isVisible());
        EXPECT_EQ(title(d), QStringLiteral("3 / 25"));
        EXPECT_EQ(shown(d, QStringLiteral("ctrlCodigo")), codeOf(keyAt(e, 3)));
        // Opened for editing: leaving asks; No drops the edit and moves on.
        expectEditing(d);
        type(d, QStringLiteral("ctrlDescripcion"), QStringLiteral("Cambio que no se guarda"));
        // One answer is queued for the whole test: only this first move leaves an edited record.
        messages.expectMessage(Answer::No, kMoveQuestion);
        press(d, 2);
        EXPECT_EQ(title(d), QStringLiteral("4 / 25"));
        EXPECT_EQ(shown(d, QStringLiteral("ctrlCodigo")), codeOf(keyAt(e, 4)));
        expectReadOnly(d, e);
        // The keys go straight to the line edit, which ignores them while disabled. The check
        // looks at the last character, so it relies on the stored description not ending in "x".
        QTest::keyClicks(d.findChild<QLineEdit*>(QStringLiteral("ctrlDescripcion")), QStringLiteral("x"));
        EXPECT_NE(shown(d, QStringLiteral("ctrlDescripcion")).right(1), QStringLiteral("x"));

        // Read-only, the moves ask nothing; the browser decides the ends.
        const struct { int button; int row; } moves[] = {{3, 25}, {2, 25}, {0, 1}, {1, 1}, {2, 2}};
        for (const auto& m : moves) {
            press(d, m.button);
            EXPECT_EQ(title(d), QStringLiteral("%1 / 25").arg(m.row)) << m.button;
            EXPECT_EQ(shown(d, QStringLiteral("ctrlCodigo")), codeOf(keyAt(e, m.row))) << m.button;
            expectReadOnly(d, e);
        }
    });
    EXPECT_TRUE(messages.allConsumed());
    // Looks in the table itself, since the screen alone cannot tell whether answering No still
    // wrote the edit.
    EXPECT_EQ(cnn().scalar(QStringLiteral("SELECT COUNT(*) FROM Producto WHERE Descripcion = 'Cambio que no se guarda'"))
                  ->toInt(),
              0);
}

TEST_P(BothEditorsDbTest, AnEmptyBrowserListLoadsNothingAndKeepsTheRecordShown)
{
    const Editor e = GetParam();
    browse(e, {}, e.searchKey);
    open(e, [&](QDialog& d) {
        // Swapped under the open editor, which already shows a record. If this ASSERT fails it
        // leaves only the script, and open() still closes the dialog.
        ASSERT_TRUE(browser->setQuery(&cnn(), QStringLiteral("SELECT Sys_PK, Codigo FROM Producto WHERE Sys_PK < 0")));
        type(d, QStringLiteral("ctrlDescripcion"), QStringLiteral("Se queda"));
        // With no row to load the record stays in edit, so each of the four buttons asks again,
        // and a No does not discard the typed text.
        for (int button : {0, 1, 2, 3}) {
            messages.expectMessage(Answer::No, kMoveQuestion);
            press(d, button);
            EXPECT_EQ(shown(d, QStringLiteral("ctrlCodigo")), codeOf(e.searchKey)) << button;
            EXPECT_EQ(shown(d, QStringLiteral("ctrlDescripcion")), QStringLiteral("Se queda")) << button;
        }
    });
    EXPECT_TRUE(messages.allConsumed());
}

TEST_P(BothEditorsDbTest, ASearchLoadsTheProductFoundAndTellsWhenTheBrowserDoesNotListIt)
{
    const Editor e = GetParam();
    // For the recipe the limit is 16 - 2 = 14, so product 16 exists but is not listed. The lowest
    // key of the class still passes the filter and can be made current.
    browse(e, QStringLiteral("Sys_PK <= %1").arg(e.searchKey - 2), keyAt(e, 1));
    const QString found = codeOf(e.searchKey);
    open(e, [&](QDialog& d) {
        type(d, QStringLiteral("ctrlDescripcion"), QStringLiteral("Sin guardar"));
        // Cancelled: nothing asked, nothing changes.
        dialogs.expectDialog(QStringLiteral("dlgBuscarProducto"), [](QDialog& search) {
            tap(search, QStringLiteral("cmdCancelar"));
            return search.result();
        });
        // No answer is queued for this press, so the save question must not appear before the
        // search dialog has returned a product.
        press(d, 6);
        EXPECT_EQ(shown(d, QStringLiteral("ctrlDescripcion")), QStringLiteral("Sin guardar"));
        EXPECT_EQ(title(d), QStringLiteral("1 / %1").arg(browser->RecordCount()));

        // Found, not listed: shown, and the box says so.
        dialogs.expectDialog(QStringLiteral("dlgBuscarProducto"), [&](QDialog& search) {
            type(search, QStringLiteral("txtBuscar"), QLatin1String(e.searchText));
            tap(search, QStringLiteral("cmdAceptar"));
            return search.result();
        });
        messages.expectMessage(Answer::No, kMoveQuestion);
        press(d, 6);
        EXPECT_EQ(shown(d, QStringLiteral("ctrlCodigo")), found);
        // The title gives no position here because the browser's current row is not the record on
        // screen.
        EXPECT_EQ(title(d), QStringLiteral("Registro encontrado"));
        expectReadOnly(d, e);

        // Found and listed (F11 this time): the browser's row becomes current.
        ASSERT_TRUE(browser->setQuery(&cnn(), QStringLiteral("SELECT Sys_PK, Codigo FROM Producto WHERE IClase = ?"),
                                      {e.productClass}));
        dialogs.expectDialog(QStringLiteral("dlgBuscarProducto"), [&](QDialog& search) {
            type(search, QStringLiteral("txtBuscar"), QLatin1String(e.searchText));
            tap(search, QStringLiteral("cmdAceptar"));
            return search.result();
        });
        // No message is queued: the record found by the previous search is read-only, so leaving
        // it needs no question.
        key(d, Qt::Key_F11);
        // The new query was set without choosing a row, so it is the search that has to bring the
        // cursor to this key.
        EXPECT_EQ(browser->GetFieldValue(QStringLiteral("Sys_PK")).toLongLong(), e.searchKey);
        EXPECT_EQ(title(d), QStringLiteral("%1 / %2").arg(browser->RecNo()).arg(browser->RecordCount()));
    });
    EXPECT_TRUE(messages.allConsumed());
}

TEST_P(BothEditorsDbTest, AddingFromTheBarStartsANewRecordAndSavingItTellsWhereTheBrowserStands)
{
    const Editor e = GetParam();
    const struct { const char* listed; const char* code; bool shownInList; } cases[] = {
        {"Sys_PK <= 20", "NAV-FUERA", false}, // the refreshed list does not include the new product
        {"", "NAV-DENTRO", true},
    };
    // Both rounds run on the same database: NAV-FUERA is already stored when the second begins,
    // which is why the codes differ.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        browse(e, QLatin1String(c.listed), keyAt(e, 1));
        // The script leaves the editor open, so open() cancels it. A true result for the recipe
        // therefore comes from the save made earlier, not from how the dialog was closed.
        const QVariant returned = open(e, [&](QDialog& d) {
            messages.expectMessage(Answer::No, kAddQuestion);
            press(d, 4);
            EXPECT_EQ(title(d), QStringLiteral("Agregando..."));
            EXPECT_EQ(shown(d, QStringLiteral("ctrlCodigo")), QStringLiteral("<A>"));
            EXPECT_EQ(shown(d, QStringLiteral("ctrlDescripcion")), QString());
            expectEditing(d);
            // F2 while adding: another new record the same way, nothing asked.
            type(d, QStringLiteral("ctrlDescripcion"), QStringLiteral("Borrador"));
            key(d, Qt::Key_F2);
            EXPECT_EQ(shown(d, QStringLiteral("ctrlDescripcion")), QString());
            EXPECT_EQ(title(d), QStringLiteral("Agregando..."));
            fillNew(d, e, QLatin1String(c.code));
            press(d, 7);
            const qint64 made = cnn()
                                    .scalar(QStringLiteral("SELECT Sys_PK FROM Producto WHERE Codigo = ? AND IClase = ?"),
                                            {QLatin1String(c.code), e.productClass})
                                    ->toLongLong();
            EXPECT_GT(made, 0);
            if (c.shownInList) {
                // The new row has the highest key and so stands last in the refreshed list. For
                // recipes, 8 stored plus one from the first round plus this one gives "10 / 10".
                EXPECT_EQ(title(d), QStringLiteral("%1 / %2").arg(browser->RecordCount()).arg(browser->RecordCount()));
                EXPECT_EQ(browser->GetFieldValue(QStringLiteral("Sys_PK")).toLongLong(), made);
            } else {
                EXPECT_EQ(title(d), QStringLiteral("Registro agregado"));
            }
            EXPECT_EQ(shown(d, QStringLiteral("ctrlCodigo")), QLatin1String(c.code));
            expectReadOnly(d, e);
            // Modifying the stored one and saving it changes that row.
            press(d, 5);
            expectEditing(d);
            type(d, QStringLiteral("ctrlDescripcion"), QStringLiteral("Guardado dos veces"));
            // F6 stores the record and leaves the editor open and locked, unlike F8, which also
            // closes it.
            key(d, Qt::Key_F6);
            expectReadOnly(d, e);
            EXPECT_EQ(cnn().scalar(QStringLiteral("SELECT Descripcion FROM Producto WHERE Sys_PK = ?"), {made})->toString(),
                      QStringLiteral("Guardado dos veces"));
        });
        // The recipe editor tells the caller a record was saved; the raw-material editor does not.
        EXPECT_EQ(returned.toBool(), e.productClass == 2);
        EXPECT_TRUE(messages.allConsumed());
    }
    // The draft dropped by F2 must not have reached the table in either round.
    EXPECT_EQ(cnn().scalar(QStringLiteral("SELECT COUNT(*) FROM Producto WHERE Descripcion = 'Borrador'"))->toInt(), 0);
}

TEST_P(BothEditorsDbTest, YesToTheSaveQuestionSavesAndMovesOnOrStaysWithTheEditsWhenTheRecordIsRefused)
{
    const Editor e = GetParam();
    browse(e, {}, keyAt(e, 2));
    const qint64 second = keyAt(e, 2);
    const QString refusal = e.productClass == 2 ? QStringLiteral("Proporcione una descripción para la receta")
                                                : QStringLiteral("Proporcione una descripción para la materia prima");
    open(e, [&](QDialog& d) {
        // A record refused: the message, and the editor stays with the edits.
        type(d, QStringLiteral("ctrlDescripcion"), QString());
        // A valid edit beside the emptied description: it must survive the refusal and then be
        // stored together with the corrected text.
        type(d, QStringLiteral("ctrlCodBar1"), QStringLiteral("7500000000017"));
        // One press raises both messages in this order: the question first, then the refusal met
        // while saving.
        messages.expectMessage(Answer::Yes, kMoveQuestion);
        messages.expectMessage(Answer::Ok, refusal);
        press(d, 2);
        EXPECT_EQ(shown(d, QStringLiteral("ctrlCodigo")), codeOf(second));
        EXPECT_EQ(shown(d, QStringLiteral("ctrlCodBar1")), QStringLiteral("7500000000017"));
        EXPECT_EQ(title(d), QStringLiteral("2 / %1").arg(browser->RecordCount()));
        expectEditing(d);
        // A good record: saved, then the next one shows.
        type(d, QStringLiteral("ctrlDescripcion"), QStringLiteral("Descripción corregida"));
        // The refused save left the record in edit, so the same press asks again; this time the
        // save succeeds and the move goes from row 2 to row 3.
        messages.expectMessage(Answer::Yes, kMoveQuestion);
        press(d, 2);
        EXPECT_EQ(title(d), QStringLiteral("3 / %1").arg(browser->RecordCount()));
        EXPECT_EQ(shown(d, QStringLiteral("ctrlCodigo")), codeOf(keyAt(e, 3)));
        expectReadOnly(d, e);
    });
    EXPECT_TRUE(messages.allConsumed());
    EXPECT_EQ(cnn().scalar(QStringLiteral("SELECT Descripcion FROM Producto WHERE Sys_PK = ?"), {second})->toString(),
              QStringLiteral("Descripción corregida"));
    EXPECT_EQ(cnn().scalar(QStringLiteral("SELECT CodBar1 FROM Producto WHERE Sys_PK = ?"), {second})->toString(),
              QStringLiteral("7500000000017"));
}

TEST_P(BothEditorsDbTest, TheKeysPressTheBarsButtonsAndPageKeysMoveOnlyARecordShownReadOnly)
{
    const Editor e = GetParam();
    browse(e, {}, keyAt(e, 2));
    open(e, [&](QDialog& d) {
        // Being edited: Page Down and Up do nothing, the buttons still work.
        for (Qt::Key k : {Qt::Key_PageDown, Qt::Key_PageUp}) {
            // Nothing is queued for these keys, so an edited record must neither move nor raise
            // the save question.
            key(d, k);
            EXPECT_EQ(title(d), QStringLiteral("2 / %1").arg(browser->RecordCount()));
        }
        messages.expectMessage(Answer::No, kMoveQuestion);
        press(d, 2);
        EXPECT_EQ(title(d), QStringLiteral("3 / %1").arg(browser->RecordCount()));
        // Read-only: they move.
        key(d, Qt::Key_PageDown);
        EXPECT_EQ(title(d), QStringLiteral("4 / %1").arg(browser->RecordCount()));
        key(d, Qt::Key_PageUp);
        EXPECT_EQ(title(d), QStringLiteral("3 / %1").arg(browser->RecordCount()));
        // F6 and F8 act only on their enabled buttons; F3 modifies.
        key(d, Qt::Key_F6);
        // On an enabled button F8 would close the editor, so a dialog that is still visible shows
        // the key did nothing.
        key(d, Qt::Key_F8);
        EXPECT_TRUE(d.isVisible());
        key(d, Qt::Key_F3);
        expectEditing(d);
        type(d, QStringLiteral("ctrlDescripcion"), QStringLiteral("Con F8"));
        key(d, Qt::Key_F8);
        // The script ends with the dialog closed by the save, so open() skips its cancel.
        EXPECT_FALSE(d.isVisible());
    });
    EXPECT_EQ(cnn().scalar(QStringLiteral("SELECT Descripcion FROM Producto WHERE Sys_PK = ?"), {keyAt(e, 3)})->toString(),
              QStringLiteral("Con F8"));
}

TEST_P(BothEditorsDbTest, OutsideTheProductBrowserNoKeyActsAndTheBarIsNotShown)
{
    const Editor e = GetParam();
    browse(e, {}, keyAt(e, 2));
    // Renamed only after the list is filled, so the rows and the cursor are as in the other tests
    // and the name alone makes the difference.
    browser->setMyname(QStringLiteral("Clientes"));
    open(e, [&](QDialog& d) {
        EXPECT_FALSE(widget(d, QStringLiteral("picTop"))->isVisible());
        type(d, QStringLiteral("ctrlDescripcion"), QStringLiteral("Sin barra"));
        for (Qt::Key k : {Qt::Key_F2, Qt::Key_F3, Qt::Key_F6, Qt::Key_F8, Qt::Key_F11, Qt::Key_PageDown, Qt::Key_PageUp})
            key(d, k);
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(shown(d, QStringLiteral("ctrlCodigo")), codeOf(keyAt(e, 2)));
        EXPECT_EQ(shown(d, QStringLiteral("ctrlDescripcion")), QStringLiteral("Sin barra"));
    });
    // A save through F6 or F8 would have left this text in the table; the cancel in open()
    // discards it.
    EXPECT_EQ(cnn().scalar(QStringLiteral("SELECT COUNT(*) FROM Producto WHERE Descripcion = 'Sin barra'"))->toInt(), 0);
}

TEST_P(BothEditorsDbTest, ARecordThatCannotBeReadClosesTheEditorAfterSayingSo)
{
    const Editor e = GetParam();
    fillTo(e, 12); // the last two, which nothing refers to
    // Row 11 of 12 is opened, so pressing next aims at the last row, the one deleted in the
    // script.
    browse(e, {}, keyAt(e, 11));
    // Key of row 12, taken before the delete, after which keyAt() could no longer find it.
    const qint64 third = keyAt(e, 12);
    (void)browser->GetFieldValue(QStringLiteral("Codigo")); // the browser's page is read
    const QVariant returned = open(e, [&](QDialog& d) {
        // The browser has already read its page, so it still lists this row and the move asks for
        // a key the table no longer has.
        ASSERT_TRUE(cnn().Execute(QStringLiteral("DELETE FROM Producto WHERE Sys_PK = ?"), {third}));
        messages.expectMessage(Answer::No, kMoveQuestion);
        messages.expectMessage(Answer::Ok, QStringLiteral("No se puede leer el registro solicitado"));
        press(d, 2);
        // The editor closes itself while handling the press, before the script ends.
        EXPECT_FALSE(d.isVisible());
        EXPECT_EQ(d.result(), QDialog::Rejected);
    });
    EXPECT_FALSE(returned.toBool());
    EXPECT_TRUE(messages.allConsumed());
}

TEST_P(BothEditorsDbTest, TheAssemblyTabIsNeverShownAndATabShownFollowsTheLockState)
{
    const Editor e = GetParam();
    browse(e, {}, keyAt(e, 2));
    open(e, [&](QDialog& d) {
        // The cast serves both editors because the recipe dialog is also a dlgMatPrima.
        QTabWidget* tabs = qobject_cast<menuworks::dlgMatPrima*>(&d)->tabs();
        int assembly = -1;
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->tabText(i) == QStringLiteral("Ensamble"))
                assembly = i;
        // Fails when the caption was not found (-1) and also when it is the first tab; a hidden
        // tab still counts in count() and keeps its index.
        ASSERT_GE(assembly, 1);
        EXPECT_FALSE(tabs->isTabVisible(assembly));
        // Qt returns a null rectangle for a hidden tab, so this also shows that it takes no room
        // in the strip.
        EXPECT_FALSE(tabs->tabBar()->tabRect(assembly).isValid());
        const QString page = e.productClass == 2 ? QStringLiteral("Receta") : QStringLiteral("Existencias");
        const QString control = e.productClass == 2 ? QStringLiteral("CtrRecetaConstante") : QStringLiteral("ctrlMinimo");
        // Unlocked (opened for editing), the tab's controls take input.
        showTab(d, page);
        EXPECT_TRUE(widget(d, control)->isVisible());
        EXPECT_TRUE(widget(d, control)->isEnabled());
        showTab(d, QStringLiteral("General"));
        messages.expectMessage(Answer::No, kMoveQuestion);
        press(d, 2);
        // The lock changed while General was in front, so the page must show the new state when
        // selected again.
        showTab(d, page);
        EXPECT_TRUE(widget(d, control)->isVisible());
        EXPECT_FALSE(widget(d, control)->isEnabled());
        EXPECT_FALSE(tabs->isTabVisible(assembly));
    });
    EXPECT_TRUE(messages.allConsumed());
}

TEST_P(BothEditorsDbTest, AddingAndModifyingFromTheBarTakeTheUsersRights)
{
    const Editor e = GetParam();
    // Prefix of the right codes; as the messages below show, 002 is asked for when adding and 003
    // when modifying.
    const QString family = e.productClass == 2 ? QStringLiteral("QJ1-10-242-") : QStringLiteral("QJ1-10-241-");
    gatekeep::UserAdmin admin(cnn());
    const qint64 manager = admin.userKey(QStringLiteral("gerente"));
    ASSERT_GT(manager, 0);
    // Allowed to edit, not to add.
    ASSERT_TRUE(admin.grantToUser(family + QStringLiteral("003"), manager));
    ASSERT_TRUE(users.Login()->Login(QStringLiteral("gerente"), QStringLiteral("gerente")));
    browse(e, {}, keyAt(e, 2));
    open(e, [&](QDialog& d) {
        messages.expectMessage(Answer::No, kMoveQuestion);
        press(d, 2);
        messages.expectMessage(Answer::Ok, QStringLiteral("Permiso: ") + family + QStringLiteral("002"));
        press(d, 4);
        // The refused add leaves the record and its position untouched.
        EXPECT_EQ(title(d), QStringLiteral("3 / %1").arg(browser->RecordCount()));
        expectReadOnly(d, e);
        press(d, 5);
        expectEditing(d);
        // Revoked without a new login, during an edit already under way. The edit goes on, and the
        // next press of modify is refused, so the right is read at the press.
        ASSERT_TRUE(admin.revokeFromUser(family + QStringLiteral("003"), manager));
        messages.expectMessage(Answer::No, kMoveQuestion);
        press(d, 2);
        messages.expectMessage(Answer::Ok, QStringLiteral("Permiso: ") + family + QStringLiteral("003"));
        press(d, 5);
        expectReadOnly(d, e);
    });
    EXPECT_TRUE(messages.allConsumed());
}

// GoogleTest accepts only letters, digits and underscores in these names, which the form names
// satisfy.
INSTANTIATE_TEST_SUITE_P(Editors, BothEditorsDbTest, testing::Values(kRecipe, kRawMaterial),
                         [](const testing::TestParamInfo<Editor>& info) { return std::string(info.param.form); });

// Built on the fixture without a parameter, so these tests run once, for the recipe editor alone.
class RecipePanelsDbTest : public ProductNavigationDbTest {};

TEST_F(RecipePanelsDbTest, EachRecipePanelFillsItsTabWhenSelectedAndAShrunkPanelKeepsItsGridsHeight)
{
    browse(kRecipe, {}, 14);
    open(kRecipe, [&](QDialog& d) {
        auto* editor = qobject_cast<menuworks::dlgMatPrima*>(&d);
        const struct { const char* tab; const char* panel; } panels[] = {
            {"Receta", "PicRecetaConstante"}, {"Receta variable", "PicRecetaVariable"}, {"Análisis de costos", "PicAnalisisCP"}};
        for (const auto& p : panels) {
            QWidget* panel = widget(d, QLatin1String(p.panel));
            // Each pass selects only its own tab, so the panels still to come have not been shown
            // yet.
            EXPECT_FALSE(panel->isVisible()) << p.panel;
            showTab(d, QString::fromUtf8(p.tab));
            // Selecting the tab moves the panel onto that page, so its parent changes as well as
            // its visibility.
            EXPECT_EQ(panel->parentWidget(), editor->tabs()->currentWidget()) << p.panel;
            EXPECT_TRUE(panel->isVisible()) << p.panel;
            EXPECT_EQ(panel->pos(), QPoint(0, 0));
            EXPECT_LE(panel->width(), editor->tabs()->currentWidget()->width());
            EXPECT_GE(panel->width(), editor->tabs()->width() - vb::TwipsToPixels(50) - 8) << p.panel;
        }
        for (const char* name : {"PicRecetaConstante", "PicRecetaVariable"}) {
            const bool fixed = QLatin1String(name) == QLatin1String("PicRecetaConstante");
            showTab(d, fixed ? QStringLiteral("Receta") : QStringLiteral("Receta variable"));
            QWidget* panel = widget(d, QLatin1String(name));
            // Searched from the panel rather than the dialog, so finding it also shows that the
            // grid lies inside that panel.
            QWidget* grid = panel->findChild<QWidget*>(QLatin1String(name) == QLatin1String("PicRecetaConstante")
                                                           ? QStringLiteral("CtrRecetaConstante")
                                                           : QStringLiteral("CtrRecetaVariable"));
            QWidget* cost = panel->findChild<QWidget*>(QLatin1String(name) == QLatin1String("PicRecetaConstante")
                                                           ? QStringLiteral("eNumCostoMateriaPrima")
                                                           : QStringLiteral("eNumCostoPromedioMatPrima"));
            // The grid above its cost field, both inside the panel.
            EXPECT_LT(grid->geometry().bottom(), cost->geometry().top()) << name;
            EXPECT_LE(cost->geometry().bottom(), panel->height()) << name;
            const int height = grid->height();
            // The panel is on screen, so Qt delivers the resize at once. The new height is 10
            // pixels short of 1300 twips plus the cost field, too little for the grid, which must
            // keep its height instead of collapsing.
            panel->resize(panel->width(), vb::TwipsToPixels(1300) + cost->height() - 10);
            EXPECT_EQ(grid->height(), height) << name;
            // A panel grown again gives the room to its grid.
            panel->resize(panel->width(), 500);
            const auto tw = [](int twips) { return vb::TwipsToPixels(twips); };
            // Bottom edge of the grid in a 500-pixel panel. In the constant panel the twips add up
            // to 850 - 1300 - 100 = -550, so the grid ends about 550 twips plus the cost field's
            // height above the bottom; in the variable panel it is 200 twips plus that height.
            EXPECT_EQ(grid->y() + grid->height(), fixed ? tw(850) + 500 - tw(1300) - (cost->height() + tw(100))
                                                        : 500 - (cost->height() + tw(200)))
                << name;
        }
    });
}

TEST_F(RecipePanelsDbTest, AnIngredientMadeFromARecipePanelIsEditedWithoutTheBrowsersBar)
{
    browse(kRecipe, {}, 14);
    open(kRecipe, [&](QDialog& d) {
        // Key 14 is the fourth of the eight recipes stored by the base fixture.
        EXPECT_EQ(title(d), QStringLiteral("4 / 8"));
        showTab(d, QStringLiteral("Receta"));
        // Queued from inside the recipe editor's script, because the raw-material editor opens on
        // top of it when the button is tapped.
        dialogs.expectDialog(QStringLiteral("dlgMatPrima"), [](QDialog& raw) {
            EXPECT_FALSE(widget(raw, QStringLiteral("picTop"))->isVisible());
            EXPECT_TRUE(widget(raw, QStringLiteral("cmdAceptar"))->isVisible());
            type(raw, QStringLiteral("ctrlDescripcion"), QStringLiteral("Chile ancho"));
            key(raw, Qt::Key_F2);
            key(raw, Qt::Key_PageDown);
            // F2 would have cleared the description for a new record, so the text still being
            // there shows the key was ignored.
            EXPECT_EQ(shown(raw, QStringLiteral("ctrlDescripcion")), QStringLiteral("Chile ancho"));
            cancel(raw);
            return raw.result();
        });
        tap(d, QStringLiteral("btnAddMateriaPrima"));
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(title(d), QStringLiteral("4 / 8"));
    });
    EXPECT_TRUE(dialogs.allConsumed());
}

TEST_F(RecipePanelsDbTest, AStripOfASingleTabPlacesNoPanel)
{
    menuworks::dlgReceta editor;
    QTabWidget strip;
    // The callback captures the editor by reference; the editor is declared first and so outlives
    // the tabs object.
    menuworks::ProductTabs tabs(&editor, &strip, [&editor] { editor.applyLockState(); });
    // Declared after the editor and the strip, so it is destroyed before them and detaches from
    // its parent, which would otherwise try to delete a stack object.
    QWidget panel;
    panel.setObjectName(QStringLiteral("PicRecetaConstante"));
    tabs.addRecipePanels({&panel}, {QStringLiteral("Receta")});
    ASSERT_EQ(strip.count(), 1);
    strip.setCurrentIndex(0);
    // With several tabs, selecting one moves its panel onto the page; a lone tab must leave the
    // panel where it is.
    EXPECT_NE(panel.parentWidget(), strip.widget(0));
    // Without a tab captioned "Ensamble" in the strip, the call must leave the only tab visible.
    tabs.HideAssemblyTab();
    EXPECT_TRUE(strip.isTabVisible(0));
}

} // namespace
