/*
 * Builds each dialog on the stack, runs it through ui::runDialog and turns its outcome into a
 * return value where there is one, so no dialog outlives its call. The exception is the text
 * entry, created once with the object and lent to each picker. Statements and the ticket browser
 * work on the connection in m_connection, which reads as null when none was set or the connection
 * object has been destroyed.
 */
#include "libs/backtools/cFunctions.h"

#include "framework/ui/DialogRunner.h"
#include "libs/backtools/RecordSets.h"
#include "libs/backtools/dlgBrwTicket.h"
#include "libs/backtools/dlgIndi.h"
#include "libs/backtools/dlgKb.h"
#include "libs/backtools/dlgNumber.h"

namespace backtools {

cFunctions::cFunctions(QObject* parent) : QObject(parent), m_textEntry(std::make_unique<dlgKb>()) {}

cFunctions::~cFunctions() = default;

double cFunctions::SetAmount(double dbNumber, const QString& sTitle)
{
    dlgNumber keypad;
    keypad.setWindowTitle(sTitle);
    keypad.SetAmount(dbNumber);
    ui::runDialog(keypad);
    return keypad.OkButton() ? keypad.GetAmount() : -1;
}

QString cFunctions::dlg_indicaciones(const QString& Title, const QString& txtData, const QString& txtValues,
                                     Currency& iAdic)
{
    Q_UNUSED(iAdic);
    return dlg_indicaciones(Title, txtData, txtValues);
}

QString cFunctions::dlg_indicaciones(const QString& Title, const QString& txtData, const QString& txtValues)
{
    // A fresh picker every time: nothing of a previous call carries over.
    dlgIndi picker;
    picker.setWindowTitle(Title);
    // Both texts must be in place before Showdata(), which splits them into the list and the
    // option pages.
    picker.Indicaciones = txtData;
    picker.Valores = txtValues;
    picker.setTextEntry(m_textEntry.get());
    picker.Showdata();
    ui::runDialog(picker);
    return picker.OkButton() ? picker.Indicaciones : txtData;
}

std::optional<db::Recordset> cFunctions::OpenRecordSet(const QString& sql, const QVariantList& values)
{
    return openRecordSet(m_connection.data(), sql, values);
}

void cFunctions::BuscarTicket()
{
    dlgBrwTicket browser(this);
    ui::runDialog(browser);
}

} // namespace backtools
