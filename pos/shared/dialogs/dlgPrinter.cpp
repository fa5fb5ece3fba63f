/*
 * Shows a two-column list of printers and passes the choice to the caller through two public
 * fields. The button handlers set those fields before they close the dialog, so they are final
 * once the modal run returns. The list is filled once in the constructor and measured again at
 * each showing, so that its columns fit their texts.
 */
#include "pos/shared/dialogs/dlgPrinter.h"

#include "pos/shared/forms/FormKit.h"

#include "framework/ui/MessageService.h"
#include "framework/widgets/TouchButton.h"

#include <QHBoxLayout>
#include <QPrinterInfo>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace pos {

// DeviceName receives this text in place of a real printer name, so a caller must compare with it
// before looking a printer up by name.
const QString dlgPrinter::DefaultPrinter = QStringLiteral("<Impresora Predeterminada>");

dlgPrinter::Printers dlgPrinter::systemPrinters()
{
    Printers printers;
    const QList<QPrinterInfo> available = QPrinterInfo::availablePrinters();
    for (const QPrinterInfo& info : available)
        printers.append({info.printerName(), info.location()});
    return printers;
}

dlgPrinter::dlgPrinter(const Printers& printers, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlgPrinter"));
    setWindowTitle(QStringLiteral("Seleccionar Impresora"));
    auto* layout = new QVBoxLayout(this);
    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("lvwPrinters"));
    m_list->setHeaderLabels({QStringLiteral("Impresora"), QStringLiteral("Puerto")});
    m_list->setRootIsDecorated(false);
    // Built with the list as parent, an item adds itself to it and is deleted with it.
    for (const auto& printer : printers)
        new QTreeWidgetItem(m_list, {printer.first, printer.second});
    layout->addWidget(m_list);
    auto* select = namedButton(this, "cmdSelect", QStringLiteral("&Seleccionar"));
    auto* standard = namedButton(this, "cmdPredet", QStringLiteral("Impresora predeterminada de windows"));
    auto* cancel = namedButton(this, "cmdCancelar", QStringLiteral("&Cancelar"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(select);
    buttons->addWidget(standard);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(select, &QPushButton::clicked, this, &dlgPrinter::Seleccionar);
    connect(standard, &QPushButton::clicked, this, &dlgPrinter::Predeterminada);
    connect(cancel, &QPushButton::clicked, this, &dlgPrinter::Cancelar);
}

void dlgPrinter::showEvent(QShowEvent* event)
{
    // Each printer's name and place read whole, in the font and style the
    // list is shown with.
    ensurePolished();
    // Polishing applies the style and its font now; measured earlier, the widths could belong to
    // another font.
    m_list->ensurePolished();
    const QFontMetrics metrics(m_list->font());
    // Starts with what surrounds the columns: the frame on both sides, room for a scroll bar and 8
    // spare pixels.
    int wide = 2 * m_list->frameWidth() + m_list->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 8;
    for (int column = 0; column < 2; ++column) {
        // The header text is the minimum, so an empty list still shows its titles whole.
        int room = metrics.horizontalAdvance(m_list->headerItem()->text(column));
        for (int row = 0; row < m_list->topLevelItemCount(); ++row)
            room = std::max(room, metrics.horizontalAdvance(m_list->topLevelItem(row)->text(column)));
        // With a widest name of 200 pixels and a widest place of 100, the columns become 224 and
        // 124 and add 348 to the total.
        m_list->setColumnWidth(column, room + 24);
        wide += room + 24;
    }
    // The list is only ever widened; one that is already wide enough keeps its size.
    if (m_list->width() < wide) {
        m_list->setMinimumWidth(wide);
        adjustSize();
    }
    QDialog::showEvent(event);
}

// Gives the first column of the first selected row, or an empty text when none is selected, which
// Seleccionar takes as no choice.
QString dlgPrinter::ImpresoraSeleccionada() const
{
    const QList<QTreeWidgetItem*> selected = m_list->selectedItems();
    return selected.isEmpty() ? QString() : selected.first()->text(0);
}

void dlgPrinter::Seleccionar()
{
    const QString name = ImpresoraSeleccionada();
    if (name.isEmpty()) {
        // An empty choice is no choice: the dialog stays for one.
        ui::msgBox(this, QStringLiteral("Seleccione una impresora"), ui::Icon::Information);
        return;
    }
    // Reached only with a name, so an accepted dialog has btnOK true and DeviceName filled, here
    // as in Predeterminada.
    btnOK = true;
    DeviceName = name;
    accept();
}

void dlgPrinter::Predeterminada()
{
    btnOK = true;
    DeviceName = DefaultPrinter;
    accept();
}

void dlgPrinter::Cancelar()
{
    // Takes back a true left by an earlier showing of the same dialog.
    btnOK = false;
    reject();
}

} // namespace pos
