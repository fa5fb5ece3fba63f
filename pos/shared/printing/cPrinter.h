#pragma once

#include <QObject>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>

namespace db { class Connection; }
namespace reportview { class ReportDefinition; class ReportDocument; }
namespace scriptsrc { class ScriptSource; }

namespace pos {

// What the printer object draws on, in twips: the program's printer (a
// system printer or a PDF file) in the program, a recording one in tests.
// Colours are RGB values with red in the low byte.
class PrinterSurface
{
public:
    virtual ~PrinterSurface();

    // Prints one line at the text cursor, which then moves to the left edge
    // of the next line.
    virtual void printLine(const QString& text) = 0;
    virtual void drawLine(QPoint from, QPoint to) = 0;
    // A box filled with the fill colour, or outlined in the fore colour.
    virtual void drawBox(QPoint corner, QPoint opposite, bool filled) = 0;
    virtual void drawEllipse(QPoint centre, double radiusX, double radiusY) = 0;
    virtual void setTextCursor(QPoint at) = 0;
    // The height of the text in the current font.
    virtual int textHeight(const QString& text) = 0;

    virtual void setForeColor(int rgb) = 0;
    virtual void setFillColor(int rgb) = 0;
    virtual void setPenWidth(int width) = 0;
    virtual void setPenStyle(int style) = 0;
    virtual void setFillStyle(int style) = 0;
    // False when the printer refuses the value.
    virtual bool setFontName(const QString& name) = 0;
    virtual bool setFontSize(double points) = 0;
    virtual void setBold(bool on) = 0;
    virtual void setItalic(bool on) = 0;
    virtual void setUnderline(bool on) = 0;
    virtual void setCopies(int copies) = 0;
    virtual void setOrientation(int orientation) = 0;

    virtual void newPage() = 0;
    virtual void endDocument() = 0;
    virtual void cancelDocument() = 0;

    // The installed printers' device names, in the platform's order, and
    // the one in use.
    virtual QStringList printers() const = 0;
    virtual QString currentPrinter() const = 0;
    virtual bool selectPrinter(const QString& name) = 0;
    // The script asked for a printer that is not installed: the document
    // being composed cannot go where it was meant to.
    virtual void missingPrinter(const QString& name) { Q_UNUSED(name); }
    // The document being composed is kept as a file in that folder instead
    // of going to a printer; an empty folder is the workstation's documents
    // folder.
    virtual void selectFolder(const QString& folder) = 0;
    // The document that begins next (or is being composed): its kind
    // ("Ticket", "Comanda", ...) and its reference ("T-1").
    virtual void nameDocument(const QString& kind, const QString& reference)
    {
        Q_UNUSED(kind);
        Q_UNUSED(reference);
    }
};

// The script's "Impresora": draws the documents of "pos.js" on the printer
// surface with a position and a zoom of its own, a line advance with a
// fixed left margin and a cache that collects lines instead of printing
// them. The text members lay out fixed-width lines for ticket printers.
class cPrinter : public QObject
{
    Q_OBJECT
    Q_PROPERTY(double FZoom MEMBER FZoom)
    Q_PROPERTY(bool keepCache MEMBER keepCache)
public:
    explicit cPrinter(std::unique_ptr<PrinterSurface> surface, QObject* parent = nullptr);
    ~cPrinter() override;

    double FZoom = 1.0;
    bool keepCache = false;

    // The decimals of amounts and the money mask of the program's settings
    // ("QJCA001", "QJCA003"), read when a member needs them.
    std::function<int()> amountDecimals;
    std::function<QString()> moneyMask;

    // What report printing needs of the program: the script-source
    // administrator (every report file must be trusted), the report
    // connection, and the main window's report viewer, which prints a
    // document and answers false with the error's description.
    std::function<scriptsrc::ScriptSource*()> scriptSource;
    std::function<db::Connection*()> reportConnection;
    std::function<bool(reportview::ReportDocument& document, QString* error)> reportViewer;

    PrinterSurface& surface() { return *m_surface; }

    Q_INVOKABLE void clearCache() { m_cache.clear(); }
    Q_INVOKABLE QString getCache() const { return m_cache; }
    Q_INVOKABLE void Texto(const QVariant& S);
    Q_INVOKABLE void MTexto(const QVariant& S, const QVariant& C, const QVariant& Col, const QVariant& Alig);
    Q_INVOKABLE void Linea(double x, double y);
    Q_INVOKABLE void Rec(double x, double y);
    Q_INVOKABLE void Circ(double r1, double r2);
    Q_INVOKABLE void SetPos(double x, double y);
    Q_INVOKABLE int GetPosX() const { return m_x; }
    Q_INVOKABLE int GetPosY() const { return m_y; }
    Q_INVOKABLE void ColorBorde(double C);
    Q_INVOKABLE void ColorRelleno(double C);
    Q_INVOKABLE void GrosorBorde(double G);
    Q_INVOKABLE void EstiloBorde(double V);
    Q_INVOKABLE void EstiloRelleno(double V);
    Q_INVOKABLE void NombreFuente(const QString& S);
    Q_INVOKABLE void TamFuente(double T);
    Q_INVOKABLE void Negrita(bool B) { m_surface->setBold(B); }
    Q_INVOKABLE void Italica(bool B) { m_surface->setItalic(B); }
    Q_INVOKABLE void Subrayado(bool B) { m_surface->setUnderline(B); }
    Q_INVOKABLE bool NuevaLinea();
    Q_INVOKABLE bool IrLinea(double L);
    Q_INVOKABLE void NuevaPagina() { m_surface->newPage(); }
    Q_INVOKABLE void Terminar() { m_surface->endDocument(); }
    Q_INVOKABLE void Cancelar() { m_surface->cancelDocument(); }
    Q_INVOKABLE void Copias(double V);
    Q_INVOKABLE void Orientacion(double V);
    Q_INVOKABLE void SetPrinter(const QString& NamePrint);
    // The document being composed goes to a file in that folder (trimmed;
    // empty: the workstation's documents folder) instead of a printer.
    Q_INVOKABLE void SetFolder(const QString& Path) { m_surface->selectFolder(Path.trimmed()); }

    // --- text layout and money ----------------------------------------------
    Q_INVOKABLE QString SetChr(double I, const QString& eChr);
    Q_INVOKABLE QString FormatoDinero(double V);
    Q_INVOKABLE QVariant Redondear(double V, double NDec = 2);
    Q_INVOKABLE QString AligTextInStr(const QVariant& Txt, const QVariant& Col, const QVariant& Alig,
                                      const QVariant& Crt) const;
    Q_INVOKABLE QString AligTextInString(const QString& Texto, int Columnas, int Alineacion,
                                         const QString& Caracter) const;
    Q_INVOKABLE QString getTextMultiLine(const QString& Source, int Cols, int Alig) const;

    // --- reports ---------------------------------------------------------------
    // Prints (or, with SaveInFile, saves as PDF under XPRFileName) the report
    // file sPath: its "pPrimaryKey" gets PKDoc when above 0, the parameter
    // ExtParamName (when not blank) gets ExtParamValue. An untrusted file
    // shows the trust message; a missing extra parameter asks whether to go
    // on. True when the report was printed or saved.
    Q_INVOKABLE bool PrintReport(const QString& sPath, int PKDoc = 0, bool NoDialogs = false,
                                 const QString& ExtParamName = QString(), const QVariant& ExtParamValue = QVariant(),
                                 bool SaveInFile = false, const QString& XPRFileName = QString());

    static QString alignText(const QString& text, int columns, int alignment, const QString& padding);
    // The value in a numeric mask ("$ #,#.#"): "0" a digit always shown, "#"
    // one shown where significant, "," grouping, "." the decimal point.
    static QString formatMask(double value, const QString& mask);

private:
    std::unique_ptr<reportview::ReportDefinition> CargarReporte(const QString& path);
    void AsignarConexiones(reportview::ReportDefinition& report);
    bool ImprimirEnVisor(reportview::ReportDocument& document);

    // A whole number as the program converts one (halves to even); a value
    // out of the range raises a script error and answers nullopt.
    std::optional<int> whole(double value, int bits);
    QPoint scaled(double x, double y) const;
    void scriptError(const QString& text);

    std::unique_ptr<PrinterSurface> m_surface;
    int m_x = 500;
    int m_y = 1;
    QString m_cache;
};

} // namespace pos
