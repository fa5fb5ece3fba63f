#pragma once

#include "framework/core/Currency.h"
#include "pos/shared/tests/ProgramSystemTest.h"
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
class QLabel;
class QWidget;

namespace pos { class PosApplication; }

// Amounts in a failure read as amounts.
inline void PrintTo(const Currency& value, std::ostream* os)
{
    *os << value.toString(2).toStdString();
}

namespace system_tests {

// The cashier program as a workstation runs it, from its entry routine on,
// on a workstation of its own (see ProgramSystemTest).
//
// Only the world outside the program is replaced: the printer records the
// text of every document, the drawer opener and the pole display record
// what they were sent. Everything else is the program's own wiring; a test
// touches widgets (found by object name or by the caption a person reads),
// answers message boxes and fills in dialogs, then checks what the screen
// shows, what the database holds and what was printed.
class TillSystemTest : public ProgramSystemTest
{
protected:
    TillSystemTest();
    ~TillSystemTest() override;
    void prepareProgram() override;

    // Starts the program with that command line ("Ejemplo/admin/admin" logs
    // the administrator in on the sample).
    void startProgram(const QString& commandLine);

    // --- a cashier's usual steps -------------------------------------------
    // The program started with the administrator logged in from the command
    // line, the first register opened for the sample cashier (the sample's
    // password), the home screen shown.
    void openCashSession();
    // From the home screen to the counter, with the options pane that comes
    // up with it closed again; the counter screen (nullptr, with a failure,
    // when it did not show).
    QWidget* openCounter();
    // In the order dialog that is shown: taps each product on the product
    // bar (by the name it shows), then accepts the order.
    void orderProducts(const QStringList& products);
    // "Abrir mesa" on the table-service screen (entered from the home
    // screen when it is not shown yet) with the table typed; false when the
    // panel did not show. The table's first order opens by itself.
    bool openTableNamed(const QString& table);
    // In the payment panel shown on that screen: touches the cash box,
    // types what the customer gave and accepts.
    void payCash(QWidget* screen, const char* given);
    // In the payment panel: another form, the card, with its reference.
    void payByCard(QWidget* charge, const QString& reference);
    // In the customer step of a new sale: the default customer, or the one
    // found by that code.
    void chooseCustomer(const QString& customer);
    // The options' cancellation command from the counter: the ticket search
    // with the ticket of that reference found and chosen, then the choice
    // of the cancellation dialog taken: the whole ticket (confirmed) or a
    // part of it. `then` expects what the choice opens.
    enum class Cancel { Whole, InPart };
    void cancelFromOptions(const QString& reference, Cancel choice, const std::function<void()>& then = {});
    // The ticket search of the options' cancellation command (the one still
    // open, if any), with the ticket of that reference found and chosen.
    QWidget* findTicket(const QString& reference);
    // An amount as a label shows it ("$ 1,234.50"); a text that is no
    // amount gives -999999.
    static Currency shownAmount(const QLabel* label);

    // --- what the program left behind -------------------------------------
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
    // The PDF files kept for documents of that kind ("Ticket", "Comanda",
    // "Corte"), oldest first.
    QStringList keptDocuments(const QString& kind) const;
    // The text of a PDF file, its columns kept.
    static QString pdfText(const QString& file);

private:
    QStringList m_printerLog;
};

} // namespace system_tests
