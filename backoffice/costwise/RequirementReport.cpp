/*
 * Turns the materials of an explosion into one HTML table, a heading row and then a row per
 * material in list order. requirementPage builds the page as a string: texts pass through asTyped,
 * figures through number, and CeldaHTML wraps each in a cell.
 */
#include "backoffice/costwise/RequirementReport.h"

#include "framework/core/Vb.h"

#include <QStringList>

namespace costwise {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kRight = QStringLiteral("<p align='right'>");
const QString kRightEnd = QStringLiteral("</p>");

// A text as typed, in HTML.
QString asTyped(const QString& text)
{
    QString html = text;
    // The ampersand goes first; later it would also hit the entities just made and turn &lt; into
    // &amp;lt;.
    html.replace(QLatin1Char('&'), QStringLiteral("&amp;"));
    html.replace(QLatin1Char('<'), QStringLiteral("&lt;"));
    html.replace(QLatin1Char('>'), QStringLiteral("&gt;"));
    return html;
}

// A number in its shortest form, or with a mask ("#.00"), in the locale's
// decimal separator.
QString number(const QVariant& value, const QLocale& locale, const QString& mask = {})
{
    // Every point is replaced, so a mask must not use one for anything but the decimals.
    return vb::Format(value, mask).replace(QLatin1Char('.'), locale.decimalPoint());
}

} // namespace

// The value goes in as it is, so the caller escapes free text first.
QString CeldaHTML(const QString& value, const QString& prefix, const QString& suffix)
{
    return QStringLiteral("<td>") + kCrLf + prefix + value + suffix + kCrLf + QStringLiteral("</td>") + kCrLf;
}

QString requirementPage(const Materials& materials, const QLocale& locale)
{
    QString page = QStringLiteral("<html>") + kCrLf + QStringLiteral("<Table border='1'>") + kCrLf
                   + QStringLiteral("<tr>") + kCrLf;
    // The headings must keep the order of the cells written in the loop below.
    for (const char* header : {"Codigo", "Descripcion", "Unidad", "Requerimiento", "Disponibilidad", "Diferencia",
                               "Costo unitario", "Costo diferencia", "Disponibilidad total"})
        page += CeldaHTML(QLatin1String(header), QStringLiteral("<b>"), QStringLiteral("</b>"));
    page += QStringLiteral("</tr>") + kCrLf;
    const QString money = QStringLiteral("#.00");
    for (const std::unique_ptr<cMat>& m : materials) {
        // Negative means a shortage in the chosen warehouse: 5 held against 8 needed gives -3, and
        // at a last cost of 2.50 a cost difference of -7.50.
        const double difference = m->Disponible - m->Requerimiento;
        page += QStringLiteral("<tr>") + kCrLf;
        page += CeldaHTML(asTyped(m->Codigo));
        page += CeldaHTML(asTyped(m->Descripcion));
        page += CeldaHTML(asTyped(m->Unidad));
        page += CeldaHTML(number(m->Requerimiento, locale), kRight, kRightEnd);
        page += CeldaHTML(number(m->Disponible, locale), kRight, kRightEnd);
        page += CeldaHTML(number(difference, locale), kRight, kRightEnd);
        page += CeldaHTML(number(QVariant::fromValue(m->UltimoCosto), locale, money), kRight, kRightEnd);
        page += CeldaHTML(number(QVariant::fromValue(m->UltimoCosto * difference), locale, money), kRight, kRightEnd);
        page += CeldaHTML(number(m->DisponibleTotal, locale), kRight, kRightEnd);
        page += QStringLiteral("</tr>") + kCrLf;
    }
    return page + QStringLiteral("</Table>") + kCrLf + QStringLiteral("</html>") + kCrLf;
}

} // namespace costwise
