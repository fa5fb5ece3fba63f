/*
 * Lets a product editor work through the rows of the host's product browser without being closed.
 * Once detect has accepted the browser, button clicks and released keys meet in click, which runs
 * one action. Moving to another record first passes leaveRecord, which may save through
 * saveFromToolbar; then the browser's row is changed and loadRecordByKey fills the editor from a
 * key. The enabled state of the Modify button is shared state that leaveRecord reads, so
 * showReadOnly and showEditing have to follow each change of mode. A call by name that gives no
 * answer counts as key 0 or as a refusal.
 */
#include "backoffice/menuworks/ProductNavigation.h"
#include "backoffice/MessageTitle.h"

#include "backoffice/menuworks/ProductFields.h"
#include "framework/core/CallByName.h"
#include "framework/entities/Entities.h"
#include "framework/ui/MessageService.h"
#include "framework/widgets/TouchButton.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace menuworks {
namespace {


// The values index m_buttons and are the numbers in the toolBtn names, so their order must match
// the captions in the constructor.
enum Button { First, Previous, Next, Last, Add, Modify, Search, SaveRecord, SaveAndClose };

// Qt stacks override cursors, so each one set needs one restore; the destructor gives it on the
// early return of loadRecordByKey as well.
class WaitPointer
{
public:
    WaitPointer() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitPointer() { QApplication::restoreOverrideCursor(); }
};

// The rights of the user manager that adding and modifying a product of
// each editor take, as the catalogue's entry class checks them on opening.
QString addRight(bool recipe)
{
    return recipe ? QStringLiteral("QJ1-10-242-002") : QStringLiteral("QJ1-10-241-002");
}

QString editRight(bool recipe)
{
    return recipe ? QStringLiteral("QJ1-10-242-003") : QStringLiteral("QJ1-10-241-003");
}

// Gives null for a null owner, a missing property or a value that is no object, so chains such as
// Browser, OwnerForm, ActiveForm need no check at each step.
QObject* member(const QObject* owner, const char* name)
{
    return owner ? owner->property(name).value<QObject*>() : nullptr;
}

} // namespace

// The editor window owns the bar and this object. It is asked for already in the initializers, so
// the editor must be able to answer editorWindow before it creates the bar.
ProductNavigation::ProductNavigation(NavigatedEditor& editor)
    : QObject(&editor.editorWindow()), m_editor(editor), m_bar(new QWidget(&editor.editorWindow())),
      m_title(new QLabel(m_bar))
{
    m_bar->setObjectName(QStringLiteral("picTop"));
    auto* row = new QHBoxLayout(m_bar);
    row->setContentsMargins(0, 0, 0, 0);
    const QStringList captions = {QStringLiteral("|<"),           QStringLiteral("<"),
                                  QStringLiteral(">"),            QStringLiteral(">|"),
                                  QStringLiteral("Agregar (F2)"), QStringLiteral("Modificar (F3)"),
                                  QStringLiteral("&Buscar (F11)"), QStringLiteral("&Guardar (F6)"),
                                  QStringLiteral("Guardar y cerrar (F8)")};
    for (int i = 0; i < captions.size(); ++i) {
        auto* b = new widgets::TouchButton(captions[i], &editor.editorWindow());
        b->setObjectName(QStringLiteral("toolBtn%1").arg(i));
        b->setMinimumSize(widgets::kTouchSize, widgets::kTouchSize);
        m_buttons << b;
        // The index is captured by value, so each button keeps its own number after the loop.
        connect(b, &QPushButton::clicked, this, [this, i] { click(i); });
    }
    m_buttons[First]->setToolTip(QStringLiteral("Primer registro"));
    m_buttons[Previous]->setToolTip(QStringLiteral("Re. Página"));
    m_buttons[Next]->setToolTip(QStringLiteral("Av. Página"));
    m_buttons[Last]->setToolTip(QStringLiteral("Último registro"));
    m_title->setObjectName(QStringLiteral("lblTitle"));
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setMinimumWidth(150);
    m_title->setFrameShape(QFrame::StyledPanel);
    // The order on screen differs from the numbering, and the position box stands between Previous
    // and Next. Adding a button to the row also moves it from the window into the bar;
    // SaveAndClose is not added and stays with the window.
    for (int i : {Add, Modify, SaveRecord, First, Previous})
        row->addWidget(m_buttons[i]);
    row->addWidget(m_title);
    for (int i : {Next, Last, Search})
        row->addWidget(m_buttons[i]);
    row->addStretch(1);
    // As a record opened for editing starts: being edited.
    m_buttons[Modify]->setEnabled(false);
    m_bar->hide();
    m_buttons[SaveAndClose]->hide();
}

// The state is cleared first, so a failed detection leaves the bar inactive. The window must be
// named cQueryBrw, in upper or lower case, and IsInQBNames must accept its myname.
bool ProductNavigation::detect()
{
    m_browser = nullptr;
    m_active = false;
    // An editor opened from another one (an ingredient made from a recipe
    // panel) edits that one record: the browser behind belongs to the first.
    if (QWidget* open = QApplication::activeModalWidget();
        open && open != &m_editor.editorWindow() && open->inherits("menuworks::EditorForm"))
        return false;
    QObject* cat = m_editor.catalogue();
    QObject* window = member(member(member(cat, "Browser"), "OwnerForm"), "ActiveForm");
    if (!window || window->objectName().compare(QStringLiteral("cQueryBrw"), Qt::CaseInsensitive) != 0)
        return false;
    const std::optional<QVariant> listed = core::callByName(
        cat, QStringLiteral("IsInQBNames"), {cat->property("ProductosQBNames"), window->property("myname")});
    if (!listed || !listed->toBool())
        return false;
    m_browser = window;
    m_active = true;
    // The filter sits on the application and so sees the events of every window; eventFilter has
    // to pick out its own.
    qApp->installEventFilter(this);
    return true;
}

// Releases in other windows pass through, so a dialog over the editor keeps its keys. Auto-repeat
// is dropped because a held key sends many releases and each would act again. The widget test must
// come before the cast, as windows that are no widgets get key events too.
bool ProductNavigation::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyRelease || !watched->isWidgetType())
        return false;
    auto* target = static_cast<QWidget*>(watched);
    auto* key = static_cast<QKeyEvent*>(event);
    if (target->window() != &m_editor.editorWindow() || key->isAutoRepeat())
        return false;
    return keyReleased(key->key());
}

void ProductNavigation::click(int index)
{
    if (!m_active)
        return;
    switch (index) {
    case First: move("MoveFirst"); break;
    case Previous: move("MovePrev"); break;
    case Next: move("MoveNext"); break;
    case Last: move("MoveLast"); break;
    case Add: addFromToolbar(); break;
    case Modify: modify(); break;
    case Search: searchRecord(); break;
    case SaveRecord: saveFromToolbar(); break;
    case SaveAndClose: m_editor.OkButton(); break;
    default: break;
    }
}

bool ProductNavigation::keyReleased(int key)
{
    if (!m_active || !m_bar->isVisible())
        return false;
    int index = -1;
    switch (key) {
    case Qt::Key_F2: index = Add; break;
    case Qt::Key_F3: index = Modify; break;
    case Qt::Key_F6: index = SaveRecord; break;
    case Qt::Key_F8: index = SaveAndClose; break;
    case Qt::Key_F11: index = Search; break;
    // With the form enabled the index stays -1 and the key goes on to the focused control.
    case Qt::Key_PageDown: index = m_editor.FormEnabled() ? -1 : Next; break;
    case Qt::Key_PageUp: index = m_editor.FormEnabled() ? -1 : Previous; break;
    default: break;
    }
    // A disabled button refuses its key too: F6 on a record shown read-only finds button 7 off,
    // and the key passes on.
    if (index < 0 || !m_buttons[index]->isEnabled())
        return false;
    click(index);
    return true;
}

bool ProductNavigation::allowed(const QString& right) const
{
    QObject* users = member(m_editor.catalogue(), "UM");
    const std::optional<QVariant> granted = core::callByName(users, QStringLiteral("CheckItem"), {right, true});
    return granted && granted->toBool();
}

void ProductNavigation::setStatus(const QString& text)
{
    m_title->setText(text);
}

// The numbers come from the browser's current row, not from the product in the editor, so callers
// replace the text when the two differ. Without a dataset the old text stays.
void ProductNavigation::showRecordPosition()
{
    const entities::Producto* p = m_editor.product();
    if (p && p->CurrentAction() == datacore::AddNew) {
        setStatus(QStringLiteral("Agregando..."));
        return;
    }
    const QObject* rows = member(member(m_browser, "dxGrid"), "Dataset");
    if (!rows)
        return;
    setStatus(QStringLiteral("%1 / %2").arg(rows->property("RecNo").toInt()).arg(rows->property("RecordCount").toInt()));
}

qint64 ProductNavigation::browserKey() const
{
    const std::optional<QVariant> key =
        core::callByName(m_browser.data(), QStringLiteral("GetFieldValue"), {QStringLiteral("Sys_PK")});
    return key ? key->toLongLong() : 0;
}

// True means go on: nothing to save, saving declined, or saved. Values are not compared, so an
// untouched record in edit mode brings the question too.
bool ProductNavigation::leaveRecord(const QString& question)
{
    if (!m_editor.FormEnabled() && m_buttons[Modify]->isEnabled())
        return true;
    if (ui::msgBox(&m_editor.editorWindow(), question, ui::Icon::Question,
                   ui::Buttons::YesNo, backoffice::kMessageTitle) != ui::Answer::Yes)
        return true;
    return saveFromToolbar();
}

// Saving comes before the move: for a record just added it sends the browser to the new row, and
// the move then starts from there.
void ProductNavigation::move(const char* name)
{
    if (!leaveRecord(QStringLiteral("¿Guardar cambios al registro actual antes de moverse a otro?")))
        return;
    core::callByName(m_browser.data(), QLatin1String(name));
    loadCurrentBrowserRecord();
}

void ProductNavigation::loadCurrentBrowserRecord()
{
    loadRecordByKey(browserKey());
}

void ProductNavigation::loadRecordByKey(qint64 key)
{
    if (key < 1)
        return;
    m_editor.leaveRecipePanel();
    const WaitPointer wait;
    // Lets pending repaints happen before the load blocks; user input is held back so that no
    // click or key starts another action in between.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    entities::Producto* p = m_editor.product();
    db::Connection* cnn = p && p->ADOCnn() ? p->ADOCnn() : m_editor.connection();
    const qint64 productClass = m_editor.editsRecipes() ? product::kRecipeClass : product::kRawMaterialClass;
    // A product of the other class is not opened here: saving it would
    // turn it into one of this editor's.
    if (!p || !p->LoadFromADOConnection(key, QString(), cnn, 3)
        || p->number(QStringLiteral("IClase")) != productClass) {
        // A product of the other class has already been loaded by now, so the editor is closed
        // instead of staying open on it.
        ui::msgBox(&m_editor.editorWindow(), QStringLiteral("No se puede leer el registro solicitado"), ui::Icon::None,
                   ui::Buttons::Ok, backoffice::kMessageTitle);
        m_editor.CancelButton();
        return;
    }
    // Comes before the position box, which would show "Agregando..." if the product still counted
    // as being added.
    m_editor.showStoredRecord();
    showRecordPosition();
    showReadOnly();
}

void ProductNavigation::showReadOnly()
{
    m_buttons[Modify]->setEnabled(true);
    m_buttons[SaveRecord]->setEnabled(false);
    m_buttons[SaveAndClose]->setEnabled(false);
}

void ProductNavigation::showEditing()
{
    m_buttons[Modify]->setEnabled(false);
    m_buttons[SaveRecord]->setEnabled(true);
    m_buttons[SaveAndClose]->setEnabled(true);
}

bool ProductNavigation::saveFromToolbar()
{
    entities::Producto* p = m_editor.product();
    // Asked before saving, because editRecord below ends the adding state.
    const bool adding = m_editor.addingRecord();
    if (!m_editor.Save()) {
        // The product's own error goes first; runtimeFailure is asked when lastErr is 0. With no
        // text there is no box, but callers still get false.
        const QString text = p && p->lastErr != 0 ? p->lastErrDescrip : m_editor.runtimeFailure();
        if (!text.isEmpty())
            ui::msgBox(&m_editor.editorWindow(), text, ui::Icon::None, ui::Buttons::Ok, backoffice::kMessageTitle);
        return false;
    }
    // Stored: from now on the record is edited, not added.
    m_editor.editRecord();
    if (adding && p) {
        const qint64 key = p->keyValue();
        // Refreshed before GoToKey, so that the new product can be among the rows searched.
        core::callByName(m_browser.data(), QStringLiteral("RefreshRst"));
        core::callByName(m_browser.data(), QStringLiteral("GoToKey"), {key});
        showRecordPosition();
        // If the browser did not reach the new product, its row number belongs to another record
        // and this text replaces it.
        if (browserKey() != key)
            setStatus(QStringLiteral("Registro agregado"));
        m_editor.showStoredAgain();
    }
    showReadOnly();
    // What the stored record shows again is what counts as unchanged.
    m_editor.keepAsStored();
    return true;
}

void ProductNavigation::addFromToolbar()
{
    if (!allowed(addRight(m_editor.editsRecipes())))
        return;
    const entities::Producto* p = m_editor.product();
    // A record still being added skips the question, and startRecord replaces it.
    if ((!p || p->CurrentAction() != datacore::AddNew)
        && !leaveRecord(QStringLiteral("¿Guardar cambios al registro actual antes de agregar uno nuevo?")))
        return;
    m_editor.startRecord();
    setStatus(QStringLiteral("Agregando..."));
    showEditing();
    QLineEdit* code = m_editor.codeField();
    // A code that startRecord put in is kept. The marker goes in before countAsUnchanged, so it
    // does not count as a change.
    if (code->text().trimmed().isEmpty())
        code->setText(product::kAutoCode);
    m_editor.countAsUnchanged();
    code->setFocus();
}

// The search runs before the question about saving, so giving it up leaves the record being edited
// as it was.
void ProductNavigation::searchRecord()
{
    const std::optional<QVariant> found = core::callByName(m_editor.catalogue(), QStringLiteral("BuscarProducto"));
    const qint64 key = found ? found->toLongLong() : 0;
    if (key < 1)
        return;
    if (!leaveRecord(QStringLiteral("¿Guardar cambios al registro actual antes de moverse a otro?")))
        return;
    core::callByName(m_browser.data(), QStringLiteral("GoToKey"), {key});
    showRecordPosition();
    // Loads by the key found, not by the browser's row, so a product outside the browser's rows
    // still opens.
    loadRecordByKey(key);
    // The load may have closed the editor, hence the test of the window.
    if (m_editor.editorWindow().isVisible() && browserKey() != key)
        setStatus(QStringLiteral("Registro encontrado"));
}

// Nothing is asked about saving, since the same record stays in the editor.
void ProductNavigation::modify()
{
    if (!allowed(editRight(m_editor.editsRecipes())))
        return;
    m_editor.editRecord();
    showEditing();
    m_editor.codeField()->setFocus();
}

} // namespace menuworks
