/*
 * Lets the user pick one row of a recordset by touching a button, and hands that row's value back
 * as text. SeleccionarOpcion fills the grid, tells the dialog which columns to read, shows page 1
 * and runs the dialog. The grid has the dialog dress each item button through EachItem and reports
 * a touch through OnClick. Touch, Cancel and time-out all end in close(bool), which sets Aceptado,
 * the flag that decides whether Valor is returned.
 */
#include "controls/fingerkit/dlgSelOpt.h"

#include "controls/fingerkit/eBtnsGrid.h"
#include "controls/fingerkit/mdlCtr.h"
#include "framework/core/Vb.h"
#include "framework/ui/DialogRunner.h"
#include "framework/widgets/TouchButton.h"

#include <QApplication>
#include <QEvent>
#include <QPalette>
#include <QTimer>

namespace fingerkit {

dlgSelOpt::dlgSelOpt(QWidget* parent)
    : QDialog(parent), m_grid(new eBtnsGrid(this)), m_cancel(new widgets::TouchButton(this)), m_timer(new QTimer(this))
{
    setObjectName(QStringLiteral("dlgSelOpt"));
    setWindowTitle(QStringLiteral("Seleccionar opción"));
    setFixedSize(vb::TwipsToPixels(7605), vb::TwipsToPixels(5235));

    m_grid->setObjectName(QStringLiteral("gbOpciones"));
    // The grid's saved properties: its defaults, on the button-face colour.
    m_grid->ReadProperties({{QStringLiteral("BackColor"), QApplication::palette().color(QPalette::Button)}});
    m_grid->setGeometryTwips(15, 30, 7530, 4500);

    m_cancel->setObjectName(QStringLiteral("cmdCancelar"));
    m_cancel->setCaption(QStringLiteral("&Cancelar"));
    // Lifts the touch button's own minimum size, which could otherwise override the 435-twip
    // height set below.
    m_cancel->setMinimumSize(0, 0);
    m_cancel->setGeometry(vb::TwipsToPixels(5925), vb::TwipsToPixels(4620), vb::TwipsToPixels(1485),
                          vb::TwipsToPixels(435));

    m_timer->setObjectName(QStringLiteral("Timer"));
    m_timer->setInterval(1000);

    connect(m_grid, &eBtnsGrid::EachItem, this, [this](GridButton* b, int row) {
        b->setCaption(grid::ItemArray::cellText(m_grid->getItem(row, ColTexto)));
        b->setTag(m_grid->getItem(row, ColValor));
        b->setHelpContextID(row);
    });
    connect(m_grid, &eBtnsGrid::OnClick, this, [this](GridButton* b) {
        Valor = grid::ItemArray::cellText(b->Tag());
        close(true);
    });
    connect(m_cancel, &QAbstractButton::clicked, this, [this] { close(false); });
    connect(m_timer, &QTimer::timeout, this, &dlgSelOpt::tick);
    // The count runs from the moment the dialog exists.
    startCounting();
}

void dlgSelOpt::startCounting()
{
    m_countdown.start();
    // Starting a running QTimer again begins a new full second, so the first tick of the new count
    // is not cut short.
    m_timer->start();
}

void dlgSelOpt::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    startCounting();
}

bool dlgSelOpt::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate)
        startCounting();
    return QDialog::event(event);
}

void dlgSelOpt::tick()
{
    if (m_countdown.tick())
        close(false);
}

void dlgSelOpt::close(bool accepted)
{
    Aceptado = accepted;
    // Without this a late tick could close an accepted dialog again and turn Aceptado back to
    // false.
    m_timer->stop();
    if (accepted)
        accept();
    else
        reject();
}

QString SeleccionarOpcion(db::Recordset& Datos, qint16 ColTexto, qint16 ColValor, const QString& Titulo)
{
    dlgSelOpt dialog;
    dialog.setWindowTitle(Titulo);
    dialog.options()->SetDataSource(Datos);
    dialog.ColTexto = ColTexto;
    dialog.ColValor = ColValor;
    // SetDataSource has already shown page 1, but with both columns still 0; showing it again
    // makes EachItem read the columns just set.
    dialog.options()->GoToPage(dialog.options()->Pages() >= 1 ? 1 : 0);
    ui::runDialog(dialog);
    return dialog.Aceptado ? dialog.Valor : QString();
}

} // namespace fingerkit
