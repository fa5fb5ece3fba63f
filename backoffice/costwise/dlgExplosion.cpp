/*
 * Shows a report page from a local file in a text browser and lets a person copy or print it.
 * load() reads the file twice: its raw text into m_page, and the page into the browser. copy()
 * takes the HTML from m_page and the plain text from the browser, while print() draws what the
 * browser holds, so load() has to come before either.
 */
#include "backoffice/costwise/dlgExplosion.h"

#include "framework/ui/DialogRunner.h"
#include "framework/vqruntime/eBasic.h"
#include "framework/widgets/TouchButton.h"
#include "framework/widgets/WorkAreaFit.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QMimeData>
#include <QPrintDialog>
#include <QPrinter>
#include <QStyle>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace costwise {

dlgExplosion::dlgExplosion(QWidget* parent) : QDialog(parent), m_web(new QTextBrowser(this))
{
    setObjectName(QStringLiteral("dlgExplosion"));
    setWindowTitle(QStringLiteral("Explosión de insumos"));
    setModal(true);
    m_web->setObjectName(QStringLiteral("web"));
    // A click on a link leads nowhere, so the browser keeps showing the page that m_page holds.
    m_web->setOpenLinks(false);
    auto* close = new widgets::TouchButton(QStringLiteral("&Cerrar"), this);
    close->setObjectName(QStringLiteral("cmdCerrar"));
    auto* copy = new widgets::TouchButton(QStringLiteral("Copiar"), this);
    copy->setObjectName(QStringLiteral("cmdCopiar"));
    auto* print = new widgets::TouchButton(QStringLiteral("Imprimir"), this);
    print->setObjectName(QStringLiteral("cmdImprimir"));
    for (QPushButton* b : {close, copy, print})
        b->setMinimumSize(140, widgets::kTouchSize);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    connect(copy, &QPushButton::clicked, this, &dlgExplosion::copy);
    connect(print, &QPushButton::clicked, this, &dlgExplosion::print);
    auto* column = new QVBoxLayout(this);
    column->addWidget(m_web, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(close);
    buttons->addStretch(1);
    buttons->addWidget(copy);
    buttons->addWidget(print);
    column->addLayout(buttons);
    resize(900, 600);
}

void dlgExplosion::load(const QUrl& file)
{
    m_page = vqruntime::eBasic().LoadFileToStr(file.toLocalFile());
    // The type is named so that the page is read as HTML without being guessed from the file's
    // name.
    m_web->setSource(file, QTextDocument::HtmlResource);
}

void dlgExplosion::showEvent(QShowEvent* event)
{
    widgets::fitInWorkArea(this);
    QDialog::showEvent(event);
}

void dlgExplosion::copy()
{
    m_web->selectAll();
    // Lets the selection be painted before the clipboard is filled; with input held back, a second
    // tap cannot enter copy() again.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // No delete follows: the clipboard takes ownership in setMimeData().
    auto* data = new QMimeData;
    data->setHtml(m_page);
    data->setText(m_web->toPlainText());
    QApplication::clipboard()->setMimeData(data);
}

void dlgExplosion::print()
{
    QPrinter printer;
    // Nine columns read better across the page.
    printer.setPageOrientation(QPageLayout::Landscape);
    // The print dialog writes the person's choices into `printer`, which is therefore declared
    // first and outlives it.
    QPrintDialog dialog(&printer, this);
    dialog.setObjectName(QStringLiteral("dlgImprimir"));
    dialog.setWindowTitle(QStringLiteral("Imprimir"));
    if (ui::runDialog(dialog) == QDialog::Accepted)
        m_web->print(&printer);
}

} // namespace costwise
