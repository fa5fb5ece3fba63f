#pragma once

#include "framework/payables/CashDocuments.h"

#include <QDialog>

#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;

namespace db { class Connection; }

namespace pos {

// The one small dialog a cash document asks in: its amount and, for a
// payment, the customer or the supplier (a list from the database), with
// optional notes. Accepting checks the amount ("Escriba un importe mayor a
// cero.") and the counterpart ("Seleccione un cliente." / "Seleccione un
// proveedor.") and keeps the dialog open until both are right.
class dlgDocumentoCaja : public QDialog
{
    Q_OBJECT
public:
    dlgDocumentoCaja(db::Connection* connection, const payables::DocumentQuestion& question,
                     QWidget* parent = nullptr);

    // What was accepted; nothing when cancelled.
    std::optional<payables::DocumentAnswer> Answer() const { return m_answer; }

    QLineEdit* txtImporte() const { return m_amount; }
    QComboBox* cboContraparte() const { return m_party; }
    QLineEdit* txtNotas() const { return m_notes; }

    void Aceptar();

    // Makes this dialog the documents' prompt.
    static void install(payables::CashDocuments& documents, db::Connection* connection);

private:
    payables::DocumentQuestion m_question;
    QLineEdit* m_amount;
    QComboBox* m_party;
    QLineEdit* m_notes;
    std::optional<payables::DocumentAnswer> m_answer;
};

} // namespace pos
