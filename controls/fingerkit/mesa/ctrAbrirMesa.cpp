/*
 * Shows the panel on which a table is opened or an open account's data is edited, and reports the
 * result by signal without saving anything. LoadData has to run before SetDefault: it wipes the
 * fields and fills the waiter list from which SetDefault picks. okClicked collects the entries,
 * has mesa::validateOpening check them, and either shows the refusal or emits OnClickOK. The
 * customer's key travels in the "Tag" property of the customer box, written by SetDefault or by
 * the embedded search. The number of persons has two boxes; the one on the persons-only cover is
 * copied into m_txtPersonas, which is what okClicked reads.
 */
#include "controls/fingerkit/mesa/ctrAbrirMesa.h"

#include "controls/fingerkit/AccountNames.h"
#include "controls/fingerkit/mesa/TableOpening.h"
#include "controls/fingerkit/mesa/ctrTlvnBuscar.h"
#include "framework/core/Vb.h"
#include "framework/ui/MessageService.h"
#include "framework/widgets/CaptionBand.h"
#include "framework/widgets/TouchButton.h"

#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace fingerkit {

namespace {

int tw(int twips)
{
    return vb::TwipsToPixels(twips);
}

constexpr int kFrameWidth = 520;
// The rows of the frame: a finger-high box each, 52 px apart from the top,
// the notes a row too; the buttons below them. It fits above the keyboard
// docked on a 1024x768 screen.
constexpr int kRow = 52;
constexpr int kBox = widgets::kTouchSize;
// Row 0 starts at 48, below the 40 px title, and row 5, the buttons, at 48 + 5 * 52 = 308.
// kFrameHeight uses the same sum and leaves 8 px under the buttons.
int rowTop(int row)
{
    return 48 + kRow * row;
}
constexpr int kFrameHeight = 48 + 5 * kRow + kBox + 8;
QRect captionAt(int row)
{
    // Centres the 28 px caption on the height of the box beside it.
    return {20, rowTop(row) + (kBox - 28) / 2, 100, 28};
}

QLabel* label(const char* name, const QString& text, QWidget* parent, const QRect& where)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setGeometry(where);
    return l;
}

QLineEdit* lineEdit(const char* name, QWidget* parent, const QRect& where)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setGeometry(where);
    return e;
}

widgets::TouchButton* button(const char* name, const QString& caption, QWidget* parent, const QPoint& where)
{
    auto* b = new widgets::TouchButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(QRect(where, QSize(110, widgets::kTouchSize)));
    return b;
}

} // namespace

ctrAbrirMesa::ctrAbrirMesa(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ctrAbrirMesa"));
    // Created before the frame, so it lies beneath it; siblings made later are stacked on top.
    m_bk = new widgets::CaptionBand(QString(), this);
    m_bk->setObjectName(QStringLiteral("BK"));
    m_bk->setBackColor(QColor(0x50, 0x50, 0x50)); // darker than the title band
    m_efrm = new QFrame(this);
    m_efrm->setObjectName(QStringLiteral("efrm"));
    m_efrm->setFrameShape(QFrame::Box);
    m_efrm->setAutoFillBackground(true);
    m_efrm->resize(kFrameWidth, kFrameHeight);
    m_title = new widgets::CaptionBand(QStringLiteral("Abrir mesa"), m_efrm);
    m_title->setObjectName(QStringLiteral("ShortcutCaption1"));
    m_title->setGeometry(0, 0, kFrameWidth, 40);

    m_label1 = label("Label1", QStringLiteral("Mesa:"), m_efrm, captionAt(0));
    m_cmbMesa = new QComboBox(m_efrm);
    m_cmbMesa->setObjectName(QStringLiteral("cmbMesa"));
    // Has to come before the completer is removed and before lineEdit() is used, since only an
    // editable combo box has a line edit.
    m_cmbMesa->setEditable(true);
    // Otherwise Return would add a typed number to the list, and tableList() would then pass it
    // off as a free table of the plan.
    m_cmbMesa->setInsertPolicy(QComboBox::NoInsert);
    m_cmbMesa->setCompleter(nullptr); // a typed number is never completed into another
    m_cmbMesa->setGeometry(130, rowTop(0), 200, kBox);
    label("Label2", QStringLiteral("Mesero:"), m_efrm, captionAt(1));
    m_cmbMesero = new QComboBox(m_efrm);
    m_cmbMesero->setObjectName(QStringLiteral("cmbMesero"));
    m_cmbMesero->setGeometry(130, rowTop(1), 360, kBox);
    m_label3 = label("Label3", QStringLiteral("Personas:"), m_efrm, captionAt(2));
    m_txtPersonas = lineEdit("txtPersonas", m_efrm, {130, rowTop(2), 100, kBox});
    m_txtPersonas->setText(QStringLiteral("2"));
    label("Label5", QStringLiteral("Cliente:"), m_efrm, captionAt(3));
    m_txtCliente = lineEdit("txtCliente", m_efrm, {130, rowTop(3), 240, kBox});
    m_txtCliente->setReadOnly(true);
    m_txtCliente->setEnabled(false);
    // An empty tag means that no customer is chosen; okClicked turns it into key 0.
    m_txtCliente->setProperty("Tag", QString());
    m_btnBuscar = button("btnBuscar", QStringLiteral("Buscar"), m_efrm, {380, rowTop(3)});
    label("Label4", QStringLiteral("Notas:"), m_efrm, captionAt(4));
    m_txtNotas = lineEdit("txtNotas", m_efrm, {130, rowTop(4), 360, kBox});
    m_btnOK = button("btnOK", QStringLiteral("&Aceptar"), m_efrm, {250, rowTop(5)});
    m_btnCancel = button("btnCancel", QStringLiteral("&Cancelar"), m_efrm, {380, rowTop(5)});

    m_pichide = new QFrame(m_efrm);
    m_pichide->setObjectName(QStringLiteral("pichide"));
    m_pichide->setAutoFillBackground(true);
    m_pichide->hide();
    label("Label6", QStringLiteral("Número de Personas:"), m_pichide, {20, 20, 200, 28});
    m_txtNumPersonas2 = lineEdit("txtNumPersonas2", m_pichide, {20, 56, 120, 48});
    m_txtNumPersonas2->setText(QStringLiteral("2"));
    m_btnMenos = button("btnMasPersonas(0)", QStringLiteral("-"), m_pichide, {150, 56});
    m_btnMas = button("btnMasPersonas(1)", QStringLiteral("+"), m_pichide, {270, 56});

    m_ctrB = new ctrTlvnBuscar(this);
    m_ctrB->setObjectName(QStringLiteral("ctrB"));
    m_ctrB->hide();

    // eventFilter tells these widgets apart by pointer, so a box added here also needs a branch
    // there.
    for (QObject* o : std::initializer_list<QObject*>{m_cmbMesa, m_cmbMesa->lineEdit(), m_txtPersonas, m_txtNotas,
                                                      m_txtNumPersonas2})
        o->installEventFilter(this);

    connect(m_btnOK, &QPushButton::clicked, this, &ctrAbrirMesa::okClicked);
    connect(m_btnCancel, &QPushButton::clicked, this, &ctrAbrirMesa::OnClickCancel);
    connect(m_btnBuscar, &QPushButton::clicked, this, &ctrAbrirMesa::searchClicked);
    // Goes through personsValue, so the sum is made in 64 bits: "2" becomes "3", and the text
    // change brings the plain box along.
    connect(m_btnMas, &QPushButton::clicked, this, [this] {
        m_txtNumPersonas2->setText(QString::number(mesa::personsValue(m_txtNumPersonas2->text()) + 1));
    });
    connect(m_btnMenos, &QPushButton::clicked, this, [this] {
        const qint64 n = mesa::personsValue(m_txtNumPersonas2->text());
        // The lowest number the button reaches is 1: "2" becomes "1", and "1" stays.
        if (n >= 2)
            m_txtNumPersonas2->setText(QString::number(n - 1));
    });
    // Connected after the initial "2" was set, so building the panel emits no focus signal.
    connect(m_txtNumPersonas2, &QLineEdit::textChanged, this, &ctrAbrirMesa::personsChanged);
    // Text and tag change together, because the user sees the one and okClicked sends the other.
    // Cancelling the search only hides it and keeps the customer chosen before.
    connect(m_ctrB, &ctrTlvnBuscar::OnClickOK, this,
            [this](qint64 PK, const QString&, const QString& Desc, const QString&) {
                m_ctrB->hide();
                m_txtCliente->setText(Desc);
                m_txtCliente->setProperty("Tag", QString::number(PK));
            });
    connect(m_ctrB, &ctrTlvnBuscar::OnClickCancel, m_ctrB, &QWidget::hide);
    connect(m_ctrB, &ctrTlvnBuscar::OnCtrlGotFocus, this, &ctrAbrirMesa::OnCtrlGotFocus);
    resize(800, 600);
}

ctrAbrirMesa::~ctrAbrirMesa() = default;

QString ctrAbrirMesa::NombreMesero() const
{
    return m_cmbMesero->currentText();
}

// The list as LoadData filled it; a number that was only typed is not in it.
QStringList ctrAbrirMesa::tableList() const
{
    QStringList list;
    for (int i = 0; i < m_cmbMesa->count(); ++i)
        list << m_cmbMesa->itemText(i);
    return list;
}

// With m_users gone, mayOpenOutsidePlan answers false, so a table outside the plan is refused from
// here on.
void ctrAbrirMesa::Dispose()
{
    m_users = nullptr;
    m_cnn = nullptr;
    m_cmbMesa->clear();
}

// Cancel is not in the list, so a locked panel can still be left. Enabling switches on the table
// and waiter boxes as well, which undoes DiseableWaiter and the lock SetDefault puts on a
// composite number.
void ctrAbrirMesa::Pantalla(bool Enabled)
{
    for (QWidget* w : std::initializer_list<QWidget*>{m_cmbMesa, m_txtPersonas, m_txtNumPersonas2, m_btnMenos, m_btnMas,
                                                      m_cmbMesero, m_btnBuscar, m_txtNotas, m_btnOK})
        w->setEnabled(Enabled);
}

void ctrAbrirMesa::DiseableWaiter(bool boDis)
{
    m_cmbMesero->setEnabled(!boDis);
}

// Runs at the start of LoadData, so a Sys_PKVenta or a disabled waiter box set before that call is
// lost. The edit flag and the preset table and waiter are not touched; SetDefault sets those.
void ctrAbrirMesa::clearPanel()
{
    Pantalla(true);
    Sys_PKVenta = 0;
    m_cmbMesa->clear();
    m_cmbMesero->clear();
    m_txtPersonas->clear();
    m_txtCliente->clear();
    m_txtCliente->setProperty("Tag", QString());
    m_txtNotas->clear();
}

void ctrAbrirMesa::LoadData(db::Connection* mADOCnn)
{
    clearPanel();
    m_cnn = mADOCnn;
    m_ctrB->SetConnection(mADOCnn);
    const std::optional<QStringList> free = mesa::freePlanTables(mADOCnn);
    // The waiter list is still empty at this point, so without a plan validation refuses whatever
    // number is typed.
    if (!free)
        return;
    m_cmbMesa->addItems(*free);
    // Filling an empty combo box selects its first item. Undoing that makes the user choose a
    // table, as an untouched box gives a blank number, which is refused.
    m_cmbMesa->setCurrentIndex(-1);
    m_cmbMesa->setEditText(QString());
    // The key is stored as item data, where SetDefault finds the waiter and okClicked reads the
    // chosen one.
    if (const auto list = mesa::waiters(mADOCnn))
        for (const mesa::Waiter& w : *list)
            m_cmbMesero->addItem(w.name, w.key);
    if (m_cmbMesero->count() > 0)
        m_cmbMesero->setCurrentIndex(0);
}

// Some values mean "leave the field as it is": a blank table or notes, a waiter or customer below
// 1, a negative number of persons.
void ctrAbrirMesa::SetDefault(const QString& IDMesa, qint64 Mesero, qint64 PKCliente, int CantPersonas,
                              const QString& Notas, bool Edit)
{
    m_edit = Edit;
    m_presetTable = IDMesa;
    // Lifts the lock that an earlier composite number may have left.
    m_cmbMesa->setEnabled(true);
    if (!IDMesa.trimmed().isEmpty()) {
        m_cmbMesa->setEditText(IDMesa);
        // A composite such as "5+6" cannot be retyped here. okClicked passes the disabled state
        // on, and validateOpening then skips its form checks.
        if (Edit && AccountNames::isComposite(IDMesa))
            m_cmbMesa->setEnabled(false);
    }
    // Kept even when the waiter is not in the list; layoutPersonsOnly reads it below, so it has to
    // be set first.
    m_presetWaiter = Mesero;
    if (Mesero >= 1) {
        const int index = m_cmbMesero->findData(Mesero);
        if (index >= 0)
            m_cmbMesero->setCurrentIndex(index);
    }
    // Setting the second box runs personsChanged. With 4 both boxes show "4"; with 0 the second is
    // corrected to "1", which is copied back, so both end at "1".
    if (CantPersonas >= 0) {
        m_txtPersonas->setText(QString::number(CantPersonas));
        m_txtNumPersonas2->setText(m_txtPersonas->text());
    }
    if (!Notas.trimmed().isEmpty())
        m_txtNotas->setText(Notas);
    layoutPersonsOnly();
    if (PKCliente > 0) {
        // When the name cannot be found, the text and the tag both stay as they were, so no key is
        // sent without its name on show.
        if (const std::optional<QString> name = mesa::customerName(m_cnn, PKCliente)) {
            m_txtCliente->setText(*name);
            m_txtCliente->setProperty("Tag", QString::number(PKCliente));
        }
    }
}

// Chooses between the full panel and the persons-only cover, which needs m_soloPersonas and a
// preset waiter. It runs after the presets and after each resize, so it must give the same result
// when repeated.
void ctrAbrirMesa::layoutPersonsOnly()
{
    // The cover begins just below the table box, which therefore stays usable.
    const int top = m_cmbMesa->y() + m_cmbMesa->height() + tw(50);
    m_pichide->setGeometry(m_label1->x() - tw(40), top, m_efrm->width(), m_efrm->height() - top - tw(785));
    if (m_soloPersonas && m_presetWaiter >= 1) {
        // Without a selected waiter the cover is not raised, since it would hide the choice that
        // validation asks for.
        if (m_cmbMesero->currentIndex() >= 0) {
            m_pichide->show();
            m_pichide->raise();
            m_label3->hide();
            m_txtPersonas->hide();
        }
        return;
    }
    m_pichide->hide();
    m_label3->show();
    m_txtPersonas->show();
}

// Copies the large box to the plain one on every change, typed or made by a button. eventFilter
// has no focus branch for this box, so its focus signal is sent from here.
void ctrAbrirMesa::personsChanged()
{
    emit OnCtrlGotFocus(m_txtNumPersonas2);
    // Clearing the box gives 0 and puts in "1". That change calls this method again, which now
    // sees 1, copies it and ends the recursion.
    if (mesa::personsValue(m_txtNumPersonas2->text()) < 1) {
        m_txtNumPersonas2->setText(QStringLiteral("1"));
        return; // the change to "1" copies it
    }
    m_txtPersonas->setText(m_txtNumPersonas2->text());
}

void ctrAbrirMesa::layoutPanel()
{
    m_bk->setGeometry(0, 0, width(), height());
    m_efrm->move((width() - m_efrm->width()) / 2, (height() - m_efrm->height()) / 2);
    layoutPersonsOnly();
    // A hidden search is skipped, as searchClicked sizes it before showing it.
    if (m_ctrB->isVisible())
        m_ctrB->setGeometry(0, 0, width(), height());
}

void ctrAbrirMesa::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutPanel();
}

// Brings the panel up without a search left open earlier. The title is chosen here, so SetDefault
// has to set the edit flag before the panel is shown.
void ctrAbrirMesa::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_ctrB->hide();
    m_title->setText(m_edit ? QStringLiteral("Datos de mesa") : QStringLiteral("Abrir mesa"));
    m_cmbMesa->setFocus();
}

bool ctrAbrirMesa::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        // The signal names the combo box even when its inner line edit got the focus, so receivers
        // deal with one widget for the table number.
        if (watched == m_cmbMesa || watched == m_cmbMesa->lineEdit())
            emit OnCtrlGotFocus(m_cmbMesa);
        else if (watched == m_txtPersonas || watched == m_txtNotas)
            emit OnCtrlGotFocus(watched);
    } else if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (watched == m_cmbMesa->lineEdit()) {
            // Typed characters always go to the end of the number.
            m_cmbMesa->lineEdit()->end(false);
        } else if (watched == m_txtPersonas || watched == m_txtNumPersonas2) {
            const QString text = key->text();
            const bool digit = text.size() == 1 && text.at(0) >= QLatin1Char('0') && text.at(0) <= QLatin1Char('9');
            // Returning true swallows the key. Keys without text, such as the arrows, pass;
            // Backspace carries a control character as its text and needs its own exception.
            if (!text.isEmpty() && !digit && key->key() != Qt::Key_Backspace)
                return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ctrAbrirMesa::searchClicked()
{
    m_ctrB->setGeometry(0, 0, width(), height());
    // The options are set before ShowFind, so they are in place when it runs.
    m_ctrB->EditAfterFind = false;
    m_ctrB->AlwaysShowResult = true;
    m_ctrB->DivisaPredeterminada = DivisaPredeterminada;
    m_ctrB->ShowFind();
    m_ctrB->show();
    m_ctrB->raise();
}

// Each way of not getting an answer counts as a refusal: no user object, no matching CheckItem, or
// a right not granted.
bool ctrAbrirMesa::mayOpenOutsidePlan()
{
    if (!m_users)
        return false;
    bool granted = false;
    // The supervisor may authorise; the refusal is told by this panel.
    if (!QMetaObject::invokeMethod(m_users.data(), "CheckItem", Q_RETURN_ARG(bool, granted),
                                   Q_ARG(QString, mesa::kRightTableOutsidePlan), Q_ARG(bool, false), Q_ARG(bool, true),
                                   Q_ARG(QString, QString())))
        return false;
    return granted;
}

void ctrAbrirMesa::okClicked()
{
    mesa::OpeningEntries e;
    e.tableText = m_cmbMesa->currentText();
    e.tableBoxEnabled = m_cmbMesa->isEnabled();
    e.edit = m_edit;
    e.presetTable = m_presetTable;
    e.waiterSelected = m_cmbMesero->currentIndex() >= 0;
    e.personsText = m_txtPersonas->text();
    e.freeTables = tableList();
    // Both functions run only inside this call, so capturing the panel by pointer is enough.
    const std::optional<mesa::Refusal> refusal = mesa::validateOpening(
        e, [this] { return mesa::openAccountTables(m_cnn); }, [this] { return mayOpenOutsidePlan(); });
    if (refusal) {
        ui::msgBox(this, refusal->text, refusal->icon);
        if (refusal->focusTable)
            m_cmbMesa->setFocus();
        return;
    }
    // The table number goes out trimmed, as validation saw it, and an empty tag becomes customer
    // 0. The cast to int loses nothing because validation has refused anything above 32000. The
    // panel stays open; hiding it is left to the receiver.
    emit OnClickOK(e.tableText.trimmed(), m_cmbMesero->currentData().toLongLong(),
                   m_txtCliente->property("Tag").toString().toLongLong(),
                   static_cast<int>(mesa::personsValue(e.personsText)), m_txtNotas->text(), m_edit);
}

} // namespace fingerkit
