/*
 * Edits five text columns of one prospect row. load reads the row into the boxes and keeps its key
 * in PK, and cmdOk_Click writes the boxes back to that key, so AdoCnn must be set before load and
 * load must succeed before the dialog is shown. OkButton becomes true only after the update has
 * gone through. The history button passes the same PK to ctr and leaves the dialog open.
 */
#include "crm/contactdeck/dlgCorregir.h"

#include "crm/contactdeck/ctrDnContacts.h"
#include "framework/db/Connection.h"
#include "framework/db/Recordset.h"
#include "framework/ui/MessageService.h"
#include "framework/widgets/TouchButton.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace contactdeck {

dlgCorregir::dlgCorregir(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlgCorregir"));
    setWindowTitle(QStringLiteral("Corregir datos de contacto"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);

    // Makes the five boxes alike. The dialog is their parent and deletes them.
    const auto box = [this](const char* name) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QLatin1String(name));
        edit->setMinimumWidth(360);
        edit->setMinimumHeight(widgets::kTouchSize);
        return edit;
    };
    txtNombre = box("txtNombre");
    txtTelefono = box("txtTelefono");
    txtEMail = box("txtEMail");
    txtEmpresa = box("txtEmpresa");
    txtPuesto = box("txtPuesto");
    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("Nombre:"), txtNombre);
    fields->addRow(QString::fromUtf8("Teléfono:"), txtTelefono);
    fields->addRow(QString::fromUtf8("Correo electrónico:"), txtEMail);
    fields->addRow(QStringLiteral("Empresa:"), txtEmpresa);
    fields->addRow(QStringLiteral("Puesto:"), txtPuesto);

    cmdHistorial = new widgets::TouchButton(QStringLiteral("Ver historial de correos"), this);
    cmdHistorial->setObjectName(QStringLiteral("cmdHistorial"));
    cmdOk = new widgets::TouchButton(QStringLiteral("Aceptar"), this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdCancel = new widgets::TouchButton(QStringLiteral("Cancelar"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdHistorial);
    buttons->addStretch();
    buttons->addWidget(cmdOk);
    buttons->addWidget(cmdCancel);
    auto* column = new QVBoxLayout(this);
    column->addLayout(fields);
    column->addLayout(buttons);

    connect(cmdOk, &QPushButton::clicked, this, &dlgCorregir::cmdOk_Click);
    // Clears OkButton as well, so a true value from an earlier showing of the same object does not
    // survive a cancel.
    connect(cmdCancel, &QPushButton::clicked, this, [this] {
        OkButton = false;
        reject();
    });
    // ctr and PK are read at the click, not here, because the caller sets them after construction.
    // With no ctr the button does nothing.
    connect(cmdHistorial, &QPushButton::clicked, this, [this] {
        if (ctr)
            ctr->Historial(0, PK);
    });
}

bool dlgCorregir::load(qint32 key)
{
    // A missing connection gives nullopt, so it meets the same test below as a failed statement.
    // On false, PK and the boxes keep their former contents.
    auto rs = AdoCnn ? AdoCnn->OpenRecordset(QStringLiteral("SELECT Sys_PK, uf_Nombre, uf_EMail, uf_Telefono, uf_Empresa, "
                                                            "uf_Puesto FROM ut_icontact WHERE Sys_PK = ?"),
                                             {key})
                     : std::nullopt;
    if (!rs || !rs->hasRow())
        return false;
    // Fields are read by their place in the SELECT, where the mail (2) comes before the telephone
    // (3), unlike the order on screen. A change to the column list must change these indexes too.
    PK = qint32(rs->field(0).asLong());
    txtNombre->setText(rs->field(1).asString());
    txtEMail->setText(rs->field(2).asString());
    txtTelefono->setText(rs->field(3).asString());
    txtEmpresa->setText(rs->field(4).asString());
    txtPuesto->setText(rs->field(5).asString());
    return true;
}

// The values are bound in the order of the question marks, with PK last for the WHERE. Swapping
// two of them would store texts in the wrong columns without an error.
void dlgCorregir::cmdOk_Click()
{
    // Stored as typed, apostrophes included; a refusal keeps the texts.
    if (!AdoCnn || !AdoCnn->Execute(QStringLiteral("UPDATE ut_icontact SET uf_Nombre = ?, uf_EMail = ?, uf_Telefono = ?, "
                                                   "uf_Empresa = ?, uf_Puesto = ? WHERE Sys_PK = ?"),
                                    {txtNombre->text(), txtEMail->text(), txtTelefono->text(), txtEmpresa->text(),
                                     txtPuesto->text(), PK})) {
        ui::msgBox(this, AdoCnn ? AdoCnn->lastErrorText() : QStringLiteral("Error al conectar al servidor."),
                   ui::Icon::Critical);
        return;
    }
    // Set before accept, because accept emits signals and ends exec, after which the caller may
    // read the flag.
    OkButton = true;
    accept();
}

} // namespace contactdeck
