/*
 * Runs the order-entry screen: a touch on a production centre loads its lines, a touch on a line
 * loads its products, and a touch on a product adds to the order. The grid mirrors the order list
 * held by the pricing object, with grid rows counted from 0 and order positions from 1. The
 * builder changes lines and calls back here when it needs a choice or a recipe composed. After a
 * change the grid text and the total are refreshed separately, so both steps are needed. Modal
 * dialogs are bracketed by OnFrmModalOnScreen(true) and (false).
 */
#include "controls/fingerkit/comanda/ctrComanda.h"

#include "controls/fingerkit/LibraryContext.h"
#include "controls/fingerkit/dlgSelOpt.h"
#include "controls/fingerkit/eBtnsGrid.h"
#include "controls/fingerkit/mdlCtr.h"
#include "controls/fingerkit/modif/CompositionList.h"
#include "controls/fingerkit/modif/cRVariable.h"
#include "controls/fingerkit/modif/ctrIndicaciones.h"
#include "controls/fingerkit/modif/dlgCambiarPrecio.h"
#include "controls/fingerkit/modif/dlgIngrAdic.h"
#include "framework/core/Vb.h"
#include "framework/db/Connection.h"
#include "framework/gatekeep/UserManager.h"
#include "framework/salesrules/SalesRules.h"
#include "framework/settings/GlobalVar.h"
#include "framework/settings/NodeVars.h"
#include "framework/stockrules/SaleStock.h"
#include "framework/ui/DialogRunner.h"
#include "framework/ui/MessageService.h"
#include "framework/widgets/BgrColor.h"
#include "framework/widgets/TouchButton.h"
#include "framework/widgets/TouchStyle.h"
#include "framework/widgets/TwipsPlace.h"

#include <QFileInfo>
#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QResizeEvent>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTimer>

#include <algorithm>

namespace fingerkit {

namespace {

int px(int twips)
{
    return vb::TwipsToPixels(twips);
}

using widgets::placeTwips;

// The design sizes the layout keeps.
constexpr int kBottomWidth = 4710;
// The order grid and the column of production centres share the strip's width: 4710 - 1080 leaves
// 3630 twips for the grid.
constexpr int kCentresWidth = 1080;
constexpr int kLinesHeight = 975;

// The bottom strip: six rows a finger high with a gap between them.
constexpr int kStripGap = 3;
constexpr int kStripRows = 6;
// Where the grid above the strip would show fewer lines than these, the
// strip's rows from kFirstFootRow on (the general notes with the total,
// accept and cancel, the command box) stand in one row at the foot of the
// product bar, left to right with these widths in twips (the command box
// takes the rest, at least kLeastCommandWidth).
constexpr int kFewestLines = 4;
// Counted from 0, so rows 3, 4 and 5 move to the foot and rows 0 to 2 stay in the strip.
constexpr int kFirstFootRow = 3;
constexpr int kLeastCommandWidth = 2250;
struct FootPlace
{
    // Must equal the object name given in buildBottomStrip, as layoutBottomStrip looks the control
    // up by it.
    const char* name;
    // In twips; 0 marks the control that takes the remaining width.
    int width;
};
constexpr FootPlace kFootPlaces[] = {
    {"KewlButtons4", 1860}, {"lblTotal", 1800}, {"txtUserCommand", 0}, {"cmdAceptar", 1950}, {"cmdCancelar", 1950}};

int stripHeight(int rows)
{
    // One gap above the first row and one below each row: three rows take 3 touch heights plus 4
    // gaps.
    return kStripGap + rows * (widgets::kTouchSize + kStripGap);
}

const QColor kCurrentBack = widgets::colorFromBgr(0xFF0000);  // blue
const QColor kCurrentFore = widgets::colorFromBgr(0xFFFFFF);

} // namespace

namespace {

// The lines of the order as the grid shows them: each carriage return of a
// line's text starts a new line on the screen.
class OrderLineDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // Only the painted text changes; the cell keeps its carriage returns, which
        // MostrarIndicaciones later turns into spaces. The base call must come first because it
        // fills option->text.
        option->text.replace(QLatin1Char('\r'), QChar::LineSeparator);
    }
};

} // namespace

// The product bar read as a product source.
class ctrComanda::BarSource : public ProductSource
{
public:
    // Reads the bar's present items at each call, so a row number is good only until the bar is
    // loaded again. Name() stays empty, which makes AgregarProducto use the checked production
    // centre.
    explicit BarSource(const eBtnsGrid& bar) : m_bar(bar) {}
    QVariant getItem(int Row, int Col) const override { return m_bar.getItem(Row, Col); }

private:
    const eBtnsGrid& m_bar;
};

// Builds the child widgets first and lays them out last, because layoutControl touches the bars,
// the strip, the foot and the notes panel without checking that they exist.
ctrComanda::ctrComanda(QWidget* parent) : QWidget(parent)
{
    m_grid = new QTableWidget(1, 1, this);
    m_grid->setObjectName(QStringLiteral("Grid"));
    m_grid->horizontalHeader()->hide();
    m_grid->verticalHeader()->hide();
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionMode(QAbstractItemView::NoSelection);
    m_grid->setWordWrap(true);
    // The strip's arrows page the lines: the column keeps its width.
    m_grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_grid->setItemDelegate(new OrderLineDelegate(m_grid));
    // Moves the highlight with the current cell. A change made while the grid's signals are
    // blocked, or one that leaves the same cell current, does not come through here and must be
    // coloured by hand.
    connect(m_grid, &QTableWidget::currentCellChanged, this, [this](int row, int column, int oldRow, int oldColumn) {
        colourCell(oldRow, oldColumn, false);
        colourCell(row, column, true);
    });

    m_produccion = new eBtnsGrid(this);
    m_produccion->setObjectName(QStringLiteral("gbProduccion"));
    m_produccion->setBackColor(widgets::colorFromBgr(0x0017A7FD));
    m_produccion->setWidthButtons(1000);
    m_produccion->setHeightButtons(900);
    m_produccion->setScrollStyle(eBtnsGrid::cVertical);
    m_produccion->setBehaviourStyle(eBtnsGrid::cOptions);

    m_lineas = new eBtnsGrid(this);
    m_lineas->setObjectName(QStringLiteral("gbLineas"));
    m_lineas->setBackColor(widgets::colorFromBgr(0x0017A7FD));
    m_lineas->setWidthButtons(1000);
    m_lineas->setHeightButtons(900);
    m_lineas->setScrollStyle(eBtnsGrid::cHorizontal);
    m_lineas->setBehaviourStyle(eBtnsGrid::cOptions);

    m_productos = new eBtnsGrid(this);
    m_productos->setObjectName(QStringLiteral("gbProductos"));
    m_productos->setBackColor(widgets::colorFromBgr(0x00C2F2FC));
    m_productos->setScrollStyle(eBtnsGrid::cVertical);
    m_productos->setBehaviourStyle(eBtnsGrid::cNormal);
    m_productos->setWidthButtons(1200);
    m_productos->setHeightButtons(1380);
    m_barSource = std::make_unique<BarSource>(*m_productos);

    // In the rows of this bar column 0 is the key and column 1 the caption. The key goes into the
    // tag, from which the click handler and ClickByTag work.
    connect(m_produccion, &eBtnsGrid::EachItem, this, [this](GridButton* button, int row) {
        button->setCaption(m_produccion->getItem(row, 1).toString());
        button->setTag(m_produccion->getItem(row, 0));
    });
    connect(m_produccion, &eBtnsGrid::OnClick, this,
            [this](GridButton* button) { MostrarLineas(static_cast<qint32>(vb::Val(button->tagText()))); });
    // Laid out like the centres' rows, with the button's colour in column 2.
    connect(m_lineas, &eBtnsGrid::EachItem, this, [this](GridButton* button, int row) {
        button->setCaption(m_lineas->getItem(row, 1).toString());
        button->setTag(m_lineas->getItem(row, 0));
        button->setBackColor(widgets::colorFromBgr(static_cast<quint32>(m_lineas->getItem(row, 2).toLongLong())));
    });
    // The products depend on both bars, so the centre is read at the moment of the touch.
    connect(m_lineas, &eBtnsGrid::OnClick, this, [this](GridButton* button) {
        MostrarProductos(static_cast<qint32>(vb::Val(button->tagText())), checkedCentre());
    });
    connect(m_productos, &eBtnsGrid::EachItem, this, &ctrComanda::dressProduct);
    connect(m_productos, &eBtnsGrid::OnClick, this, &ctrComanda::productTouched);
    // The builder's questions and refusals come through these callbacks, so choosing a centre is
    // also announced to the host as a modal dialog.
    m_builder.chooseAmong = [this](db::Recordset& centres) {
        return chooseOption(centres, QString::fromUtf8("Seleccione el centro de producción"));
    };
    m_builder.refuse = [this](const QString& message) { ui::msgBox(this, message, ui::Icon::Information); };
    // The price switch is read once per page shown, not once per button.
    connect(m_productos, &eBtnsGrid::PageChanged, this, [this] { m_showPrices.reset(); });

    buildBottomStrip();
    // The strip's scroll buttons bring every line into view where the room
    // shows few.
    widgets::pageWith(m_grid, m_bottom->findChild<QWidget*>(QStringLiteral("cmdArriba")),
                      m_bottom->findChild<QWidget*>(QStringLiteral("cmdAbajo")));
    buildNotesPanel();
    m_indicaciones = new modif::ctrIndicaciones(this);
    m_indicaciones->setObjectName(QStringLiteral("ctrIndicaciones1"));
    m_indicaciones->hide();
    connect(m_indicaciones, &modif::ctrIndicaciones::OnOK, this, &ctrComanda::indicacionesAceptadas);
    connect(m_indicaciones, &modif::ctrIndicaciones::OnCancel, this, &ctrComanda::OcultarIndicaciones);
    // Null selects the built-in recipe dialog; the call is still needed because it installs the
    // builder's callback.
    setVariableRecipeComposer(nullptr);

    m_focusTimer = new QTimer(this);
    m_focusTimer->setObjectName(QStringLiteral("TimerFocus"));
    m_focusTimer->setInterval(1000);
    // Brings the focus back to the command box every second, so that a code can be entered after
    // touching anything else. The notes and indications panels hide the strip and its foot, which
    // makes the box invisible here and leaves the focus with the panel being typed in.
    connect(m_focusTimer, &QTimer::timeout, this, [this] {
        if (m_command->isVisible() && m_command->isEnabled())
            m_command->setFocus();
    });
    m_focusTimer->start();

    create();
    setDecimalesDinero(4);
    m_notasGenerales.clear();
    resize(px(kDesignWidth), px(kDesignHeight));
    // Called directly because a widget that is not yet visible gets its resize event only when it
    // is shown.
    layoutControl();
}

ctrComanda::~ctrComanda() = default;

const ProductSource& ctrComanda::productBar() const
{
    return *m_barSource;
}

// Creates the strip's controls and records a row, left edge and width for each; layoutBottomStrip
// does the placing. The controls start in m_bottom and may later move to m_foot, so code elsewhere
// should not count on finding them under one particular parent.
void ctrComanda::buildBottomStrip()
{
    m_bottom = new QWidget(this);
    m_bottom->setObjectName(QStringLiteral("picBottom"));
    // Each row of the strip: its buttons' names, captions, left edges and
    // widths in twips, as designed; the rows are a finger high.
    struct Spec { const char* name; const char* caption; int left, width; };
    const std::initializer_list<Spec> rows[] = {
        {{"cmdMas", "+", 75, 900}, {"cmdMenos", "-", 975, 900}, {"cmdQuitar", "&Quitar", 1875, 900},
         {"btncantidad", "Cantidad", 2790, 900}, {"cmdArriba", "\u25B2", 3690, 900}},
        {{"KewlButtons1", "Indicaciones", 75, 1185}, {"KewlButtons2", "Adicionales", 1275, 1185},
         {"KewlButtons3", "Precio y Descuentos", 2490, 1185}, {"cmdAbajo", "\u25BC", 3675, 900}},
        {{"cmdTiempo0", "1er. Tiempo", 75, 900}, {"cmdTiempo1", "2do. Tiempo", 975, 900},
         {"cmdTiempo2", "3er. Tiempo", 1875, 900}, {"cmdTiempo3", "4to. Tiempo", 2775, 900},
         {"cmdTiempo4", "5to. Tiempo", 3675, 900}},
        {{"KewlButtons4", "Notas generales", 75, 1860}},
        {{"cmdAceptar", "&Aceptar", 60, 2205}, {"cmdCancelar", "&Cancelar", 2370, 2205}},
    };
    int row = 0;
    for (const auto& specs : rows) {
        for (const Spec& spec : specs) {
            auto* button = new widgets::TouchButton(QString::fromUtf8(spec.caption), m_bottom);
            button->setObjectName(QLatin1String(spec.name));
            // The row is kept as a number and not as a position, since the same control stands in
            // the strip or in the foot depending on the room.
            m_stripPlaces.insert(button, {row, spec.left, spec.width});
        }
        ++row;
    }
    for (int i = 0; i < 5; ++i)
        m_bottom->findChild<widgets::TouchButton*>(QStringLiteral("cmdTiempo%1").arg(i))->setProperty("Index", i);
    m_total_label = new QLabel(m_bottom);
    m_total_label->setObjectName(QStringLiteral("lblTotal"));
    m_total_label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Shares row 3 with the general notes button, which ends at 75 + 1860 = 1935 twips, left of
    // the label's 2070.
    m_stripPlaces.insert(m_total_label, {3, 2070, 2505});
    m_command = new QLineEdit(m_bottom);
    m_command->setObjectName(QStringLiteral("txtUserCommand"));
    m_stripPlaces.insert(m_command, {5, 60, 4545});
    m_foot = new QWidget(this);
    m_foot->setObjectName(QStringLiteral("picPie"));
    m_foot->hide();
    // Starts with the full strip; the first layoutControl decides whether the last rows go to the
    // foot.
    layoutBottomStrip(false);

    // Searches m_bottom only, so the connections must be made while every button still lives
    // there. Once made, they survive a move to the foot.
    auto onClick = [this](const QString& name, auto handler) {
        connect(m_bottom->findChild<widgets::TouchButton*>(name), &QAbstractButton::clicked, this, handler);
    };
    onClick(QStringLiteral("cmdAceptar"), [this] { acceptOrder(); });
    onClick(QStringLiteral("cmdCancelar"), [this] { cancelOrder(); });
    onClick(QStringLiteral("cmdMas"), [this] { changeQuantity(1); });
    onClick(QStringLiteral("cmdMenos"), [this] { changeQuantity(-1); });
    onClick(QStringLiteral("cmdQuitar"), [this] {
        // QuitarLinea uses the order list without checking it, so the selection is tested first.
        if (HayLineaSeleccionada())
            QuitarLinea(m_grid->currentRow());
    });
    onClick(QStringLiteral("cmdArriba"), [this] { scroll(false); });
    onClick(QStringLiteral("cmdAbajo"), [this] { scroll(true); });
    for (int i = 0; i < 5; ++i)
        onClick(QStringLiteral("cmdTiempo%1").arg(i), [this, i] { setCourse(i); });
    onClick(QStringLiteral("btncantidad"), [this] {
        if (HayLineaSeleccionada())
            PedirCantidad(selectedLine());
    });
    onClick(QStringLiteral("KewlButtons1"), [this] { MostrarIndicaciones(); });
    onClick(QStringLiteral("KewlButtons2"), [this] { AbrirAdicionales(); });
    onClick(QStringLiteral("KewlButtons3"), [this] { precioYDescuentos(); });
    onClick(QStringLiteral("KewlButtons4"), [this] { abrirNotasGenerales(); });
    connect(m_command, &QLineEdit::returnPressed, this, [this] {
        // A copy, not the box's own text, because BuscarPorCodigo clears the box before it
        // searches.
        const QString code = m_command->text().trimmed();
        if (!code.isEmpty())
            BuscarPorCodigo(code);
    });
}

void ctrComanda::layoutBottomStrip(bool footed)
{
    // Six rows: three of line commands, the general notes with the total,
    // accept and cancel, the command line; the last three in the foot of
    // the product bar when `footed`.
    const int rowHeight = widgets::kTouchSize;
    // Places each control in its holder. Only controls whose holder changes are reparented, so an
    // ordinary resize moves them without hiding them.
    for (auto it = m_stripPlaces.cbegin(); it != m_stripPlaces.cend(); ++it) {
        QWidget* control = it.key();
        QWidget* holder = footed && it->row >= kFirstFootRow ? m_foot : m_bottom;
        if (control->parentWidget() != holder) {
            control->setParent(holder);
            // Qt hides a widget when its parent changes, so it has to be shown again.
            control->show();
        }
        // Controls in the foot get their places further down, from kFootPlaces, in the order of
        // that table.
        if (holder == m_bottom)
            control->setGeometry(px(it->left), kStripGap + it->row * (rowHeight + kStripGap), px(it->width), rowHeight);
    }
    m_footed = footed;
    // Read back through bottomHeightTwips, so this must happen before the grid's height is worked
    // out.
    m_bottom->resize(px(kBottomWidth), stripHeight(footed ? kFirstFootRow : kStripRows));
    if (!footed)
        return;
    int fixed = 0;
    for (const FootPlace& place : kFootPlaces)
        fixed += px(place.width) + kStripGap;
    // The command box takes what the four fixed controls and the gaps leave. At 15 twips a pixel
    // the fixed widths make 504 pixels and five gaps add 15; with the gap at the left edge, a foot
    // of 800 pixels leaves 800 - 519 - 3 = 278 for the box.
    const int command = std::max(px(kLeastCommandWidth), m_foot->width() - fixed - kStripGap);
    int left = kStripGap;
    for (const FootPlace& place : kFootPlaces) {
        QWidget* control = m_foot->findChild<QWidget*>(QLatin1String(place.name), Qt::FindDirectChildrenOnly);
        const int width = place.width > 0 ? px(place.width) : command;
        if (control)
            control->setGeometry(left, kStripGap, width, rowHeight);
        // Advances even when a control was not found, so the others keep their places.
        left += width + kStripGap;
    }
}

void ctrComanda::showStrip(bool show)
{
    m_bottom->setVisible(show);
    // Without m_footed an empty foot would be shown when the whole strip stands at the left.
    m_foot->setVisible(show && m_footed);
}

int ctrComanda::bottomHeightTwips() const
{
    return vb::PixelsToTwips(m_bottom->height());
}

void ctrComanda::buildNotesPanel()
{
    m_notesPanel = new QWidget(this);
    m_notesPanel->setObjectName(QStringLiteral("PicNotasGrales"));
    m_notesCaption = new QLabel(QStringLiteral("Notas generales"), m_notesPanel);
    m_notesCaption->setObjectName(QStringLiteral("lblNotasGrales"));
    m_notesText = new QPlainTextEdit(m_notesPanel);
    m_notesText->setObjectName(QStringLiteral("txtNotasGenerales"));
    m_notesOk = new widgets::TouchButton(QStringLiteral("&Aceptar"), m_notesPanel);
    m_notesOk->setObjectName(QStringLiteral("BtnNotasOK"));
    m_notesCancel = new widgets::TouchButton(QStringLiteral("&Cancelar"), m_notesPanel);
    m_notesCancel->setObjectName(QStringLiteral("btnNotasCancel"));
    // A minimum size of the button's own would override the geometry that layoutNotesPanel gives
    // it.
    for (widgets::TouchButton* button : {m_notesOk, m_notesCancel})
        button->setMinimumSize(0, 0);
    connect(m_notesOk, &QAbstractButton::clicked, this, [this] { CerrarNotasGenerales(true); });
    connect(m_notesCancel, &QAbstractButton::clicked, this, [this] { CerrarNotasGenerales(false); });
    m_notesPanel->hide();
}

// Gives the control a new, empty order list and fetches the library's shared objects. Both the
// constructor and Clear end up here, so it must be able to run again: a user manager already in
// the context is kept, and so are settings already found.
void ctrComanda::create()
{
    m_pricing.ComandaCol = std::make_shared<cItemABCol>();
    if (!context().userManager())
        context().setUserManager(qobject_cast<gatekeep::UserManager*>(m_lum.data()));
    context().sharedFunctions();
    if (!m_settings)
        m_settings = &context().settings();
}

// --- properties ----------------------------------------------------------------

QObject* ctrComanda::lVentasObject() const
{
    return m_pricing.lVentas;
}

void ctrComanda::setLVentasObject(QObject* rules)
{
    // An object of another type turns into null, the same as having no sales rules. The connection
    // setter works in the same way.
    m_pricing.lVentas = qobject_cast<salesrules::SalesRules*>(rules);
}

QObject* ctrComanda::adocnnObject() const
{
    return m_connection;
}

void ctrComanda::setAdocnnObject(QObject* connection)
{
    m_connection = qobject_cast<db::Connection*>(connection);
}

qint16 ctrComanda::MetodoPorcentajes() const
{
    // Held by the library context and not by this control, so setting it also affects other users
    // of that context.
    return context().percentageMethod();
}

void ctrComanda::setMetodoPorcentajes(qint16 method)
{
    context().setPercentageMethod(method);
}

// The decimals live in the pricing object and in the library context; setting them through here
// keeps the two equal.
void ctrComanda::setDecimalesDinero(qint16 decimals)
{
    m_pricing.DecimalesDinero = decimals;
    context().setMoneyDecimals(decimals);
}

// --- set-up and reset ------------------------------------------------------------

QVariant ctrComanda::LeerAjuste(const QString& application, const QString& section, const QString& key,
                                const QString& defaultValue)
{
    // Tries again for the settings at each read, as the context may have had none when the control
    // was created. Without settings the answer is an empty QVariant, not defaultValue.
    if (!m_settings)
        m_settings = &context().settings();
    if (!m_settings)
        return {};
    return m_settings->Get(application, section, key, defaultValue);
}

bool ctrComanda::settingSwitch(const char* key, const char* defaultValue)
{
    const QVariant text = LeerAjuste(QLatin1String(settings::kSuiteApplication), QStringLiteral("POSVAR"),
                                     QLatin1String(key), QLatin1String(defaultValue));
    // Text that cannot be read as a Boolean counts as off, even when the caller's default is "1".
    return vb::ToBoolean(text).value_or(false);
}

// Prepares the control for a point of consumption. The connection, the user manager and
// PK_CConsumo are set first because the steps after them read them. A default centre or line
// passed as 0 is replaced by the workstation's setting, and the bars are filled last, when the
// defaults are known.
void ctrComanda::InitInterface(QObject* nADOCnn, QObject* UserMng, qint32 nCConsumo, qint32 nDefaultCProduccion,
                               qint32 nDefaultLinea)
{
    setAdocnnObject(nADOCnn);
    context().setUserManager(qobject_cast<gatekeep::UserManager*>(UserMng));
    m_pricing.PK_CConsumo = nCConsumo;
    // Runs before the settings are read, because create(), which it calls, fetches them.
    Clear();
    // A setting that is no whole number leaves 0.
    auto wholeSetting = [this](const char* key) {
        const QVariant text = LeerAjuste(QLatin1String(settings::kSuiteApplication), QStringLiteral("POSVAR"),
                                         QLatin1String(key), QStringLiteral("0"));
        bool ok = false;
        const int value = text.toString().trimmed().toInt(&ok);
        return ok ? value : 0;
    };
    if (m_settings) {
        if (nDefaultCProduccion == 0)
            nDefaultCProduccion = wholeSetting("defCPcomanda");
        if (nDefaultLinea == 0)
            nDefaultLinea = wholeSetting("defLineacomanda");
    }
    m_defaultCProduccion = nDefaultCProduccion;
    m_defaultLinea = nDefaultLinea;
    // Called only to record the present stamp. The bars are filled next, so without this the first
    // product touched would load them a second time.
    catalogueChanged();
    ShowCProduccion();
}

// Returns the bars to the default centre and line. The centre is clicked first because that click
// loads the lines among which the default line is then looked for. A default of 0 leaves that
// bar's choice alone.
void ctrComanda::ChangeToDefaultSection()
{
    // A catalogue changed meanwhile offers what is sold now.
    if (catalogueChanged()) {
        // Already clicks the defaults, so nothing is left to do after it.
        ShowCProduccion();
        return;
    }
    if (m_defaultCProduccion > 0)
        m_produccion->ClickByTag(QString::number(m_defaultCProduccion));
    if (m_defaultLinea > 0)
        m_lineas->ClickByTag(QString::number(m_defaultLinea));
}

// Empties the order, its notes and the display for the next order, but keeps the connection, the
// defaults and the loaded bars. The grid goes back to one blank row, which HayLineaSeleccionada
// does not take for a line.
void ctrComanda::Clear()
{
    m_pricing.ComandaCol.reset();
    VerNotasGenerales(false);
    m_grid->setRowCount(1);
    m_grid->clearContents();
    m_grid->setItem(0, 0, new QTableWidgetItem);
    m_total_label->clear();
    m_total = Currency();
    m_grid->setCurrentCell(0, 0);
    // The cell may have been current already, in which case no signal comes, and its new item
    // would stay without the highlight.
    colourCell(0, 0, true);
    // Puts a new list in place of the one dropped above; the tools that follow expect one.
    create();
    m_notasGenerales.clear();
}

void ctrComanda::ActualizarTotal()
{
    m_total_label->clear();
    if (!m_pricing.ComandaCol)
        return;
    // Becomes nullopt at the first sum that overflows, and the remaining lines are then skipped.
    // An empty order keeps the starting 0 and shows it, while a missing list leaves the label
    // blank.
    std::optional<Currency> total = Currency();
    for (const auto& line : *m_pricing.ComandaCol)
        if (total)
            total = Currency::checkedAdd(*total, cItemAB::fImporte(line->ImporteTotal()));
    // An order whose total cannot be worked out shows none rather than a
    // wrong one.
    m_total = total.value_or(Currency());
    if (total)
        m_total_label->setText(bars::totalCaption(*total));
}

// --- layout -----------------------------------------------------------------------

void ctrComanda::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutControl();
}

// Places everything for the present size. The order matters: the foot gets its width, then the
// strip is arranged and sized, and only then can the grid take the height that is left. Showing or
// hiding the notes also changes the grid's height, so VerNotasGenerales calls this too.
void ctrComanda::layoutControl()
{
    const int W = vb::PixelsToTwips(width());
    const int H = vb::PixelsToTwips(height());
    const int gridWidth = kBottomWidth - kCentresWidth;
    // The strip's last rows go to the foot of the product bar where the
    // grid above the whole strip would show fewer lines than a cashier
    // needs to see, and the foot has the room for them.
    const int linesShown = (height() - stripHeight(kStripRows) - 1 - 2 * m_grid->frameWidth()) / (widgets::kTouchSize + 1);
    // The narrowest foot that holds the five controls, worked out with the same gaps as in
    // layoutBottomStrip, so that there the command box comes out no narrower than its least width.
    int footLeast = px(kLeastCommandWidth) + kStripGap;
    for (const FootPlace& place : kFootPlaces)
        footLeast += px(place.width) + kStripGap;
    const int footWidth = std::max(0, width() - px(kBottomWidth));
    const bool footed = linesShown < kFewestLines && footWidth >= footLeast;
    const int footHeight = footed ? stripHeight(1) : 0;
    // Must come before layoutBottomStrip, which divides this width among the controls.
    m_foot->setGeometry(px(kBottomWidth), std::max(0, height() - footHeight), footWidth, footHeight);
    layoutBottomStrip(footed);
    // isVisibleTo asks whether the strip would show once the control itself does, so this also
    // works before the control is on screen. While a panel hides the strip, the foot stays hidden
    // as well.
    m_foot->setVisible(footed && m_bottom->isVisibleTo(this));
    // The strip stands on the foot of the control; the grid fills what is
    // above it.
    const int gridHeight = std::max(0, H - bottomHeightTwips() - 15);
    // While the general notes are open the grid takes the whole height.
    placeTwips(m_grid, 0, 0, gridWidth, m_notesPanel->isVisible() ? H : gridHeight);
    // Leaves 300 twips beside the column; RefrescarLineas repeats the same margin and should
    // change along with it.
    m_grid->setColumnWidth(0, std::max(0, px(gridWidth - 300)));
    m_bottom->move(0, std::max(0, height() - m_bottom->height()));
    m_produccion->setGeometryTwips(gridWidth, 0, kCentresWidth, gridHeight);
    m_lineas->setGeometryTwips(kBottomWidth, 0, std::max(0, W - kBottomWidth), kLinesHeight);
    const int productsTop = kLinesHeight + 15;
    // The products give up the height of the foot, which stands below them; without a foot that
    // height is 0.
    m_productos->setGeometryTwips(kBottomWidth, productsTop, std::max(0, W - kBottomWidth),
                                  std::max(0, H - productsTop - vb::PixelsToTwips(footHeight)));
    // With fewer than three, a button gets a third of the height less 60 twips: a height of 3000
    // gives 940. The touch size is the floor. Otherwise heights that an earlier, smaller layout
    // pushed below 900 go back to 900.
    if (m_produccion->ItemsByRow() < 3)
        m_produccion->setHeightButtons(std::max(static_cast<float>(gridHeight) / 3 - 60,
                                                static_cast<float>(vb::PixelsToTwips(widgets::kTouchSize))));
    else if (m_produccion->HeightButtons() < 900)
        m_produccion->setHeightButtons(900);
    if (m_notesPanel->isVisible())
        UbicarNotasGenerales();
    layoutNotesPanel();
    AjustarIndicaciones();
}

void ctrComanda::layoutNotesPanel()
{
    // Measured from the panel's own size, so UbicarNotasGenerales has to run first.
    const int w = vb::PixelsToTwips(m_notesPanel->width());
    const int h = vb::PixelsToTwips(m_notesPanel->height());
    const int captionHeight = 465;
    const int buttonWidth = 2205;
    const int buttonHeight = std::max(555, vb::PixelsToTwips(widgets::kTouchSize));
    placeTwips(m_notesCaption, 0, 0, w, captionHeight);
    placeTwips(m_notesText, 0, captionHeight, w, h - captionHeight - buttonHeight - 100);
    const int top = h - buttonHeight - 100;
    // Counts back from the right edge: in a panel 6000 wide the accept button starts at 6000 -
    // 2205 - 2205 - 100 = 1490 and the cancel button at 3745, ending 50 short of the edge.
    const int okLeft = w - buttonWidth - buttonWidth - 100;
    placeTwips(m_notesOk, okLeft, top, buttonWidth, buttonHeight);
    placeTwips(m_notesCancel, okLeft + buttonWidth + 50, top, buttonWidth, buttonHeight);
}

// --- general notes -------------------------------------------------------------------------

void ctrComanda::UbicarNotasGenerales()
{
    // The panel starts where the grid ends, so the order stays readable while notes are written.
    const int gridWidth = kBottomWidth - kCentresWidth;
    placeTwips(m_notesPanel, gridWidth, 0, std::max(0, vb::PixelsToTwips(width()) - gridWidth),
               vb::PixelsToTwips(height()));
}

void ctrComanda::abrirNotasGenerales()
{
    UbicarNotasGenerales();
    layoutNotesPanel();
    QCoreApplication::processEvents();
    // The box is filled from the kept notes at each opening, which is what discards text abandoned
    // with cancel.
    m_notesText->setPlainText(m_notasGenerales);
    m_notesText->setFocus();
    VerNotasGenerales(true);
    emit OnTryNewFocusedObject(m_notesText);
}

// Swaps the bars and the strip for the notes panel, or back. Clear also calls it to close the
// panel, so OnFreeFocusedOcject can be emitted when no notes were open.
void ctrComanda::VerNotasGenerales(bool show)
{
    m_notesPanel->setVisible(show);
    for (QWidget* part : {static_cast<QWidget*>(m_produccion), static_cast<QWidget*>(m_lineas),
                          static_cast<QWidget*>(m_productos)})
        part->setVisible(!show);
    showStrip(!show);
    m_grid->show();
    // Comes after the visibility changes because the layout asks whether the panel is visible: if
    // so, the grid gets the full height.
    layoutControl();
    if (show)
        m_notesText->setFocus();
    else
        emit OnFreeFocusedOcject();
}

void ctrComanda::CerrarNotasGenerales(bool accept)
{
    if (accept)
        m_notasGenerales = m_notesText->toPlainText();
    VerNotasGenerales(false);
}

void ctrComanda::colourCell(int row, int column, bool current)
{
    // Qt reports -1 when there is no current cell, and a row may still lack its item; in both
    // cases there is nothing to colour.
    QTableWidgetItem* cell = row >= 0 && column >= 0 ? m_grid->item(row, column) : nullptr;
    if (!cell)
        return;
    cell->setBackground(current ? kCurrentBack : QColor(Qt::white));
    cell->setForeground(current ? kCurrentFore : QColor(Qt::black));
}

// --- bars ------------------------------------------------------------------------------

bool ctrComanda::FiltroElementosPorCentroConsumo()
{
    return m_filter.FiltroElementosPorCentroConsumo(m_connection, m_pricing.PK_CConsumo);
}

void ctrComanda::ShowCProduccion()
{
    // If the centres cannot be read, the bar keeps what it showed and the lines and products are
    // left alone.
    const auto rows = bars::productionCentreRows(m_connection, m_pricing.PK_CConsumo);
    if (!rows)
        return;
    m_produccion->RedimArray(static_cast<int>(rows->size()), 2);
    for (int r = 0; r < rows->size(); ++r)
        for (int c = 0; c < 2; ++c)
            m_produccion->LetItem(r, c, rows->at(r).at(c));
    m_produccion->GoToPage(1);
    // Clicking runs the same handler as a touch and so loads the lines. Where no button carries
    // the default centre, the one tagged 0 is tried.
    if (!m_produccion->ClickByTag(QString::number(m_defaultCProduccion)))
        m_produccion->ClickByTag(QStringLiteral("0"));
    m_lineas->ClickByTag(QString::number(m_defaultLinea));
}

// Loads the lines sold in a centre and clicks one of them, which in turn loads the products. After
// a failed read the lines on show stay.
void ctrComanda::MostrarLineas(qint32 kCProd)
{
    const bool filter = FiltroElementosPorCentroConsumo();
    const auto rows = bars::lineRows(m_connection, m_pricing.PK_CConsumo, kCProd, filter);
    if (!rows)
        return;
    m_lineas->RedimArray(static_cast<int>(rows->size()), 3);
    for (int r = 0; r < rows->size(); ++r)
        for (int c = 0; c < 3; ++c)
            m_lineas->LetItem(r, c, rows->at(r).at(c));
    m_lineas->GoToPage(1);
    if (!m_lineas->ClickByTag(QString::number(m_defaultLinea)))
        m_lineas->ClickByTag(QStringLiteral("0"));
}

void ctrComanda::MostrarProductos(qint32 kLinea, qint32 kCProd)
{
    const bool filter = FiltroElementosPorCentroConsumo();
    auto rows = bars::productRows(m_connection, m_pricing.PK_CConsumo, kLinea, kCProd, filter);
    if (rows) {
        // The buttons are dressed anew from here on, so the price switch is read again for them.
        m_showPrices.reset();
        m_productos->SetDataSource(*rows);
        return;
    }
    // Never leave another line's products on offer.
    m_productos->RedimArray(0, 0);
    m_productos->GoToPage(1);
}

qint32 ctrComanda::checkedCentre() const
{
    const GridButton* chosen = m_produccion->GetChecked();
    // 0 stands for no particular centre, the value used when no button is checked.
    return chosen ? static_cast<qint32>(vb::Val(chosen->tagText())) : 0;
}

// Turns a product row into a button, and leaves in it what a later touch needs: the product's key
// in the tag and the row in the help context.
void ctrComanda::dressProduct(GridButton* button, int row)
{
    std::optional<Currency> price;
    // Read for the first button dressed and kept until m_showPrices is reset. The setting says to
    // hide prices, hence the negation.
    if (!m_showPrices)
        m_showPrices = !settingSwitch("cNoMostrarPrecio", "0");
    // Prices one unit through the same routine as the order lines. The zero base price means that
    // the list price is looked up.
    if (*m_showPrices)
        price = fImporte(ImporteVenta(row, 1, Currency(), -1, m_barSource.get()));
    button->setCaption(bars::productCaption(m_productos->getItem(row, c_Descripcion).toString(), price));

    const QVariant show = m_productos->getItem(row, c_VincularData);
    const QVariant picture = m_productos->getItem(row, c_Data1);
    // A picture needs the row's flag, a path, and a file that exists and loads; if one of these
    // fails, the button simply has its caption.
    if (!vb::IsNull(show) && vb::ToBoolean(show).value_or(false) && !m_noShowPics && !vb::IsNull(picture)
        && !vb::IsEmpty(picture)) {
        const QFileInfo file(picture.toString());
        QPixmap image;
        if (file.isFile() && image.load(file.filePath()))
            button->setPictureNormal(image);
    }
    const qint64 colour = m_productos->getItem(row, c_Color).toLongLong();
    // Colours are stored with blue in the high byte, so 255 is red. Values of 0 or less and values
    // above 0xFFFFFF give white, so a row without a colour is not painted black.
    button->setBackColor(widgets::colorFromBgr(colour > 0 && colour <= 0xFFFFFF ? static_cast<quint32>(colour)
                                                                                : 0xFFFFFFu));
    button->setTag(m_productos->getItem(row, c_Sys_PK));
    button->setHelpContextID(row);
}

// --- pricing ---------------------------------------------------------------------------

tImporteAB ctrComanda::ImporteVenta(int Row, double Cantidad, Currency PrecioBase, int UsarIdxItemAB,
                                    const ProductSource* oOrigenProd) const
{
    return m_pricing.ImporteVenta(Row, Cantidad, PrecioBase, UsarIdxItemAB, oOrigenProd);
}

bool ctrComanda::CambiarPrecioBase(qint32 PKProducto, const tImporteAB& ImporteBase, Currency PrecioUNeto) const
{
    return m_pricing.CambiarPrecioBase(PKProducto, ImporteBase, PrecioUNeto);
}

double ctrComanda::CantidadComandados(qint32 PKProducto, Currency PrecioUNeto) const
{
    return m_pricing.CantidadComandados(PKProducto, PrecioUNeto);
}

int ctrComanda::BuscarProdInCol(qint32 PKProducto, Currency PrecioUNeto, bool ExcluirModificados) const
{
    return m_pricing.BuscarProdInCol(PKProducto, PrecioUNeto, ExcluirModificados);
}

void ctrComanda::GuardarPreciosImpuestos(int Row, cItemAB& itm) const
{
    // Row counts in the product bar as it is loaded now, not in a code search's results.
    m_pricing.CopiarPreciosImpuestos(Row, itm, m_barSource.get());
}

// --- accept and cancel -------------------------------------------------------------------

void ctrComanda::acceptOrder()
{
    if (!m_pricing.ComandaCol || m_pricing.ComandaCol->Count() == 0) {
        ui::Message message;
        message.text = QString::fromUtf8("Aun no ha indicado los elementos para ésta orden.");
        message.icon = ui::Icon::Information;
        ui::messages().message(this, message);
        return;
    }
    // Forgets the course picked with setCourse, so that it does not carry over to the next order.
    // This happens before the signal because the host may begin that order in its handler.
    m_builder.TiempoActual = 0;
    emit OnOkButton();
}

void ctrComanda::cancelOrder()
{
    m_builder.TiempoActual = 0;
    emit OnCancelButton();
}

// --- lines -------------------------------------------------------------------------------

bool ctrComanda::HayLineaSeleccionada() const
{
    // An empty order still shows one blank row; comparing the counts tells it from a real line, as
    // 1 row against 0 lines is no selection. The grid must therefore be brought into step with the
    // list before this is asked.
    return m_pricing.ComandaCol && m_grid->rowCount() == m_pricing.ComandaCol->Count() && m_grid->currentRow() >= 0;
}

// Writes one order line into its row, creating the cell if needed. The row must already exist in
// the grid; the total is not touched.
void ctrComanda::showLine(int row, bool detalle)
{
    const cItemAB* line = m_pricing.line(row + 1);
    if (!line)
        return;
    auto* cell = m_grid->item(row, 0);
    if (!cell) {
        cell = new QTableWidgetItem;
        m_grid->setItem(row, 0, cell);
    }
    const QString text = TextoLineaComanda(*line, detalle);
    cell->setText(text);
    // A line is a finger high however few its text lines.
    m_grid->setRowHeight(row, std::max(px(lineasDeTexto(text) * 250), widgets::kTouchSize + 1));
}

// Rebuilds the rows from the order list, for changes that may affect more than one line or the
// number of lines. The current row is kept by number, not by product.
void ctrComanda::RefrescarLineas()
{
    if (!m_pricing.ComandaCol || m_pricing.ComandaCol->Count() == 0) {
        m_grid->setRowCount(1);
        m_grid->clearContents();
        m_grid->setItem(0, 0, new QTableWidgetItem);
        return;
    }
    m_grid->setUpdatesEnabled(false);
    // Changing the row count can move the current cell; with signals blocked the highlight is not
    // repainted halfway, and the loop below colours each row itself.
    const QSignalBlocker quiet(m_grid);
    // Read before the row count changes, which may alter it.
    const int current = m_grid->currentRow();
    m_grid->setRowCount(m_pricing.ComandaCol->Count());
    m_grid->setColumnWidth(0, std::max(0, m_grid->width() - px(300)));
    const bool detalle = settingSwitch("cDetalleComanda", "1");
    for (int row = 0; row < m_pricing.ComandaCol->Count(); ++row) {
        showLine(row, detalle);
        colourCell(row, 0, row == current);
    }
    m_grid->setUpdatesEnabled(true);
}

// Tells whether the catalogue has changed since the last call. The new stamp is stored at once, so
// a change is reported a single time: a caller that gets true must reload what it shows, or the
// change goes unnoticed. Without a connection nothing counts as changed.
bool ctrComanda::catalogueChanged()
{
    if (!m_connection)
        return false;
    const QString stamp = settings::catalogueStamp(*m_connection);
    const bool changed = stamp != m_catalogueStamp;
    m_catalogueStamp = stamp;
    return changed;
}

int ctrComanda::reloadProductsFinding(qint64 product)
{
    const GridButton* line = m_lineas->GetChecked();
    // Keeps the line and centre the user had chosen; with no line checked, the products of all
    // lines are loaded.
    MostrarProductos(line ? static_cast<qint32>(vb::Val(line->tagText())) : bars::kAllLines, checkedCentre());
    for (int row = 0; row < m_productos->Rows(); ++row)
        if (m_productos->getItem(row, c_Sys_PK).toLongLong() == product)
            return row;
    // The product is no longer among those offered, so the caller must not add it.
    return -1;
}

// Adds the touched product to the order. The key is taken from the button before anything is
// reloaded, because a reload dresses the bar again and the row the button remembers may then hold
// another product.
void ctrComanda::productTouched(GridButton* button)
{
    const auto product = qint64(vb::Val(button->tagText()));
    if (product >= 1) {
        // A line is priced from the catalogue as it stands now.
        int row = button->HelpContextID();
        if (catalogueChanged())
            row = reloadProductsFinding(product);
        if (row >= 0) {
            AgregarProducto(row, *m_barSource);
            return;
        }
        ui::msgBox(this, QString::fromUtf8("El producto ya no está a la venta."), ui::Icon::Information);
        return;
    }
    ui::Message message;
    message.text = QStringLiteral("No se puede identificar el producto");
    ui::messages().message(this, message);
}

// Tells whether the order may hold this quantity of a product, and shows the reason when it may
// not. Callers pass the quantity for the whole order, not just the increase, since several lines
// can hold the same product.
bool ctrComanda::CantidadVendible(qint32 PKProducto, double cantidad)
{
    QString refusal;
    // Written as a negation so that a value that is not a number is refused too.
    if (!(cantidad > 0)) {
        refusal = stockrules::rechazoDeCantidad({}, cantidad);
    } else if (m_connection
               && !vb::ToBoolean(LeerAjuste(QLatin1String(settings::kSuiteApplication), QStringLiteral("NodeVars"),
                                            QStringLiteral("QJCT111"), QStringLiteral("0")))
                       .value_or(false)) {
        const std::optional<stockrules::SaleStock> stock =
            stockrules::existenciaParaVenta(*m_connection, PKProducto, m_pricing.PK_CConsumo);
        // Stock that cannot be read refuses the sale instead of letting it through.
        refusal = stock ? stockrules::rechazoDeCantidad(*stock, cantidad)
                        : QStringLiteral("No se pudo leer la existencia del producto.");
    }
    if (refusal.isEmpty())
        return true;
    ui::Message message;
    message.text = refusal;
    message.icon = ui::Icon::Warning;
    ui::messages().message(this, message);
    return false;
}

// Takes a product from the bar or from a code search into the order, then selects its line,
// because the quantity and indications steps that may follow work on the current row.
void ctrComanda::AgregarProducto(int Row, const ProductSource& source)
{
    // A variable recipe is composed, never kept in stock.
    if (vb::Val(source.getItem(Row, c_Variables).toString()) == 0) {
        const auto product = qint32(vb::Val(source.getItem(Row, c_Sys_PK).toString()));
        // The 1 is the unit about to be added: with 2 already ordered, 3 are checked.
        if (!CantidadVendible(product, CantidadComandados(product) + 1))
            return;
    }
    // A code search's product starts without a production centre.
    const qint32 centre = source.Name() == QLatin1String("clase_celementoprod") ? 0 : checkedCentre();
    // Positions count from 1. The line is looked up again afterwards, and where there is none the
    // grid and total stay as they were.
    const int position = m_builder.AgregarLinea(Row, 1, source, centre, m_connection);
    const cItemAB* line = m_pricing.line(position);
    if (!line)
        return;
    ActualizarTotal();
    emit OnAddElement(line->Descripcion, line->ImporteBase().PrecioU);
    // The row has to exist before it can be scrolled to and selected.
    RefrescarLineas();
    m_grid->scrollToItem(m_grid->item(position - 1, 0));
    m_grid->setCurrentCell(position - 1, 0);

    // Products flagged for it ask their quantity at once, on workstations
    // that want it.
    if (settingSwitch("cCantidadAuto", "0")) {
        const auto flag = AbrirRecordset(m_connection,
                                         QStringLiteral("SELECT uf_solicitarcantidad AS solicitar FROM Producto "
                                                        "WHERE Sys_PK = ?"),
                                         {line->PKProducto});
        if (flag && !flag->eof() && vb::ToBoolean(ValorCampo(*flag, QStringLiteral("solicitar"))).value_or(false))
            PedirCantidad(m_pricing.line(position));
    }
    // Fetched anew because the keypad and the host's handlers may have run since the line was
    // added.
    if (const cItemAB* added = m_pricing.line(position); added && BarraIndicacionesAutomatica(*added))
        MostrarIndicaciones();
}

void ctrComanda::changeQuantity(double delta)
{
    if (!HayLineaSeleccionada())
        return;
    const int row = m_grid->currentRow();
    // Only an increase is checked against the stock; a decrease is allowed even if the stock has
    // run out meanwhile.
    if (const cItemAB* line = selectedLine();
        delta > 0 && line && !CantidadVendible(line->PKProducto, CantidadComandados(line->PKProducto) + delta))
        return;
    // When the builder does not make the change, the line is offered for removal, and the user can
    // still keep it as it was.
    if (!m_builder.CambiarCantidadLinea(row + 1, delta)) {
        QuitarLinea(row);
        return;
    }
    showLine(row, settingSwitch("cDetalleComanda", "1"));
    ActualizarTotal();
}

// Removes a line after asking. The caller must have checked the selection: neither the order list
// nor the row is tested here.
void ctrComanda::QuitarLinea(int fila)
{
    ui::Message question;
    question.text = QString::fromUtf8("¿Desea quitar este producto?");
    question.icon = ui::Icon::Question;
    question.buttons = ui::Buttons::YesNo;
    if (ui::messages().message(this, question) != ui::Answer::Yes)
        return;
    m_pricing.ComandaCol->Remove(fila + 1);
    // The last row is emptied and not removed, so the grid keeps the one blank row that stands for
    // an empty order.
    if (m_grid->rowCount() == 1) {
        m_grid->clearContents();
        m_grid->setItem(0, 0, new QTableWidgetItem);
    } else {
        m_grid->removeRow(fila);
    }
    ActualizarTotal();
    // Another line may have moved into the current row without its number changing, so the
    // highlight is set by hand.
    colourCell(m_grid->currentRow(), 0, true);
}

void ctrComanda::setCourse(int index)
{
    if (!HayLineaSeleccionada())
        return;
    const int row = m_grid->currentRow();
    // The buttons count from 0 and the courses from 1: the third button, index 2, stores 3.
    m_pricing.line(row + 1)->Tiempo = static_cast<qint16>(index + 1);
    showLine(row, settingSwitch("cDetalleComanda", "1"));
    // Remembered by the builder as the current course until the order is accepted or cancelled.
    m_builder.TiempoActual = static_cast<qint16>(index + 1);
}

void ctrComanda::scroll(bool down)
{
    m_grid->setFocus();
    QCoreApplication::processEvents();
    // The arrows act as keys sent to the grid, one line at a time with cByRow and a page at a time
    // otherwise.
    const int key = m_scrollMode == cByRow ? (down ? Qt::Key_Down : Qt::Key_Up)
                                           : (down ? Qt::Key_PageDown : Qt::Key_PageUp);
    // A line taller than the grid is read through before the next comes.
    widgets::stepRows(m_grid, down, [this, key] {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        // sendEvent delivers at once, so the event can live on the stack.
        QCoreApplication::sendEvent(m_grid, &press);
    });
}

// Sets who composes variable recipes. The builder's callback looks at m_composer at each call, and
// a null composer means the built-in dialog. Its answer tells the builder whether the recipe was
// confirmed.
void ctrComanda::setVariableRecipeComposer(std::function<bool(cItemAB& line)> composer)
{
    m_composer = std::move(composer);
    m_builder.composeVariable = [this](cItemAB& line) {
        emit OnFrmModalOnScreen(true);
        const bool confirmed = m_composer ? m_composer(line) : AbrirRecetaVariable(line);
        emit OnFrmModalOnScreen(false);
        return confirmed;
    };
}

bool ctrComanda::AbrirRecetaVariable(cItemAB& line)
{
    modif::cRVariable dialog(this);
    dialog.Comanda = this;
    // The dialog works on the caller's line itself, so the line must stay in place until the
    // dialog closes.
    dialog.SetItem(&line, m_connection, m_pricing.lVentas);
    ui::runDialog(dialog);
    return dialog.Aceptado;
}

QString ctrComanda::chooseOption(db::Recordset& rows, const QString& title)
{
    emit OnFrmModalOnScreen(true);
    // The first number is the column shown and the second the column answered; BuscarPorCodigo has
    // its key first and so passes them the other way round.
    const QString chosen = SeleccionarOpcion(rows, 0, 1, title);
    emit OnFrmModalOnScreen(false);
    return chosen;
}

// --- line tools --------------------------------------------------------------------------

cItemAB* ctrComanda::selectedLine() const
{
    // The pointer belongs to the order list; fetch it again after anything that can remove lines.
    return HayLineaSeleccionada() ? m_pricing.line(m_grid->currentRow() + 1) : nullptr;
}

void ctrComanda::selectedLineMissing()
{
    ui::msgBox(this, QStringLiteral("Seleccione un elemento de la lista superior."), ui::Icon::Information);
}

void ctrComanda::showCurrentLine()
{
    if (HayLineaSeleccionada())
        showLine(m_grid->currentRow(), settingSwitch("cDetalleComanda", "1"));
}

void ctrComanda::markModified(cItemAB& line)
{
    // Worked out afresh each time, so a line whose notes were erased can lose the mark. A marked
    // line is not merged with the next touch of the same product.
    line.setModificado(!line.Notas.isEmpty() || m_builder.ProductoRepetido(line));
}

void ctrComanda::setTouchInput(TouchInputFactory factory)
{
    m_touchFactory = std::move(factory);
    // Drops dialogs made by the previous factory; the next use creates them from the new one.
    m_touch.reset();
}

TouchInput* ctrComanda::touchInput()
{
    // Created at first use and then kept. A factory that returned nullptr is asked again at the
    // next call.
    if (!m_touch && m_touchFactory)
        m_touch = m_touchFactory();
    return m_touch.get();
}

bool ctrComanda::BarraIndicacionesAutomatica(const cItemAB& It)
{
    // An assignment of type 0 refers to the product's line and any other type to the product
    // itself, so the two keys are matched separately. A failed query counts as no automatic bar.
    const auto rows = AbrirRecordset(m_connection,
                                     QStringLiteral("SELECT Sys_PK FROM tlvnAsignBarra WHERE ((Tipo = 0 AND FK = ?) "
                                                    "OR (Tipo <> 0 AND FK = ?)) AND Auto <> 0"),
                                     {It.PKLinea, It.PKProducto});
    return rows && !rows->eof();
}

// Opens the indications of the selected line, in the touch picker or in the control's own panel as
// the workstation's setting says.
void ctrComanda::MostrarIndicaciones()
{
    if (!HayLineaSeleccionada())
        return;
    AjustarIndicaciones();
    QCoreApplication::processEvents();
    // Looked up after the pending events have run, since they may have changed the selection.
    cItemAB* line = selectedLine();
    if (!line) {
        selectedLineMissing();
        return;
    }
    const bool picker = settingSwitch("cindicaciones", "0");
    const QTableWidgetItem* cell = m_grid->item(m_grid->currentRow(), 0);
    QString title = cell ? cell->text() : QString();
    // The pair must go before the single carriage return, or each pair would leave a line feed
    // behind in the title.
    title.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    title.replace(QLatin1Char('\r'), QLatin1Char(' '));
    if (picker) {
        IndicacionesPorLista(title, *line);
        return;
    }
    m_indicaciones->SetObjects(m_connection);
    m_indicaciones->LoadData(line, line->PKLinea);
    AjustarIndicaciones();
    m_indicaciones->SetTitle(title);
    emit OnTryNewFocusedObject(m_indicaciones->FocusedObject());
    VerIndicaciones(true);
}

void ctrComanda::IndicacionesPorLista(const QString& title, cItemAB& line)
{
    TouchInput* input = touchInput();
    if (!input) {
        ui::msgBox(this, QStringLiteral("Error al crear objeto Backtools.cFunctions"), ui::Icon::Warning);
        return;
    }
    const auto values = AbrirRecordset(m_connection, QStringLiteral("SELECT uf_indicaciones FROM Linea WHERE Sys_PK = ?"),
                                       {line.PKLinea});
    if (!values || values->eof())
        return;
    const QVariant options = ValorCampo(*values, QStringLiteral("uf_indicaciones"));
    // A line with no indications defined has nothing to pick from, so no dialog opens.
    if (!options.isValid() || vb::IsNull(options))
        return;
    emit OnFrmModalOnScreen(true);
    const QString chosen = input->dlg_indicaciones(title, line.Notas, options.toString());
    emit OnFrmModalOnScreen(false);
    // A cancelled picker returns the notes it was given, so this assignment then changes nothing.
    line.Notas = chosen;
    markModified(line);
    showCurrentLine();
}

// Shows the panel over the whole control, or brings the order back. Unlike the general notes it
// hides the grid as well.
void ctrComanda::VerIndicaciones(bool show)
{
    m_indicaciones->setVisible(show);
    // Needs the panel visible already, as it leaves a hidden one alone.
    AjustarIndicaciones();
    for (QWidget* part : {static_cast<QWidget*>(m_produccion), static_cast<QWidget*>(m_lineas),
                          static_cast<QWidget*>(m_productos), static_cast<QWidget*>(m_grid)})
        part->setVisible(!show);
    showStrip(!show);
    if (show)
        m_indicaciones->raise();
    else
        emit OnFreeFocusedOcject();
}

void ctrComanda::OcultarIndicaciones()
{
    VerIndicaciones(false);
}

void ctrComanda::AjustarIndicaciones()
{
    if (!m_indicaciones || !m_indicaciones->isVisible())
        return;
    const QRect whole(0, 0, width(), height());
    if (m_indicaciones->geometry() != whole)
        m_indicaciones->setGeometry(whole);
}

void ctrComanda::indicacionesAceptadas()
{
    // The panel has written the notes and ingredient quantities already.
    OcultarIndicaciones();
    // The grid's current row was kept while the panel covered it, so this is still the line the
    // panel was loaded with.
    if (cItemAB* line = selectedLine()) {
        markModified(*line);
        showCurrentLine();
    }
}

void ctrComanda::AbrirAdicionales()
{
    cItemAB* line = selectedLine();
    if (!line) {
        selectedLineMissing();
        return;
    }
    modif::dlgIngrAdic dialog(this);
    dialog.Comanda = this;
    // When the line cannot be loaded the dialog is not run, and the host gets no modal signals.
    if (!dialog.SetItem(line, m_connection))
        return;
    emit OnFrmModalOnScreen(true);
    ui::runDialog(dialog);
    emit OnFrmModalOnScreen(false);
    if (dialog.Aceptado) {
        RefrescarLineas();
        ActualizarTotal();
    }
}

qint16 ctrComanda::NivelPrecioEnUso() const
{
    return modif::NPrecioEnUso(m_pricing.PrecioCliente, m_pricing.PrecioCConsumo);
}

namespace {

QString codeOf(db::Connection* connection, const QString& table, qint32 key)
{
    // Keys start at 1; a lower one means there is no record, and the query is spared.
    if (key < 1)
        return {};
    // A placeholder cannot stand for a table name, so the name is put into the text; both callers
    // pass a fixed one. The key is bound as a parameter.
    const auto rows = AbrirRecordset(connection, QStringLiteral("SELECT Codigo FROM %1 WHERE Sys_PK = ?").arg(table),
                                     {key});
    if (!rows || rows->eof())
        return {};
    const QVariant code = ValorCampo(*rows, QStringLiteral("Codigo"));
    return code.isValid() && !vb::IsNull(code) ? code.toString() : QString();
}

} // namespace

QString ctrComanda::LeerCodigoProducto(qint32 key)
{
    return codeOf(m_connection, QStringLiteral("Producto"), key);
}

QString ctrComanda::LeerCodigoDivisa(qint32 key)
{
    return codeOf(m_connection, QStringLiteral("Divisa"), key);
}

void ctrComanda::precioYDescuentos()
{
    // A right that cannot be checked is refused, without a message here.
    auto* manager = qobject_cast<gatekeep::UserManager*>(m_lum.data());
    // The right is checked before the selection, so a user without it is not asked to select a
    // line.
    if (!manager || !manager->CheckItem(QStringLiteral("QJ1-20-10-003"), true, true, QString()))
        return;
    cItemAB* line = selectedLine();
    if (!line) {
        selectedLineMissing();
        return;
    }
    CambiarPrecio(*line, m_grid->currentRow() + 1);
}

// Lets the user set a price and two discounts for one line, then rebuilds the line's record from
// them. position counts from 1 and must be that of the given line, because the pricing uses it to
// identify the line in the order.
void ctrComanda::CambiarPrecio(cItemAB& line, int position)
{
    if (position < 1) {
        ui::msgBox(this, QStringLiteral("No se ha indicado el elemento a modificar. El indice es nulo."),
                   ui::Icon::Information);
        return;
    }
    modif::dlgCambiarPrecio dialog(this);
    const salesrules::PriceInfo info = line.GetInfoPrecio();
    dialog.CodigoProducto = LeerCodigoProducto(line.PKProducto);
    dialog.setPreciosLista(info.prices);
    const qint16 level = NivelPrecioEnUso();
    // Price levels count from 1 and the list of prices from 0, so level 1 reads element 0.
    const Currency precioCliente = info.prices[static_cast<size_t>(level - 1)];
    dialog.SetObject(&line, LeerCodigoDivisa(info.currencyKey), m_pricing.PrecioCConsumo, precioCliente,
                     line.ImporteBase().PrecioU, position);
    const int row = line.IndexArray;
    // Lets the dialog price one unit at a trial net price with the same rules that the accepted
    // price goes through below.
    dialog.setPricing([this, row, position](Currency net) { return ImporteVenta(row, 1, net, position); });
    // The keypad is offered only if touch input can be created. The handler asks for it again at
    // each use and answers -1, the cancelled value, should it be gone.
    if (touchInput())
        dialog.setKeypad([this](double start, const QString& title) {
            TouchInput* input = touchInput();
            return input ? input->SetAmount(start, title) : -1.0;
        });
    emit OnFrmModalOnScreen(true);
    ui::runDialog(dialog);
    emit OnFrmModalOnScreen(false);
    if (!dialog.Aceptado)
        return;
    // The dialog refuses a negative net price; a net price of 0 is a real
    // price with no taxes, never "look the price up".
    auto net = Currency::checkedSub(dialog.NuevoPrecio, dialog.Descuento1);
    if (net)
        net = Currency::checkedSub(*net, dialog.Descuento2);
    const double cantidad = line.ImporteBase().Cantidad;
    tImporteAB record;
    record.Cantidad = cantidad;
    if (net && *net != Currency())
        record = ImporteVenta(row, cantidad, *net, position);
    // Written after the pricing because that replaces the whole record. In the example above the
    // line gets its discounts of 10 and 5 and its price of 100 back, beside the amounts worked out
    // for 85.
    record.D1 = dialog.Descuento1;
    record.D2 = dialog.Descuento2;
    record.PrecioU = dialog.NuevoPrecio;
    line.setImporteBase(record);
    // A line with a price of its own is never merged into by the next touch
    // of its product, which would price it from the list again.
    line.setModificado(true);
    RefrescarLineas();
    ActualizarTotal();
}

// Asks for a new quantity and returns true only when it was applied. The line must be the one in
// the current row: the checks read the line, but the change goes to the row.
bool ctrComanda::PedirCantidad(cItemAB* line)
{
    if (!line)
        return false;
    TouchInput* input = touchInput();
    if (!input) {
        ui::msgBox(this, QStringLiteral("No se encontró el componente Backtools.cFunctions"), ui::Icon::Warning);
        return false;
    }
    emit OnFrmModalOnScreen(true);
    const double q = input->SetAmount(0, QStringLiteral("Indicar cantidad"));
    emit OnFrmModalOnScreen(false);
    const double current = line->ImporteBase().Cantidad;
    // Below 0 the keypad was cancelled; 0 is a quantity that cannot be sold.
    if (q < 0 || q == current)
        return false;
    // Takes this line's old quantity out of the order's total before adding the new one. With 5
    // ordered in all, 3 of them here, entering 4 checks 5 - 3 + 4 = 6.
    if (!CantidadVendible(line->PKProducto, CantidadComandados(line->PKProducto) - current + q))
        return false;
    const int row = m_grid->currentRow();
    // The builder expects the difference: going from 3 to 4 passes 1.
    if (!m_builder.CambiarCantidadLinea(row + 1, q - current))
        return false;
    showLine(row, settingSwitch("cDetalleComanda", "1"));
    ActualizarTotal();
    return true;
}

// --- search --------------------------------------------------------------------------------

bool ctrComanda::FindFirst(const QString& sText)
{
    return m_productos->FindFirst(sText, c_Descripcion);
}

bool ctrComanda::SelectBySys_PK(qint32 PK)
{
    // Acts as a touch on the product's button, so it can add the product to the order and is more
    // than a selection.
    return m_productos->ClickByTag(QString::number(PK));
}

// Searches the entered code and adds the product found; with several matches the user chooses one.
// It ends in the same AgregarProducto as a touch on the bar, so the stock check and the questions
// after adding are the same.
void ctrComanda::BuscarPorCodigo(const QString& code)
{
    m_command->clear();
    auto rows = buscarCodigo(m_connection, code);
    ui::Message message;
    message.icon = ui::Icon::Warning;
    // No recordset means that the query failed, and an empty one that nothing matched; the two get
    // different messages.
    if (!rows) {
        message.text = QStringLiteral("Error al consultar base de datos. ");
        ui::messages().message(this, message);
        return;
    }
    if (rows->RecordCount() == 0) {
        message.text = QString::fromUtf8("No se encontró ninguna coincidencia.");
        ui::messages().message(this, message);
        return;
    }
    cElementoProd found;
    found.CBusqueda = code;
    // The rows are copied into a product source that AgregarProducto recognises by its name, which
    // is why the line starts without a production centre.
    found.arElemento.load(*rows);
    int row = 0;
    if (found.arElemento.rows() > 1) {
        // The chooser shows descriptions and answers keys.
        QList<QVariantList> options;
        for (int r = 0; r < found.arElemento.rows(); ++r)
            options << QVariantList{found.getItem(r, c_Sys_PK), found.getItem(r, c_Descripcion)};
        db::Recordset choices = db::Recordset::fromRows({QStringLiteral("Sys_PK"), QStringLiteral("Descripcion")},
                                                        {db::adInteger, db::adVarWChar}, options);
        emit OnFrmModalOnScreen(true);
        const QString chosen = SeleccionarOpcion(choices, 1, 0, QStringLiteral("Seleccione un elemento de la lista"));
        emit OnFrmModalOnScreen(false);
        const double key = vb::Val(chosen);
        // Closing the chooser without a choice gives no usable key, and nothing is added.
        if (key < 1)
            return;
        for (int r = 0; r < found.arElemento.rows(); ++r)
            if (vb::Val(found.getItem(r, c_Sys_PK).toString()) == key) {
                // The chooser answers a key, while AgregarProducto needs the row, so the key is
                // looked up among the results.
                row = r;
                break;
            }
    }
    AgregarProducto(row, found);
    // Ready for the next code without waiting for the focus timer.
    m_command->setFocus();
}

} // namespace fingerkit
