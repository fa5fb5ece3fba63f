/*
 * Turns names into sound keys, opens recordsets and fills list controls from query results.
 * OpenRecordset gives a recordset that FillList can walk, while FillOptionList runs its own
 * statement on the connection and needs no recordset. Nothing is kept between calls except
 * constant tables. A missing connection, control or recordset ends the routine early, so callers
 * can pass on a null result.
 */
#include "crm/clientdesk/mdlGeneral.h"

#include "framework/db/Connection.h"
#include "framework/db/RecordsetObject.h"
#include "framework/widgets/FieldControls.h"

#include <QComboBox>
#include <QListWidget>

#include <utility>

namespace clientdesk {

// Works in two passes: whole-text replacements first, then one character at a time. "García"
// becomes "garcia", then "gar0ia"; were the accent still there, "ci" would not be found and the c
// would turn into "1".
QString GenAutoID(const QString& text)
{
    // In this order: the accents, then the soft c and g, then the dieresis.
    static const std::pair<QString, QString> replacements[] = {
        {QStringLiteral("á"), QStringLiteral("a")},   {QStringLiteral("é"), QStringLiteral("e")},
        {QStringLiteral("í"), QStringLiteral("i")},   {QStringLiteral("ó"), QStringLiteral("o")},
        {QStringLiteral("ú"), QStringLiteral("u")},   {QStringLiteral("ce"), QStringLiteral("0e")},
        {QStringLiteral("ci"), QStringLiteral("0i")}, {QStringLiteral("ge"), QStringLiteral("je")},
        {QStringLiteral("gi"), QStringLiteral("ji")}, {QStringLiteral("ü"), QStringLiteral("u")},
    };
    // The digits 0, 1 and 2 are kept because the first pass already writes "0" for a soft c. The
    // same digits typed by the person stay too.
    static const QString kept = QStringLiteral("adefgijlmnñoprtuwxy012");
    static const QString asZero = QStringLiteral("sz");
    static const QString asOne = QStringLiteral("kqc");
    static const QString asTwo = QStringLiteral("vb");

    QString folded = text.toLower();
    // Each replacement works on the result of the one before, so the order of the table counts.
    // The h is still present here: in "Chela" the c is not next to the e, and the key is "1ela".
    for (const auto& [from, to] : replacements)
        folded.replace(from, to, Qt::CaseSensitive);
    QString key;
    key.reserve(folded.size());
    for (const QChar c : std::as_const(folded)) {
        // A character found in none of the four sets falls through and is dropped.
        if (kept.contains(c))
            key += c;
        else if (asZero.contains(c))
            key += QLatin1Char('0');
        else if (asOne.contains(c))
            key += QLatin1Char('1');
        else if (asTwo.contains(c))
            key += QLatin1Char('2');
    }
    return key;
}

std::unique_ptr<db::RecordsetObject> OpenRecordset(db::Connection* cnn, const QString& sql)
{
    if (!cnn)
        return nullptr;
    auto rs = std::make_unique<db::RecordsetObject>();
    rs->setCursorLocation(3);
    rs->setActiveConnection(cnn);
    rs->setSource(sql);
    // Being at both ends at once is how a recordset without rows shows itself. The source and
    // connection have to be set before this Open.
    if (!rs->Open() || rs->State() != 1 || (rs->eof() && rs->bof()))
        return nullptr;
    return rs;
}

namespace {

// The row's value at a column as text; a Null, or a column the statement
// does not return (index -1), reads as empty.
QString textAt(const db::Row& row, int column)
{
    if (column < 0 || column >= row.values().size())
        return {};
    const QVariant& value = row.values().at(column);
    return value.isNull() ? QString() : value.toString();
}

} // namespace

void FillOptionList(db::Connection* cnn, widgets::eOptionLstField* field, const QString& sql,
                    const QString& textColumn, const QString& keyColumn, const QString& firstExtraColumn,
                    const QString& secondExtraColumn, bool append)
{
    if (!field)
        return;
    // Comes before the connection check, so without a connection the list still ends up empty
    // unless `append` is set.
    if (!append)
        field->Clear();
    if (!cnn)
        return;
    // Read forward, then hand the options over in one insertion; a statement
    // that fails part way adds none of its rows. The columns are found by
    // name once, on the first row.
    QList<widgets::OptionItem> items;
    int text = -1, key = -1;
    QList<int> extras;
    bool first = true;
    const bool read = cnn->ReadRows(sql, {}, [&](const db::Row& row) {
        if (first) {
            first = false;
            text = row.FieldIndex(textColumn);
            key = row.FieldIndex(keyColumn);
            // An empty name means no extra column. One that is named but not returned is still
            // listed, and adds only its blank.
            for (const QString* extra : {&firstExtraColumn, &secondExtraColumn})
                if (!extra->isEmpty())
                    extras.append(row.FieldIndex(*extra));
        }
        QString shown = textAt(row, text);
        if (!extras.isEmpty()) {
            // Room for two parts, as many as there are extra column names.
            QString parts[2];
            qsizetype length = shown.size();
            // Counts one blank plus the part for each extra: "Ana", "Ruiz" and a Null give 3 + 5 +
            // 1 = 9, the length of "Ana Ruiz " with its last blank.
            for (qsizetype i = 0; i < extras.size(); ++i)
                length += 1 + (parts[i] = textAt(row, extras.at(i))).size();
            shown.reserve(length);
            for (qsizetype i = 0; i < extras.size(); ++i) {
                shown += QLatin1Char(' ');
                shown += parts[i];
            }
        }
        // A key that does not convert to a number is stored as 0.
        items.append({std::move(shown), row.value(key).toInt()});
        return true;
    });
    if (read)
        field->AddItems(std::move(items));
}

namespace {

// Both controls have addItem and count but store an entry's data differently, so that step comes
// in as a function. Rows are taken from the recordset's current position on.
template <typename List>
void fillFromRecordset(List* list, db::RecordsetObject* rs, const QString& keyColumn, const QString& textColumn,
                       void (*setData)(List*, int, const QVariant&))
{
    if (!list || !rs || rs->State() != 1)
        return;
    for (; !rs->eof(); rs->MoveNext()) {
        list->addItem(rs->field(textColumn).asString());
        // Takes the last row as the one just added, so the list must not be one that sorts itself.
        setData(list, list->count() - 1, rs->field(keyColumn).Value());
    }
}

} // namespace

void FillList(QComboBox* list, db::RecordsetObject* rs, const QString& keyColumn, const QString& textColumn)
{
    // The type is named outright because a lambda does not convert to a function pointer while the
    // template argument is being deduced.
    fillFromRecordset<QComboBox>(list, rs, keyColumn, textColumn, [](QComboBox* l, int row, const QVariant& key) {
        // With no role given, setItemData uses Qt::UserRole, the same role the QListWidget version
        // names.
        l->setItemData(row, key);
    });
}

void FillList(QListWidget* list, db::RecordsetObject* rs, const QString& keyColumn, const QString& textColumn)
{
    fillFromRecordset<QListWidget>(list, rs, keyColumn, textColumn,
                                   [](QListWidget* l, int row, const QVariant& key) {
                                       l->item(row)->setData(Qt::UserRole, key);
                                   });
}

} // namespace clientdesk
