/*
 * Keeps the open accounts as rows of a button grid, the name in column 0 and the sale key in
 * column 1, with each status held apart by sale key for the colours. A refill starts with vaciar
 * and goes on with agregar for each account; pintarBoton then dresses a button from its row. Some
 * lookups search the rows, others the grid's buttons. m_filas counts the real accounts, because an
 * emptied grid still has one blank row.
 */
#include "pos/shared/tables/screens/TableAccountStrip.h"

#include "pos/shared/tables/OpenAccounts.h"
#include "pos/shared/tables/TableServiceState.h"

#include "controls/fingerkit/AccountNames.h"
#include "controls/fingerkit/eBtnsGrid.h"
#include "framework/widgets/BgrColor.h"

#include <optional>

namespace pos {

namespace ts = tableservice;
using AN = fingerkit::AccountNames;

namespace {

// A shown button that stands for an account.
bool botonDeCuenta(const fingerkit::GridButton* b)
{
    // The blank row's empty key gives an empty tag, which keeps its button out.
    return !b->isHidden() && !b->tagText().isEmpty();
}

} // namespace

void TableAccountStrip::vaciar()
{
    m_grid->RedimArray(1, 2);
    m_grid->LetItem(0, 0, QString());
    m_grid->LetItem(0, 1, QString());
    m_filas = 0;
    m_status.clear();
}

void TableAccountStrip::agregar(const QString& name, qint64 saleKey, qint64 status)
{
    // The first account takes the blank row 0 left by vaciar; from the second on a row is added,
    // so two accounts fill rows 0 and 1.
    if (m_filas > 0)
        m_grid->AddRow();
    const int row = m_grid->Rows() - 1;
    m_grid->LetItem(row, 0, name);
    m_grid->LetItem(row, 1, QString::number(saleKey));
    ++m_filas;
    m_status.insert(saleKey, status);
}

QString TableAccountStrip::nombre(int row) const
{
    return m_grid->getItem(row, 0).toString();
}

void TableAccountStrip::pintarBoton(fingerkit::GridButton* button, int row) const
{
    button->setCaption(m_grid->getItem(row, 0).toString());
    button->setTag(m_grid->getItem(row, 1).toString());
    const auto status = m_status.constFind(ts::claveDe(m_grid->getItem(row, 1)));
    // An unknown key, or a status without a colour, leaves the background as it is.
    if (status != m_status.cend())
        if (const std::optional<quint32> color = ts::colorDeStatus(*status))
            button->setBackColorIfNew(widgets::colorFromBgr(*color));
}

void TableAccountStrip::elegirFila(int row)
{
    // The page is turned first so that the row's button is there to be clicked.
    m_grid->GoToPage(m_grid->PageOfRow(row));
    m_grid->ClickByTag(m_grid->getItem(row, 1).toString());
}

int TableAccountStrip::filaDe(const QString& name) const
{
    const int row = m_grid->FindInRows(0, name, false);
    // Rejects the blank row: in an emptied strip an empty name may match row 0, and 0 >= 0 gives
    // -1.
    return row < 0 || row >= m_filas ? -1 : row;
}

// With fromStrip false or an empty name, every account button is released. Tags starting with '@'
// are no sale keys, as agregar stores plain numbers, so those buttons are not chosen.
void TableAccountStrip::marcarSeleccion(const QString& selected, bool fromStrip)
{
    for (int k = 1; k < m_grid->buttonCount(); ++k) {
        fingerkit::GridButton* b = m_grid->button(k);
        const bool chosen = fromStrip && !selected.isEmpty() && botonDeCuenta(b) &&
                            !b->tagText().startsWith(QLatin1Char('@')) && AN::sameName(b->Caption(), selected);
        if (b->Value() != chosen)
            b->setValue(chosen);
    }
}

fingerkit::GridButton* TableAccountStrip::porMesa(const QString& table) const
{
    for (int k = 1; k < m_grid->buttonCount(); ++k) {
        fingerkit::GridButton* b = m_grid->button(k);
        if (botonDeCuenta(b) && !b->tagText().startsWith(QLatin1Char('@')) && AN::sameName(b->Caption(), table))
            return b;
    }
    return nullptr;
}

fingerkit::GridButton* TableAccountStrip::porClave(const QString& tag) const
{
    for (int k = 1; k < m_grid->buttonCount(); ++k) {
        fingerkit::GridButton* b = m_grid->button(k);
        if (botonDeCuenta(b) && b->tagText() == tag)
            return b;
    }
    return nullptr;
}

// Counts rows from 1, with 0 for none, unlike filaDe: 5+6 in row 0 gives 1 for table 6. Subtract 1
// before passing the result to nombre or elegirFila.
int TableAccountStrip::filaUnida(const QString& table) const
{
    for (int row = 1; row <= m_filas; ++row)
        if (AN::hasJoinPart(nombre(row - 1), table))
            return row;
    return 0;
}

// Also counted from 1, and only the first sub-account found; subcuentas gathers them all in row
// order.
int TableAccountStrip::filaDividida(const QString& table) const
{
    for (int row = 1; row <= m_filas; ++row)
        if (AN::isSubAccountOf(nombre(row - 1), table))
            return row;
    return 0;
}

QStringList TableAccountStrip::subcuentas(const QString& table) const
{
    QStringList accounts;
    for (int row = 0; row < m_filas; ++row)
        if (AN::isSubAccountOf(nombre(row), table))
            accounts << nombre(row);
    return accounts;
}

bool TableAccountStrip::colorear(quint32 color, const QString& table)
{
    // A blank table name means the checked button; false tells that no button was there to paint.
    fingerkit::GridButton* b = table.trimmed().isEmpty() ? m_grid->GetChecked() : porMesa(table);
    if (!b)
        return false;
    b->setBackColorIfNew(widgets::colorFromBgr(color));
    return true;
}

} // namespace pos
