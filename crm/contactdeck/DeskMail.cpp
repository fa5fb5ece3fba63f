// The desk's e-mail: the recipient of the selected prospect or project, the
// addresses offered for a project, the message through a new composer and
// the history note once it went out.
#include "crm/contactdeck/ctrDnContacts.h"

#include "crm/contactdeck/DeskList.h"
#include "crm/contactdeck/dlgDirMail.h"
#include "framework/db/Connection.h"
#include "framework/ui/DialogRunner.h"
#include "framework/ui/MessageService.h"

#include <QLineEdit>

namespace contactdeck {

namespace {

// The composer's recipient of a prospect (kind 0) or a project (kind 1) of
// that key: the kind's prefix and the record's GUID; empty when the record
// is not found.
QString recipientOf(db::Connection* cnn, qint16 kind, qint32 key)
{
    // Kind selects both the table and the prefix, so a kind other than 0 or 1 is turned away
    // before a statement runs. A prospect gives "CT." plus its GUID, a project "PY." plus its
    // GUID.
    if (!cnn || (kind != 0 && kind != 1))
        return {};
    const QString sql = kind == 0 ? QStringLiteral("SELECT Sys_GUID FROM ut_icontact Where Sys_PK=?")
                                  : QStringLiteral("SELECT Sys_GUID FROM Proyecto Where Sys_PK=?");
    auto rs = cnn->OpenRecordset(sql, {key});
    if (!rs || !rs->hasRow())
        return {};
    return (kind == 0 ? QStringLiteral("CT.") : QStringLiteral("PY.")) + rs->field(0).asString();
}

} // namespace

// Makes a fresh composer for one use and hands its ownership to the caller. Without a factory, or
// when the factory yields nothing, the result is null, so callers test it before use. SetUp comes
// first because it passes the connection, the template path and the user.
std::unique_ptr<MailComposer> ctrDnContacts::newComposer()
{
    std::unique_ptr<MailComposer> composer = m_composerFactory ? m_composerFactory() : nullptr;
    if (composer)
        composer->SetUp(adoCnn(), TemplatePath, Usuario);
    return composer;
}

// Resolves the record to its composer recipient first, so an unknown record ends in a message box
// and no composer is made.
void ctrDnContacts::Historial(qint16 t, qint32 Sys_PK)
{
    const QString recipient = recipientOf(adoCnn(), t, Sys_PK);
    if (recipient.isEmpty()) {
        ui::msgBox(this, QString::fromUtf8("No se puede ubicar información del destinatario"));
        return;
    }
    if (std::unique_ptr<MailComposer> composer = newComposer())
        composer->ShowHistory(recipient);
}

// True only when a composer exists and its Send reports success; an unknown record, a missing
// composer and a failed Send all give false. The addresses go to Send as they came, so callers
// refuse blank ones themselves where that matters.
bool ctrDnContacts::EnviarCorreo(qint16 tipo, qint32 key, const QString& direcciones)
{
    const QString recipient = recipientOf(adoCnn(), tipo, key);
    if (recipient.isEmpty()) {
        ui::msgBox(this, QString::fromUtf8("No se puede ubicar información del destinatario"));
        return false;
    }
    std::unique_ptr<MailComposer> composer = newComposer();
    return composer && composer->Send(recipient, direcciones, QString(), QString(), QString(), QString());
}

// Returns the addresses for the selected project, or an empty text when there is nothing to send
// to; cmdSend_Click stops on that.
QString ctrDnContacts::ElegirDirecciones()
{
    if (lvwProy->selectedRow() < 0) {
        ui::msgBox(this, QStringLiteral("Seleccione un proyecto"));
        return {};
    }
    const qint32 key = rowKeyNumber(lvwProy->selectedKey());
    if (key <= 0 || !adoCnn())
        return {};
    auto rs = adoCnn()->OpenRecordset(
        QStringLiteral("SELECT Organizacion.EMail as Email2, Persona.EMail as EMail1, Persona.EMail2 as EMail3, "
                       "Persona.MSN as EMail4 FROM (Proyecto INNER JOIN Organizacion ON "
                       "Proyecto.IOrganizacion=Organizacion.Sys_PK) INNER JOIN Persona ON "
                       "Proyecto.IContacto=Persona.Sys_PK WHERE Proyecto.Sys_PK=?"),
        {key});
    if (!rs || !rs->hasRow())
        return {};
    // The loop below offers fields 1, 0, 2, 3 of the SELECT: the contact's first address, then the
    // organisation's, then the contact's other two. Changing the column order in the SELECT
    // changes who comes first.
    dlgDirMail picker(this);
    picker.clear();
    // A blank address (an editor stores an empty field as "") is no
    // address to offer.
    for (int column : {1, 0, 2, 3})
        if (!rs->field(column).isNull() && !rs->field(column).asString().trimmed().isEmpty())
            picker.AddItem(rs->field(column).asString());
    // The first address offered starts out marked, so the dialog opens with a choice made.
    if (picker.count() > 0)
        picker.setMarked(0, true);
    if (picker.count() == 0) {
        ui::msgBox(this, QStringLiteral("No hay direcciones de correo electrónico registradas"));
        return {};
    }
    // With a single address there is nothing to choose, so it is returned without the dialog.
    if (picker.count() == 1)
        return picker.address(0);
    ui::runDialog(picker);
    return picker.Direcciones;
}

// Carries the selection of the Hoy list over to the record's own list and returns that list, or
// null when no row is selected. If the record is filtered out, todayRowClick leaves the target
// without a selection, so callers still check selectedRow.
DeskList* ctrDnContacts::todayRowTarget()
{
    const int row = lvwHoy->selectedRow();
    if (row < 0)
        return nullptr;
    todayRowClick(row);
    return lvwHoy->rows()->row(row).text == QStringLiteral("Contacto") ? lvw : lvwProy;
}

// On Hoy the row's own type decides between project and prospect; tabs other than Proyectos and
// Hoy work on the prospect list's selection.
void ctrDnContacts::cmdSend_Click()
{
    bool project = false;
    switch (TabActivo()) {
    case Proyectos:
        project = true;
        break;
    case Hoy: {
        const DeskList* target = todayRowTarget();
        if (!target)
            return;
        project = target == lvwProy;
        break;
    }
    default:
        break;
    }
    bool sent = false;
    if (project) {
        const QString addresses = ElegirDirecciones();
        if (addresses.trimmed().isEmpty())
            return;
        sent = EnviarCorreo(1, rowKeyNumber(lvwProy->selectedKey()), addresses);
    } else {
        if (lvw->selectedRow() < 0)
            return;
        // Column 4 of lvw is the one captioned "E-Mail".
        sent = EnviarCorreo(0, rowKeyNumber(lvw->selectedKey()), SubItemText(lvw, 4));
    }
    // A send that failed or was given up leaves txtText as it was and registers no note.
    if (sent) {
        txtText->setText(QString::fromUtf8("Se envió un mensaje de correo electrónico"));
        registerNote();
    }
}

} // namespace contactdeck
