// The desk's list routines: the prospect list with its status filter, the
// project list with its state filter, the history pane and the note
// registration, the commands of the contacts and organisations toolbars and
// the e-mail history.
#include "crm/clientdesk/Clientdesk.h"
#include "crm/contactdeck/DeskTexts.h"
#include "crm/contactdeck/DeskList.h"
#include "crm/contactdeck/ctrDnContacts.h"
#include "data/clientbase/Parties.h"
#include "framework/db/Recordset.h"
#include "framework/settings/NodeVars.h"
#include "framework/ui/MessageService.h"
#include "framework/widgets/TouchButton.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QSet>
#include <QSignalBlocker>

namespace contactdeck {

namespace {

// The site whose addresses tell a prospect's kind and product.
constexpr settings::NodeSetting kSiteDomain{settings::kSuiteApplication, "FuerzaVentas", "SitioWeb", "tolvena.com"};

// The hourglass while a list is rebuilt, restored however the rebuild ends.
class WaitCursor
{
public:
    // Qt keeps override cursors on a stack, so this push needs exactly one pop. The destructor
    // supplies it on early returns too, and copying is disabled because a copy would pop a second
    // time.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// A column as the lists show it: NULL as empty text.
QString text(const db::Recordset& rs, const char* column)
{
    return rs.field(QLatin1String(column)).asString();
}

// A date or a date and time in a fixed form, empty for NULL.
QString formatted(const db::Recordset& rs, const char* column, const QString& format)
{
    // The caller chooses the pattern, so the text does not depend on the workstation's regional
    // settings, unlike that of regional().
    const db::Field f = rs.field(QLatin1String(column));
    return f.isNull() ? QString() : f.asDateTime().toString(format);
}

// A date and time in the workstation's regional form, empty for NULL.
QString regional(const db::Field& f)
{
    return f.isNull() ? QString() : QLocale().toString(f.asDateTime(), QLocale::ShortFormat);
}

// A whole number of days in three digits at least ("003", "-002"), empty
// for NULL.
QString threeDigits(const db::Field& f)
{
    if (f.isNull())
        return {};
    // The sign is put in front separately so that the width of three counts digits alone: -2
    // becomes "-" and "002", and 1234 keeps its four digits.
    const qint64 n = f.asLong();
    return (n < 0 ? QStringLiteral("-") : QString()) + QStringLiteral("%1").arg(qAbs(n), 3, 10, QLatin1Char('0'));
}

// An amount with thousands separators and two decimals ("1,234.50").
QString amount(double value)
{
    // The locale is fixed to US English and its default number options group the thousands, so
    // 1234.5 reads "1,234.50" on any workstation.
    QLocale format(QLocale::English, QLocale::UnitedStates);
    format.setNumberOptions(QLocale::DefaultNumberOptions);
    return format.toString(value, 'f', 2);
}

// The days from a moment to now, in the engine's form.
QString daysSince(qint16 motor, const QString& column, const char* as)
{
    // Engine code 1 takes the two-argument MySQL form; the other codes, 0 included, get the SQL
    // Server form. The piece ends in a comma and a blank, so another column must follow it in the
    // select list.
    return motor == 1 ? QStringLiteral("datediff(NOW(),%1) as %2, ").arg(column, QLatin1String(as))
                      : QStringLiteral("datediff(D, %1, GETDATE()) as %2, ").arg(column, QLatin1String(as));
}

// The last one of a select list: no comma after it.
QString lastDaysSince(qint16 motor, const QString& column, const char* as)
{
    // Cuts the two characters ", " that daysSince() puts at the end and adds a blank, so that
    // "FROM" can be appended directly. Changing the ending there means changing the count here.
    QString piece = daysSince(motor, column, as);
    return piece.left(piece.size() - 2) + QLatin1Char(' ');
}

} // namespace

QString siteDomain()
{
    return settings::NodeVars().Get(kSiteDomain);
}

QString tipoProspecto(const QVariant& tipo, const QVariant& redirect, const QString& site)
{
    // A missing type settles the answer before the address is looked at, so such a prospect is
    // "Descarga" even when it came from a demo or course address.
    if (tipo.isNull() || !tipo.isValid())
        return QStringLiteral("Descarga");
    QString kind = tipo.toInt() == 1 ? QStringLiteral("Contacto") : QStringLiteral("Descarga");
    if (redirect.isNull() || !redirect.isValid())
        return kind;
    // The address overrides the kind taken from the type. The checks run one after the other and
    // the later one wins: an address matching both gives "Curso gratis". Only the demo check
    // requires the site name.
    const QString address = redirect.toString();
    if (address.contains(site + QStringLiteral("/brandmart?Demostracion_en_linea"), Qt::CaseInsensitive))
        kind = QString::fromUtf8("Demo en línea");
    if (address.contains(QStringLiteral("?Curso_Gratis"), Qt::CaseInsensitive))
        kind = QStringLiteral("Curso gratis");
    return kind;
}

QString productoDescarga(const QString& text, const QString& site)
{
    // The order matters, since the first matching entry decides when a text holds several
    // addresses. The path must directly follow the site name, in upper or lower case: the site
    // followed by "/download/curavi" gives "Curavi".
    static const struct { const char* path; const char* product; } products[] = {
        {"/pagora/download", "Pagora"},      {"/download/tomexa", "Tomexa"},
        {"/download/curavi", "Curavi"},      {"/download/scholaro", "Scholaro"},
        {"/download/tolvena", "Tolvena"},    {"/download/brandmart", "Brandmart"},
    };
    for (const auto& p : products)
        if (text.contains(site + QLatin1String(p.path), Qt::CaseInsensitive))
            return QLatin1String(p.product);
    return text;
}

QColor colorRGB(const QVariant& code)
{
    // Black also means "no mark": PaintItem() compares with exactly this colour to decide on bold,
    // so a new code should not map to black unless the row is to look unmarked.
    if (code.isNull() || !code.isValid())
        return QColor(Qt::black);
    switch (code.toInt()) {
    case 1: return QColor(0xFF, 0x00, 0x00);
    case 2: return QColor(0x00, 0x40, 0x00);
    case 3: return QColor(0x00, 0x00, 0xFF);
    case 4: return QColor(0x80, 0x00, 0x80);
    default: return QColor(Qt::black);
    }
}

qint16 iconoStatus(qint32 status)
{
    // The result is an image number, not a state: state 6 becomes image 5, while state 5 falls to
    // the default and shows none.
    switch (status) {
    case 1:
    case 2:
    case 3:
    case 4: return qint16(status);
    case 6: return 5;
    default: return 0;
    }
}

QString pendingProjectsStatement(qint16 motor, bool filtered)
{
    // Each part of the name is replaced by empty text when NULL, because joining a NULL would make
    // the whole name NULL in either engine. The blanks between the parts stay, so a person without
    // a first surname shows two in a row.
    const QString contact =
        motor == 1 ? QStringLiteral("CONCAT(IFNULL(Persona.Nombre, ''), ' ', IFNULL(Persona.Apellido1, ''), ' ', "
                                    "IFNULL(Persona.Apellido2, '')) AS contacto, ")
                   : QStringLiteral("(ISNULL(Persona.Nombre, '') + ' ' + ISNULL(Persona.Apellido1, '') + ' ' + "
                                    "ISNULL(Persona.Apellido2, '')) AS contacto, ");
    // The key after the time, so that both engines list calls of the same
    // time in the same order.
    return QStringLiteral("SELECT Actividad.FInicio AS FInicio, Proyecto.UF_Color, Proyecto.UF_Status1, "
                          "MDTpActividad.Nombre AS Actividad, Actividad.Asunto AS Asunto, Meta.Descripcion AS Meta, "
                          "Organizacion.Nombre AS Organizacion, Proyecto.Descripcion AS Descripcion, "
                          "Proyecto.IEjecutivo AS IEjecutivo, Proyecto.Sys_PK AS Sys_PK, Proyecto.UF_monto, "
                          "Organizacion.Tel1, Organizacion.EMail as EMail2, Persona.EMail as EMail1, "
                          "Persona.EMail2 as Email3, ")
           + contact + daysSince(motor, QStringLiteral("Proyecto.Sys_DTCreated"), "e_dias")
           + QStringLiteral("Proyecto.uf_ultimocontac as e_ultimocontacto, ")
           + daysSince(motor, QStringLiteral("Proyecto.uf_ultimocontac"), "e_duc")
           + QStringLiteral("Proyecto.uf_ultimointento as e_ultimointento, ")
           + lastDaysSince(motor, QStringLiteral("Proyecto.uf_ultimointento"), "e_dui")
           + QStringLiteral("FROM ((((MDTpActividad INNER JOIN Actividad ON MDTpActividad.Sys_PK = "
                            "Actividad.ITpActividad) INNER JOIN Proyecto ON Actividad.IProyecto = Proyecto.Sys_PK) "
                            "INNER JOIN Meta ON Proyecto.IMeta = Meta.Sys_PK) INNER JOIN Organizacion ON "
                            "Organizacion.Sys_PK = Proyecto.IOrganizacion) INNER JOIN Persona On Proyecto.IContacto = "
                            "Persona.Sys_PK WHERE (Actividad.Hecho = 0) AND Proyecto.IEjecutivo = ?")
           + (filtered ? QStringLiteral(" AND Proyecto.UF_Status1=?") : QString())
           + QStringLiteral(" ORDER BY Actividad.FInicio, Actividad.Sys_PK;");
}

// This statement does not look at activities, so it also returns projects that have one pending.
// RefreshProyectos() drops those by key, which is why it must run the pending statement first.
QString otherProjectsStatement(bool filtered)
{
    // Without a filter the projects with nothing pending are listed only
    // while they are open (state below 5).
    return QStringLiteral("SELECT Meta.Descripcion AS Meta, Proyecto.UF_Status1, Proyecto.UF_Color, Organizacion.Nombre "
                          "AS Organizacion, Proyecto.Descripcion AS Descripcion, Proyecto.IEjecutivo AS IEjecutivo, "
                          "Proyecto.Sys_PK AS Sys_PK FROM ((Proyecto INNER JOIN Meta ON Proyecto.IMeta = Meta.Sys_PK) "
                          "INNER JOIN Organizacion ON Organizacion.Sys_PK = Proyecto.IOrganizacion) WHERE "
                          "Proyecto.IEjecutivo=?")
           + (filtered ? QStringLiteral(" AND Proyecto.UF_Status1=?") : QStringLiteral(" AND Proyecto.UF_Status1<5"))
           + QStringLiteral(" ORDER BY Proyecto.FInicio, Proyecto.Sys_PK");
}

// --- the prospect list ------------------------------------------------------

void ctrDnContacts::PaintItem(DeskRow& row, const QColor& colour)
{
    // Sets the whole row's look and discards colours given to single cells, so a cell colour has
    // to be inserted after this call, as RefreshProspectos() does for the next contact.
    row.foreColor = colour;
    row.bold = colour != QColor(Qt::black);
    row.cellColors.clear();
}

void ctrDnContacts::RefreshProspectos()
{
    // The key is remembered before the rows are cleared, since row numbers mean nothing after a
    // rebuild; the selection is looked up again by key at the end.
    const QString kept = lvw->selectedKey();
    lvw->rows()->clear();
    LockDetail();
    if (cbAgente->currentIndex() < 0 || !adoCnn())
        return;
    const WaitCursor wait;
    const qint32 agent = chosenAgent();
    const bool mysql = m_motor == 1;
    QString sql = QStringLiteral("SELECT ut_icontact.*, ") + daysSince(m_motor, QStringLiteral("Sys_DTCreated"), "e_dias")
                  + QStringLiteral("uf_ultimocontac as e_ultimocontacto, ")
                  + daysSince(m_motor, QStringLiteral("uf_ultimocontac"), "e_duc")
                  + QStringLiteral("uf_ultimointento as e_ultimointento, ")
                  + lastDaysSince(m_motor, QStringLiteral("uf_ultimointento"), "e_dui");
    QVariantList values;
    // Agent 0 stands for prospects without an agent, stored either as NULL or as 0, so the
    // condition folds both into 0. That form has one placeholder fewer, which is why the agent is
    // added to the values only in the other branch.
    if (agent != 0) {
        sql += QStringLiteral("FROM ut_icontact WHERE uf_IEjecutivo = ? AND uf_Status = ?");
        values << agent;
    } else {
        sql += (mysql ? QStringLiteral("FROM ut_icontact WHERE IFNULL(uf_IEjecutivo, 0) = 0 AND uf_Status = ?")
                      : QStringLiteral("FROM ut_icontact WHERE ISNULL(uf_IEjecutivo, 0) = 0 AND uf_Status = ?"));
    }
    // The position in the combo is itself the state code stored in uf_Status, so the entries of
    // cbStatus must stay in the order of the codes.
    values << cbStatus->currentIndex();
    // The key last, so that both engines list prospects of the same times
    // in the same order.
    sql += QStringLiteral(" ORDER By uf_proxcontac, uf_Fecha, Sys_PK");
    auto rs = adoCnn()->OpenRecordset(sql, values);
    ToggleAgentTabs();
    // Read once before the loop, so that every row is judged overdue or not against the same
    // moment.
    const QDateTime now = QDateTime::currentDateTime();
    const QString day = QStringLiteral("yyyy-MM-dd");
    for (; rs && rs->hasRow(); rs->MoveNext()) {
        DeskRow row;
        // The letter in front is what rowKeyNumber() strips again when the history or a note needs
        // the number: record 12 is listed as "K12".
        row.key = QStringLiteral("K%1").arg(rs->field(QStringLiteral("Sys_PK")).asLong());
        row.text = tipoProspecto(rs->value(QStringLiteral("uf_Tipo")), rs->value(QStringLiteral("uf_Redirect")), m_site);
        row.icon = 1;
        row.subItems << productoDescarga(text(*rs, "uf_Interes"), m_site);
        const db::Field next = rs->field(QStringLiteral("uf_proxcontac"));
        if (next.isNull()) {
            row.subItems << QStringLiteral("Agendar");
        } else {
            row.subItems << next.asDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
            // Column 0 is the row's text, so the second sub-item, the next contact, is column 2.
            // Image 5 marks a time already past and 6 one still to come; a row reading "Agendar"
            // gets no image.
            row.cellIcons.insert(2, next.asDateTime() < now ? 5 : 6);
        }
        // The order of this list fixes columns 3 to 10 and the items appended after it fill 11 to
        // 16. Inserting a name here shifts what follows, so the column captions must be changed
        // along with it.
        for (const char* column : {"uf_Nombre", "uf_EMail", "uf_Telefono", "uf_Empresa", "uf_Puesto", "uf_Ciudad",
                                   "uf_Estado", "uf_Pais"})
            row.subItems << text(*rs, column);
        row.subItems << formatted(*rs, "uf_Fecha", day) << threeDigits(rs->field(QStringLiteral("e_dias")))
                     << formatted(*rs, "e_ultimocontacto", day) << text(*rs, "e_duc")
                     << formatted(*rs, "e_ultimointento", day) << text(*rs, "e_dui");
        row.tag = text(*rs, "uf_Comentarios") + kCrLf + text(*rs, "uf_Redirect");
        const bool verified = rs->field(QStringLiteral("uf_correoverif")).asBool();
        const bool contacted = rs->field(QStringLiteral("uf_contactado")).asBool();
        // Replaces the provisional image set above: 4 when the address is verified and the
        // prospect contacted, 2 when only verified, 3 when only contacted, 1 when neither.
        row.icon = verified && contacted ? 4 : verified ? 2 : contacted ? 3 : 1;
        PaintItem(row, colorRGB(rs->value(QStringLiteral("uf_color"))));
        // Must come after PaintItem(), which empties the cell colours. The next contact thus keeps
        // its own colour whatever the colour code of the row.
        if (!next.isNull())
            row.cellColors.insert(2, QColor(0x80, 0x80, 0xFF));
        lvw->rows()->addRow(std::move(row));
    }
    // The remembered prospect may have left the list, for instance after a change of state or
    // agent.
    if (!kept.isEmpty())
        lvw->selectRow(lvw->rows()->findKey(kept));
    // The detail area was locked at the start, so a selection that survived goes through the same
    // handler as a click to bring its details back.
    if (lvw->selectedRow() >= 0)
        prospectRowClick(lvw->selectedRow());
    RefreshCuentas();
}

void ctrDnContacts::statusChosen()
{
    RefreshProspectos();
    // The other states, each with its code; the first entry changes nothing.
    {
        // Clearing and refilling the combo moves its current index, which would otherwise signal a
        // choice the person did not make. The block ends with the braces.
        const QSignalBlocker quiet(Combo1);
        Combo1->clear();
        // This entry carries the value 0, and so does the entry of state 0, so the two can be told
        // apart by position but not by value.
        Combo1->addItem(QStringLiteral("<Cambiar estado>"), 0);
        for (int i = 0; i < cbStatus->count(); ++i)
            if (i != cbStatus->currentIndex())
                Combo1->addItem(cbStatus->itemText(i), i);
    }
    Combo1->setCurrentIndex(0);
}

void ctrDnContacts::selectAllClicked()
{
    // While the guard is set, a click on the check box leaves the rows' marks as they are.
    if (m_checkGuard)
        return;
    for (int row = 0; row < lvw->count(); ++row)
        lvw->rows()->setChecked(row, Check1->isChecked());
}

bool ctrDnContacts::AnyChecked() const
{
    for (int row = 0; row < lvw->count(); ++row)
        if (lvw->rows()->row(row).checked)
            return true;
    return false;
}

// --- the history pane and the notes -------------------------------------

void ctrDnContacts::ShowBitacora(bool project)
{
    // Emptied before the checks, so that without a selection or connection the pane does not keep
    // the history of the record shown before.
    txtBit->clear();
    DeskList* from = project ? lvwProy : lvw;
    if (from->selectedRow() < 0 || !adoCnn())
        return;
    const WaitCursor wait;
    // Newest first, each line added after the one before it.
    auto rs = adoCnn()->OpenRecordset(
        project ? QStringLiteral("SELECT * FROM xt_biticontact WHERE uf_IProy = ? ORDER BY uf_Tiempo DESC, Sys_PK DESC")
                : QStringLiteral("SELECT * FROM xt_biticontact WHERE uf_Iicontact = ? ORDER BY uf_Tiempo DESC, "
                                 "Sys_PK DESC"),
        {rowKeyNumber(from->selectedKey())});
    // Each entry is user and time on one line, the message on the next, then an empty line.
    // registerNote() puts new entries on top in the same layout, so the two must be changed
    // together.
    QString history;
    for (; rs && rs->hasRow(); rs->MoveNext())
        history += text(*rs, "uf_Usuario") + QStringLiteral(" [") + regional(rs->field(QStringLiteral("uf_Tiempo")))
                   + QStringLiteral("]") + kCrLf + text(*rs, "uf_Mensaje") + kCrLf + kCrLf;
    txtBit->setPlainText(history);
}

QString ctrDnContacts::cleanNote(const QString& note)
{
    // Removed characters leave no blank behind: "O'Brien" becomes "OBrien", and words parted only
    // by a line break are joined. A text of nothing but apostrophes comes out empty, which
    // registerNote() then refuses.
    QString cleaned = note.trimmed();
    cleaned.remove(kCrLf);
    cleaned.remove(QLatin1Char('\''));
    return cleaned;
}

void ctrDnContacts::registerNote()
{
    // The prospect or project the line belongs to.
    DeskList* target = nullptr;
    // The active tab decides where the line goes. The project and prospect tabs end quietly
    // without a selected row, and the today tab when no row of it is chosen; other tabs, or no
    // active tab, use the prospect list and leave the check to the test below.
    switch (TabActivo()) {
    case Proyectos:
        target = lvwProy;
        if (target->selectedRow() < 0)
            return;
        break;
    case Hoy: {
        target = todayRowTarget();
        if (!target)
            return;
        break;
    }
    case Prospectos:
        target = lvw;
        if (target->selectedRow() < 0)
            return;
        break;
    default:
        target = lvw;
        break;
    }
    // Reached without a record on the tabs that fall to the default, or when the today row's list
    // has no selection. It also covers a lost connection, so the calls through adoCnn() further
    // down can rely on one.
    if (target->selectedRow() < 0 || !adoCnn()) {
        ui::msgBox(this, QStringLiteral("No hay un prospecto o proyecto seleccionado."), ui::Icon::Critical);
        return;
    }
    const QString note = cleanNote(txtText->text());
    // The cleaned text goes back into the box, so the person sees exactly what will be stored,
    // also when the insert is refused afterwards.
    txtText->setText(note);
    if (note.isEmpty()) {
        ui::msgBox(this, QStringLiteral("Debe escribir un mensaje"));
        txtText->setFocus();
        return;
    }
    if (!writeNote(target == lvwProy, rowKeyNumber(target->selectedKey()), note)) {
        ui::msgBox(this, adoCnn()->lastErrorText(), ui::Icon::Critical);
        return;
    }
    // The new entry is put on top of the pane without reading the history again. Its time is the
    // workstation's while the stored one is the engine's, so the two can differ until
    // ShowBitacora() reloads the pane.
    txtBit->setPlainText(Usuario + QStringLiteral(" [") + QLocale().toString(QDateTime::currentDateTime(), QLocale::ShortFormat)
                         + QStringLiteral("]") + kCrLf + note + kCrLf + kCrLf + txtBit->toPlainText());
    // Cleared only after the insert succeeded; after an error the text stays in the box and can be
    // sent again.
    txtText->clear();
}

bool ctrDnContacts::writeNote(bool project, qint32 key, const QString& note)
{
    if (!adoCnn())
        return false;
    // The engine's expression for the current time is placed in the statement text, because as a
    // bound value it would be plain text and not be evaluated. The message, user and key are
    // bound.
    const QString now = adoCnn()->dialect().now();
    // A project's line stores 0 as its prospect and the key in uf_IProy, while a prospect's line
    // leaves uf_IProy out. ShowBitacora() filters on these same two columns, which keeps the
    // histories apart.
    return project ? adoCnn()->Execute(QStringLiteral("INSERT INTO xt_biticontact (uf_Tiempo, uf_Mensaje, uf_Usuario, "
                                                      "uf_Iicontact, uf_IProy) VALUES (")
                                           + now + QStringLiteral(", ?, ?, 0, ?)"),
                                       {note, Usuario, key})
                   : adoCnn()->Execute(QStringLiteral("INSERT INTO xt_biticontact (uf_Tiempo, uf_Mensaje, uf_Usuario, "
                                                      "uf_Iicontact) VALUES (")
                                           + now + QStringLiteral(", ?, ?, ?)"),
                                       {note, Usuario, key});
}

void ctrDnContacts::noteClicked()
{
    // No value means the question was cancelled, which is treated like a blank answer. Otherwise
    // the answer replaces whatever was typed in txtText and takes the same path as a line entered
    // there.
    const std::optional<QString> answer = ui::inputBox(this, QStringLiteral("Nota:"));
    if (!answer || answer->trimmed().isEmpty())
        return;
    txtText->setText(*answer);
    registerNote();
}

// --- the e-mail history -------------------------------------------------

void ctrDnContacts::emailHistoryClicked()
{
    const int row = lvwHoy->selectedRow();
    if (row < 0)
        return;
    // The today row only tells which kind of record it is. The key is read from the prospect or
    // project list, so the matching record must already be selected there.
    if (lvwHoy->rows()->row(row).text == QStringLiteral("Contacto"))
        Historial(0, rowKeyNumber(lvw->selectedKey()));
    else
        Historial(1, rowKeyNumber(lvwProy->selectedKey()));
}

// --- the project list ---------------------------------------------------

void ctrDnContacts::RefreshProyectos()
{
    if (Combo2->currentIndex() < 0) {
        // Setting the index fires the change signal, which connectListCommands() ties to this same
        // routine, so the list is filled by that nested call. Going on here would fill it twice.
        Combo2->setCurrentIndex(0);
        return;
    }
    const int position = Combo2->currentIndex();
    // Position 0 means no filter and positions 1 to 4 equal their states, but the sixth entry,
    // position 5, stands for state 6. State 5 cannot be picked as a filter.
    const int state = position == 5 ? 6 : position;
    const QString kept = lvwProy->selectedKey();
    lvwProy->rows()->clear();
    if (cbAgente->currentIndex() < 0 || !adoCnn()) {
        RefreshCuentas();
        return;
    }
    const qint32 agent = chosenAgent();
    // Both statements take these same values in this order. The state is added under the same
    // condition that is passed as `filtered`, so that placeholders and values match in number.
    QVariantList values{agent};
    if (position > 0)
        values << state;
    const QString pending = pendingProjectsStatement(m_motor, position > 0);
    // One row per project: the keys listed so far.
    QSet<QString> listed;
    auto rs = adoCnn()->OpenRecordset(pending, values);
    for (; rs && rs->hasRow(); rs->MoveNext()) {
        DeskRow row;
        row.key = QStringLiteral("K%1").arg(rs->field(QStringLiteral("Sys_PK")).asLong());
        // The statement gives one row per activity, earliest first, so the row kept for a project
        // is its earliest pending activity: with calls on the 3rd and the 7th, only the one on the
        // 3rd is listed.
        if (listed.contains(row.key))
            continue;
        listed.insert(row.key);
        row.text = regional(rs->field(QStringLiteral("FInicio")));
        row.icon = iconoStatus(qint32(rs->field(QStringLiteral("UF_Status1")).asLong()));
        const db::Field money = rs->field(QStringLiteral("UF_monto"));
        // An amount of zero is shown as "0.00"; the placeholder "<Definir>" is for NULL alone. As
        // with the prospects, the order of these items fixes the columns.
        row.subItems << text(*rs, "Actividad") << text(*rs, "Asunto") << text(*rs, "Meta") << text(*rs, "Organizacion")
                     << text(*rs, "Descripcion")
                     << (money.isNull() ? QStringLiteral("<Definir>") : amount(money.asDouble()))
                     << text(*rs, "contacto") << text(*rs, "EMail1") << text(*rs, "Tel1") << text(*rs, "e_dias")
                     << regional(rs->field(QStringLiteral("e_ultimocontacto"))) << text(*rs, "e_duc")
                     << regional(rs->field(QStringLiteral("e_ultimointento"))) << text(*rs, "e_dui");
        PaintItem(row, colorRGB(rs->value(QStringLiteral("UF_Color"))));
        lvwProy->rows()->addRow(std::move(row));
    }
    // The second pass adds the projects not listed yet, always below those with a pending
    // activity. It shares the set of keys with the first pass, so a project never appears twice.
    const QString others = otherProjectsStatement(position > 0);
    rs = adoCnn()->OpenRecordset(others, values);
    for (; rs && rs->hasRow(); rs->MoveNext()) {
        DeskRow row;
        row.key = QStringLiteral("K%1").arg(rs->field(QStringLiteral("Sys_PK")).asLong());
        if (listed.contains(row.key))
            continue;
        listed.insert(row.key);
        row.icon = iconoStatus(qint32(rs->field(QStringLiteral("UF_Status1")).asLong()));
        // These rows have no date in the first column. The statement does not fetch the amount, so
        // its column holds a fixed text here, and the columns after it stay empty.
        row.subItems << QStringLiteral("< Ninguna >") << QStringLiteral("Revise el estado del proyecto")
                     << text(*rs, "Meta") << text(*rs, "Organizacion") << text(*rs, "Descripcion")
                     << QStringLiteral("<Definir>");
        PaintItem(row, colorRGB(rs->value(QStringLiteral("UF_Color"))));
        lvwProy->rows()->addRow(std::move(row));
    }
    if (!kept.isEmpty())
        lvwProy->selectRow(lvwProy->rows()->findKey(kept));
    if (lvwProy->selectedRow() >= 0)
        projectRowClick(lvwProy->selectedRow());
    else if (TabActivo() == Proyectos)
        LockDetail();
    RefreshCuentas();
}

bool ctrDnContacts::SelectProyecto(qint32 key)
{
    // Searches just the rows now listed, so a project hidden by the state filter or belonging to
    // another agent is not found, and the selection then stays as it was.
    const int row = lvwProy->rows()->findKey(QStringLiteral("K%1").arg(key));
    if (row < 0)
        return false;
    lvwProy->selectRow(row);
    return true;
}

// --- the contacts and organisations toolbars ----------------------------

qint32 ctrDnContacts::KeyToPK(const DeskList* list) const
{
    QString key = list->selectedKey();
    if (list->selectedRow() < 0)
        return 0;
    // Party keys have a two-letter prefix, so rowKeyNumber() does not fit here: it would turn
    // "PK12" into "K12" and answer 0.
    key.remove(QStringLiteral("PK")).remove(QStringLiteral("pk"));
    bool ok = false;
    const qint32 n = key.toInt(&ok);
    return ok ? n : 0;
}

QString ctrDnContacts::SubItemText(const DeskList* list, int column) const
{
    const int row = list->selectedRow();
    return row < 0 ? QString() : list->rows()->row(row).column(column);
}

qint32 ctrDnContacts::selectedOrRefuse(const DeskList* list, const QString& refusal)
{
    const qint32 key = KeyToPK(list);
    if (key <= 0)
        ui::msgBox(this, refusal);
    // The key is returned even after the message was shown, so callers must still test it for
    // being above 0 before going on.
    return key;
}

qint32 ctrDnContacts::agentProper() const
{
    // Both no choice (-1) and the first entry (0) count as no agent proper; from the second entry
    // on, the agent's key is given.
    return cbAgente->currentIndex() > 0 ? chosenAgent() : 0;
}

void ctrDnContacts::enablePartyButtons(DeskList* list, std::initializer_list<const char*> buttons)
{
    // The buttons depend on the list having rows, not on one being selected, so the commands
    // behind them check the selection themselves. A name with no matching child is passed over.
    const bool any = list->count() > 0;
    for (const char* name : buttons)
        if (auto* b = findChild<QWidget*>(QLatin1String(name)))
            b->setEnabled(any);
}

void ctrDnContacts::addContact()
{
    // Key 0 asks for a new record, with the chosen agent handed along. The dialog's answer is not
    // looked at, so the list is rebuilt whether or not something was saved.
    if (m_facade)
        m_facade->dlgPersona_BySysPK(0, agentProper());
    RefreshPersonas();
}

void ctrDnContacts::editContactClicked()
{
    clientbase::Persona person;
    if (!person.LoadFromADOConnection(KeyToPK(lvwContactos), QString(), adoCnn(), 3)) {
        ui::msgBox(this, QStringLiteral("Error al consultar los datos: ") + person.lastErrDescrip);
        return;
    }
    // The contact's own executive is passed to the dialog, not the agent chosen in the combo as
    // editOrganization() does. A contact without one gives a null pointer, passed on as 0.
    clientbase::Ejecutivo* executive = person.IEjecutivo();
    if (m_facade)
        m_facade->dlgPersona_BySysPK(qint32(person.Sys_PK()), executive ? qint32(executive->Sys_PK()) : 0);
    RefreshPersonas();
}

void ctrDnContacts::deleteContact()
{
    const qint32 key = selectedOrRefuse(lvwContactos, QStringLiteral("Debe seleccionar un elemento a eliminar."));
    // The list is rebuilt only when the facade reports the deletion as done; otherwise rows and
    // selection stay untouched.
    if (key > 0 && m_facade && m_facade->DelPersona_BySysPK(key, true))
        RefreshPersonas();
}

void ctrDnContacts::showContactRelations()
{
    if (lvwContactos->selectedRow() < 0 || !m_facade)
        return;
    const QString caption = QStringLiteral("Relaciones del contacto: ") + SubItemText(lvwContactos, 1)
                            + QLatin1Char(' ') + SubItemText(lvwContactos, 2) + QLatin1Char(' ')
                            + SubItemText(lvwContactos, 3) + QLatin1Char('.');
    // The first argument tells the kind of party whose relations are edited: 0 for a contact here,
    // 1 for an organisation in showOrganizationRelations().
    m_facade->EditRelaciones(0, KeyToPK(lvwContactos), caption);
}

void ctrDnContacts::addOrganization()
{
    if (m_facade)
        m_facade->dlgOrganizacion_BySysPK(0, 0);
    RefreshOrganizaciones();
}

void ctrDnContacts::editOrganization()
{
    const qint32 key = selectedOrRefuse(lvwOrganizaciones, QStringLiteral("Seleccione un elemento de la lista."));
    if (key <= 0)
        return;
    if (m_facade)
        m_facade->dlgOrganizacion_BySysPK(key, agentProper());
    RefreshOrganizaciones();
}

void ctrDnContacts::deleteOrganization()
{
    const qint32 key = selectedOrRefuse(lvwOrganizaciones, QStringLiteral("Seleccione un elemento de la lista."));
    if (key <= 0)
        return;
    if (m_facade && m_facade->DelOrganizacion_BySysPK(key, true))
        RefreshOrganizaciones();
}

void ctrDnContacts::showOrganizationRelations()
{
    const qint32 key = selectedOrRefuse(lvwOrganizaciones, QStringLiteral("Seleccione un elemento de la lista."));
    if (key <= 0)
        return;
    if (m_facade)
        m_facade->EditRelaciones(1, key,
                                 QString::fromUtf8("Relaciones de la organización: ") + SubItemText(lvwOrganizaciones, 1));
}

// --- wiring -----------------------------------------------------------------

void ctrDnContacts::connectListCommands()
{
    // Read once here and kept, so a changed setting takes effect when this routine runs again, not
    // at the next refresh. The controls used below must already exist when it is called.
    m_site = siteDomain();
    // This signal also fires when code changes the index, not just on a person's choice.
    // RefreshProyectos() relies on that for Combo2 when it sets the first entry itself.
    connect(cbStatus, &QComboBox::currentIndexChanged, this, &ctrDnContacts::statusChosen);
    connect(Combo2, &QComboBox::currentIndexChanged, this, &ctrDnContacts::RefreshProyectos);
    // Unlike a toggle signal, `clicked` is not sent when code sets the check mark, so updating
    // Check1 from the program does not mark or unmark the rows.
    connect(Check1, &QCheckBox::clicked, this, &ctrDnContacts::selectAllClicked);
    connect(cmdIntro, &QPushButton::clicked, this, &ctrDnContacts::registerNote);
    connect(txtText, &QLineEdit::returnPressed, this, &ctrDnContacts::registerNote);
    const struct { const char* name; void (ctrDnContacts::*command)(); } commands[] = {
        {"cmdNote", &ctrDnContacts::noteClicked},
        {"Command7", &ctrDnContacts::emailHistoryClicked},
        {"cmdCorreo", &ctrDnContacts::cmdSend_Click},
        {"addContact", &ctrDnContacts::addContact},
        {"editContact", &ctrDnContacts::editContactClicked},
        {"deleteContact", &ctrDnContacts::deleteContact},
        {"showContactRelations", &ctrDnContacts::showContactRelations},
        {"addOrganization", &ctrDnContacts::addOrganization},
        {"editOrganization", &ctrDnContacts::editOrganization},
        {"deleteOrganization", &ctrDnContacts::deleteOrganization},
        {"showOrganizationRelations", &ctrDnContacts::showOrganizationRelations},
    };
    // Buttons are found by object name, and a name without a button is skipped without any
    // message. Renaming a button therefore needs the same change in the table above, or its
    // command is no longer connected.
    for (const auto& c : commands)
        if (auto* b = findChild<QPushButton*>(QLatin1String(c.name)))
            connect(b, &QPushButton::clicked, this, c.command);
}

} // namespace contactdeck
