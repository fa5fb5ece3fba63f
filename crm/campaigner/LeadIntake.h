#pragma once

#include "framework/widgets/FieldControls.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace db { class Connection; }

namespace campaigner {

class Campaigner;

// The point-of-sale customer whose code is exactly `code`, case and blanks
// counting on every engine, as "code - name"; empty when there is none.
QString customerOfCode(db::Connection* cnn, const QString& code);
// That customer's key (0 when there is none), and its "code - name" in
// `label` when given.
qint64 customerKeyOfCode(db::Connection* cnn, const QString& code, QString* label = nullptr);

// A sales lead as the intake dialog gathers it, without any widget: the
// checks, the project's notes, goal and state, and the one-transaction save
// work on this.

// The chosen item of an option list: its value (below 1 when none is
// chosen) and its text.
struct LeadChoice
{
    qint32 value = 0;
    QString text;
};

// What the person needs, as the four option buttons say (none chosen: 0).
enum class LeadNeed { None = 0, Solution = 1, Custom = 2, Reseller = 3, User = 4 };

struct Lead
{
    QString nombre, apellido, apellido2;
    QString empresa;
    LeadChoice relacion;
    QString rol;
    bool decision = false;
    QString tel1, tel2, email1, email2;
    QString comoContactar;
    qint32 ciudad = 0;
    LeadNeed need = LeadNeed::None;
    // The captions of the ticked boxes of the chosen need, in their order
    // (boxes of the other need, ticked or not, are left out).
    QStringList ticked;
    QString nic;
    // The customer the NIC names ("code - name"); empty when none was found.
    QString nombreCliente;
    QString requisitos;
    LeadChoice actividad;
    QString otraActividad;
    LeadChoice personalidad, empleados, facturacion, cuando, usuarios, como;
    QDate fechaProx;
    LeadChoice hora, asunto;
    QString notas;
};

// The lists the dialog offers, in their order.
QList<widgets::OptionItem> leadRelations();
QList<widgets::OptionItem> leadActivities();
// Whether the relation asks for the contact's specific role, and the
// activity for its own description.
bool relationNeedsRole(qint32 relation);
bool activityNeedsDescription(qint32 activity);
// The captions of each need, and of the boxes under the first and fourth.
QString needCaption(LeadNeed need);
QStringList solutionBoxes();
QStringList serviceBoxes();

// The first check the lead fails: its message and the control the focus
// goes to. None when every check passes. Texts are trimmed for the checks;
// the NIC is compared as typed.
struct LeadFault
{
    QString message;
    QString control;
};
std::optional<LeadFault> firstFault(const Lead& lead, const QDate& today);

// What the project is made of.
QString leadDescription(const Lead& lead);
qint32 leadGoal(const Lead& lead);
qint32 leadStatus(const Lead& lead);
// The notes, each part ending with CR LF; the contact instructions are the
// last line.
QString leadNotes(const Lead& lead);
QDateTime leadCallStart(const Lead& lead);

// Writes the lead through the service in one transaction: the person, a
// point-of-sale customer "CPL-" + the person's key when no NIC is given,
// the organisation, their relation, the project and its first call. The new
// project's key, or 0 with nothing kept (the failing step has told the
// person why). `lead` ends with the NIC the organisation took. `reached`
// hears each step's name once it is written ("persona", "cliente",
// "organizacion", "relacion", "proyecto", "llamada").
qint32 saveLead(Campaigner& service, qint32 executive, qint32 prospect, Lead& lead,
                const std::function<void(const char*)>& reached = {});

} // namespace campaigner
