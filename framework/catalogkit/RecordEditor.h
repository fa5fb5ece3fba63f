#pragma once

#include "framework/datacore/DataObject.h"
#include "framework/db/Connection.h"

#include <QDialog>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <functional>

namespace catalogkit {

// One field of a record editor: its column, its caption and how it is
// edited. A reference field picks a row of `source` (key Sys_PK, shown by
// `listColumn`, with `codeColumn` before it when given).
struct FieldDef
{
    enum Kind { Text, Number, Money, Flag, Reference };
    QString column;
    QString caption;
    Kind kind = Text;
    QString source;
    QString listColumn = QStringLiteral("Descripcion");
    QString codeColumn;
    // What is said when the field is left empty; empty: it may be.
    QString requiredText;
    // A money field below 0 is asked about before it is stored.
    bool askBelowZero = false;
};

class RecordEditor;

// A command of a record editor beside its fields: a button that works on
// the record shown (its images, its stock limits, ...).
struct EditorCommand
{
    QString name;
    QString caption;
    std::function<void(RecordEditor&)> run;
};

// A record editor described as data: the dialog's object name and caption,
// the entity it edits (its table), the code column (trimmed, required and
// unique without regard to case; none: no code) with the texts of a
// duplicate, the fields, and values every record it stores gets.
struct EditorDef
{
    QString name;
    QString caption;
    std::function<datacore::DataObject*()> create;
    QString codeColumn = QStringLiteral("Codigo");
    QString duplicateText = QStringLiteral("Ya existe un registro con el código indicado.");
    QList<FieldDef> fields;
    QHash<QString, QVariant> fixed;
    QList<EditorCommand> commands;
};

// The catalogue's record editor: a form of one row per field over one
// entity, "&Aceptar" (cmdAceptar) and "&Cancelar" (cmdCancelar). Accepting
// stores the record (a blank code refused with "Indique el código.", a
// code another record holds with the editor's duplicate text, checked
// inside the saving transaction); a failure keeps the form open with its
// reason. saved() says whether the record was stored. The definition's
// commands are a row of buttons above.
class RecordEditor : public QDialog
{
    Q_OBJECT
public:
    RecordEditor(const EditorDef& def, db::Connection* cnn, datacore::DataObject* record, QWidget* parent = nullptr);

    bool saved() const { return m_saved; }
    datacore::DataObject* record() const { return m_record.data(); }
    // Collects and stores; false (having told the person why) when it did not.
    bool save();
    // Required fields filled and number fields readable (a money field
    // below 0 asked about); false after telling why.
    bool checkFields();

private:
    void showRecord();
    QWidget* editorOf(const QString& column) const;

    EditorDef m_def;
    QPointer<db::Connection> m_cnn;
    QPointer<datacore::DataObject> m_record;
    QHash<QString, QWidget*> m_editors;
    bool m_saved = false;
};

} // namespace catalogkit
