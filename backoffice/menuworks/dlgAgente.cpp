/*
 * Shows one waiter and his address in a form, writes the boxes back into the two records and hands
 * both to WaiterStore to be stored together. OK runs OkButton, which calls Save; Save validates,
 * collects with getData and then stores. A broken rule is told at once, inside validateData or
 * Save, while other errors are left in the record's lastErr or in runtimeError for OkButton to
 * show. showData, getData and Save all reach the address through address(), so they work on the
 * same object. The log-in set-up uses the saved record, not the boxes, and branches on the
 * workstation mode.
 */
#include "backoffice/menuworks/dlgAgente.h"
#include "backoffice/MessageTitle.h"

#include "backoffice/menuworks/FormExtensions.h"
#include "backoffice/menuworks/FormScript.h"
#include "backoffice/menuworks/Library.h"
#include "backoffice/menuworks/WaiterRecord.h"
#include "backoffice/menuworks/dlgPWDAgente.h"
#include "backoffice/menuworks/mdlGeneral.h"
#include "framework/core/CallByName.h"
#include "framework/core/ObjectFactory.h"
#include "framework/db/Connection.h"
#include "framework/db/Recordset.h"
#include "framework/entities/Entities.h"
#include "framework/ui/DialogRunner.h"
#include "framework/ui/MessageService.h"
#include "framework/vqruntime/eBasic.h"
#include "framework/widgets/AddressBox.h"
#include "framework/widgets/AppInfoPanel.h"
#include "framework/widgets/NumberField.h"
#include "framework/widgets/TouchButton.h"

#include <QApplication>
#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace menuworks {
namespace {


// Qt stacks override cursors, so each one set needs its own restore. Tying the pair to a scope
// takes the pointer off again whichever way Save returns.
class WaitPointer
{
public:
    WaitPointer() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitPointer() { QApplication::restoreOverrideCursor(); }
};

// Adding the control to the cell's layout makes the cell its parent, which is how the boxes made
// without a parent get an owner.
QWidget* captioned(QWidget* parent, const QString& caption, QWidget* control)
{
    auto* cell = new QWidget(parent);
    auto* column = new QVBoxLayout(cell);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    column->addWidget(new QLabel(caption, cell));
    column->addWidget(control);
    return cell;
}

// The object name is used at run time: validateData and Save find the box to focus by the name a
// refusal carries, so the two have to match.
QLineEdit* textBox(const char* name)
{
    auto* edit = new QLineEdit;
    edit->setObjectName(QLatin1String(name));
    edit->setMinimumHeight(widgets::kTouchSize);
    return edit;
}

} // namespace

dlgAgente::dlgAgente(QWidget* parent)
    : EditorForm(parent), m_code(textBox("ctrlCodigo")), m_name(textBox("ctrlNombre")),
      m_commission(new widgets::NumberField(QString::fromUtf8("Comisión (%)"))), m_phone(textBox("ctrlTelefono")),
      m_mail(textBox("ctrleMail")), m_payroll(textBox("ctrlCodNomina")), m_address(new widgets::eDir),
      m_notes(new QPlainTextEdit),
      m_help(new widgets::TouchButton(QStringLiteral("A&yuda"), this)),
      m_login(new widgets::TouchButton(QStringLiteral("Configurar accesso a terminal de meseros"), this))
{
    setObjectName(QStringLiteral("dlgAgente"));
    setWindowTitle(QStringLiteral("Mesero"));
    m_commission->setObjectName(QStringLiteral("ctrlPComision"));
    m_commission->setDecimals(2);
    m_address->setObjectName(QStringLiteral("ctrlDomicilio"));
    m_notes->setObjectName(QStringLiteral("ctrlNotas"));
    m_notes->setMinimumHeight(2 * widgets::kTouchSize);
    m_help->setObjectName(QStringLiteral("cmdAyuda"));
    m_login->setObjectName(QStringLiteral("btnCfgTM"));
    for (widgets::TouchButton* b : {m_help, m_login})
        b->setMinimumHeight(widgets::kTouchSize);
    m_help->setMinimumWidth(140);
    m_login->setMinimumWidth(m_login->fontMetrics().horizontalAdvance(m_login->text()) + 40);

    auto* grid = new QGridLayout(body());
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(6);
    for (int c = 0; c < 3; ++c)
        grid->setColumnStretch(c, 1);
    grid->addWidget(captioned(body(), QStringLiteral("Codigo"), m_code), 0, 0);
    grid->addWidget(captioned(body(), QStringLiteral("Nombre"), m_name), 0, 1, 1, 2);
    grid->addWidget(m_commission, 1, 0);
    grid->addWidget(captioned(body(), QStringLiteral("Telefono"), m_phone), 1, 1);
    grid->addWidget(captioned(body(), QStringLiteral("eMail"), m_mail), 1, 2);
    grid->addWidget(m_address, 2, 0, 1, 3);
    grid->addWidget(captioned(body(), QStringLiteral("Notas"), m_notes), 3, 0, 1, 2);
    grid->addWidget(captioned(body(), QStringLiteral("CodNomina"), m_payroll), 3, 2, Qt::AlignTop);
    auto* info = new widgets::AppInfoPanel(body());
    info->setObjectName(QStringLiteral("AppInfo"));
    grid->addWidget(info, 4, 0, 1, 3);
    // Spare height goes to the row of the notes.
    grid->setRowStretch(3, 1);

    // The button strip: help and the log-in set-up on the left, the
    // protocol's OK and Cancel on the right.
    if (auto* column = qobject_cast<QBoxLayout*>(layout()))
        if (auto* strip = qobject_cast<QBoxLayout*>(column->itemAt(column->count() - 1)->layout())) {
            // Positions 0 and 1 put both buttons ahead of what the base class placed in the strip.
            // This relies on the strip being the last item of the form's layout.
            strip->insertWidget(0, m_help);
            strip->insertWidget(1, m_login);
        }

    // The protocol's OK is this editor's own (one transaction with the address).
    disconnect(okButton(), &QPushButton::clicked, this, nullptr);
    // Has to follow the disconnect, which drops every clicked connection from OK to this form and
    // would take this one too. Without the disconnect, a handler of the base class would run on
    // the same click.
    connect(okButton(), &QPushButton::clicked, this, &dlgAgente::OkButton);
    connect(m_help, &QPushButton::clicked, this, &dlgAgente::help);
    connect(m_login, &QPushButton::clicked, this, &dlgAgente::setUpLogin);
    EnableLoginSetup();
    resize(980, 700);
}

dlgAgente::~dlgAgente() = default;

void dlgAgente::setModoIngresoMesero(int mode)
{
    m_mode = mode;
    EnableLoginSetup();
}

// Null when the form holds no object or one of another class; the callers test for it.
entities::Agente* dlgAgente::waiterRecord() const
{
    return qobject_cast<entities::Agente*>(ThisObj());
}

// Never null. A waiter without an address gets one made on first use and kept by the form, so what
// getData writes into it is what Save passes to the store.
entities::Domicilio* dlgAgente::address() const
{
    if (entities::Agente* w = waiterRecord())
        if (entities::Domicilio* own = w->IDomicilio())
            return own;
    if (!m_ownAddress) {
        m_ownAddress = std::make_unique<entities::Domicilio>();
        m_ownAddress->setADOCnn(connection());
    }
    return m_ownAddress.get();
}

QList<datacore::DataObject*> dlgAgente::subRecords() const
{
    return {address()};
}

void dlgAgente::EnableLoginSetup()
{
    m_login->setEnabled(m_mode != 0);
}

void dlgAgente::formLoaded()
{
    EnableLoginSetup();
}

void dlgAgente::initControls()
{
    // The address box chooses among the cities of the database.
    if (!m_citiesLoaded && connection()) {
        // Set before the query, so a query that fails is not repeated and the box gets an empty
        // list. Without a connection the flag stays false and a later call tries again.
        m_citiesLoaded = true;
        QList<QPair<qint64, QString>> cities;
        if (std::optional<db::Recordset> rs =
                connection()->OpenRecordset(QStringLiteral("SELECT Sys_PK, Nombre FROM Ciudad ORDER BY Nombre")))
            for (; !rs->eof(); rs->MoveNext())
                cities.append({rs->field(0).asLong(), rs->field(1).asString()});
        m_address->setCities(cities);
    }
    FillAppInfo(findChild<widgets::AppInfoPanel*>(QStringLiteral("AppInfo")));
}

void dlgAgente::showData()
{
    entities::Agente* w = waiterRecord();
    if (!w) {
        ClearForm();
        return;
    }
    m_code->setText(w->text(QStringLiteral("Codigo")));
    m_name->setText(w->text(QStringLiteral("Nombre")));
    m_commission->setValue(w->real(QStringLiteral("PComision")));
    m_phone->setText(w->text(QStringLiteral("Telefono")));
    m_mail->setText(w->text(QStringLiteral("eMail")));
    WriteAddressFields(address(), m_address);
    m_notes->setPlainText(w->text(QStringLiteral("Notas")));
    m_payroll->setText(w->text(QStringLiteral("CodNomina")));
    const QObject* cat = library().catalogue.data();
    const qint64 city = cat ? cat->property("PKCiudadPredeterminada").toLongLong() : 0;
    // A new waiter starts with the catalogue's default city. It is set after the address fields
    // are written, so that they do not replace it; an existing waiter keeps his own.
    if (CurrentAction() == 1 && city > 0)
        m_address->setCiudad(city);
}

void dlgAgente::ClearForm()
{
    for (QLineEdit* box : {m_code, m_name, m_phone, m_mail, m_payroll})
        box->clear();
    m_commission->setValue(0);
    m_address->Clear();
    m_notes->clear();
}

// A code of blanks counts as empty and gets the automatic-code marker; a code already typed stays.
void dlgAgente::applyDefaults()
{
    if (m_code->text().trimmed().isEmpty())
        m_code->setText(waiter::kAutoCode);
}

// The help and log-in buttons are left out on purpose of this list: the log-in button follows the
// mode alone, through EnableLoginSetup.
void dlgAgente::setControlsEnabled(bool on)
{
    for (QWidget* w : std::initializer_list<QWidget*>{m_code, m_name, m_commission, m_phone, m_mail, m_address,
                                                      m_notes, m_payroll})
        w->setEnabled(on);
}

// Tells the refusal itself and leaves runtimeError empty, so OkButton adds no second message.
bool dlgAgente::validateData()
{
    if (const std::optional<waiter::Refusal> refused = waiter::checkFields(m_code->text(), m_name->text())) {
        ui::msgBox(this, refused->text, ui::Icon::Information, ui::Buttons::Ok, backoffice::kMessageTitle);
        if (QWidget* focus = findChild<QWidget*>(refused->focus))
            focus->setFocus();
        return false;
    }
    return true;
}

QStringList dlgAgente::ownFields() const
{
    // The code as well: the store writes it once the automatic code is known.
    return {QStringLiteral("Codigo"), QStringLiteral("Nombre"), QStringLiteral("PComision"),
            QStringLiteral("Telefono"), QStringLiteral("eMail"),   QStringLiteral("Notas"),
            QStringLiteral("CodNomina")};
}

// The name is trimmed, the other texts go in as typed. This changes the records in memory; nothing
// is stored until Save calls the store.
bool dlgAgente::getData()
{
    entities::Agente* w = waiterRecord();
    if (!w)
        return false;
    // The code is set by the store, once the automatic code is known.
    w->set(QStringLiteral("Nombre"), m_name->text().trimmed());
    w->set(QStringLiteral("PComision"), m_commission->Value());
    w->set(QStringLiteral("Telefono"), m_phone->text());
    w->set(QStringLiteral("eMail"), m_mail->text());
    ReadAddressFields(m_address, address());
    w->set(QStringLiteral("Notas"), m_notes->toPlainText());
    w->set(QStringLiteral("CodNomina"), m_payroll->text());
    return true;
}

bool dlgAgente::Save()
{
    entities::Agente* w = waiterRecord();
    db::Connection* cnn = connection();
    // Both error places are emptied first, so that OkButton cannot show the text of an earlier
    // attempt.
    runtimeError.clear();
    if (w) {
        w->lastErr = 0;
        w->lastErrDescrip.clear();
    }
    const int action = CurrentAction();
    if (!Validate() || !w || !cnn || action == 3)
        return false;
    const WaitPointer wait;
    // Kept as typed for the store but compared trimmed: with "12" on the record, " 12 " counts as
    // unchanged. The comparison minds case, so "a1" against "A1" does ask for the check.
    const QString typed = m_code->text();
    // Editing without changing the code skips the duplicate check.
    const bool checkCode = action == 1 || typed.trimmed() != w->text(QStringLiteral("Codigo"));
    if (!getData())
        return false;
    GetExtendedData(this);
    waiter::WaiterStore store(*cnn);
    if (!store.store(*w, *address(), typed, checkCode)) {
        if (store.refusedByRule) {
            ui::msgBox(this, store.refusal.text, ui::Icon::Information, ui::Buttons::Ok, backoffice::kMessageTitle);
            if (QWidget* focus = findChild<QWidget*>(store.refusal.focus))
                focus->setFocus();
        } else if (w->lastErr == 0) {
            // Reached when the store failed and left no error number on the record; otherwise the
            // record's own description is the one to show.
            runtimeError = store.refusal.text;
        }
        return false;
    }
    // Shows the code the store settled on, such as the automatic one in place of the marker.
    m_code->setText(w->text(QStringLiteral("Codigo")));
    // The key is read after the store. Action 1 with key 42 runs "Saved(1,42)".
    JSE()->evaluate(QStringLiteral("Saved(%1,%2)").arg(action).arg(w->keyValue()));
    return true;
}

// On success the OK flag is set before the dialog ends. Calling done with the QDialog name
// bypasses overrides of it in the classes between.
void dlgAgente::OkButton()
{
    if (Save()) {
        setBtnOK(true);
        QDialog::done(QDialog::Accepted);
        return;
    }
    entities::Agente* w = waiterRecord();
    // A positive lastErr wins over runtimeError. Both are empty after a refusal already told, and
    // then the form just stays open.
    const QString text = w && w->lastErr > 0 ? w->lastErrDescrip : runtimeError;
    if (!text.isEmpty())
        ui::msgBox(this, text, ui::Icon::None, ui::Buttons::Ok, backoffice::kMessageTitle);
}

void dlgAgente::help()
{
    if (auto* basic = qobject_cast<vqruntime::eBasic*>(library().eBasic.data()))
        basic->Help(this, waiter::kHelpTopic);
}

// Without a catalogue object, its UM, an answer from CheckItem or the right itself, the click does
// nothing and says nothing.
void dlgAgente::setUpLogin()
{
    QObject* cat = library().catalogue.data();
    QObject* um = cat ? cat->property("UM").value<QObject*>() : nullptr;
    const std::optional<QVariant> granted =
        um ? core::callByName(um, QStringLiteral("CheckItem"), {waiter::kLoginSetupRight}) : std::nullopt;
    if (!granted || !granted->toBool())
        return;
    entities::Agente* w = waiterRecord();
    // The log-in data hang on the waiter's key, so a new waiter or a key below 1 is turned away.
    if (CurrentAction() == 1 || !w || w->keyValue() < 1) {
        ui::msgBox(this, QStringLiteral("El mesero debe estar guardado previamente."), ui::Icon::Information,
                   ui::Buttons::Ok, backoffice::kMessageTitle);
        return;
    }
    const qint64 key = w->keyValue();
    const QString name = w->text(QStringLiteral("Nombre"));
    switch (m_mode) {
    case 1: {
        dlgPWDAgente dialog(this);
        dialog.CargarDatos(connection(), key, name);
        ui::runDialog(dialog);
        break;
    }
    case 3: {
        dlgCadenaAgente dialog(this);
        dialog.CargarDatos(connection(), key, name);
        ui::runDialog(dialog);
        break;
    }
    case 2: {
        // The outcome carries a text when there is something to tell; an empty one ends quietly.
        const waiter::EnrolOutcome outcome = waiter::enrolFingerprint(*JSE(), m_fingerMethod, key);
        if (!outcome.text.isEmpty())
            ui::msgBox(this, outcome.text, ui::Icon::Warning, ui::Buttons::Ok, backoffice::kMessageTitle);
        break;
    }
    default:
        break;
    }
}

// A name counts as known when it is registered now or was there before, so a repeated call still
// answers true. The three results are taken before they are combined, so one failure does not keep
// the others from being registered.
bool registerWaiterEditors(core::ObjectFactory& factory)
{
    const auto known = [&factory](const QString& name, std::function<QObject*()> make) {
        return factory.registerFactory(name, std::move(make)) || factory.contains(name);
    };
    const bool editor = known(QStringLiteral("Menuworks.dlgAgente"), [] { return new dlgAgente; });
    const bool password = known(QStringLiteral("Menuworks.dlgPWDAgente"), [] { return new dlgPWDAgente; });
    const bool text = known(QStringLiteral("Menuworks.dlgCadenaAgente"), [] { return new dlgCadenaAgente; });
    return editor && password && text;
}

} // namespace menuworks
