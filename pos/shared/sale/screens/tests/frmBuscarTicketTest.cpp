/*
 * Checks the ticket search form against a test database: which tickets a text finds, and what
 * becomes of the form and its caller when a found ticket is cancelled whole or in part. Tests
 * create tickets through the shared after-sale world, change their rows by SQL where a special
 * state is needed, open the form through the ticketSearch hook and drive it with mouse clicks.
 * Message boxes and modal dialogs are answered by scripts, which have to be queued before the
 * click that raises them. Outcomes are read from the list items, the Venta table and the calls
 * noted by a recording caller.
 */
#include "pos/shared/sale/screens/frmBuscarTicket.h"
#include "pos/shared/tests/AfterSaleTestSupport.h"

#include "pos/shared/sale/screens/dlgCancelar.h"
#include "pos/shared/sale/screens/dlgDevolucion.h"

#include "framework/testing/RestaurantDatabaseTest.h"
#include "framework/testing/ScriptedDialogs.h"
#include "framework/testing/ScriptedMessages.h"
#include "framework/widgets/FramedPanel.h"
#include "framework/widgets/TouchButton.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QTableWidget>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

using namespace sale_tests;

namespace {

class RecordingCaller : public QObject
{
    Q_OBJECT
public:
    Q_INVOKABLE void hide() { calls << QStringLiteral("hide"); }
    Q_INVOKABLE void Actualizar() { calls << QStringLiteral("Actualizar"); }
    // One list for both methods, so comparing it checks the order and the number of the calls
    // together.
    QStringList calls;
};

class frmBuscarTicketDbTest : public testing_support::RestaurantDatabaseTest
{
protected:
    void SetUp() override
    {
        RestaurantDatabaseTest::SetUp();
        // A fatal failure in the base SetUp returns only from that function. Without this check
        // the lines below would go on to use a connection that may not be ready.
        if (HasFatalFailure())
            return;
        after = std::make_unique<AfterSaleWorld>(cnn());
        // The tickets of these tests are of 18 December 2026: the search
        // runs that day.
        after->sale.logic.TlvnBLogic()->Reloj = [] { return QDateTime(QDate(2026, 12, 18), QTime(17, 30)); };
    }

    // Opens the search as the options panel does, with the caller.
    pos::frmBuscarTicket* open(QObject* caller, const QString& method)
    {
        // Filled by the install callback while ticketSearch runs, and null if no form was made,
        // which is why tests assert the result. The form deletes itself after closing, so a test
        // that looks at it afterwards keeps it in a QPointer.
        pos::frmBuscarTicket* found = nullptr;
        pos::frmBuscarTicket::install(after->sale.logic, [&](pos::frmBuscarTicket& f) { found = &f; });
        after->sale.logic.afterSaleSetup.ticketSearch(caller, method);
        return found;
    }
    void search(pos::frmBuscarTicket& f, const QString& text)
    {
        // Replaces whatever the box held, then searches through the real button. A text that finds
        // nothing raises a message, so its expectation must be queued before calling this.
        f.Text1()->setText(text);
        QTest::mouseClick(f.findChild<widgets::TouchButton*>(QStringLiteral("btnBuscar")), Qt::LeftButton);
    }
    QStringList listed(pos::frmBuscarTicket& f)
    {
        QStringList texts;
        for (int i = 0; i < f.lst()->count(); ++i)
            texts << f.lst()->item(i)->text();
        return texts;
    }

    // A pointer because the world needs the connection, which is there only once the base SetUp
    // has run.
    std::unique_ptr<AfterSaleWorld> after;
};

// All six references contain "T-1", so the text alone would match each of them; what keeps a
// ticket out of the list is the state of its row.
TEST_F(frmBuscarTicketDbTest, SearchListsOnlyChargedUninvoicedTicketsAndTakesTheTextLiterally)
{
    ScriptedMessages messages;
    const PaidTicket a = after->paidTicket(1, 1, 200, QStringLiteral("T-10"));
    const PaidTicket b = after->paidTicket(1, 1, 200, QStringLiteral("T-1%0_'"));
    const PaidTicket invoiced = after->paidTicket(1, 1, 200, QStringLiteral("T-11"));
    const PaidTicket openAccount = after->paidTicket(1, 1, 0, QStringLiteral("T-12"));
    const PaidTicket delivery = after->paidTicket(1, 1, 0, QStringLiteral("T-13"));
    const PaidTicket paidDelivery = after->paidTicket(1, 1, 200, QStringLiteral("T-14"));
    ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE Venta SET StatusFacturacion = 3 WHERE Sys_PK = ?"), {invoiced.key}));
    ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE Venta SET StatusAdministrativo = 1, StatusFinanciero = 0 "
                                             "WHERE Sys_PK = ?"),
                              {openAccount.key}));
    ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE Venta SET StatusAdministrativo = 5, StatusFinanciero = 0 "
                                             "WHERE Sys_PK = ?"),
                              {delivery.key}));
    // Only the administrative status changes here; the financial one stays as paidTicket wrote it.
    // T-13 and T-14 thus share status 5 and differ in payment, and only the paid T-14 is listed.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE Venta SET StatusAdministrativo = 5 WHERE Sys_PK = ?"),
                              {paidDelivery.key}));
    RecordingCaller caller;
    bool focusReturn = true;
    // Installed here instead of through open() because the form must be given the switch's address
    // while it is being opened.
    pos::frmBuscarTicket::install(after->sale.logic, [&](pos::frmBuscarTicket& form) { form.focusReturn = &focusReturn; });
    after->sale.logic.afterSaleSetup.ticketSearch(&caller, QStringLiteral("Actualizar"));
    QPointer<pos::frmBuscarTicket> f;
    // This callback keeps no pointer to the form, so it is looked up among the visible top-level
    // windows, which also proves that it is on screen.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* form = qobject_cast<pos::frmBuscarTicket*>(w); form && form->isVisible())
            f = form;
    }
    ASSERT_TRUE(f);
    EXPECT_EQ(caller.calls, QStringList{QStringLiteral("hide")});
    // The shell's focus-return switch is off while the search is on view.
    EXPECT_FALSE(focusReturn);

    // Spaces alone count as no reference: both texts bring the same message.
    for (const QString& blank : {QString(), QStringLiteral("   ")}) {
        messages.expectMessage(ui::Answer::Ok, QStringLiteral("Escriba la referencia del ticket."));
        search(*f, blank);
    }
    EXPECT_EQ(messages.messagesSeen().last().icon, ui::Icon::Information);

    search(*f, QStringLiteral("T-1"));
    EXPECT_EQ(listed(*f), (QStringList{QStringLiteral("T-10 Público en general"), QStringLiteral("T-1%0_' Público en general"),
                                       QStringLiteral("T-14 Público en general")}));
    // The first match is selected at once, so accepting needs no tap on the list, and the box is
    // emptied for the next text.
    EXPECT_EQ(f->lst()->currentRow(), 0);
    EXPECT_TRUE(f->Text1()->text().isEmpty());

    struct Case
    {
        QString text;
        QList<qint64> keys;
    };
    // As SQL wildcards "%" would match every listed ticket and "1_" would match T-10. Taken
    // literally, "%" and "_'" occur only in T-1%0_', and "1_" occurs nowhere because the 1 there
    // is followed by "%". "t-10" shows that case is ignored.
    for (const Case& c : {Case{QStringLiteral("%"), {b.key}}, Case{QStringLiteral("_'"), {b.key}},
                          Case{QStringLiteral("1_"), {}}, Case{QStringLiteral("t-10"), {a.key}}}) {
        SCOPED_TRACE(c.text.toStdString());
        if (c.keys.isEmpty())
            messages.expectMessage(ui::Answer::Ok, QStringLiteral("No se encontró ninguna coincidencia."));
        search(*f, c.text);
        QList<qint64> keys;
        for (int i = 0; i < f->lst()->count(); ++i)
            keys << f->lst()->item(i)->data(Qt::UserRole).toLongLong();
        if (!c.keys.isEmpty()) {
            EXPECT_EQ(keys, c.keys);
        }
    }
    f->close();
    EXPECT_EQ(caller.calls, (QStringList{QStringLiteral("hide"), QStringLiteral("Actualizar")}));
    // Closing only schedules the deletion. The deferred event has to be delivered by hand before
    // the QPointer can turn null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(f);
    EXPECT_TRUE(focusReturn);
}

// A ticket of long ago is not read by a part of its reference (that would
// read every ticket ever made); its whole reference, in any case, or its
// folio number finds it. A ticket of the last days is found by a part.
TEST_F(frmBuscarTicketDbTest, AnOldTicketIsFoundByItsWholeReferenceOrItsFolioARecentOneAlsoByAPart)
{
    ScriptedMessages messages;
    // The references overlap on purpose: three share the number 4321 in different series, and
    // T-4399 shares the start "T-43" with T-4321.
    const PaidTicket old = after->paidTicket(1, 1, 200, QStringLiteral("T-4321"));
    const PaidTicket lastWeek = after->paidTicket(1, 1, 200, QStringLiteral("T-4399"));
    const PaidTicket otherSeries = after->paidTicket(1, 1, 200, QStringLiteral("X-4321"));
    const PaidTicket creditNote = after->paidTicket(1, 1, 200, QStringLiteral("D-4321"));
    // X-4321 needs a ticket series of its own, so that two tickets can carry folio 4321 at once.
    ASSERT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO BlockDocumentos (Sys_PK, Sys_GUID, Serie, Descripcion, Documento, "
                                             "Activo, fiscal) VALUES (40, 'SERIEX', 'X', 'Tickets X', 6, 1, 0)")));
    // Gives a ticket its folio row and its date. The update binds lastInsertId(), so no other
    // insert may come between the two statements. The lambda returns nothing, as ASSERT_TRUE
    // requires.
    const auto numbered = [this](const PaidTicket& t, int series, int folio, const QDateTime& when) {
        ASSERT_TRUE(cnn().Execute(QStringLiteral("INSERT INTO FoliosDocumentos (Sys_GUID, Block, Folio) VALUES (?, ?, ?)"),
                                  {t.reference, series, folio}));
        ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE Venta SET IFolio = ?, Fecha = ? WHERE Sys_PK = ?"),
                                  {cnn().lastInsertId(), when, t.key}));
    };
    // About 21 months before the clock set in SetUp, far outside the days read by a part.
    const QDateTime longAgo(QDate(2025, 3, 2), QTime(13, 0));
    numbered(old, 1, 4321, longAgo);
    // Seven days before, at the first minute: the oldest day still read by a part.
    numbered(lastWeek, 1, 4399, QDateTime(QDate(2026, 12, 11), QTime(0, 0)));
    numbered(otherSeries, 40, 4321, longAgo);
    // The same number in the credit notes' series names no ticket.
    numbered(creditNote, 2, 4321, longAgo);
    ASSERT_TRUE(cnn().Execute(QStringLiteral("UPDATE Venta SET Documento = 5 WHERE Sys_PK = ?"), {creditNote.key}));
    // The form also opens with no caller and no method to call back.
    pos::frmBuscarTicket* f = open(nullptr, QString());
    ASSERT_TRUE(f);
    struct Case
    {
        QString text;
        QList<qint64> keys;
    };
    // "4321" is read as a folio and finds it in both ticket series, and "04321" does the same
    // because the leading zero does not count. "T-43" is part of two references but finds only the
    // recent one; "T-432" and "432" fit only old tickets and find none. "4399" matches by folio
    // and by part, yet is listed once.
    for (const Case& c : {Case{QStringLiteral("T-4321"), {old.key}}, Case{QStringLiteral("t-4321"), {old.key}},
                          Case{QStringLiteral("4321"), {old.key, otherSeries.key}}, Case{QStringLiteral("T-43"), {lastWeek.key}},
                          Case{QStringLiteral("4399"), {lastWeek.key}}, Case{QStringLiteral("T-432"), {}},
                          Case{QStringLiteral("432"), {}}, Case{QStringLiteral("04321"), {old.key, otherSeries.key}}}) {
        SCOPED_TRACE(c.text.toStdString());
        if (c.keys.isEmpty())
            messages.expectMessage(ui::Answer::Ok, QStringLiteral("No se encontró ninguna coincidencia."));
        // Emptied first, so the keys read below come from this search alone, even when it finds
        // nothing.
        f->lst()->clear();
        search(*f, c.text);
        QList<qint64> keys;
        for (int i = 0; i < f->lst()->count(); ++i)
            keys << f->lst()->item(i)->data(Qt::UserRole).toLongLong();
        EXPECT_EQ(keys, c.keys);
    }
    f->close();
}

TEST_F(frmBuscarTicketDbTest, ChoosingWholeCancellationCancelsAndClosesClosingTheDialogKeepsSearching)
{
    ScriptedMessages messages;
    ScriptedDialogs dialogs;
    const PaidTicket t = after->paidTicket(1, 1, 200, QStringLiteral("T-77"));
    RecordingCaller caller;
    QPointer<pos::frmBuscarTicket> f = open(&caller, QStringLiteral("Actualizar"));
    ASSERT_TRUE(f);

    // No search has run yet, so nothing is selected and accepting only brings the message.
    messages.expectMessage(ui::Answer::Ok, QStringLiteral("Seleccione un elemento de la lista."));
    QTest::mouseClick(f->findChild<widgets::TouchButton*>(QStringLiteral("cmdAceptar")), Qt::LeftButton);

    search(*f, QStringLiteral("T-77"));
    ASSERT_EQ(f->lst()->count(), 1);
    // While the choice is open the search panel is hidden. Button 2 leaves without choosing, and
    // the result it sets is handed back to the form.
    dialogs.expectDialog(QStringLiteral("dlgCancelar"), [&](QDialog& d) {
        EXPECT_FALSE(f->eR()->isVisible());
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Cancelar ticket"));
        QTest::mouseClick(static_cast<pos::dlgCancelar&>(d).btn(2), Qt::LeftButton);
        return d.result();
    });
    QTest::mouseClick(f->findChild<widgets::TouchButton*>(QStringLiteral("cmdAceptar")), Qt::LeftButton);
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->eR()->isVisible());
    // The selection survives the closed dialog, so the second attempt below accepts the same
    // ticket without a new search.
    EXPECT_EQ(f->selectedTicket(), t.key);

    dialogs.expectDialog(QStringLiteral("dlgCancelar"), [&](QDialog& d) {
        // The click on button 0 raises the question, so the answer is queued just before it,
        // inside the script.
        messages.expectMessage(ui::Answer::Yes, QStringLiteral("¿Está seguro que desea cancelar esta cuenta?"));
        QTest::mouseClick(static_cast<pos::dlgCancelar&>(d).btn(0), Qt::LeftButton);
        return d.result();
    });
    QTest::mouseClick(f->findChild<widgets::TouchButton*>(QStringLiteral("cmdAceptar")), Qt::LeftButton);
    // 99 marks the cancelled ticket. One cash-out for the whole test means that the attempt left
    // without a choice printed none.
    EXPECT_EQ(cnn().scalar(QStringLiteral("SELECT StatusAdministrativo FROM Venta WHERE Sys_PK = ?"), {t.key})->toInt(),
              99);
    EXPECT_EQ(after->cashOutsPrinted.size(), 1u);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The test never calls close(): the form closed itself after the cancellation. The caller was
    // told once, so the first attempt did not notify it.
    EXPECT_FALSE(f);
    EXPECT_EQ(caller.calls, (QStringList{QStringLiteral("hide"), QStringLiteral("Actualizar")}));
}

TEST_F(frmBuscarTicketDbTest, ACreditTicketOffersOnlyTheWholeCancellation)
{
    ScriptedDialogs dialogs;
    after->paidTicket(2, 1, 0, QStringLiteral("C-1"));
    QPointer<pos::frmBuscarTicket> f = open(nullptr, QString());
    ASSERT_TRUE(f);
    search(*f, QStringLiteral("C-1"));
    dialogs.expectDialog(QStringLiteral("dlgCancelar"), [&](QDialog& d) {
        auto& dialog = static_cast<pos::dlgCancelar&>(d);
        EXPECT_TRUE(dialog.btn(0)->isEnabled());
        EXPECT_FALSE(dialog.btn(1)->isEnabled());
        EXPECT_EQ(dialog.btn(1)->text(), QStringLiteral("Modificar(tickets contado)"));
        // Left alone, it times out.
        dialog.show();
        // Calls tick() 46 times, for i from 0 to 45, so the time limit is reached without waiting
        // for a real timer. The form then behaves as after a closed dialog and shows its panel
        // again.
        for (int i = 0; i <= 45; ++i)
            dialog.tick();
        return d.result();
    });
    QTest::mouseClick(f->findChild<widgets::TouchButton*>(QStringLiteral("cmdAceptar")), Qt::LeftButton);
    EXPECT_TRUE(f->eR()->isVisible());
    f->close();
}

TEST_F(frmBuscarTicketDbTest, ThePartialChoiceAsksTheQuantitiesThenWritesTheCreditNote)
{
    ScriptedDialogs dialogs;
    ScriptedMessages messages;
    const PaidTicket t = after->paidTicket(1, 1, 200, QStringLiteral("T-55"));
    QPointer<pos::frmBuscarTicket> f = open(nullptr, QString());
    ASSERT_TRUE(f);
    // Set on the opened form, since the cancellation object belongs to it. Key 2 is the credit
    // notes' series, from which the partial return takes its note.
    f->cancellation().returnSeriesKey = [] { return 2; };
    search(*f, QStringLiteral("T-55"));
    // Shared by both rounds: leaving the returns dialog goes back to the search, so the second
    // round passes through dlgCancelar again.
    auto choosePartial = [](QDialog& d) {
        QTest::mouseClick(static_cast<pos::dlgCancelar&>(d).btn(1), Qt::LeftButton);
        return d.result();
    };
    // Closing the returns dialog writes nothing and keeps searching.
    dialogs.expectDialog(QStringLiteral("dlgCancelar"), choosePartial);
    dialogs.expectDialog(QStringLiteral("dlgDevolucion"), [](QDialog& d) {
        QTest::mouseClick(d.findChild<widgets::TouchButton*>(QStringLiteral("CmdCancel")), Qt::LeftButton);
        return d.result();
    });
    QTest::mouseClick(f->findChild<widgets::TouchButton*>(QStringLiteral("cmdAceptar")), Qt::LeftButton);
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->eR()->isVisible());
    EXPECT_EQ(cnn().scalar(QStringLiteral("SELECT COUNT(*) FROM Venta WHERE Documento = 5"))->toInt(), 0);

    dialogs.expectDialog(QStringLiteral("dlgCancelar"), choosePartial);
    dialogs.expectDialog(QStringLiteral("dlgDevolucion"), [](QDialog& d) {
        auto& returns = static_cast<pos::dlgDevolucion&>(d);
        // One unit of the ticket's first line is returned. The quantity has to be in the cell
        // before accepting, as the dialog reads it from the grid.
        returns.dxGrid()->item(0, pos::dlgDevolucion::Devolver)->setText(QStringLiteral("1"));
        QTest::mouseClick(d.findChild<widgets::TouchButton*>(QStringLiteral("cmdAceptar")), Qt::LeftButton);
        return d.result();
    });
    QTest::mouseClick(f->findChild<widgets::TouchButton*>(QStringLiteral("cmdAceptar")), Qt::LeftButton);
    // The credit note is itself a Venta row, with Documento 5 and the key of the returned ticket
    // in AplicadoA. Finding exactly one shows that only the second round wrote.
    EXPECT_EQ(cnn().scalar(QStringLiteral("SELECT COUNT(*) FROM Venta WHERE Documento = 5 AND AplicadoA = ?"), {t.key})
                  ->toInt(),
              1);
    EXPECT_EQ(after->cashOutsPrinted.size(), 1u);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(f);
}

} // namespace

#include "frmBuscarTicketTest.moc"
