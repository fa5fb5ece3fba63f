#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace fingerkit { class GridButton; class eBtnsGrid; }

namespace pos {

// The account strip "gbExt" below the plan: a button for each account whose
// name is on no table of the zone shown (joined "5+6", split "7@A", a name
// of no zone), painted by the status of its account. Its buttons are slots
// that a refill or another page gives to other accounts, so what the strip
// holds is its rows: the account's name (column 0) and key (column 1).
// Names are compared without regard to case.
class TableAccountStrip
{
public:
    explicit TableAccountStrip(fingerkit::eBtnsGrid* grid) : m_grid(grid) {}

    fingerkit::eBtnsGrid* grid() const { return m_grid; }
    // No account (one empty row, as the grid needs).
    void vaciar();
    // An account at the end, with the status its button is painted by.
    void agregar(const QString& name, qint64 saleKey, qint64 status);
    int filas() const { return m_filas; }
    // The account name of a row (from 0).
    QString nombre(int row) const;
    // A button shown for a row: its caption, tag and colour.
    void pintarBoton(fingerkit::GridButton* button, int row) const;
    // Turns to the page of a row (from 0) and presses its button.
    void elegirFila(int row);
    // The row (from 0) of the account of exactly that name, -1 for none.
    int filaDe(const QString& name) const;
    // Presses only the button of the account chosen on the strip (none when
    // the selection did not come from it).
    void marcarSeleccion(const QString& selected, bool fromStrip);
    // The shown button of an account by its name or by its tag.
    fingerkit::GridButton* porMesa(const QString& table) const;
    fingerkit::GridButton* porClave(const QString& tag) const;
    // The row (from 1; 0: none) of a joined account with that table, or of
    // a sub-account of it.
    int filaUnida(const QString& table) const;
    int filaDividida(const QString& table) const;
    // The sub-accounts of a table, in strip order.
    QStringList subcuentas(const QString& table) const;
    // Colours the button of that account (the checked one for a blank
    // name); false when there is none.
    bool colorear(quint32 color, const QString& table);

private:
    fingerkit::eBtnsGrid* m_grid;
    int m_filas = 0;
    QHash<qint64, qint64> m_status;   // status of each account, by key
};

} // namespace pos
