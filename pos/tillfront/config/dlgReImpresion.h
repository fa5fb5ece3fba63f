#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;

namespace pos { class PosApplication; }
namespace widgets { class DateField; }

namespace tillfront {

// Reprints ("Re-impresión") the processed tickets of a series by folio
// range, each through the ticket print routine marked as a copy, and opens
// the reprint of the cash counts of the day in its date field. The
// workstation's ticket series is preselected.
class dlgReImpresion : public QDialog
{
    Q_OBJECT
public:
    dlgReImpresion(pos::PosApplication& app, const QString& ticketSeries, QWidget* parent = nullptr);

    QComboBox* cmbSerie() const { return m_series; }
    QLineEdit* txtF1() const { return m_first; }
    QLineEdit* txtF2() const { return m_last; }
    widgets::DateField* ctrFechaArqueo() const { return m_date; }

    void CargarSeries();
    void ImprimirTicket();
    void ImprimirCorte();

private:
    pos::PosApplication& m_app;
    QString m_ticketSeries;
    QComboBox* m_series;
    QLineEdit* m_first;
    QLineEdit* m_last;
    widgets::DateField* m_date;
};

} // namespace tillfront
