#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>

#include <functional>

class QComboBox;
class QLabel;
class QPlainTextEdit;

namespace db { class Connection; }
namespace gatekeep { class UserManager; }

namespace pos {


// "Notas libres": a free text sent to one production centre outside any
// order (the kitchen is told a table wants its main course now). The note is
// recorded in ut_NotasLibres and then printed. Every showing starts afresh
// from the account it is opened for: labels, centres and note never carry
// over from an earlier use.
class dlgNotasLibres : public QDialog
{
    Q_OBJECT
public:
    struct Services
    {
        QPointer<db::Connection> DataAccess;
        QPointer<gatekeep::UserManager> gUM;
        // Prints the note: centre key, table name, waiter name, note.
        std::function<void(qint64, const QString&, const QString&, const QString&)> PrintFreeNotes;
    };

    explicit dlgNotasLibres(Services services, QWidget* parent = nullptr);

    // Set by the caller before Mostrar: the account's sale (0 for none) and
    // a waiter key (0 takes the account's waiter).
    qint64 PKCuenta = 0;
    qint64 PKMesero = 0;
    // Set by the dialog.
    qint64 PKUsuario = 0;
    qint64 PKCProduccion = 0;
    QString Mesero;
    QString Mesa;

    // Loads the centres, the table and the waiter, empties the note and
    // shows the dialog modally.
    void Mostrar();

    // The on-screen keyboard's key: "{backspace}" and "{esc}" empty the whole
    // note, "{enter}" adds a line break, other keys in braces do nothing.
    void KeyPressed(const QString& key);
    void Aceptar();
    void Cancelar();

    QComboBox* cmbCProduccion() const { return m_centres; }
    QPlainTextEdit* txtNotas() const { return m_notes; }
    QLabel* lblMesa() const { return m_table; }
    QLabel* lblMesero() const { return m_waiter; }

private:
    void CargarCentrosProduccion();
    void MostrarMesaMesero();
    bool ValidarNota();
    bool GuardarNota();
    QString note() const;

    Services m_services;
    QComboBox* m_centres;
    QLabel* m_table;
    QLabel* m_waiter;
    QPlainTextEdit* m_notes;
};

} // namespace pos
