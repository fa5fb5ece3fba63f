/*
 * Runs a phone call from the contact desk and records how it went. Llamar finds what is selected,
 * and IniciarLlamada opens the panel and keeps table, key and number in the desk's Call_ fields,
 * which the later steps read back to write notes and tracking columns. A call that ends passes
 * through Call_NoConnect, which closes the panel, lets QueHacer ask for the follow-up and
 * refreshes the lists. Prospects are also discarded and corrected here. The ctrDnContacts methods
 * at the end forward to the DeskCall that startCall makes, so startCall must come first.
 */
#include "crm/contactdeck/DeskCall.h"
#include "crm/contactdeck/DeskTexts.h"

#include "crm/campaigner/Campaigner.h"
#include "crm/contactdeck/DeskChanges.h"
#include "crm/contactdeck/DeskList.h"
#include "crm/contactdeck/ctrDnContacts.h"
#include "crm/contactdeck/dlgAgendarContacto.h"
#include "crm/contactdeck/dlgCorregir.h"
#include "crm/contactdeck/dlgQueH.h"
#include "framework/db/Connection.h"
#include "framework/db/Dialect.h"
#include "framework/ui/DialogRunner.h"
#include "framework/ui/MessageService.h"
#include "framework/widgets/TouchButton.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QVBoxLayout>

namespace contactdeck {

namespace {

constexpr int kGap = 4;
constexpr int kRow = widgets::kTouchSize;
constexpr int kPanelWidth = 600;
// Four rows a finger hits: it fits above the keyboard at 1024x768.
constexpr int kPanelHeight = 4 * kRow + 5 * kGap;

// The tables a call writes to, in the schema's case.
QString calledTable(const QString& table)
{
    // Case is ignored on the way in and the listed spelling comes back, so "PROYECTO" gives
    // "Proyecto" and the exact comparison in note() holds.
    for (const QString& known : {QStringLiteral("ut_icontact"), QStringLiteral("Proyecto")})
        if (table.compare(known, Qt::CaseInsensitive) == 0)
            return known;
    // An empty result tells the callers to do nothing. The name is pasted into SQL text, where a
    // table cannot be a bound value, so only the two listed names may get through.
    return {};
}

} // namespace

// Formats a number for reading by cutting pairs from its right end: "5512345678" becomes
// "55-12-34-56-78", and "1234567" becomes "1-23-45-67". The result is for display; Call_Tel keeps
// the number as it was given.
QString telephoneMask(const QString& tel)
{
    if (tel.isEmpty())
        return tel;
    // One character that is not an ASCII digit, such as a space or a plus sign, returns the whole
    // text untouched. The test against 127 is needed because isDigit also accepts the digits of
    // other scripts.
    for (const QChar c : tel)
        if (!c.isDigit() || c.unicode() > 127)
            return tel;
    // Pairs from the right; what is left over beyond five pairs, or a
    // single digit, opens the text.
    QStringList groups;
    // At most four pairs are cut here and the rest goes in front whole, so twelve digits such as
    // "525512345678" give "5255-12-34-56-78".
    int end = int(tel.size());
    while (end > 0 && groups.size() < 4) {
        const int start = std::max(0, end - 2);
        groups.prepend(tel.mid(start, end - start));
        end = start;
    }
    if (end > 0)
        groups.prepend(tel.left(end));
    return groups.join(QLatin1Char('-'));
}

// The desk is the parent and so deletes this object. Its lists, buttons, panel and progress bar
// must exist already, since they are looked up and wired here; a button that is not found by name
// is skipped.
DeskCall::DeskCall(ctrDnContacts* desk) : QObject(desk), m_desk(desk)
{
    setObjectName(QStringLiteral("DeskCall"));
    buildPanel();
    const auto wire = [this](const char* name, void (DeskCall::*handler)()) {
        if (auto* b = m_desk->findChild<QPushButton*>(QLatin1String(name)))
            connect(b, &QPushButton::clicked, this, handler);
    };
    wire("cmdLlamar", &DeskCall::Llamar);
    wire("cmdDescartar", &DeskCall::Descartar);
    wire("cmdCorregir", &DeskCall::Corregir);
    wire("cmdEditarHoy", &DeskCall::EditarHoy);
    // A double touch on a prospect, outside a call, asks what follows (the
    // desk has kept the prospect in Call_PK by then).
    connect(m_desk->lvw, &DeskList::rowDoubleClicked, this, [this] {
        if (!m_desk->Call_Progress && m_desk->lvw->selectedRow() >= 0)
            QueHacer();
    });
}

// Builds the three views of the call at the same place and size inside the desk's panel, all
// hidden. showView later picks the one to show, so their order of creation does not matter to the
// agent.
void DeskCall::buildPanel()
{
    QWidget* panel = m_desk->picLlamada;
    panel->resize(kPanelWidth, kPanelHeight);
    const auto view = [panel](const char* name) {
        auto* v = new QWidget(panel);
        v->setObjectName(QLatin1String(name));
        v->setGeometry(0, 0, kPanelWidth, kPanelHeight);
        v->hide();
        return v;
    };
    const auto button = [](QWidget* parent, const char* name, const QString& caption) {
        auto* b = new widgets::TouchButton(caption, parent);
        b->setObjectName(QLatin1String(name));
        b->setMinimumHeight(kRow);
        return b;
    };

    // Calling: the number, the running bar and how the call went.
    picLlamando = view("picLlamando");
    auto* calling = new QGridLayout(picLlamando);
    calling->setContentsMargins(3 * kGap, kGap, 3 * kGap, kGap);
    calling->setSpacing(kGap);
    auto* lblLlamando = new QLabel(QStringLiteral("Llamando..."), picLlamando);
    lblLlamando->setObjectName(QStringLiteral("lblLlamando"));
    lbltel = new QLabel(picLlamando);
    lbltel->setObjectName(QStringLiteral("lbltel"));
    QFont big = lbltel->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.5);
    lbltel->setFont(big);
    lbltel->setMinimumHeight(kRow);
    calling->addWidget(lblLlamando, 0, 0);
    calling->addWidget(lbltel, 0, 1, 1, 2);
    // The desk's own progress bar is moved into the calling view, so it shows and hides with that
    // view.
    m_desk->PG->setParent(picLlamando);
    m_desk->PG->setMinimumHeight(kRow / 2);
    calling->addWidget(m_desk->PG, 1, 0, 1, 3);
    auto* cmdContesta = button(picLlamando, "cmdContesta", QStringLiteral("Llamada establecida"));
    calling->addWidget(cmdContesta, 2, 0, 1, 2);
    // The order matters: the index plus one is the motive given to Call_NoConnect, which uses it
    // both as the stored result and to pick its text. "No contestan" is index 1, so it is motive
    // 2.
    const char* const failed[][2] = {
        {"cmdOcupado", "Ocupado"}, {"cmdNoContestan", "No contestan"}, {"cmdFueraServ", "Fuera de servicio"}};
    for (int i = 0; i < 3; ++i) {
        auto* b = button(picLlamando, failed[i][0], QString::fromUtf8(failed[i][1]));
        calling->addWidget(b, 3, i);
        connect(b, &QPushButton::clicked, this, [this, i] { Call_NoConnect(qint16(i + 1)); });
    }
    auto* cmdCancelCall = button(picLlamando, "cmdCancelCall", QStringLiteral("Cancelar"));
    calling->addWidget(cmdCancelCall, 2, 2);
    // An answered call writes nothing yet; it only moves on to the results, and the call stays in
    // progress.
    connect(cmdContesta, &QPushButton::clicked, this, [this] { showView(picContacto); });
    // Motive 0 closes the call without a note or a tracked attempt.
    connect(cmdCancelCall, &QPushButton::clicked, this, [this] { Call_NoConnect(0); });

    // Answered: who or what was reached.
    picContacto = view("picContacto");
    auto* result = new QGridLayout(picContacto);
    result->setContentsMargins(3 * kGap, kGap, 3 * kGap, kGap);
    result->setSpacing(kGap);
    // The position of each text is the result passed to Call_Connect, and is stored as 11 plus
    // that position. Reordering or inserting texts would change the meaning of stored results; the
    // last must stay at 6, which opens the summary.
    const char* const results[] = {"No se encuentra", "Ocupado o \"en junta\"", "Número equivocado", "Me colgaron",
                                   "No quiere saber nada", "Otra razón para no comunicarme", "Contacto establecido"};
    for (int i = 0; i < 7; ++i) {
        auto* b = button(picContacto, "", QString::fromUtf8(results[i]));
        b->setObjectName(QStringLiteral("cmdCallCon_%1").arg(i));
        // Two buttons go in each row; the seventh, index 6, lands alone in row 3 and spans both
        // columns.
        result->addWidget(b, i / 2, i % 2, 1, i == 6 ? 2 : 1);
        connect(b, &QPushButton::clicked, this, [this, i] { Call_Connect(qint16(i)); });
        // Appended in index order, because Call_Connect takes the reason text from
        // cmdCallCon.at(R).
        cmdCallCon << b;
    }

    // Contacted: the summary and the end of the call.
    picResumen = view("picResumen");
    auto* summary = new QVBoxLayout(picResumen);
    summary->setContentsMargins(3 * kGap, kGap, 3 * kGap, kGap);
    summary->setSpacing(kGap);
    summary->addWidget(new QLabel(QStringLiteral("Resumen de la llamada:"), picResumen));
    // One line, which the docked keyboard types into; Enter ends the call
    // as the note box's Enter registers its note.
    txtResCall = new QLineEdit(picResumen);
    txtResCall->setObjectName(QStringLiteral("txtResCall"));
    txtResCall->setMinimumHeight(kRow);
    summary->addWidget(txtResCall);
    summary->addStretch();
    auto* cmdOkCall = button(picResumen, "cmdOkCall", QStringLiteral("Fin de la llamada"));
    summary->addWidget(cmdOkCall, 0, Qt::AlignRight);
    connect(cmdOkCall, &QPushButton::clicked, this, [this] { Call_Resumen(txtResCall->text()); });
    connect(txtResCall, &QLineEdit::returnPressed, cmdOkCall, &QPushButton::click);
}

void DeskCall::showView(QWidget* view)
{
    for (QWidget* v : {picLlamando, picContacto, picResumen})
        v->setVisible(v == view);
}

// Locks the three lists and the call button during a call, so that the agent cannot select another
// row or start a second call from them.
void DeskCall::setIdle(bool idle)
{
    for (DeskList* l : {m_desk->lvw, m_desk->lvwProy, m_desk->lvwHoy})
        l->setEnabled(idle);
    if (auto* b = m_desk->findChild<QPushButton*>(QStringLiteral("cmdLlamar")))
        b->setEnabled(idle);
}

// --- the call -------------------------------------------------------------

DeskCall::Kind DeskCall::currentKind()
{
    // Asking for the kind is not a pure read: on the today list it also runs that list's row click
    // for the selected row. None comes back only when the today list has no selection; a tab that
    // is neither projects nor today counts as prospects.
    const qint16 tab = m_desk->TabActivo();
    if (tab == ctrDnContacts::Proyectos)
        return Kind::Project;
    // An agent starts on the today list before any tab is marked.
    if (tab == ctrDnContacts::Hoy || (tab < 0 && !m_desk->lvwHoy->isHidden())) {
        const int row = m_desk->lvwHoy->selectedRow();
        if (row < 0)
            return Kind::None;
        m_desk->todayRowClick(row);
        // The row's own text tells the two kinds apart; whatever is not "Contacto" is taken as a
        // project.
        return m_desk->lvwHoy->rows()->row(row).text == QStringLiteral("Contacto") ? Kind::Prospect : Kind::Project;
    }
    return Kind::Prospect;
}

// Starts a call for the selection. Even when the today list is active, the key is read from the
// project or prospect list, so that list needs a selected row too. A project's number comes from
// Call_Tel, a prospect's from column 5 of its row.
void DeskCall::Llamar()
{
    const Kind kind = currentKind();
    if (kind == Kind::None)
        return;
    if (kind == Kind::Project) {
        DeskList* projects = m_desk->lvwProy;
        if (projects->selectedRow() < 0) {
            ui::msgBox(m_desk, QStringLiteral("Seleccione un proyecto"));
            return;
        }
        IniciarLlamada(QStringLiteral("Proyecto"), rowKeyNumber(projects->selectedKey()), m_desk->Call_Tel);
        return;
    }
    DeskList* prospects = m_desk->lvw;
    const int row = prospects->selectedRow();
    if (row < 0) {
        ui::msgBox(m_desk, QStringLiteral("Seleccione un contacto"));
        return;
    }
    IniciarLlamada(QStringLiteral("ut_icontact"), rowKeyNumber(prospects->selectedKey()),
                   prospects->rows()->row(row).column(5));
}

// Sets the screen and the call state; the outcome is reported later through the panel's buttons.
// An unknown table returns before anything is locked or shown, so the desk is not left in a call
// that could not be recorded.
void DeskCall::IniciarLlamada(const QString& Tabla, qint32 PK, const QString& Tel)
{
    const QString table = calledTable(Tabla);
    if (table.isEmpty())
        return;
    lbltel->setText(telephoneMask(Tel));
    setIdle(false);
    showView(picLlamando);
    m_desk->picLlamada->show();
    m_desk->picLlamada->raise();
    m_desk->Call_Progress = true;
    m_desk->Call_Tabla = table;
    m_desk->Call_PK = PK;
    m_desk->Call_Tel = Tel;
}

// Takes the result of an answered call. From 6 up the prospect was reached and only the summary
// opens; 0 to 5 record a failed contact and close the call; negative values are ignored.
void DeskCall::Call_Connect(qint16 R)
{
    if (R >= 6) {
        txtResCall->clear();
        showView(picResumen);
        return;
    }
    if (R < 0)
        return;
    QString reason = cmdCallCon.at(R)->text();
    if (R == 5) {
        // Asked until a reason is given; cancelling goes back to the results.
        for (;;) {
            const std::optional<QString> typed = ui::inputBox(m_desk, QStringLiteral("Motivo para no comunicarme:"), kTitle);
            // Nothing has been written or closed by this point, so the agent can still choose
            // another result.
            if (!typed)
                return;
            if (!typed->trimmed().isEmpty()) {
                reason = *typed;
                break;
            }
        }
    }
    // The reason stands in angle brackets on a line of its own, for example <Me colgaron>.
    note(QStringLiteral("Se estableció llamada al: ") + m_desk->Call_Tel
         + QStringLiteral(" pero no se pudo contactar al prospecto. ") + kCrLf + QLatin1Char('<') + reason
         + QLatin1Char('>'));
    // With motive 0 this closes the panel and runs the follow-up without adding a second note.
    Call_NoConnect(0);
    setIdle(true);
    // Written once the follow-up has closed, as the call's last step.
    track(QStringLiteral("uf_ultimointento = %1, uf_res_ultimointento = ?"), {11 + R});
    // Call_NoConnect refreshed the lists before the attempt was tracked, so they are read again to
    // show it.
    RefreshAfterCall();
}

// Ends a successful call: the note comes first, then the first contact, then the last attempt and
// last contact, and finally the common closing with motive 0.
void DeskCall::Call_Resumen(const QString& S)
{
    setIdle(true);
    note(QStringLiteral("Se estableció llamada al ") + m_desk->Call_Tel + QStringLiteral(" Con éxito. Resumen: ") + kCrLf
         + S);
    const QString table = calledTable(m_desk->Call_Tabla);
    // The IS NULL condition keeps the date of the first contact: a second successful call matches
    // no row here and changes only the columns that track() writes.
    if (db::Connection* cnn = m_desk->adoCnn(); cnn && !table.isEmpty())
        cnn->Execute(QStringLiteral("UPDATE %1 SET uf_contactado = 1, uf_primercontac = %2 WHERE Sys_PK = ? AND "
                                    "uf_contactado IS NULL")
                         .arg(table, cnn->dialect().now()),
                     {m_desk->Call_PK});
    // Both %1 marks receive the same clock expression, and 50 is the result stored for a
    // successful contact.
    track(QStringLiteral("uf_ultimointento = %1, uf_res_ultimointento = 50, uf_ultimocontac = %1"), {});
    Call_NoConnect(0);
    RefreshAfterCall();
}

// The common end of a call. Motive 0 records nothing, either because the agent cancelled or
// because the caller writes the outcome itself. Motives 1 to 3 track the attempt and name the
// reason in the note; any other value leaves a note without a reason and tracks nothing.
void DeskCall::Call_NoConnect(qint16 motivo)
{
    lbltel->clear();
    picLlamando->hide();
    m_desk->picLlamada->hide();
    // Cleared before the follow-up, since from here on the desk is no longer in a call.
    m_desk->Call_Progress = false;
    setIdle(true);
    if (motivo != 0) {
        QString line = QStringLiteral("No se pudo establecer llamada al: ") + m_desk->Call_Tel;
        if (motivo >= 1 && motivo <= 3) {
            track(QStringLiteral("uf_ultimointento = %1, uf_res_ultimointento = ?"), {motivo});
            const char* const reasons[] = {"Línea ocupada", "No contestan", "Fuera de servicio"};
            // Motives start at 1 and the array at 0, so motive 3 reads index 2, "Fuera de
            // servicio".
            line += QLatin1Char(' ') + QString::fromUtf8(reasons[motivo - 1]);
        }
        note(line);
    }
    // The follow-up's dialogs run to their end before the refresh, so the lists show what was
    // changed in them.
    QueHacer();
    RefreshAfterCall();
}

// Writes to the history of the record in Call_Tabla and Call_PK, so it depends on IniciarLlamada
// having set both.
void DeskCall::note(const QString& line)
{
    const QString table = calledTable(m_desk->Call_Tabla);
    if (!table.isEmpty())
        m_desk->writeNote(table == QStringLiteral("Proyecto"), m_desk->Call_PK, ctrDnContacts::cleanNote(line));
}

// Updates the called record. In assignments, %1 stands for the database's clock expression and
// each ? takes the next entry of values; the key is appended last, for the ? of the WHERE. The
// table name is filled in before the pieces are joined, so it does not use up the %1 of
// assignments.
void DeskCall::track(const QString& assignments, const QVariantList& values)
{
    const QString table = calledTable(m_desk->Call_Tabla);
    db::Connection* cnn = m_desk->adoCnn();
    if (table.isEmpty() || !cnn)
        return;
    // A refused update leaves the columns as they were; the call goes on.
    cnn->Execute(QStringLiteral("UPDATE %1 SET ").arg(table) + assignments.arg(cnn->dialect().now())
                     + QStringLiteral(" WHERE Sys_PK = ?"),
                 QVariantList(values) << m_desk->Call_PK);
}

// --- what follows -----------------------------------------------------------

void DeskCall::QueHacer()
{
    const Kind kind = currentKind();
    if (kind == Kind::None)
        return;
    // Projects have their own follow-up, so the question below is put for prospects only.
    if (kind == Kind::Project) {
        m_desk->m_changes->Command6_Click();
        return;
    }
    // Asks again when a chosen status change was not completed, so the agent can pick something
    // else. Scheduling, any answer outside 1 to 4 and a completed change all end the loop.
    for (;;) {
        const qint16 answer = PreguntarQueHacer();
        if (answer == 1) {
            dlgAgendarContacto schedule(m_desk);
            schedule.PK_Contacto = m_desk->Call_PK;
            schedule.AdoCnn = m_desk->adoCnn();
            ui::runDialog(schedule);
            return;
        }
        if (answer < 2 || answer > 4)
            return;
        // The status each answer stands for, wherever the list's filter
        // put it among the changes; none when the list shows that status.
        const int status = answer == 2 ? 3 : answer == 3 ? 2 : 1;
        // Looked up by the stored status rather than by a fixed position. findData gives -1 when
        // the status is absent; that and position 0 end the follow-up without a change.
        const int position = m_desk->Combo1->findData(status);
        if (position <= 0)
            return;
        // Reset first, so that a flag left by an earlier change is not mistaken for the success of
        // this one.
        m_desk->setStatusCambiado(false);
        m_desk->Combo1->setCurrentIndex(position);
        m_desk->m_changes->Combo1_Click(position);
        if (m_desk->statusCambiado())
            return;
    }
}

qint16 DeskCall::PreguntarQueHacer()
{
    dlgQueH question(m_desk);
    question.ctr = m_desk;
    ui::runDialog(question);
    return question.Respuesta;
}

// Reloads only the list on show, with the today list as the fallback, and then the accounts in
// every case. isHidden tells whether the list itself was hidden, even while a parent window is not
// visible.
void DeskCall::RefreshAfterCall()
{
    if (!m_desk->lvw->isHidden())
        m_desk->RefreshProspectos();
    else if (!m_desk->lvwProy->isHidden())
        m_desk->RefreshProyectos();
    else
        m_desk->RefreshRobot();
    m_desk->RefreshCuentas();
}

// --- prospect maintenance ------------------------------------------------

void DeskCall::Descartar()
{
    // Discarding in bulk is the sales administrator's.
    if (!m_desk->GAdmon)
        return;
    const std::optional<QString> typed = ui::inputBox(m_desk, QStringLiteral("Motivo:"), kTitle);
    if (!typed || typed->trimmed().isEmpty())
        return;
    const QString motive = typed->trimmed();
    if (ui::msgBox(m_desk, QStringLiteral("¿Seguro desea descartar estos contactos?"), ui::Icon::Question,
                   ui::Buttons::YesNo, kTitle, 2)
        != ui::Answer::Yes)
        return;
    // Works on the checked rows, not on the selected one.
    DeskList* prospects = m_desk->lvw;
    const QString now = m_desk->adoCnn() ? m_desk->adoCnn()->dialect().now() : QString();
    // Each prospect with its line in one transaction; one refused leaves the others.
    for (int row = 0; row < prospects->count(); ++row) {
        const DeskRow& r = prospects->rows()->row(row);
        if (!r.checked)
            continue;
        const qint32 key = rowKeyNumber(r.key);
        m_desk->m_changes->writeWithHistory(QStringLiteral("UPDATE ut_icontact SET uf_Status = 1, uf_NotaStatus = ?, "
                                                           "uf_FechaStatus = ")
                                                + now + QStringLiteral(" WHERE Sys_PK = ?"),
                                            {motive, key}, key, QStringLiteral(">> Descartado: ") + motive);
    }
    // Refreshed once after the loop, because the loop walks the list by row number and reloading
    // it midway could shift the rows.
    m_desk->RefreshProspectos();
}

// Runs the correction dialog for one prospect. False means that the record could not be loaded or
// that the dialog closed without OkButton set, so callers refresh the prospects only on true.
bool DeskCall::correct(qint32 key)
{
    dlgCorregir dialog(m_desk);
    dialog.AdoCnn = m_desk->adoCnn();
    if (!dialog.load(key))
        return false;
    dialog.OkButton = false;
    dialog.ctr = m_desk;
    ui::runDialog(dialog);
    dialog.AdoCnn = nullptr;
    return dialog.OkButton;
}

void DeskCall::Corregir()
{
    DeskList* prospects = m_desk->lvw;
    if (prospects->selectedRow() < 0) {
        ui::msgBox(m_desk, QStringLiteral("Seleccione un elemento de la lista"));
        return;
    }
    if (correct(rowKeyNumber(prospects->selectedKey())))
        m_desk->RefreshProspectos();
}

void DeskCall::EditarHoy()
{
    DeskList* today = m_desk->lvwHoy;
    const int row = today->selectedRow();
    if (row < 0)
        return;
    const DeskRow& r = today->rows()->row(row);
    // The key is copied before a dialog opens, so it does not depend on the row afterwards.
    const qint32 key = rowKeyNumber(r.key);
    if (r.text == QStringLiteral("Contacto")) {
        if (correct(key))
            m_desk->RefreshProspectos();
    } else if (campaigner::Campaigner* marketing = m_desk->marketing()) {
        marketing->ShowProy(key);
    }
    // The today list is reloaded whichever branch ran, even after a cancelled correction.
    m_desk->RefreshRobot();
}

// --- the desk's side --------------------------------------------------------

void ctrDnContacts::startCall()
{
    // Call this once, after the desk's widgets exist and before the methods below, which use
    // m_call without checking it. A second call would leave two objects wired to the same buttons,
    // and each click would act twice.
    m_call = new DeskCall(this);
}

void ctrDnContacts::IniciarLlamada(const QString& Tabla, qint32 PK, const QString& Tel)
{
    m_call->IniciarLlamada(Tabla, PK, Tel);
}

void ctrDnContacts::Call_Connect(qint16 R)
{
    m_call->Call_Connect(R);
}

void ctrDnContacts::Call_Resumen(const QString& S)
{
    m_call->Call_Resumen(S);
}

void ctrDnContacts::Call_NoConnect(qint16 motivo)
{
    m_call->Call_NoConnect(motivo);
}

void ctrDnContacts::QueHacer()
{
    m_call->QueHacer();
}

// Returns the dialog's answer unchanged; QueHacer is where 1 means scheduling and 2 to 4 a status.
qint16 ctrDnContacts::PreguntarQueHacer()
{
    return m_call->PreguntarQueHacer();
}

void ctrDnContacts::RefreshAfterCall()
{
    m_call->RefreshAfterCall();
}

} // namespace contactdeck
