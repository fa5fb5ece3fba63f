#pragma once

#include "framework/datacore/DataRoot.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <memory>

class QComboBox;
class QTabWidget;
class QWidget;

namespace db { class RecordsetObject; }
namespace entities { class Domicilio; }
namespace widgets {
class AppInfoPanel;
class eDir;
class eFKField;
}

// The routines the catalogue's forms share. Those that reach the database
// work on the catalogue object the entry class keeps (its Dataobjects).
namespace menuworks {

// The library's version, shown by the application-information panel.
struct LibraryVersion
{
    int major = 0;
    int minor = 0;
    int revision = 0;
};
// This library's own: the suite's version and the revision it was built at.
LibraryVersion libraryVersion();

// Empties the list, then one entry per item: the item's Value as text, its
// ID as data.
void FillListFromArray(QComboBox* list, const QList<datacore::ItemConst>& items);
// Sets the field's FKField, CKField, ListField, RSource and ListFieldName, in that order.
void SetupFKField(widgets::eFKField* field, const QString& FKField, const QString& CKField,
                  const QString& ListField, db::RecordsetObject* RSource, const QString& ListFieldName);
// Empties the list, then one entry per row from the current one: the text
// field as text, the data field as the entry's data. No recordset leaves it empty.
void FillListFromRecordset(QComboBox* list, db::RecordsetObject* rs, const QString& textField,
                           const QString& dataField);
// Name (the library's base name and LibraryExtension), folder and version
// ("3.1.0.45" for 3.1 revision 45).
void FillAppInfo(widgets::AppInfoPanel* panel, const LibraryVersion& version = libraryVersion());
QString VersionText(const LibraryVersion& version);
QString LibraryExtension(const QString& = {}, const QString& = {});
// A recordset of the data-access object opened on its connection; nullptr
// when it does not open.
std::unique_ptr<db::RecordsetObject> NewRecordset(const QString& sql);
// A recordset opened on the data-access object's connection; nullptr when
// the statement returns no rows, and also (after telling the person) when
// it fails.
std::unique_ptr<db::RecordsetObject> OpenRecordset(const QString& sql);
// Brings to the front the page of the tab control that holds the control
// and gives it the focus; the pages are tried once each at most.
void FocusTabOfControl(QWidget* control, QTabWidget* tabs);
// The field's value, or Empty (never Null) when it is NULL or missing.
QVariant FieldValueOrEmpty(db::RecordsetObject* rs, const QString& field);
// The address box into the address record, and back.
void ReadAddressFields(widgets::eDir* box, entities::Domicilio* record);
void WriteAddressFields(entities::Domicilio* record, widgets::eDir* box);

} // namespace menuworks
