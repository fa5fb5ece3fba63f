/*
 * Connects the desk's buttons and status box to changes on prospects and projects. A handler takes
 * the selected or ticked row from one of the desk's lists, reduces its key to a number, runs a
 * dialog or an SQL statement, and then refreshes or repaints the list concerned. A status change,
 * a single transfer and a finished conversion go through writeWithHistory, which stores the change
 * and a history line in one transaction. Nothing about the selected row is kept here between
 * clicks: selection, user, agent and connection are read from the desk each time. The object is
 * made by startChanges and belongs to the desk.
 */
#include "crm/contactdeck/DeskChanges.h"
#include "crm/contactdeck/DeskTexts.h"

#include "crm/campaigner/Campaigner.h"
#include "crm/clientdesk/Clientdesk.h"
#include "crm/contactdeck/DeskList.h"
#include "crm/contactdeck/ctrDnContacts.h"
#include "crm/contactdeck/dlgNuevoPros.h"
#include "crm/contactdeck/dlgTools.h"
#include "data/clientbase/Clientbase.h"
#include "data/clientbase/Parties.h"
#include "framework/db/Dialect.h"
#include "framework/db/Recordset.h"
#include "framework/db/Transaction.h"
#include "framework/ui/DialogRunner.h"
#include "framework/ui/MessageService.h"
#include "framework/widgets/TouchButton.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>

#include <algorithm>

namespace contactdeck {

namespace {

// The desk's current time, one form for both engines (local time).
const QString kNow = QStringLiteral("NOW()");

} // namespace

// Needs the desk's widgets to exist already: the colour buttons are placed on picDetail, the
// filter goes on picColors, and wire finds the toolbar buttons by object name at this moment. A
// button created or renamed afterwards stays unconnected.
DeskChanges::DeskChanges(ctrDnContacts* desk) : QObject(desk), m_desk(desk)
{
    setObjectName(QStringLiteral("DeskChanges"));
    // The colour buttons, one per code, the first removing the mark. They
    // stand in the detail area, where a finger has room for them, and show
    // while the colour strip shows.
    for (int code = 0; code < 5; ++code) {
        // The parent is picDetail, so Qt deletes the button together with the detail area and not
        // with this object. The list bColor therefore holds plain pointers it does not own, which
        // is why the destroyed signal is handled below.
        auto* b = new widgets::TouchButton(QString(), desk->picDetail);
        b->setObjectName(QStringLiteral("bColor_%1").arg(code));
        b->setToolTip(code == 0 ? QStringLiteral("Sin color") : QStringLiteral("Color %1").arg(code));
        b->setBackColor(code == 0 ? QColor(Qt::white) : colorRGB(code));
        b->setVisible(desk->picColors->isVisible());
        connect(b, &QPushButton::clicked, this, [this, code] { bColor_Click(code); });
        // Once the desk takes its buttons down, the strip is no longer followed.
        connect(b, &QObject::destroyed, this, [this] {
            // The pointer is already null when the strip itself went first. The first button
            // destroyed empties the whole list, so the event filter cannot reach one of its
            // siblings afterwards; the same slot run for the other buttons finds nothing left to
            // do.
            if (m_colorStrip)
                m_colorStrip->removeEventFilter(this);
            m_colorStrip = nullptr;
            bColor.clear();
        });
        bColor << b;
    }
    m_colorStrip = desk->picColors;
    m_colorStrip->installEventFilter(this);
    connect(desk->Combo1, &QComboBox::activated, this, &DeskChanges::Combo1_Click);
    wire("cmdAsignar", &DeskChanges::Command1_Click);
    wire("cmdCrearProyecto", &DeskChanges::genProyecto_Click);
    wire("cmdCrearProyectoHoy", &DeskChanges::vqProyFromContacto_Click);
    wire("genProyectFromContact", &DeskChanges::genProyectFromContact_Click);
    wire("genProyectFromOrganization", &DeskChanges::genProyectFromOrganization_Click);
    wire("cmdNuevo", &DeskChanges::cmdNuevo_Click);
    wire("cmdNuevoProyecto", &DeskChanges::Command5_Click);
    wire("cmdEditarProyecto", &DeskChanges::Command6_Click);
    wire("cmdBuscarProyecto", &DeskChanges::Command2_Click);
    wire("cmdNuevoContacto", &DeskChanges::Command3_Click);
    wire("cmdNuevaOrganizacion", &DeskChanges::Command4_Click);
    wire("cmdHerramientas", &DeskChanges::cmdTools_Click);
}

// Copies a show or hide of the strip to the five buttons, which have another parent and would not
// follow it by themselves. The event is passed on to the base class, not consumed, so the strip
// still handles it.
bool DeskChanges::eventFilter(QObject* watched, QEvent* event)
{
    if (m_colorStrip && watched == m_colorStrip && (event->type() == QEvent::Show || event->type() == QEvent::Hide))
        for (widgets::TouchButton* b : bColor)
            b->setVisible(event->type() == QEvent::Show);
    return QObject::eventFilter(watched, event);
}

// The width left after four gaps of 4 pixels is divided by five: for a width of 316, (316 - 16) /
// 5 gives 60, and the buttons start at x, x + 64, x + 128 and so on. A button is not made narrower
// than kTouchSize, so in a narrow area the row runs past the given width. The height returned
// includes a gap below, for whatever is laid out next.
int DeskChanges::placeColourButtons(int x, int y, int width)
{
    const int gap = 4;
    const int side = std::max(widgets::kTouchSize, (width - 4 * gap) / 5);
    for (int code = 0; code < bColor.size(); ++code)
        bColor.at(code)->setGeometry(x + code * (side + gap), y, side, widgets::kTouchSize);
    return widgets::kTouchSize + gap;
}

// The name must match the button's object name exactly. A button the desk does not have is passed
// over without a message, so a misspelt name shows up only as a button that does nothing.
void DeskChanges::wire(const char* button, void (DeskChanges::*handler)())
{
    if (auto* b = m_desk->findChild<QPushButton*>(QLatin1String(button)))
        connect(b, &QPushButton::clicked, this, handler);
}

// Gives 0 when no row is selected, so a caller can test for a usable key with a single comparison
// against zero.
qint32 DeskChanges::selectedNumber(DeskList* list) const
{
    return list->selectedRow() < 0 ? 0 : rowKeyNumber(list->selectedKey());
}

void DeskChanges::refreshProspects()
{
    // A prospect whose status or owner changed leaves the list, which shows
    // one status of one owner; the selection stays when the row does.
    m_desk->RefreshProspectos();
}

void DeskChanges::refreshProjects(qint32 select)
{
    // The project created or edited is selected again when it is listed.
    m_desk->RefreshProyectos();
    m_desk->SelectProyecto(select);
}

// The three placeholders of the history line take the text, the user and the prospect in that
// order; the time is part of the SQL text. The chain stops at the first step that fails, so the
// history line is not attempted after a refused change and the commit is reached only when both
// statements succeeded. The result is also false without a connection, so a caller must check the
// connection before asking it for an error text.
bool DeskChanges::writeWithHistory(const QString& sql, const QVariantList& values, qint32 prospect,
                                   const QString& line)
{
    db::Connection* cnn = m_desk->adoCnn();
    if (!cnn)
        return false;
    db::Transaction tx(*cnn);
    const bool done = tx.ok() && cnn->Execute(sql, values)
                      && cnn->Execute(QStringLiteral("INSERT INTO xt_biticontact (uf_Tiempo, uf_Mensaje, uf_Usuario, "
                                                     "uf_Iicontact) VALUES (") + kNow + QStringLiteral(", ?, ?, ?)"),
                                      {line, m_desk->Usuario, prospect})
                      && tx.commit();
    return done;
}

// --- colours and status ------------------------------------------------

void DeskChanges::bColor_Click(int index)
{
    // Whichever tab is not the prospects' one is treated as the projects' tab, and the table
    // updated below follows the same choice. The two must stay in step, since the key comes from
    // the list and means nothing in the other table.
    const bool prospects = m_desk->TabActivo() == ctrDnContacts::Prospectos;
    DeskList* target = prospects ? m_desk->lvw : m_desk->lvwProy;
    const int row = target->selectedRow();
    if (row < 0) {
        ui::msgBox(m_desk, QStringLiteral("Seleccione un elemento de la lista"));
        return;
    }
    db::Connection* cnn = m_desk->adoCnn();
    const QString sql = prospects ? QStringLiteral("UPDATE ut_icontact SET uf_color = ? WHERE Sys_PK = ?")
                                  : QStringLiteral("UPDATE Proyecto SET UF_Color = ? WHERE Sys_PK = ?");
    if (!cnn || !cnn->Execute(sql, {index, rowKeyNumber(target->selectedKey())})) {
        ui::msgBox(m_desk, cnn ? cnn->lastErrorText() : QStringLiteral("Error al conectar al servidor."),
                   ui::Icon::Critical, ui::Buttons::Ok, kTitle);
        return;
    }
    const QColor colour = colorRGB(index);
    // The row is repainted in place after the database accepted the colour, without reading the
    // list again, so the selection and the scroll position stay. The work is done on a copy
    // because replaceRow is what tells the view that the row changed.
    DeskRow painted = target->rows()->row(row);
    ctrDnContacts::PaintItem(painted, colour);
    target->rows()->replaceRow(row, std::move(painted));
    // Code 0 means no mark, and the strip then shows white, just as the first button does.
    m_desk->setStripColour(index == 0 ? QColor(Qt::white) : colour);
}

// Entry 0 is the resting position of the box, so choosing it does nothing. The box is put back
// there once a change is under way or given up. That reset does not call this method again,
// because Qt emits activated for a user's choice and not for setCurrentIndex.
void DeskChanges::Combo1_Click(int index)
{
    if (index <= 0)
        return;
    if (m_desk->lvw->selectedRow() < 0) {
        ui::msgBox(m_desk, QStringLiteral("Seleccione un contacto"));
        return;
    }
    // Prospect, code and status text are read before a dialog opens and before the box is reset,
    // so the rest of the method does not depend on what is selected by then.
    const qint32 prospect = rowKeyNumber(m_desk->lvw->selectedKey());
    const int code = m_desk->Combo1->itemData(index).toInt();
    const QString status = m_desk->Combo1->itemText(index);
    QString motive;
    // Code 3 asks for a project instead of a reason: the change goes on only if the project dialog
    // returned a key above zero, and the motive stays empty. For the other codes a cancelled or
    // empty reason drops the change.
    if (code == 3) {
        if (NuevoProyecto() <= 0) {
            m_desk->Combo1->setCurrentIndex(0);
            ui::msgBox(m_desk, QStringLiteral("No se puede cambiar el status del contacto sin crear un proyecto de negocio"));
            return;
        }
    } else {
        const std::optional<QString> typed = ui::inputBox(m_desk, QStringLiteral("Motivo del cambio de estado:"), kTitle);
        if (!typed || typed->isEmpty()) {
            m_desk->Combo1->setCurrentIndex(0);
            return;
        }
        motive = *typed;
    }
    m_desk->Combo1->setCurrentIndex(0);
    // The status code, the motive and the key fill the placeholders in that order. A status shown
    // as "X" with the reason "no answer" leaves the history line ">> X: no answer".
    if (!writeWithHistory(QStringLiteral("UPDATE ut_icontact SET uf_Status = ?, uf_NotaStatus = ?, uf_FechaStatus = ")
                              + kNow + QStringLiteral(" WHERE Sys_PK = ?"),
                          {code, motive, prospect}, prospect, QStringLiteral(">> ") + status + QStringLiteral(": ") + motive)) {
        ui::msgBox(m_desk, m_desk->adoCnn() ? m_desk->adoCnn()->lastErrorText() : QString(), ui::Icon::Critical,
                   ui::Buttons::Ok, kTitle);
        return;
    }
    refreshProspects();
    // Reached only after the change was committed; the refused and cancelled paths return earlier
    // and leave the flag as it was.
    m_desk->m_statusCambiado = true;
}

// --- transfer -------------------------------------------------------------

void DeskChanges::Command1_Click()
{
    // An administrator moves the ticked rows together, while another user moves the one selected
    // row, with its history line. In both cases the agent is asked for after the rows are known,
    // and an agent of zero or less ends the method with nothing written.
    db::Connection* cnn = m_desk->adoCnn();
    DeskList* prospects = m_desk->lvw;
    const QString move = QStringLiteral("UPDATE ut_icontact SET uf_IEjecutivo = ? WHERE Sys_PK = ?");
    if (m_desk->GAdmon) {
        QList<qint32> ticked;
        for (int row = 0; row < prospects->count(); ++row)
            if (prospects->rows()->row(row).checked)
                ticked << rowKeyNumber(prospects->rows()->row(row).key);
        if (ticked.isEmpty()) {
            ui::msgBox(m_desk, QStringLiteral("Seleccione al menos un contacto"));
            return;
        }
        const qint32 agent = m_desk->ShSelAgente();
        if (agent <= 0 || !cnn)
            return;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // The block ends the transaction before the cursor is restored and a message can appear,
        // so the transaction is not held open while the user reads it. The result has to be
        // declared outside the block to outlive it.
        bool committed = false;
        {
            // A row the engine refuses is skipped; the others move together.
            db::Transaction tx(*cnn);
            for (qint32 key : ticked)
                if (tx.ok())
                    cnn->Execute(move, {agent, key});
            committed = tx.commit();
        }
        QApplication::restoreOverrideCursor();
        if (!committed)
            ui::msgBox(m_desk, cnn->lastErrorText(), ui::Icon::Critical, ui::Buttons::Ok, kTitle);
        refreshProspects();
        return;
    }
    if (prospects->selectedRow() < 0) {
        ui::msgBox(m_desk, QStringLiteral("Debe seleccionar un prospecto de la lista"));
        return;
    }
    const qint32 prospect = rowKeyNumber(prospects->selectedKey());
    const qint32 agent = m_desk->ShSelAgente();
    if (agent <= 0)
        return;
    // The connection is tested after the failure because writeWithHistory also returns false when
    // there is none, and then there is no object to ask for the error text.
    if (!writeWithHistory(move, {agent, prospect}, prospect, QStringLiteral("Contacto transferido")) && cnn)
        ui::msgBox(m_desk, cnn->lastErrorText(), ui::Icon::Critical, ui::Buttons::Ok, kTitle);
    refreshProspects();
}

// --- projects from prospects, persons and organisations -------------------

qint32 DeskChanges::NuevoProyecto()
{
    // A result of zero or less means that no project was made, which includes the case of no
    // campaigner being available. Callers compare with zero before they use the key.
    campaigner::Campaigner* marketing = m_desk->marketing();
    return marketing ? marketing->NewProy(campaigner::Campaigner::cProyectos, 0) : 0;
}

void DeskChanges::genProyecto_Click()
{
    if (convertSelected(m_desk->lvw))
        refreshProspects();
}

void DeskChanges::vqProyFromContacto_Click()
{
    if (convertSelected(m_desk->lvwHoy))
        m_desk->RefreshRobot();
}

// True means that the conversion was started, not that it succeeded: ProspectoToProyecto reports
// its own errors and returns nothing. The callers refresh their list in either case. The row's
// first column must read exactly "Contacto", so a change to that caption in the list has to be
// made here too.
bool DeskChanges::convertSelected(DeskList* list)
{
    const int row = list->selectedRow();
    if (row < 0)
        return false;
    if (list->rows()->row(row).text != QStringLiteral("Contacto")) {
        ui::msgBox(m_desk, QString::fromUtf8("Seleccione un contacto para convertir en proyecto."));
        return false;
    }
    ProspectoToProyecto(rowKeyNumber(list->selectedKey()));
    return true;
}

// Works in a fixed order: read the prospect, find its city, create a person, open the project
// dialog for that person, and last of all mark the prospect. A project given up therefore leaves
// the prospect's status untouched.
void DeskChanges::ProspectoToProyecto(qint32 key)
{
    db::Connection* cnn = m_desk->adoCnn();
    campaigner::Campaigner* marketing = m_desk->marketing();
    if (!cnn || !marketing)
        return;
    // What is missing of the prospect is made up: its name, telephone,
    // e-mail and city as words, the first executive as its owner.
    const QString ifNull = m_desk->motor() == 1 ? QStringLiteral("IFNULL") : QStringLiteral("ISNULL");
    // The function name replaces each %1 in the text. The columns are read by position further
    // down: 0 name, 1 telephone, 2 e-mail, 3 city, 4 executive. A change to their order here must
    // be repeated there.
    auto prospect = cnn->OpenRecordset(
        QStringLiteral("SELECT %1(uf_Nombre, 'Nombre') AS uf_Nombre, %1(uf_telefono, 'Teléfono') AS uf_telefono, "
                       "%1(uf_EMail, 'EMail') AS uf_EMail, %1(uf_ciudad, 'Tuxtla') AS uf_ciudad, "
                       "%1(UF_IEjecutivo, 1) AS UF_IEjecutivo FROM ut_icontact WHERE Sys_PK = ?")
            .arg(ifNull),
        {key});
    if (!prospect) {
        ui::msgBox(m_desk, cnn->lastErrorText(), ui::Icon::Critical, ui::Buttons::Ok, kTitle);
        return;
    }
    if (!prospect->hasRow())
        return;
    // The city's text is matched literally inside a city's name.
    auto city = cnn->OpenRecordset(QStringLiteral("SELECT Sys_PK FROM Ciudad WHERE Nombre LIKE ?") + db::likeEscape()
                                       + QStringLiteral(" ORDER BY Sys_PK"),
                                   {QLatin1Char('%') + db::escapeLike(prospect->field(3).asString()) + QLatin1Char('%')});
    // A prospect's city of "Tuxtla" searches for "%Tuxtla%", so a longer name containing it
    // matches as well, and the lowest key wins when several do. City 1 stands in when nothing
    // matches or the query fails.
    const qint32 cityKey = city && city->hasRow() ? qint32(city->field(0).asLong()) : 1;
    const qint32 person = marketing->AltaPersona(prospect->field(0).asString(), QStringLiteral("Internal"),
                                                 QStringLiteral("Internal"), cityKey, prospect->field(1).asString(),
                                                 QString(), prospect->field(2).asString(), QString(),
                                                 qint32(prospect->field(4).asLong()));
    if (person == 0)
        return;
    if (marketing->NewProy(campaigner::Campaigner::cContacto, person) <= 0) {
        // Without a project the person made for it goes again, with any
        // relation the dialog gave it.
        db::Transaction tx(*cnn);
        // The relations go before the person they point to, and a person can stand on either side
        // of R_P2P, hence the key given twice. One refused statement stops the chain before the
        // commit.
        const bool removed = tx.ok()
                             && cnn->Execute(QStringLiteral("DELETE FROM R_P2O WHERE IPersona = ?"), {person})
                             && cnn->Execute(QStringLiteral("DELETE FROM R_P2P WHERE IPersona1 = ? OR IPersona2 = ?"),
                                             {person, person})
                             && cnn->Execute(QStringLiteral("DELETE FROM Persona WHERE Sys_PK = ?"), {person})
                             && tx.commit();
        if (!removed)
            ui::msgBox(m_desk, cnn->lastErrorText(), ui::Icon::Critical, ui::Buttons::Ok, kTitle);
        return;
    }
    // Reached only with a project in place. Status 1 and the history text are fixed here, unlike
    // in Combo1_Click, where the user chooses them.
    if (!writeWithHistory(QStringLiteral("UPDATE ut_icontact SET uf_Status = 1, uf_NotaStatus = ?, uf_FechaStatus = ")
                              + kNow + QStringLiteral(" WHERE Sys_PK = ?"),
                          {QString::fromUtf8("Actualizado por creación de proyecto"), key}, key,
                          QStringLiteral(">> Descartado: ")))
        ui::msgBox(m_desk, cnn->lastErrorText(), ui::Icon::Critical, ui::Buttons::Ok, kTitle);
}

// The person exists already, so there is no prospect to read or mark and the project dialog is all
// that is needed.
void DeskChanges::genProyectFromContact_Click()
{
    if (campaigner::Campaigner* marketing = m_desk->marketing())
        marketing->NewProy(campaigner::Campaigner::cContacto, m_desk->KeyToPK(m_desk->lvwContactos));
}

void DeskChanges::genProyectFromOrganization_Click()
{
    if (campaigner::Campaigner* marketing = m_desk->marketing())
        marketing->NewProy(campaigner::Campaigner::cOrganizacion,
                           m_desk->KeyToPK(m_desk->lvwOrganizaciones));
}

// --- the new prospect -----------------------------------------------------

void DeskChanges::cmdNuevo_Click()
{
    dlgNuevoPros dialog(m_desk);
    dialog.Motor = m_desk->motor();
    // A negative agent from the desk is handed over as 0.
    dialog.PK_Ejecutivo = std::max(0, m_desk->chosenAgent());
    dialog.OkButton = false;
    dialog.AdoCnn = m_desk->adoCnn();
    ui::runDialog(dialog);
    // The connection belongs to the desk and is lent to the dialog for the time it runs. OkButton
    // was set to false beforehand, so the list is read again only if the dialog itself set it.
    dialog.AdoCnn = nullptr;
    if (dialog.OkButton)
        refreshProspects();
}

// --- the projects toolbar ---------------------------------------------------

void DeskChanges::Command5_Click()
{
    const qint32 key = NuevoProyecto();
    if (key > 0)
        refreshProjects(key);
}

void DeskChanges::Command6_Click()
{
    if (m_desk->lvwProy->selectedRow() < 0) {
        ui::msgBox(m_desk, QStringLiteral("Debe seleccionar un elemento de la lista"));
        return;
    }
    const qint32 key = selectedNumber(m_desk->lvwProy);
    if (key <= 0)
        return;
    if (campaigner::Campaigner* marketing = m_desk->marketing())
        marketing->ShowProy(key);
    // The list is read again whether or not anything was edited, since ShowProy's result is not
    // looked at here.
    refreshProjects(key);
}

void DeskChanges::Command2_Click()
{
    clientdesk::Clientdesk* facade = m_desk->oClientdesk();
    if (!facade)
        return;
    const QString found = facade->BuscarPersonaOrg(QString(), true, true);
    if (found.isEmpty())
        return;
    // The key found carries its kind in front of the number: a leading "O" opens the organisation
    // dialog, anything else the person dialog.
    const qint32 key = rowKeyNumber(found);
    if (found.startsWith(QLatin1Char('O')))
        facade->dlgOrganizacion_BySysPK(key, 0);
    else
        facade->dlgPersona_BySysPK(key, 0);
}

void DeskChanges::Command3_Click()
{
    if (clientdesk::Clientdesk* facade = m_desk->oClientdesk()) {
        // An empty pointer means there is no existing person to open. It must be a named variable,
        // because a unique_ptr cannot be copied into the call.
        std::unique_ptr<clientbase::Persona> none;
        facade->dlgPersona(none, std::max(0, m_desk->chosenAgent()));
    }
}

void DeskChanges::Command4_Click()
{
    if (clientdesk::Clientdesk* facade = m_desk->oClientdesk()) {
        std::unique_ptr<clientbase::Organizacion> none;
        facade->dlgOrganizacion(none, std::max(0, m_desk->chosenAgent()));
    }
}

void DeskChanges::cmdTools_Click()
{
    // Handing whole groups of projects over is the administrator's.
    if (!m_desk->GAdmon)
        return;
    dlgTools dialog(m_desk);
    dialog.AdoCnn = m_desk->adoCnn();
    ui::runDialog(dialog);
}

// Call it once the desk's widgets are built, for the constructor looks them up. The desk is the
// parent, so Qt deletes the object with it.
void ctrDnContacts::startChanges()
{
    m_changes = new DeskChanges(this);
}

// Takes no height while startChanges has not run, so a layout done earlier simply leaves no room
// for the row.
int ctrDnContacts::placeColourButtons(int x, int y, int width)
{
    return m_changes ? m_changes->placeColourButtons(x, y, width) : 0;
}

qint32 ctrDnContacts::NuevoProyecto(qint32 Key)
{
    // The project dialog opens blank whatever the key.
    Q_UNUSED(Key);
    // Requires startChanges to have run, as m_changes is used without a test.
    return m_changes->NuevoProyecto();
}

} // namespace contactdeck
