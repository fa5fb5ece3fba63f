#pragma once

#include "controls/fingerkit/mesa/CustomerRecord.h"

#include <QDialog>
#include <QHash>

#include <memory>

class QComboBox;
class QLineEdit;

namespace fingerkit::mesa {

// The customer editor "Cliente": code ("<A>" for an automatic one), name,
// RFC, phone, address, neighbourhood, postal code, e-mail and customer type
// of one customer, new or loaded by key. "&Aceptar" saves it (a problem is
// shown and its field gets the focus, the editor stays open); "&Cancelar"
// leaves without saving.
class dlgCliente : public QDialog
{
    Q_OBJECT
public:
    // key 0: a new customer in currency `divisa`, code `codigo`.
    dlgCliente(db::Connection* cnn, AutoCodigo* codes, qint64 key, qint64 divisa, const QString& codigo,
               QWidget* parent = nullptr);
    ~dlgCliente() override;

    // False when the customer to edit could not be loaded (the problem was
    // shown).
    bool loaded() const { return m_loaded; }
    // The saved customer, once; nothing before a save.
    std::unique_ptr<entities::Cliente> takeCustomer();

private:
    void save();
    QLineEdit* field(const char* name, const QString& caption);

    CustomerRecord m_record;
    CustomerEntries m_entries;
    qint64 m_key = 0;
    qint64 m_divisa = 0;
    bool m_loaded = true;
    bool m_saved = false;
    QHash<QString, QLineEdit*> m_fields;
    QComboBox* m_tipo = nullptr;
};

} // namespace fingerkit::mesa
