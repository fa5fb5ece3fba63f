#pragma once

#include "pos/shared/sale/TicketCancellation.h"

#include <QDialog>

#include <functional>

class QLabel;
class QTableWidget;

namespace db { class Connection; }

namespace pos {

// The returns dialog: the lines of a processed ticket with what each may
// still return; the cashier types how much of each comes back. It writes
// nothing: Confirmed and Lines() tell the caller what to return, and the
// caller writes the credit note in its transaction.
class dlgDevolucion : public QDialog
{
    Q_OBJECT
public:
    enum Column { Fecha, Referencia, Producto, Cantidad, Devolver, PKProducto, PKDVenta };

    explicit dlgDevolucion(QWidget* parent = nullptr);

    bool Confirmed = false;
    // Opens a topic of the program's help for this window ("Ayuda" opens
    // the topic of returns, 11000).
    std::function<bool(QObject* window, int topic)> help;

    // Fills the dialog with the ticket's lines and labels.
    void SetObjects(db::Connection* connection, qint64 ticket, const QList<TicketCancellation::ReturnLine>& lines);
    // The lines with the quantities typed.
    QList<TicketCancellation::ReturnLine> Lines() const;
    double total() const;

    QTableWidget* dxGrid() const { return m_grid; }
    QLabel* footer() const { return m_footer; }

    void cmdAceptar_Click();
    void CmdCancel_Click();
    void cmdHelp_Click();

private:
    void cellChanged(int row, int column);
    void rowPicked(int row);
    void updateFooter();
    void fitShortColumns();
    void commitTyping();

    QTableWidget* m_grid;
    QLabel* m_footer;
    QLabel* m_customer;
    QLabel* m_centre;
    QLabel* m_date;
    QLabel* m_currency;
    QList<TicketCancellation::ReturnLine> m_lines;
    double m_sold = 0;
    bool m_filling = false;
};

} // namespace pos
