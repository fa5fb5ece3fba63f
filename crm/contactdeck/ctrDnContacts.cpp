/*
 * Builds and drives the contact desk: an agent box, five tabs with a list each, their toolbars, a
 * search line and a detail pane. The constructor creates the widgets; the host then calls
 * SetObjects for connection and rights, InitClientdesk for the services that need them, and
 * RefreshData to fill the agents and show the first lists. Choosing an agent or a tab ends in
 * ShowTab, which clears the pane, shows the tab's widgets and reloads its list. The active tab is
 * not stored but read from the label colours, so code that recolours a label changes the state. A
 * row touched on Hoy is looked up in the prospect or project list, which then fills the detail
 * pane.
 */
#include "crm/contactdeck/ctrDnContacts.h"
#include "crm/contactdeck/DeskTexts.h"

#include "crm/campaigner/Campaigner.h"
#include "crm/clientdesk/Clientdesk.h"
#include "crm/contactdeck/DeskList.h"
#include "crm/contactdeck/dlgSelAgente.h"
#include "data/clientbase/Clientbase.h"
#include "framework/core/Vb.h"
#include "framework/db/Recordset.h"
#include "framework/schema/tables/ContactDeskDue.h"
#include "framework/ui/DialogRunner.h"
#include "framework/ui/MessageService.h"
#include "framework/widgets/TouchButton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScrollArea>
#include <QStyle>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace contactdeck {

namespace {

// The surface in pixels: rows a finger hits, the tab labels, the detail
// area. The Part's twip positions keep their arrangement at these sizes.
constexpr int kGap = 4;
// The row height follows the touch size of the widgets library; the layout's heights are sums of
// this and kGap.
constexpr int kRow = widgets::kTouchSize;
constexpr int kTabWidth = 140;
constexpr int kRightWidth = 340;
constexpr int kAgentWidth = 260;
// The detail pane: below "Corregir" on the prospects tab, at the top on the
// others; its foot stays where it is.
constexpr int kInfoTopProspects = kRow + 2 * kGap;
constexpr int kInfoTop = kGap;
constexpr int kInfoFoot = 250;

QColor black()
{
    return QColor(Qt::black);
}

} // namespace

// Tells the engine by which clock function it accepts: 1 for NOW(), 2 for GETDATE(), 0 when
// neither runs or no probe was given. NOW() is tried first, so an engine that knows both counts as
// 1.
qint16 engineCode(const StatementProbe& runs)
{
    if (runs && runs(QStringLiteral("SELECT NOW()")))
        return 1;
    if (runs && runs(QStringLiteral("SELECT GETDATE()")))
        return 2;
    return 0;
}

// Runs from 1 for equal colours to 21 for black on white: (1 + 0.05) / (0 + 0.05). The order of
// the arguments does not matter, since the lighter one is always divided by the darker.
double contrastRatio(const QColor& a, const QColor& b)
{
    // Relative luminance of the sRGB channels.
    const auto luminance = [](const QColor& c) {
        // Channels are stored gamma-coded; they are made linear before weighting, or dark colours
        // would come out too bright.
        const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Takes the better of black and white, black on a tie. Pure red has luminance 0.2126, so black
// reaches 5.25 and white 4.0: black. Pure blue has 0.0722, so black reaches 2.4 and white 8.6:
// white.
QColor readableTextOn(const QColor& background)
{
    const QColor black(Qt::black);
    const QColor white(Qt::white);
    return contrastRatio(black, background) >= contrastRatio(white, background) ? black : white;
}

// Drops exactly one leading letter: "K12" gives 12 and "P8" gives 8. The party lists' "PK8" leaves
// "K8", which is no number, and gives 0. An empty key gives 0 too, so 0 stands for no record.
qint32 rowKeyNumber(const QString& key)
{
    bool ok = false;
    const qint32 n = key.mid(1).toInt(&ok);
    return ok ? n : 0;
}

// buildSurface has to run first because the later steps use its widgets. layOut comes last, when
// the controls it places have been made.
ctrDnContacts::ctrDnContacts(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ctrDnContacts"));
    buildSurface();
    SetColumnCaptions();
    // The status filter starts on its first state; the prospect list stays
    // empty until an agent is chosen.
    cbStatus->setCurrentIndex(0);
    Combo2->setCurrentIndex(0);
    LockDetail();
    connectListCommands();
    statusChosen();
    startChanges();  // the changes, the new prospect, the projects toolbar
    startCall();     // the call panel, what follows a call, the corrections
    layOut();
}

// The members are released here by hand because their dependents must go first, whatever order
// they are declared in.
ctrDnContacts::~ctrDnContacts()
{
    // The marketing service and the facade let go of the root before it goes.
    m_marketing.reset();
    m_facade.reset();
    m_root.reset();
}

// Null until InitClientdesk has run. The object stays owned by this control, and a further
// InitClientdesk replaces it, so callers should not keep the pointer across that call.
QObject* ctrDnContacts::oClientdeskObject() const
{
    return m_facade.get();
}

// The object name matters beyond styling: layOut finds some of these buttons by it. Without a
// parent the button belongs to this control until a toolbar takes it over.
widgets::TouchButton* ctrDnContacts::button(const char* name, const QString& caption, QWidget* parent)
{
    auto* b = new widgets::TouchButton(caption, parent ? parent : this);
    b->setObjectName(QLatin1String(name));
    return b;
}

// Takes over the given widgets, lines them up from the left and returns the bar hidden; showing it
// is left to SelectTab or ShowTab.
QWidget* ctrDnContacts::toolbar(const char* name, const QList<QWidget*>& contents)
{
    auto* bar = new QWidget(picTop);
    bar->setObjectName(QLatin1String(name));
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(kGap, 0, kGap, 0);
    row->setSpacing(kGap);
    for (QWidget* w : contents) {
        w->setParent(bar);
        row->addWidget(w);
    }
    row->addStretch();
    bar->hide();
    return bar;
}

// Creates the widgets once, with rough positions at most; layOut gives the final ones.
void ctrDnContacts::buildSurface()
{
    picTop = new QWidget(this);
    picTop->setObjectName(QStringLiteral("picTop"));
    cbAgente = new QComboBox(picTop);
    cbAgente->setObjectName(QStringLiteral("cbAgente"));
    // Connected before there are entries, so filling the box has to block its signals, as
    // FillAgentes does.
    connect(cbAgente, &QComboBox::currentIndexChanged, this, [this] { agentChosen(); });

    // A label's position in this array is its tab number: the Tab values index lblItem, and
    // TabActivo returns the position.
    const char* const tabs[] = {"Prospectos", "Proyectos", "Hoy", "Organizaciones", "Contactos"};
    for (int i = 0; i < 5; ++i) {
        auto* label = new QLabel(QString::fromUtf8(tabs[i]), picTop);
        label->setObjectName(QStringLiteral("lblItem_%1").arg(i));
        label->setAlignment(Qt::AlignCenter);
        // Without this the label would not paint its Window colour, which both shows and records
        // the active tab.
        label->setAutoFillBackground(true);
        label->setGeometry(kGap + i * kTabWidth, kRow + 2 * kGap, kTabWidth, kRow);
        // QLabel has no click signal, so touches are caught in eventFilter.
        label->installEventFilter(this);
        lblItem << label;
    }
    picColors = new QWidget(picTop);
    picColors->setObjectName(QStringLiteral("picColors"));
    picColors->setAutoFillBackground(true);
    // Begins where the fifth label ends: 4 + 5 * 140 = 704. ToggleAgentTabs moves it with the
    // labels, so this x is only the starting one.
    picColors->setGeometry(kGap + 5 * kTabWidth, kRow + 2 * kGap, 200, kRow);
    lblCuenta = new QLabel(picColors);
    lblCuenta->setObjectName(QStringLiteral("lblCuenta"));
    auto* colours = new QHBoxLayout(picColors);
    colours->setContentsMargins(kGap, 0, kGap, 0);
    colours->addWidget(lblCuenta);
    colours->addStretch();

    lblBuscar = new QLabel(QStringLiteral("&Buscar:"), picTop);
    lblBuscar->setObjectName(QStringLiteral("lblBuscar"));
    txtBuscar = new QLineEdit(picTop);
    txtBuscar->setObjectName(QStringLiteral("txtBuscar"));
    // The buddy makes the label's mnemonic, Alt+B, put the focus into the search box.
    lblBuscar->setBuddy(txtBuscar);
    cmdOkBuscar = button("cmdOkBuscar", QStringLiteral("(OK) Buscar"), picTop);
    connect(cmdOkBuscar, &QPushButton::clicked, this, &ctrDnContacts::search);
    connect(txtBuscar, &QLineEdit::returnPressed, this, &ctrDnContacts::search);

    // The toolbars under the labels, one per tab; the pictab strip holds
    // those of the prospects and projects.
    pictab = new QWidget(picTop);
    pictab->setObjectName(QStringLiteral("pictab"));
    Check1 = new QCheckBox(QStringLiteral("Seleccionar todos"));
    Check1->setObjectName(QStringLiteral("Check1"));
    picAdmin = new QWidget;
    picAdmin->setObjectName(QStringLiteral("picAdmin"));
    auto* admin = new QHBoxLayout(picAdmin);
    admin->setContentsMargins(0, 0, 0, 0);
    admin->addWidget(button("cmdDescartar", QStringLiteral("Descartar"), picAdmin));
    admin->addWidget(Check1);
    cbStatus = new QComboBox;
    cbStatus->setObjectName(QStringLiteral("cbStatus"));
    cbStatus->addItems({QStringLiteral("Recibido"), QStringLiteral("Descartado"), QString::fromUtf8("Sin interés"),
                        QStringLiteral("Oportunidad")});
    // picItem is indexed by tab number, so the prospects' bar must be added before the projects'
    // one.
    picItem << toolbar("picItem_0", {picAdmin, button("cmdCrearProyecto", QStringLiteral("Crear proyecto")),
                                     button("cmdNuevo", QStringLiteral("Nuevo")),
                                     button("cmdAsignar", QStringLiteral("Asignar")), cbStatus});
    // Hidden until SetObjects or ShowTab shows it for an administrator.
    picAdmin->hide();
    cmdHerramientas = button("cmdHerramientas", QStringLiteral("Herramientas"));
    cmdEditarProyecto = button("cmdEditarProyecto", QStringLiteral("Editar"));
    Combo2 = new QComboBox;
    Combo2->setObjectName(QStringLiteral("Combo2"));
    Combo2->addItems({QStringLiteral("<Todos los proyectos>"), QStringLiteral("Congelados"), QString::fromUtf8("Fríos"),
                      QStringLiteral("Tibios"), QStringLiteral("Calientes"), QStringLiteral("Perdidos")});
    picItem << toolbar("picItem_1", {cmdHerramientas, button("cmdNuevaOrganizacion", QString::fromUtf8("Nueva organización")),
                                     button("cmdNuevoContacto", QStringLiteral("Nuevo contacto")),
                                     button("cmdBuscarProyecto", QStringLiteral("Buscar")), cmdEditarProyecto,
                                     button("cmdNuevoProyecto", QStringLiteral("Nuevo proyecto")), Combo2});
    // The bars were made as children of picTop; inside pictab their geometry counts from the
    // strip's corner, which is why layOut places them at 0,0.
    for (QWidget* bar : picItem)
        bar->setParent(pictab);
    cmdCrearProyectoHoy = button("cmdCrearProyectoHoy", QStringLiteral("Crear proyecto"));
    cmdEditarHoy = button("cmdEditarHoy", QStringLiteral("Editar"));
    lblcuenta2 = new QLabel;
    lblcuenta2->setObjectName(QStringLiteral("lblcuenta2"));
    picHoy = toolbar("picHoy", {cmdCrearProyectoHoy, cmdEditarHoy,
                                button("Command7", QStringLiteral("Historial de correos")), lblcuenta2});
    lblinfoOrganizacion = new QLabel;
    lblinfoOrganizacion->setObjectName(QStringLiteral("lblinfoOrganizacion"));
    picOrganizacion = toolbar("picOrganizacion",
                              {button("genProyectFromOrganization", QStringLiteral("Crear proyecto")),
                               button("showOrganizationRelations", QStringLiteral("Ver relaciones")),
                               button("deleteOrganization", QStringLiteral("Eliminar")),
                               button("editOrganization", QStringLiteral("Editar")),
                               button("addOrganization", QStringLiteral("Nuevo")), lblinfoOrganizacion});
    lblInfoContacto = new QLabel;
    lblInfoContacto->setObjectName(QStringLiteral("lblInfoContacto"));
    editContact = button("editContact", QStringLiteral("Editar"));
    picContactos = toolbar("picContactos", {button("genProyectFromContact", QStringLiteral("Crear proyecto")),
                                            button("showContactRelations", QStringLiteral("Ver relaciones")),
                                            button("deleteContact", QStringLiteral("Eliminar")), editContact,
                                            button("addContact", QStringLiteral("Nuevo")), lblInfoContacto});

    // The lists, stacked on one area; showing a tab leaves only its own.
    const auto makeList = [this](const char* name) {
        // The lists are children of the control itself, not of a layout; layOut gives them their
        // place.
        auto* l = new DeskList(this);
        l->setObjectName(QLatin1String(name));
        l->hide();
        return l;
    };
    lvw = makeList("lvw");
    // Only the prospects are reordered by a header touch; the other lists keep the order of their
    // queries.
    lvw->setSortedByHeader(true);
    lvwProy = makeList("lvwProy");
    lvwHoy = makeList("lvwHoy");
    lvwOrganizaciones = makeList("lvwOrganizaciones");
    lvwContactos = makeList("lvwContactos");
    connect(lvw, &DeskList::rowClicked, this, &ctrDnContacts::prospectRowClick);
    connect(lvwProy, &DeskList::rowClicked, this, &ctrDnContacts::projectRowClick);
    connect(lvwHoy, &DeskList::rowClicked, this, &ctrDnContacts::todayRowClick);
    connect(lvw->rows(), &DeskListModel::checkChanged, this, &ctrDnContacts::prospectCheckChanged);
    // A double touch works as its tab's "Editar" (the prospects' follow-up
    // keeps the row to follow up while no call runs).
    connect(lvw, &DeskList::rowDoubleClicked, this, [this] {
        // A running call keeps its own Call_PK; a double touch meanwhile must not point it at
        // another prospect.
        if (Call_Progress || lvw->selectedRow() < 0)
            return;
        Call_PK = rowKeyNumber(lvw->selectedKey());
    });
    // click() does nothing on a disabled button, so a double touch obeys the same locks as
    // "Editar" itself.
    connect(lvwProy, &DeskList::rowDoubleClicked, cmdEditarProyecto, &QPushButton::click);
    connect(lvwHoy, &DeskList::rowDoubleClicked, cmdEditarHoy, &QPushButton::click);
    connect(lvwContactos, &DeskList::rowDoubleClicked, editContact, &QPushButton::click);

    // The detail area scrolls where the control is lower than its contents.
    auto* scroller = new QScrollArea(this);
    picRight = scroller;
    picRight->setObjectName(QStringLiteral("picRight"));
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    picDetail = new QWidget;
    picDetail->setObjectName(QStringLiteral("picDetail"));
    scroller->setWidget(picDetail);
    // The contents keep the size layOut gives them, so the area scrolls when that size is taller
    // than the view.
    scroller->setWidgetResizable(false);
    cmdCorregir = button("cmdCorregir", QStringLiteral("Corregir"), picDetail);
    Combo1 = new QComboBox(picDetail);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->addItem(QStringLiteral("<Cambiar estado>"));
    txtInfo = new QPlainTextEdit(picDetail);
    txtInfo->setObjectName(QStringLiteral("txtInfo"));
    txtInfo->setReadOnly(true);
    txtInfo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    button("cmdLlamar", QStringLiteral("Llamar"), picDetail);
    button("cmdNote", QStringLiteral("Nota"), picDetail);
    button("cmdCorreo", QStringLiteral("Correo"), picDetail);
    txtText = new QLineEdit(picDetail);
    txtText->setObjectName(QStringLiteral("txtText"));
    cmdIntro = button("cmdIntro", QStringLiteral("Registrar"), picDetail);
    txtBit = new QPlainTextEdit(picDetail);
    txtBit->setObjectName(QStringLiteral("txtBit"));
    txtBit->setReadOnly(true);

    // The call panel over the lists, with its progress bar; its timer
    // ticks while the panel shows.
    picLlamada = new QWidget(this);
    picLlamada->setObjectName(QStringLiteral("picLlamada"));
    picLlamada->setAutoFillBackground(true);
    picLlamada->resize(420, 3 * kRow);
    PG = new QProgressBar(picLlamada);
    PG->setObjectName(QStringLiteral("PG"));
    PG->setRange(0, 100);
    PG->setValue(0);
    PG->setTextVisible(false);
    PG->setGeometry(kGap * 4, 2 * kRow - kGap, 420 - 8 * kGap, kRow / 2);
    picLlamada->hide();
    // Watched for being shown and hidden, which starts and stops Timer1 in eventFilter.
    picLlamada->installEventFilter(this);
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // At 25 ms a step the bar goes from 0 to 100 in about 2.5 seconds.
    Timer1->setInterval(25);
    connect(Timer1, &QTimer::timeout, this, &ctrDnContacts::tick);

    // All labels start inactive, so TabActivo gives -1 until SelectTab marks one.
    for (QLabel* label : lblItem) {
        QPalette p = label->palette();
        p.setColor(QPalette::Window, inactiveTabColor());
        label->setPalette(p);
    }
    setStripColour(Qt::white);
}

// Null for a number that is no tab, such as the -1 of TabActivo.
DeskList* ctrDnContacts::list(Tab tab) const
{
    switch (tab) {
    case Prospectos: return lvw;
    case Proyectos: return lvwProy;
    case Hoy: return lvwHoy;
    case Organizaciones: return lvwOrganizaciones;
    case Contactos: return lvwContactos;
    }
    return nullptr;
}

// --- set-up ---------------------------------------------------------------

void ctrDnContacts::SetObjects(db::Connection* Cn, qint32 Agente, bool Admon, const QString& pUsuario)
{
    // The connection is kept even when the check below fails; agent, rights and user then stay as
    // they were.
    setAdoCnn(Cn);
    if (!Cn || Cn->State() != 1) {
        ui::msgBox(this, QStringLiteral("Error al conectar al servidor."), ui::Icon::Critical, ui::Buttons::Ok, kTitle);
        return;
    }
    PKAgente = Agente;
    GAdmon = Admon;
    Usuario = pUsuario;
    // Check marks, the administrators' bar, the agent box and the tools button all follow the one
    // right.
    lvw->rows()->setCheckable(GAdmon);
    picAdmin->setVisible(GAdmon);
    cbAgente->setEnabled(GAdmon);
    cmdHerramientas->setEnabled(cbAgente->isEnabled());
    // Last, because finding the engine runs statements on the connection just accepted.
    // textColumns and the marketing service depend on the result.
    m_motor = GetMotor();
}

// A given probe replaces the real connection, so the choice can be made without a database.
qint16 ctrDnContacts::GetMotor(const StatementProbe& runs) const
{
    if (runs)
        return engineCode(runs);
    // A statement counts as accepted when it yields a recordset, whether or not that holds rows.
    // Without a connection both probes fail and the code is 0.
    return engineCode([this](const QString& sql) { return m_cnn && m_cnn->OpenRecordset(sql).has_value(); });
}

// Needs SetObjects before it, since the connection, the engine code and the user are passed on
// from here. It may be called again: the old services are replaced in order of dependence.
void ctrDnContacts::InitClientdesk(const QString& PathXML, QObject* QJLands)
{
    // The marketing service and the old facade let go of the old root
    // first; a root closes only a connection it opened itself.
    m_marketing.reset();
    // Assigning the new facade destroys the old one while the old root still exists; swapping this
    // with the next line would free the root under it.
    m_facade = std::make_unique<clientdesk::Clientdesk>();
    m_root = std::make_unique<clientbase::Clientbase>();
    // The facade gets a plain pointer; the root stays owned here and has to outlive it.
    m_facade->setDataObjects(m_root.get());
    m_root->setADOCnn(adoCnn());
    m_pathXML = PathXML;
    m_facade->SetXMLPath(PathXML);
    m_facade->SetUILands(QJLands);
    m_facade->Init();
    TemplatePath = QStringLiteral("R:");
    m_facade->Sinc_Agentes_Ejecutivos();
    m_marketing = std::make_unique<campaigner::Campaigner>();
    // The engine code is set before Ini, so it is in place when the service starts.
    m_marketing->setMotor(m_motor);
    m_marketing->Ini(adoCnn(), m_facade.get(), QJLands, m_pathXML, Usuario);
}

// Leaves the box with no agent chosen, so the caller has to choose one, as RefreshData does with
// SelAgente. The former choice is not restored.
void ctrDnContacts::FillAgentes()
{
    // The entries change without choosing any agent on the way.
    const QSignalBlocker quiet(cbAgente);
    cbAgente->clear();
    // The entry at position 0 carries the key 0 for prospects without an agent; tests for an index
    // below 1 therefore cover both this entry and no choice at all.
    cbAgente->addItem(QStringLiteral("< Sin asignar >"), 0);
    auto agents = adoCnn() ? adoCnn()->OpenRecordset(QStringLiteral("Select Sys_PK, Nombre From Agente Order By Nombre"))
                           : std::nullopt;
    // The key is stored as qint32 so that findData in SelAgente compares like with like.
    for (; agents && agents->hasRow(); agents->MoveNext())
        cbAgente->addItem(agents->field(1).asString(), qint32(agents->field(0).asLong()));
    // Adding the first entry to an empty box selects it; -1 takes that back, and the later choice
    // of position 0 counts as a change again.
    cbAgente->setCurrentIndex(-1);
}

// Fills the agents, then tries to choose the one given to SetObjects. If that ends without a real
// agent, the desk opens on the prospects; otherwise it opens on today's list.
void ctrDnContacts::RefreshData()
{
    FillAgentes();
    SelAgente(PKAgente);
    if (cbAgente->currentIndex() < 1) {
        SelectTab(Prospectos);
        picHoy->hide();
        lvwHoy->hide();
    } else {
        // The toolbar of Hoy and the prospects' own detail controls stay out of sight in this
        // opening view, whatever the choice of the agent showed before.
        RefreshRobot();
        picHoy->hide();
        lvwHoy->show();
        Combo1->hide();
        cmdCorregir->hide();
    }
}

// Key 0, the unassigned prospects, is open to administrators only. A key that is not in the box
// leaves the current choice alone.
void ctrDnContacts::SelAgente(qint32 PK)
{
    if (PK == 0 && !GAdmon)
        return;
    const int at = cbAgente->findData(PK);
    if (at < 0)
        return;
    // The box signals only a change of index, so choosing the agent already chosen has to run
    // agentChosen directly to refresh the lists.
    if (at == cbAgente->currentIndex())
        agentChosen();
    else
        cbAgente->setCurrentIndex(at);
}

// Three cases: -1 when nothing is chosen, 0 for unassigned, otherwise the agent's key. Callers
// that filter by agent must tell them apart.
qint32 ctrDnContacts::chosenAgent() const
{
    return cbAgente->currentIndex() < 0 ? -1 : cbAgente->currentData().toInt();
}

void ctrDnContacts::agentChosen()
{
    // The box also signals when its choice is taken away; that is no agent to show.
    if (cbAgente->currentIndex() < 0)
        return;
    // Passed on before the lists reload, so the facade already knows the new agent then. Before
    // InitClientdesk there is no facade to tell.
    if (m_facade)
        m_facade->setProperty("PK_DefaultEjecutivo", chosenAgent());
    ToggleAgentTabs();
    ShowTab();
}

// The dialog runs to its end before Result is read; the picker lives only for this call.
qint32 ctrDnContacts::ShSelAgente()
{
    dlgSelAgente picker(this);
    picker.AdoCnn = adoCnn();
    ui::runDialog(picker);
    return picker.Result;
}

// --- tabs -------------------------------------------------------------------

qint16 ctrDnContacts::TabActivo() const
{
    // Looks for the label in the active colour, from the last to the first; -1 when none has it.
    // The active and inactive colours must therefore differ.
    for (int i = 4; i >= 0; --i)
        if (lblItem.at(i)->palette().color(QPalette::Window) == activeTabColor())
            return qint16(i);
    return -1;
}

// An index outside the labels, such as -1, leaves no tab active, and ShowTab then shows no list.
void ctrDnContacts::SelectTab(qint16 index)
{
    for (QLabel* label : lblItem) {
        QPalette p = label->palette();
        p.setColor(QPalette::Window, inactiveTabColor());
        label->setPalette(p);
        label->setFrameShape(QFrame::NoFrame);
    }
    for (QWidget* bar : picItem)
        bar->hide();
    if (index >= 0 && index < lblItem.size()) {
        QLabel* chosen = lblItem.at(index);
        QPalette p = chosen->palette();
        p.setColor(QPalette::Window, activeTabColor());
        chosen->setPalette(p);
        chosen->setFrameShape(QFrame::Box);
        // Only the first two tabs have a bar in picItem; ShowTab shows the toolbars of the other
        // three.
        if (index < picItem.size())
            picItem.at(index)->show();
    }
    ShowTab();
}

// Puts everything back to a neutral state first, then shows what the active tab needs. It runs on
// a change of tab and on a change of agent, so what is typed in txtText is lost in both cases.
void ctrDnContacts::ShowTab()
{
    txtBit->clear();
    txtInfo->clear();
    txtText->clear();
    setStripColour(Qt::white);
    for (DeskList* l : {lvw, lvwProy, lvwHoy, lvwOrganizaciones, lvwContactos})
        l->hide();
    for (QWidget* w : {static_cast<QWidget*>(picHoy), static_cast<QWidget*>(Combo1), static_cast<QWidget*>(cmdCorregir),
                       picContactos, picOrganizacion, picColors})
        w->hide();
    lblBuscar->show();
    txtBuscar->show();
    cmdOkBuscar->show();
    picRight->show();
    // Off until RefreshRobot finds rows; it leaves them off when no agent is chosen.
    cmdEditarHoy->setEnabled(false);
    cmdCrearProyectoHoy->setEnabled(false);
    // Locked until a row handler below unlocks it for a selected row.
    LockDetail();
    // The lower edge stays at kInfoFoot, so a higher top makes the box taller: from 4 it is 246
    // pixels high. The width comes from the last layOut.
    const auto placeInfo = [this](int top) { txtInfo->setGeometry(kGap, top, m_detailInner, kInfoFoot - top); };
    switch (TabActivo()) {
    case Prospectos:
        lvw->show();
        Combo1->show();
        cmdCorregir->show();
        picColors->show();
        placeInfo(kInfoTopProspects);
        // The pane was cleared above, so a row still selected is shown again.
        if (lvw->selectedRow() >= 0)
            prospectRowClick(lvw->selectedRow());
        picAdmin->setVisible(GAdmon);
        lvw->rows()->setCheckable(GAdmon);
        RefreshProspectos();
        break;
    case Proyectos:
        lvwProy->show();
        picColors->show();
        placeInfo(kInfoTop);
        if (lvwProy->selectedRow() >= 0)
            projectRowClick(lvwProy->selectedRow());
        RefreshProyectos();
        break;
    case Hoy:
        lvwHoy->show();
        picHoy->show();
        placeInfo(kInfoTop);
        RefreshRobot();
        break;
    case Organizaciones:
        lvwOrganizaciones->show();
        picOrganizacion->show();
        // The party lists take the whole width, so the detail pane has to make way.
        picRight->hide();
        RefreshOrganizaciones();
        break;
    case Contactos:
        lvwContactos->show();
        picContactos->show();
        picRight->hide();
        RefreshPersonas();
        break;
    default:
        break;
    }
}

// Unassigned prospects have no projects and no agenda here, so those two tabs go and what lies to
// their right closes the gap. m_agentTabsHidden makes repeated calls harmless: without it each one
// would shift the labels further.
void ctrDnContacts::ToggleAgentTabs()
{
    const qint32 agent = chosenAgent();
    // Two labels of 140 give 280: Organizaciones moves from 424 to 144 and Contactos from 564 to
    // 284, and back again by the same amount.
    const int w = lblItem.at(Proyectos)->width() + lblItem.at(Hoy)->width();
    const auto shift = [this](int dx) {
        for (int i : {int(Organizaciones), int(Contactos)})
            lblItem.at(i)->move(lblItem.at(i)->x() + dx, lblItem.at(i)->y());
        // The strip moves and changes its width by the opposite amount, so its right edge stays
        // put; going left by 280 makes it 280 wider.
        picColors->setGeometry(picColors->x() + dx, picColors->y(), std::max(0, picColors->width() - dx),
                               picColors->height());
    };
    if (agent != 0 && m_agentTabsHidden) {
        lblItem.at(Proyectos)->show();
        lblItem.at(Hoy)->show();
        shift(w);
        m_agentTabsHidden = false;
    } else if (agent == 0 && !m_agentTabsHidden) {
        lblItem.at(Proyectos)->hide();
        lblItem.at(Hoy)->hide();
        shift(-w);
        m_agentTabsHidden = true;
    }
}

bool ctrDnContacts::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        // For an object that is no label the cast gives null, which is not in the list, so the
        // index is -1.
        const int tab = int(lblItem.indexOf(qobject_cast<QLabel*>(watched)));
        if (tab >= 0) {
            SelectTab(qint16(tab));
            // The touch ends here; the label does not handle it as well.
            return true;
        }
    }
    // The call panel's bar moves only while the panel shows.
    if (watched == picLlamada && event->type() == QEvent::Show)
        Timer1->start();
    else if (watched == picLlamada && event->type() == QEvent::Hide)
        Timer1->stop();
    return QWidget::eventFilter(watched, event);
}

void ctrDnContacts::tick()
{
    // The bar measures no progress; it starts over at 0 after 100 to show that the call is
    // running.
    PG->setValue(PG->value() >= 100 ? 0 : PG->value() + 1);
}

// --- rows -------------------------------------------------------------------

void ctrDnContacts::setStripColour(const QColor& colour)
{
    // The counters on the strip stay readable on a dark mark.
    QPalette p = picColors->palette();
    p.setColor(QPalette::Window, colour);
    p.setColor(QPalette::WindowText, readableTextOn(colour));
    picColors->setPalette(p);
    // The label gets the palette directly, so its text colour changes together with the strip's.
    lblCuenta->setPalette(p);
}

// Used when no row is shown: it empties both texts and turns off the controls that would act on a
// row.
void ctrDnContacts::LockDetail()
{
    Combo1->setEnabled(false);
    txtInfo->clear();
    txtBit->clear();
    txtText->setEnabled(false);
    cmdIntro->setEnabled(false);
}

// Only enables the controls; the caller has filled txtInfo and loads the history itself.
void ctrDnContacts::UnlockDetail()
{
    Combo1->setEnabled(true);
    txtText->setEnabled(true);
    cmdIntro->setEnabled(true);
}

// Also called for a row found from Hoy, so just the projects tab is refused rather than asking for
// the prospects tab.
void ctrDnContacts::prospectRowClick(int row)
{
    if (row < 0 || row >= lvw->count() || TabActivo() == Proyectos)
        return;
    const DeskRow& r = lvw->rows()->row(row);
    // The first line is the key and column 2, the second the row's text and column 1; columns 3 to
    // 7 follow on lines of their own, then the tag.
    QString info = r.key + QStringLiteral(" | ") + r.column(2) + kCrLf + r.text + QStringLiteral(" | ") + r.column(1)
                   + kCrLf;
    for (int column = 3; column <= 7; ++column)
        info += r.column(column) + kCrLf;
    txtInfo->setPlainText(info + r.tag);
    // Black is the default text colour and means the row has no mark; the strip is white then, not
    // black.
    setStripColour(r.foreColor != black() ? r.foreColor : QColor(Qt::white));
    UnlockDetail();
    // The flag picks whose history is loaded: false for a prospect, true for a project.
    ShowBitacora(false);
}

// The counterpart for projects, refused on the prospects tab but open to Hoy.
void ctrDnContacts::projectRowClick(int row)
{
    if (row < 0 || row >= lvwProy->count() || TabActivo() == Prospectos)
        return;
    const DeskRow& r = lvwProy->rows()->row(row);
    setStripColour(r.foreColor != black() ? r.foreColor : QColor(Qt::white));
    QString info = r.text + kCrLf;
    for (int column = 1; column <= 5; ++column)
        info += r.column(column) + kCrLf;
    // InfoTelefonos does more than give the text: it also sets Call_Tel, the number to call for
    // this project.
    txtInfo->setPlainText(info + InfoTelefonos(rowKeyNumber(r.key)) + kCrLf);
    UnlockDetail();
    ShowBitacora(true);
}

// Turns a row of Hoy into a selection in the list its record belongs to, then lets that list's
// handler fill the pane.
void ctrDnContacts::todayRowClick(int row)
{
    if (row < 0 || row >= lvwHoy->count())
        return;
    const DeskRow& r = lvwHoy->rows()->row(row);
    const bool prospect = r.text == QStringLiteral("Contacto");
    DeskList* target = prospect ? lvw : lvwProy;
    // Hoy marks projects with "P" while the project list uses "K": "P8" is looked up as "K8".
    const int found = target->rows()->findKey(QStringLiteral("K%1").arg(rowKeyNumber(r.key)));
    // Done before the test on purpose: -1 clears an older selection that later commands would
    // otherwise act on.
    target->selectRow(found);
    if (found < 0) {
        // Filtered out of its list: no other record stands in for it.
        LockDetail();
        return;
    }
    if (prospect)
        prospectRowClick(found);
    else
        projectRowClick(found);
}

void ctrDnContacts::prospectCheckChanged(int, bool checked)
{
    if (checked)
        return;
    // Marks the change of Check1 as made by the code, not by a person, for as long as it lasts.
    m_checkGuard = true;
    Check1->setChecked(false);
    m_checkGuard = false;
}

// Builds "name: value" lines from the fields that are not blank and chooses the number to call on
// the way. The field names are shown as they are, so an alias in the SELECT changes what the user
// reads.
QString ctrDnContacts::InfoTelefonos(qint32 key)
{
    if (!adoCnn())
        return {};
    auto rs = adoCnn()->OpenRecordset(
        QStringLiteral("SELECT Organizacion.Tel1, Organizacion.Tel2, Organizacion.Tel3, Organizacion.Fax, "
                       "Organizacion.EMail, Organizacion.WebSite,Persona.Nombre AS PN_Nombre, Persona.Apellido1 AS "
                       "PN_Apellido1, Persona.Apellido2 AS PN_Apellido2 , Persona.EMail, Persona.Tel_Trabajo, "
                       "Persona.Tel_Movil, Persona.Tel_Casa FROM (Proyecto INNER JOIN Organizacion ON "
                       "Proyecto.IOrganizacion=Organizacion.Sys_PK) INNER JOIN Persona ON "
                       "Proyecto.IContacto=Persona.Sys_PK WHERE Proyecto.Sys_PK=?"),
        {key});
    if (!rs || !rs->hasRow())
        return {};
    QString text;
    bool nameLine = false;
    for (int i = 0; i < rs->FieldCount(); ++i) {
        const QString name = rs->FieldName(i);
        const QString value = rs->field(i).asString().trimmed();
        // The three PN_ fields share one line: "Ana", "" and "Ruiz" give "Ana Ruiz ". The line
        // break before them is added once, even when all three are blank.
        if (name.contains(QStringLiteral("PN_"), Qt::CaseInsensitive)) {
            if (!nameLine) {
                text += kCrLf;
                nameLine = true;
            }
            if (!value.isEmpty())
                text += value + QLatin1Char(' ');
        } else if (!value.isEmpty()) {
            if (!text.isEmpty())
                text += kCrLf;
            text += name + QStringLiteral(": ") + value;
        }
    }
    // The number to call: the organisation's telephones, then the
    // contact's office and mobile ones; a blank one counts as none.
    Call_Tel = QStringLiteral("Tel. Proyecto");
    // These are positions in the SELECT: 0 to 2 are Tel1 to Tel3, 10 is Tel_Trabajo and 11
    // Tel_Movil. Inserting a column before them would pick the wrong numbers.
    for (int i : {0, 1, 2, 10, 11}) {
        const QString phone = rs->field(i).asString().trimmed();
        if (!phone.isEmpty()) {
            Call_Tel = phone;
            break;
        }
    }
    return text;
}

// Counts the rows loaded in the lists, not those in the database, so it has to run after a list is
// filled. The two strips show the same text because only one of them is in view on a tab.
void ctrDnContacts::RefreshCuentas()
{
    const QString counts = QStringLiteral("Hoy: %1 actividades | Proyectos: %2 Contactos: %3")
                               .arg(lvwHoy->count())
                               .arg(lvwProy->count())
                               .arg(lvw->count());
    lblCuenta->setText(counts);
    lblcuenta2->setText(counts);
    lblinfoOrganizacion->setText(QStringLiteral("Organizaciones: %1.").arg(lvwOrganizaciones->count()));
    lblInfoContacto->setText(QStringLiteral("Contactos: %1.").arg(lvwContactos->count()));
}

// --- the search ---------------------------------------------------------

void ctrDnContacts::search()
{
    // Trimming serves only the test for an empty entry; blanks around the wanted text count in the
    // comparison.
    const QString wanted = txtBuscar->text();
    if (wanted.trimmed().isEmpty()) {
        ui::msgBox(this, QStringLiteral("Escriba un texto a buscar"));
        txtBuscar->setFocus();
        return;
    }
    // The prospects are searched when their list is in view, otherwise the projects.
    DeskList* target = lvw->isVisible() ? lvw : lvwProy;
    // Starts at the top on each search and stops at the first hit, so repeating a search finds the
    // same row.
    for (int row = 0; row < target->count(); ++row) {
        const DeskRow& r = target->rows()->row(row);
        // Only the sub-items are compared; the text of the first column and the key are not.
        const bool hit = std::any_of(r.subItems.begin(), r.subItems.end(), [&wanted](const QString& text) {
            return text.contains(wanted, Qt::CaseInsensitive);
        });
        if (!hit)
            continue;
        target->selectRow(row);
        txtBuscar->setFocus();
        target->scrollTo(target->rows()->index(row, 0));
        // Selecting by code does not fill the pane here, so the row's handler is called as for a
        // touch.
        if (target == lvw)
            prospectRowClick(row);
        else
            projectRowClick(row);
        return;
    }
    ui::msgBox(this, QString::fromUtf8("No se encontró ninguna coincidencia"));
    txtBuscar->setFocus();
}

// --- the lists the surface fills itself -------------------------------

void ctrDnContacts::fillList(DeskList* list, const QString& sql, const QVariantList& values, int columns)
{
    // The selection is remembered by key, because positions may change with the new rows.
    const QString kept = list->selectedKey();
    // A failed statement leaves the list empty and shows the connection's error; without a
    // connection the list is emptied silently.
    auto rs = adoCnn() ? adoCnn()->OpenRecordset(sql, values) : std::nullopt;
    list->rows()->clear();
    if (!rs && adoCnn())
        ui::msgBox(this, adoCnn()->lastErrorText());
    for (; rs && rs->hasRow(); rs->MoveNext()) {
        DeskRow row;
        row.key = QStringLiteral("PK%1").arg(rs->field(0).asLong());
        row.text = rs->field(1).asString();
        // Field 0 is the key and field 1 the first column, so columns counts the fields after the
        // key: with 12 the sub-items come from fields 2 to 12.
        for (int c = 2; c <= columns; ++c)
            row.subItems << rs->field(c).asString();
        list->rows()->addRow(std::move(row));
    }
    // A record that is gone gives -1, which leaves the list without a selection.
    if (!kept.isEmpty())
        list->selectRow(list->rows()->findKey(kept));
    RefreshCuentas();
}

// Fills today's list for the chosen agent and restores the selected row by its key. Without a real
// agent only the two filters are reset, and the rows stay as they were.
void ctrDnContacts::RefreshRobot()
{
    cbStatus->setCurrentIndex(0);
    Combo2->setCurrentIndex(0);
    const qint32 agent = chosenAgent();
    if (cbAgente->currentIndex() < 1 || !adoCnn())
        return;
    const QString kept = lvwHoy->selectedKey();
    lvwHoy->rows()->clear();
    // The rows of qhoy, then those of qatascados, each read with the agent
    // in both branches of the view's select (so no engine reads every
    // prospect to find the agent's).
    for (const schema::Due due : {schema::Due::Today, schema::Due::Earlier}) {
        auto rs = adoCnn()->OpenRecordset(QStringLiteral("select * from (") + schema::contactDeskDue(due, true)
                                              + QStringLiteral(") d order by cita, tipo, sys_pk"),
                                          {agent, agent});
        for (; rs && rs->hasRow(); rs->MoveNext()) {
            DeskRow row;
            row.text = rs->field(QStringLiteral("Tipo")).asString();
            // The letter keeps a prospect and a project with the same number apart: "K5" and "P5".
            const QString letter = row.text == QStringLiteral("Contacto") ? QStringLiteral("K") : QStringLiteral("P");
            row.key = letter + QString::number(rs->field(QStringLiteral("Sys_PK")).asLong());
            // A record due in both passes is listed once, at the place of today's pass, which runs
            // first.
            if (lvwHoy->rows()->findKey(row.key) >= 0)
                continue;
            const db::Field cita = rs->field(QStringLiteral("cita"));
            const QDateTime when = cita.asDateTime();
            // No date reads "URGENTE"; a day before today shows date and time; today or later
            // shows the time alone.
            row.subItems << (cita.isNull() ? QStringLiteral("URGENTE")
                             : when.date() < QDate::currentDate()
                                 ? QLocale().toString(when, QLocale::ShortFormat)
                                 : QLocale().toString(when.time(), QLocale::ShortFormat));
            for (const char* column : {"Contacto", "empresa", "telefono", "email"})
                row.subItems << rs->field(QLatin1String(column)).asString();
            lvwHoy->rows()->addRow(std::move(row));
        }
    }
    const int again = kept.isEmpty() ? -1 : lvwHoy->rows()->findKey(kept);
    // Also run with -1, so no selection is left over when the row is no longer due.
    lvwHoy->selectRow(again);
    // Refills the pane, which ShowTab cleared and locked.
    if (again >= 0)
        todayRowClick(again);
    RefreshCuentas();
    cmdEditarHoy->setEnabled(lvwHoy->count() > 0);
    cmdCrearProyectoHoy->setEnabled(lvwHoy->count() > 0);
}

// On engine 1, the pair Tel1, Tel1 gives "IFNULL(Tel1, '') AS Tel1". Names go into the statement
// as they are, so they must be fixed in the code and never come from input.
QString ctrDnContacts::textColumns(std::initializer_list<std::pair<const char*, const char*>> columns) const
{
    // The MySQL form on engine 1, the other engine's form otherwise.
    const QString ifNull = m_motor == 1 ? QStringLiteral("IFNULL") : QStringLiteral("ISNULL");
    QStringList out;
    for (const auto& [column, as] : columns)
        out << QStringLiteral("%1(%2, '') AS %3").arg(ifNull, QLatin1String(column), QLatin1String(as));
    return out.join(QStringLiteral(", "));
}

// Puts the statement together and leaves running it to fillList. The key is selected ahead of the
// columns, as fillList expects; order must begin with a blank, since it may follow the condition
// directly.
void ctrDnContacts::fillPartyList(DeskList* list, const QString& columns, const QString& table, const QString& order,
                                  int count)
{
    // With no agent proper every party is listed.
    const qint32 agent = std::max(0, chosenAgent());
    QString sql = QStringLiteral("SELECT Sys_PK, ") + columns + QStringLiteral(" FROM ") + table + QLatin1Char(' ');
    QVariantList values;
    if (agent > 0) {
        sql += QStringLiteral(" WHERE IEjecutivo = ?");
        values << agent;
    }
    fillList(list, sql + order, values, count);
}

// The final 12 must equal the number of pairs given to textColumns, and their order that of the
// captions in SetColumnCaptions.
void ctrDnContacts::RefreshPersonas()
{
    fillPartyList(lvwContactos,
                  textColumns({{"Codigo", "Codigo"}, {"Nombre", "Nombre"}, {"Apellido1", "Apellido1"},
                               {"Apellido2", "Apellido2"}, {"EMail", "EMail"}, {"EMail2", "EMail2"},
                               {"Tel_Casa", "Tel_Casa"}, {"Tel_Trabajo", "Tel_Trabajo"}, {"Tel_Movil", "Tel_Movil"},
                               {"Domicilio", "Domicilio"}, {"Colonia", "Colonia"}, {"CodPostal", "CodPostal"}}),
                  QStringLiteral("Persona"), QStringLiteral(" ORDER BY Nombre, Apellido1, Apellido2;"), 12);
    enablePartyButtons(lvwContactos, {"deleteContact", "editContact", "showContactRelations", "genProyectFromContact"});
}

// Works like RefreshPersonas with 13 columns. The sort uses the alias NombreComercial, not the
// table's own NomComercial.
void ctrDnContacts::RefreshOrganizaciones()
{
    fillPartyList(lvwOrganizaciones,
                  textColumns({{"Codigo", "Codigo"}, {"Nombre", "Nombre"}, {"NomComercial", "NombreComercial"},
                               {"Tel1", "Tel1"}, {"Tel2", "Tel2"}, {"Tel3", "Tel3"}, {"Fax", "Fax"}, {"EMail", "EMail"},
                               {"WebSite", "WebSite"}, {"Domicilio", "Domicilio"}, {"Colonia", "Colonia"},
                               {"CodPostal", "CodPostal"}, {"Nacionalidad", "Nacionalidad"}}),
                  QStringLiteral("Organizacion"), QStringLiteral(" ORDER BY Nombre, NombreComercial;"), 13);
    enablePartyButtons(lvwOrganizaciones, {"editOrganization", "showOrganizationRelations", "genProyectFromOrganization"});
}

// Captions and widths are parallel lists and must stay equally long: 17 for lvw, 15 for lvwProy, 6
// for lvwHoy, 12 for lvwContactos and 13 for lvwOrganizaciones. Other code reads columns by
// number, so inserting one also moves what the detail pane, the search and the mail address use.
void ctrDnContacts::SetColumnCaptions()
{
    lvw->setColumns({QStringLiteral("Tipo"), QString::fromUtf8("Interés"), QStringLiteral("Prox. Contacto"),
                     QStringLiteral("Nombre"), QStringLiteral("E-Mail"), QString::fromUtf8("Teléfonos"),
                     QStringLiteral("Empresa"), QStringLiteral("Puesto"), QStringLiteral("Ciudad"),
                     QStringLiteral("Estado"), QString::fromUtf8("País"), QStringLiteral("Recibido"),
                     QString::fromUtf8("Días"), QString::fromUtf8("Últ.Contacto"), QStringLiteral("D.U.C."),
                     QString::fromUtf8("Último intento"), QStringLiteral("D.U.I.")},
                    {1500, 2000, 2400, 3000, 3000, 2000, 3000, 2000, 1500, 1500, 1500, 1500, 900, 1500, 900, 1500, 900});
    lvwProy->setColumns({QStringLiteral("Fecha y hora"), QStringLiteral("Actividad"), QStringLiteral("Asunto"),
                         QStringLiteral("Meta"), QString::fromUtf8("Organización"), QString::fromUtf8("Descripción"),
                         QStringLiteral("Monto"), QStringLiteral("Persona"), QStringLiteral("E-Mail"),
                         QStringLiteral("Tel"), QString::fromUtf8("Días"), QString::fromUtf8("Últ. Contacto"),
                         QStringLiteral("D.U.C."), QString::fromUtf8("Últ. intento"), QStringLiteral("D.U.I.")},
                        {2400, 1500, 3000, 2000, 3000, 3000, 1500, 3000, 3000, 2000, 900, 1500, 900, 1500, 900});
    // The first caption belongs to the row's text; the other five match the sub-items in the order
    // RefreshRobot adds them.
    lvwHoy->setColumns({QStringLiteral("Tipo"), QStringLiteral("Hora"), QStringLiteral("Contacto"),
                        QStringLiteral("Empresa"), QString::fromUtf8("Teléfono"), QString::fromUtf8("Correo electrónico")},
                       {1500, 2400, 3000, 3000, 2000, 3000});
    lvwContactos->setColumns({QString::fromUtf8("Código"), QStringLiteral("Nombre"), QStringLiteral("Apellido paterno"),
                              QStringLiteral("Apellido materno"), QStringLiteral("E-Mail"), QStringLiteral("E-Mail 2"),
                              QString::fromUtf8("Teléfono de casa"), QString::fromUtf8("Teléfono de oficina"),
                              QString::fromUtf8("Teléfono movil"), QStringLiteral("Domicilio"),
                              QStringLiteral("Colonia"), QString::fromUtf8("Código postal")},
                             {1000, 3000, 3000, 3000, 4000, 4000, 4000, 4000, 4000, 5000, 3000, 2000});
    lvwOrganizaciones->setColumns(
        {QString::fromUtf8("Código"), QStringLiteral("Nombre"), QStringLiteral("Nombre comercial"),
         QString::fromUtf8("Teléfono 1"), QString::fromUtf8("Teléfono 2"), QString::fromUtf8("Teléfono 3"),
         QStringLiteral("Fax"), QString::fromUtf8("Correo electrónico"), QStringLiteral("Sitio web"),
         QStringLiteral("Domicilio"), QStringLiteral("Colonia"), QString::fromUtf8("Código postal"),
         QStringLiteral("Pais")},
        {1000, 3000, 3000, 3000, 4000, 4000, 4000, 4000, 4000, 5000, 3000, 2000, 2000});
}

// --- layout -----------------------------------------------------------------

void ctrDnContacts::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layOut();
}

// Places everything from the current size and may run at any time after buildSurface. Where a size
// would not be positive, the affected controls keep their last place.
void ctrDnContacts::layOut()
{
    const int w = width();
    const int h = height();
    // Three rows, for agent and search, labels and toolbars, with a gap above, between and below
    // them.
    const int topHeight = 3 * kRow + 4 * kGap;
    picTop->setGeometry(0, 0, w, topHeight);
    cbAgente->setGeometry(kGap, kGap, kAgentWidth, kRow);
    const int labelWidth = lblBuscar->sizeHint().width();
    lblBuscar->setGeometry(kAgentWidth + 3 * kGap, kGap, labelWidth, kRow);
    const int boxLeft = lblBuscar->geometry().right() + kGap;
    const int buttonWidth = std::max(cmdOkBuscar->sizeHint().width(), 2 * kRow);
    int cornerWidth = 0;
    if (m_corner) {
        cornerWidth = std::max(m_corner->sizeHint().width(), m_corner->minimumWidth());
        m_corner->setGeometry(w - kGap - cornerWidth, kGap, cornerWidth, kRow);
        cornerWidth += kGap;
    }
    // The search box gets what is left between its label and the button, less the corner widget
    // with its gap.
    const int boxWidth = w - boxLeft - buttonWidth - 2 * kGap - cornerWidth;
    if (boxWidth > 0) {
        txtBuscar->setGeometry(boxLeft, kGap, boxWidth, kRow);
        cmdOkBuscar->setGeometry(boxLeft + boxWidth + kGap, kGap, buttonWidth, kRow);
    }
    // Reaches to the right edge from wherever ToggleAgentTabs last put the strip.
    if (w - picColors->x() > 0)
        picColors->resize(w - picColors->x(), picColors->height());
    const int barTop = 2 * kRow + 3 * kGap;
    pictab->setGeometry(0, barTop, w, kRow);
    for (QWidget* bar : picItem)
        bar->setGeometry(0, 0, w, kRow);
    for (QWidget* bar : {picHoy, picOrganizacion, picContactos})
        bar->setGeometry(0, barTop, w, kRow);

    const int listWidth = w - kRightWidth;
    const int listHeight = h - topHeight;
    if (listWidth > 0 && listHeight > 0) {
        for (DeskList* l : {lvw, lvwHoy, lvwProy})
            l->setGeometry(0, topHeight, listWidth, listHeight);
        // A row below the strip where the lists leave room for it.
        picLlamada->move(lvw->x() + lvw->width() / 2 - picLlamada->width() / 2,
                         topHeight + std::max(0, std::min(kRow, listHeight - picLlamada->height())));
    }
    if (listHeight > 0) {
        // Full width, since the detail pane is hidden on these two tabs.
        for (DeskList* l : {lvwContactos, lvwOrganizaciones})
            l->setGeometry(lvw->x(), topHeight, w, listHeight);
        picRight->setGeometry(w - kRightWidth, topHeight, kRightWidth, listHeight);
    }
    // The detail area's own controls, beside its scroll bar when the area
    // is lower than they need (two rows of history at least).
    const int needed = kInfoFoot + 3 * kGap + 2 * kRow + 2 * kRow + kGap;
    // Room for the scroll bar is taken only when the contents will not fit, so the controls do not
    // end up under it.
    const int bar = listHeight < needed ? picRight->style()->pixelMetric(QStyle::PM_ScrollBarExtent) : 0;
    const int inner = kRightWidth - bar - 2 * kGap;
    // Kept for ShowTab, which sets the information box's width when the tab changes.
    m_detailInner = inner;
    cmdCorregir->setGeometry(kGap, kGap, 130, kRow);
    // The box ends at kGap + inner, level with the right edge of the controls below.
    Combo1->setGeometry(130 + 2 * kGap, kGap, inner - 130 - kGap, kRow);
    // Only the width changes here; top and height belong to the active tab and are set by ShowTab.
    txtInfo->setGeometry(kGap, txtInfo->y(), inner, txtInfo->height());
    int y = kInfoFoot + kGap;
    // The call returns the height it used, so what follows moves down by that much.
    y += placeColourButtons(kGap, y, inner);  // the colour buttons' row
    // Whole pixels only: up to two may remain free at the right.
    const int third = (inner - 2 * kGap) / 3;
    const char* const actions[] = {"cmdLlamar", "cmdNote", "cmdCorreo"};
    // The buttons are looked up by the names buildSurface gave them; one that is not found is
    // passed over.
    for (int i = 0; i < 3; ++i)
        if (auto* b = picDetail->findChild<QWidget*>(QLatin1String(actions[i])))
            b->setGeometry(kGap + i * (third + kGap), y, third, kRow);
    y += kRow + kGap;
    txtText->setGeometry(kGap, y, inner - 120 - kGap, kRow);
    cmdIntro->setGeometry(kGap + inner - 120, y, 120, kRow);
    y += kRow + kGap;
    // The history takes what is left, never less than two rows.
    const int bitHeight = std::max(2 * kRow, listHeight - y - kGap);
    txtBit->setGeometry(kGap, y, inner, bitHeight);
    // Sized to the lowest control, so the scroll area knows how far it has to scroll.
    picDetail->resize(kRightWidth - bar, y + bitHeight + kGap);
}

// The widget becomes a child of picTop and is deleted with it. Null frees its room in the search
// row but does not delete the former widget. Qt hides a widget when its parent changes, so the
// caller has to show it.
void ctrDnContacts::setCornerWidget(QWidget* widget)
{
    m_corner = widget;
    if (widget)
        widget->setParent(picTop);
    layOut();
}

} // namespace contactdeck
