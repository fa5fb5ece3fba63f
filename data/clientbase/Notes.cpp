/*
 * Describes the note table once and shares it with every note object. A note points to its subject
 * through a table name and a key, both required but held as plain values rather than a reference
 * field, so the descriptor binds notes to no particular class.
 */
#include "data/clientbase/Notes.h"

namespace clientbase {

using datacore::plainField;

const datacore::EntityTable& eNotes::table()
{
    static const datacore::EntityTable t = [] {
        datacore::FieldSpec html = plainField(QStringLiteral("HTML"), QStringLiteral("Boolean"));
        // Must be set before the field list below copies html.
        html.defaultValue = 0;
        datacore::EntityTable e;
        e.className = QStringLiteral("eNotes");
        e.tableName = QStringLiteral("eNotes");
        e.recordsNoCommandError = true;
        e.fields = {plainField(QStringLiteral("Color"), QStringLiteral("Long")),
                    plainField(QStringLiteral("FK"), QStringLiteral("Long"), 0, true), html,
                    plainField(QStringLiteral("Tabla"), QStringLiteral("String"), 50, true),
                    plainField(QStringLiteral("Texto"), QStringLiteral("String"), 32000, true)};
        return e;
    }();
    return t;
}

eNotes::eNotes(QObject* parent) : DataObject(table(), parent) {}

} // namespace clientbase
