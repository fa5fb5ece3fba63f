/*
 * Records what a script draws as pages of operations measured in twips, and at the end of the
 * document prints them or saves them as a PDF. Each drawing call stores a copy of the current
 * font, pen and fill, so later changes do not touch what is already drawn. Ending the document
 * picks the paper from the workstation's settings, which decides how script pages become sheets,
 * and then a destination: a fixed file, a chosen folder, a printer, or a kept PDF when printing is
 * not possible. PDF output goes through one painting routine that renders sheet by sheet. The
 * choices made for one document are cleared once it ends or is cancelled.
 */
#include "pos/shared/printing/qt/QtPrinterSurface.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>
#include <cmath>

namespace pos {

namespace {

// A twip is a twentieth of a point, and 72 points times 20 make 1440 to the inch. One twip is
// therefore about 0.0176 mm.
constexpr double TwipsPerInch = 1440.0;
constexpr double MmPerTwip = 25.4 / TwipsPerInch;
// The shortest receipt cut from a roll, in millimetres.
constexpr double ShortestReceiptMm = 40.0;
const QSizeF A4Mm(210.0, 297.0);
// A setting may hold this text instead of a queue's name; it then means the same as an empty
// setting.
const QString DefaultPrinter = QStringLiteral("<Impresora Predeterminada>");

// Meant for rolls only: whatever is not Roll58 gives 80, so A4 has to be handled before calling
// this.
double rollWidthMm(Paper paper)
{
    return paper == Paper::Roll58 ? 58.0 : 80.0;
}

// The height an A4 sheet leaves for what is printed on it, in twips.
double sheetBody()
{
    // 297 mm are about 16838 twips, less the top and bottom margins that render leaves free.
    return A4Mm.height() / MmPerTwip - 2 * DocumentPages::Margin;
}

// A name a file can take: no folder separators, no characters the common
// file systems refuse, no leading dots.
QString safeName(const QString& text, const QString& fallback)
{
    // Line breaks and runs of spaces become single spaces before the characters are checked.
    QString name = text.simplified();
    // The Unicode option keeps accented letters. "Caja/Corte: 5" becomes "Caja_Corte_ 5".
    name.replace(QRegularExpression(QStringLiteral("[^\\w .,()@#+-]"), QRegularExpression::UseUnicodePropertiesOption), QStringLiteral("_"));
    while (name.startsWith(QLatin1Char('.')))
        name.remove(0, 1);
    // Trimmed again because the cut at 80 characters may fall just after a space. The fallback is
    // returned as given, so it must already be a valid name.
    name = name.left(80).trimmed();
    return name.isEmpty() ? fallback : name;
}

bool isDefaultPrinter(const QString& name)
{
    return name.trimmed().isEmpty() || name.trimmed().compare(DefaultPrinter, Qt::CaseInsensitive) == 0;
}

} // namespace

// Anything unknown, an empty setting included, means the 80 mm roll. The match is exact apart from
// outer spaces and the case of "A4", so "58 mm" gives 80 as well.
Paper paperFromSetting(const QString& value)
{
    const QString v = value.trimmed();
    if (v == QLatin1String("58"))
        return Paper::Roll58;
    if (v.compare(QLatin1String("A4"), Qt::CaseInsensitive) == 0)
        return Paper::A4;
    return Paper::Roll80;
}

QString paperSetting(Paper paper)
{
    switch (paper) {
    case Paper::Roll58: return QStringLiteral("58");
    case Paper::A4: return QStringLiteral("A4");
    case Paper::Roll80: break;
    }
    return QStringLiteral("80");
}

// --- the document ------------------------------------------------------------------

bool DocumentPages::isEmpty() const
{
    // Pages alone do not count: a script that only asked for new pages still leaves an empty
    // document.
    return std::all_of(m_pages.begin(), m_pages.end(), [](const std::vector<Op>& page) { return page.empty(); });
}

void DocumentPages::add(Op op)
{
    // The lowest point of each page sets the length of a receipt and the number of A4 sheets.
    // Corners may come in either order, so the larger y is taken.
    double bottom = std::max(op.a.y(), op.b.y());
    // Text is placed by its baseline, so its descenders reach below a. An ellipse keeps its radii
    // in b: with centre y 1000 and radius 300 the bottom is 1300, which the general rule would
    // miss.
    if (op.kind == Op::Text)
        bottom = op.a.y() + QFontMetricsF(op.font).descent();
    else if (op.kind == Op::Ellipse)
        bottom = op.a.y() + op.b.y();
    m_extent.back() = std::max(m_extent.back(), bottom);
    m_pages.back().push_back(std::move(op));
}

void DocumentPages::newPage()
{
    // m_pages and m_extent must grow together, one extent for each page, as add works on the last
    // entry of both.
    m_pages.emplace_back();
    m_extent.push_back(0.0);
}

void DocumentPages::setPaper(Paper paper)
{
    m_paper = paper;
}

void DocumentPages::clear()
{
    // Leaves one blank page rather than none, because add needs a last page to write to. The paper
    // is kept.
    m_pages.assign(1, {});
    m_extent.assign(1, 0.0);
}

// On a roll each page of the script is one piece of paper; on A4 a page
// longer than a sheet goes on as many sheets as it needs. A sheet is the
// script's page and the distance into it where the sheet begins.
namespace {

struct Sheet
{
    int page = 0;
    double offset = 0;
};

std::vector<Sheet> sheetsOf(Paper paper, const std::vector<double>& extents)
{
    std::vector<Sheet> sheets;
    for (int page = 0; page < int(extents.size()); ++page) {
        if (paper != Paper::A4) {
            sheets.push_back({page, 0});
            continue;
        }
        // With a sheet body of 16000 twips, for instance, an extent of 20000 gives two sheets, at
        // offsets 0 and 16000. The minimum of 1 gives a blank script page a sheet of its own.
        const int count = std::max(1, int(std::ceil(extents[page] / sheetBody())));
        for (int i = 0; i < count; ++i)
            sheets.push_back({page, i * sheetBody()});
    }
    return sheets;
}

} // namespace

int DocumentPages::pageCount() const
{
    // Counts sheets of paper, not script pages; pageSizeMm and render take their page number in
    // this count.
    return int(sheetsOf(m_paper, m_extent).size());
}

QSizeF DocumentPages::pageSizeMm(int page) const
{
    // Has to come first: on A4 the number is a sheet's and may lie beyond m_extent, while on a
    // roll sheets and script pages have the same numbers.
    if (m_paper == Paper::A4)
        return A4Mm;
    // Both margins are added and the length is rounded up to whole millimetres: 3000 twips in all
    // are 52.9 mm and give 53, while 1500 give 27 and are raised to 40.
    const double length = (m_extent.at(page) + 2 * Margin) * MmPerTwip;
    return QSizeF(rollWidthMm(m_paper), std::max(ShortestReceiptMm, std::ceil(length)));
}

void DocumentPages::render(QPainter& painter, int page) const
{
    // A number outside pageCount() throws here, through at().
    const Sheet sheet = sheetsOf(m_paper, m_extent).at(page);
    painter.save();
    // Shifts the script's page up so that the point where this sheet begins lands just below the
    // top margin.
    painter.translate(Margin, Margin - sheet.offset);
    // Keeps the neighbouring sheets' part of the page out of the margins. The clip is set after
    // the shift, so it is in the script's coordinates; an item across the boundary is drawn on
    // both sheets, each showing its own part.
    if (m_paper == Paper::A4)
        painter.setClipRect(QRectF(0, sheet.offset, A4Mm.width() / MmPerTwip - 2 * Margin, sheetBody()));
    for (const Op& op : m_pages.at(sheet.page)) {
        switch (op.kind) {
        case Op::Text:
            painter.setFont(op.font);
            painter.setPen(op.pen);
            painter.drawText(op.a, op.text);
            break;
        case Op::Line:
            painter.setPen(op.pen);
            painter.drawLine(op.a, op.b);
            break;
        case Op::Box:
            painter.setPen(op.pen);
            painter.setBrush(Qt::NoBrush);
            // Corners may be given in any order; normalized() gives the rectangle a positive width
            // and height.
            painter.drawRect(QRectF(op.a, op.b).normalized());
            break;
        case Op::Fill:
            painter.fillRect(QRectF(op.a, op.b).normalized(), op.fill);
            break;
        case Op::Ellipse:
            painter.setPen(op.pen);
            painter.setBrush(Qt::NoBrush);
            painter.drawEllipse(op.a, op.b.x(), op.b.y());
            break;
        }
    }
    // The same painter goes on to the next sheet, so without this the shifts and clips would add
    // up.
    painter.restore();
}

// --- the system's printers ------------------------------------------------------------

PrintSystem::~PrintSystem() = default;

namespace {

// Puts every page of the document on a printer or a PDF file, each page
// on paper of its own size; false when the device refuses to begin or to
// take a page.
bool paintPages(QPagedPaintDevice& device, const DocumentPages& document, double dotsPerInch)
{
    // ExactMatch keeps the receipt's own length instead of snapping to a standard paper size of
    // similar measure.
    const auto pageOf = [&document](int page) {
        return QPageSize(document.pageSizeMm(page), QPageSize::Millimeter, QStringLiteral("Documento"),
                         QPageSize::ExactMatch);
    };
    // Set before the painter begins, since beginning already opens the first page with the size
    // then in force.
    device.setPageSize(pageOf(0));
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    // One unit of the painter is one twip.
    painter.scale(dotsPerInch / TwipsPerInch, dotsPerInch / TwipsPerInch);
    for (int page = 0; page < document.pageCount(); ++page) {
        if (page > 0) {
            // The size applies to the page opened next, so it must be changed before newPage().
            device.setPageSize(pageOf(page));
            if (!device.newPage()) {
                painter.end();
                return false;
            }
        }
        document.render(painter, page);
    }
    // Finishing can fail as well, so its result is part of the answer.
    return painter.end();
}

} // namespace

bool writeDocumentPdf(QIODevice& out, const DocumentPages& document, const QString& title, int orientation)
{
    QPdfWriter writer(&out);
    // At 1440 dots per inch a dot is a twip, so the scale in paintPages comes to 1.
    writer.setResolution(int(TwipsPerInch));
    // The document leaves its own margins in render; margins here would be added to them.
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    // Only 2 means landscape; any other value gives portrait.
    writer.setPageOrientation(orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("Tolvena"));
    return paintPages(writer, document, writer.resolution());
}

// --- the surface -----------------------------------------------------------------------

QtPrinterSurface::QtPrinterSurface(std::unique_ptr<PrintSystem> system, std::function<Workstation()> workstation,
                                   std::function<void(const QString& notice)> notify)
    : m_system(std::move(system)), m_workstation(std::move(workstation)), m_notify(std::move(notify))
{
    // Fixed-pitch letters keep the columns of tickets aligned.
    m_font = QFont(QStringLiteral("DejaVu Sans Mono"), 8);
    // Where the named family is not installed, this steers Qt towards another typewriter face.
    m_font.setStyleHint(QFont::TypeWriter);
    m_pen = QPen(Qt::black);
    // A width of 0 draws the thinnest line the device has, whatever the painter's scale.
    m_pen.setWidth(0);
}

// Has neither print system nor callbacks: send writes to the given file and returns before it
// needs a printer, and notices go nowhere.
QtPrinterSurface::QtPrinterSurface(const QString& pdfFile)
    : QtPrinterSurface(nullptr, {}, {})
{
    m_pdfFile = pdfFile;
}

QtPrinterSurface::~QtPrinterSurface() = default;

// Only builds the path; writePdf creates the folder when a document is first saved there.
QString QtPrinterSurface::documentsFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + QStringLiteral("/Tolvena/Documentos");
}

namespace {

// A file in the folder named by the stem and the moment, never one that
// is there already.
QString freshFile(const QDir& folder, const QString& stem)
{
    // Dots separate the time because some file systems refuse colons in names.
    const QString base = folder.filePath(stem + QLatin1Char(' ')
                                         + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH.mm.ss")));
    QString file = base + QStringLiteral(".pdf");
    // Documents with the same stem saved within one second get " (2)", " (3)" and so on.
    for (int n = 2; QFileInfo::exists(file); ++n)
        file = base + QStringLiteral(" (%1).pdf").arg(n);
    return file;
}

} // namespace

QString QtPrinterSurface::documentFile(const QString& kind, const QString& reference)
{
    // The kind becomes a subfolder here: "Ticket" with reference "15" is saved as Ticket/15 and
    // the moment. folderFile puts both in the file's name instead, as "Ticket 15" and the moment.
    return freshFile(QDir(QDir(documentsFolder()).filePath(safeName(kind, QStringLiteral("Documento")))),
                     safeName(reference, QStringLiteral("sin referencia")));
}

QString QtPrinterSurface::folderFile(const QString& folder, const QString& kind, const QString& reference)
{
    return freshFile(QDir(folder), safeName(kind, QStringLiteral("Documento")) + QLatin1Char(' ')
                                       + safeName(reference, QStringLiteral("sin referencia")));
}

QFont QtPrinterSurface::twipFont() const
{
    QFont font = m_font;
    // The painter's unit is a twip, so the size is given in pixels of one twip: 8 points times 20
    // are 160. A point size would be scaled by the device's resolution on top of that.
    font.setPixelSize(std::max(1, int(std::lround(m_font.pointSizeF() * TwipsPerInch / 72.0))));
    // Hinting would fit letters to a pixel grid and alter their widths between the measuring and
    // the final device.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

void QtPrinterSurface::printLine(const QString& text)
{
    const QFont font = twipFont();
    const QFontMetricsF metrics(font);
    // The cursor marks the top of the line while text is drawn from its baseline, so the ascent is
    // added.
    m_document.add({DocumentPages::Op::Text, QPointF(m_cursor.x(), m_cursor.y() + metrics.ascent()), {}, text, font,
                    m_pen, {}});
    // The next line starts at the left edge, whatever x this one began at. Lines, boxes and
    // ellipses leave the cursor alone.
    m_cursor = QPoint(0, m_cursor.y() + int(metrics.height()));
}

void QtPrinterSurface::drawLine(QPoint from, QPoint to)
{
    m_document.add({DocumentPages::Op::Line, from, to, {}, {}, m_pen, {}});
}

void QtPrinterSurface::drawBox(QPoint corner, QPoint opposite, bool filled)
{
    // A filled box is painted in the fill colour without an outline; an unfilled one takes only
    // the pen.
    m_document.add({filled ? DocumentPages::Op::Fill : DocumentPages::Op::Box, corner, opposite, {}, {}, m_pen, m_fill});
}

void QtPrinterSurface::drawEllipse(QPoint centre, double radiusX, double radiusY)
{
    m_document.add({DocumentPages::Op::Ellipse, centre, QPointF(radiusX, radiusY), {}, {}, m_pen, {}});
}

int QtPrinterSurface::textHeight(const QString& text)
{
    // Measured with the same twip font that printLine uses, so the result is in twips; adding 0.5
    // rounds it to the nearest whole one.
    return int(QFontMetricsF(twipFont()).boundingRect(text).height() + 0.5);
}

void QtPrinterSurface::setForeColor(int rgb)
{
    // Red sits in the lowest byte, then green, then blue: 255 is pure red and 65280 pure green.
    m_pen.setColor(QColor(rgb & 0xff, (rgb >> 8) & 0xff, (rgb >> 16) & 0xff));
}

void QtPrinterSurface::setFillColor(int rgb)
{
    m_fill = QColor(rgb & 0xff, (rgb >> 8) & 0xff, (rgb >> 16) & 0xff);
}

void QtPrinterSurface::setPenWidth(int width)
{
    // Negative widths become 0, the thinnest line.
    m_pen.setWidth(std::max(0, width));
}

void QtPrinterSurface::setPenStyle(int style)
{
    static const Qt::PenStyle styles[] = {Qt::SolidLine,      Qt::DashLine, Qt::DotLine, Qt::DashDotLine,
                                          Qt::DashDotDotLine, Qt::NoPen,    Qt::SolidLine};
    // A number outside the table leaves the current style as it was.
    if (style >= 0 && style < int(std::size(styles)))
        m_pen.setStyle(styles[style]);
}

bool QtPrinterSurface::setFontName(const QString& name)
{
    if (name.trimmed().isEmpty())
        return false;
    // Any name that is not blank is accepted, installed or not; Qt substitutes a family it does
    // not have.
    m_font.setFamily(name);
    return true;
}

bool QtPrinterSurface::setFontSize(double points)
{
    // Written as a negation so that NaN is refused too. A refused size leaves the font unchanged.
    if (!(points > 0) || points > 2000)
        return false;
    m_font.setPointSizeF(points);
    return true;
}

void QtPrinterSurface::setCopies(int copies)
{
    // Zero and negative counts are ignored. Like the orientation, font and pen, the count carries
    // over to later documents, as cancelDocument does not reset it.
    if (copies > 0)
        m_copies = copies;
}

void QtPrinterSurface::setOrientation(int orientation)
{
    if (orientation == 1 || orientation == 2)
        m_orientation = orientation;
}

void QtPrinterSurface::newPage()
{
    m_document.newPage();
    m_cursor = QPoint();
}

void QtPrinterSurface::endDocument()
{
    // An empty document goes nowhere and raises no notice. The reset comes after send, which still
    // needs the document's name and chosen destination.
    if (!m_document.isEmpty())
        send();
    cancelDocument();
}

void QtPrinterSurface::cancelDocument()
{
    // Clears what belongs to one document. The last file, last printer and sheet count stay, so
    // they can still be read after the document has ended.
    m_document.clear();
    m_cursor = QPoint();
    m_chosenPrinter.clear();
    m_chosenMissing = false;
    m_chosenFolder.reset();
    m_kind.clear();
    m_reference.clear();
}

QStringList QtPrinterSurface::printers() const
{
    return m_system ? m_system->printers() : QStringList();
}

QString QtPrinterSurface::currentPrinter() const
{
    // A printer chosen for this document goes before the workstation's, which is asked for anew on
    // each call.
    if (!m_chosenPrinter.isEmpty())
        return m_chosenPrinter;
    return m_workstation ? m_workstation().printer : QString();
}

bool QtPrinterSurface::selectPrinter(const QString& name)
{
    // Accepts any name without looking it up; send searches for it when the document ends.
    m_chosenPrinter = name;
    m_chosenMissing = false;
    return true;
}

void QtPrinterSurface::missingPrinter(const QString& name)
{
    m_chosenPrinter = name;
    // Keeps send from taking such a name as a wish for the default printer, so the document is
    // reported instead of coming out elsewhere.
    m_chosenMissing = true;
}

void QtPrinterSurface::nameDocument(const QString& kind, const QString& reference)
{
    m_kind = kind;
    m_reference = reference;
}

QString QtPrinterSurface::documentName() const
{
    if (m_kind.isEmpty())
        return m_reference.isEmpty() ? QStringLiteral("un documento") : m_reference;
    return m_reference.isEmpty() ? m_kind : m_kind + QLatin1Char(' ') + m_reference;
}

void QtPrinterSurface::tell(const QString& notice)
{
    if (m_notify)
        m_notify(notice);
}

bool QtPrinterSurface::writePdf(const QString& file, QString* error) const
{
    // Creates all missing parent folders and also succeeds when they are already there.
    if (!QDir().mkpath(QFileInfo(file).absolutePath())) {
        *error = QStringLiteral("no se pudo crear la carpeta ") + QFileInfo(file).absolutePath();
        return false;
    }
    // Written aside and put in place whole: a program stopped halfway
    // leaves no broken file.
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly)) {
        *error = QStringLiteral("no se pudo escribir el archivo ") + file;
        return false;
    }
    // Files are written in portrait, whatever orientation was set for the printer.
    const bool painted = writeDocumentPdf(out, m_document, documentName(), 1);
    // Without a commit QSaveFile discards its temporary file, so a failed painting leaves an
    // existing file untouched.
    if (!painted || !out.commit()) {
        *error = QStringLiteral("no se pudo escribir el archivo ") + file;
        return false;
    }
    return true;
}

// Tries the destinations in order and returns at the first that settles the document. At most one
// of m_lastFile and m_lastPrinter is set afterwards; both empty means that the document was
// neither printed nor saved.
void QtPrinterSurface::send()
{
    const Workstation station = m_workstation ? m_workstation() : Workstation{};
    // The paper must be set before the sheets are counted, since the count depends on it.
    m_document.setPaper(station.paper);
    m_sentPages = m_document.pageCount();
    m_lastFile.clear();
    m_lastPrinter.clear();
    QString error;
    // A fixed file keeps its name, so each document replaces the one before.
    if (!m_pdfFile.isEmpty()) {
        if (writePdf(m_pdfFile, &error))
            m_lastFile = m_pdfFile;
        else
            tell(QStringLiteral("No se pudo guardar %1 (%2).").arg(documentName(), error));
        return;
    }
    if (m_chosenFolder) {
        // A chosen but empty folder means the documents folder, with its subfolder for each kind.
        const QString file = m_chosenFolder->isEmpty() ? documentFile(m_kind, m_reference)
                                                       : folderFile(*m_chosenFolder, m_kind, m_reference);
        if (writePdf(file, &error)) {
            m_lastFile = file;
            return;
        }
        // The chosen folder failed, so the documents folder is tried. Its error is kept apart
        // because the notice gives both causes.
        const QString kept = documentFile(m_kind, m_reference);
        QString keptError;
        if (!writePdf(kept, &keptError)) {
            tell(QStringLiteral("No se pudo guardar %1 en la carpeta %2 (%3), ni en la carpeta de documentos (%4).")
                     .arg(documentName(), QDir::toNativeSeparators(*m_chosenFolder), error, keptError));
            return;
        }
        m_lastFile = kept;
        tell(QStringLiteral("No se pudo guardar %1 en la carpeta %2 (%3). Se guardó en %4.")
                 .arg(documentName(), QDir::toNativeSeparators(*m_chosenFolder), error,
                      QDir::toNativeSeparators(kept)));
        return;
    }

    // m_system is used directly from here on, so a surface without one has to leave through the
    // branches above.
    const QString wanted = m_chosenPrinter.isEmpty() ? station.printer : m_chosenPrinter;
    const QStringList installed = printers();
    QString printer;
    QString reason;
    // A print system that does not answer leaves a printer set up by name
    // unreached: that document failed. With only the default wanted, the
    // workstation is one without printers, told once.
    const QString unreachable = installed.isEmpty() ? m_system->unreachable() : QString();
    // With the reason set, both printer lookups below are skipped and the document goes straight
    // to the kept file and its notice.
    if (!unreachable.isEmpty() && !isDefaultPrinter(wanted)) {
        reason = unreachable;
    } else if (installed.isEmpty()) {
        // A workstation without printers keeps every document as a file.
        const QString file = documentFile(m_kind, m_reference);
        if (!writePdf(file, &error)) {
            tell(QStringLiteral("No se pudo guardar %1 como archivo PDF (%2).").arg(documentName(), error));
            return;
        }
        m_lastFile = file;
        // The notice comes once in the life of this surface, while later documents are saved
        // silently.
        if (!m_toldNoPrinters) {
            m_toldNoPrinters = true;
            const QString where = QStringLiteral("los tickets, comandas y cortes se guardan como archivos PDF en la "
                                                 "carpeta %1.")
                                      .arg(QDir::toNativeSeparators(documentsFolder()));
            if (unreachable.isEmpty())
                tell(QStringLiteral("No hay ninguna impresora instalada: ") + where);
            else
                tell(QStringLiteral("No hay ninguna impresora disponible (%1): ").arg(unreachable) + where);
        }
        return;
    }
    // The default is looked up for each document, so a change made in the system takes effect with
    // the next one.
    if (reason.isEmpty() && isDefaultPrinter(wanted) && !m_chosenMissing) {
        printer = m_system->defaultPrinter();
        if (printer.isEmpty())
            reason = QStringLiteral("el sistema no tiene una impresora predeterminada");
    } else if (reason.isEmpty()) {
        // Case is ignored, but the system's own spelling is what gets used: "cocina" finds the
        // queue "Cocina" and prints to that name.
        const auto found = std::find_if(installed.begin(), installed.end(), [&wanted](const QString& name) {
            return name.compare(wanted.trimmed(), Qt::CaseInsensitive) == 0;
        });
        if (found == installed.end())
            reason = QStringLiteral("no está instalada");
        else
            printer = *found;
    }
    if (!printer.isEmpty()) {
        if (m_system->print(printer, m_document, m_copies, m_orientation, &error)) {
            m_lastPrinter = printer;
            return;
        }
        // The cause is copied out of error now, because the writePdf below uses the same variable
        // for its own failure.
        reason = error.isEmpty() ? QStringLiteral("la impresora no aceptó el trabajo") : error;
    }
    // When no default printer was found there is no name to show, so the notice says
    // "predeterminada" rather than an empty name.
    const QString shownPrinter = printer.isEmpty() ? (isDefaultPrinter(wanted) ? QStringLiteral("predeterminada") : wanted)
                                                   : printer;
    // Every printing failure ends here: the document is kept as a PDF, and the notice gives the
    // cause and where the file is.
    const QString file = documentFile(m_kind, m_reference);
    if (!writePdf(file, &error)) {
        tell(QStringLiteral("No se pudo imprimir %1 en la impresora \"%2\" (%3), ni guardarlo como archivo PDF (%4).")
                 .arg(documentName(), shownPrinter, reason, error));
        return;
    }
    m_lastFile = file;
    tell(QStringLiteral("No se pudo imprimir %1 en la impresora \"%2\" (%3). Se guardó como archivo PDF en %4; "
                        "puede imprimirlo desde ahí.")
             .arg(documentName(), shownPrinter, reason, QDir::toNativeSeparators(file)));
}

} // namespace pos
