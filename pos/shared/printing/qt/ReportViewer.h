#pragma once

#include <QString>
#include <QWidget>

namespace reportview { class ReportDocument; }

namespace pos {

// The main window's report viewer ("XPRVw", always hidden): prints a
// generated report on the workstation's default printer, or into a PDF file
// when one is named (tests, workstations without a printer).
class ReportViewer : public QWidget
{
    Q_OBJECT
public:
    explicit ReportViewer(QWidget* parent = nullptr);

    // The PDF file the viewer prints into; empty: the default printer.
    QString outputFile;

    // Prints the document; false with the error's description when there is
    // no printer or the output cannot be written. The other arguments keep
    // the viewer's calling form (a caption, a printer object, a first and a
    // last page) and are not used.
    bool Print(const reportview::ReportDocument& document, const QString& caption = {}, QObject* printer = nullptr,
               int fromPage = 0, int toPage = 0, QString* error = nullptr);
};

} // namespace pos
