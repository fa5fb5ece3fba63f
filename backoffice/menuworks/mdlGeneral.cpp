/*
 * Shared helpers for the catalogue's forms: they fill combo boxes, set up key fields, open
 * recordsets, bring a control's tab forward and copy an address between its box and its record.
 * The two that open recordsets ask library() for the data-access object at each call and keep
 * nothing between calls, so that object has to be set before a form uses them. A null widget,
 * record or recordset makes the helper do nothing, or return an empty value, so forms can call
 * them without testing first.
 */
#include "backoffice/menuworks/mdlGeneral.h"
#include "backoffice/MessageTitle.h"

#include "backoffice/menuworks/Library.h"
#include "framework/core/Vb.h"
#include "framework/db/RecordsetObject.h"
#include "framework/entities/Datakernel.h"
#include "framework/entities/Entities.h"
#include "framework/ui/MessageService.h"
#include "framework/widgets/AddressBox.h"
#include "framework/widgets/AppInfoPanel.h"
#include "framework/widgets/FKField.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QTabWidget>

namespace menuworks {
namespace {

// Null when the library holds no data object or one of another type, so callers test the result
// before asking it for a connection.
datacore::DataRoot* dataRoot()
{
    return qobject_cast<datacore::DataRoot*>(library().dataobjects());
}

} // namespace

void FillListFromArray(QComboBox* list, const QList<datacore::ItemConst>& items)
{
    if (!list)
        return;
    list->clear();
    for (const datacore::ItemConst& item : items)
        list->addItem(item.Value, item.ID);
}

void SetupFKField(widgets::eFKField* field, const QString& FKField, const QString& CKField,
                  const QString& ListField, db::RecordsetObject* RSource, const QString& ListFieldName)
{
    if (!field)
        return;
    field->setFKField(FKField);
    field->setCKField(CKField);
    field->setListField(ListField);
    field->setRSource(RSource);
    field->setListFieldName(ListFieldName);
}

// Reading runs forward to the end and never rewinds: a caller that needs the rows again has to
// reposition the recordset itself.
void FillListFromRecordset(QComboBox* list, db::RecordsetObject* rs, const QString& textField,
                           const QString& dataField)
{
    if (!list)
        return;
    // Cleared before the recordset is tested, so an unusable recordset also removes the entries of
    // an earlier fill.
    list->clear();
    if (!rs || rs->State() != 1)
        return;
    // Counting from 0 matches the entry just appended only because the list was emptied above;
    // without that the data would land on older entries.
    int n = 0;
    for (; !rs->eof(); rs->MoveNext()) {
        list->addItem(rs->field(textField).asString());
        list->setItemData(n, rs->field(dataField).Value());
        ++n;
    }
}

// Both arguments are ignored, so the panel shows "Menuworks.dll" on every platform.
QString LibraryExtension(const QString&, const QString&)
{
    return QStringLiteral(".dll");
}

LibraryVersion libraryVersion()
{
    return {MENUWORKS_VERSION_MAJOR, MENUWORKS_VERSION_MINOR, MENUWORKS_REVISION};
}

QString VersionText(const LibraryVersion& version)
{
    return QStringLiteral("%1.%2.0.%3").arg(version.major).arg(version.minor).arg(version.revision);
}

void FillAppInfo(widgets::AppInfoPanel* panel, const LibraryVersion& version)
{
    if (!panel)
        return;
    panel->setNombre(QStringLiteral("Menuworks") + LibraryExtension());
    panel->setUbicacion(QCoreApplication::applicationDirPath());
    panel->setVersion(VersionText(version));
}

// Fails silently, unlike OpenRecordset: a caller that gets nullptr has to tell the person itself.
// It needs the data object to be an entities::Datakernel, since that type creates and opens the
// recordset.
std::unique_ptr<db::RecordsetObject> NewRecordset(const QString& sql)
{
    auto* root = qobject_cast<entities::Datakernel*>(library().dataobjects());
    if (!root)
        return nullptr;
    std::unique_ptr<db::RecordsetObject> rs(root->CreateRecordset());
    rs->setSource(sql);
    if (!root->OpenRecordset(rs.get(), root->ADOCnn()))
        return nullptr;
    return rs;
}

std::unique_ptr<db::RecordsetObject> OpenRecordset(const QString& sql)
{
    datacore::DataRoot* root = dataRoot();
    db::Connection* cnn = root ? root->ADOCnn() : nullptr;
    auto rs = std::make_unique<db::RecordsetObject>();
    rs->setActiveConnection(cnn);
    rs->setCursorLocation(3);
    rs->setSource(sql);
    if (!rs->Open()) {
        // Without a connection there is no error to read, so a failed open is reported as number 0
        // with the fixed text about the missing connection.
        const int number = cnn ? cnn->lastErrorNumber() : 0;
        const QString text = cnn ? cnn->lastErrorText() : QStringLiteral("No hay conexión con la base de datos.");
        ui::msgBox(nullptr,
                   QStringLiteral("Error %1 (%2) in procedure OpenRecordset of Módulo mdlGeneral").arg(number).arg(text),
                   ui::Icon::Warning, ui::Buttons::Ok, backoffice::kMessageTitle);
        return nullptr;
    }
    // The statement ran but left no open recordset; no message is shown, so nullptr alone does not
    // tell a caller that something failed.
    if (rs->State() != 1)
        return nullptr;
    return rs;
}

void FocusTabOfControl(QWidget* control, QTabWidget* tabs)
{
    if (!control || !tabs || control->objectName().isEmpty())
        return;
    // The search is by object name and takes the first match inside the tab control, so names must
    // be unique across its pages. A control outside the tab control gives no match and the current
    // page stays.
    QWidget* found = tabs->findChild<QWidget*>(control->objectName());
    if (!found)
        return;
    // A control that lies on no page would never show: one pass at most.
    for (int tried = 0; tried < tabs->count(); ++tried) {
        QWidget* page = tabs->currentWidget();
        if (page && page->isAncestorOf(found)) {
            found->setFocus();
            return;
        }
        // Steps on and wraps from the last page to the first: with three pages and page 1 in
        // front, the order tried is 1, 2, 0. If no page holds the control, the last step lands on
        // the starting page again.
        tabs->setCurrentIndex(tabs->currentIndex() == tabs->count() - 1 ? 0 : tabs->currentIndex() + 1);
    }
}

QVariant FieldValueOrEmpty(db::RecordsetObject* rs, const QString& field)
{
    if (!rs || rs->State() != 1 || !rs->rows().hasRow())
        return {};
    const QVariant value = rs->field(field).Value();
    return vb::IsNull(value) ? QVariant() : value;
}

// Only the record in memory changes; saving it is left to the caller. The fields must match those
// of WriteAddressFields, or a value shown in the box would not be carried back.
void ReadAddressFields(widgets::eDir* box, entities::Domicilio* record)
{
    if (!box || !record)
        return;
    record->set(QStringLiteral("Colonia"), box->Colonia());
    record->set(QStringLiteral("Direccion"), box->Direccion());
    record->setReferenceKey(QStringLiteral("ICiudad"), box->Ciudad());
    record->set(QStringLiteral("Notas"), box->Notas());
    record->set(QStringLiteral("CodPos"), box->CodPos());
    record->set(QStringLiteral("Telefonos"), box->Telefonos());
}

void WriteAddressFields(entities::Domicilio* record, widgets::eDir* box)
{
    if (!box || !record)
        return;
    box->setColonia(record->text(QStringLiteral("Colonia")));
    box->setDireccion(record->text(QStringLiteral("Direccion")));
    box->setCiudad(record->referenceKey(QStringLiteral("ICiudad")));
    box->setNotas(record->text(QStringLiteral("Notas")));
    box->setCodPos(record->text(QStringLiteral("CodPos")));
    box->setTelefonos(record->text(QStringLiteral("Telefonos")));
}

} // namespace menuworks
