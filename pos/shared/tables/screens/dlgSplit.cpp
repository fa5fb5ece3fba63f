/*
 * Divides one open account into several, or undoes an earlier join, in two steps: how many
 * accounts, then which lines go to each. Dividir locks the sale and NumeroCuentas resets the
 * dialog around a new AccountSplit; aceptarNumero loads the lines and creates the accounts, mover
 * and cuentaElegida work on the division, and aplicar or abandonar ends it. AccountSplit holds the
 * data, and the two trees are redrawn from it, with row indexes naming a line to it. Close
 * requests are ignored until CerrarDialogo clears mBloquearCierre; closeEvent then gives back the
 * sale lock, the editing marks and the focus switch.
 */
#include "pos/shared/tables/screens/dlgSplit.h"

#include "controls/fingerkit/AccountNames.h"
#include "framework/widgets/ColumnFit.h"
#include "framework/core/Vb.h"
#include "framework/ui/MessageService.h"
#include "framework/widgets/CaptionBand.h"
#include "framework/widgets/TouchButton.h"
#include "pos/shared/forms/FormKit.h"
#include "libs/rulecore/cActions.h"
#include "pos/shared/sale/cAppLogic.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTreeWidget>

#include <algorithm>

namespace pos {

namespace {

int px(int twips)
{
    return vb::TwipsToPixels(twips);
}

// Fifteen significant digits hide binary rounding noise: a quantity summed as 0.1 + 0.2 is written
// 0.3.
QString number(double value)
{
    return QString::number(value, 'g', 15);
}

// Amounts in the hidden columns are written without the money mask, which is applied only to the
// visible amount.
QString plain(Currency value)
{
    return value.toString();
}

} // namespace

// Puts the table-service screen back in front. The refresh runs before the window is shown, so the
// user does not see the old accounts first. A null screen means there is nothing to give back.
void giveScreenBack(TableServiceLink* screen, bool refresh)
{
    if (!screen)
        return;
    QWidget* window = screen->window();
    // Back over the whole screen, as it was.
    if (window)
        showOnWholeScreen(window);
    if (refresh)
        screen->ActualizarTodo();
    if (window) {
        window->show();
        window->raise();
        window->activateWindow();
    }
}

// AccountSplit receives references taken from the member m_context, since the parameter has been
// moved from; logic and cnn must therefore not be null when this dialog is built.
dlgSplit::dlgSplit(AccountDialogContext context, QWidget* parent)
    : QDialog(parent), m_context(std::move(context)), m_split(std::make_unique<AccountSplit>(*m_context.logic, *m_context.cnn)),
      m_focus(m_context)
{
    setObjectName(QStringLiteral("dlgSplit"));
    setWindowTitle(QStringLiteral("Dividir mesa"));
    resize(px(12000), px(9000));

    m_bk = new widgets::CaptionBand(QString(), this);
    m_bk->setObjectName(QStringLiteral("Bk"));
    m_eR = new QFrame(this);
    m_eR->setObjectName(QStringLiteral("eR"));
    m_eR->setFrameShape(QFrame::StyledPanel);
    m_eR->setAutoFillBackground(true);
    m_eR->resize(px(5415), px(3400));
    auto* title = new widgets::CaptionBand(QStringLiteral("Dividir mesa"), m_eR);
    title->setObjectName(QStringLiteral("ShortcutCaption2"));
    title->setGeometry(0, 0, px(5415), px(465));
    auto* label = new QLabel(QStringLiteral("Número de cuentas en las que desea dividir la mesa:"), m_eR);
    label->setObjectName(QStringLiteral("Label1"));
    label->setWordWrap(true);
    label->setGeometry(px(300), px(600), px(4800), px(600));
    m_txtCantidad = new QLineEdit(QStringLiteral("2"), m_eR);
    m_txtCantidad->setObjectName(QStringLiteral("txtCantidad"));
    m_txtCantidad->setAlignment(Qt::AlignCenter);
    m_txtCantidad->setGeometry(px(1800), px(1350), px(1800), px(750));
    m_txtCantidad->installEventFilter(this);
    auto* menos = namedButton(m_eR, "cmdMenos", QStringLiteral("-"));
    menos->setGeometry(px(900), px(1350), px(800), px(750));
    auto* mas = namedButton(m_eR, "cmdMas", QStringLiteral("+"));
    mas->setGeometry(px(3700), px(1350), px(800), px(750));
    auto* aceptar = namedButton(m_eR, "cmdAceptar", QStringLiteral("&Aceptar"));
    aceptar->setGeometry(px(600), px(2500), px(2010), px(600));
    auto* cancelar = namedButton(m_eR, "cmdCancelar", QStringLiteral("&Cancelar"));
    cancelar->setGeometry(px(2805), px(2500), px(2010), px(600));

    m_lbl1 = new widgets::CaptionBand(QStringLiteral("Ordenes de la cuenta origen"), this);
    m_lbl1->setObjectName(QStringLiteral("lbl1"));
    m_lbl1->setWordWrap(true);
    m_lbl3 = new widgets::CaptionBand(QStringLiteral("Asigne los elementos a la nueva cuenta"), this);
    m_lbl3->setObjectName(QStringLiteral("lbl3"));
    m_lbl3->setWordWrap(true);
    m_lblMesaOrigen = new QLabel(QStringLiteral("Mesa Origen"), this);
    m_lblMesaOrigen->setObjectName(QStringLiteral("lblMesaOrigen"));
    m_cmbCuentas = new QComboBox(this);
    m_cmbCuentas->setObjectName(QStringLiteral("cmbCuentas"));
    m_cmbCuentas->installEventFilter(this);
    const QStringList headers = {QStringLiteral("Cant"),     QStringLiteral("Descripcion"), QStringLiteral("Importe"),
                                 QStringLiteral("CantOriginal"), QStringLiteral("Orden"), QStringLiteral("Precio"),
                                 QStringLiteral("D1"),       QStringLiteral("D2"),          QStringLiteral("Especif"),
                                 QStringLiteral("Divisa"),   QStringLiteral("TCambio"),     QStringLiteral("TServicio"),
                                 QStringLiteral("Prod")};
    // Both trees share one column layout, so fillList can write either of them with the same
    // column numbers.
    const auto makeList = [&](const char* name) {
        auto* list = new QTreeWidget(this);
        list->setObjectName(QString::fromLatin1(name));
        list->setColumnCount(int(headers.size()));
        list->setHeaderLabels(headers);
        list->setRootIsDecorated(false);
        list->setSelectionMode(QAbstractItemView::SingleSelection);
        list->installEventFilter(this);
        // The columns after the amount hold what the split works with; the
        // cashier reads the first three.
        for (int column = 3; column < headers.size(); ++column)
            list->setColumnHidden(column, true);
        return list;
    };
    m_lvwfrom = makeList("lvwfrom");
    m_lvwTo = makeList("lvwTo");
    const QStringList captions = {QStringLiteral("1 =>"), QStringLiteral("=>"),  QStringLiteral(">>"),
                                  QStringLiteral("<= 1"), QStringLiteral("<="), QStringLiteral("<<")};
    // Buttons 0 to 2 move lines to the new account and 3 to 5 bring them back; the remainder is
    // the mode. Button 4, "<=", calls mover(1, false), the same call as a double click in the
    // right-hand list.
    for (int i = 0; i < 6; ++i) {
        auto* b = namedButton(this, QStringLiteral("btn(%1)").arg(i).toLatin1().constData(), captions.at(i));
        b->resize(px(1200), px(700));
        // The order in m_btn matters: resizeEvent places the buttons by index.
        m_btn << b;
        connect(b, &QPushButton::clicked, this, [this, i] { mover(i % 3, i < 3); });
    }
    m_lbl2 = new widgets::CaptionBand(QStringLiteral("Notas"), this);
    m_lbl2->setObjectName(QStringLiteral("lbl2"));
    m_txtNotas = new QPlainTextEdit(this);
    m_txtNotas->setObjectName(QStringLiteral("txtNotas"));
    m_txtNotas->installEventFilter(this);
    m_txtNotas->resize(px(8000), px(900));
    m_btnOK = namedButton(this, "btnOK", QStringLiteral("&Aceptar"));
    m_btnOK->resize(px(2010), px(600));
    m_btnCancelar = namedButton(this, "btnCancelar", QStringLiteral("&Cancelar"));
    m_btnCancelar->resize(px(2010), px(600));
    m_lstDel = new QListWidget(this);
    m_lstDel->setObjectName(QStringLiteral("lstDel"));
    m_lstDel->hide();
    m_lstArticuloDel = new QListWidget(this);
    m_lstArticuloDel->setObjectName(QStringLiteral("lstArticuloDel"));
    m_lstArticuloDel->hide();

    connect(mas, &QPushButton::clicked, this,
            [this] { m_txtCantidad->setText(AccountSplit::plusOne(m_txtCantidad->text())); });
    connect(menos, &QPushButton::clicked, this,
            [this] { m_txtCantidad->setText(AccountSplit::minusOne(m_txtCantidad->text())); });
    connect(aceptar, &QPushButton::clicked, this, &dlgSplit::aceptarNumero);
    // This button belongs to the count step, which is left before accounts have been created
    // successfully, so unlike abandonar it neither calls DeshacerCuentas nor refreshes the screen.
    connect(cancelar, &QPushButton::clicked, this, [this] { CerrarDialogo(false); });
    connect(m_lvwfrom, &QTreeWidget::itemDoubleClicked, this, [this] { mover(1, true); });
    connect(m_lvwTo, &QTreeWidget::itemDoubleClicked, this, [this] { mover(1, false); });
    // activated comes only from the user's choice, so filling the box and setting its index in
    // CrearCuentas does not call cuentaElegida.
    connect(m_cmbCuentas, &QComboBox::activated, this, &dlgSplit::cuentaElegida);
    connect(m_btnOK, &QPushButton::clicked, this, &dlgSplit::aplicar);
    connect(m_btnCancelar, &QPushButton::clicked, this, &dlgSplit::abandonar);
}

dlgSplit::~dlgSplit() = default;

// Checks the right and the status, then takes the lock, and only then hides the screen; a refusal
// up to that point leaves the screen as it was. True means the dialog was shown, not that the
// account was divided.
bool dlgSplit::Dividir(qint64 saleKey)
{
    if (!m_context.checkRight || !m_context.checkRight(kRightSplitAccount))
        return false;
    if (m_context.logic->TlvnBLogic()->StatusAdministrativo(saleKey) != 1) {
        ui::msgBox(this,
                   QStringLiteral("No se puede continuar. La mesa se ecuentra cerrada o está siendo usada en otra "
                                  "terminal."),
                   ui::Icon::Information);
        return false;
    }
    // From here on the sale is locked, and closeEvent is the place that gives the lock back.
    if (!m_context.logic->BloquearVenta(saleKey))
        return false;
    // The mark is made under this dialog as owner, which lets closeEvent end it together with
    // those of the new accounts in a single call.
    m_context.logic->EditandoVenta(saleKey, this);
    if (m_context.screen && m_context.screen->window())
        m_context.screen->window()->hide();
    qint64 key = saleKey;
    NumeroCuentas(key, true, false);
    // In the table screen's place, above the docked keyboard that types its
    // notes.
    showOnWholeScreen(this);
    return true;
}

// Prepares the dialog for one sale and chooses its first view: the count step, or the distribution
// when onlyShow is set or a join is undone. Returns false after showing the reason when the split
// cannot be prepared.
bool dlgSplit::NumeroCuentas(qint64& saleKey, bool unused, bool onlyShow)
{
    Q_UNUSED(unused)
    // Every use starts as a fresh load: the focus switch is saved and
    // cleared, and only the dialog's own buttons may close it.
    if (m_unloaded) {
        m_focus.take();
        m_unloaded = false;
    }
    mBloquearCierre = true;
    // A new object for each use, so no lines, accounts or failure of an earlier division remain.
    m_split = std::make_unique<AccountSplit>(*m_context.logic, *m_context.cnn);
    m_txtCantidad->setText(QStringLiteral("2"));
    m_txtNotas->clear();
    m_lblMesaOrigen->setText(QStringLiteral("Mesa Origen"));
    m_cmbCuentas->clear();
    m_lvwfrom->clear();
    m_lvwTo->clear();
    if (!m_split->NumeroCuentas(saleKey)) {
        showFailure();
        return false;
    }
    if (onlyShow) {
        MostrarNumeroCuentas(false);
        return true;
    }
    if (m_context.setKeyboardTarget)
        m_context.setKeyboardTarget(m_txtCantidad);
    MostrarNumeroCuentas(true);
    // Only an account whose name marks it as joined gets the question below; any other goes on
    // with the count step.
    if (!fingerkit::AccountNames::isJoined(m_split->mMesaOrigen))
        return true;
    const ui::Answer answer = ui::msgBox(
        this,
        QStringLiteral("La mesa selecciona ") + m_split->mMesaOrigen
            + QStringLiteral(" se creo por medio de la unión de otras mesas. ¿Desea deshacer la unión?\r\n"
                             "Presione Sí para continuar. Presione No para crear nuevas cuentas."),
        ui::Icon::Question, ui::Buttons::YesNo);
    if (answer != ui::Answer::Yes)
        return true;
    // Undoing a join does not use the number typed by the user: the count is 0 and the flag asks
    // for the undo instead.
    if (!CargarOrdenes() || !CrearCuentas(0, true))
        return false;
    MostrarNumeroCuentas(false);
    AjustarColumnas();
    return true;
}

bool dlgSplit::CargarOrdenes()
{
    if (m_context.setKeyboardTarget)
        m_context.setKeyboardTarget(m_txtNotas);
    const bool loaded = m_split->CargarOrdenes();
    // Redrawn even when loading failed, so the trees show what the split holds now and not an
    // earlier state. The two -1 values select no row.
    refreshLists(-1, -1);
    if (!loaded)
        showFailure();
    return loaded;
}

// Switches between the two steps: true shows the count panel over its band, false shows the lists,
// buttons and notes. The two groups are never left visible together.
void dlgSplit::MostrarNumeroCuentas(bool show)
{
    // resizeEvent sizes the band only while the count panel is visible, so the band may have
    // missed a resize and is fitted here.
    if (show)
        m_bk->setGeometry(0, 0, width(), height());
    m_bk->setVisible(show);
    m_eR->setVisible(show);
    QList<QWidget*> distribution = {m_lbl1, m_lbl3, m_lblMesaOrigen, m_cmbCuentas, m_lvwfrom,
                                    m_lvwTo, m_lbl2, m_txtNotas,     m_btnOK,   m_btnCancelar};
    for (widgets::TouchButton* b : std::as_const(m_btn))
        distribution << b;
    for (QWidget* w : std::as_const(distribution))
        w->setVisible(!show);
    if (show)
        m_eR->raise();
}

// Fills count from the typed text and returns whether to go on. In the Ask case the number is
// accepted only if the user confirms it.
bool dlgSplit::ValidarNumeroCuentas(int* count)
{
    switch (AccountSplit::ValidarNumeroCuentas(m_txtCantidad->text(), count)) {
    case AccountSplit::CountCheck::TooFew:
        ui::msgBox(this, QStringLiteral("Debe indicar un número de cuentas mayor que 1."), ui::Icon::Information);
        return false;
    case AccountSplit::CountCheck::Ask:
        return ui::msgBox(this, AccountSplit::countQuestion(*count), ui::Icon::Question, ui::Buttons::YesNo)
               == ui::Answer::Yes;
    case AccountSplit::CountCheck::Ok:
        return true;
    }
    return false;
}

// Creates the accounts through the split and offers them in the box. On failure the box is
// emptied, so mover finds no account to move lines to.
bool dlgSplit::CrearCuentas(int count, bool undoJoin)
{
    if (!m_split->CrearCuentas(count, undoJoin, true)) {
        m_cmbCuentas->clear();
        showFailure();
        return false;
    }
    m_lblMesaOrigen->setText(m_split->lblMesaOrigen);
    m_cmbCuentas->clear();
    // The sale key travels as item data; cuentaElegida reads it from there, not from the name.
    for (const AccountSplit::Account& account : std::as_const(m_split->cmbCuentas)) {
        m_cmbCuentas->addItem(account.name, account.key);
        // The new accounts belong to this dialog until it closes.
        m_context.logic->EditandoVenta(account.key, this);
    }
    if (m_cmbCuentas->count() > 0)
        m_cmbCuentas->setCurrentIndex(0);
    // Selects the first line, if there is one, so the move buttons work at once. The row count is
    // that of the tree as last drawn; fillList checks the index against the new rows.
    refreshLists(m_lvwfrom->topLevelItemCount() > 0 ? 0 : -1, -1);
    return true;
}

// The lines are loaded before the accounts are created, and a failure in either leaves the count
// step on screen.
void dlgSplit::aceptarNumero()
{
    int count = 0;
    if (!ValidarNumeroCuentas(&count))
        return;
    if (!CargarOrdenes() || !CrearCuentas(count, false))
        return;
    MostrarNumeroCuentas(false);
    AjustarColumnas();
}

// Moves from one list to the other; mode is the button's position in its group of three. The split
// does the move and the trees are then redrawn from it.
void dlgSplit::mover(int mode, bool toTarget)
{
    QTreeWidget* source = toTarget ? m_lvwfrom : m_lvwTo;
    QTreeWidget* target = toTarget ? m_lvwTo : m_lvwfrom;
    QTreeWidgetItem* current = source->currentItem();
    // With no selected row, -1 is passed on and MoverElemento decides what that means for the
    // mode.
    int selected = current && current->isSelected() ? source->indexOfTopLevelItem(current) : -1;
    if (m_cmbCuentas->currentIndex() < 0) {
        ui::msgBox(this, QStringLiteral("Seleccione una cuenta."), ui::Icon::Information);
        return;
    }
    // Remembered as an index because the redraw destroys the tree items, after which the item
    // pointers may not be used.
    QTreeWidgetItem* targetItem = target->currentItem();
    const int targetSelected = targetItem && targetItem->isSelected() ? target->indexOfTopLevelItem(targetItem) : -1;
    if (!m_split->MoverElemento(mode, toTarget, selected)) {
        showFailure();
        return;
    }
    // refreshLists takes the left list first, hence the swapped arguments. Keeping the old index
    // selects the following line once the moved one has left: after row 2 of five goes, the next
    // line is row 2; after row 4 goes, no row has that index and none is selected.
    if (toTarget)
        refreshLists(selected, targetSelected);
    else
        refreshLists(targetSelected, selected);
}

void dlgSplit::cuentaElegida(int index)
{
    if (index < 0)
        return;
    if (!m_split->SeleccionarCuenta(m_cmbCuentas->itemData(index).toLongLong())) {
        showFailure();
        return;
    }
    // The left list keeps its row, while the right one now belongs to another account and starts
    // without a selection.
    refreshLists(m_lvwfrom->indexOfTopLevelItem(m_lvwfrom->currentItem()), -1);
}

void dlgSplit::aplicar()
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const bool applied = m_split->AplicarDivision(true);
    // Restored before any message, so the user does not answer it under a wait cursor.
    QGuiApplication::restoreOverrideCursor();
    // After a failure the dialog normally stays open with the division as it is, so the user can
    // change it or try again.
    if (!applied) {
        showFailure();
        // An account charged or closed meanwhile cannot be divided any
        // more: the first step is undone and the screen shows what is.
        if (m_context.logic->TlvnBLogic()->LastErrCode == rulecore::cActions::SaleNotModifiable)
            abandonar();
        return;
    }
    CerrarDialogo(true);
}

// The dialog closes even if the undo fails, after saying why. The screen is refreshed because
// accounts had been created in the meantime.
void dlgSplit::abandonar()
{
    if (!m_split->DeshacerCuentas())
        showFailure();
    CerrarDialogo(true);
}

// The flag must be cleared before close(), or closeEvent would ignore it. The screen comes back
// last, so its refresh runs after closeEvent has given back the lock and the marks.
void dlgSplit::CerrarDialogo(bool refresh)
{
    mBloquearCierre = false;
    close();
    giveScreenBack(m_context.screen, refresh);
}

void dlgSplit::closeEvent(QCloseEvent* event)
{
    // Refuses the window's own close button, which would otherwise leave the new accounts neither
    // applied nor undone.
    if (mBloquearCierre) {
        event->ignore();
        return;
    }
    // The cleanup runs once for each use; NumeroCuentas clears the flag when the next one starts.
    if (!m_unloaded) {
        m_unloaded = true;
        // One call ends the marks made with this dialog as owner, on the original sale and on the
        // new accounts.
        m_context.logic->EdicionTerminada(this);
        m_focus.release();
        m_split->mCuentas.clear();
        m_split->mOrdenes.clear();
        // A sale no longer open (charged meanwhile) has no lock to give back.
        rulecore::cActions* rules = m_context.logic->TlvnBLogic();
        // The order counts: UnLockSale is tried first, and DesbloquearVenta follows only if that
        // fails while SaleLockedBy still finds a sale. A key of 0 means no sale was taken, so
        // nothing is unlocked.
        if (m_split->mVentaOrigen > 0 && !rules->UnLockSale(m_split->mVentaOrigen)
            && rules->SaleLockedBy(m_split->mVentaOrigen) != rulecore::cActions::NoSale)
            m_context.logic->DesbloquearVenta(m_split->mVentaOrigen);
    }
    QDialog::closeEvent(event);
}

bool dlgSplit::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_txtCantidad && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        // Compared with the plain characters 0 to 9, because Unicode knows other digits too.
        const bool digit = text.size() == 1 && text.at(0) >= QLatin1Char('0') && text.at(0) <= QLatin1Char('9');
        const bool backspace = key->key() == Qt::Key_Backspace;
        // Keys that produce no text, such as the arrows, still reach the field so the cursor can
        // be moved. Other keys are swallowed by returning true.
        const bool navigation = text.isEmpty() && key->key() != Qt::Key_Backspace;
        if (!digit && !backspace && !navigation)
            return true;
    }
    if (event->type() == QEvent::FocusIn && m_context.setKeyboardTarget) {
        if (watched == m_txtCantidad || watched == m_cmbCuentas || watched == m_lvwfrom || watched == m_lvwTo
            || watched == m_txtNotas)
            m_context.setKeyboardTarget(qobject_cast<QWidget*>(watched));
    }
    return QDialog::eventFilter(watched, event);
}

void dlgSplit::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    const int W = width();
    const int H = height();
    // The count panel is centred only while visible; the distribution below is laid out in either
    // step, so it is ready when shown.
    if (m_eR->isVisible()) {
        m_eR->move((W - m_eR->width()) / 2, (H - m_eR->height()) / 2);
        m_bk->setGeometry(0, 0, W, H);
    }
    // Above a docked keyboard the room is short: the move buttons stand in
    // two columns of three and the gaps close up, so the lists keep rows.
    const int buttonHeight = m_btn.at(0)->height();
    // In twips, buttons 700 high need 6 * 730 = 4380 in one column, so the limit below is 7980: a
    // room of 8500 keeps one column, one of 7000 takes two.
    const int oneColumn = 6 * (buttonHeight + px(30));
    const bool compact = H < px(9000) && H < oneColumn + px(3600);
    const int columns = compact ? 2 : 1;
    // Width between the lists: 1400 twips for one column of 1200 wide buttons, 2650 for two. In a
    // room 12000 wide each list then gets 5150 or 4525.
    const int b = columns * m_btn.at(0)->width() + (columns - 1) * px(50) + px(200);
    const int half = (W - b - px(300)) / 2;
    // In a room too narrow for two lists the previous layout stays, as negative widths would make
    // no sense.
    if (half <= 0)
        return;
    const int footGap = compact ? px(100) : px(500);
    // The captions break into lines where the half is narrower than them.
    m_lbl1->setGeometry(px(50), px(50), half, m_lbl1->heightForWidth(half));
    m_lblMesaOrigen->setGeometry(px(50), m_lbl1->height() + px(50), half, m_lblMesaOrigen->sizeHint().height());
    const int listTop = m_lblMesaOrigen->geometry().bottom() + px(50);
    m_lbl3->setGeometry(half + b + px(50), px(50), half, m_lbl3->heightForWidth(half));
    m_cmbCuentas->setGeometry(m_lbl3->x(), m_lbl3->height() + px(50), half, m_cmbCuentas->sizeHint().height());
    const int toTop = m_cmbCuentas->geometry().bottom() + px(50);
    // The lists get what remains after everything above and below them, so the captions and the
    // account box must be placed first.
    const int listHeight = H - (listTop + px(100) + m_lbl2->sizeHint().height() + px(100) + m_txtNotas->height()
                                + px(100) + m_btnOK->height() + footGap);
    if (listHeight > 0) {
        // The right list starts lower when the account box is taller than the origin label, and
        // gives up that difference: starting 200 lower, it is 200 shorter. It keeps at least 600
        // twips.
        m_lvwfrom->setGeometry(px(50), listTop, half, listHeight);
        // Both lists end on one line, above the notes.
        m_lvwTo->setGeometry(m_lbl3->x(), toTop, half, std::max(px(600), listHeight - (toTop - listTop)));
    }
    // Rounded up: six buttons give 6 rows in one column and (6 + 1) / 2 = 3 in two. Index 3 then
    // opens the second column, so the buttons that bring lines back stand together.
    const int perColumn = (int(m_btn.size()) + columns - 1) / columns;
    for (int i = 0; i < m_btn.size(); ++i) {
        widgets::TouchButton* btn = m_btn.at(i);
        const int column = i / perColumn;
        const int row = i % perColumn;
        // Measured from the left list's new width, so the lists have to be placed before the
        // buttons.
        const int left = m_lvwfrom->width() + px(50) + px(100) + column * (btn->width() + px(50));
        btn->move(left, m_lvwfrom->y() + row * (buttonHeight + px(30)));
    }
    // From here each control is placed from the one before: caption, notes, accept, cancel.
    // Changing the order would use old positions.
    m_lbl2->setGeometry(0, m_lvwfrom->geometry().bottom() + px(100), W - px(100), m_lbl2->sizeHint().height());
    m_txtNotas->setGeometry(px(50), m_lbl2->geometry().bottom() + px(50), W - px(100), m_txtNotas->height());
    m_btnOK->move(W - m_btnOK->width() - px(400), m_txtNotas->geometry().bottom() + px(50));
    m_btnCancelar->move(m_btnOK->x() - m_btnCancelar->width() - px(200), m_btnOK->y());
    AjustarColumnas();
}

void dlgSplit::AjustarColumnas()
{
    for (QTreeWidget* list : {m_lvwfrom, m_lvwTo}) {
        list->setColumnWidth(0, px(900));
        list->setColumnWidth(2, px(1700));
        // 2600 is the sum of the quantity and amount columns, 900 and 1700; the description takes
        // the rest, 2550 in a list 5150 wide.
        const int rest = list->width() - px(2600);
        if (rest > 0)
            list->setColumnWidth(1, rest);
        widgets::keepColumnsInView(list, 1);
    }
}

// Shows the reason the split left behind, and stays silent when there is none.
void dlgSplit::showFailure()
{
    if (m_split->failure)
        ui::msgBox(this, m_split->failure->text, m_split->failure->icon);
}

// Rows are added in the order of the split's list, so a tree index is also the index MoverElemento
// expects. Sorting the tree would break that.
void dlgSplit::fillList(QTreeWidget* list, const QList<cCuenta>& rows, int selected)
{
    const QString mask = m_context.logic->Settings.gMoneyFormat;
    list->clear();
    for (const cCuenta& row : rows) {
        auto* item = new QTreeWidgetItem(list);
        item->setText(0, number(row.Cantidad));
        item->setText(1, row.Descripcion);
        item->setText(2, vb::Format(row.Importe.toDouble(), mask));
        item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
        item->setText(3, number(row.CantidadOriginal));
        item->setText(4, QString::number(row.PKOrden));
        item->setText(5, plain(row.Precio));
        item->setText(6, plain(row.D1));
        item->setText(7, plain(row.D2));
        // These columns are filled only for order lines; for other rows they stay empty.
        if (row.isOrderLine()) {
            item->setText(8, row.Especificaciones);
            item->setText(9, QString::number(row.IDivisa));
            item->setText(10, plain(row.TCambio));
            item->setText(11, QString::number(row.TiempoServicio));
            item->setText(12, QString::number(row.IProducto));
        }
        item->setData(0, Qt::UserRole, row.PKDOrden);
    }
    // An index of -1, or one past the end after a line has left, selects nothing.
    if (selected >= 0 && selected < list->topLevelItemCount()) {
        list->setCurrentItem(list->topLevelItem(selected));
        list->topLevelItem(selected)->setSelected(true);
    }
}

// Copies the split's two key lists into the hidden widgets; data flows only in this direction.
void dlgSplit::fillHidden()
{
    m_lstDel->clear();
    for (qint64 key : std::as_const(m_split->lstDel))
        m_lstDel->addItem(QString::number(key));
    m_lstArticuloDel->clear();
    for (qint64 key : std::as_const(m_split->lstArticuloDel))
        m_lstArticuloDel->addItem(QString::number(key));
}

// Rebuilds both trees from the split, which deletes their items. Callers must therefore carry
// selections across as indexes.
void dlgSplit::refreshLists(int fromSelected, int toSelected)
{
    fillList(m_lvwfrom, m_split->lvwfrom, fromSelected);
    fillList(m_lvwTo, m_split->lvwTo, toSelected);
    fillHidden();
}

} // namespace pos
