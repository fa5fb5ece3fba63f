#pragma once

#include "pos/tillfront/systemtests/Till.h"

#include <functional>

class QComboBox;
class QDateEdit;
class QDialog;
class QListWidget;

namespace catalogkit {
class cQueryBrw;
}

namespace system_tests {

// The back-office program as a workstation runs it, from its entry routine
// on, on a workstation of its own with the sample restaurant (see
// ProgramSystemTest); a day that goes on at the till, on the same
// workstation, takes the cashier's usual steps (TillSystemTest).
class BackofficeSystemTest : public TillSystemTest
{
protected:
    void prepareProgram() override;
    void runProgram(pos::PosApplication& app, const QString& commandLine, QTextStream& out) override;

    // Another program of the suite started on the same workstation through
    // its own entry routine (a flow that goes on at the till); `prepare`
    // runs first, as that program's main() does.
    using StartRoutine = std::function<bool(pos::PosApplication&, const QStringList&, QTextStream&)>;
    void startOtherProgram(const std::function<void()>& prepare, const StartRoutine& start,
                           const QString& commandLine);
    // Started on the sample with the log-in form first, the administrator
    // logged in there by touch: the main window with its menu (nullptr,
    // with a failure, when it did not show).
    QWidget* logIn();
    // The program running is closed, and the cashier program is what the
    // till's steps start next (openCashSession), or the back office again
    // (logIn).
    void closeForTheTill();
    void closeForTheBackoffice();
    // The sales force's desk opened from the menu with that agent chosen
    // (nullptr, with a failure, when it did not show).
    QWidget* openSalesDesk(QWidget* window, const QString& agent);

    // --- the back office's record browser, as a person touches it --------
    // The product browser of a line of that menu entry, on the line named.
    catalogkit::cQueryBrw* productsOfLine(QWidget* window, const char* entry, const QString& line);
    // Taps the browser's rows from the top until the record of that key is
    // the current one; its row (-1, and a failure, when none is).
    int tapRecord(catalogkit::cQueryBrw* browser, qint64 key);
    // Chooses the entry of a drop-down list with its keys, from its top.
    void choose(QComboBox* list, const QString& text);
    // Taps the item of a list that shows that text.
    void tapItem(QListWidget* list, const QString& text);
    // Types into a dialog's text field (eTextField) of that name.
    void typeField(QDialog& d, const char* field, const QString& text);
    // Chooses the option of that text in a dialog's option list (eOptionLstField).
    void chooseOption(QDialog& d, const char* field, const QString& text);
    // A date typed into a date field that shows none: a step up leaves the
    // blank, then each part is touched and typed, the year first (so that
    // every day of the month is there when the day is typed).
    void typeDate(QDateEdit* editor, const QDate& date);
    // Replaces what a text box or a number field of a dialog shows by typing.
    void retype(QDialog& d, const char* name, const QString& text);
    // In a new recipe's editor: its code and name, line Cocina, tax IVA and
    // the kitchen ticked as its production centre.
    void fillNewRecipe(QDialog& d, const QString& code, const QString& name);

    // Fills the fields a new kitchen recipe needs and saves it from the
    // editor's bar ("Guardar", toolBtn7): code, description, line "Cocina",
    // tax "IVA", last cost 12, price 55 and the kitchen's production centre.
    void saveNewKitchenRecipe(QDialog& d, const QString& code, const QString& description);

private:
    StartRoutine m_start;
    bool m_till = false;
};

} // namespace system_tests
