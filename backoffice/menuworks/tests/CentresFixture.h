#pragma once

#include "backoffice/menuworks/cTolvenaCat.h"
#include "framework/catalogkit/Catalogkit.h"
#include "framework/core/ObjectFactory.h"
#include "framework/entities/Datakernel.h"
#include "framework/gatekeep/UserManager.h"
#include "framework/testing/RestaurantDatabaseTest.h"
#include "framework/testing/ScriptedDialogs.h"
#include "framework/testing/TemporaryFolders.h"

#include <QStringList>

#include <memory>
#include <ostream>

// Texts as texts in the failures of these tests.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

class QDialog;
class QLineEdit;
class QWidget;
class QListWidget;
class QListWidgetItem;
class QTreeWidget;
class QTreeWidgetItem;

namespace centres_test {

// The catalogue library as the back-office host sets it up: the real
// catalogue object on the restaurant's database, the centres and routing
// dialogs registered under their names, the administrator logged in. The
// workstation has the printers `installedPrinters` names.
class CentresDbTest : public testing_support::RestaurantDatabaseTest
{
protected:
    void SetUp() override;

    QStringList installedPrinters;
    testing_support::TemporaryFolders folders;
    entities::Datakernel root;
    gatekeep::UserManager users;
    catalogkit::Catalogkit catalogue;
    core::ObjectFactory forms;
    std::unique_ptr<menuworks::cTolvenaCat> cat;
};

// What a person does on a dialog.
void tap(QDialog& d, const char* button);
// Taps the row of the list or list view whose text is `text`; false when
// there is none.
bool tapRow(QListWidget* list, const QString& text);
bool tapRow(QTreeWidget* list, const QString& text);
// Taps the row, then its box (the space bar toggles the tick of the row
// with the focus).
bool toggleTick(QTreeWidget* list, const QString& text);
// Types the text with the keys, any letter of it; clearAndType first
// empties the box.
void typeText(QWidget* box, const QString& text);
void clearAndType(QLineEdit* box, const QString& text);
// Closes the window by its close box.
void closeBox(QDialog& d);

// The rows of a list as shown, and which of them are ticked.
QStringList rows(const QListWidget* list);
QStringList rows(const QTreeWidget* list);
QStringList ticked(const QTreeWidget* list);

// The catalogue's record editor: types the texts into the boxes of the
// columns, sets the flags and confirms.
ScriptedDialogs::Handler fillEditor(QList<QPair<QString, QString>> texts, QList<QPair<QString, bool>> flags = {});
int cancelEditor(QDialog& d);

} // namespace centres_test
