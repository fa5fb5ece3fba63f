/*
 * Drives the payment panel as a cashier would, with clicks and keys, and checks what its labels
 * show, which messages it raises and what reaches the host through its signals. The fixture
 * connects a data root to the panel and records accepted payments in one Accepted object;
 * configure() then starts a payment and must come before the entries of a test. Messages are
 * scripted ahead of the click that raises them, because the panel waits for the answer inside that
 * click. Invoice tests replace the customer search with SearchDouble and emit its signals as the
 * user's answer.
 */
#include "controls/fingerkit/cobro/ctrCobro.h"
#include "controls/fingerkit/mesa/ctrTlvnBuscar.h"

#include "controls/fingerkit/KeySender.h"
#include "controls/fingerkit/cobro/eFolioField.h"
#include "framework/datacore/DataRoot.h"
#include "framework/core/Vb.h"
#include "framework/entities/Entities.h"
#include "framework/testing/Children.h"
#include "controls/fingerkit/cobro/tests/InvoiceRows.h"
#include "framework/testing/RestaurantDatabaseTest.h"
#include "framework/testing/ScriptedMessages.h"
#include "framework/widgets/FramedPanel.h"
#include "framework/widgets/TouchButton.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using fingerkit::ctrCobro;
using testing_support::child;

namespace {

Currency money(const char* text)
{
    return Currency::parse(QString::fromLatin1(text)).value();
}

// What a host of the panel receives from one accepted payment.
struct Accepted
{
    // Counts the accepted payments, while the other fields are overwritten by each one. A test
    // therefore checks this count before it trusts the rest.
    int times = 0;
    qint32 sale = 0;
    Currency total, cash, change;
    QList<QObject*> lines;
    qint32 category = 0;
    QString reference, notes;
    QDateTime date;
    bool invoice = false;
    QObject* folio = nullptr;
};

// Stands in for the customer search the panel shows over itself: the same
// members, reached by name, and a way to answer as the user would.
class SearchDouble : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(bool EditAfterFind MEMBER editAfterFind)
    Q_PROPERTY(bool AlwaysShowResult MEMBER alwaysShowResult)
    Q_PROPERTY(int DivisaPredeterminada MEMBER divisa)
public:
    // The three properties start as false, false and 0, so the values true, true and 1 expected
    // later can come from nobody but the panel.
    bool editAfterFind = false;
    bool alwaysShowResult = false;
    int divisa = 0;
    db::Connection* connection = nullptr;
    QStringList calls;

    Q_INVOKABLE void SetConnection(db::Connection* cnn) { connection = cnn; }
    // The default argument makes moc register the method both with and without a parameter, so
    // either call by name finds it. The argument is logged after the colon, which lets a test
    // compare the order of calls and their texts in one list.
    Q_INVOKABLE void ShowFind(const QString& text = {}) { calls << QStringLiteral("ShowFind:") + text; }
    Q_INVOKABLE void SetDefaultText(const QString& text) { calls << QStringLiteral("SetDefaultText:") + text; }
    Q_INVOKABLE void NewCustomer() { calls << QStringLiteral("NewCustomer"); }

signals:
    // The panel depends on these signals: a plain QWidget, which has none of them, is refused as a
    // search in a later test.
    void OnClickOK(int PK, const QString& ID, const QString& Desc, const QString& Notas);
    void OnClickCancel();
    void OnCtrlGotFocus(QObject* Ctr);
};

class ctrCobroDbTest : public testing_support::RestaurantDatabaseTest
{
protected:
    void SetUp() override
    {
        RestaurantDatabaseTest::SetUp();
        // A failed ASSERT in the base class does not leave this function, so the test stops here
        // before it touches a connection that may not be there.
        if (HasFatalFailure())
            return;
        // One card type, Visa, in place of the sample's.
        ASSERT_TRUE(cnn().Execute(QStringLiteral("DELETE FROM TarjetaCredito")));
        addCard(1, "Visa");
        ASSERT_TRUE(cobro_testing::addInvoiceRows(cnn())) << qPrintable(cnn().lastErrorText());

        // The root needs its connection before the panel receives the root, and the panel needs
        // both before the first configure(), which loads the card types.
        root.setADOCnn(&cnn());
        panel = std::make_unique<ctrCobro>();
        panel->SetDataObjects(&root);
        QObject::connect(panel.get(), &ctrCobro::OnClickOK, panel.get(),
                         [this](qint32 sale, Currency total, Currency cash, Currency change,
                                const QList<QObject*>& lines, qint32 category, const QString& reference,
                                const QString& notes, const QDateTime& date) {
                             ++accepted.times;
                             accepted.sale = sale;
                             accepted.total = total;
                             accepted.cash = cash;
                             accepted.change = change;
                             accepted.lines = lines;
                             accepted.category = category;
                             accepted.reference = reference;
                             accepted.notes = notes;
                             accepted.date = date;
                             // The signal does not carry the invoice flag or the folio. They are
                             // read from the panel while the signal is being delivered, because
                             // cancelling or setting up the next payment changes them.
                             accepted.invoice = panel->property("Facturar").toBool();
                             accepted.folio = panel->property("FolioFacturacion").value<QObject*>();
                         });
        QObject::connect(panel.get(), &ctrCobro::OnClickCancel, panel.get(), [this] { ++cancelled; });
        panel->show();
        QApplication::setActiveWindow(panel.get());
        // Many tests look at the focused widget, and Qt reports one just for an active window.
        // Without this wait the result would depend on the window system's timing.
        ASSERT_TRUE(QTest::qWaitForWindowActive(panel.get()));
    }

    void TearDown() override
    {
        // The panel uses the connection of the base class, so it goes first. Left to the
        // unique_ptr it would live until the fixture itself is destroyed, which is after
        // TearDown().
        panel.reset();
        RestaurantDatabaseTest::TearDown();
    }

    void addCard(int key, const char* name)
    {
        ASSERT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO TarjetaCredito (Sys_PK, Descripcion) VALUES (?, ?)"),
                                  {key, QString::fromUtf8(name)}));
    }

    // By default the sale is number 10, which is charged to the default customer; sale 11 has
    // none. The 7, the two texts and the date come back unchanged in OnClickOK. The mask ends in
    // "0.00", so an amount of zero appears as "$ 0.00".
    void configure(const char* total, qint32 sale = 10, bool cards = true, int decimals = 2)
    {
        panel->ConfigurarCobro(sale, money(total), 1, 1, 7, QStringLiteral("Mesa 4"), QStringLiteral("sin prisa"),
                               kDate, static_cast<qint16>(decimals), QStringLiteral("$ #,##0.00"), cards);
    }

    QLineEdit* box(const char* name) { return child<QLineEdit>(*panel, name); }
    QString shown(const char* name) { return child<QLabel>(*panel, name)->text(); }
    void click(const char* name) { QTest::mouseClick(child<QPushButton>(*panel, name), Qt::LeftButton); }

    // Types into a box as the user does: touch it, clear it, type.
    void type(const char* name, const QString& text)
    {
        QLineEdit* edit = box(name);
        // The order matters: focus first, since entering a box changes its text to the plain
        // number, then the selection, so that Backspace empties the box. Real key events are used
        // because setText() would go past the key filter.
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, text);
    }

    const QDateTime kDate{QDate(2026, 12, 17), QTime(13, 30)};
    datacore::DataRoot root;
    std::unique_ptr<ctrCobro> panel;
    Accepted accepted;
    int cancelled = 0;
};

TEST_F(ctrCobroDbTest, AfterSetUpTheWholeTotalIsCashAndAcceptingHandsItOver)
{
    configure("150.5");
    EXPECT_EQ(shown("lblTotal"), QStringLiteral("$ 150.50"));
    // The cash box has the focus after set-up and shows the number without a symbol, while the
    // labels show the same amount formatted.
    EXPECT_EQ(box("txtEfectivo")->text(), QStringLiteral("150.50"));
    EXPECT_EQ(shown("lblImporte"), QStringLiteral("$ 150.50"));
    EXPECT_EQ(shown("lblCambio"), QStringLiteral("$ 0.00"));
    EXPECT_EQ(shown("lblC"), QStringLiteral("Cambio:"));
    EXPECT_EQ(shown("lblT1"), QStringLiteral("Visa"));
    EXPECT_TRUE(box("txtT2")->isHidden());
    // The box for the card number opens up when its card has an amount, and here the whole total
    // is proposed as cash.
    EXPECT_FALSE(box("txtRefT1")->isEnabled());

    click("btnOK");
    ASSERT_EQ(accepted.times, 1);
    EXPECT_EQ(accepted.sale, 10);
    EXPECT_EQ(accepted.total, money("150.5"));
    EXPECT_EQ(accepted.cash, money("150.5"));
    EXPECT_EQ(accepted.change, Currency());
    EXPECT_TRUE(accepted.lines.isEmpty());
    EXPECT_EQ(accepted.category, 7);
    EXPECT_EQ(accepted.reference, QStringLiteral("Mesa 4"));
    EXPECT_EQ(accepted.notes, QStringLiteral("sin prisa"));
    EXPECT_EQ(accepted.date, kDate);
    EXPECT_FALSE(accepted.invoice);
    // Accepting does not clear the sale: the panel keeps its key until the next set-up replaces
    // it.
    EXPECT_EQ(panel->property("Sys_PKVenta").toInt(), 10);

    // The next payment of the same total starts afresh too.
    configure("150.5", 12);
    EXPECT_EQ(shown("lblImporte"), QStringLiteral("$ 150.50"));
    EXPECT_EQ(shown("lblCambio"), QStringLiteral("$ 0.00"));
    EXPECT_EQ(panel->property("Sys_PKVenta").toInt(), 12);
}

TEST_F(ctrCobroDbTest, CashShortOfTheTotalIsStillToCollectAndRefused)
{
    ScriptedMessages messages;
    configure("150.5");
    type("txtEfectivo", QStringLiteral("100"));
    // The label changes its words with the sign of the difference: 100 - 150.50 = -50.50 is still
    // to be collected, and from zero up it is change.
    EXPECT_EQ(shown("lblC"), QStringLiteral("Por cobrar:"));
    EXPECT_EQ(shown("lblCambio"), QStringLiteral("-$ 50.50"));
    EXPECT_EQ(shown("lblImporte"), QStringLiteral("$ 100.00"));

    // Scripted before the click, since the message is raised and answered while the click is still
    // being handled.
    messages.expectMessage(ui::Answer::Ok,
                           QStringLiteral("El Importe del Cobro no es suficiente para cubrir el Monto a Cobrar"));
    click("btnOK");
    EXPECT_EQ(accepted.times, 0);
    ASSERT_EQ(messages.messagesSeen().size(), 1);
    EXPECT_EQ(messages.messagesSeen()[0].title, QStringLiteral("TOLVENA PRIME"));
    EXPECT_EQ(messages.messagesSeen()[0].icon, ui::Icon::Information);
    EXPECT_EQ(QApplication::focusWidget(), box("txtEfectivo"));
    // The entries stay as they were (shown as a plain number while edited).
    EXPECT_EQ(box("txtEfectivo")->text(), QStringLiteral("100"));
}

TEST_F(ctrCobroDbTest, ACardNeedsItsNumberAndThenGoesToTheHostMasked)
{
    ScriptedMessages messages;
    configure("150.5");
    type("txtEfectivo", QStringLiteral("100"));
    type("txtT1", QStringLiteral("60"));
    EXPECT_TRUE(box("txtRefT1")->isEnabled());
    EXPECT_EQ(shown("lblC"), QStringLiteral("Cambio:"));
    // 100 in cash + 60 on the card - 150.50 = 9.50.
    EXPECT_EQ(shown("lblCambio"), QStringLiteral("$ 9.50"));

    messages.expectMessage(ui::Answer::Ok, QStringLiteral("Proporcione el número de tajeta Visa"));
    click("btnOK");
    EXPECT_EQ(accepted.times, 0);
    EXPECT_EQ(messages.messagesSeen().value(0).title, QStringLiteral("Tolvena"));
    // The refusal moves the focus to the box that needs an entry, so the cashier can type the
    // number right away.
    EXPECT_EQ(QApplication::focusWidget(), box("txtRefT1"));

    type("txtRefT1", QStringLiteral("4321"));
    click("btnOK");
    ASSERT_EQ(accepted.times, 1);
    EXPECT_EQ(accepted.cash, money("100"));
    EXPECT_EQ(accepted.change, money("9.5"));
    ASSERT_EQ(accepted.lines.size(), 1);
    auto* line = qobject_cast<entities::DetalleTarjetas*>(accepted.lines[0]);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->money(QStringLiteral("Importe")), money("60"));
    // Four characters are all shown by the masking rule, so the short number arrives unchanged.
    EXPECT_EQ(line->text(QStringLiteral("Referencia")), QStringLiteral("4321"));
    EXPECT_EQ(line->ITarjeta()->text(QStringLiteral("Descripcion")), QStringLiteral("Visa"));
    EXPECT_EQ(line->IDivisa()->text(QStringLiteral("Codigo")), QStringLiteral("PMX"));

    // A longer number reaches the host masked but for its last four digits;
    // the lines of the earlier payment are gone.
    QPointer<QObject> earlier = accepted.lines[0];
    type("txtRefT1", QStringLiteral("4111111111111234"));
    click("btnOK");
    ASSERT_EQ(accepted.times, 2);
    // A QPointer turns null when its object is destroyed, so the panel has deleted the line of the
    // first payment by now. A host must take what it needs from the lines before the next payment
    // is accepted.
    EXPECT_TRUE(earlier.isNull());
    auto* masked = qobject_cast<entities::DetalleTarjetas*>(accepted.lines.value(0));
    ASSERT_NE(masked, nullptr);
    EXPECT_EQ(masked->text(QStringLiteral("Referencia")), QStringLiteral("************1234"));

    // A card amount of 0 disables its number box, which keeps its text.
    type("txtT1", QStringLiteral("0"));
    // Disabling the box is enough to take the number out of use; keeping the text saves typing it
    // again if the amount comes back.
    EXPECT_FALSE(box("txtRefT1")->isEnabled());
    EXPECT_EQ(box("txtRefT1")->text(), QStringLiteral("4111111111111234"));
}

TEST_F(ctrCobroDbTest, CardsAboveTheTotalAreRefusedEvenWithoutCash)
{
    ScriptedMessages messages;
    configure("100");
    type("txtEfectivo", QStringLiteral("0"));
    // One hundredth above the total of 100 is already beyond the tolerance of 0.009 that
    // checkPayment() leaves for cards.
    type("txtT1", QStringLiteral("100.01"));
    type("txtRefT1", QStringLiteral("1234"));
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("El importe en tarjetas es superior al total de la venta"));
    click("btnOK");
    EXPECT_EQ(accepted.times, 0);
    EXPECT_EQ(QApplication::focusWidget(), box("txtT1"));

    // Cards below the total with cash over the rest: the change is the cash's.
    type("txtT1", QStringLiteral("70"));
    type("txtEfectivo", QStringLiteral("50"));
    click("btnOK");
    ASSERT_EQ(accepted.times, 1);
    // 70 + 50 - 100 = 20. That is no more than the 50 given in cash, so it can be handed back.
    EXPECT_EQ(accepted.change, money("20"));
    EXPECT_EQ(accepted.cash, money("50"));
}

TEST_F(ctrCobroDbTest, AmountBoxesTakeDigitsAndOnePointOnly)
{
    configure("10");
    type("txtEfectivo", QStringLiteral("1.2.3a-5"));
    // The second point, the letter and the minus are swallowed key by key, and the remaining
    // characters join up to 1.235. The number of decimals is not limited while typing.
    EXPECT_EQ(box("txtEfectivo")->text(), QStringLiteral("1.235"));
    QTest::keyClick(box("txtEfectivo"), Qt::Key_Backspace);
    // Backspace must get through the same filter that stops letters.
    EXPECT_EQ(box("txtEfectivo")->text(), QStringLiteral("1.23"));

    // Leaving the box shows the amount formatted; coming back, the plain number.
    box("txtT1")->setFocus();
    EXPECT_EQ(box("txtEfectivo")->text(), QStringLiteral("$ 1.23"));
    QList<QObject*> focused;
    // Connected after the move to the card box, so the list holds just the return to the cash box.
    QObject::connect(panel.get(), &ctrCobro::OnCtrlGotFocus, panel.get(), [&](QObject* c) { focused << c; });
    box("txtEfectivo")->setFocus();
    EXPECT_EQ(box("txtEfectivo")->text(), QStringLiteral("1.23"));
    EXPECT_EQ(focused, QList<QObject*>({box("txtEfectivo")}));
}

TEST_F(ctrCobroDbTest, PastedTextThatIsNotAnAmountIsRefusedNamingTheBox)
{
    ScriptedMessages messages;
    configure("10");
    // Pasting gets past the key filter; a thousands point before a decimal
    // comma cannot be told from a decimal point and is no amount.
    box("txtT1")->setFocus();
    // setText() stands for pasting: it sends no key events, so the filter for digits and the point
    // does not see it.
    box("txtT1")->setText(QStringLiteral("1.234,5"));
    EXPECT_EQ(shown("lblImporte"), QStringLiteral("$ 10.00")); // read as 0 while typing
    // With a number present the missing-number message is ruled out, and the amount is the one
    // thing left to refuse. The box is disabled here, but setText() works on it all the same.
    box("txtRefT1")->setText(QStringLiteral("9999"));
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("El importe de la tarjeta Visa no es válido: «1.234,5»"));
    click("btnOK");
    EXPECT_EQ(accepted.times, 0);
    EXPECT_EQ(QApplication::focusWidget(), box("txtT1"));
    // The text stays as it was entered, not formatted or set to zero, so the cashier can see and
    // correct it.
    EXPECT_EQ(box("txtT1")->text(), QStringLiteral("1.234,5"));
}

// A Spanish keyboard's decimal comma: "1,5" is one and a half in the cash
// box and in a card box, typed key by key.
TEST_F(ctrCobroDbTest, ADecimalCommaTypedInTheAmountBoxesIsADecimalMark)
{
    configure("10");
    type("txtEfectivo", QStringLiteral("11,5"));
    // The comma is left as typed while the box is being edited; it is turned into an amount when
    // the text is read.
    EXPECT_EQ(box("txtEfectivo")->text(), QStringLiteral("11,5"));
    // 11.5 - 10 = 1.50. Had the comma been dropped, the box would hold 115 and the change would be
    // 105.
    EXPECT_EQ(shown("lblCambio"), QStringLiteral("$ 1.50"));
    click("btnOK");
    ASSERT_EQ(accepted.times, 1);
    EXPECT_EQ(accepted.cash, money("11.5"));
    EXPECT_EQ(accepted.change, money("1.5"));
}

// A card typed while the cash box still holds the proposed total: the cash
// follows, so a card paying the whole leaves no cash and no change, and the
// cashier's own cash amount is never overwritten.
TEST_F(ctrCobroDbTest, ACardAmountTypedOverTheProposedCashLeavesOnlyTheRestInCash)
{
    configure("139.20");
    // The cash box is not touched first, so it still holds the proposal of 139.20 and may be
    // lowered by the card amount, here to zero.
    type("txtT1", QStringLiteral("139.20"));
    type("txtRefT1", QStringLiteral("4321"));
    EXPECT_EQ(shown("lblCambio"), QStringLiteral("$ 0.00"));
    click("btnOK");
    ASSERT_EQ(accepted.times, 1);
    EXPECT_EQ(accepted.cash, Currency());
    EXPECT_EQ(accepted.change, Currency());

    configure("139.20");
    type("txtT1", QStringLiteral("100"));
    // 139.20 - 100 = 39.20. The symbol is there because the focus is in the card box, and a box
    // without focus shows its amount formatted.
    EXPECT_EQ(box("txtEfectivo")->text(), QStringLiteral("$ 39.20"));
    type("txtRefT1", QStringLiteral("4321"));
    click("btnOK");
    ASSERT_EQ(accepted.times, 2);
    EXPECT_EQ(accepted.cash, money("39.20"));
    EXPECT_EQ(accepted.change, Currency());

    // Cash the cashier typed stays; beside a card paying the whole it is
    // refused, never handed back as change.
    ScriptedMessages messages;
    configure("139.20");
    // Typing in the cash box first turns the proposal into the cashier's own amount, which the
    // card typed next must not lower.
    type("txtEfectivo", QStringLiteral("200"));
    type("txtT1", QStringLiteral("139.20"));
    EXPECT_EQ(box("txtEfectivo")->text(), QStringLiteral("$ 200.00"));
    type("txtRefT1", QStringLiteral("4321"));
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("Las tarjetas cubren el total de la venta"));
    click("btnOK");
    // Still the two payments from before: the refused one did not reach the host.
    EXPECT_EQ(accepted.times, 2);
    EXPECT_EQ(QApplication::focusWidget(), box("txtEfectivo"));
}

TEST_F(ctrCobroDbTest, TheCardPanelShowsOnlyWhatCanBeUsed)
{
    // Taken before the first set-up, as the measure for the shortened frames below.
    const int designHeight = panel->findChild<QWidget*>(QStringLiteral("eR"))->height();
    addCard(2, "Mastercard");
    addCard(3, "Amex");
    addCard(4, "Débito");
    configure("10");
    // With Visa from the fixture there are four types. The first three by name are shown, so Visa,
    // the first one inserted, has no row.
    EXPECT_EQ(shown("lblT1"), QStringLiteral("Amex"));
    EXPECT_EQ(shown("lblT2"), QString::fromUtf8("Débito"));
    EXPECT_EQ(shown("lblT3"), QStringLiteral("Mastercard"));
    // The label carries the key of its card type, 3 for Amex, and not the number of its row.
    EXPECT_EQ(child<QLabel>(*panel, "lblT1")->property("Tag").toInt(), 3);
    const QWidget* cancel = child<QWidget>(*panel, "btnCancel");
    EXPECT_LE(cancel->geometry().bottom(), cancel->parentWidget()->height());

    // The last argument switches the cards off although four types exist. An empty table does the
    // same further down with the cards switched on.
    configure("10", 10, false);
    EXPECT_TRUE(child<QWidget>(*panel, "PicTarjetas")->isHidden());
    EXPECT_LT(child<QWidget>(*panel, "eR")->height(), designHeight);
    const QWidget* cash = box("txtEfectivo");
    const QWidget* ok = child<QWidget>(*panel, "btnOK");
    // The buttons move up into the space of the hidden card panel, but they must stay below the
    // cash box.
    EXPECT_GT(ok->y(), cash->y() + cash->height());
    // The buttons stay whole inside the shortened frame.
    EXPECT_LE(ok->geometry().bottom(), ok->parentWidget()->height());

    ASSERT_TRUE(cnn().Execute(QStringLiteral("DELETE FROM TarjetaCredito")));
    configure("10");
    EXPECT_TRUE(child<QWidget>(*panel, "PicTarjetas")->isHidden());
    EXPECT_LT(child<QWidget>(*panel, "eR")->height(), designHeight);
}

TEST_F(ctrCobroDbTest, CreditAndOtherFormsGoBackToTheHost)
{
    ScriptedMessages messages;
    configure("10");
    QList<int> forms;
    QList<std::pair<int, QString>> chosen;
    QObject::connect(panel.get(), &ctrCobro::OnClickOtraForma, panel.get(),
                     [&](qint32 sale, Currency total, int form) {
                         EXPECT_EQ(sale, 10);
                         EXPECT_EQ(total, money("10"));
                         forms << form;
                         // FormaOtra() and ReferenciaOtra() are not arguments of the signal. They
                         // are read inside the handler, as a host has to do, because a new set-up
                         // clears them.
                         chosen.append({panel->FormaOtra(), panel->ReferenciaOtra()});
                     });
    // Cash of 1 does not cover the total of 10, yet credit goes through below: it hands over the
    // whole total without the check that OK makes.
    type("txtEfectivo", QStringLiteral("1"));
    click("btnCredit");
    EXPECT_EQ(forms, QList<int>({ctrCobro::cCredito}));

    // Another form: first the form and its reference, nothing goes to the
    // host before they are given.
    QWidget* payment = child<QWidget>(*panel, "eR");
    QWidget* other = child<QWidget>(*panel, "eOF");
    click("btnOtro");
    EXPECT_TRUE(other->isVisible());
    EXPECT_TRUE(payment->isHidden());
    // The credit from before is still the one entry, so opening the frame has sent nothing.
    EXPECT_EQ(forms.size(), 1);
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("Seleccione la forma de pago."));
    click("btnOtroOK");
    click("optTarjeta");
    // With card chosen and the reference left empty the frame stays open; the voucher below passes
    // without a reference.
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("Proporcione la referencia del pago con tarjeta."));
    click("btnOtroOK");
    EXPECT_EQ(forms.size(), 1);
    EXPECT_TRUE(other->isVisible());
    // "Regresar" goes back to the payment without charging.
    click("btnOtroCancel");
    EXPECT_TRUE(payment->isVisible());
    EXPECT_TRUE(other->isHidden());
    EXPECT_EQ(forms.size(), 1);

    // Each form with its reference as kept: a card number masked, the
    // others trimmed (a voucher may have none).
    const struct
    {
        const char* button;
        const char* reference;
        int form;
        const char* kept;
    } cases[] = {{"optTarjeta", "4111 1111 1111 1234", 2, "***************1234"},
                 {"optVale", "", 3, ""},
                 {"optCheque", " CH-0042 ", 4, "CH-0042"},
                 {"optDeposito", "TRF 99", 5, "TRF 99"}};
    // The card number is 19 characters long with its three spaces, so masking gives 15 stars and
    // the last four digits. "CH-0042" loses the blanks around it and nothing else.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        click("btnOtro");
        // Every choice starts with nothing chosen.
        EXPECT_TRUE(box("txtRefOtra")->text().isEmpty());
        click(c.button);
        QTest::keyClicks(box("txtRefOtra"), QString::fromLatin1(c.reference));
        click("btnOtroOK");
        // Both lists are filled by the same handler, so equal sizes show that the last entries of
        // the two belong together.
        ASSERT_EQ(chosen.size(), forms.size());
        EXPECT_EQ(forms.last(), ctrCobro::cOtro);
        EXPECT_EQ(chosen.last().first, c.form);
        EXPECT_EQ(chosen.last().second, QString::fromLatin1(c.kept));
        EXPECT_TRUE(payment->isVisible());
    }
    // One credit and the four other forms.
    EXPECT_EQ(forms.size(), 5);
    // A new payment forgets the choice.
    configure("10");
    EXPECT_EQ(panel->FormaOtra(), 0);
    EXPECT_TRUE(panel->ReferenciaOtra().isEmpty());
    EXPECT_TRUE(child<QWidget>(*panel, "btnFree")->isHidden());
    // Credit and the other forms use a signal of their own; none of them may count as an accepted
    // payment.
    EXPECT_EQ(accepted.times, 0);
    EXPECT_TRUE(messages.allConsumed());
}

TEST_F(ctrCobroDbTest, WhatTheCashierTypesReplacesTheProposedCash)
{
    configure("156.6");
    QLineEdit* cash = box("txtEfectivo");
    // The panel opens with the proposal selected in the focused cash box.
    EXPECT_EQ(QApplication::focusWidget(), cash);
    EXPECT_EQ(cash->selectedText(), QStringLiteral("156.60"));
    // The cashier touches the box first: the untouched proposal stays whole.
    QTest::mouseClick(cash, Qt::LeftButton, {}, QPoint(2, cash->height() / 2));
    // The click lands two pixels from the left edge and would normally drop the selection and
    // leave a caret there. The panel has to select the amount again after the mouse event.
    EXPECT_EQ(cash->selectedText(), QStringLiteral("156.60"));
    QTest::keyClicks(cash, QStringLiteral("200"));
    EXPECT_EQ(cash->text(), QStringLiteral("200"));
    // 200 - 156.60 = 43.40. Typing at the caret instead of over the proposal would have left the
    // old digits in the amount.
    EXPECT_EQ(shown("lblCambio"), QStringLiteral("$ 43.40"));

    // Touched again after another box: the whole amount is the proposal,
    // even where the touch put the caret.
    QTest::mouseClick(box("txtT1"), Qt::LeftButton);
    QTest::mouseClick(cash, Qt::LeftButton, {}, QPoint(2, cash->height() / 2));
    EXPECT_EQ(cash->selectedText(), QStringLiteral("200"));
    cash->deselect();
    cash->setCursorPosition(1);
    // The caret stands after the 2 of "200" with nothing selected. Plain insertion would give
    // "25000", but the first key after entering the box replaces the amount.
    QTest::keyClicks(cash, QStringLiteral("50"));
    EXPECT_EQ(cash->text(), QStringLiteral("50"));

    // The on-screen keypad: its key may come after the window of the keypad
    // took the focus for a moment, and the box kept what it held.
    QTest::mouseClick(box("txtT1"), Qt::LeftButton);
    QTest::mouseClick(cash, Qt::LeftButton);
    // Sent by hand with the reason Qt gives when another window becomes active. This is not
    // leaving the box for another one, so the text must stay "50" and not become "$ 50.00".
    QFocusEvent away(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QCoreApplication::sendEvent(cash, &away);
    EXPECT_EQ(cash->text(), QStringLiteral("50"));
    QFocusEvent back(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
    QCoreApplication::sendEvent(cash, &back);
    // Removes the selection and puts the caret at the end, the worst place for the first key:
    // appended to the old text the keys would give "5016.7".
    cash->deselect();
    cash->end(false);
    ASSERT_TRUE(fingerkit::sendKeys(cash, QStringLiteral("1")));
    ASSERT_TRUE(fingerkit::sendKeys(cash, QStringLiteral("6")));
    ASSERT_TRUE(fingerkit::sendKeys(cash, QStringLiteral(".")));
    ASSERT_TRUE(fingerkit::sendKeys(cash, QStringLiteral("7")));
    // The first key replaced the 50, and the other three were added behind it. Just the first key
    // after entering may replace.
    EXPECT_EQ(cash->text(), QStringLiteral("16.7"));

    // A payment set up while the box is focused proposes its own total again.
    configure("80");
    EXPECT_EQ(cash->selectedText(), QStringLiteral("80.00"));
    // The whole proposal is selected, so one Backspace empties the box.
    QTest::keyClick(cash, Qt::Key_Backspace);
    EXPECT_TRUE(cash->text().isEmpty());
}

TEST_F(ctrCobroDbTest, CashFarAboveTheTotalIsAskedBeforeThePaymentGoesOn)
{
    ScriptedMessages messages;
    // More than the largest banknote (1,000.00) of change is asked about.
    const struct
    {
        const char* cash;
        bool asked;
    } cases[] = {{"1156.6", false}, {"1156.61", true}, {"100156.6", true}};
    // 1156.60 - 156.60 is exactly 1,000.00 and passes without a question; one hundredth more is
    // asked about.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cash);
        configure("156.6");
        // Cleared in each round, so that a count of 1 belongs to this amount alone.
        accepted = {};
        // No clearing is needed: configure() leaves the proposed total selected, and the first key
        // replaces it.
        QTest::keyClicks(box("txtEfectivo"), QString::fromLatin1(c.cash));
        if (c.asked)
            messages.expectMessage(ui::Answer::No, QStringLiteral("El importe recibido"));
        click("btnOK");
        if (c.asked) {
            // No: back to the cash box, its amount selected to be typed over.
            EXPECT_EQ(accepted.times, 0);
            ASSERT_FALSE(messages.messagesSeen().isEmpty());
            EXPECT_EQ(messages.messagesSeen().last().icon, ui::Icon::Question);
            EXPECT_EQ(QApplication::focusWidget(), box("txtEfectivo"));
            EXPECT_EQ(box("txtEfectivo")->selectedText(), box("txtEfectivo")->text());
            // Answering No leaves the payment open with its entries, so the same click raises the
            // question again.
            messages.expectMessage(ui::Answer::Yes, QStringLiteral("El importe recibido"));
            click("btnOK");
        }
        ASSERT_EQ(accepted.times, 1);
        EXPECT_EQ(accepted.change, money(c.cash) - money("156.6"));
    }
    // The last case, 100156.60 - 156.60, must name its change of 100,000.00 in the question, so
    // that the cashier sees what would be handed back.
    EXPECT_NE(messages.messagesSeen().last().text.indexOf(QStringLiteral("$ 100,000.00")), -1);
    EXPECT_TRUE(messages.allConsumed());
}

TEST_F(ctrCobroDbTest, InvoicingRefusesTheDefaultCustomerAndWritesTheChosenOneAtOnce)
{
    ScriptedMessages messages;
    auto* search = new SearchDouble;
    panel->setCustomerSearch(search);
    // The search gets the connection as soon as it is set, because the data root was given to the
    // panel in SetUp().
    EXPECT_EQ(search->connection, &cnn());
    configure("150.5");
    panel->FacturarVenta();
    // Invoice mode begins when the frame opens, before a customer is confirmed.
    EXPECT_TRUE(panel->property("Facturar").toBool());
    EXPECT_TRUE(child<QWidget>(*panel, "eR")->isHidden());
    EXPECT_FALSE(child<QWidget>(*panel, "eRF")->isHidden());
    EXPECT_EQ(box("txtCliente")->text(), QString::fromUtf8("PUBGEN-Público en general"));
    EXPECT_EQ(shown("lblDir"), QStringLiteral("Sin domicilio fiscal."));
    // The folio field offers the invoice series and shows its next number.
    EXPECT_EQ(child<QComboBox>(*panel, "cboSerie")->currentText(), QStringLiteral("F"));
    // Series F has given out no number yet, so the next one is 1. Showing it does not reserve it.
    EXPECT_EQ(shown("lblSiguiente"), QStringLiteral("F-1"));
    const QWidget* charge = child<QWidget>(*panel, "btnFacOK");
    EXPECT_LE(charge->geometry().bottom(), charge->parentWidget()->height());

    // Sale 10 still belongs to customer 1, the default one, who cannot be invoiced.
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("No es posible facturar a cliente predeterminado."));
    click("btnFacOK");
    EXPECT_FALSE(child<QWidget>(*panel, "eRF")->isHidden());

    click("btnBuscar");
    EXPECT_FALSE(search->isHidden());
    EXPECT_EQ(search->objectName(), QStringLiteral("ctrB"));
    EXPECT_EQ(search->size(), panel->contentsRect().size());
    EXPECT_TRUE(child<QWidget>(*panel, "eRF")->isHidden());
    EXPECT_TRUE(search->editAfterFind);
    EXPECT_TRUE(search->alwaysShowResult);
    EXPECT_EQ(search->divisa, 1);
    // The search opens empty and then gets the customer's name as its default text, without the
    // code "PUBGEN-" that the customer box shows in front.
    EXPECT_EQ(search->calls, QStringList({"ShowFind:", QString::fromUtf8("SetDefaultText:Público en general")}));

    // Emitting the signal takes the place of the user choosing customer 2. The panel hides the
    // search and returns to the invoice frame by itself.
    emit search->OnClickOK(2, QStringLiteral("C002"), QString::fromUtf8("Taquería El Güero"), QString());
    EXPECT_TRUE(search->isHidden());
    EXPECT_FALSE(child<QWidget>(*panel, "eRF")->isHidden());
    EXPECT_EQ(box("txtCliente")->text(), QString::fromUtf8("C002-Taquería El Güero"));

    click("btnFacOK");
    EXPECT_EQ(scalar(QStringLiteral("SELECT ICliente FROM Venta WHERE Sys_PK = 10")).toInt(), 2);
    EXPECT_FALSE(child<QWidget>(*panel, "eR")->isHidden());
    EXPECT_TRUE(child<QWidget>(*panel, "eRF")->isHidden());
    // Confirming the invoice returns to the payment frame and prepares the folio object of series
    // 3, before any money is accepted.
    auto* folio = qobject_cast<entities::FoliosDocumentos*>(panel->FolioFacturacion());
    ASSERT_NE(folio, nullptr);
    EXPECT_EQ(folio->referenceKey(QStringLiteral("Block")), 3);

    click("btnOK");
    ASSERT_EQ(accepted.times, 1);
    EXPECT_TRUE(accepted.invoice);
    // The host sees the very object prepared on confirming, not a second one made when the payment
    // is accepted.
    EXPECT_EQ(accepted.folio, folio);

    // Cancelling leaves invoice mode; the folio stays until the next set-up,
    // and the sale keeps the customer written.
    click("btnCancel");
    EXPECT_EQ(cancelled, 1);
    EXPECT_FALSE(panel->Facturar());
    EXPECT_EQ(panel->FolioFacturacion(), folio);
    EXPECT_EQ(scalar(QStringLiteral("SELECT ICliente FROM Venta WHERE Sys_PK = 10")).toInt(), 2);
    configure("10");
    EXPECT_EQ(panel->FolioFacturacion(), nullptr);
}

TEST_F(ctrCobroDbTest, ACustomerLeftFromAnotherSaleIsNeverInvoiced)
{
    ScriptedMessages messages;
    auto* search = new SearchDouble;
    panel->setCustomerSearch(search);
    configure("10");
    panel->FacturarVenta();
    click("btnBuscar");
    emit search->OnClickOK(2, QStringLiteral("C002"), QStringLiteral("Otro"), QString());
    // Customer 2 was chosen for sale 10. The steps below make sure that this choice does not pass
    // over to the next sale.
    EXPECT_EQ(panel->customerKey(), 2);
    click("btnFacCancel");
    EXPECT_EQ(cancelled, 1);
    // Cancelling in the invoice frame ends the whole payment for the host, and it leaves invoice
    // mode as well.
    EXPECT_FALSE(panel->Facturar());

    // Sale 11 has no customer: nothing is shown and nothing is written.
    configure("20", 11);
    panel->FacturarVenta();
    EXPECT_EQ(panel->customerKey(), 0);
    EXPECT_TRUE(box("txtCliente")->text().isEmpty());
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("Elija el cliente"));
    click("btnFacOK");
    // The refused confirmation must leave NULL in the row, not the 0 that the panel uses for no
    // customer.
    EXPECT_TRUE(vb::IsNull(scalar(QStringLiteral("SELECT ICliente FROM Venta WHERE Sys_PK = 11"))));

    // A customer without a tax id is the sale's customer at once, but the
    // invoice cannot be made for him.
    click("btnNuevoCliente");
    EXPECT_EQ(search->calls.last(), QStringLiteral("NewCustomer"));
    emit search->OnClickOK(3, QStringLiteral("C003"), QStringLiteral("Sin RFC"), QString());
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("El cliente C003 no tiene RFC"));
    click("btnFacOK");
    // The refusal concerns the invoice alone: the sale keeps customer 3 although he cannot be
    // invoiced.
    EXPECT_EQ(scalar(QStringLiteral("SELECT ICliente FROM Venta WHERE Sys_PK = 11")).toLongLong(), 3);
    EXPECT_FALSE(child<QWidget>(*panel, "eRF")->isHidden());

    // Cancelling the search brings the invoice frame back unchanged.
    click("btnBuscar");
    emit search->OnClickCancel();
    EXPECT_FALSE(child<QWidget>(*panel, "eRF")->isHidden());
    // Cancelling differs from choosing: the customer picked before stays and is not reset to none.
    EXPECT_EQ(panel->customerKey(), 3);
}

TEST_F(ctrCobroDbTest, TheBuiltInCustomerSearchOpensAndASearchWithoutItsEventsIsRefused)
{
    ScriptedMessages messages;
    configure("10");
    panel->FacturarVenta();
    click("btnBuscar");
    // No search was set in this test, so the panel supplies its own under the same object name,
    // "ctrB", that it gives to one set from outside.
    auto* builtIn = qobject_cast<fingerkit::ctrTlvnBuscar*>(child<QWidget>(*panel, "ctrB"));
    ASSERT_NE(builtIn, nullptr);
    EXPECT_FALSE(builtIn->isHidden());
    EXPECT_TRUE(child<QWidget>(*panel, "eRF")->isHidden());

    // A widget without the search's events cannot stand in for it.
    panel->setCustomerSearch(new QWidget);
    configure("10");
    panel->FacturarVenta();
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("no está disponible"));
    click("btnBuscar");
    // The invoice frame stays visible; hiding it before the search proved usable would leave the
    // cashier without any frame.
    EXPECT_FALSE(child<QWidget>(*panel, "eRF")->isHidden());
}

TEST_F(ctrCobroDbTest, WithoutAFolioSeriesTheInvoiceCannotBeConfirmed)
{
    ScriptedMessages messages;
    // Switches off all series of the invoice kind, so that a customer who can be invoiced still
    // gets no folio.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE BlockDocumentos SET Activo = 0 WHERE Documento = 4")));
    auto* search = new SearchDouble;
    panel->setCustomerSearch(search);
    configure("10");
    panel->FacturarVenta();
    click("btnBuscar");
    emit search->OnClickOK(2, QStringLiteral("C002"), QStringLiteral("Otro"), QString());
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("Error al crear folio."));
    click("btnFacOK");
    // The customer is written before the folio is taken.
    EXPECT_EQ(scalar(QStringLiteral("SELECT ICliente FROM Venta WHERE Sys_PK = 10")).toInt(), 2);
    EXPECT_FALSE(child<QWidget>(*panel, "eRF")->isHidden());
    // The failed attempt leaves no folio in the panel, and the visible frame lets the cashier try
    // again or cancel.
    EXPECT_EQ(panel->FolioFacturacion(), nullptr);
}

TEST_F(ctrCobroDbTest, ResizingCentresTheFramesAndTheSearchCoversThePanel)
{
    panel->resize(1000, 800);
    QWidget* frame = child<QWidget>(*panel, "eR");
    // Half of the free width goes to the left of the frame, and half of the free height above it
    // on the next line.
    EXPECT_EQ(frame->x(), (panel->contentsRect().width() - frame->width()) / 2);
    EXPECT_EQ(frame->y(), (panel->contentsRect().height() - frame->height()) / 2);
    EXPECT_EQ(child<QWidget>(*panel, "BK")->size(), panel->contentsRect().size());
    panel->resize(100, 100);
    // In a panel smaller than the frame that half would be negative and push the top left corner
    // out of sight, so the position stops at zero.
    EXPECT_EQ(frame->pos(), QPoint(0, 0));
}

TEST_F(ctrCobroDbTest, ALostConnectionIsReportedAndOffersNoCards)
{
    ScriptedMessages messages;
    configure("10");
    EXPECT_FALSE(child<QWidget>(*panel, "PicTarjetas")->isHidden());

    // A second connection is used, so that the one of the fixture stays open for the checks and
    // for TearDown().
    std::unique_ptr<db::Connection> other = database().openAnother();
    ASSERT_TRUE(other && other->isOpen());
    datacore::DataRoot otherRoot;
    otherRoot.setADOCnn(other.get());
    panel->SetDataObjects(&otherRoot);
    // The connection is destroyed while the panel still works with otherRoot, as happens when a
    // host loses it between two payments.
    other.reset();

    // One message for the whole set-up: the card types cannot be read, and the panel goes on as if
    // there were none.
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("No hay conexión a la base de datos."));
    configure("10");
    EXPECT_TRUE(child<QWidget>(*panel, "PicTarjetas")->isHidden());
    // Cash alone still goes to the host, which records it.
    click("btnOK");
    // The cash proposal covers the total and there are no cards to turn into lines, so accepting
    // needs nothing from the database.
    EXPECT_EQ(accepted.times, 1);

    messages.expectMessage(ui::Answer::Ok, QStringLiteral("No hay conexión a la base de datos."));
    panel->FacturarVenta();
    // With no connection the customer of the sale cannot be read, and 0 stands for none.
    EXPECT_EQ(panel->customerKey(), 0);
    EXPECT_EQ(messages.messagesSeen().last().icon, ui::Icon::Warning);
}

} // namespace

#include "ctrCobroTest.moc"
