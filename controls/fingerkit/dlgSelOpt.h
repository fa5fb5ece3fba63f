#pragma once

#include "controls/fingerkit/DialogCountdown.h"
#include "framework/db/Recordset.h"

#include <QDialog>
#include <QString>
#include <QtGlobal>

class QTimer;

namespace widgets { class TouchButton; }

namespace fingerkit {

class eBtnsGrid;
class GridButton;

// Offers the rows of a query as touch buttons and gives back the value of
// the one touched. Each button shows the row's ColTexto column and stands
// for its ColValor column. Cancel, or no touch within the workstation's
// dialog time-out (counted in one-second ticks from the moment the dialog
// last became active, not restarted by other activity), closes it with
// nothing chosen.
class dlgSelOpt : public QDialog
{
    Q_OBJECT
public:
    explicit dlgSelOpt(QWidget* parent = nullptr);

    qint16 ColTexto = 0;
    qint16 ColValor = 0;
    // An option was touched, and the value it stands for.
    bool Aceptado = false;
    QString Valor;

    eBtnsGrid* options() const { return m_grid; }
    QTimer* timer() const { return m_timer; }
    int ticks() const { return m_countdown.ticks(); }
    qint16 timeoutSeconds() const { return m_countdown.timeoutSeconds(); }

public slots:
    // One second of the self-closing count.
    void tick();

protected:
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;

private:
    void startCounting();
    void close(bool accepted);

    eBtnsGrid* m_grid;
    widgets::TouchButton* m_cancel;
    QTimer* m_timer;
    DialogCountdown m_countdown;
};

// Shows the rows of Datos (from its current row on; it is left after its
// last row) in a chooser titled Titulo and gives the ColValor value, as
// text, of the row touched; "" when the chooser is cancelled or times out.
QString SeleccionarOpcion(db::Recordset& Datos, qint16 ColTexto, qint16 ColValor, const QString& Titulo);

} // namespace fingerkit
