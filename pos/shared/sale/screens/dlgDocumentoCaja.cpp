/*
 * Asks for the amount, the notes and, if the question calls for one, the customer or supplier of a
 * cash document. install() makes the dialog the prompt of a CashDocuments object: each question
 * then builds a dialog, runs it and hands back Answer(). That answer is empty until Aceptar has
 * passed its checks, so an empty one is how a cancelled dialog is told apart.
 */
#include "pos/shared/sale/screens/dlgDocumentoCaja.h"

#include "framework/core/TypedNumber.h"

#include "pos/shared/forms/FormKit.h"

#include "framework/db/Connection.h"
#include "framework/db/Recordset.h"
#include "framework/ui/DialogRunner.h"
#include "framework/ui/MessageService.h"
#include "framework/widgets/TouchButton.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace pos {

namespace {

// A typed amount in either decimal notation ("12.50", "12,50"); nothing
// when it is no number.
std::optional<Currency> parseAmount(const QString& text)
{
    return core::readTypedNumber(text).toCurrency();
}

} // namespace

dlgDocumentoCaja::dlgDocumentoCaja(db::Connection* connection, const payables::DocumentQuestion& question,
                                   QWidget* parent)
    : QDialog(parent), m_question(question)
{
    setObjectName(QStringLiteral("dlgDocumentoCaja"));
    setWindowTitle(question.title);
    auto* layout = new QVBoxLayout(this);
    // Room for an amount, a name and a note typed whole.
    setMinimumWidth(fontMetrics().averageCharWidth() * 60);
    auto* form = new QFormLayout;
    m_amount = new QLineEdit(this);
    m_amount->setObjectName(QStringLiteral("txtImporte"));
    m_party = new QComboBox(this);
    m_party->setObjectName(QStringLiteral("cboContraparte"));
    m_notes = new QLineEdit(this);
    m_notes->setObjectName(QStringLiteral("txtNotas"));
    form->addRow(rowCaption(QStringLiteral("Importe:"), this), m_amount);
    const bool customer = question.counterpart == payables::DocumentQuestion::Cliente;
    // The combo gets a row and a list only when the document has a counterpart; Aceptar tests the
    // same condition before it reads the combo.
    if (question.counterpart != payables::DocumentQuestion::Nadie) {
        form->addRow(rowCaption(customer ? QStringLiteral("Cliente:") : QStringLiteral("Proveedor:"), this), m_party);
        // A blank first entry with key 0 stands for "none chosen", which Aceptar refuses. It also
        // means no customer or supplier is preselected by accident.
        m_party->addItem(QString(), 0);
        // Without a connection, or when the query fails, the list holds just the blank entry, and
        // a document that needs a counterpart cannot be accepted.
        std::optional<db::Recordset> rows;
        if (connection) {
            rows = connection->OpenRecordset(customer ? QStringLiteral("SELECT Sys_PK, Nombre FROM Cliente ORDER BY Nombre, Sys_PK")
                                                      : QStringLiteral("SELECT Sys_PK, Nombre FROM Proveedor ORDER BY Nombre, Sys_PK"));
        }
        for (; rows && !rows->eof(); rows->MoveNext())
            m_party->addItem(rows->value(QStringLiteral("Nombre")).toString(),
                             rows->value(QStringLiteral("Sys_PK")).toLongLong());
        const int chosen = m_party->findData(question.counterpartKey);
        // findData gives -1 for a key that is not in the list; that and index 0 both end on the
        // blank entry, while a key found at index 4 is selected.
        m_party->setCurrentIndex(chosen > 0 ? chosen : 0);
    } else {
        // The combo is a child of the dialog but in no layout here; left visible, it would be
        // drawn over the other fields.
        m_party->hide();
    }
    form->addRow(rowCaption(QStringLiteral("Notas:"), this), m_notes);
    layout->addLayout(form);
    auto* buttons = new QHBoxLayout;
    auto* accept = namedButton(this, "cmdAceptar", QStringLiteral("&Aceptar"));
    auto* cancel = namedButton(this, "cmdCancelar", QStringLiteral("&Cancelar"));
    buttons->addWidget(accept);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(accept, &QPushButton::clicked, this, &dlgDocumentoCaja::Aceptar);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Checks the amount first and the counterpart second, stopping at the first failure with the focus
// on the field to correct.
void dlgDocumentoCaja::Aceptar()
{
    const std::optional<Currency> amount = parseAmount(m_amount->text());
    if (!amount || *amount <= Currency()) {
        ui::msgBox(this, QStringLiteral("Escriba un importe mayor a cero."), ui::Icon::Information);
        m_amount->setFocus();
        return;
    }
    // Filled as a local and copied to m_answer at the end, so a failed check leaves Answer()
    // empty.
    payables::DocumentAnswer answer;
    answer.amount = *amount;
    answer.notes = m_notes->text();
    if (m_question.counterpart != payables::DocumentQuestion::Nadie) {
        answer.counterpart = m_party->currentData().toLongLong();
        if (answer.counterpart <= 0) {
            ui::msgBox(this,
                       m_question.counterpart == payables::DocumentQuestion::Cliente
                           ? QStringLiteral("Seleccione un cliente.")
                           : QStringLiteral("Seleccione un proveedor."),
                       ui::Icon::Information);
            m_party->setFocus();
            return;
        }
    }
    // Stored before accept(), which ends the dialog's run and lets the prompt read Answer().
    m_answer = answer;
    accept();
}

// The connection is captured as a bare pointer, so it has to outlive every use of the prompt. A
// null one is tolerated by the constructor.
void dlgDocumentoCaja::install(payables::CashDocuments& documents, db::Connection* connection)
{
    documents.prompt = [connection](const payables::DocumentQuestion& question)
        -> std::optional<payables::DocumentAnswer> {
        dlgDocumentoCaja dialog(connection, question);
        // The run's result is not needed: rejecting the dialog leaves its answer empty.
        ui::runDialog(dialog);
        return dialog.Answer();
    };
}

} // namespace pos
