/*
 * Gives scripts a pen on a PrinterSurface, helpers that lay out text and money, and report
 * printing. The pen position m_x, m_y is kept without zoom, and FZoom is applied on the way to the
 * surface, so a script may change the zoom between calls. The setters for position, colours,
 * styles and copies convert script numbers with whole, which raises a script error for a value out
 * of range. PrintReport takes a path of its own: load and verify the file, bind its connections,
 * set the parameters, generate the document, then save it or hand it to the viewer.
 */
#include "pos/shared/printing/cPrinter.h"

#include "pos/shared/script/ScriptHost.h"

#include "framework/reportview/Report.h"
#include "framework/scriptsrc/ScriptSource.h"
#include "framework/ui/MessageService.h"

#include <QCursor>
#include <QGuiApplication>

#include <QJSEngine>
#include <QLocale>
#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace pos {

PrinterSurface::~PrinterSurface() = default;

namespace {

const QString CrLf = QStringLiteral("\r\n");

} // namespace

cPrinter::cPrinter(std::unique_ptr<PrinterSurface> surface, QObject* parent)
    : QObject(parent), m_surface(std::move(surface))
{
}

cPrinter::~cPrinter() = default;

// Throwing only marks the exception in the engine; the C++ code runs on, so callers must return by
// themselves. An object that no script engine knows has no engine here, and the error is then
// dropped.
void cPrinter::scriptError(const QString& text)
{
    if (QJSEngine* engine = qjsEngine(this))
        engine->throwError(QJSValue::RangeError, text);
}

// The range is that of a signed integer of the given bits: 16 bits accept -32768 to 32767. The
// test is made on the rounded value, so 32767.4 passes and 32767.5 does not, and it must come
// before the cast, because casting a double that int cannot hold is undefined. Halves go to the
// even neighbour: 2.5 gives 2, 3.5 gives 4.
std::optional<int> cPrinter::whole(double value, int bits)
{
    const double limit = std::ldexp(1.0, bits - 1);
    const double rounded = std::nearbyint(value);
    if (!std::isfinite(value) || rounded < -limit || rounded > limit - 1) {
        scriptError(QStringLiteral("Desbordamiento: %1").arg(value));
        return std::nullopt;
    }
    return int(rounded);
}

// Zooms before rounding: x 500 at zoom 1.5 gives 750. The result is for the surface only; storing
// it in m_x or m_y would apply the zoom twice.
QPoint cPrinter::scaled(double x, double y) const
{
    return QPoint(int(std::nearbyint(x * FZoom)), int(std::nearbyint(y * FZoom)));
}

void cPrinter::Texto(const QVariant& S)
{
    const QString text = S.toString();
    // The break goes before each cached line, so "A" and "B" are kept as "\r\nA\r\nB" and a filled
    // cache starts with a break.
    if (keepCache)
        m_cache += CrLf + text;
    else
        m_surface->printLine(text);
}

void cPrinter::MTexto(const QVariant& S, const QVariant& C, const QVariant& Col, const QVariant& Alig)
{
    const QString separator = C.toString();
    // An empty separator means one piece; split would otherwise cut the text between all its
    // characters.
    const QStringList pieces = separator.isEmpty() ? QStringList{S.toString()} : S.toString().split(separator);
    for (const QString& piece : pieces) {
        // Empty pieces print nothing: "A||B" split at "|" gives two lines, without a blank one
        // between them.
        if (!piece.isEmpty())
            m_surface->printLine(AligTextInStr(piece, Col, Alig, QStringLiteral(" ")));
    }
}

// Only the surface's text cursor moves to the end point. The pen stays, so a second Linea starts
// from the same place unless SetPos or a line advance comes between.
void cPrinter::Linea(double x, double y)
{
    const QPoint to = scaled(x, y);
    m_surface->drawLine(scaled(m_x, m_y), to);
    m_surface->setTextCursor(to);
}

void cPrinter::Rec(double x, double y)
{
    const QPoint to = scaled(x, y);
    // The fill is drawn first so that the outline lies on top of it.
    m_surface->drawBox(scaled(m_x, m_y), to, true);
    m_surface->drawBox(scaled(m_x, m_y), to, false);
    m_surface->setTextCursor(to);
}

void cPrinter::Circ(double r1, double r2)
{
    // Checked before the division below, which needs a divisor other than zero.
    if (r2 == 0) {
        scriptError(QStringLiteral("División entre cero"));
        return;
    }
    // The radius is the horizontal one when the aspect (r1 / r2) is below
    // one, the vertical one otherwise.
    const double aspect = r1 / r2;
    const double radius = r1 * FZoom;
    // At zoom 1, r1 100 and r2 200 give aspect 0.5 and radii 100 by 50; r1 200 and r2 100 give
    // aspect 2 and radii 100 by 200.
    const double radiusX = aspect < 1 ? radius : radius / aspect;
    const double radiusY = aspect < 1 ? radius * aspect : radius;
    m_surface->drawEllipse(scaled(m_x, m_y), radiusX, radiusY);
    m_surface->setTextCursor(scaled(m_x, m_y));
}

void cPrinter::SetPos(double x, double y)
{
    // Both values are converted before either is stored, so one out of range leaves the whole
    // position as it was.
    const auto px = whole(x, 32);
    const auto py = whole(y, 32);
    if (px && py) {
        m_x = *px;
        m_y = *py;
    }
}

void cPrinter::ColorBorde(double C)
{
    if (const auto c = whole(C, 32))
        m_surface->setForeColor(*c);
}

void cPrinter::ColorRelleno(double C)
{
    if (const auto c = whole(C, 32))
        m_surface->setFillColor(*c);
}

void cPrinter::GrosorBorde(double G)
{
    // The zoom comes before the rounding and the range check: 3 at zoom 0.5 is 1.5 and becomes 2.
    if (const auto width = whole(G * FZoom, 16))
        m_surface->setPenWidth(*width);
}

void cPrinter::EstiloBorde(double V)
{
    if (const auto style = whole(V, 16))
        m_surface->setPenStyle(*style);
}

void cPrinter::EstiloRelleno(double V)
{
    if (const auto style = whole(V, 16))
        m_surface->setFillStyle(*style);
}

void cPrinter::NombreFuente(const QString& S)
{
    m_surface->setFontName(S);
}

void cPrinter::TamFuente(double T)
{
    // Unlike the border width, the size is rounded first and zoomed after, so a fraction can reach
    // the surface: 9 at zoom 1.5 gives 13.5.
    if (const auto size = whole(T, 16))
        m_surface->setFontSize(*size * FZoom);
}

// Returns the pen to the left margin and lowers it by the height of "L" in the font set at that
// moment, so a font change alters the next advance. Nothing is sent to the surface's text cursor.
bool cPrinter::NuevaLinea()
{
    m_x = 500;
    m_y = int(std::nearbyint(double(m_y) + m_surface->textHeight(QStringLiteral("L"))));
    return true;
}

bool cPrinter::IrLinea(double L)
{
    const auto lines = whole(L, 16);
    if (!lines)
        return false;
    // Counts from the top, not from the current line: with a line height of 200, IrLinea(3) ends
    // at 1 + 3 * 200 = 601. Zero or a negative count stops at 1 and leaves m_x alone.
    m_y = 1;
    for (int i = 0; i < *lines; ++i)
        NuevaLinea();
    return true;
}

void cPrinter::Copias(double V)
{
    if (const auto copies = whole(V, 16))
        m_surface->setCopies(*copies);
}

void cPrinter::Orientacion(double V)
{
    if (const auto orientation = whole(V, 16))
        m_surface->setOrientation(*orientation);
}

void cPrinter::SetPrinter(const QString& NamePrint)
{
    for (const QString& name : m_surface->printers()) {
        if (name.compare(NamePrint, Qt::CaseInsensitive) == 0) {
            // Selects by the surface's own spelling of the name, since the script's may differ in
            // case.
            m_surface->selectPrinter(name);
            return;
        }
    }
    // A blank name or the default printer's label keeps the printer in use; another unmatched name
    // is reported to the surface.
    const QString wanted = NamePrint.trimmed();
    if (!wanted.isEmpty() && wanted.compare(QStringLiteral("<Impresora Predeterminada>"), Qt::CaseInsensitive) != 0)
        m_surface->missingPrinter(NamePrint);
}

QString cPrinter::SetChr(double I, const QString& eChr)
{
    const auto count = whole(I, 16);
    if (!count)
        return {};
    // A count of 0 is valid and gives an empty text, but the character must be present even then.
    if (*count < 0 || eChr.isEmpty()) {
        scriptError(QStringLiteral("Argumento no válido"));
        return {};
    }
    // Only the first character is repeated: 3 and "ab" give "aaa".
    return QString(*count, eChr.at(0));
}

// Fits the text to a fixed number of columns, a negative number counting as 0. Text that is too
// long is cut on the right before the alignment is looked at. "abc" in 8 columns, alignment 2, has
// 5 to fill: 2 on the left and 3 on the right. With an empty padding nothing is added and the
// result stays short; an unknown alignment gives an empty text.
QString cPrinter::alignText(const QString& text, int columns, int alignment, const QString& padding)
{
    const int width = std::max(columns, 0);
    if (text.size() > width)
        return text.left(width);
    const qsizetype n = width - text.size();
    const auto pad = [&](qsizetype k) { return padding.isEmpty() ? QString() : QString(k, padding.at(0)); };
    switch (alignment) {
    case 0: return text + pad(n);
    case 1: return pad(n) + text;
    // The odd padding character goes to the right.
    case 2: return pad(n / 2) + text + pad(n - n / 2);
    default: return {};
    }
}

QString cPrinter::AligTextInString(const QString& Texto, int Columnas, int Alineacion, const QString& Caracter) const
{
    return alignText(Texto, Columnas, Alineacion, Caracter);
}

QString cPrinter::AligTextInStr(const QVariant& Txt, const QVariant& Col, const QVariant& Alig,
                                const QVariant& Crt) const
{
    // Text that is no number, a non-finite value or one out of range becomes 0 without a script
    // error: 0 columns give an empty result, alignment 0 means left.
    const auto small = [](const QVariant& v) {
        bool ok = false;
        const double d = v.toDouble(&ok);
        return ok && std::isfinite(d) && std::abs(d) < 32768 ? int(std::nearbyint(d)) : 0;
    };
    return alignText(Txt.toString(), small(Col), small(Alig), Crt.toString());
}

QString cPrinter::getTextMultiLine(const QString& Source, int Cols, int Alig) const
{
    if (Source.isEmpty())
        return {};
    QString source = Source;
    // Reduces "\r\n" to "\r" so that one split serves both endings; a lone "\n" does not break a
    // line.
    source.replace(CrLf, QStringLiteral("\r"));
    // At least one column, because the cutting loop below advances by width and would never end
    // with 0.
    const int width = std::max(Cols, 1);
    QStringList out;
    for (const QString& line : source.split(QLatin1Char('\r'))) {
        if (line.size() <= width) {
            out << alignText(line, width, Alig, QStringLiteral(" "));
            continue;
        }
        // Cuts at fixed columns without regard to words: "abcdefgh" in 3 columns gives "abc",
        // "def" and a padded "gh".
        for (qsizetype at = 0; at < line.size(); at += width)
            out << alignText(line.mid(at, width), width, Alig, QStringLiteral(" "));
    }
    return out.join(CrLf);
}

QVariant cPrinter::Redondear(double V, double NDec)
{
    // An unusable NDec means 2 decimals, while a negative one asks for the program's setting, or 2
    // when there is none.
    int decimals = std::isfinite(NDec) && std::abs(NDec) < 32768 ? int(std::nearbyint(NDec)) : 2;
    if (decimals < 0)
        decimals = amountDecimals ? amountDecimals() : 2;
    if (!std::isfinite(V) || decimals > 15)
        return {};
    // Scaled through the decimal text, so 1.005 is the 1.005 the script meant.
    const double factor = std::pow(10.0, decimals);
    // Halves then go to the even neighbour: with 2 decimals 1.015 becomes 101.5, 102 and 1.02,
    // while 1.005 becomes 100.5, 100 and 1.
    const double scaledValue = QString::number(V * factor, 'g', 15).toDouble();
    return std::nearbyint(scaledValue) / factor;
}

// The stretch from the first to the last placeholder is replaced by the number; what stands around
// it is copied. With "$ #,#.#" and a locale that groups with a comma, 1234.5 gives "$ 1,234.5",
// -1234.5 gives "-$ 1,234.5", 0.5 gives "$ .5" and 0 gives "$ 0". A mask without placeholders
// comes back unchanged, without the value.
QString cPrinter::formatMask(double value, const QString& mask)
{
    static const QString placeholders = QStringLiteral("0#,.");
    qsizetype first = -1;
    qsizetype last = -1;
    for (qsizetype i = 0; i < mask.size(); ++i) {
        if (placeholders.contains(mask.at(i))) {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    if (first < 0)
        return mask;
    const QString number = mask.mid(first, last - first + 1);
    const qsizetype point = number.indexOf(QLatin1Char('.'));
    const QString integerPart = point < 0 ? number : number.left(point);
    const QString decimalPart = point < 0 ? QString() : number.mid(point + 1);
    const int decimals = int(decimalPart.count(QLatin1Char('0')) + decimalPart.count(QLatin1Char('#')));
    // Decimals shown even when zero: the "0"s before the first "#".
    int required = 0;
    // "00" requires 2 decimals, "0#" requires 1 and "#0" none.
    for (const QChar c : decimalPart) {
        if (c != QLatin1Char('0'))
            break;
        ++required;
    }
    const int minInteger = int(integerPart.count(QLatin1Char('0')));
    const bool grouping = integerPart.contains(QLatin1Char(','));

    // Rounded half away from zero, as money masks do.
    const QString fixed = QString::number(std::abs(value), 'f', decimals);
    // QString::number writes a "." in any locale, so the parts are split here and the locale's
    // separators are put in later.
    const qsizetype dot = fixed.indexOf(QLatin1Char('.'));
    QString whole = dot < 0 ? fixed : fixed.left(dot);
    QString fraction = dot < 0 ? QString() : fixed.mid(dot + 1);
    while (fraction.size() > required && fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    if (whole == QLatin1String("0") && minInteger == 0 && !fraction.isEmpty())
        whole.clear();
    while (whole.size() < minInteger)
        whole.prepend(QLatin1Char('0'));

    // The sign depends on the digits left after rounding: -0.04 with one decimal shows as 0,
    // without a minus.
    const bool negative = value < 0 && (whole + fraction).contains(QRegularExpression(QStringLiteral("[1-9]")));
    const QLocale locale = QLocale::system();
    if (grouping) {
        // Works from right to left, so an insertion does not shift the places still to come:
        // 1234567 is split at 4, then at 1.
        for (qsizetype at = whole.size() - 3; at > 0; at -= 3)
            whole.insert(at, locale.groupSeparator());
    }
    QString text = whole;
    if (!fraction.isEmpty())
        text += locale.decimalPoint() + fraction;
    return (negative ? QStringLiteral("-") : QString()) + mask.left(first) + text + mask.mid(last + 1);
}

QString cPrinter::FormatoDinero(double V)
{
    if (!std::isfinite(V)) {
        scriptError(QStringLiteral("Valor no válido"));
        return {};
    }
    return formatMask(V, moneyMask ? moneyMask() : QStringLiteral("$ #,#.#"));
}

} // namespace pos

namespace pos {

// Answers null when the file is refused or does not load. Without a script-source administrator
// the text stays empty, so the file is refused as well. Connections are bound last, since they
// come from the loaded definition.
std::unique_ptr<reportview::ReportDefinition> cPrinter::CargarReporte(const QString& path)
{
    scriptsrc::ScriptSource* source = scriptSource ? scriptSource() : nullptr;
    const QString resolved = source ? source->ResolvePath(path) : path;
    // The verified text is what gets loaded: the file is not read again.
    const QString text = source ? source->Verify(resolved) : QString();
    if (text.isEmpty()) {
        ui::msgBox(nullptr, refusedFileMessage(resolved), ui::Icon::Critical);
        return nullptr;
    }
    auto report = std::make_unique<reportview::ReportDefinition>();
    if (!report->LoadText(text))
        return nullptr;
    AsignarConexiones(*report);
    return report;
}

// Gives the program's connection to the links whose connection string carries the program's marks,
// in any case of letters; the second form needs both of its marks. Other links keep what they
// have.
void cPrinter::AsignarConexiones(reportview::ReportDefinition& report)
{
    db::Connection* connection = reportConnection ? reportConnection() : nullptr;
    for (reportview::ReportConnection* link : report.Connections()) {
        const QString text = link->ConnectionString();
        const bool ours = text.contains(QLatin1String("Tolvena"), Qt::CaseInsensitive)
            || (text.contains(QLatin1String("@vqCnnManager.ApplicationDB"), Qt::CaseInsensitive)
                && text.contains(QLatin1String("Brandmart"), Qt::CaseInsensitive));
        if (ours)
            link->setConnection(connection);
    }
}

bool cPrinter::ImprimirEnVisor(reportview::ReportDocument& document)
{
    // This text is shown when there is no viewer; a viewer that fails can replace it with its own.
    QString error = QStringLiteral("No hay un visor de reportes disponible.");
    if (reportViewer && reportViewer(document, &error))
        return true;
    ui::msgBox(nullptr, error, ui::Icon::Warning);
    return false;
}

bool cPrinter::PrintReport(const QString& sPath, int PKDoc, bool NoDialogs, const QString& ExtParamName,
                           const QVariant& ExtParamValue, bool SaveInFile, const QString& XPRFileName)
{
    const std::unique_ptr<reportview::ReportDefinition> report = CargarReporte(sPath);
    if (!report)
        return false;
    // A key of 0 or less leaves the report's own value, and a report without this parameter is
    // printed all the same.
    if (PKDoc > 0) {
        if (reportview::ReportParameter* key = report->Parameter(QStringLiteral("pPrimaryKey")))
            key->Value = PKDoc;
    }
    if (!ExtParamName.trimmed().isEmpty()) {
        if (reportview::ReportParameter* extra = report->Parameter(ExtParamName)) {
            extra->Value = ExtParamValue;
        } else {
            const ui::Answer answer = ui::msgBox(
                nullptr,
                QStringLiteral("No se encontró el parametro adicional con el nombre '") + ExtParamName
                    + QStringLiteral("'. ¿Desea continuar?"),
                ui::Icon::Question, ui::Buttons::YesNo);
            if (answer != ui::Answer::Yes)
                return false;
        }
    }
    reportview::ReportGenerator generator;
    const std::unique_ptr<reportview::ReportDocument> document = generator.Generate(*report, NoDialogs);
    if (!document)
        return false;
    if (SaveInFile) {
        // Override cursors need a QGuiApplication, so a process without one skips them. They are
        // stacked, so the set and the restore must stay paired.
        const bool gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
        if (gui)
            QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        const bool saved = document->SaveToXPRFile(XPRFileName);
        if (gui)
            QGuiApplication::restoreOverrideCursor();
        return saved;
    }
    return ImprimirEnVisor(*document);
}

} // namespace pos
