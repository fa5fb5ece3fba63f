#pragma once

#include "pos/shared/cPrinter.h"

#include <QBrush>
#include <QFont>
#include <QPainter>
#include <QPen>

#include <memory>

class QPrinter;

namespace pos {

// The printer object's surface on a QPrinter: a system printer, or a PDF
// file when one is named. One unit is one twip. The document begins with
// the first output and goes to the printer at endDocument.
//
// On a workstation without any printer nothing is lost: until a printer is
// chosen, each document becomes a PDF file of its own, on receipt paper
// (80 mm wide), in the documents folder (documentsFolder()), named after
// the moment it began.
class QtPrinterSurface : public PrinterSurface
{
public:
    // `pdfFile` empty: the system's default printer.
    explicit QtPrinterSurface(const QString& pdfFile = {});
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

    // Pages finished in the document being composed or the last one sent.
    int pages() const { return m_pages; }
    // The PDF file the last finished document went to ("" for a printer).
    QString lastFile() const { return m_lastFile; }
    // Where documents go when the workstation has no printer.
    static QString documentsFolder();

private:
    QPainter& painter();
    static QColor color(int rgb);

    std::unique_ptr<QPrinter> m_printer;
    QPainter m_painter;
    QFont m_font;
    QPen m_pen;
    QColor m_fill = Qt::black;
    int m_fillStyle = 1;
    QPoint m_cursor;
    int m_pages = 0;
    QString m_documentsFolder; // set while documents go to files
    QString m_lastFile;
};

} // namespace pos
