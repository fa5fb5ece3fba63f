#pragma once

#include <QDialog>
#include <QPointer>

class QListWidget;
class QLineEdit;

namespace db { class Connection; }
namespace widgets { class TouchButton; }

namespace billmaker {

// "Buscar ticket": the tickets that can be invoiced whose reference holds
// the typed text. "Buscar" or Enter in the box searches; a single ticket
// found is taken at once. "&Aceptar", Enter or a double tap in the list
// takes the selected one; "&Cancelar" or Esc in the box leaves with 0; Esc
// in the list only empties it.
class dlgSelTkt : public QDialog
{
    Q_OBJECT
public:
    explicit dlgSelTkt(QWidget* parent = nullptr);

    QPointer<db::Connection> Conexion;
    // The chosen ticket; 0 until one is chosen.
    qint64 SysPKTicket = 0;

    void Buscar();
    void Aceptar();
    void Cancelar();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QLineEdit* m_ref;
    QListWidget* m_list;
};

} // namespace billmaker
