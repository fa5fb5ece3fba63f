/*
 * Builds the free-note dialog and carries a note from typing to printing. Mostrar reads the
 * centres, the table and the waiter from the database before the modal run. The on-screen keyboard
 * and direct typing both edit the same text box, and note() gives the text that is checked, stored
 * and printed. Aceptar goes through validation, the insert and the print callback in that order,
 * and a failed step leaves the dialog open with the text intact.
 */
#include "pos/shared/dialogs/dlgNotasLibres.h"

#include "pos/shared/forms/FormKit.h"
#include "pos/shared/printing/mdlOutPut.h"
#include "pos/shared/dialogs/dlgWhatDo.h"

#include "controls/fingerkit/HStdKeyboard.h"
#include "framework/db/Connection.h"
#include "framework/gatekeep/UserManager.h"
#include "framework/ui/DialogRunner.h"
#include "framework/ui/MessageService.h"
#include "framework/widgets/TouchButton.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace pos {

namespace {

const QString Title = QStringLiteral("Notas libres");

// The object name lets the label be found by name; the parent owns and deletes it.
QLabel* namedLabel(QWidget* parent, const char* name, const QString& text)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    return label;
}

} // namespace

dlgNotasLibres::dlgNotasLibres(Services services, QWidget* parent)
    : QDialog(parent), m_services(std::move(services))
{
    setObjectName(QStringLiteral("dlgNotasLibres"));
    setWindowTitle(Title);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(namedLabel(this, "Label3", QStringLiteral("Centro de producción")));
    m_centres = new QComboBox(this);
    m_centres->setObjectName(QStringLiteral("cmbCProduccion"));
    m_centres->setMinimumWidth(349);
    auto* top = new QHBoxLayout;
    top->addWidget(m_centres);
    top->addStretch();
    layout->addLayout(top);
    auto* names = new QHBoxLayout;
    m_table = namedLabel(this, "lblMesa", QStringLiteral("---"));
    m_waiter = namedLabel(this, "lblMesero", QStringLiteral("---"));
    names->addWidget(namedLabel(this, "Label1", QStringLiteral("Mesa:")));
    names->addWidget(m_table);
    names->addSpacing(40);
    names->addWidget(namedLabel(this, "Label2", QStringLiteral("Mesero:")));
    names->addWidget(m_waiter);
    names->addStretch();
    layout->addLayout(names);
    m_notes = new QPlainTextEdit(this);
    m_notes->setObjectName(QStringLiteral("txtNotas"));
    // The stretch factors 2 here and 3 for the keyboard share the spare height in that ratio.
    layout->addWidget(m_notes, 2);
    auto* keyboard = new fingerkit::HStdKeyboard(this);
    keyboard->setObjectName(QStringLiteral("kb"));
    keyboard->setMinimumHeight(kTecladoAlto);
    layout->addWidget(keyboard, 3);
    auto* accept = namedButton(this, "btnAceptar", QStringLiteral("&Aceptar"));
    auto* cancel = namedButton(this, "btnCancelar", QStringLiteral("&Cancelar"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(accept);
    buttons->addWidget(cancel);
    buttons->addStretch();
    layout->addLayout(buttons);
    connect(keyboard, &fingerkit::HStdKeyboard::VKeyPress, this, &dlgNotasLibres::KeyPressed);
    connect(accept, &QPushButton::clicked, this, &dlgNotasLibres::Aceptar);
    connect(cancel, &QPushButton::clicked, this, &dlgNotasLibres::Cancelar);
    resize(tamanoTeclado(this));
}

// Loading comes before runDialog, which blocks until the dialog closes. Both keys must be set by
// then. The outcome is not returned; a caller that needs it asks the dialog's result().
void dlgNotasLibres::Mostrar()
{
    CargarCentrosProduccion();
    MostrarMesaMesero();
    m_notes->clear();
    m_notes->setFocus(Qt::OtherFocusReason);
    ui::runDialog(*this);
}

void dlgNotasLibres::CargarCentrosProduccion()
{
    if (!m_services.DataAccess)
        return;
    // The columns are read by position below: 0 is the key, 1 the code, 2 the description. Sys_PK
    // as second sort key keeps centres with equal codes in a steady order.
    auto rows = m_services.DataAccess->OpenRecordset(
        QStringLiteral("SELECT Sys_PK, Codigo, Descripcion FROM CProduccion ORDER BY Codigo, Sys_PK"));
    if (!rows)
        return;
    m_centres->clear();
    // The key travels as the entry's data, and GuardarNota reads it back from there; the visible
    // text is never parsed.
    for (; !rows->eof(); rows->MoveNext())
        m_centres->addItem(rows->field(1).asString() + QStringLiteral(" - ") + rows->field(2).asString(),
                           rows->field(0).asLong());
    // With no centres the index stays at -1, which ValidarNota later refuses.
    if (m_centres->count() > 0)
        m_centres->setCurrentIndex(0);
}

// Labels and fields are emptied first, so a missing connection, sale or waiter leaves them blank
// rather than showing "---" or an earlier name.
void dlgNotasLibres::MostrarMesaMesero()
{
    m_table->clear();
    m_waiter->clear();
    Mesa.clear();
    Mesero.clear();
    db::Connection* cnn = m_services.DataAccess;
    if (!cnn)
        return;
    if (auto rows = cnn->OpenRecordset(QStringLiteral("SELECT tlvnMesa AS Mesa FROM Venta WHERE Sys_PK = ?"),
                                       {PKCuenta});
        rows && !rows->eof())
        Mesa = rows->field(0).asString();
    m_table->setText(Mesa);

    std::optional<db::Recordset> waiter;
    // A waiter key from the caller wins over the sale's own. PKMesero 7 with PKCuenta 12 looks up
    // agent 7; PKMesero 0 with PKCuenta 12 takes the agent of sale 12; with both 0 no query runs
    // and the name stays blank.
    if (PKMesero >= 1)
        waiter = cnn->OpenRecordset(QStringLiteral("SELECT Sys_PK AS PKMesero, Nombre AS NombreMesero FROM Agente "
                                                   "WHERE Sys_PK = ?"),
                                    {PKMesero});
    else if (PKCuenta > 0)
        waiter = cnn->OpenRecordset(QStringLiteral("SELECT Venta.IAgente AS PKMesero, Agente.Nombre AS NombreMesero "
                                                   "FROM Venta INNER JOIN Agente ON Venta.IAgente = Agente.Sys_PK "
                                                   "WHERE Venta.Sys_PK = ?"),
                                    {PKCuenta});
    // Both queries return the key first and the name second, so one reading serves either.
    // PKMesero takes the key found and is what GuardarNota stores; the caller has to set it again
    // before another Mostrar.
    if (waiter && !waiter->eof()) {
        Mesero = waiter->field(1).asString();
        PKMesero = waiter->field(0).asLong();
        m_waiter->setText(Mesero);
    }
}

// Only the comparison uses the lower-case copy, so "{Enter}" matches while a typed "A" keeps its
// case.
void dlgNotasLibres::KeyPressed(const QString& key)
{
    const QString k = key.toLower();
    if (k == QLatin1String("{backspace}") || k == QLatin1String("{esc}"))
        m_notes->clear();
    else if (k == QLatin1String("{enter}"))
        m_notes->insertPlainText(QStringLiteral("\n"));
    // Keeps the names of special keys out of the note: any key with an opening brace is never
    // inserted as text.
    if (!key.contains(QLatin1Char('{')))
        m_notes->insertPlainText(key);
}

QString dlgNotasLibres::note() const
{
    // The box keeps line feeds; the note is stored and printed with CR LF.
    QString text = m_notes->toPlainText().trimmed();
    // Existing pairs are reduced to LF first. Without this step "a\r\nb" would become "a\r\r\nb"
    // in the next one.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text;
}

// Tests the trimmed text, so a note of only spaces or line breaks counts as empty. The note is
// checked before the centre, and one message is shown at a time.
bool dlgNotasLibres::ValidarNota()
{
    if (note().isEmpty()) {
        ui::msgBox(this, QStringLiteral("Debe indicar una nota"), ui::Icon::Information, ui::Buttons::Ok, Title);
        return false;
    }
    if (m_centres->currentIndex() < 0) {
        ui::msgBox(this, QStringLiteral("Debe indicar un centro de producción"), ui::Icon::Information,
                   ui::Buttons::Ok, Title);
        return false;
    }
    return true;
}

// Returns true only once the row is in. Without a connection or a current user it returns false
// before touching PKUsuario and PKCProduccion, and shows no message.
bool dlgNotasLibres::GuardarNota()
{
    db::Connection* cnn = m_services.DataAccess;
    gatekeep::User* user = m_services.gUM ? m_services.gUM->CurrentUser() : nullptr;
    if (!cnn || !user)
        return false;
    PKUsuario = user->Sys_PK();
    PKCProduccion = m_centres->currentData().toLongLong();
    // A missing waiter or account is stored as NULL, not as key 0, which would look like a
    // reference to a row.
    const QVariant waiter = PKMesero < 1 ? QVariant() : QVariant(PKMesero);
    const QVariant account = PKCuenta < 1 ? QVariant() : QVariant(PKCuenta);
    // The current time is an SQL expression of the database's dialect, so it is put into the
    // statement text; the five values are bound to the five placeholders, and quotes in the note
    // need no escaping.
    if (cnn->Execute(QStringLiteral("INSERT INTO ut_NotasLibres (Sys_TimeStamp, PKUsuario, PKMesero, PKCuenta, "
                                    "PKCProd, Notas) VALUES (%1, ?, ?, ?, ?, ?)")
                         .arg(cnn->dialect().now()),
                     {PKUsuario, waiter, account, PKCProduccion, note()}))
        return true;
    ui::msgBox(this, QStringLiteral("No se pudo guardar la nota."), ui::Icon::Warning, ui::Buttons::Ok, Title);
    return false;
}

void dlgNotasLibres::Aceptar()
{
    // The order matters: GuardarNota sets the PKCProduccion that the printing below uses, and a
    // note that could not be saved is never printed.
    if (!ValidarNota() || !GuardarNota())
        return;
    // An empty std::function throws when called, hence the test. Without a print callback the note
    // is still saved and the dialog accepted.
    if (m_services.PrintFreeNotes)
        m_services.PrintFreeNotes(PKCProduccion, m_table->text(), m_waiter->text(), note());
    accept();
}

void dlgNotasLibres::Cancelar()
{
    reject();
}

} // namespace pos
