/*
 * Lets a person choose a cost basis and runs Funciones::ReCostearRecetas with it, all inside one
 * call to accepted(). That call locks the controls, links ProgressInfo to progress() for the
 * length of the run, then reports failures and closes. progress() keeps the window painted by
 * letting events through, so m_running has to guard reject() meanwhile. ThisCnn and Calcs are read
 * only on accepting.
 */
#include "backoffice/costwise/dlgRecostear.h"

#include "backoffice/costwise/Funciones.h"

#include "framework/ui/MessageService.h"
#include "framework/widgets/TouchButton.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include <initializer_list>

namespace costwise {

dlgRecostear::dlgRecostear(QWidget* parent)
    : QDialog(parent), m_option(new QComboBox(this)), m_hint(new QLabel(this)), m_bar(new QProgressBar(this)),
      m_info(new QLabel(this)), m_accept(new widgets::TouchButton(QStringLiteral("&Aceptar"), this)),
      m_cancel(new widgets::TouchButton(QStringLiteral("&Cancelar"), this))
{
    setObjectName(QStringLiteral("dlgRecostear"));
    setWindowTitle(QStringLiteral("Re valuar recetas"));
    setModal(true);
    auto* using_ = new QLabel(QStringLiteral("Re-valuar recetas usando:"), this);
    using_->setObjectName(QStringLiteral("lblUsando"));
    m_option->setObjectName(QStringLiteral("cmbOpt"));
    // Each entry's position is the cost basis it stands for.
    m_option->addItems({QStringLiteral("Costo promedio"), QStringLiteral("Último costo"), QStringLiteral("El mayor")});
    // The constant serves directly as an index, so reordering the entries would change both the
    // preselected basis and the one sent.
    m_option->setCurrentIndex(cUsarCostoUltimo);
    m_option->setMinimumHeight(widgets::kTouchSize);
    using_->setBuddy(m_option);
    m_hint->setObjectName(QStringLiteral("lblAviso"));
    m_hint->setText(QStringLiteral("(El proceso de re-valuación de recetas puede tomar varios minutos.)"));
    m_hint->setWordWrap(true);
    m_bar->setObjectName(QStringLiteral("PG"));
    m_bar->setRange(0, 100);
    m_bar->setValue(0);
    m_bar->hide();
    m_info->setObjectName(QStringLiteral("lblInfo"));
    // Recipe names are free text: one such as "Receta <0> & más" would lose its "<0>" if the label
    // read it as markup.
    m_info->setTextFormat(Qt::PlainText);
    m_info->hide();
    m_accept->setObjectName(QStringLiteral("cmdAceptar"));
    m_cancel->setObjectName(QStringLiteral("cmdCancelar"));
    for (QPushButton* b : {m_accept, m_cancel})
        b->setMinimumSize(140, widgets::kTouchSize);
    m_accept->setDefault(true);
    connect(m_accept, &QPushButton::clicked, this, &dlgRecostear::accepted);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* column = new QVBoxLayout(this);
    auto* choice = new QHBoxLayout;
    choice->addWidget(using_);
    choice->addWidget(m_option, 1);
    column->addLayout(choice);
    // The hint, and in its place while the run goes on, the bar.
    column->addWidget(m_hint);
    column->addWidget(m_bar);
    column->addWidget(m_info);
    column->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_accept);
    buttons->addWidget(m_cancel);
    column->addLayout(buttons);
    resize(520, 220);
}

void dlgRecostear::accepted()
{
    const int basis = m_option->currentIndex();
    // The index is -1 when the list has no entry chosen.
    if (basis < 0) {
        ui::msgBox(this, QStringLiteral("Elija una opción"), ui::Icon::Warning);
        return;
    }
    // A QPointer also reads null once its object has been destroyed; the dialog then stays open
    // and unchanged.
    if (!Calcs)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_hint->hide();
    m_bar->show();
    m_info->show();
    // The type is spelled out because the pointers differ in class and a plain braced list could
    // not deduce one.
    for (QWidget* w : std::initializer_list<QWidget*>{m_option, m_accept, m_cancel})
        w->setEnabled(false);
    // Set before the run starts, since events handled from progress() may reach reject() while the
    // call below is still on the stack.
    m_running = true;
    const QMetaObject::Connection told = connect(Calcs, &Funciones::ProgressInfo, this, &dlgRecostear::progress);
    Calcs->ReCostearRecetas(ThisCnn, true, basis);
    disconnect(told);
    m_running = false;
    QApplication::restoreOverrideCursor();
    const QString failures = Calcs->LastErrorInfo();
    // Failures do not keep the dialog open: they are told first, and the dialog is accepted either
    // way.
    if (!failures.isEmpty())
        ui::msgBox(this, failures, ui::Icon::Warning);
    accept();
}

// Escape and the window's close button end here too, so disabling "&Cancelar" would not be enough
// by itself.
void dlgRecostear::reject()
{
    if (!m_running)
        QDialog::reject();
}

void dlgRecostear::progress(int value, int max, const QString& info)
{
    m_bar->setMaximum(100);
    // Truncates to a whole percentage: 3 of 37 is 8.1 and shows 8. A max of 0 shows 0 instead of
    // dividing by it.
    m_bar->setValue(max > 0 ? int(double(value) / max * 100) : 0);
    // arg() applies to the literal alone, before the join, so a "%1" inside a recipe's name is
    // left as it is.
    m_info->setText(info + QStringLiteral("(%1/%2)").arg(value).arg(max));
    // Repaint while the run goes on; the controls are disabled, so nothing
    // a person touches meanwhile is taken.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace costwise
