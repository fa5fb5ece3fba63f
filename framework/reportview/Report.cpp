/*
 * Loads a report definition from XML, fills its HTML bands with database rows and parameters, and
 * prints the result or saves it as a PDF. LoadText checks the whole definition, and Generate
 * relies on that when it looks up names. Generate reads every data set into memory first and only
 * then fills the bands in order, so a band can use fields of any set. The finished HTML goes into
 * a QTextDocument owned by the ReportDocument, which no longer needs the definition or the
 * database.
 */
#include "framework/reportview/Report.h"

#include "framework/core/Currency.h"
#include "framework/db/Connection.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QPageSize>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTextDocument>
#include <QXmlStreamReader>

namespace reportview {

// --- definition -----------------------------------------------------------------

ReportDefinition::ReportDefinition(QObject* parent) : QObject(parent) {}

ReportDefinition::~ReportDefinition() = default;

// Deletes the parameter and connection objects, so pointers obtained from Parameter() or
// connection() are invalid after a reload or a failed load. The error text is kept.
void ReportDefinition::clear()
{
    qDeleteAll(m_parameters);
    qDeleteAll(m_connections);
    m_parameters.clear();
    m_connections.clear();
    m_dataSets.clear();
    m_bands.clear();
    m_title.clear();
}

// A failed load leaves an empty definition, never a partly filled one. The error is set after
// clearing, and the false result lets callers write `return fail(...)`.
bool ReportDefinition::fail(const QString& error)
{
    clear();
    m_error = error;
    return false;
}

bool ReportDefinition::Load(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("No se puede leer el reporte %1: %2").arg(path, file.errorString()));
    return LoadText(QString::fromUtf8(file.readAll()));
}

bool ReportDefinition::LoadText(const QString& text)
{
    clear();
    m_error.clear();
    QXmlStreamReader xml(text);
    if (!xml.readNextStartElement() || xml.name() != QLatin1String("report"))
        return fail(QStringLiteral("El archivo no es un reporte."));
    m_title = xml.attributes().value(QLatin1String("title")).toString();
    while (xml.readNextStartElement()) {
        const auto attributes = xml.attributes();
        const QString name = attributes.value(QLatin1String("name")).toString().trimmed();
        // This is a view of the reader's current name, so the branches compare it before they read
        // on.
        const QStringView element = xml.name();
        if (element == QLatin1String("parameter")) {
            const QString value = xml.readElementText();
            // The lookup runs before the new parameter is added, so a hit means a repeated name,
            // in any letter case.
            if (name.isEmpty() || Parameter(name))
                return fail(QStringLiteral("Parámetro sin nombre o repetido: '%1'").arg(name));
            m_parameters << new ReportParameter(name, value, this);
        } else if (element == QLatin1String("connection")) {
            const QString connectionText = xml.readElementText().trimmed();
            if (name.isEmpty() || connection(name))
                return fail(QStringLiteral("Conexión sin nombre o repetida: '%1'").arg(name));
            m_connections << new ReportConnection(name, connectionText, this);
        } else if (element == QLatin1String("dataset")) {
            DataSet set;
            set.name = name;
            set.connection = attributes.value(QLatin1String("connection")).toString().trimmed();
            const QString bound = attributes.value(QLatin1String("parameters")).toString();
            // The order of this list is the order in which the values are bound to the query.
            // Empty entries are dropped, so "a,,b" gives a and b.
            for (const QString& parameter : bound.split(QLatin1Char(','), Qt::SkipEmptyParts))
                set.parameters << parameter.trimmed();
            set.sql = xml.readElementText().trimmed();
            // The names a set refers to are not checked yet, because its connection or parameters
            // may come later in the file.
            m_dataSets << set;
        } else if (element == QLatin1String("band")) {
            Band band;
            band.dataSet = attributes.value(QLatin1String("dataset")).toString().trimmed();
            band.html = xml.readElementText();
            m_bands << band;
        } else {
            return fail(QStringLiteral("Elemento desconocido en el reporte: <%1>").arg(element.toString()));
        }
    }
    // readNextStartElement returns false both at the end of the report and on an XML error, so the
    // loop ends the same way for either and the difference is settled here.
    if (xml.hasError())
        return fail(QStringLiteral("Reporte mal formado (línea %1): %2").arg(xml.lineNumber()).arg(xml.errorString()));

    // What the data sets name must exist, so a fault shows at load.
    QStringList names;
    for (const DataSet& set : std::as_const(m_dataSets)) {
        if (set.name.isEmpty() || names.contains(set.name, Qt::CaseInsensitive))
            return fail(QStringLiteral("Conjunto de datos sin nombre o repetido: '%1'").arg(set.name));
        names << set.name;
        if (!connection(set.connection))
            return fail(QStringLiteral("El conjunto '%1' usa la conexión desconocida '%2'").arg(set.name, set.connection));
        for (const QString& parameter : set.parameters) {
            if (!Parameter(parameter))
                return fail(QStringLiteral("El conjunto '%1' usa el parámetro desconocido '%2'").arg(set.name, parameter));
        }
    }
    for (const Band& band : std::as_const(m_bands)) {
        // A band without a data set is valid; it is printed once.
        if (!band.dataSet.isEmpty() && !names.contains(band.dataSet, Qt::CaseInsensitive))
            return fail(QStringLiteral("Una banda usa el conjunto desconocido '%1'").arg(band.dataSet));
    }
    return true;
}

ReportParameter* ReportDefinition::Parameter(const QString& name) const
{
    // Names match without regard to case; nullptr means there is no such parameter.
    for (ReportParameter* parameter : m_parameters) {
        if (parameter->Name().compare(name, Qt::CaseInsensitive) == 0)
            return parameter;
    }
    return nullptr;
}

ReportConnection* ReportDefinition::connection(const QString& name) const
{
    for (ReportConnection* connection : m_connections) {
        if (connection->Name().compare(name, Qt::CaseInsensitive) == 0)
            return connection;
    }
    return nullptr;
}

// --- document -------------------------------------------------------------------

ReportDocument::ReportDocument(std::unique_ptr<QTextDocument> document, QString title, QObject* parent)
    : QObject(parent), m_document(std::move(document)), m_title(std::move(title))
{
}

ReportDocument::~ReportDocument() = default;

QString ReportDocument::toPlainText() const
{
    return m_document->toPlainText();
}

void ReportDocument::print(QPagedPaintDevice& device) const
{
    m_document->print(&device);
}

// The output is a PDF whatever extension the file name has. False means that nothing was saved
// under that name.
bool ReportDocument::SaveToXPRFile(const QString& fileName) const
{
    if (fileName.trimmed().isEmpty())
        return false;
    // Written beside the target and moved into place, so a failed save
    // never leaves half a file under the name asked for.
    const QString partial = fileName + QStringLiteral(".part");
    {
        // The inner block destroys the writer before the file is examined, so the PDF is finished
        // and closed when its size is read and it is renamed.
        QPdfWriter writer(partial);
        writer.setTitle(m_title);
        writer.setPageSize(QPageSize(QPageSize::Letter));
        writer.setResolution(300);
        m_document->print(&writer);
    }
    QFile written(partial);
    // Printing returns no result, so a missing or empty file is how a failed write is noticed.
    if (!written.exists() || written.size() == 0) {
        written.remove();
        return false;
    }
    // QFile::rename does not replace an existing file, so an earlier one has to go first.
    QFile::remove(fileName);
    if (!written.rename(fileName)) {
        written.remove();
        return false;
    }
    return true;
}

// --- generator ------------------------------------------------------------------

namespace {

// The rows of one data set held in memory. The column names are taken from the first row, so a set
// without rows has no columns either.
struct Rows
{
    QStringList columns;
    QList<QVariantList> rows;

    int column(const QString& name) const
    {
        for (int i = 0; i < columns.size(); ++i) {
            if (columns.at(i).compare(name, Qt::CaseInsensitive) == 0)
                return i;
        }
        return -1;
    }
};

// Turns a value into the text shown in the report; null gives an empty string.
QString text(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return {};
    // Currency is a custom type whose id is assigned at run time, so it cannot be a case label in
    // the switch below.
    if (value.metaType() == QMetaType::fromType<Currency>())
        return value.value<Currency>().toString(2);
    switch (value.typeId()) {
    case QMetaType::QDateTime: {
        const QDateTime at = value.toDateTime();
        // A time of exactly midnight is taken as a date alone: 18/12/2026 00:00 prints as
        // 18/12/2026, while 14:05 on that day prints as 18/12/2026 14:05.
        return at.time() == QTime(0, 0) ? at.date().toString(QStringLiteral("dd/MM/yyyy"))
                                        : at.toString(QStringLiteral("dd/MM/yyyy HH:mm"));
    }
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::Double:
        return QString::number(value.toDouble(), 'f', 2);
    default:
        return value.toString();
    }
}

} // namespace

std::unique_ptr<ReportDocument> ReportGenerator::Generate(const ReportDefinition& definition, bool noDialogs)
{
    Q_UNUSED(noDialogs)
    m_error.clear();
    QHash<QString, Rows> sets;  // by lower-case name
    for (const ReportDefinition::DataSet& set : definition.dataSets()) {
        ReportConnection* link = definition.connection(set.connection);
        db::Connection* connection = link ? link->Connection() : nullptr;
        if (!connection || !connection->isOpen()) {
            m_error = QStringLiteral("La conexión '%1' del reporte no está disponible.").arg(set.connection);
            return nullptr;
        }
        QVariantList values;
        // The pointer is used without a check because LoadText refuses a set that names an unknown
        // parameter. The value is read now, so one changed after loading takes effect.
        for (const QString& name : set.parameters)
            values << definition.Parameter(name)->Value;
        Rows rows;
        const bool read = connection->ReadRows(set.sql, values, [&](const db::Row& row) {
            if (rows.columns.isEmpty()) {
                for (int i = 0; i < row.FieldCount(); ++i)
                    rows.columns << row.FieldName(i);
            }
            rows.rows << row.values();
            return true;
        });
        if (!read) {
            m_error = QStringLiteral("Error en el conjunto '%1': %2").arg(set.name, connection->lastErrorText());
            return nullptr;
        }
        // Keyed in lower case because bands and fields may write the set name in any case; lookups
        // must lower it too.
        sets.insert(set.name.toLower(), rows);
    }

    // `{param:Desde}` fills group 1, and `{ventas.Total}` fills groups 2 and 3. Other braces, such
    // as a style rule `{color:red}`, do not match and stay in the HTML.
    static const QRegularExpression field(
        QStringLiteral("\\{(?:param:([A-Za-z_][A-Za-z0-9_]*)|([A-Za-z_][A-Za-z0-9_]*)\\.([A-Za-z_][A-Za-z0-9_]*))\\}"));
    // Fills one band; `current` gives the row of a set (the band's own set
    // at its row, any other set at its first row).
    const auto fill = [&](const QString& html, const QString& bandSet, int bandRow, QString* out) {
        // Marks the end of the previous field, so the HTML between two fields is copied as it
        // stands.
        qsizetype last = 0;
        for (auto match = field.globalMatch(html); match.hasNext();) {
            const QRegularExpressionMatch m = match.next();
            out->append(QStringView(html).mid(last, m.capturedStart() - last));
            last = m.capturedEnd();
            QVariant value;
            if (m.capturedLength(1) > 0) {
                const ReportParameter* parameter = definition.Parameter(m.captured(1));
                if (!parameter) {
                    m_error = QStringLiteral("Parámetro desconocido: %1").arg(m.captured(1));
                    return false;
                }
                value = parameter->Value;
            } else {
                const QString setName = m.captured(2).toLower();
                const auto found = sets.constFind(setName);
                if (found == sets.constEnd()) {
                    m_error = QStringLiteral("Conjunto de datos desconocido: %1").arg(m.captured(2));
                    return false;
                }
                const Rows& rows = *found;
                const int row = setName == bandSet ? bandRow : 0;
                // A set without rows leaves the value empty and the field prints blank. Its column
                // name is not checked then, since no columns are known.
                if (row < rows.rows.size()) {
                    const int column = rows.column(m.captured(3));
                    if (column < 0) {
                        m_error = QStringLiteral("Campo desconocido: %1.%2").arg(m.captured(2), m.captured(3));
                        return false;
                    }
                    value = rows.rows.at(row).value(column);
                }
            }
            // Only the value is escaped: a customer named "A<B" prints as written, while the
            // band's own markup keeps working.
            out->append(text(value).toHtmlEscaped());
        }
        out->append(QStringView(html).mid(last));
        return true;
    };

    QString html;
    for (const ReportDefinition::Band& band : definition.bands()) {
        const QString setName = band.dataSet.toLower();
        // A band without a set is filled once. A band with a set is filled once per row, so three
        // rows repeat it three times and an empty set leaves it out.
        const int count = setName.isEmpty() ? 1 : int(sets.value(setName).rows.size());
        for (int row = 0; row < count; ++row) {
            // `fill` has already set the error text, and the HTML gathered so far is dropped.
            if (!fill(band.html, setName, row, &html))
                return nullptr;
        }
    }
    auto document = std::make_unique<QTextDocument>();
    document->setMetaInformation(QTextDocument::DocumentTitle, definition.title());
    document->setHtml(html);
    return std::make_unique<ReportDocument>(std::move(document), definition.title());
}

} // namespace reportview
