#pragma once

#include "pos/shared/printing/cPrinter.h"

#include <QColor>
#include <QFont>
#include <QPen>
#include <QPointF>
#include <QSizeF>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QIODevice;
class QPainter;

namespace pos {

// The paper documents are laid out for: a receipt roll 80 or 58 mm wide,
// whose document is one continuous page as long as what was printed, or A4
// sheets. The workstation setting POSVAR "PAPEL" holds "80" (the default),
// "58" or "A4".
enum class Paper { Roll80, Roll58, A4 };
Paper paperFromSetting(const QString& value);
QString paperSetting(Paper paper);

// One document as drawn by the printer object, in twips, ready to be put on
// any paint device: its pages, and the size of each on the paper it is for.
class DocumentPages
{
public:
    struct Op
    {
        enum Kind { Text, Line, Box, Fill, Ellipse } kind;
        QPointF a;
        QPointF b;      // the far corner, or the radii of an ellipse
        QString text;
        QFont font;     // pixel size in twips
        QPen pen;
        QColor fill;
    };

    // Margins around what was printed, in twips (3 mm).
    static constexpr double Margin = 170.0;

    bool isEmpty() const;
    // Pieces of paper: on a roll one a page of the script, on A4 as many
    // sheets as each page needs.
    int pageCount() const;
    // The page's size in millimetres: the roll's width and the length of
    // what the page holds (never below a short receipt), or an A4 sheet.
    QSizeF pageSizeMm(int page) const;
    // Draws the page on a painter whose unit is one twip.
    void render(QPainter& painter, int page) const;

    void add(Op op);
    void newPage();
    void setPaper(Paper paper);
    Paper paper() const { return m_paper; }
    void clear();

private:
    std::vector<std::vector<Op>> m_pages{{}};
    std::vector<double> m_extent{0.0}; // lowest point drawn on each page
    Paper m_paper = Paper::Roll80;
};

// The printers outside the program: what is installed, and the print jobs
// sent to them. The program uses the system's (CupsPrinters); a test may
// replace it.
class PrintSystem
{
public:
    virtual ~PrintSystem();
    // Device names, in the system's order.
    virtual QStringList printers() const = 0;
    // The system's default printer ("" when none is set).
    virtual QString defaultPrinter() const = 0;
    // Why the print system cannot be reached at all ("" when it answers).
    virtual QString unreachable() const { return {}; }
    // Sends the document; false with the reason when the job is refused,
    // held or stopped, which counts as not printed.
    virtual bool print(const QString& printer, const DocumentPages& document, int copies, int orientation,
                       QString* error) = 0;
};

// Writes the document as a PDF file to the device, each page on paper of
// its own size (turned when orientation is 2); false when a page is refused.
bool writeDocumentPdf(QIODevice& out, const DocumentPages& document, const QString& title, int orientation);

// The printer object's surface. What the script draws is kept as the pages
// of one document; at its end the document goes out as a whole:
// - to the printer the script chose for it (SetPrinter) or else the
//   workstation's ticket printer (POSVAR "PRINTER"; "<Impresora
//   Predeterminada>" is the system's default);
// - when that printer is not installed, the system has no default, the
//   print system does not answer, or the job is refused or held, the
//   document is kept as a PDF file and the cashier is told which document
//   did not print, on which printer, why, and where the file is;
// - on a workstation with no printer at all every document is a PDF file,
//   and the cashier is told once where they go (and why, when the print
//   system does not answer).
// PDF files go to the documents folder (documentsFolder()), one folder per
// kind of document ("Ticket", "Comanda", ...), named after the document's
// reference and the moment it was made; on a roll each document is one page
// as long as what was printed. A document the script sends to a folder
// (SetFolder) is such a file in that folder, named after its kind and
// reference; when the folder cannot be written it is kept in the documents
// folder and the cashier is told.
class QtPrinterSurface : public PrinterSurface
{
public:
    // What the workstation says, read at the end of every document.
    struct Workstation
    {
        QString printer;
        Paper paper = Paper::Roll80;
    };

    QtPrinterSurface(std::unique_ptr<PrintSystem> system, std::function<Workstation()> workstation,
                     std::function<void(const QString& notice)> notify);
    // Every document to that PDF file (each one replaces the last).
    explicit QtPrinterSurface(const QString& pdfFile);
    ~QtPrinterSurface() override;

    void printLine(const QString& text) override;
    void drawLine(QPoint from, QPoint to) override;
    void drawBox(QPoint corner, QPoint opposite, bool filled) override;
    void drawEllipse(QPoint centre, double radiusX, double radiusY) override;
    void setTextCursor(QPoint at) override { m_cursor = at; }
    int textHeight(const QString& text) override;

    void setForeColor(int rgb) override;
    void setFillColor(int rgb) override;
    void setPenWidth(int width) override;
    void setPenStyle(int style) override;
    void setFillStyle(int style) override { m_fillStyle = style; }
    bool setFontName(const QString& name) override;
    bool setFontSize(double points) override;
    void setBold(bool on) override { m_font.setBold(on); }
    void setItalic(bool on) override { m_font.setItalic(on); }
    void setUnderline(bool on) override { m_font.setUnderline(on); }
    void setCopies(int copies) override;
    void setOrientation(int orientation) override;

    void newPage() override;
    void endDocument() override;
    void cancelDocument() override;

    QStringList printers() const override;
    QString currentPrinter() const override;
    bool selectPrinter(const QString& name) override;
    void missingPrinter(const QString& name) override;
    void selectFolder(const QString& folder) override { m_chosenFolder = folder; }
    void nameDocument(const QString& kind, const QString& reference) override;

    // Pages of the document being composed, or of the last one sent.
    int pages() const { return m_sentPages; }
    // The PDF file the last finished document went to ("" for a printer).
    QString lastFile() const { return m_lastFile; }
    // The printer the last finished document went to ("" for a file).
    QString lastPrinter() const { return m_lastPrinter; }
    // Where documents are kept as files.
    static QString documentsFolder();
    // The file a document of that kind and reference made now goes to.
    static QString documentFile(const QString& kind, const QString& reference);
    // The file a document of that kind and reference made now goes to in a
    // folder the script chose.
    static QString folderFile(const QString& folder, const QString& kind, const QString& reference);

private:
    QFont twipFont() const;
    void send();
    bool writePdf(const QString& file, QString* error) const;
    QString documentName() const;
    void tell(const QString& notice);

    std::unique_ptr<PrintSystem> m_system;
    std::function<Workstation()> m_workstation;
    std::function<void(const QString&)> m_notify;
    QString m_pdfFile; // every document to this file

    DocumentPages m_document;
    QFont m_font;
    QPen m_pen;
    QColor m_fill = Qt::black;
    int m_fillStyle = 1;
    int m_copies = 1;
    int m_orientation = 1;
    QPoint m_cursor;
    QString m_chosenPrinter;   // SetPrinter for the document being composed
    std::optional<QString> m_chosenFolder; // SetFolder for it
    bool m_chosenMissing = false;
    QString m_kind;
    QString m_reference;

    int m_sentPages = 0;
    QString m_lastFile;
    QString m_lastPrinter;
    bool m_toldNoPrinters = false;
};

} // namespace pos
