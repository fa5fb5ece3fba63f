#pragma once

#include "framework/core/Currency.h"
#include "framework/db/Connection.h"
#include "framework/testing/ScriptedDialogs.h"
#include "framework/testing/ScriptedMessages.h"
#include "pos/shared/tests/PrivateCups.h"
#include "pos/shared/tests/RecordingPrintSystem.h"

#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QAbstractButton;
class QAbstractItemView;
class QDialog;
class QLabel;
class QLineEdit;
class QListWidget;
class QTableView;
class QWidget;
class QTextStream;

namespace pos { class PosApplication; }

// Amounts in a failure read as amounts.
inline void PrintTo(const Currency& value, std::ostream* os)
{
    *os << value.toString(2).toStdString();
}

namespace system_tests {

// A POS program as a workstation runs it, from its entry routine on,
// on a workstation of its own (settings, data and documents in a temporary
// home), where the set-up programs' routine installed the sample restaurant
// (setup::SampleDatabase::install) before the program starts: on SQLite in
// a file of the data folder, on MariaDB (SUITE_TEST_ENGINE=mariadb) on a new
// database of the server. The program finds it in its connection file, as
// "Ejemplo".
//
// Only the world outside the program is replaced: the printer records the
// text of every document, the drawer opener and the pole display record
// what they were sent. Everything else is the program's own wiring; a test
// touches widgets (found by object name or by the caption a person reads),
// answers message boxes and fills in dialogs, then checks what the screen
// shows, what the database holds and what was printed.
class ProgramSystemTest : public ::testing::Test
{
protected:
    ProgramSystemTest();
    ~ProgramSystemTest() override;
    void SetUp() override;
    void TearDown() override;

    // Starts the program with that command line ("Ejemplo/admin/admin" logs
    // the administrator in on the sample).
    void startProgram(const QString& commandLine);
    // The program's own steps: what it sets before its application object
    // exists, and its start through its entry routine.
    virtual void prepareProgram() = 0;
    virtual void runProgram(pos::PosApplication& app, const QString& commandLine, QTextStream& out) = 0;
    // Ends the program without its normal end, as a killed process would
    // (nothing is closed or asked); the database stays.
    void killProgram();
    pos::PosApplication& program() { return *m_app; }

    // --- what a person sees and touches ----------------------------------
    // The visible widget of that object name, in any window (the newest
    // window first); fails the test when none is shown.
    template <typename T = QWidget>
    T* find(const char* name, QWidget* in = nullptr)
    {
        return qobject_cast<T*>(findWidget(T::staticMetaObject, name, in, true));
    }
    // The same, nullptr (and no failure) when none is shown.
    template <typename T = QWidget>
    T* shown(const char* name, QWidget* in = nullptr)
    {
        return qobject_cast<T*>(findWidget(T::staticMetaObject, name, in, false));
    }
    // A visible, enabled button showing that caption (the "&" of shortcuts
    // and the spaces around are ignored; a caption holding it counts).
    QAbstractButton* button(const QString& caption, QWidget* in = nullptr);
    // Taps a widget in its middle; fails the test when a finger could not:
    // hidden, disabled, cut by its container, off the screen, under the
    // docked keyboard or covered (testing_support::touchFault).
    void tap(QWidget* widget);
    void tap(const char* name, QWidget* in = nullptr) { tap(find<QWidget>(name, in)); }
    void tapCaption(const QString& caption, QWidget* in = nullptr);
    // Taps the tab of that caption of the tabs "sTab" in the window.
    void tapTab(QWidget* in, const QString& caption);
    // Taps the row of a list or grid (its first column).
    void tapRow(QAbstractItemView* view, int row);
    // Reads a list as a person does through the arrows that page it: the
    // rows shown whole at first, then a tap on the down arrow at a time
    // until no new row comes into view. The text of `column` of each row
    // seen whole (or filling the list, where it is taller), in the order
    // the rows came into view.
    QStringList readThroughArrows(QAbstractItemView* view, int column);
    // How many rows the list or grid shows whole.
    static int wholeRowsShown(const QAbstractItemView* view);
    // Reads a row (taller than its grid, where the grid is short) as a person does: the row touched,
    // then the grid's down arrow tapped while the row stays the current one
    // (a few more taps than the row has grid heights). How many pixel lines
    // of the row never came into view (0 when all did); `movedOn`, whether
    // a last tap went on to the next row.
    int unreadPartOfTallRow(QTableView* grid, int row, bool* movedOn);
    // Types text into a widget, after giving it the focus.
    void type(QWidget* widget, const QString& text);
    void type(const char* name, const QString& text, QWidget* in = nullptr) { type(find<QWidget>(name, in), text); }
    // The row of a list whose text begins with `text` (-1, and a failure,
    // when none does).
    static int rowOf(QListWidget* list, const QString& text);
    // Taps the tab of that caption on the dialog's shown tab strips.
    void showTab(QDialog& d, const QString& caption);
    // Chooses the entry of a reference field's list ("cboLista") that holds
    // `text`; with no text, the first entry that names anything.
    void pickEntry(QDialog& d, const char* field, const QString& text);
    // Taps the cell of a grid under that header, types into the editor it
    // opens and presses Enter.
    void typeInCell(QTableView* grid, int row, const QString& header, const QString& text);
    // Types text by tapping the keys of an on-screen keyboard, turning its
    // letter pages as needed (" " is its space bar).
    void tapKeys(QWidget* keyboard, const QString& text);
    // Replaces the text of a box in a dialog as a person at the touch screen
    // does: a tap opens the entry keyboard, whose "Borrar" empties the
    // field, the keys type the text and "Aceptar" puts it into the box.
    void tapType(QLineEdit* box, const QString& text);
    // A picture of every shown window, for a person to look at
    // (build/screens/system/<test>-<name>-<n>.png).
    void snap(const QString& name);
    // The faults of a shown window as a person at a touch screen meets them
    // (texts cut, targets too small, controls outside their window or over
    // one another, a whole-screen window over the docked keyboard); its
    // picture and the faults beside it go to build/screens/<program>.
    // `elided`: objects whose text is elided on purpose; "screen:state"
    // names a state of a screen.
    QStringList measure(QWidget* window, const QString& program, const QString& screen,
                        const QStringList& elided = {});
    // The shown windows that no other window owns, but the main window: a
    // window manager may raise the main window over them (every tap checks
    // there are none).
    static QStringList unownedWindows();
    void expectOneWindowModel();
    // On the table screen, "Cancelar" on the selected account and then
    // "Modificar orden": the order editor (nullptr, with a failure, when it
    // is not shown).
    QWidget* openOrderEditor(QWidget* tables);
    // Lets the program run what it queued (timers at zero, posted events).
    void settle();

    // An amount as a label shows it ("$ 1,234.50"); a text that is no
    // amount gives -999999.
    static Currency shownAmount(const QLabel* label);

    // --- what the program left behind -------------------------------------
    // A connection of the test's own to the program's database.
    db::Connection& db();
    QVariant scalar(const QString& sql, const QVariantList& values = {});
    qint64 count(const QString& sql, const QVariantList& values = {}) { return scalar(sql, values).toLongLong(); }
    // The text of each document printed so far, in order.
    QStringList printed() const;
    // The amount printed on the line that begins with that caption
    // ("TOTAL", "  Tarjetas"); a failure and -999999 when there is none.
    static Currency printedAmount(const QString& document, const QString& caption);
    QList<QByteArray> poleSent;
    QStringList drawerOpened;

    // --- documents through the program's own printer object --------------
    // Set before startProgram: the program prints through its own printer
    // object onto these printers of the workstation (none installed: a
    // workstation without any printer) instead of the recording printer.
    std::optional<pos_test::RecordingPrintSystem::Setup> printers;
    std::vector<pos_test::RecordingPrintSystem::Job> printJobs;
    // Or set before startProgram: the program prints through the
    // workstation's own print system, here onto a print server of the
    // test's own.
    std::unique_ptr<pos_test::PrivateCups> printServer;
    // The PDF files kept for documents of that kind ("Ticket", "Comanda",
    // "Corte"), oldest first.
    QStringList keptDocuments(const QString& kind) const;
    // The text of a PDF file, its columns kept.
    static QString pdfText(const QString& file);

    ScriptedMessages messages;
    ScriptedDialogs dialogs;
    QString startOutput;
    int quits = 0;

    // Set by a fixture's constructor: the workstation's database is the
    // restaurant of the first release after a day of sales
    // (testing_support::createVersionOne) in place of the sample: the file
    // of the data folder on SQLite, the server's new database on MariaDB,
    // which the set-up routine registers and upgrades.
    bool firstRelease = false;

protected:
    QWidget* findWidget(const QMetaObject& type, const char* name, QWidget* in, bool required);
    // Whether a finger can touch that part of the widget (all of it when
    // empty); a failure that says why when it cannot.
    static bool reachable(QWidget* widget, const QRect& part);
protected:

private:
    void makeFirstRelease();

    QTemporaryDir m_home;
    QByteArray m_savedHome;
    db::ConnectionInfo m_info;
    QString m_serverDatabase; // MariaDB: the database made for this test
    std::unique_ptr<db::Connection> m_db;
    std::unique_ptr<pos::PosApplication> m_app;
    QStringList m_printerLog;
};

} // namespace system_tests
