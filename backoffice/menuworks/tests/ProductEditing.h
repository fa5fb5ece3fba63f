#pragma once

#include "backoffice/menuworks/cTolvenaCat.h"
#include "controls/fingerkit/mesa/AutoCodigo.h"
#include "framework/catalogkit/Catalogkit.h"
#include "framework/core/ObjectFactory.h"
#include "framework/entities/Datakernel.h"
#include "framework/gatekeep/UserManager.h"
#include "framework/testing/RestaurantDatabaseTest.h"
#include "framework/testing/ScriptedDialogs.h"
#include "framework/testing/ScriptedMessages.h"
#include "framework/testing/TemporaryFolders.h"

#include <QString>

#include <memory>

class QDialog;
class QWidget;

namespace menuworks_test {

// The catalogue entry class as the back-office host sets it up: the
// framework's data-access and catalogue objects, the automatic codes, the
// real product editors, and "admin" logged in. The editors are reached only
// through the entry class and their widgets.
class ProductEditorDbTest : public testing_support::RestaurantDatabaseTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // An application setting, as the catalogue's configuration stores it.
    void setSetting(const QString& key, const QVariant& value);

    testing_support::TemporaryFolders folders;
    entities::Datakernel root;
    gatekeep::UserManager users;
    catalogkit::Catalogkit catalogue;
    fingerkit::mesa::AutoCodigo codes;
    core::ObjectFactory forms;
    std::unique_ptr<menuworks::cTolvenaCat> cat;
};

// What a person does in an editor: each by the control's object name.
QWidget* widget(QDialog& d, const QString& name);
// Replaces the text of a text box (or of a number field's box) by typing.
void type(QDialog& d, const QString& name, const QString& text);
// Picks the row of a reference field or the entry of an option list whose
// value is `key` (none: the empty entry).
void pick(QDialog& d, const QString& name, qint64 key);
void tap(QDialog& d, const QString& name);
// What a control shows: a text box's or number field's text, a reference
// field's or option list's chosen text.
QString shown(QDialog& d, const QString& name);
// The value a reference field or option list holds.
qint64 chosen(QDialog& d, const QString& name);
bool checked(QDialog& d, const QString& name);
// Brings the editor's tab of that caption to the front, as tapping it does.
void showTab(QDialog& d, const QString& caption);
// Taps the line of a list (the production centres) that shows `text`.
void tapLine(QDialog& d, const QString& list, const QString& text);
// Whether the line of a list that shows `text` is ticked.
bool ticked(QDialog& d, const QString& list, const QString& text);
// Fills a new raw material: line MP (1), currency 1, last cost 5; its tax
// is the workstation's.
void fillNewRawMaterial(QDialog& d, const QString& code, const QString& description);
// Taps "Cancelar" as a person who means it: the question before changes
// are dropped is answered Yes; what the dialog gave.
int cancel(QDialog& d);
// The question "Cancelar" asks before it drops an editor's changes.
inline const QString kDropQuestion = QStringLiteral("¿Desea cerrar sin guardar los cambios?");

} // namespace menuworks_test
