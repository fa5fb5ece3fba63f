/*
 * Prints a report into the PDF file named by outputFile, or on the system's default printer when
 * no file is named. Print settles the target, checks that the device is valid and only then has
 * the document draw itself on it. A failure before that point returns false and leaves its text in
 * error.
 */
#include "pos/shared/printing/qt/ReportViewer.h"

#include "framework/reportview/Report.h"

#include <QFileInfo>
#include <QPrinter>
#include <QPrinterInfo>

namespace pos {

ReportViewer::ReportViewer(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("XPRVw"));
}

bool ReportViewer::Print(const reportview::ReportDocument& document, const QString& caption, QObject* printer,
                         int fromPage, int toPage, QString* error)
{
    Q_UNUSED(caption)
    Q_UNUSED(printer)
    Q_UNUSED(fromPage)
    Q_UNUSED(toPage)
    const auto failed = [&](const QString& text) {
        // A caller may pass no error string and still get the false result.
        if (error)
            *error = text;
        return false;
    };
    QPrinter device(QPrinter::HighResolution);
    device.setDocName(document.title());
    if (!outputFile.isEmpty()) {
        // The file itself need not exist yet, only its folder.
        if (!QFileInfo(QFileInfo(outputFile).absolutePath()).isDir())
            return failed(QStringLiteral("No se puede escribir el archivo ") + outputFile);
        device.setOutputFormat(QPrinter::PdfFormat);
        device.setOutputFileName(outputFile);
    } else {
        const QPrinterInfo standard = QPrinterInfo::defaultPrinter();
        if (standard.isNull())
            return failed(QStringLiteral("No hay ninguna impresora instalada."));
        device.setPrinterName(standard.printerName());
    }
    if (!device.isValid())
        return failed(QStringLiteral("La impresora no está disponible."));
    document.print(device);
    return true;
}

} // namespace pos
