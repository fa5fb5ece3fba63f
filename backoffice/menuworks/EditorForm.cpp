/*
 * Runs the life of a record editor and calls the derived editor's hooks and the form-extension
 * engine at set points. SetObjects prepares the interface, which builds the extended form on first
 * use, then takes the object and shows it. OkButton goes through Save, which validates, collects
 * the controls into the object, stores the sub-records and then the object, and tells the script.
 * A text snapshot of the controls, taken when the form is first shown and after a store, decides
 * whether leaving needs a question. Unload disposes the extended form once.
 */
#include "backoffice/menuworks/EditorForm.h"
#include "backoffice/MessageTitle.h"

#include "backoffice/menuworks/FormExtensions.h"
#include "backoffice/menuworks/FormScript.h"
#include "backoffice/menuworks/Library.h"
#include "framework/datacore/DataObject.h"
#include "framework/datacore/DataRoot.h"
#include "framework/formhost/FormControls.h"
#include "framework/ui/MessageService.h"
#include "framework/widgets/NumberField.h"
#include "framework/widgets/TouchButton.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QMap>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace menuworks {
namespace {


// Qt stacks override cursors, so each one set must be restored; tying the pair to a scope does
// that on every way out.
class WaitPointer
{
public:
    WaitPointer() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitPointer() { QApplication::restoreOverrideCursor(); }
};

} // namespace

EditorForm::EditorForm(QWidget* parent)
    : QDialog(parent), m_jse(new FormScript(this)), m_body(new QWidget),
      m_strip(new formhost::TabStrip(m_body, this)),
      m_ok(new widgets::TouchButton(QStringLiteral("&Aceptar"), this)),
      m_cancel(new widgets::TouchButton(QStringLiteral("&Cancelar"), this))
{
    setModal(true);
    m_jse->setObjectName(QStringLiteral("JSE"));
    m_body->setObjectName(QStringLiteral("body"));
    m_ok->setObjectName(QStringLiteral("cmdAceptar"));
    m_cancel->setObjectName(QStringLiteral("cmdCancelar"));
    for (widgets::TouchButton* b : {m_ok, m_cancel})
        b->setMinimumSize(140, widgets::kTouchSize);
    m_ok->setDefault(true);
    auto* strip = new QHBoxLayout;
    strip->addStretch(1);
    strip->addWidget(m_ok);
    strip->addWidget(m_cancel);
    auto* column = new QVBoxLayout(this);
    column->addWidget(m_strip, 1);
    column->addLayout(strip);
    connect(m_ok, &QPushButton::clicked, this, &EditorForm::OkButton);
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        if (mayDiscardChanges())
            CancelButton();
    });
}

EditorForm::~EditorForm()
{
    // Does nothing if the form was already unloaded or was never used.
    Unload();
}

QObject* EditorForm::thisObjObject() const
{
    return m_obj.data();
}

QObject* EditorForm::jseObject() const
{
    return m_jse;
}

QObject* EditorForm::stripObject() const
{
    return m_strip;
}

void EditorForm::ensureLoaded()
{
    if (m_loaded)
        return;
    // Set before the build, so that a call coming back in from the extension or from formLoaded
    // does not build the form twice.
    m_loaded = true;
    m_eform = BuildExtendedForm(this);
    formLoaded();
}

void EditorForm::Unload()
{
    if (!m_loaded || m_unloaded)
        return;
    m_unloaded = true;
    DisposeExtendedForm(this);
    m_eform = nullptr;
}

void EditorForm::UnlockForm()
{
    setControlsEnabled(true);
    UnlockExtendedForm(this);
}

void EditorForm::LockForm()
{
    setControlsEnabled(false);
    LockExtendedForm(this);
}

void EditorForm::AddNew()
{
    m_action = 1;
    if (m_obj)
        m_obj->AddNew();
    for (datacore::DataObject* sub : subRecords())
        if (sub)
            sub->AddNew();
    ShowObject();
    UnlockForm();
}

void EditorForm::Edit()
{
    m_action = 2;
    // Sub-records that already have an action keep it; the others become new rows, so a record
    // stored without an address, say, can gain one.
    for (datacore::DataObject* sub : subRecords())
        if (sub && sub->CurrentAction() < 1)
            sub->AddNew();
    UnlockForm();
}

void EditorForm::ShowObject(QObject* obj)
{
    // None, or an object of another kind, leaves the held one in place and simply shows it again.
    if (auto* given = qobject_cast<datacore::DataObject*>(obj))
        m_obj = given;
    showData();
    PutExtendedData(this);
}

void EditorForm::InitInterface()
{
    ensureLoaded();
    initControls();
    InitExtendedInterface(this);
}

void EditorForm::SetObjects(db::Connection* Cnn, QObject* obj, int Action)
{
    const WaitPointer wait;
    m_cnn = Cnn;
    // Connection and action are kept before InitInterface, so the hooks it runs can already read
    // them.
    m_action = Action;
    InitInterface();
    if (auto* given = qobject_cast<datacore::DataObject*>(obj)) {
        m_obj = given;
        // The object gets its connection before AddNew, and is shown after it, so the controls
        // display the new row.
        given->setADOCnn(Cnn);
        if (Action == 1)
            given->AddNew();
        ShowObject();
    } else {
        showData();
        ClearExtendedForm(this);
    }
    for (datacore::DataObject* sub : subRecords())
        if (sub && sub->CurrentAction() < 1)
            sub->AddNew();
    // Comes last, because showing the object earlier would overwrite defaults already put into the
    // controls.
    applyDefaults();
}

// Taken from the library's data root, so it can differ from connection(), which is the one given
// to SetObjects; null when there is no such root.
db::Connection* EditorForm::ADOCnn() const
{
    auto* root = qobject_cast<datacore::DataRoot*>(library().dataobjects());
    return root ? root->ADOCnn() : nullptr;
}

bool EditorForm::Validate()
{
    QString why;
    // Unreadable numbers are caught first, so the editor's and the extension's checks run only
    // once the number boxes can be read.
    if (QLineEdit* box = widgets::unreadableNumberBox(this, &why)) {
        ui::msgBox(this, why, ui::Icon::Information, ui::Buttons::Ok, backoffice::kMessageTitle);
        box->setFocus();
        return false;
    }
    if (!validateData())
        return false;
    return ValidateExtendedForm(this);
}

bool EditorForm::Save()
{
    // Copied at the start, so the script is told the action this save began with even if a hook
    // changes m_action.
    const int action = m_action;
    runtimeError.clear();
    // Validation comes first in the condition, so its messages appear even for action 3, which
    // then stores nothing.
    if (!Validate() || action == 3 || !m_obj)
        return false;
    if (!getData())
        return false;
    // The extension's values go in after the editor's own and before any update, so one store
    // carries both.
    GetExtendedData(this);
    for (datacore::DataObject* sub : subRecords())
        if (sub)
            sub->Update();
    if (!m_obj->Update())
        return false;
    // Adding a record that gets key 57 evaluates "Saved(1,57)".
    m_jse->evaluate(QStringLiteral("Saved(%1,%2)").arg(action).arg(m_obj->keyValue()));
    markUnchanged();
    return true;
}

void EditorForm::OkButton()
{
    if (Save()) {
        m_btnOK = true;
        QDialog::done(QDialog::Accepted);
        return;
    }
    QString text;
    if (m_obj && m_obj->lastErr > 0)
        text = m_obj->lastErrDescrip;
    else
        text = runtimeError;
    // No text means no second message, as when Validate has already told the person about an
    // unreadable number.
    if (!text.isEmpty())
        ui::msgBox(this, text, ui::Icon::None, ui::Buttons::Ok, backoffice::kMessageTitle);
}

QString EditorForm::controlsState() const
{
    // Each control's value by the control, so that moving a panel from one
    // tab page to another (which reorders the children) changes nothing.
    QMap<quintptr, QString> state;
    // The search is recursive, so controls an extended form adds under this dialog count as well.
    for (const QWidget* w : findChildren<QWidget*>()) {
        QStringList value;
        if (const auto* line = qobject_cast<const QLineEdit*>(w))
            value << line->text();
        else if (const auto* list = qobject_cast<const QComboBox*>(w))
            value << list->currentText();
        else if (const auto* button = qobject_cast<const QAbstractButton*>(w); button && button->isCheckable())
            value << (button->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
        else if (const auto* view = qobject_cast<const QAbstractItemView*>(w); view && view->model()) {
            const QAbstractItemModel* model = view->model();
            for (int r = 0; r < model->rowCount(); ++r)
                for (int c = 0; c < model->columnCount(); ++c) {
                    const QModelIndex at = model->index(r, c);
                    // The check state is taken along with the text, so ticking a row whose text
                    // stays the same still counts as a change.
                    value << at.data().toString() << at.data(Qt::CheckStateRole).toString();
                }
        } else {
            // Labels, panels and plain push buttons hold no data and are left out.
            continue;
        }
        // Different separators keep the cells of one control apart from the values of different
        // controls.
        state.insert(quintptr(w), value.join(QChar(0x1E)));
    }
    return QStringList(state.values()).join(QChar(0x1F));
}

void EditorForm::markUnchanged()
{
    m_unchanged = controlsState();
}

bool EditorForm::hasChanges() const
{
    // Before the first snapshot there is nothing to compare with, so the form counts as unchanged.
    return m_unchanged && controlsState() != *m_unchanged;
}

bool EditorForm::mayDiscardChanges()
{
    if (!hasChanges())
        return true;
    return ui::msgBox(this, QStringLiteral("¿Desea cerrar sin guardar los cambios?"), ui::Icon::Question,
                      ui::Buttons::YesNo, backoffice::kMessageTitle, 2)
           == ui::Answer::Yes;
}

void EditorForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Later show events keep the first snapshot; taking a new one would make unsaved edits look
    // stored.
    if (!m_unchanged)
        markUnchanged();
}

void EditorForm::reject()
{
    if (mayDiscardChanges())
        QDialog::reject();
}

void EditorForm::CancelButton()
{
    m_jse->evaluate(QStringLiteral("OnDiscard()"));
    m_btnOK = false;
    // Calls done() directly, because reject() is overridden here and would ask the question.
    QDialog::done(QDialog::Rejected);
}

} // namespace menuworks
