#pragma once

#include <QString>

#include <memory>

class QComboBox;
class QListWidget;

namespace db {
class Connection;
class RecordsetObject;
} // namespace db
namespace widgets { class eOptionLstField; }

// The routines the customer dialogs share. None of them reports an error:
// a failing query gives no recordset and fills nothing.
namespace clientdesk {

// The phonetic search key of a name: written forms that sound alike in
// Spanish give the same key ("Vázquez" and "Vasques" both "2a01ue0").
// Lower case; accents dropped; "ce", "ci" as "0e", "0i" and "ge", "gi" as
// "je", "ji" (before the dieresis goes, so "güe" keeps its g); then "s", "z"
// become "0", "k", "q", "c" "1", "v", "b" "2"; "h", blanks, the digits 3 to 9,
// punctuation and any other sign are dropped. Repeated letters stay.
QString GenAutoID(const QString& text);

// The rows of the statement, on the first one; nullptr when the statement
// fails or returns no row (the two are not told apart).
std::unique_ptr<db::RecordsetObject> OpenRecordset(db::Connection* cnn, const QString& sql);

// Fills the option list with one option per row of the statement: the text
// column's value (Null reads as empty), then, for each extra column named, a
// blank and its value (Null adds nothing but the blank), carrying the key
// column's value. Unless `append`, the list is emptied first; a failing
// statement adds nothing.
void FillOptionList(db::Connection* cnn, widgets::eOptionLstField* field, const QString& sql,
                    const QString& textColumn, const QString& keyColumn, const QString& firstExtraColumn,
                    const QString& secondExtraColumn, bool append);

// Adds to the list one entry per row from the recordset's current one to its
// end: the text column's value, with the key column's value as its data. The
// list is not emptied first and the recordset is left at its end; no
// recordset, or a closed one, adds nothing.
void FillList(QComboBox* list, db::RecordsetObject* rs, const QString& keyColumn, const QString& textColumn);
void FillList(QListWidget* list, db::RecordsetObject* rs, const QString& keyColumn, const QString& textColumn);

} // namespace clientdesk
