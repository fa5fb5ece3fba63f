#pragma once

#include "pos/shared/tests/ProgramSystemTest.h"

#include <functional>

class QDialog;
class QWidget;

namespace system_tests {

// The cashier program as a workstation runs it (see ProgramSystemTest),
// with a cashier's usual steps.
class TillSystemTest : public ProgramSystemTest
{
protected:
    void prepareProgram() override;
    void runProgram(pos::PosApplication& app, const QString& commandLine, QTextStream& out) override;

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
    // In the returns dialog: the first line's quantity to return typed in
    // its cell as the cashier does, then accepted.
    void returnUnits(QDialog& d, const QString& units);
    // The ticket search of the options' cancellation command (the one still
    // open, if any), with the ticket of that reference found and chosen.
    QWidget* findTicket(const QString& reference);
};

} // namespace system_tests
