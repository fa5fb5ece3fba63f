/*
 * Runs a customer picker as one frame whose pages are chosen by m_mode. A page change sets m_mode
 * and the frame's size, and ArrangePage then shows and places the controls that belong to that
 * mode. Search fills the list; okAction turns the selected row, or the customer page after
 * SaveCustomer, into an OnClickOK signal, while cancelAction steps back or emits OnClickCancel.
 * The customer page reads and writes through m_record, which shares its connection and m_codes
 * with the panel, so SetConnection has to come before a customer is loaded.
 */
#include "controls/fingerkit/mesa/ctrTlvnBuscar.h"

#include "controls/fingerkit/mesa/AutoCodigo.h"
#include "controls/fingerkit/mesa/CustomerRecord.h"
#include "controls/fingerkit/mesa/CustomerSearch.h"
#include "framework/core/Vb.h"
#include "framework/db/Connection.h"
#include "framework/ui/MessageService.h"
#include "framework/widgets/CaptionBand.h"
#include "framework/widgets/TouchButton.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>

namespace fingerkit {

using mesa::CustomerEntries;
using mesa::CustomerProblem;
using mesa::ListItem;

namespace {

int tw(int twips)
{
    return vb::TwipsToPixels(twips);
}

// Design sizes of the pages, in pixels.
constexpr int kButtonWidth = 110;
constexpr int kButtonHeight = widgets::kTouchSize;

widgets::TouchButton* button(const char* name, const QString& caption, QWidget* parent)
{
    auto* b = new widgets::TouchButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->resize(kButtonWidth, kButtonHeight);
    return b;
}

// The object name is more than a label: SaveCustomer finds the box to focus by looking up this
// name among the children of m_tab. Renaming a box here without renaming it in the save checks
// loses that focus.
QLineEdit* lineEdit(const char* name, QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    return e;
}

QLabel* label(const QString& text, QWidget* parent, const char* name = nullptr)
{
    auto* l = new QLabel(text, parent);
    if (name)
        l->setObjectName(QString::fromLatin1(name));
    return l;
}

// Clears first, so a missing list leaves the box empty instead of showing old entries. Adding the
// first item makes it current and emits currentIndexChanged, which is how filling the countries
// goes on to load states and then cities.
void fill(QComboBox* box, const std::optional<QList<ListItem>>& items)
{
    box->clear();
    if (!items)
        return;
    for (const ListItem& item : *items)
        box->addItem(item.text, item.key);
    if (box->count() > 0 && box->currentIndex() != 0)
        box->setCurrentIndex(0);
}

// A key that is not in the list leaves the current choice as it was. The list must therefore be
// filled before a key is selected.
void selectKey(QComboBox* box, qint64 key)
{
    if (box->count() == 0)
        return;
    const int index = box->findData(key);
    if (index >= 0)
        box->setCurrentIndex(index);
}

// Gives 0 when nothing is selected, for instance when the list is empty.
qint64 selectedKey(const QComboBox* box)
{
    return box->currentIndex() >= 0 ? box->currentData().toLongLong() : 0;
}

} // namespace

ctrTlvnBuscar::ctrTlvnBuscar(QWidget* parent) : QWidget(parent), m_codes(new mesa::AutoCodigo(this))
{
    setObjectName(QStringLiteral("ctrTlvnBuscar"));
    // Created before m_frame because later siblings are stacked on top in Qt; the band has to lie
    // behind the frame.
    m_bk = new widgets::CaptionBand(QString(), this);
    m_bk->setObjectName(QStringLiteral("BK"));
    m_bk->setBackColor(QColor(0x50, 0x50, 0x50)); // darker than the title band
    m_frame = new QFrame(this);
    m_frame->setObjectName(QStringLiteral("eRF"));
    m_frame->setFrameShape(QFrame::Box);
    m_frame->setAutoFillBackground(true);
    m_title = new widgets::CaptionBand(QStringLiteral("Seleccionar cliente"), m_frame);
    m_title->setObjectName(QStringLiteral("lblTitulo"));
    m_title->resize(tw(6840), 40);
    buildSearchPages();
    buildCustomerPage();
    m_btnNuevo = button("btnNuevo", QStringLiteral("Nuevo"), m_frame);
    m_btnOK = button("btnOK", QStringLiteral("Aceptar"), m_frame);
    m_btnCancel = button("btnCancel", QStringLiteral("Cancelar"), m_frame);
    connect(m_btnNuevo, &QPushButton::clicked, this, [this] { StartNewCustomer(QString()); });
    connect(m_btnOK, &QPushButton::clicked, this, &ctrTlvnBuscar::okAction);
    connect(m_btnCancel, &QPushButton::clicked, this, &ctrTlvnBuscar::cancelAction);
    m_picPred->hide();
    resize(800, 600);
}

// m_record holds a pointer to m_codes. As a member it is destroyed right after this body, before
// the QWidget base deletes its child objects.
ctrTlvnBuscar::~ctrTlvnBuscar()
{
    // The automatic-code object lets go of the shared connection first.
    m_codes->setConnection(nullptr);
}

void ctrTlvnBuscar::buildSearchPages()
{
    m_label1 = label(QStringLiteral("Teléfono, RFC, Nombre o Código de cliente"), m_frame, "Label1");
    m_label1->setGeometry(20, 56, 420, 24);
    m_txtBuscar = lineEdit("txtBuscar", m_frame);
    m_txtBuscar->setGeometry(20, 84, 300, widgets::kTouchSize);
    m_btnBuscar = button("btnBuscar", QStringLiteral("Buscar"), m_frame);
    m_btnBuscar->move(330, 80);
    connect(m_btnBuscar, &QPushButton::clicked, this, &ctrTlvnBuscar::Search);
    connect(m_txtBuscar, &QLineEdit::returnPressed, this, &ctrTlvnBuscar::Search);
    watchFocus(m_txtBuscar);

    m_lvw = new QTreeWidget(m_frame);
    m_lvw->setObjectName(QStringLiteral("lvw"));
    m_lvw->setRootIsDecorated(false);
    m_lvw->setHeaderLabels({QStringLiteral("Código"), QStringLiteral("Descripción")});
    m_lvw->setSelectionMode(QAbstractItemView::SingleSelection);
    m_lvw->hide();
    // A double click on a row takes the same path as the Aceptar button.
    connect(m_lvw, &QTreeWidget::itemDoubleClicked, this, &ctrTlvnBuscar::okAction);
    watchFocus(m_lvw);

    m_picPred = new QFrame(m_frame);
    m_picPred->setObjectName(QStringLiteral("picPred"));
    // The height adds up a margin of 10, the text box, a gap of 6, the row of buttons and a margin
    // of 10. buttonsTop below repeats the first three terms, so change both together.
    m_picPred->resize(480, 10 + 2 * widgets::kTouchSize + 6 + 10);
    m_txtPred = lineEdit("txtPred", m_picPred);
    m_txtPred->setText(QStringLiteral("Cliente predeterminado"));
    m_txtPred->setReadOnly(true);
    m_txtPred->setGeometry(10, 10, 460, widgets::kTouchSize);
    watchFocus(m_txtPred);
    auto* accept = button("btnAceptarPred", QStringLiteral("Aceptar"), m_picPred);
    auto* other = button("btnBuscarPredOtro", QStringLiteral("Buscar"), m_picPred);
    auto* cancel = button("btnCancelDefault", QStringLiteral("Cancelar"), m_picPred);
    const int buttonsTop = 10 + widgets::kTouchSize + 6;
    accept->move(10, buttonsTop);
    other->move(130, buttonsTop);
    // With a button width of 110 the right edge falls at 470, flush with the text box, which runs
    // from 10 to 470.
    cancel->move(360, buttonsTop);
    // Reports directly instead of going through okAction. The key and name are read at the moment
    // of the click, so they are those of the latest ShowDefaultCustomer; code and notes go out
    // empty.
    connect(accept, &QPushButton::clicked, this, [this] { report(m_defaultKey, QString(), m_defaultName, QString()); });
    connect(other, &QPushButton::clicked, this, [this] { ShowFind(); });
    connect(cancel, &QPushButton::clicked, this, &ctrTlvnBuscar::cancelAction);
}

void ctrTlvnBuscar::buildCustomerPage()
{
    m_tab = new QTabWidget(m_frame);
    m_tab->setObjectName(QStringLiteral("TabCli"));
    m_tab->hide();
    auto* general = new QWidget;
    auto* more = new QWidget;
    auto* notes = new QWidget;
    m_tab->addTab(general, QStringLiteral("General"));
    m_tab->addTab(more, QStringLiteral("Más datos"));
    m_tab->addTab(notes, QStringLiteral("Notas cliente"));

    // Captioned boxes per tab; arrangeCustomerFields places them.
    const auto place = [this](QWidget* page, const QString& caption, QWidget* field) {
        // The page must already be a tab, since its index chooses the entry in m_pageFields. The
        // order of the place calls is the order on screen. The notes page is not registered here;
        // arrangeCustomerFields places its label and box by themselves.
        const int index = m_tab->indexOf(page);
        if (int(m_pageFields.size()) <= index)
            m_pageFields.resize(index + 1);
        field->setParent(page);
        m_pageFields[index].push_back({caption.isEmpty() ? nullptr : label(caption, page), field});
    };
    m_txtTel1 = lineEdit("txtTel1", general);
    m_txtNombre = lineEdit("txtNombre", general);
    m_txtDir = lineEdit("txtDir", general);
    m_txtRef = lineEdit("txtRef", general);
    m_txtCol = lineEdit("txtCol", general);
    m_txtCP = lineEdit("txtCP", general);
    m_txteMail = lineEdit("txteMail", general);
    m_check1 = new QCheckBox(QStringLiteral("Facturar"), general);
    m_check1->setObjectName(QStringLiteral("Check1"));
    m_txtRFC = lineEdit("txtRFC", general);
    m_txtCURP = lineEdit("txtCURP", general);
    m_txtNotasVenta = lineEdit("txtNotasVenta", general);
    m_txtRef->setPlaceholderText(QStringLiteral("(Entre que calles)"));
    place(general, QStringLiteral("Teléfono:"), m_txtTel1);
    place(general, QStringLiteral("Nombre:"), m_txtNombre);
    place(general, QStringLiteral("Dirección:"), m_txtDir);
    place(general, QStringLiteral("Referencia:"), m_txtRef);
    place(general, QStringLiteral("Colonia:"), m_txtCol);
    place(general, QStringLiteral("C.P.:"), m_txtCP);
    place(general, QStringLiteral("eMail:"), m_txteMail);
    place(general, QString(), m_check1);
    place(general, QStringLiteral("RFC:"), m_txtRFC);
    place(general, QStringLiteral("CURP:"), m_txtCURP);
    place(general, QStringLiteral("Notas:"), m_txtNotasVenta);

    // These boxes start without a parent; place gives them the page as parent, and with it their
    // owner.
    const auto combo = [](const char* name) {
        auto* c = new QComboBox;
        c->setObjectName(QString::fromLatin1(name));
        return c;
    };
    m_cmbPais = combo("cmbPais");
    m_cmbEdo = combo("cmbEdo");
    m_cmbCd = combo("cmbCd");
    m_cmbTCliente = combo("cmbTCliente");
    m_txtCodigo = lineEdit("txtCodigo", more);
    m_txtTelAlt = lineEdit("txtTelAlt", more);
    m_txtRFC2 = lineEdit("txtRFC2", more);
    m_txtCURP2 = lineEdit("txtCURP2", more);
    place(more, QStringLiteral("País:"), m_cmbPais);
    place(more, QStringLiteral("Estado:"), m_cmbEdo);
    place(more, QStringLiteral("Población:"), m_cmbCd);
    place(more, QStringLiteral("Tipo cliente:"), m_cmbTCliente);
    place(more, QStringLiteral("Código:"), m_txtCodigo);
    place(more, QStringLiteral("Tel. alterno:"), m_txtTelAlt);
    place(more, QStringLiteral("RFC:"), m_txtRFC2);
    place(more, QStringLiteral("CURP:"), m_txtCURP2);

    m_txtNotasCliente = lineEdit("txtNotasCliente", notes);
    m_lblNotasCliente = label(QStringLiteral("Notas de cliente:"), notes);

    for (QWidget* w : std::initializer_list<QWidget*>{m_txtTel1, m_txtNombre, m_txtDir, m_txtRef, m_txtCol, m_txtCP,
                                                      m_txteMail, m_txtRFC, m_txtCURP, m_txtNotasVenta, m_cmbPais,
                                                      m_cmbEdo, m_cmbCd, m_cmbTCliente, m_txtCodigo, m_txtTelAlt,
                                                      m_txtRFC2, m_txtCURP2, m_txtNotasCliente})
        watchFocus(w);
    for (QWidget* w : std::initializer_list<QWidget*>{m_txtTel1, m_txtTelAlt, m_txtCP})
        digitsOnly(w);

    // Clearing a box reports index -1, which is skipped. A valid index reloads the dependent list
    // at once, inside the call that changed the selection; LoadCustomer relies on this.
    connect(m_cmbPais, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0)
            LoadStates(m_cmbPais->itemData(index).toLongLong());
    });
    connect(m_cmbEdo, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0)
            LoadCities(m_cmbEdo->itemData(index).toLongLong());
    });
    connect(m_check1, &QCheckBox::toggled, this, &ctrTlvnBuscar::facturarChanged);
    // Connected only after the tabs and boxes exist. Adding the first tab already emits
    // currentChanged, and tabChanged would then use box pointers that are not set yet.
    connect(m_tab, &QTabWidget::currentChanged, this, &ctrTlvnBuscar::tabChanged);

    m_btnBuscar2 = button("btnBuscar2", QStringLiteral("Buscar"), m_frame);
    m_btnBuscar2->hide();
    connect(m_btnBuscar2, &QPushButton::clicked, this, [this] { ShowFind(); });
    // The box starts unchecked without emitting toggled, so the matching disabled look of RFC and
    // CURP is set by hand.
    facturarChanged();
}

void ctrTlvnBuscar::watchFocus(QWidget* w)
{
    w->installEventFilter(this);
}

// The property marks the box for the key check in eventFilter. Installing the same filter again
// after watchFocus does not make it run twice, because Qt keeps one entry per filter object.
void ctrTlvnBuscar::digitsOnly(QWidget* w)
{
    w->setProperty("digitsOnly", true);
    w->installEventFilter(this);
}

// Focus events are only announced and still reach the control. For marked boxes, a key press that
// carries text other than one digit from 0 to 9 is swallowed by returning true, Backspace
// excepted: "5" passes, "a" is dropped. Keys without text, such as the arrows, pass. Text set by
// code is not checked.
bool ctrTlvnBuscar::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn)
        emit OnCtrlGotFocus(watched);
    if (event->type() == QEvent::KeyPress && watched->property("digitsOnly").toBool()) {
        auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        const bool digit = text.size() == 1 && text.at(0) >= QLatin1Char('0') && text.at(0) <= QLatin1Char('9');
        if (!text.isEmpty() && !digit && key->key() != Qt::Key_Backspace)
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

// ----------------------------------------------------------------- the pages

void ctrTlvnBuscar::SetConnection(db::Connection* Cnn)
{
    m_cnn = Cnn;
    m_codes->setConnection(Cnn);
    // A host that wants EditAfterFind has to set it after this call, because each new connection
    // turns it off.
    EditAfterFind = false;
    m_record = std::make_unique<mesa::CustomerRecord>(Cnn, m_codes);
}

// Only fills the search box; unlike ShowFind with a text, it starts no search and changes no page.
void ctrTlvnBuscar::SetDefaultText(const QString& V)
{
    m_txtBuscar->setText(V);
}

void ctrTlvnBuscar::NewCustomer()
{
    StartNewCustomer(QString());
}

// Does nothing while there is no record yet, so the pages can call it before SetConnection.
void ctrTlvnBuscar::ReleaseCustomer()
{
    if (m_record)
        m_record->release();
}

// With clampNegative, a frame larger than the panel is pinned to the top left corner and loses its
// right or bottom edge instead of its title. For example, a panel 300 wide and a frame 456 wide
// give -78, which becomes 0.
void ctrTlvnBuscar::centreFrame(int width, int height, bool clampNegative)
{
    int left = (this->width() - width) / 2;
    int top = (this->height() - height) / 2;
    if (clampNegative) {
        left = qMax(0, left);
        top = qMax(0, top);
    }
    m_frame->setGeometry(left, top, width, height);
}

// Starts a fresh search: the held customer, the old matches and the old text go. The frame is
// sized before ArrangePage because the buttons are placed from its height. A non-empty text is
// searched at once, so this call can end on another page or already have emitted OnClickOK.
void ctrTlvnBuscar::ShowFind(const QString& sText)
{
    ReleaseCustomer();
    m_mode = cBuscar;
    m_txtBuscar->setText(sText);
    m_lvw->clear();
    m_title->setText(QStringLiteral("Buscar"));
    centreFrame(tw(6840), tw(2940), true);
    m_title->resize(m_frame->width(), m_title->height());
    ArrangePage();
    m_txtBuscar->setFocus();
    if (!sText.isEmpty())
        Search();
}

void ctrTlvnBuscar::Search()
{
    m_lvw->clear();
    const QString text = m_txtBuscar->text();
    const std::optional<QList<mesa::CustomerMatch>> found = mesa::findCustomers(m_cnn, text);
    // No list at all is kept apart from an empty one: here the user only gets a warning, and
    // adding a customer is not offered.
    if (!found) {
        ui::msgBox(this, QStringLiteral("No se encontró ninguna coincidencia."), ui::Icon::Warning);
        return;
    }
    if (found->isEmpty()) {
        const ui::Answer answer =
            ui::msgBox(this, QStringLiteral("No se encontró ninguna coincidencia. ¿Desea agregar un nuevo cliente?"),
                       ui::Icon::Question, ui::Buttons::YesNo);
        // The typed text goes along trimmed, so ShowCustomer can put it into the telephone or name
        // box.
        if (answer == ui::Answer::Yes)
            StartNewCustomer(text.trimmed());
        else
            m_txtBuscar->setFocus();
        return;
    }
    for (const mesa::CustomerMatch& match : *found) {
        auto* item = new QTreeWidgetItem(m_lvw, {match.code, match.description});
        // The key is stored as text in the first column's user data; okAction converts it back to
        // a number.
        item->setData(0, Qt::UserRole, QString::number(match.key));
    }
    // Making the first row current also selects it, and okAction demands a selected row. A single
    // match can thus be accepted without a click.
    m_lvw->setCurrentItem(m_lvw->topLevelItem(0));
    // A single match skips the list: with EditAfterFind its page opens, otherwise it is reported
    // at once unless AlwaysShowResult is set. m_mode is still cBuscar at this point, which is why
    // okAction treats that mode like cResultado.
    if (found->size() == 1) {
        if (EditAfterFind) {
            ShowCustomer(found->first().key, QString());
            return;
        }
        if (!AlwaysShowResult) {
            okAction();
            return;
        }
    }
    m_mode = cResultado;
    layoutCurrent();
}

// Lays out the rows already in the list and does not search, so it serves for resizing and for
// coming back from the customer page.
void ctrTlvnBuscar::ShowResults()
{
    m_mode = cResultado;
    m_title->setText(QStringLiteral("Resultados de búsqueda"));
    // Two thirds of the panel, dividing first: 800 by 600 gives 2 * 266 = 532 by 2 * 200 = 400.
    centreFrame(2 * (width() / 3), 2 * (height() / 3), true);
    m_title->resize(m_frame->width(), m_title->height());
    const int listWidth = m_frame->width() - tw(100);
    m_lvw->setGeometry(tw(50), m_title->height() + tw(50), listWidth,
                       m_frame->height() - m_btnNuevo->height() - m_title->height() - tw(200));
    m_lvw->setColumnWidth(0, tw(1600));
    m_lvw->setColumnWidth(1, qMax(0, listWidth - tw(1600)));
    ArrangePage();
}

void ctrTlvnBuscar::ArrangeBackground()
{
    m_bk->setGeometry(0, 0, width(), height());
}

// Reads m_mode and the size of m_frame, so callers set both first. The default customer's panel is
// always hidden here; that page is arranged by ShowDefaultCustomer instead.
void ctrTlvnBuscar::ArrangePage()
{
    ArrangeBackground();
    m_picPred->hide();
    const bool search = m_mode == cBuscar;
    const bool results = m_mode == cResultado;
    const bool page = m_mode == cNuevoCliente || m_mode == cConfirmarCliente;
    for (QWidget* w : std::initializer_list<QWidget*>{m_txtBuscar, m_label1, m_btnBuscar})
        w->setVisible(search);
    m_lvw->setVisible(results);
    m_tab->setVisible(page);
    m_btnBuscar2->setVisible(page);
    m_title->move(0, 0);
    m_btnNuevo->setVisible(true);
    m_btnCancel->setVisible(true);
    m_btnNuevo->move(tw(100), m_frame->height() - m_btnNuevo->height() - tw(100));
    const int top = m_btnNuevo->y();
    m_btnBuscar2->move(m_btnNuevo->x() + m_btnNuevo->width() + tw(50), top);
    m_btnCancel->move(m_frame->width() - m_btnCancel->width() - tw(150), top);
    // The right-hand buttons are placed from the edge inwards, so Cancelar has to be moved before
    // Aceptar takes its position from it.
    m_btnOK->move(m_btnCancel->x() - m_btnOK->width() - tw(50), top);
    m_btnOK->setVisible(!search);
}

// The mode is set after ShowCustomer because that call sets cConfirmarCliente. In the other order,
// SaveCustomer would not see a new customer.
void ctrTlvnBuscar::StartNewCustomer(const QString& text)
{
    ShowCustomer(0, text);
    m_mode = cNuevoCliente;
}

void ctrTlvnBuscar::report(qint64 pk, const QString& id, const QString& desc, const QString& notas)
{
    emit OnClickOK(pk, id, desc, notas);
}

// What Aceptar does depends on the page. From the search or the list it reports the selected row,
// or opens its page when EditAfterFind is set; from the customer page it saves where needed and
// then reports. Each failed check returns without a signal and leaves the page open.
void ctrTlvnBuscar::okAction()
{
    switch (m_mode) {
    case cBuscar:
    case cResultado: {
        QTreeWidgetItem* item = m_lvw->currentItem();
        if (!item || !item->isSelected()) {
            ui::msgBox(this, QStringLiteral("Seleccione un elemento de la lista."), ui::Icon::Information);
            return;
        }
        const qint64 pk = item->data(0, Qt::UserRole).toString().toLongLong();
        if (EditAfterFind) {
            ShowCustomer(pk, QString());
            return;
        }
        report(pk, item->text(0), item->text(1), QString());
        return;
    }
    case cNuevoCliente:
        if (!SaveCustomer()) {
            ReleaseCustomer();
            return;
        }
        report(m_record->key(), m_record->code(), m_record->name(), m_txtNotasVenta->text());
        return;
    case cConfirmarCliente:
        // An existing customer is written only with EditAfterFind. Otherwise the page just
        // confirms the choice, and of its boxes only the sale notes reach the host. With no
        // customer loaded, the key reported is 0 and the notes still go out.
        if (EditAfterFind && !SaveCustomer())
            return;
        if (m_record && m_record->customer())
            report(m_record->key(), m_record->code(), m_record->name(), m_txtNotasVenta->text());
        else
            report(0, QString(), QString(), m_txtNotasVenta->text());
        return;
    default:
        report(0, QString(), QString(), QString());
    }
}

// A customer page opened from the list goes back to the list, which still holds its rows. From the
// other pages, or when the list is empty, the host is told to close.
void ctrTlvnBuscar::cancelAction()
{
    if (m_mode == cConfirmarCliente && m_lvw->topLevelItemCount() > 0) {
        ShowResults();
        return;
    }
    emit OnClickCancel();
}

// A key below 1 opens an empty page, since ShowCustomer loads nothing for it.
void ctrTlvnBuscar::ShowSelCustomer(qint64 Sys_PK)
{
    m_mode = cConfirmarCliente;
    ShowCustomer(Sys_PK, QString());
}

// Shows only the panel with the default customer, which has its own three buttons; the shared ones
// are hidden. Key and name are kept for its Aceptar button.
void ctrTlvnBuscar::ShowDefaultCustomer(qint64 PKCliente, const QString& sNombre)
{
    m_mode = cShowDefault;
    m_title->setText(QStringLiteral("Seleccionar cliente"));
    m_defaultKey = PKCliente;
    m_defaultName = sNombre;
    m_txtPred->setText(sNombre);
    m_picPred->move(0, m_title->height() + tw(30));
    for (QWidget* w : std::initializer_list<QWidget*>{m_txtBuscar, m_label1, m_btnBuscar, m_lvw, m_tab, m_btnBuscar2,
                                                      m_btnNuevo, m_btnOK, m_btnCancel})
        w->hide();
    centreFrame(m_picPred->width(), m_picPred->height() + m_title->height() + tw(30), true);
    // The band spans the frame; the frame would cut what lay beyond.
    m_title->resize(m_frame->width(), m_title->height());
    m_picPred->show();
}

void ctrTlvnBuscar::UpdateCtrs()
{
    layoutCurrent();
}

// Lays the current page out for the control's size without touching what
// it holds: resizing never empties the search box or the customer page.
void ctrTlvnBuscar::layoutCurrent()
{
    switch (m_mode) {
    case cBuscar:
        centreFrame(tw(6840), tw(2940), true);
        m_title->resize(m_frame->width(), m_title->height());
        ArrangePage();
        break;
    case cResultado:
        ShowResults();
        break;
    case cNuevoCliente:
    case cConfirmarCliente: {
        const int gap = tw(100);
        // Runs before centreFrame because it resizes m_tab, whose width the frame takes over. Four
        // gaps are held back from the height: three lie inside the frame, around the tabs and
        // below the buttons, and one stays free outside it.
        const int tabHeight = arrangeCustomerFields(width() - 2 * gap,
                                                    height() - m_title->height() - m_btnNuevo->height() - 4 * gap);
        centreFrame(m_tab->width() + 2 * gap, m_title->height() + tabHeight + m_btnNuevo->height() + 3 * gap, true);
        m_title->resize(m_frame->width(), m_title->height());
        m_tab->move(gap, m_title->height() + gap);
        ArrangePage();
        break;
    }
    case cShowDefault:
        centreFrame(m_picPred->width(), m_picPred->height() + m_title->height() + tw(30), true);
        break;
    default:
        break;
    }
}

// Lays the customer's boxes out in columns, reading down each column, and
// sizes the tabs to hold them. Two columns where the room allows; more when
// the room above the keyboard is low, so every box keeps a finger's height.
// Returns the height of the tabs.
int ctrTlvnBuscar::arrangeCustomerFields(int width, int height)
{
    constexpr int kMargin = 10;
    constexpr int kSpacing = 4;
    constexpr int kColumnGap = 16;
    constexpr int kFieldWidth = 200;
    constexpr int kNarrowestField = 130;
    const int rowHeight = widgets::kTouchSize;
    int captionWidth = 0;
    std::size_t most = 0;
    // Caption width and row count come from all registered pages together, so the boxes stand in
    // the same places on each tab. With 11 boxes on the first page and 8 on the second, most is
    // 11.
    for (const auto& page : m_pageFields) {
        most = std::max(most, page.size());
        for (const PageField& f : page)
            if (f.caption)
                captionWidth = std::max(captionWidth, f.caption->sizeHint().width());
    }
    captionWidth += 6;
    const int bar = m_tab->tabBar()->sizeHint().height();
    const auto heightFor = [&](int columns) {
        // Rounds up: 11 boxes take 6 rows in two columns and 4 rows in three.
        const int rows = int((most + columns - 1) / columns);
        return bar + 2 * kMargin + rows * rowHeight + (rows - 1) * kSpacing + 4;
    };
    const auto fieldWidthFor = [&](int columns) {
        const int room = (width - 2 * kMargin - 4 - (columns - 1) * kColumnGap) / columns - captionWidth;
        return std::min(kFieldWidth, room);
    };
    int columns = 2;
    // Adds a column while the tabs are too high and the next column still leaves fields of at
    // least 130. With width 780 and captionWidth 96, three columns leave 724 / 3 - 96 = 145 and
    // are allowed; four leave 708 / 4 - 96 = 81 and are not.
    while (heightFor(columns) > height && fieldWidthFor(columns + 1) >= kNarrowestField)
        ++columns;
    // The lower limit also holds when two columns do not fit, so the tabs can become wider than
    // the given width.
    const int fieldWidth = std::max(kNarrowestField, fieldWidthFor(columns));
    const int columnWidth = captionWidth + fieldWidth;
    const int rows = int((most + columns - 1) / columns);
    for (const auto& page : m_pageFields) {
        for (std::size_t i = 0; i < page.size(); ++i) {
            // Fills column by column. With 6 rows, box 7 (counted from 0) lands in column 1, row
            // 1.
            const int x = kMargin + int(i) / rows * (columnWidth + kColumnGap);
            const int y = kMargin + int(i) % rows * (rowHeight + kSpacing);
            if (page[i].caption)
                page[i].caption->setGeometry(x, y, captionWidth - 6, rowHeight);
            page[i].field->setGeometry(x + captionWidth, y, fieldWidth, rowHeight);
        }
    }
    const int pageWidth = 2 * kMargin + columns * columnWidth + (columns - 1) * kColumnGap;
    m_lblNotasCliente->setGeometry(kMargin, kMargin, pageWidth - 2 * kMargin, rowHeight);
    m_txtNotasCliente->setGeometry(kMargin, kMargin + rowHeight + kSpacing, pageWidth - 2 * kMargin, rowHeight);
    // The extra 4 matches the 4 that fieldWidthFor subtracts from the width. Two columns with
    // captionWidth 96 and fields of 200 give 20 + 592 + 16 = 628, so the tabs are 632 wide.
    m_tab->resize(pageWidth + 4, heightFor(columns));
    return m_tab->height();
}

void ctrTlvnBuscar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    UpdateCtrs();
    // Needed on its own because the default customer's page is laid out without ArrangePage, which
    // otherwise sizes the background.
    ArrangeBackground();
}

// --------------------------------------------------------- the customer page

void ctrTlvnBuscar::ShowCustomer(qint64 key, const QString& text)
{
    // Changing to the first tab copies RFC and CURP from the second one, so it comes before the
    // boxes are cleared and loaded; later it would overwrite loaded values.
    m_tab->setCurrentIndex(0);
    ReleaseCustomer();
    ClearCustomer();
    // The lists are filled before LoadCustomer, because selectKey can only choose entries that are
    // already there.
    LoadCountries();
    LoadCustomerTypes();
    // The keys typed next (on the screen's keyboard too) go to the page's
    // first empty box, never to a control behind the page.
    QLineEdit* first = m_txtTel1;
    if (!text.isEmpty()) {
        bool number = false;
        const double value = text.toDouble(&number);
        // A positive number is taken as a telephone, other text as a name: "5551234" goes to the
        // telephone box, "Ana" to the name box.
        if (number && value > 0) {
            m_txtTel1->setText(text);
        } else {
            m_txtNombre->setText(text);
        }
        first = m_txtNombre;
    }
    m_mode = cConfirmarCliente;
    m_title->setText(QStringLiteral("Cliente"));
    layoutCurrent();
    first->setFocus();
    if (key >= 1)
        LoadCustomer(key);
}

void ctrTlvnBuscar::ClearCustomer()
{
    for (QLineEdit* e : {m_txtTel1, m_txtNombre, m_txtDir, m_txtRef, m_txtCP, m_txtCol, m_txteMail, m_txtNotasVenta})
        e->clear();
    m_check1->setChecked(false);
    // Unchecking emits toggled only when the box was checked, so the state of RFC and CURP is also
    // refreshed directly.
    facturarChanged();
    m_txtRFC->clear();
    m_txtCURP->clear();
    if (m_cmbCd->count() > 0)
        m_cmbCd->setCurrentIndex(0);
    m_txtCodigo->setText(QStringLiteral("<A>"));
    if (m_cmbTCliente->count() > 0)
        m_cmbTCliente->setCurrentIndex(0);
    for (QLineEdit* e : {m_txtTelAlt, m_txtRFC2, m_txtCURP2, m_txtNotasCliente})
        e->clear();
}

void ctrTlvnBuscar::LoadCountries()
{
    fill(m_cmbPais, mesa::countries(m_cnn));
}

// A country key below 1 leaves the state list as it is. Otherwise the new list selects its first
// state, which in turn loads that state's cities.
void ctrTlvnBuscar::LoadStates(qint64 country)
{
    if (country < 1)
        return;
    fill(m_cmbEdo, mesa::states(m_cnn, country));
}

void ctrTlvnBuscar::LoadCities(qint64 state)
{
    if (state < 1)
        return;
    fill(m_cmbCd, mesa::cities(m_cnn, state));
}

void ctrTlvnBuscar::LoadCustomerTypes()
{
    fill(m_cmbTCliente, mesa::customerTypes(m_cnn));
}

// Only switches editing and the background colour of both boxes; their text stays and is still
// read by pageEntries.
void ctrTlvnBuscar::facturarChanged()
{
    const bool on = m_check1->isChecked();
    for (QLineEdit* e : {m_txtRFC, m_txtCURP}) {
        e->setEnabled(on);
        QPalette p = e->palette();
        p.setColor(QPalette::Base, palette().color(on ? QPalette::Base : QPalette::Button));
        e->setPalette(p);
    }
}

// RFC and CURP exist on both of the first two tabs. The values are copied on arrival at a tab, so
// between changes the two pairs can differ; pageEntries hands over both, with the index of the
// current tab.
void ctrTlvnBuscar::tabChanged(int index)
{
    if (index == 0) {
        m_txtRFC->setText(m_txtRFC2->text());
        m_txtCURP->setText(m_txtCURP2->text());
    } else if (index == 1) {
        m_txtRFC2->setText(m_txtRFC->text());
        m_txtCURP2->setText(m_txtCURP->text());
    }
}

// Expects a page that ShowCustomer has just cleared and whose lists are filled. If the record
// cannot be loaded, the message is shown and the boxes stay blank.
bool ctrTlvnBuscar::LoadCustomer(qint64 key)
{
    if (key < 1 || !m_record)
        return false;
    mesa::LoadedCustomer loaded;
    CustomerProblem problem;
    if (!m_record->load(key, &loaded, &problem)) {
        ui::msgBox(this, problem.text, problem.icon);
        return false;
    }
    const CustomerEntries& e = loaded.entries;
    m_txtTel1->setText(e.telefono);
    m_txtNombre->setText(e.nombre);
    m_txtDir->setText(e.direccion);
    m_txtRef->setText(e.referencia);
    m_txtCP->setText(e.codPos);
    m_txtCol->setText(e.colonia);
    m_txteMail->setText(e.eMail);
    m_check1->setChecked(false);
    m_txtRFC->setText(e.rfc);
    m_txtCURP->setText(e.curp);
    m_txtCodigo->setText(e.codigo);
    selectKey(m_cmbTCliente, e.tipo);
    m_txtTelAlt->setText(e.telAlterno);
    m_txtRFC2->setText(e.rfc2);
    m_txtCURP2->setText(e.curp2);
    m_txtNotasCliente->setText(e.notasCliente);
    if (loaded.addressKey >= 1) {
        // Country, state and city must be selected in this order: each selection fills the next
        // list through its signal before the call returns. A city chosen first would be looked up
        // in the wrong list.
        selectKey(m_cmbPais, loaded.pais);
        selectKey(m_cmbEdo, loaded.estado);
        selectKey(m_cmbCd, e.ciudad);
    }
    return true;
}

CustomerEntries ctrTlvnBuscar::pageEntries() const
{
    CustomerEntries e;
    e.telefono = m_txtTel1->text();
    e.nombre = m_txtNombre->text();
    e.direccion = m_txtDir->text();
    e.referencia = m_txtRef->text();
    e.colonia = m_txtCol->text();
    e.codPos = m_txtCP->text();
    e.eMail = m_txteMail->text();
    e.facturar = m_check1->isChecked();
    e.rfc = m_txtRFC->text();
    e.curp = m_txtCURP->text();
    e.rfc2 = m_txtRFC2->text();
    e.curp2 = m_txtCURP2->text();
    e.tab = m_tab->currentIndex();
    e.ciudad = selectedKey(m_cmbCd);
    e.tipo = selectedKey(m_cmbTCliente);
    e.codigo = m_txtCodigo->text();
    e.telAlterno = m_txtTelAlt->text();
    e.notasCliente = m_txtNotasCliente->text();
    return e;
}

// Returns true only when the record has been saved; otherwise it shows the problem and leads the
// user to the box concerned. A record is created here if SetConnection has not made one. The mode
// tells save whether the customer is new.
bool ctrTlvnBuscar::SaveCustomer()
{
    if (!m_record)
        m_record = std::make_unique<mesa::CustomerRecord>(m_cnn, m_codes);
    CustomerProblem problem;
    if (m_record->save(pageEntries(), m_mode == cNuevoCliente, DivisaPredeterminada, &problem))
        return true;
    ui::msgBox(this, problem.text, problem.icon);
    // The tab is changed before the focus is set, since a box on a hidden tab cannot take the
    // focus. A negative tab leaves the current one open.
    if (problem.tab >= 0)
        m_tab->setCurrentIndex(problem.tab);
    if (!problem.field.isEmpty())
        if (auto* field = m_tab->findChild<QWidget*>(problem.field))
            field->setFocus();
    return false;
}

} // namespace fingerkit
