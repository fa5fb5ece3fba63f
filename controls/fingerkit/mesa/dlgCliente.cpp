/*
 * Builds a touch-sized form for one customer and passes what was typed to a CustomerRecord, which
 * does the loading and storing. The constructor lays out the boxes, fills the type list and then
 * the boxes, from the database for a key above zero and otherwise from the code passed in. One
 * CustomerEntries object lives through the whole dialog: it fills the boxes, takes their text back
 * on save and is handed to the record. A caller checks loaded() before showing the dialog, and
 * after an accepted save collects the result with takeCustomer().
 */
#include "controls/fingerkit/mesa/dlgCliente.h"

#include "framework/entities/Entities.h"
#include "framework/ui/MessageService.h"
#include "framework/widgets/TouchButton.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace fingerkit::mesa {

namespace {

constexpr int kFontSize = 13;

void touchFont(QWidget* w)
{
    QFont f = w->font();
    f.setPointSize(kFontSize);
    w->setFont(f);
}

} // namespace

dlgCliente::dlgCliente(db::Connection* cnn, AutoCodigo* codes, qint64 key, qint64 divisa, const QString& codigo,
                       QWidget* parent)
    : QDialog(parent), m_record(cnn, codes), m_key(key), m_divisa(divisa)
{
    setObjectName(QStringLiteral("dlgCliente"));
    setWindowTitle(key > 0 ? QStringLiteral("Editar cliente") : QStringLiteral("Nuevo cliente"));
    setWindowFlags((windowFlags() | Qt::MSWindowsFixedSizeDialogHint) & ~Qt::WindowContextHelpButtonHint);

    auto* form = new QFormLayout;
    form->setVerticalSpacing(8);
    form->setHorizontalSpacing(16);
    // Each name becomes both the object name and the key in m_fields, and it must match the field
    // names that a CustomerProblem reports, or a failed save could not focus the right box.
    const struct { const char* name; const char* caption; } fields[] = {
        {"txtCodigo", "Código:"},     {"txtNombre", "Nombre:"},     {"txtRFC", "RFC:"},
        {"txtTel1", "Teléfono:"},     {"txtDir", "Dirección:"},     {"txtCol", "Colonia:"},
        {"txtCP", "Código postal:"}, {"txtEMail", "Correo electrónico:"}};
    for (const auto& f : fields) {
        QLineEdit* edit = field(f.name, QString::fromUtf8(f.caption));
        auto* caption = new QLabel(QString::fromUtf8(f.caption), this);
        touchFont(caption);
        caption->setBuddy(edit);
        form->addRow(caption, edit);
    }
    m_tipo = new QComboBox(this);
    m_tipo->setObjectName(QStringLiteral("cmbTCliente"));
    m_tipo->setMinimumHeight(widgets::kTouchSize);
    touchFont(m_tipo);
    auto* tipoCaption = new QLabel(QStringLiteral("Tipo de cliente:"), this);
    touchFont(tipoCaption);
    form->addRow(tipoCaption, m_tipo);

    auto* ok = new widgets::TouchButton(QStringLiteral("&Aceptar"), this);
    ok->setObjectName(QStringLiteral("cmdAceptar"));
    auto* cancel = new widgets::TouchButton(QStringLiteral("&Cancelar"), this);
    cancel->setObjectName(QStringLiteral("cmdCancelar"));
    for (widgets::TouchButton* b : {ok, cancel}) {
        b->setTextSize(kFontSize);
        b->setMinimumSize(160, widgets::kTouchSize);
        // With auto-default left on, Enter in a text box could press one of these buttons; a
        // half-filled form is not to be saved or dropped that way.
        b->setAutoDefault(false);
    }
    connect(ok, &QPushButton::clicked, this, &dlgCliente::save);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cancel);
    buttons->addStretch();
    buttons->addWidget(ok);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(16);
    layout->addLayout(form);
    layout->addLayout(buttons);
    setMinimumWidth(640);

    // The type's key travels as item data, which findData() below and save() read back. If the
    // list cannot be read, the combo stays empty.
    if (std::optional<QList<ListItem>> types = customerTypes(cnn)) {
        for (const ListItem& t : *types)
            m_tipo->addItem(t.text, t.key);
    }

    // A new customer is invoiced: the RFC is asked for.
    m_entries.facturar = true;
    if (key > 0) {
        LoadedCustomer loadedCustomer;
        CustomerProblem problem;
        if (!m_record.load(key, &loadedCustomer, &problem)) {
            m_loaded = false;
            // The message goes over the parent because this dialog is still being constructed and
            // is not on screen. The early return leaves the boxes empty, so loaded() has to be
            // checked first.
            if (!problem.text.isEmpty())
                ui::msgBox(parent, problem.text, problem.icon);
            return;
        }
        // The whole loaded set is kept, not just the parts with a box, so that values such as the
        // city go back unchanged when the customer is saved.
        m_entries = loadedCustomer.entries;
        m_entries.facturar = true;
        m_entries.tab = 0;
    } else {
        m_entries.codigo = codigo;
    }
    m_fields.value(QStringLiteral("txtCodigo"))->setText(m_entries.codigo);
    m_fields.value(QStringLiteral("txtNombre"))->setText(m_entries.nombre);
    m_fields.value(QStringLiteral("txtRFC"))->setText(m_entries.rfc);
    m_fields.value(QStringLiteral("txtTel1"))->setText(m_entries.telefono);
    m_fields.value(QStringLiteral("txtDir"))->setText(m_entries.direccion);
    m_fields.value(QStringLiteral("txtCol"))->setText(m_entries.colonia);
    m_fields.value(QStringLiteral("txtCP"))->setText(m_entries.codPos);
    m_fields.value(QStringLiteral("txtEMail"))->setText(m_entries.eMail);
    const int type = m_tipo->findData(m_entries.tipo);
    // A type that is not in the list falls back to the first entry; with an empty list nothing is
    // selected.
    m_tipo->setCurrentIndex(type >= 0 ? type : (m_tipo->count() > 0 ? 0 : -1));
}

dlgCliente::~dlgCliente() = default;

QLineEdit* dlgCliente::field(const char* name, const QString&)
{
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setMinimumHeight(widgets::kTouchSize);
    edit->setMinimumWidth(380);
    touchFont(edit);
    // The dialog owns the box as its parent; the hash only borrows the pointer for lookup by name.
    m_fields.insert(edit->objectName(), edit);
    return edit;
}

void dlgCliente::save()
{
    // The pointer is used unchecked, so each name passed here must be one from the constructor's
    // table.
    const auto text = [this](const char* name) { return m_fields.value(QString::fromLatin1(name))->text(); };
    m_entries.codigo = text("txtCodigo");
    // The name is trimmed here because the record stores it with its blanks, while it trims fields
    // such as the phone and the street itself.
    m_entries.nombre = text("txtNombre").trimmed();
    // The record keeps an RFC for each of two tabs and stores the one belonging to the current
    // tab. This form has a single box, so both copies get the same text.
    m_entries.rfc = m_entries.rfc2 = text("txtRFC").trimmed();
    m_entries.telefono = text("txtTel1");
    m_entries.direccion = text("txtDir");
    m_entries.colonia = text("txtCol");
    m_entries.codPos = text("txtCP");
    m_entries.eMail = text("txtEMail");
    // With nothing selected, currentData() is invalid and converts to 0, which validation refuses
    // as a missing type.
    m_entries.tipo = m_tipo->currentData().toLongLong();
    m_entries.tab = 0;
    CustomerProblem problem;
    if (!m_record.save(m_entries, m_key < 1, m_divisa, &problem)) {
        ui::msgBox(this, problem.text, problem.icon);
        // The combo is not in m_fields and needs its own case. For a name without a box, value()
        // gives null and the focus stays where it is.
        if (QWidget* target = problem.field == QStringLiteral("cmbTCliente") ? static_cast<QWidget*>(m_tipo)
                                                                            : m_fields.value(problem.field))
            target->setFocus();
        return;
    }
    m_saved = true;
    accept();
}

std::unique_ptr<entities::Cliente> dlgCliente::takeCustomer()
{
    // A cancelled or refused save leaves m_saved false, so the caller gets null.
    if (!m_saved || m_record.key() < 1)
        return nullptr;
    auto customer = std::make_unique<entities::Cliente>();
    if (!customer->LoadFromADOConnection(m_record.key(), {}, m_record.customer()->ADOCnn(), 1))
        return nullptr;
    // Cleared only after a successful load: a failed one can be tried again, while a second call
    // after success gives null.
    m_saved = false;
    return customer;
}

} // namespace fingerkit::mesa
