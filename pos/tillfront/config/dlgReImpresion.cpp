/*
 * Builds a dialog with two independent tools: one opens the cash counts of a chosen day, the other
 * reprints a folio range of one ticket series. The constructor lays out the fields, connects the
 * buttons and fills the series list. ImprimirTicket validates the input step by step, then hands
 * the range to TicketReprint, which calls back into the application's print output for its
 * tickets. ImprimirCorte only passes the day on to frmReimpArqueos.
 */
#include "pos/tillfront/config/dlgReImpresion.h"

#include "pos/shared/forms/FormKit.h"
#include "pos/shared/shell/screens/PosApplication.h"
#include "pos/shared/printing/mdlOutPut.h"
#include "pos/tillfront/config/ConfigLogic.h"
#include "pos/tillfront/config/frmReimpArqueos.h"

#include "framework/ui/DialogRunner.h"
#include "framework/ui/MessageService.h"
#include "framework/widgets/DateField.h"
#include "framework/widgets/TouchButton.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace tillfront {

namespace {

QLabel* namedLabel(QWidget* parent, const char* name, const QString& text)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

void inform(QWidget* parent, const char* text)
{
    ui::msgBox(parent, QString::fromUtf8(text), ui::Icon::Information);
}

} // namespace

dlgReImpresion::dlgReImpresion(pos::PosApplication& app, const QString& ticketSeries, QWidget* parent)
    : QDialog(parent), m_app(app), m_ticketSeries(ticketSeries)
{
    setObjectName(QStringLiteral("dlgReImpresion"));
    setWindowTitle(QStringLiteral("Re-impresión"));
    auto* layout = new QGridLayout(this);
    layout->addWidget(namedLabel(this, "Label1", QStringLiteral("Arqueos anteriores de esta caja")), 0, 0, 1, 2);
    m_date = new widgets::DateField(QStringLiteral("Fecha del arqueo"), this);
    m_date->setObjectName(QStringLiteral("ctrFechaArqueo"));
    layout->addWidget(m_date, 1, 0);
    auto* findCuts = pos::namedButton(this, "btnImprimirCorte", QStringLiteral("Buscar"));
    layout->addWidget(findCuts, 1, 1);

    layout->addWidget(namedLabel(this, "Label2", QStringLiteral("Tickets cerrados")), 2, 0, 1, 2);
    layout->addWidget(namedLabel(this, "Label3", QStringLiteral("Serie:")), 3, 0);
    m_series = new QComboBox(this);
    m_series->setObjectName(QStringLiteral("cmbSerie"));
    layout->addWidget(m_series, 3, 1);
    layout->addWidget(namedLabel(this, "Label4", QStringLiteral("Folio inicial:")), 4, 0);
    m_first = new QLineEdit(this);
    m_first->setObjectName(QStringLiteral("txtF1"));
    layout->addWidget(m_first, 4, 1);
    layout->addWidget(namedLabel(this, "Label5", QStringLiteral("Folio final:")), 5, 0);
    m_last = new QLineEdit(this);
    m_last->setObjectName(QStringLiteral("txtF2"));
    layout->addWidget(m_last, 5, 1);
    auto* printTickets = pos::namedButton(this, "btnImprimirTicket", QStringLiteral("Imprimir"));
    layout->addWidget(printTickets, 6, 1);
    auto* close = pos::namedButton(this, "BtnCerrar", QStringLiteral("&Cerrar"));
    layout->addWidget(close, 7, 1);

    connect(findCuts, &QPushButton::clicked, this, &dlgReImpresion::ImprimirCorte);
    connect(printTickets, &QPushButton::clicked, this, &dlgReImpresion::ImprimirTicket);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    // Override cursors stack in Qt, so this one needs exactly one matching restore after the
    // series are loaded.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    CargarSeries();
    QApplication::restoreOverrideCursor();
}

// Expects an empty list, since entries are appended without clearing it. The code is the visible
// text and the key travels as item data.
void dlgReImpresion::CargarSeries()
{
    int preselected = -1;
    for (const SeriesEntry& entry : allTicketSeries(m_app.DataAccess())) {
        m_series->addItem(entry.code, entry.key);
        // The entry just added sits at count() - 1: if the third series matches, count() is 3 and
        // index 2 is remembered. With duplicate codes the last match wins.
        if (entry.code == m_ticketSeries)
            preselected = m_series->count() - 1;
    }
    // Qt selects the first item added to an empty combo box by itself. Without a match, -1 clears
    // that selection, so the user has to choose a series before printing.
    m_series->setCurrentIndex(preselected);
}

// Each failed check shows its own message and returns before the wait cursor is set, leaving the
// entered values in place for correction.
void dlgReImpresion::ImprimirTicket()
{
    if (m_series->currentIndex() < 0) {
        inform(this, "Seleccione una serie.");
        return;
    }
    // A result of 0 stands for no usable folio, here and for the final one below.
    const qint64 first = folioNumber(m_first->text());
    if (first == 0) {
        inform(this, "Indique un folio inicial");
        return;
    }
    const qint64 last = folioNumber(m_last->text());
    if (last == 0) {
        inform(this, "Indique un folio final");
        return;
    }
    // Equal folios pass, so 120 to 120 asks for a single ticket, while 120 to 119 stops here.
    if (last < first) {
        inform(this, "El folio final debe ser igual o mayor al folio inicial");
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The callback captures this dialog, which is fine because the reprint object is local and
    // ends with this method.
    TicketReprint reprint(m_app.DataAccess(), [this](int sale, const QString& reference, const TicketAmounts& amounts) {
        m_app.output().PrintTicket(sale, reference, amounts, false);
    });
    // The series is passed by its visible code, not by the key kept as item data.
    const TicketReprint::Outcome outcome = reprint.ReimprimirRango(m_series->currentText(), first, last);
    // Restored before the message below, so that the box does not appear under a wait cursor.
    QApplication::restoreOverrideCursor();
    if (outcome == TicketReprint::Outcome::NothingFound)
        inform(this, "No se encontró ningun ticket con el folio indicado.");
}

void dlgReImpresion::ImprimirCorte()
{
    frmReimpArqueos cuts(m_app, this);
    // The day has to be set before the dialog runs, as runDialog receives nothing but the dialog
    // itself.
    cuts.DiaCorte = diaCorte(m_date->Value());
    ui::runDialog(cuts);
}

} // namespace tillfront
