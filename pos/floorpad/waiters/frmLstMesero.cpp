/*
 * Identifies a waiter, from a grid of names or from a number pad, and opens the table service for
 * him. Load shows one of the two; a grid press or typed text goes to IdentificarMesero, which
 * picks the check by identification mode, while the pad's Entrar goes to
 * BuscarCadenaTecladoNumerico. The checks share m_selectedRow and the throttle in WaiterRights,
 * and successful ones end in AceptarMesero, which loads the waiter and his captain flag. The
 * keyboard target, focus switch and typed-text acceptance change with the password panel and are
 * given back by Unload.
 */
#include "pos/floorpad/waiters/frmLstMesero.h"

#include "pos/floorpad/waiters/WaiterLookup.h"
#include "pos/floorpad/waiters/WaiterRights.h"
#include "pos/floorpad/waiters/WaiterTerminalHooks.h"

#include "pos/shared/forms/FormKit.h"
#include "pos/shared/forms/WindowModel.h"
#include "pos/shared/shell/screens/PosApplication.h"

#include "controls/fingerkit/eBtnsGrid.h"
#include "framework/db/Connection.h"
#include "framework/ui/MessageService.h"
#include "framework/widgets/CaptionBand.h"
#include "framework/widgets/FramedPanel.h"
#include "framework/widgets/TouchButton.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace floorpad {

namespace {

// The position in this table is the index numberPressed receives: 0 to 8 are the digits 1 to 9, 9
// is the digit 0, and 10 to 13 are the four commands. Reordering it means changing that switch and
// the grid placement as well.
const char* const NumberCaptions[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0",
                                      "Entrar", "Borrar", "Limpiar", "Salir"};
constexpr int PadWidth = 460;   // px
constexpr int PadHeight = 340;  // px
constexpr int TitleHeight = 64; // px, at least
constexpr int LoginWidth = 600; // px
constexpr int LoginHeight = 330;

QLabel* label(QWidget* parent, const char* name, const QString& text, int points, bool bold = false)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    QFont font = l->font();
    font.setPointSize(points);
    font.setBold(bold);
    l->setFont(font);
    return l;
}

QLineEdit* starBox(QWidget* parent, const char* name)
{
    QLineEdit* box = pos::passwordBox(parent, name);
    QFont font = box->font();
    font.setPointSize(16);
    box->setFont(font);
    box->setMinimumHeight(48);
    return box;
}

// Centres a rectangle of that size in the area, never above or left of it.
QRect centred(const QRect& area, int width, int height)
{
    // Shrunk to the area first, so the margins below cannot turn negative for a small window.
    width = qMin(width, area.width());
    height = qMin(height, area.height());
    return {area.left() + qMax(0, (area.width() - width) / 2), area.top() + qMax(0, (area.height() - height) / 2),
            width, height};
}

} // namespace

frmLstMesero::frmLstMesero(WaiterTerminalHooks& hooks, QWidget* parent) : QWidget(parent, pos::kScreenWindow), m_hooks(hooks)
{
    setObjectName(QStringLiteral("frmLstMesero"));
    setWindowTitle(QStringLiteral("Meseros"));
    setAttribute(Qt::WA_DeleteOnClose);

    m_background = new widgets::CaptionBand(QString(), this);
    m_background->setObjectName(QStringLiteral("bk"));
    m_background->setBackColor(QColor(0x2B, 0x3A, 0x4A));

    // The title frame.
    m_title = new widgets::FramedPanel(QString(), this);
    m_title->setObjectName(QStringLiteral("eRTitle"));
    m_title->setAutoFillBackground(true);
    auto* titleRow = new QHBoxLayout(m_title->body());
    titleRow->setContentsMargins(12, 0, 12, 0);
    m_lblTitulo = label(m_title->body(), "lblTitulo", QStringLiteral("Meseros"), 18, true);
    m_lblMensaje = label(m_title->body(), "lblMensaje", QString(), 16);
    m_lblMensaje->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    titleRow->addWidget(m_lblTitulo);
    titleRow->addWidget(m_lblMensaje, 1);

    // The waiter frame: its heading with the options button, then the grid.
    m_waiters = new widgets::FramedPanel(QString(), this);
    m_waiters->setObjectName(QStringLiteral("eRM"));
    m_waiters->setAutoFillBackground(true);
    auto* waiterColumn = new QVBoxLayout(m_waiters->body());
    auto* heading = new QHBoxLayout;
    m_waitersHeading = new widgets::CaptionBand(QStringLiteral("Seleccione su nombre"), m_waiters->body());
    m_waitersHeading->setObjectName(QStringLiteral("ShortcutCaption1"));
    m_options = pos::namedButton(m_waiters->body(), "btnOpciones", QStringLiteral("Más &opciones"));
    m_options->setMinimumSize(200, 56);
    m_options->setTextSize(12);
    heading->addWidget(m_waitersHeading, 1);
    heading->addWidget(m_options);
    m_grid = new fingerkit::eBtnsGrid(m_waiters->body());
    m_grid->setObjectName(QStringLiteral("gbMesero"));
    m_grid->setScrollStyle(fingerkit::eBtnsGrid::cVertical);
    m_grid->setWidthButtons(2400);
    m_grid->setHeightButtons(1200);
    waiterColumn->addLayout(heading);
    waiterColumn->addWidget(m_grid, 1);

    // The number pad.
    m_pad = new widgets::FramedPanel(QString(), this);
    m_pad->setObjectName(QStringLiteral("eRNumberKeyB"));
    m_pad->setAutoFillBackground(true);
    auto* padColumn = new QVBoxLayout(m_pad->body());
    m_txtNum = starBox(m_pad->body(), "txtNum");
    m_txtNum->setPlaceholderText(QStringLiteral("Escriba su número y toque Entrar"));
    padColumn->addWidget(m_txtNum);
    auto* keys = new QGridLayout;
    for (int i = 0; i < 14; ++i) {
        auto* button = new widgets::TouchButton(QString::fromLatin1(NumberCaptions[i]), m_pad->body());
        button->setObjectName(QStringLiteral("btnNum_%1").arg(i));
        button->setTextSize(i < 10 ? 18 : 13);
        button->setMinimumSize(96, 56);
        // The keys take no focus, so a touch on one does not move it away from where it was.
        button->setFocusPolicy(Qt::NoFocus);
        connect(button, &QAbstractButton::clicked, this, [this, i] { numberPressed(i); });
        m_numbers << button;
    }
    // 1 2 3 Borrar / 4 5 6 Limpiar / 7 8 9 Salir / 0 Entrar.
    for (int i = 0; i < 9; ++i)
        keys->addWidget(m_numbers.at(i), i / 3, i % 3);
    keys->addWidget(m_numbers.at(11), 0, 3);
    keys->addWidget(m_numbers.at(12), 1, 3);
    keys->addWidget(m_numbers.at(13), 2, 3);
    keys->addWidget(m_numbers.at(9), 3, 0, 1, 2);
    keys->addWidget(m_numbers.at(10), 3, 2, 1, 2);
    padColumn->addLayout(keys, 1);

    // The password panel.
    m_login = new widgets::FramedPanel(QString(), this);
    m_login->setObjectName(QStringLiteral("eRLogin"));
    m_login->setAutoFillBackground(true);
    auto* loginColumn = new QVBoxLayout(m_login->body());
    m_loginHeading = new widgets::CaptionBand(QStringLiteral("Contraseña"), m_login->body());
    m_loginHeading->setObjectName(QStringLiteral("ShortcutCaption2"));
    m_lblMesero = label(m_login->body(), "lblMesero", QString(), 16, true);
    m_label1 = label(m_login->body(), "Label1", QStringLiteral("Por favor proporcione su contraseña."), 13);
    m_txtPWD = starBox(m_login->body(), "txtPWD");
    auto* loginButtons = new QHBoxLayout;
    m_ok = pos::namedButton(m_login->body(), "btnOK", QStringLiteral("Aceptar"));
    m_cancel = pos::namedButton(m_login->body(), "btnCancel", QStringLiteral("Cancelar"));
    for (widgets::TouchButton* button : {m_ok, m_cancel}) {
        button->setMinimumSize(160, 60);
        button->setTextSize(13);
    }
    loginButtons->addStretch();
    loginButtons->addWidget(m_ok);
    loginButtons->addWidget(m_cancel);
    loginColumn->addWidget(m_loginHeading);
    loginColumn->addWidget(m_lblMesero);
    loginColumn->addWidget(m_label1);
    loginColumn->addWidget(m_txtPWD);
    loginColumn->addStretch();
    loginColumn->addLayout(loginButtons);

    // The four frames start hidden; Load decides which to show, and the password panel waits for
    // MostrarPanelContrasena.
    m_title->hide();
    m_waiters->hide();
    m_pad->hide();
    m_login->hide();

    // Each grid button gets its row number as HelpContextID, the only link from a press back to
    // the waiter's row.
    connect(m_grid, &fingerkit::eBtnsGrid::EachItem, this, [this](fingerkit::GridButton* button, int row) {
        button->setTag(m_grid->getItem(row, ColKey));
        button->setCaption(m_grid->getItem(row, ColName).toString());
        button->setHelpContextID(row);
    });
    connect(m_grid, &fingerkit::eBtnsGrid::OnClick, this, [this](fingerkit::GridButton* button) {
        // The row must be stored before identifying, because the password panel and AceptarMesero
        // both read it. The empty text marks a press as opposed to typed input.
        m_selectedRow = button->HelpContextID();
        IdentificarMesero(QString());
    });
    connect(m_options, &QAbstractButton::clicked, this, [this] {
        m_hooks.MostrarOpciones();
        layOut();
    });
    connect(m_ok, &QAbstractButton::clicked, this, [this] {
        // A refused password leaves the panel open for another try. When it is accepted the panel
        // closes first; that clears the box and gives typed text back but keeps m_selectedRow,
        // which AceptarMesero needs.
        if (!VerificarContrasena(m_txtPWD->text()))
            return;
        MostrarPanelContrasena(false);
        AceptarMesero(true, 0);
    });
    connect(m_cancel, &QAbstractButton::clicked, this, [this] { MostrarPanelContrasena(false); });
    resize(1024, 768);
}

frmLstMesero::~frmLstMesero()
{
    Unload();
}

void frmLstMesero::Load()
{
    pos::PosApplication& app = m_hooks.app();
    // While this is on, closing the window asks whether to leave the program; AceptarMesero
    // switches it off.
    m_exitQuestion = true;
    m_savedFocusSwitch = app.gKeepCommandFocus;
    app.gKeepCommandFocus = false;
    app.SetKeyboardTarget(nullptr, false);
    // -1 means that no waiter is selected; the code that reads the selection tests for a value
    // below 0.
    m_selectedRow = -1;
    m_loaded = true;
    pos::showOnWholeScreen(this);
    // In pad-only use the grid is neither filled nor shown. The pad search goes to the database
    // itself and needs no rows here.
    const bool padOnly = m_hooks.soloCadenaLibre();
    if (!padOnly)
        CargarListaMeseros();
    m_lblMensaje->setText(m_hooks.terminalTitle());
    m_waiters->setVisible(!padOnly);
    m_pad->setVisible(padOnly);
    m_title->setVisible(true);
    layOut();
}

std::optional<gatekeep::WaiterKey> frmLstMesero::waiterKey()
{
    QString error;
    // The reason for a missing key is shown here, so callers just give up without a message of
    // their own.
    std::optional<gatekeep::WaiterKey> key = m_hooks.waiters().waiterKey(&error);
    if (!key)
        ui::msgBox(this, error, ui::Icon::Critical);
    return key;
}

QList<QVariantList> frmLstMesero::rows() const
{
    // The searches return an index into this list, and it is then used as a grid row, so both must
    // keep the same order.
    return m_grid->getArray();
}

void frmLstMesero::CargarListaMeseros()
{
    db::Connection* connection = m_hooks.app().DataAccess();
    if (!connection)
        return;
    std::optional<db::Recordset> rs = openWaiterRows(*connection);
    // A failed or empty query does not touch the grid.
    if (rs && rs->hasRow())
        m_grid->SetDataSource(*rs);
}

// Chooses how the waiter proves who he is. Mode 1 only opens the password panel, whose Aceptar
// button finishes the work; modes 2 and 3 look the waiter up from the text, so the row found
// replaces the one that was pressed.
void frmLstMesero::IdentificarMesero(const QString& text)
{
    // On the number pad only the pad identifies.
    if (m_hooks.soloCadenaLibre())
        return;
    switch (m_hooks.identificationMode()) {
    case 0:
        AceptarMesero(true, 0);
        break;
    case 1:
        MostrarPanelContrasena(true);
        break;
    case 2:
        // A press only selects: an empty text identifies nobody.
        if (!text.isEmpty() && BuscarPorHuella(text))
            AceptarMesero(true, 0);
        break;
    case 3:
        if (!text.isEmpty() && BuscarPorCadena(text))
            AceptarMesero(true, 0);
        break;
    default:
        break;
    }
}

// Swaps the waiter grid and title for the password panel, or back. The two branches mirror each
// other: showing sends the keyboard to the password box and stops typed text from reaching the
// list, and hiding undoes both.
void frmLstMesero::MostrarPanelContrasena(bool show)
{
    pos::PosApplication& app = m_hooks.app();
    if (show) {
        // Leaves before anything is changed, so the grid stays up and the keyboard state is
        // untouched.
        if (m_selectedRow < 0) {
            ui::msgBox(this, QStringLiteral("Seleccione un mesero."), ui::Icon::Warning);
            return;
        }
        m_lblMesero->setText(m_grid->getItem(m_selectedRow, ColName).toString());
        // Emptied on opening and again on closing, so one waiter's typing is not there for the
        // next.
        m_txtPWD->clear();
        app.gKeepCommandFocus = false;
        app.SetKeyboardTarget(m_txtPWD, true);
        m_hooks.setTypedTextAccepted(false);
    } else {
        m_txtPWD->clear();
        m_hooks.setTypedTextAccepted(true);
        app.gKeepCommandFocus = true;
        app.SetKeyboardTarget(nullptr, false);
    }
    m_waiters->setVisible(!show);
    m_title->setVisible(!show);
    m_login->setVisible(show);
    layOut();
    if (show)
        m_txtPWD->setFocus();
}

// Tells whether an attempt must be turned away, and shows the remaining time if so. With waiter 0
// only the terminal's wait counts; with a key it is the longer of the terminal's and his own.
bool frmLstMesero::mustWait(qint64 waiter)
{
    const int wait = m_hooks.waiters().identificationWait(waiter);
    if (wait <= 0)
        return false;
    ui::msgBox(this, gatekeep::FailureThrottle::waitText(QString(), wait), ui::Icon::Warning);
    return true;
}

// Checks a typed password against the one stored in the selected row. It reports the outcome to
// the throttle but accepts nobody itself; the caller goes on to AceptarMesero.
bool frmLstMesero::VerificarContrasena(const QString& text)
{
    if (m_selectedRow < 0) {
        ui::msgBox(this, QStringLiteral("Seleccione un mesero."), ui::Icon::Information);
        return false;
    }
    const QVariant stored = m_grid->getItem(m_selectedRow, ColPassword);
    if (stored.isNull() || stored.toString().isEmpty())
        return true;
    const qint64 waiter = m_grid->getItem(m_selectedRow, ColKey).toLongLong();
    // Asked before the comparison, so an attempt made during the wait is neither compared nor
    // counted as a further refusal.
    if (mustWait(waiter))
        return false;
    // An unreadable key ends the attempt without counting it, since it says nothing about the
    // password.
    const std::optional<gatekeep::WaiterKey> key = waiterKey();
    if (!key)
        return false;
    if (passwordMatches(*key, stored, text)) {
        m_hooks.waiters().identificationAccepted(waiter);
        return true;
    }
    m_hooks.waiters().identificationRefused(waiter);
    ui::msgBox(this, QStringLiteral("La contraseña es incorrecta."), ui::Icon::Critical);
    return false;
}

// Finds the waiter whose fingerprint data matches the reader's text and selects his row. The text
// names nobody beforehand, so the wait and a refusal go under waiter 0, that is, the terminal
// alone.
bool frmLstMesero::BuscarPorHuella(const QString& text)
{
    if (mustWait(0))
        return false;
    const std::optional<gatekeep::WaiterKey> key = waiterKey();
    if (!key)
        return false;
    const int row = findByFingerprint(*key, rows(), text);
    if (row >= 0) {
        m_selectedRow = row;
        // By now the waiter is known, so the success is reported under his own key as well as the
        // terminal's.
        m_hooks.waiters().identificationAccepted(m_grid->getItem(row, ColKey).toLongLong());
        return true;
    }
    m_hooks.waiters().identificationRefused(0);
    ui::msgBox(this,
               QStringLiteral("No se encontró ningún mesero con la información proporcionada. Por favor pase "
                              "nuevamente el dedo sobre el lector."),
               ui::Icon::Critical);
    return false;
}

// Follows the same steps as BuscarPorHuella, but matches the text against the waiters'
// identification text. A change to the order of wait, key, search and report belongs in both.
bool frmLstMesero::BuscarPorCadena(const QString& text)
{
    if (mustWait(0))
        return false;
    const std::optional<gatekeep::WaiterKey> key = waiterKey();
    if (!key)
        return false;
    // A negative result means no match and leaves m_selectedRow as it was.
    const int row = findByIdentificationText(*key, rows(), text);
    if (row >= 0) {
        m_selectedRow = row;
        m_hooks.waiters().identificationAccepted(m_grid->getItem(row, ColKey).toLongLong());
        return true;
    }
    m_hooks.waiters().identificationRefused(0);
    ui::msgBox(this, QStringLiteral("No se encontró ningún mesero con la información proporcionada."),
               ui::Icon::Critical);
    return false;
}

// Identifies from the number pad alone. It works from the database and hands over a waiter key
// instead of a row, so it neither reads nor sets m_selectedRow.
bool frmLstMesero::BuscarCadenaTecladoNumerico(const QString& text)
{
    db::Connection* connection = m_hooks.app().DataAccess();
    if (!connection)
        return false;
    if (mustWait(0))
        return false;
    const std::optional<gatekeep::WaiterKey> key = waiterKey();
    if (!key)
        return false;
    const NumberPadOutcome found = findByNumberPad(*connection, *key, text);
    // Only NotFound counts as a refusal. A failed search or an installation without identifiers is
    // not the user's wrong entry and must not lengthen his wait.
    switch (found.kind) {
    case NumberPadOutcome::Failed:
        return false;
    case NumberPadOutcome::NoWaiters:
        ui::msgBox(this,
                   QStringLiteral("No existe información par autenticación de meseros. Por favor agregue un "
                                  "identificador para cada uno de los meseros."),
                   ui::Icon::Warning);
        return false;
    case NumberPadOutcome::NotFound:
        m_hooks.waiters().identificationRefused(0);
        ui::msgBox(this, QStringLiteral("Información incorrecta."), ui::Icon::Warning);
        return false;
    case NumberPadOutcome::Found:
        m_hooks.waiters().identificationAccepted(found.waiter);
        break;
    }
    // The false tells AceptarMesero to use the key passed in; in pad-only use the grid has no rows
    // to read it from.
    AceptarMesero(false, found.waiter);
    return true;
}

// Makes the identified waiter the current one and leaves for the table service. With fromGrid the
// key comes from the selected row and waiterKey is ignored.
void frmLstMesero::AceptarMesero(bool fromGrid, qint64 waiterKey)
{
    qint64 key = waiterKey;
    if (fromGrid) {
        if (m_selectedRow < 0)
            return;
        key = m_grid->getItem(m_selectedRow, ColKey).toLongLong();
    }
    WaiterRights& waiters = m_hooks.waiters();
    cWaiter& waiter = waiters.gWaiter();
    // The waiter already held is not read again. After a failed load cWaiter holds no waiter, so a
    // new try for the same key goes to the database once more.
    if (waiter.Key() != key
        && !waiter.LoadFromADOConnection(key, QString(), m_hooks.app().DataAccess(), 1)) {
        ui::msgBox(this, QStringLiteral("Error al obtener mesero. ") + waiter.lastErrDescrip(), ui::Icon::Warning);
        return;
    }
    // Runs even when the load was skipped, so a change to his captain column takes effect at the
    // next identification.
    waiters.CargarCapitan(waiter.Key());
    // Must come before AbrirServicioMesas, which unloads this list: with the question still on,
    // closeEvent would refuse the close and ask about leaving the program.
    m_exitQuestion = false;
    m_hooks.AbrirServicioMesas();
}

void frmLstMesero::numberPressed(int index)
{
    m_txtNum->setText(m_txtNum->text().trimmed());
    // Moves the cursor to the end without selecting, so a digit is appended and replaces nothing.
    m_txtNum->end(false);
    if (index <= 9) {
        // Index 2 inserts "3", so "12" becomes "123"; index 9 inserts "0".
        m_txtNum->insert(QString::number(index == 9 ? 0 : index + 1));
        return;
    }
    switch (index) {
    case 10:
        BuscarCadenaTecladoNumerico(m_txtNum->text());
        break;
    case 11:
        // "123" becomes "12". The check matters because chopped must not be asked to remove more
        // characters than there are.
        if (!m_txtNum->text().isEmpty())
            m_txtNum->setText(m_txtNum->text().chopped(1));
        break;
    case 12:
        m_txtNum->clear();
        break;
    case 13:
        if (ui::msgBox(this, QStringLiteral("¿Está seguro que desea salir de ") + m_hooks.programTitle()
                                 + QStringLiteral("?"),
                       ui::Icon::Question, ui::Buttons::YesNo)
            == ui::Answer::Yes)
            m_hooks.TerminarAplicacion();
        break;
    default:
        break;
    }
}

void frmLstMesero::keyReleaseEvent(QKeyEvent* event)
{
    // Shift+F2 gives "2", Alt with 3 on the keypad gives "3" and Alt+F4 gives "4". Alt with the 3
    // of the main row lacks the keypad modifier and goes to the base class like other keys.
    const Qt::KeyboardModifiers mods = event->modifiers();
    QString command;
    if (event->key() == Qt::Key_F2 && (mods & Qt::ShiftModifier))
        command = QStringLiteral("2");
    else if (event->key() == Qt::Key_3 && (mods & Qt::AltModifier) && (mods & Qt::KeypadModifier))
        command = QStringLiteral("3");
    else if (event->key() == Qt::Key_F4 && (mods & Qt::AltModifier))
        command = QStringLiteral("4");
    if (command.isEmpty()) {
        QWidget::keyReleaseEvent(event);
        return;
    }
    event->accept();
    m_hooks.EjecutarComandoTeclado(command);
}

void frmLstMesero::closeEvent(QCloseEvent* event)
{
    // The event is refused whatever the answer is. A yes ends the program through
    // TerminarAplicacion, which deletes the form itself.
    if (m_exitQuestion) {
        event->ignore();
        if (ui::msgBox(this, QStringLiteral("Está seguro que desea salir del programa."), ui::Icon::Question,
                       ui::Buttons::YesNo)
            == ui::Answer::Yes)
            m_hooks.TerminarAplicacion();
        return;
    }
    // Reached once a waiter has been accepted. The keyboard state is given back before the
    // accepted close deletes the widget through WA_DeleteOnClose.
    Unload();
    event->accept();
}

void frmLstMesero::Unload()
{
    // Close and destructor both come here. The two flags let only the first call after Load act,
    // so a later one cannot disturb the screen that has taken over.
    if (!m_loaded || m_unloaded)
        return;
    m_unloaded = true;
    // Typed text is cut off first, so none is sent to a list that is going away.
    m_hooks.setTypedTextAccepted(false);
    pos::PosApplication& app = m_hooks.app();
    app.gKeepCommandFocus = m_savedFocusSwitch;
    app.SetKeyboardTarget(nullptr, false);
}

void frmLstMesero::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layOut();
}

void frmLstMesero::layOut()
{
    const int w = width();
    const int h = height();
    m_background->setGeometry(rect());
    // At 1024 x 768 left is 85 and wide 853. The title band is 109 high, the larger of 64 and 768
    // / 7, so the waiter frame starts at 109 and is 655 high.
    const int left = w / 12;
    const int wide = w * 5 / 6;
    // The title takes a seventh of the height (a finger's band at least),
    // the waiters or the pad the rest.
    const int titleHeight = qMax(TitleHeight, h / 7);
    m_title->setGeometry(left, 4, wide, qMax(0, titleHeight - 8));
    m_waiters->setGeometry(left, titleHeight, wide, qMax(0, h - titleHeight - 4));
    // Centred in the space below the title, not in the window: at 1024 x 768 the pad lands at
    // (282, 266). The password panel uses the whole window, because the title is hidden while it
    // shows.
    m_pad->setGeometry(centred(QRect(0, titleHeight, w, qMax(0, h - titleHeight - 4)), PadWidth, PadHeight));
    m_login->setGeometry(centred(rect(), LoginWidth, LoginHeight));
    for (QWidget* frame : {static_cast<QWidget*>(m_title), static_cast<QWidget*>(m_waiters),
                           static_cast<QWidget*>(m_pad), static_cast<QWidget*>(m_login)})
        frame->raise();
}

} // namespace floorpad
