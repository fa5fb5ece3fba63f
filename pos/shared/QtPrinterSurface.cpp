/*
 * Draws documents in twips with a QPainter on a QPrinter. The font, pen and fill setters only
 * change kept values; each drawing call goes through painter(), which begins a document when none
 * is active and applies the kept font and pen. The text cursor moves down with printLine and
 * returns to the origin at a new page and when a document ends or is cancelled. While
 * m_documentsFolder is set, each document gets its own PDF file.
 */
#include "pos/shared/QtPrinterSurface.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPageSize>
#include <QStandardPaths>
#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>

namespace pos {

namespace {

constexpr double TwipsPerInch = 1440.0;
// Receipt paper: 80 mm wide, a sheet long.
constexpr double ReceiptWidthMm = 80.0;
constexpr double ReceiptLengthMm = 297.0;

bool systemHasPrinter()
{
    return !QPrinterInfo::availablePrinterNames().isEmpty();
}

// A file name of the folder no other document took: the moment it begins.
QString newDocumentFile(const QString& folder)
{
    const QString stem =
        QDir(folder).filePath(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss-zzz")));
    // The first document of a millisecond gets the bare stem; if that file exists, "_2" is tried,
    // then "_3", until a name is free.
    QString file = stem + QStringLiteral(".pdf");
    for (int n = 2; QFileInfo::exists(file); ++n)
        file = stem + QStringLiteral("_%1.pdf").arg(n);
    return file;
}

} // namespace

QtPrinterSurface::QtPrinterSurface(const QString& pdfFile)
    : m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    if (!pdfFile.isEmpty()) {
        m_printer->setOutputFormat(QPrinter::PdfFormat);
        m_printer->setOutputFileName(pdfFile);
    } else if (!systemHasPrinter()) {
        m_documentsFolder = documentsFolder();
        m_printer->setOutputFormat(QPrinter::PdfFormat);
        // ExactMatch keeps the paper at 80 x 297 mm instead of snapping it to a similar standard
        // size; the 3 mm margins leave a width of 74 mm.
        m_printer->setPageSize(QPageSize(QSizeF(ReceiptWidthMm, ReceiptLengthMm), QPageSize::Millimeter,
                                         QStringLiteral("Recibo"), QPageSize::ExactMatch));
        m_printer->setPageMargins(QMarginsF(3, 3, 3, 3), QPageLayout::Millimeter);
    }
    m_font = QFont(QStringLiteral("Sans Serif"), 10);
    m_pen = QPen(Qt::black);
}

QtPrinterSurface::~QtPrinterSurface()
{
    if (m_painter.isActive())
        m_painter.end();
}

QColor QtPrinterSurface::color(int rgb)
{
    // The lowest byte is red and the third is blue: 0xFF8000 gives red 0, green 128, blue 255.
    return QColor(rgb & 0xff, (rgb >> 8) & 0xff, (rgb >> 16) & 0xff);
}

QString QtPrinterSurface::documentsFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + QStringLiteral("/Tolvena/Documentos");
}

QPainter& QtPrinterSurface::painter()
{
    if (!m_painter.isActive() && !m_documentsFolder.isEmpty()) {
        // Without a printer every document is a PDF file of its own.
        QDir().mkpath(m_documentsFolder);
        // The name has to be set before begin(), which opens the output.
        m_printer->setOutputFileName(newDocumentFile(m_documentsFolder));
    }
    if (!m_painter.isActive() && m_painter.begin(m_printer.get())) {
        // One logical unit is one twip.
        const double scale = m_printer->resolution() / TwipsPerInch;
        m_painter.scale(scale, scale);
        m_pages = 1;
    }
    // Applied on every call, so a font or pen changed between two outputs holds from the next one
    // on.
    m_painter.setFont(m_font);
    m_painter.setPen(m_pen);
    return m_painter;
}

void QtPrinterSurface::printLine(const QString& text)
{
    QPainter& p = painter();
    // The metrics are in printer dots and scale turns them into twips: at 600 dots per inch, 100
    // dots are 240 twips. drawText places the baseline, so the ascent is added to make the cursor
    // the top of the line.
    const QFontMetricsF metrics(m_font, m_printer.get());
    const double scale = TwipsPerInch / m_printer->resolution();
    p.drawText(QPointF(m_cursor.x(), m_cursor.y() + metrics.ascent() * scale), text);
    m_cursor = QPoint(0, m_cursor.y() + int(metrics.height() * scale));
}

void QtPrinterSurface::drawLine(QPoint from, QPoint to)
{
    painter().drawLine(from, to);
}

void QtPrinterSurface::drawBox(QPoint corner, QPoint opposite, bool filled)
{
    QPainter& p = painter();
    const QRect box = QRect(corner, opposite).normalized();
    if (filled)
        p.fillRect(box, m_fill);
    else {
        p.setBrush(Qt::NoBrush);
        p.drawRect(box);
    }
}

void QtPrinterSurface::drawEllipse(QPoint centre, double radiusX, double radiusY)
{
    QPainter& p = painter();
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(centre), radiusX, radiusY);
}

int QtPrinterSurface::textHeight(const QString& text)
{
    // Measured against the printer without painter(), so asking for a height begins no document.
    const QFontMetricsF metrics(m_font, m_printer.get());
    return int(metrics.boundingRect(text).height() * TwipsPerInch / m_printer->resolution() + 0.5);
}

void QtPrinterSurface::setForeColor(int rgb)
{
    m_pen.setColor(color(rgb));
}

void QtPrinterSurface::setFillColor(int rgb)
{
    m_fill = color(rgb);
}

void QtPrinterSurface::setPenWidth(int width)
{
    m_pen.setWidth(width);
}

void QtPrinterSurface::setPenStyle(int style)
{
    static const Qt::PenStyle styles[] = {Qt::SolidLine,      Qt::DashLine,    Qt::DotLine, Qt::DashDotLine,
                                          Qt::DashDotDotLine, Qt::NoPen,       Qt::SolidLine};
    // 5 draws no line and 6 is solid like 0; a number outside 0 to 6 keeps the current style.
    if (style >= 0 && style < int(std::size(styles)))
        m_pen.setStyle(styles[style]);
}

bool QtPrinterSurface::setFontName(const QString& name)
{
    if (name.trimmed().isEmpty())
        return false;
    m_font.setFamily(name);
    return true;
}

bool QtPrinterSurface::setFontSize(double points)
{
    // Written as !(points > 0) so that NaN is refused too.
    if (!(points > 0) || points > 2000)
        return false;
    m_font.setPointSizeF(points);
    return true;
}

void QtPrinterSurface::setCopies(int copies)
{
    if (copies > 0)
        m_printer->setCopyCount(copies);
}

void QtPrinterSurface::setOrientation(int orientation)
{
    if (orientation == 1 || orientation == 2)
        m_printer->setPageOrientation(orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
}

void QtPrinterSurface::newPage()
{
    // Begins the document if needed, so a new page asked for first leaves page one blank and
    // m_pages at 2.
    painter();
    if (m_printer->newPage())
        ++m_pages;
    m_cursor = QPoint();
}

void QtPrinterSurface::endDocument()
{
    if (m_painter.isActive()) {
        m_painter.end();
        if (m_printer->outputFormat() == QPrinter::PdfFormat)
            m_lastFile = m_printer->outputFileName();
    }
    m_cursor = QPoint();
}

void QtPrinterSurface::cancelDocument()
{
    if (m_painter.isActive()) {
        // abort() comes first, while the print job is still active.
        m_printer->abort();
        m_painter.end();
    }
    m_cursor = QPoint();
}

QStringList QtPrinterSurface::printers() const
{
    return QPrinterInfo::availablePrinterNames();
}

QString QtPrinterSurface::currentPrinter() const
{
    return m_printer->printerName();
}

bool QtPrinterSurface::selectPrinter(const QString& name)
{
    if (m_painter.isActive())
        return false;
    // With the folder cleared, painter() stops naming a file for each document.
    m_documentsFolder.clear();
    m_printer->setOutputFormat(QPrinter::NativeFormat);
    m_printer->setPrinterName(name);
    return m_printer->printerName() == name;
}

} // namespace pos
