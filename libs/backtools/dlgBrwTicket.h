#pragma once

#include <QDialog>

class QComboBox;
class QTreeWidget;

namespace widgets {
class DataGrid;
class DateField;
class TouchButton;
}

namespace backtools {

class cFunctions;

// Looks up sales tickets: a date range, a waiter ("Todos" for all) and
// "Buscar" list the tickets in a grid, and the lines of the ticket in the
// grid's current row below it. It only reads; it is closed with the
// window's close box.
class dlgBrwTicket : public QDialog
{
    Q_OBJECT
public:
    // The queries run through functions->OpenRecordSet. The waiter list is
    // filled here.
    explicit dlgBrwTicket(cFunctions* functions, QWidget* parent = nullptr);

    cFunctions* cFunciones;
    // True once a search has filled the grid; row changes load lines only then.
    bool Buscando = false;

public slots:
    void LoadWaiters();
    // Checks the range, then searches.
    void Buscar();
    void LoadTicketLines();

private:
    bool ValidateDateRange();
    void SearchTickets();

    widgets::DateField* m_from;
    widgets::DateField* m_to;
    QComboBox* m_waiter;
    widgets::TouchButton* m_search;
    widgets::DataGrid* m_grid;
    QTreeWidget* m_lines;
};

} // namespace backtools
