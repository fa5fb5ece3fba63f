/*
 * Builds a product editor's side buttons and its help button, and carries out what each side
 * button does. installSideCommands connects every side button to one function here, which asks the
 * editor for its product anew on each click, so no product pointer is kept between clicks.
 * Commands that need a stored product go through EnsureSaved, or in configureOptionBars through a
 * question of its own, and both ways of saving end in saveNow. The catalogue comes from the shared
 * library and the cTolvenaCat entry from a property of the editor window; organiseRecipes,
 * chooseImages and configureOptionBars end without a message when what they need of these is
 * absent.
 */
#include "backoffice/menuworks/ProductSideCommands.h"
#include "backoffice/MessageTitle.h"

#include "backoffice/dishform/CtrRecetaVariable.h"
#include "backoffice/menuworks/Library.h"
#include "backoffice/menuworks/cTolvenaCat.h"
#include "backoffice/menuworks/dlgExistencias.h"
#include "backoffice/menuworks/ProductNavigation.h"
#include "backoffice/menuworks/dlgOrgGpo.h"
#include "framework/catalogkit/Catalogkit.h"
#include "framework/catalogkit/ProductStatistics.h"
#include "framework/core/Vb.h"
#include "framework/entities/Entities.h"
#include "framework/ui/DialogRunner.h"
#include "framework/ui/MessageService.h"
#include "framework/vqruntime/eBasic.h"
#include "framework/widgets/TouchButton.h"

#include <QBoxLayout>

namespace menuworks {
namespace {

constexpr int kHelpTopic = 10079;

// May be null; each command tests the result before it reads the product.
entities::Producto* productOf(const NavigatedEditor& editor)
{
    return editor.product();
}

bool isRecipe(const NavigatedEditor& editor)
{
    return editor.editsRecipes();
}

// Picks the wording for the kind of product being edited. The literals hold accented letters, so
// they are read as UTF-8.
QString said(const NavigatedEditor& editor, const char* recipe, const char* rawMaterial)
{
    return QString::fromUtf8(isRecipe(editor) ? recipe : rawMaterial);
}

// Null when the library holds no catalogue or an object of another class, so one test in the
// caller covers both cases.
catalogkit::Catalogkit* catalogue()
{
    return qobject_cast<catalogkit::Catalogkit*>(library().catalogue.data());
}

// An unset property yields a null QObject pointer, and qobject_cast passes null through, so
// callers need a single null test for an absent, empty or differently typed entry.
cTolvenaCat* entryOf(const QObject& editor)
{
    return qobject_cast<cTolvenaCat*>(editor.property("TolvenaCat").value<QObject*>());
}

// Stores a new product; what went wrong has been told when it answers false.
bool saveNow(NavigatedEditor& editor, const QString& failurePrefix)
{
    if (editor.Save()) {
        // An editor still in adding mode is switched to editing the record it has just stored.
        // Without this, the next command would ask for a save again and treat the product as new.
        if (editor.addingRecord())
            editor.editRecord();
        return true;
    }
    const entities::Producto* p = productOf(editor);
    // The product's own error text is used when its code is above 0; with no product, or no such
    // code, the editor's runtime failure is used. An empty cause shows no box here.
    const QString cause = p && p->lastErr > 0 ? p->lastErrDescrip : editor.runtimeFailure();
    if (!cause.isEmpty())
        ui::msgBox(&editor.editorWindow(), failurePrefix + cause, ui::Icon::Warning, ui::Buttons::Ok, backoffice::kMessageTitle);
    return false;
}

void showStock(NavigatedEditor& editor)
{
    entities::Producto* p = productOf(editor);
    if (!p)
        return;
    if (editor.addingRecord()) {
        ui::msgBox(&editor.editorWindow(), said(editor, "La receta no tiene existencias.", "La materia prima no tiene existencias."),
                   ui::Icon::Information, ui::Buttons::Ok, backoffice::kMessageTitle);
        return;
    }
    // The recorder below captures the address of this local dialog, so it must not be called once
    // showStock has returned.
    dlgExistencias stock(&editor.editorWindow());
    stock.SetObject(p->text(QStringLiteral("Descripcion")), p->keyValue(), editor.connection());
    // Movements can be recorded for raw materials only, and only when the window carries an entry.
    // A recipe still gets the dialog, but without a recorder. The key is copied when the lambda is
    // made.
    if (cTolvenaCat* entry = entryOf(editor.editorWindow()); entry && !isRecipe(editor))
        stock.SetRecorder([entry, key = p->keyValue(), dialog = &stock](int kind) {
            return entry->MovimientoInventario(kind, key, dialog);
        });
    ui::runDialog(stock);
}

void organiseRecipes(NavigatedEditor& editor)
{
    // The save comes before the product is fetched, so that the pointer used below is the one the
    // editor holds afterwards.
    if (!EnsureSaved(editor))
        return;
    cTolvenaCat* entry = entryOf(editor.editorWindow());
    catalogkit::Catalogkit* cat = catalogue();
    entities::Producto* p = productOf(editor);
    if (!entry || !cat || !p)
        return;
    // The class number 2 appears three times, in the structure and in both filters, and must agree
    // in all of them. assignGroups uses 1 in the same places for raw materials.
    cat->ShowDlgOrgGpo(entry->StructProdXGrupo(2), editor.connection(), QStringLiteral("Organizar recetas por grupo"),
                       QStringLiteral("where Clase=2"), QStringLiteral("Iclase=2"));
    // What the organiser stored is the product's now; the variable recipe
    // lists the groups again.
    p->IGrupos()->load();
    // Looked up by type under the window; an editor without this control skips the refresh.
    if (auto* variable = editor.editorWindow().findChild<dishform::CtrRecetaVariable*>())
        variable->UpdateList();
}

// Works on the product's own group collection without asking for a save, so a new product can be
// given groups too. Nothing is written to the product's record here.
void assignGroups(NavigatedEditor& editor)
{
    entities::Producto* p = productOf(editor);
    if (!p)
        return;
    // Loading needs a stored key, an empty collection and no pending change to stored rows. For
    // example, product 12 whose two stored groups were just removed has a count of 0 but changed
    // rows, so it is not loaded and the removal survives reopening the dialog.
    entities::Coleccion* groups = p->IGrupos();
    // Read once from the database; a collection emptied in the dialog stays empty.
    if (p->keyValue() > 0 && groups->Count() == 0 && !groups->changesStoredRows())
        groups->load();
    db::Connection* cnn = editor.connection();
    // The guarded pointer turns null if the window is destroyed, and the organise callback then
    // does nothing. The entry and the catalogue are looked up when the callback runs, not when it
    // is made.
    QPointer<QWidget> owner(&editor.editorWindow());
    const auto organise = [owner, cnn] {
        cTolvenaCat* entry = owner ? entryOf(*owner) : nullptr;
        if (catalogkit::Catalogkit* cat = catalogue(); cat && entry)
            cat->ShowDlgOrgGpo(entry->StructProdXGrupo(1), cnn, QStringLiteral("Organizar materias primas por grupo"),
                               QStringLiteral("where Clase=1"), QStringLiteral("Iclase=1"));
    };
    dlgOrgGpo dialog(&editor.editorWindow());
    dialog.SetObjects(library().catalogue.data(),
                      {QStringLiteral("GrupoProductos"), QStringLiteral("Sys_PK"), QStringLiteral("Nombre")},
                      {QStringLiteral("dlgGrupoProductos"), QStringLiteral("dlgGrupoProductos_BySysPK"),
                       QStringLiteral("DelGrupoProductos_BySysPK")},
                      organise, groups, cnn, p->text(QStringLiteral("Descripcion")),
                      QStringLiteral("Asignar a Grupos"));
    ui::runDialog(dialog);
}

void showStatistics(NavigatedEditor& editor)
{
    if (!EnsureSaved(editor))
        return;
    entities::Producto* p = productOf(editor);
    if (!p)
        return;
    // A window of the editor, kept above it; gone when closed or with the editor.
    auto* viewer = new catalogkit::ProductStatistics(&editor.editorWindow());
    // The product's own connection is preferred and the editor's is the fallback. Connection and
    // product are both set before Display, which takes no arguments and so depends on them.
    viewer->SetConnection(p->ADOCnn() ? p->ADOCnn() : editor.connection());
    viewer->SetProduct(p->keyValue());
    viewer->Display();
}

void chooseImages(NavigatedEditor& editor)
{
    if (!EnsureSaved(editor))
        return;
    entities::Producto* p = productOf(editor);
    catalogkit::Catalogkit* cat = catalogue();
    // Without a catalogue the picture manager stays null, the cast below gives null as well, and
    // the command ends at the shared test. When SelectImage answers false, the product keeps its
    // former paths.
    QObject* pictures = cat ? cat->PicManager : nullptr;
    auto* images = qobject_cast<catalogkit::ImageManager*>(pictures);
    if (!p || !images || !images->SelectImage(p->keyValue()))
        return;
    p->set(QStringLiteral("PathImg1"), images->PathImg1());
    p->set(QStringLiteral("PathImg2"), images->PathImg2());
    // True as soon as one path has something other than blanks: "a.png" with an empty second path
    // gives true, while two paths of spaces give false. The paths themselves are stored untrimmed.
    p->set(QStringLiteral("TieneImagenes"),
           !(images->PathImg1().trimmed().isEmpty() && images->PathImg2().trimmed().isEmpty()));
}

void configureOptionBars(NavigatedEditor& editor)
{
    entities::Producto* p = productOf(editor);
    catalogkit::Catalogkit* cat = catalogue();
    if (!p || !cat)
        return;
    // This command goes by the key, not by the editor's adding mode: a key below 1 counts as not
    // stored yet. A refusal or a failed save ends it before the option bars open.
    if (p->keyValue() < 1) {
        if (ui::msgBox(&editor.editorWindow(), QStringLiteral("Para continuar debe guardar primero la receta. ¿Desea guardarla ahora?"),
                       ui::Icon::Question, ui::Buttons::YesNo, backoffice::kMessageTitle)
            != ui::Answer::Yes)
            return;
        if (!saveNow(editor, QStringLiteral("Error al guardar. ")))
            return;
    }
    // The key is read at the call, not before the question, because a save in between can change
    // it.
    cat->ConfigurarBarraOpciones(p->keyValue(), 1);
}

// Makes a button as a child of the window and appends it to the given layout, so buttons appear in
// the order of the calls. It is returned for the caller to connect.
widgets::TouchButton* sideButton(NavigatedEditor& editor, const char* name, const QString& caption, QBoxLayout* column)
{
    auto* b = new widgets::TouchButton(caption, &editor.editorWindow());
    b->setObjectName(QLatin1String(name));
    b->setMinimumSize(160, widgets::kTouchSize);
    column->addWidget(b);
    return b;
}

} // namespace

bool EnsureSaved(NavigatedEditor& editor)
{
    // A product already being edited passes without a question, and changes not yet saved are not
    // stored here.
    if (!editor.addingRecord())
        return true;
    if (ui::msgBox(&editor.editorWindow(),
                   said(editor, "Para continuar es necesario que la receta esté guardada. ¿Desea guardar ahora?",
                        "Para continuar es necesario que el producto esté guardado. ¿Desea guardar ahora?"),
                   ui::Icon::Question, ui::Buttons::YesNo, backoffice::kMessageTitle, 1)
        != ui::Answer::Yes)
        return false;
    // The empty prefix makes a failure show its bare cause, while configureOptionBars puts a text
    // of its own before it.
    return saveNow(editor, QString());
}

void installSideCommands(NavigatedEditor& editor, bool recipe)
{
    // The window needs a box layout; with another kind, or none, neither the side buttons nor the
    // help button are made.
    auto* column = qobject_cast<QBoxLayout*>(editor.editorWindow().layout());
    if (!column)
        return;
    // The side buttons: a row under the editor's pages, so that the pages
    // keep the editor's whole width.
    auto* side = new QHBoxLayout;
    // The lambdas hold this plain pointer, so the editor must live as long as its window. The
    // window is the context object of each connection, which ends the connections when it is
    // destroyed.
    NavigatedEditor* e = &editor;
    QWidget* window = &editor.editorWindow();
    QObject::connect(sideButton(editor, "cmdExitencia", QStringLiteral("Exitencias   "), side), &QPushButton::clicked,
                     window, [e] { showStock(*e); });
    // The flag is fixed at installation, whereas the message texts ask the editor each time; the
    // caller must pass a value that agrees with editsRecipes.
    QObject::connect(sideButton(editor, "cmdGrupos", QStringLiteral("Grupos        "), side), &QPushButton::clicked,
                     window, [e, recipe] { recipe ? organiseRecipes(*e) : assignGroups(*e); });
    QObject::connect(sideButton(editor, "cmdEstadisticas", QStringLiteral("Estadísticas"), side),
                     &QPushButton::clicked, window, [e] { showStatistics(*e); });
    if (recipe) {
        QObject::connect(sideButton(editor, "CmdImagenes", QStringLiteral("Imágenes      "), side),
                         &QPushButton::clicked, window, [e] { chooseImages(*e); });
        QObject::connect(sideButton(editor, "KewlButtons1", QStringLiteral("Barra opciones"), side),
                         &QPushButton::clicked, window, [e] { configureOptionBars(*e); });
    }
    side->addStretch(1);
    // 240 twips are a sixth of an inch, 16 pixels at 96 dpi. The help row below uses the same left
    // margin, which keeps both rows aligned.
    side->setContentsMargins(vb::TwipsToPixels(240), 0, 0, 0);
    // The window's "sTb" property must be set by now, since it tells which item is the tab strip.
    // With the strip at index 1, the row goes in at index 2, directly beneath it.
    for (int i = 0; i < column->count(); ++i)
        if (column->itemAt(i)->widget() == editor.editorWindow().property("sTb").value<QObject*>()) {
            column->insertLayout(i + 1, side);
            break;
        }
    // The bottom bar: help at its left, OK and Cancel at its right.
    QWidget* cancel = editor.editorWindow().findChild<QWidget*>(QStringLiteral("cmdCancelar"));
    for (int i = 0; i < column->count(); ++i) {
        auto* strip = qobject_cast<QBoxLayout*>(column->itemAt(i)->layout());
        // The bottom bar is recognised as the nested box layout that directly holds the Cancel
        // button; indexOf gives -1 for the others, which are passed over.
        if (!strip || strip->indexOf(cancel) < 0)
            continue;
        auto* help = new widgets::TouchButton(QStringLiteral("A&yuda"), window);
        help->setObjectName(QStringLiteral("cmdAyuda"));
        help->setMinimumSize(140, widgets::kTouchSize);
        strip->insertWidget(0, help);
        strip->setContentsMargins(vb::TwipsToPixels(240), 0, vb::TwipsToPixels(100), 0);
        strip->setSpacing(vb::TwipsToPixels(100));
        QObject::connect(help, &QPushButton::clicked, window, [window] { showCatalogueHelp(window, kHelpTopic); });
        break;
    }
}

} // namespace menuworks
